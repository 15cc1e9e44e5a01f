// Opening editors on source files by name: )ED with a path and the session's
// edit entry read the file into an editor linked to it, captioned with the
// file's name; a file that cannot be read opens nothing and raises no APL
// error; a second request for the same file finds the open editor; ⎕ED
// still refuses the source-file type.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appshell/sesscmd.h"
#include "editfixture.h"
#include "editor/editcmd.h"
#include "editor/editfix.h"
#include "testfolder.h"
#include "editor/editopen.h"
#include "editor/jwm.h"
#include "editor/quaded.h"
#include "editor/srcfile.h"
#include "session/scriptfile.h"
#include "session/session.h"

// The session's word that it runs ()ED needs one); its header's edit-type
// names are the editor's own here.
extern bool (*ed_sessionpresent)();

namespace {

namespace fs = std::filesystem;

struct SrcOpenCalls {
    std::vector<int> asked;   // the questions the read asked
    bool create = false;      // the answer to "make the missing file"
    std::vector<std::u32string> captions;
};
SrcOpenCalls calls;

bool sessionup() { return true; }

class EditorSrcOpen : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        quaded_init();
        editopen_init();
        calls = SrcOpenCalls{};
        quadedstate = QuadEdState{};
        jwm = jwm_startstate(true);
        savedsvc = jwmsvc;
        jwmsvc = JwmWindowService{};
        for (JwmKindOps& k : jwmkinds) k = JwmKindOps{};
        savedopen = editopenhooks;
        editopenhooks = EditOpenHooks{};
        editopenhooks.title = [](W* ref) {
            ProtectedLocal c;
            protpush(&c, A(jedit_caption(ref)));
            calls.captions.push_back(textof(c.pocket));
            protdrop(&c);
        };
        savedconfirm = scriptconfirm;
        scriptconfirm = [](int question, const char*) {
            calls.asked.push_back(question);
            return question == SQ_CREATE ? calls.create : true;
        };
        ed_sessionpresent = sessionup;
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        jwm.current = 0;
        folder.make("srcopen_");
        dir = folder.dir;
    }
    void TearDown() override {
        ed_sessionpresent = nullptr;
        scriptconfirm = savedconfirm;
        jwmsvc = savedsvc;
        editopenhooks = savedopen;
        jwm_release();
        jwm = jwm_startstate(false);
        quadedstate = QuadEdState{};
        editopen_leave();
        folder.drop();
        EditFixture::TearDown();
    }
    JwmWindowService savedsvc{};
    EditOpenHooks savedopen{};
    bool (*savedconfirm)(int, const char*) = nullptr;
    TestFolder folder;
    fs::path dir;

    std::string file(const char* name) const { return folder.file(name); }
    static std::u32string wide(const std::string& s) { return TestFolder::wide(s); }
    static void put(const std::string& f, const std::string& bytes) { TestFolder::put(f, bytes); }
    // As after start-up, where errors go to their recovery points; the
    // messages are kept from the test's output.
    template <class F>
    static auto started(F f) {
        testing::internal::CaptureStderr();
        aplstarted = true;
        auto r = f();
        aplstarted = false;
        testing::internal::GetCapturedStderr();
        return r;
    }
    // )ED with the argument.
    static void ed(const std::u32string& arg) {
        EXPECT_EQ(started([&] { return syscmdrun(u")ED", arg.c_str()); }), 0);
    }
    // The session's edit entry asked for the file: the window's id.
    static int64_t openfile(const std::string& name) {
        std::u32string w = wide(name);
        return started([&] { return jedit_openname(w.data(), w.size(), EDT_SOURCEFILE, -1); });
    }
    // The edit object of window id in the fixture's reference.
    EditObject* window(int64_t id) {
        editref_set(ref(), jwm_indexbyid(int32_t(id)));
        return isref(*ref()) ? E() : nullptr;
    }
    std::string linked() {
        W* rec = jedit_srclink(ref());
        return rec ? u8(textof(rec[SF_NAME])) : "(none)";
    }
    int32_t editors() const {
        int32_t n = 0;
        for (int32_t i = 1; i < jwm.count; i++) n += jwm_kind(i) == JK_EDITOR;
        return n;
    }
};

// ---- opening a file by name ---------------------------------------------------------------------

struct ByNameCase {
    const char* what;
    const char* prefix;   // what )ED is given before the path
    bool quoted;
};
// The paths are absolute: a "/" that begins the word is the source-file prefix.
const ByNameCase bynamecases[] = {
    {"the prefix before the path", "/", false},
    {"the prefix before a quoted path", "/", true},
    {"a quoted path", "", true},
    {"a path as a file url", "file://", false},
};
class EditorSrcOpenByName : public EditorSrcOpen, public testing::WithParamInterface<ByNameCase> {};

TEST_P(EditorSrcOpenByName, ReadsTheFileIntoALinkedEditorCaptionedWithItsName) {
    const ByNameCase& c = GetParam();
    put(file("lib.quorel"), "r←foo x\r\nr←x+1 ⍝ ⍺\r\n");
    std::u32string path = wide(file("lib.quorel"));
    ed(wide(c.prefix) + (c.quoted ? U"\"" + path + U"\"" : path));
    ASSERT_EQ(editors(), 1);
    EditObject* e = window(jwm_record(1)[JR_ID]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->edittype, W(EDT_SOURCEFILE));
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1 ⍝ ⍺]");
    EXPECT_EQ(linked(), file("lib.quorel"));
    EXPECT_EQ(e->readonly, 0) << "the text can be edited";
    EXPECT_EQ(e->changed, 0) << "as read, nothing to write back";
    EXPECT_EQ(calls.captions, std::vector<std::u32string>{path}) << "the caption is the file's name alone";
    // the file keeps its line ends when written back
    EXPECT_EQ(jedit_srclink(ref())[SF_LINEEND], LE_CRLF);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSrcOpenByName, testing::ValuesIn(bynamecases),
                         [](const testing::TestParamInfo<ByNameCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSrcOpen, ASecondRequestForTheFileFindsTheOpenEditor) {
    put(file("a.quorel"), "one\n");
    put(file("b.quorel"), "two\n");
    int64_t a = openfile(file("a.quorel"));
    int64_t b = openfile(file("b.quorel"));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(openfile(file("a.quorel")), a);
    EXPECT_EQ(editors(), 2);
    EXPECT_EQ(jwm.current, jwm_indexbyid(int32_t(a))) << "the editor found is made current";
    window(b);
    EXPECT_EQ(joined(texts()), "[two]");
}

