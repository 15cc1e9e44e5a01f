// Editors linked to source files: FS and FA write the text to the linked
// file or to one the save dialog chooses, OF loads a chosen file as one undo
// step, a failed write keeps the old file and the link and says so, and
// fixing a linked editor writes its file only when the text changed since
// the last fix.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "appshell/sesscmd.h"
#include "editfixture.h"
#include "testfolder.h"
#include "editor/editcmd.h"
#include "editor/editfix.h"
#include "editor/srcfile.h"
#include "platform/pfile.h"
#include "session/config.h"
#include "session/scriptfile.h"

namespace {

namespace fs = std::filesystem;

struct DialogCalls {
    std::vector<int32_t> commands;   // the dialogs shown
    std::u32string answer;           // the name chosen, empty: cancelled
    int beeps = 0;
    int failstep = 0;                // the file step that fails, 0 none
    std::vector<int> asked;          // the questions of the file steps
    bool overwrite = true;           // the answer to writing over a file changed elsewhere
};
DialogCalls dialog;

class EditorSrcFile : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        dialog = DialogCalls{};
        savedcmd = sesscmdsvc;
        savedconfig = devconfig;
        savedjwm = jwmsvc;
        devconfig.confirmfix = devconfig.confirmabort = devconfig.confirmclose = 0;
        sesscmdsvc = SessCmdServices{};
        sesscmdsvc.filedialog = [](void*, int32_t command, char32_t* buf, size_t cap) {
            dialog.commands.push_back(command);
            size_t n = std::min(dialog.answer.size(), cap - 1);
            std::copy_n(dialog.answer.begin(), n, buf);
            buf[n] = 0;
            return command;
        };
        jwmsvc = JwmWindowService{};
        jwmsvc.beep = [] { dialog.beeps++; };
        pfile_iohook = [](int step) { return step == dialog.failstep ? EIO : 0; };
        savedconfirm = scriptconfirm;
        scriptconfirm = [](int question, const char*) {
            dialog.asked.push_back(question);
            return question == SQ_OVERWRITE ? dialog.overwrite : true;
        };
        folder.make("srcfile_");
        dir = folder.dir;
    }
    void TearDown() override {
        pfile_iohook = nullptr;
        scriptconfirm = savedconfirm;
        sesscmdsvc = savedcmd;
        devconfig = savedconfig;
        jwmsvc = savedjwm;
        editfixhooks = EditFixHooks{};
        folder.drop();
        EditFixture::TearDown();
    }
    SessCmdServices savedcmd{};
    DevConfig savedconfig{};
    JwmWindowService savedjwm{};
    bool (*savedconfirm)(int, const char*) = nullptr;
    TestFolder folder;
    fs::path dir;

    std::string file(const char* name) const { return folder.file(name); }
    static std::u32string wide(const std::string& s) { return TestFolder::wide(s); }
    // The dialog chooses name in the test's folder.
    void choose(const char* name) { dialog.answer = wide(file(name)); }
    static void put(const std::string& f, const std::string& bytes) { TestFolder::put(f, bytes); }
    static std::string get(const std::string& f) { return TestFolder::get(f); }
    // Commands, saves, opens and fixes as after start-up, where errors go to
    // their recovery points.
    template <class F>
    static auto started(F f) {
        aplstarted = true;
        auto r = f();
        aplstarted = false;
        return r;
    }
    int32_t cmd(int32_t code) {
        W out = 0;
        return started([&] { return jedit_docommand(ref(), code, &out); });
    }
    int32_t save(int32_t saveas) { return started([&] { return srcfile_save(ref(), saveas); }); }
    int32_t open() { return started([&] { return srcfile_open(ref()); }); }
    int fix(int32_t code) { return started([&] { return jedit_fix(ref(), code); }); }
    // The function foo in a registered editor window.
    void openfoo() {
        run(U"⎕FX 'r←foo x' 'r←x+1'");
        opename(u"foo", NC_FN);
        E()->window = 100;
        inwindow(JK_EDITOR);
    }
    // The text replaced as typing does.
    void edit(const std::vector<std::u32string>& lines) {
        settexts(lines);
        jedit_markmodified(ref(), 1, 1);
    }
    // The name of the linked file, "(none)" without a link.
    std::string linked() {
        W* rec = jedit_srclink(ref());
        return rec ? u8(textof(rec[SF_NAME])) : "(none)";
    }
};

TEST_F(EditorSrcFile, SavingAnUnlinkedEditorAsksForAFileWritesItsTextAsUtf8AndLinksIt) {
    openfoo();
    edit({U"r←foo x", U"r←x+1 ⍝ ⍺⍵"});
    choose("foo.quorel");
    EXPECT_EQ(cmd(CMD_FS), 0);
    EXPECT_EQ(dialog.commands, std::vector<int32_t>{SRC_SAVEDIALOG});
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+1 ⍝ ⍺⍵\n");
    EXPECT_EQ(linked(), file("foo.quorel"));
    // linked now: the next save goes to the same file without asking
    edit({U"r←foo x", U"r←x+2"});
    EXPECT_EQ(cmd(CMD_FS), 0);
    EXPECT_EQ(dialog.commands.size(), 1u) << "no second dialog";
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+2\n");
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+2]") << "the text stays";
    EXPECT_EQ(dialog.beeps, 0);
}

TEST_F(EditorSrcFile, SaveAsWritesTheChosenFileAndRelinksLeavingTheOldFile) {
    openfoo();
    choose("a.quorel");
    ASSERT_EQ(save(0), 0);
    edit({U"r←foo x", U"r←x×2"});
    choose("b.quorel");
    EXPECT_EQ(cmd(CMD_FA), 0);
    EXPECT_EQ(dialog.commands, (std::vector<int32_t>{SRC_SAVEDIALOG, SRC_SAVEDIALOG}));
    EXPECT_EQ(get(file("b.quorel")), "r←foo x\nr←x×2\n");
    EXPECT_EQ(get(file("a.quorel")), "r←foo x\nr←x+1\n");
    EXPECT_EQ(linked(), file("b.quorel"));
    edit({U"r←foo x", U"r←x×3"});
    EXPECT_EQ(save(0), 0);
    EXPECT_EQ(get(file("b.quorel")), "r←foo x\nr←x×3\n");
    EXPECT_EQ(get(file("a.quorel")), "r←foo x\nr←x+1\n");
}

TEST_F(EditorSrcFile, ACancelledDialogWritesAndLinksNothing) {
    openfoo();
    dialog.answer.clear();
    EXPECT_EQ(save(1), -1);
    EXPECT_EQ(open(), -1);
    EXPECT_EQ(dialog.commands, (std::vector<int32_t>{SRC_SAVEDIALOG, SRC_OPENDIALOG}));
    EXPECT_EQ(linked(), "(none)");
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1]");
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(dialog.beeps, 0);
}

// ---- without a file dialog ----------------------------------------------------------------------

struct NoDialogCase {
    const char* what;
    int32_t code;
};
const NoDialogCase nodialogcases[] = {
    {"open", CMD_OF},
    {"save as", CMD_FA},
    {"save with no link", CMD_FS},
};
class EditorSrcFileNoDialog : public EditorSrcFile, public testing::WithParamInterface<NoDialogCase> {};

TEST_P(EditorSrcFileNoDialog, BeepsAndLeavesTheTextUnlinked) {
    openfoo();
    sesscmdsvc.filedialog = nullptr;
    EXPECT_EQ(cmd(GetParam().code), 0);
    EXPECT_EQ(dialog.beeps, 1);
    EXPECT_EQ(linked(), "(none)");
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1]");
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSrcFileNoDialog, testing::ValuesIn(nodialogcases),
                         [](const testing::TestParamInfo<NoDialogCase>& i) { return casename(i.param.what, i.index); });

// ---- opening a file -------------------------------------------------------------------------------

struct OpenCase {
    const char* what;
    std::string bytes;
    std::vector<std::u32string> lines;
};
const OpenCase opencases[] = {
    {"line feeds", "r←foo x\nr←x+1\n", {U"r←foo x", U"r←x+1"}},
    {"carriage returns and a mark", "\xEF\xBB\xBF" "a←1\r\nb←⍳3\r\n", {U"a←1", U"b←⍳3"}},
    {"no end to the last line", "one\r\ntwo", {U"one", U"two"}},
    {"an empty line kept", "x\n\ny\n", {U"x", U"", U"y"}},
};
class EditorSrcFileOpen : public EditorSrcFile, public testing::WithParamInterface<OpenCase> {};