// ---- what opens nothing ---------------------------------------------------------------------------

struct RefusedCase {
    const char* what;
    const char* name;   // in the test's folder
    bool create;        // the answer to making a missing file
};
const RefusedCase refusedcases[] = {
    {"a missing file not made", "missing.quorel", false},
    {"a folder", "folder", true},
};
class EditorSrcOpenRefused : public EditorSrcOpen, public testing::WithParamInterface<RefusedCase> {};

TEST_P(EditorSrcOpenRefused, OpensNothingAndRaisesNoError) {
    const RefusedCase& c = GetParam();
    fs::create_directory(dir / "folder");
    calls.create = c.create;
    EXPECT_EQ(openfile(file(c.name)), 0);
    EXPECT_EQ(editors(), 0);
    EXPECT_EQ(jwm.count, 1) << "no half-made window is left";
    EXPECT_FALSE(fs::exists(dir / "missing.quorel"));
    // )ED goes the same way, and the session goes on
    ed(wide(file(c.name)));
    EXPECT_EQ(editors(), 0);
    check(U"3≡1+2");
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSrcOpenRefused, testing::ValuesIn(refusedcases),
                         [](const testing::TestParamInfo<RefusedCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSrcOpen, AMissingFileTheUserAgreesToMakeOpensEmptyAndLinked) {
    calls.create = true;
    int64_t id = openfile(file("new.quorel"));
    ASSERT_GT(id, 0);
    window(id);
    EXPECT_EQ(calls.asked, std::vector<int>{SQ_CREATE});
    EXPECT_EQ(joined(texts()), "[]");
    EXPECT_EQ(linked(), file("new.quorel"));
    EXPECT_TRUE(fs::exists(dir / "new.quorel"));
}

TEST_F(EditorSrcOpen, NoNameOpensANewUnlinkedUntitledEditor) {
    ed(U"/");
    ASSERT_EQ(editors(), 1);
    EditObject* e = window(jwm_record(1)[JR_ID]);
    EXPECT_EQ(e->edittype, W(EDT_SOURCEFILE));
    EXPECT_EQ(joined(texts()), "[]");
    EXPECT_EQ(linked(), "(none)");
    EXPECT_EQ(calls.captions, std::vector<std::u32string>{U"[Untitled]"});
    EXPECT_TRUE(calls.asked.empty());
}

struct NewFileCase {
    const char* what;
    const char* chosen;   // the save dialog's answer, empty: cancelled
};
const NewFileCase newfilecases[] = {
    {"a file chosen", "new.quorel"},
    {"the dialog cancelled", ""},
};
class EditorSrcOpenNewFile : public EditorSrcOpen, public testing::WithParamInterface<NewFileCase> {};

TEST_P(EditorSrcOpenNewFile, ExitingANewFileSavesItWhereTheUserChooses) {
    const NewFileCase& c = GetParam();
    SessCmdServices saved = sesscmdsvc;
    static std::u32string answer;
    static std::vector<int32_t> dialogs;
    answer = *c.chosen ? wide(file(c.chosen)) : U"";
    dialogs.clear();
    sesscmdsvc = SessCmdServices{};
    sesscmdsvc.filedialog = [](void*, int32_t command, char32_t* buf, size_t) {
        dialogs.push_back(command);
        std::copy(answer.begin(), answer.end(), buf);
        buf[answer.size()] = 0;
        return command;
    };
    int64_t id = started([] { return jedit_openname(U"", 0, EDT_SOURCEFILE, -1); });
    ASSERT_GT(id, 0);
    window(id);
    settexts({U"r←foo x", U"r←x+1"});
    jedit_markmodified(ref(), 1, 1);
    int r = started([&] { return jedit_fix(ref(), EDCMD_EP); });
    sesscmdsvc = saved;
    EXPECT_EQ(dialogs, std::vector<int32_t>{SRC_SAVEDIALOG});
    if (*c.chosen) {
        EXPECT_EQ(r, 1) << "saved: the window may close";
        EXPECT_EQ(TestFolder::get(file(c.chosen)), "r←foo x\nr←x+1\n");
        EXPECT_EQ(linked(), file(c.chosen));
    } else {
        EXPECT_EQ(r, 0) << "the text stays in its window";
        EXPECT_EQ(linked(), "(none)");
        EXPECT_TRUE(fs::is_empty(dir));
    }
    EXPECT_EQ(joined(texts()), "[r←foo x][r←x+1]");
    check(U"0=⎕NC'foo'");   // a file's text defines nothing
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSrcOpenNewFile, testing::ValuesIn(newfilecases),
                         [](const testing::TestParamInfo<NewFileCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSrcOpen, QuadEdStillRefusesTheSourceFileType) {
    put(file("lib.quorel"), "x\n");
    std::u32string line = U"'/'⎕ED'" + wide(file("lib.quorel")) + U"'";
    EXPECT_EQ(runquiet(line.c_str()), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(editors(), 0);
}

}  // namespace