TEST_P(EditorSrcFileOpen, ReadsTheFileIntoTheTextAsOneUndoStepAndLinksIt) {
    const OpenCase& c = GetParam();
    openfoo();
    put(file("in.quorel"), c.bytes);
    choose("in.quorel");
    EXPECT_EQ(cmd(CMD_OF), 0);
    EXPECT_EQ(dialog.commands, std::vector<int32_t>{SRC_OPENDIALOG});
    EXPECT_EQ(joined(texts()), joined(c.lines));
    EXPECT_EQ(linked(), file("in.quorel"));
    EXPECT_EQ(E()->changed, 1) << "the new text is a change to fix";
    EXPECT_EQ(E()->curline, 0);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1]") << "one undo step gives the old text back";
    EXPECT_EQ(get(file("in.quorel")), c.bytes) << "reading does not touch the file";
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSrcFileOpen, testing::ValuesIn(opencases),
                         [](const testing::TestParamInfo<OpenCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSrcFile, OpeningAFileThatCannotBeReadKeepsTheTextAndTheLink) {
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    fs::create_directory(dir / "folder");
    choose("folder");
    testing::internal::CaptureStderr();
    EXPECT_GT(open(), 0) << "the read's error number";
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("with the specified file"), std::string::npos) << said;
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1]");
    EXPECT_EQ(linked(), file("foo.quorel"));
}

// ---- a write that fails -------------------------------------------------------------------------

struct FailCase {
    const char* what;
    int step;   // the file step that fails
};
const FailCase failcases[] = {
    {"the bytes are not written", PIO_WRITE},
    {"they do not reach the disk", PIO_FLUSH},
    {"the new file does not take the name", PIO_RENAME},
};
class EditorSrcFileFail : public EditorSrcFile, public testing::WithParamInterface<FailCase> {};

TEST_P(EditorSrcFileFail, KeepsTheOldFileAndSaysSo) {
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    edit({U"r←foo x", U"r←x+2"});
    dialog.failstep = GetParam().step;
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmd(CMD_FS), 0) << "no APL error leaves the command";
    std::string said = testing::internal::GetCapturedStderr();
    dialog.failstep = 0;
    EXPECT_NE(said.find("There was an error (\"FILE ACCESS ERROR\") with the specified file"), std::string::npos)
        << said;
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no file left beside it";
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+2]");
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSrcFileFail, testing::ValuesIn(failcases),
                         [](const testing::TestParamInfo<FailCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSrcFile, SavingAsAFolderKeepsTheFolderAndTheOldLink) {
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    fs::create_directory(dir / "folder");
    put(file("folder/inside"), "kept");
    edit({U"r←foo x", U"r←x+2"});
    choose("folder");
    testing::internal::CaptureStderr();
    EXPECT_EQ(cmd(CMD_FA), 0);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("with the specified file"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(get(file("folder/inside")), "kept");
    EXPECT_EQ(linked(), file("foo.quorel")) << "the link changes only when the file was written";
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+1\n");
}

// ---- fixing a linked editor -----------------------------------------------------------------------

TEST_F(EditorSrcFile, AFixWritesTheFileOnlyWhenTheTextChangedSinceTheLastFix) {
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    E()->changed = 0;
    put(file("foo.quorel"), "changed elsewhere\n");
    EXPECT_EQ(cmd(EDCMD_FX), 0);
    EXPECT_EQ(get(file("foo.quorel")), "changed elsewhere\n") << "nothing changed since the last fix";
    check(U"4≡foo 3");
    edit({U"r←foo x", U"r←x+2"});
    EXPECT_EQ(cmd(EDCMD_FX), 0);
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+2\n");
    check(U"5≡foo 3");
    EXPECT_EQ(E()->changed, 0);
    put(file("foo.quorel"), "changed elsewhere\n");
    EXPECT_EQ(cmd(EDCMD_FX), 0);
    EXPECT_EQ(get(file("foo.quorel")), "changed elsewhere\n") << "the fix cleared the change";
}

// ---- a linked file changed elsewhere ---------------------------------------------------------------

struct ElsewhereCase {
    const char* what;
    bool fix;          // EP, else FS
    bool overwrite;    // the user's answer
};
const ElsewhereCase elsewherecases[] = {
    {"a fix written over it", true, true},
    {"a fix that keeps it", true, false},
    {"a save written over it", false, true},
    {"a save that keeps it", false, false},
};
class EditorSrcFileElsewhere : public EditorSrcFile, public testing::WithParamInterface<ElsewhereCase> {};

TEST_P(EditorSrcFileElsewhere, AsksBeforeWritingOverTheFile) {
    const ElsewhereCase& c = GetParam();
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    put(file("foo.quorel"), "changed elsewhere\n");
    edit({U"r←foo x", U"r←x+2"});
    dialog.asked.clear();
    dialog.overwrite = c.overwrite;
    testing::internal::CaptureStderr();
    int32_t r = c.fix ? fix(EDCMD_EP) : save(0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(dialog.asked, std::vector<int>{SQ_OVERWRITE});
    EXPECT_EQ(get(file("foo.quorel")), c.overwrite ? "r←foo x\nr←x+2\n" : "changed elsewhere\n");
    EXPECT_EQ(linked(), file("foo.quorel"));
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+2]") << "the text stays in the editor";
    if (c.fix) {
        EXPECT_EQ(r, c.overwrite ? 1 : 0) << "a kept file keeps the window open";
        check(c.overwrite ? U"5≡foo 3" : U"4≡foo 3");
        EXPECT_EQ(E()->changed, 1) << "the fix's caller clears the change";
    } else {
        EXPECT_EQ(r, c.overwrite ? 0 : -1);
    }
    if (!c.overwrite) return;
    // what was written is what the file holds: the next write asks nothing
    dialog.asked.clear();
    edit({U"r←foo x", U"r←x+3"});
    EXPECT_EQ(save(0), 0);
    EXPECT_TRUE(dialog.asked.empty());
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+3\n");
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSrcFileElsewhere, testing::ValuesIn(elsewherecases),
                         [](const testing::TestParamInfo<ElsewhereCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSrcFile, AFileUnchangedOrGoneIsWrittenWithoutAsking) {
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    edit({U"r←foo x", U"r←x+2"});
    EXPECT_EQ(fix(EDCMD_FX), 1);
    fs::remove(file("foo.quorel"));
    edit({U"r←foo x", U"r←x+3"});
    EXPECT_EQ(save(0), 0);
    EXPECT_TRUE(dialog.asked.empty());
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+3\n");
}

TEST_F(EditorSrcFile, AFixWhoseFileCannotBeWrittenDefinesNothing) {
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    edit({U"r←foo x", U"r←x+2"});
    dialog.failstep = PIO_WRITE;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fix(EDCMD_EP), 0);
    testing::internal::GetCapturedStderr();
    dialog.failstep = 0;
    check(U"4≡foo 3");
    EXPECT_EQ(get(file("foo.quorel")), "r←foo x\nr←x+1\n");
    EXPECT_EQ(E()->changed, 1) << "the change is still to be written";
}

TEST_F(EditorSrcFile, TheFixEventNamesTheLinkedFile) {
    openfoo();
    choose("foo.quorel");
    ASSERT_EQ(save(0), 0);
    static std::vector<std::u32string> names;
    names.clear();
    editfixhooks.event = [](W*, int32_t, W* msg, W*) {
        names.push_back(textof(static_cast<W*>(pdata(P(*msg)))[4]));
        return 1;
    };
    edit({U"r←foo x", U"r←x+2"});
    EXPECT_EQ(fix(EDCMD_EP), 1);
    EXPECT_EQ(names, (std::vector<std::u32string>{wide(file("foo.quorel")), wide(file("foo.quorel"))}));
}

TEST_F(EditorSrcFile, ALinkedVariableIsWrittenToItsFileAndKeepsItsValue) {
    run(U"vv←'abc' 'de'");
    opename(u"vv", NC_VAR);
    E()->window = 100;
    inwindow(JK_EDITOR);
    choose("zz.txt");
    ASSERT_EQ(save(0), 0);
    edit({U"abc", U"xyz"});
    EXPECT_EQ(fix(EDCMD_EP), 1);
    EXPECT_EQ(get(file("zz.txt")), "abc\nxyz\n");
    check(U"vv≡'abc' 'de'");
}

}  // namespace
