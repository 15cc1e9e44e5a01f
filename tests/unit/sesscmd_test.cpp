// Session commands: file names made absolute, the dialogs' names posted
// whole, the deferred workspace commands run only with their argument, the
// texts of [ClearTSM], of a failed session load or save and of the load
// status; the character windows' link rule, name-lookup delay and
// URLHighlight.
#include <cstdlib>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#endif

#include <gtest/gtest.h>

#include "appshell/charwin.h"
#include "appshell/filedialogs.h"
#include "appshell/help.h"
#include "appshell/msgbox.h"
#include "appshell/sesscmd.h"
#include "appshell/w3task.h"
#include "exec/defn.h"
#include "session/session.h"
#include "session/sesslog.h"
#include "runline.h"
#include "sessionfixture.h"
#include "state/aplerror.h"
#include "state/spacefns.h"
#include "state/trap.h"
#include "sysfns/qsym.h"
#include "tools/debugger.h"
#include "wsimage/wsfile.h"

namespace {

struct Post {
    int32_t command;
    std::u32string name;
    bool named;
};
std::vector<Post> posts;
std::vector<std::u16string> boxes;
std::vector<std::u16string> opened;
std::vector<int32_t> editorcommands;
std::u32string dialogname, curdir = U"C:\\apl";
int32_t dialogcommand;   // what the dialog turns the command into (0: unchanged)
int32_t dialogasked;

// A name as the message loop hands it over: a malloc block.
char32_t* heapname(const std::u32string& s) {
    auto* p = static_cast<char32_t*>(std::malloc((s.size() + 1) * sizeof(char32_t)));
    std::copy(s.begin(), s.end(), p);
    p[s.size()] = 0;
    return p;
}

class SessionCommands : public SessionFixture {
protected:
    BoxServices savedbox{};
    ShellOpenEntry savedopen = nullptr;
    void SetUp() override {
        SessionFixture::SetUp();
        posts.clear(), boxes.clear(), opened.clear(), editorcommands.clear();
        dialogname.clear();
        curdir = U"C:\\apl";
        dialogcommand = dialogasked = 0;
        savedbox = boxsvc;
        boxsvc.show = [](void*, const char16_t* text, const char16_t*, uint32_t) {
            boxes.emplace_back(text);
            return BOX_YES;
        };
        savedopen = shellopenentry;
        shellopenentry = [](void*, const char16_t*, const char16_t* file, const char16_t*, const char16_t*,
                            int) -> intptr_t {
            opened.emplace_back(file);
            return 42;
        };
        sesscmdsvc = SessCmdServices{};
        sesscmdsvc.post = [](int32_t command, char32_t* name) {
            posts.push_back({command, name ? std::u32string(name) : U"", name != nullptr});
            std::free(name);
            return true;
        };
        sesscmdsvc.filedialog = [](void*, int32_t command, char32_t* buf, size_t cap) {
            dialogasked = command;
            EXPECT_EQ(cap, SESSPATHMAX) << "the dialog gets the whole buffer";
            std::copy(dialogname.begin(), dialogname.end(), buf);
            buf[dialogname.size()] = 0;
            return dialogcommand ? dialogcommand : command;
        };
        sesscmdsvc.curdir = [](char32_t* buf, size_t) {
            std::copy(curdir.begin(), curdir.end(), buf);
            buf[curdir.size()] = 0;
            return curdir.size();
        };
        sesscmdsvc.editormenu = [](void*, int32_t command) { editorcommands.push_back(command); };
    }
    void TearDown() override {
        boxsvc = savedbox;
        shellopenentry = savedopen;
        sesscmdsvc = SessCmdServices{};
        urlforget();
        SessionFixture::TearDown();
    }
};

TEST(SessionPaths, RelativeNamesGetTheCurrentFolder) {
    struct Case {
        const char32_t *name, *dir, *want;
    } cases[] = {
        {U"ws\\test", U"C:\\apl", U"C:\\apl\\ws\\test"},
        {U"ws\\test", U"C:\\", U"C:\\ws\\test"},
        {U"test", U"C:\\apl\\", U"C:\\apl\\test"},
        {U"\\ws\\test", U"D:\\apl", U"D:\\ws\\test"},
        {U"\\\\server\\share\\w", U"C:\\apl", U"\\\\server\\share\\w"},
        {U"E:\\w", U"C:\\apl", U"E:\\w"},
        {U"E:w", U"C:\\apl", U"E:w"},
    };
    for (const Case& c : cases) {
        char32_t out[64];
        EXPECT_TRUE(sessabsolute(c.name, c.dir, out, 64)) << std::u32string(c.name).size();
        EXPECT_EQ(std::u32string(out), c.want);
    }
    // "C:\\apl\\ws\\test" is 14 characters
    char32_t small[15];
    EXPECT_FALSE(sessabsolute(U"ws\\test", U"C:\\apl", small, 14)) << "never cut short";
    EXPECT_EQ(small[0], 0u);
    EXPECT_TRUE(sessabsolute(U"ws\\test", U"C:\\apl", small, 15));
    EXPECT_EQ(std::u32string(small), U"C:\\apl\\ws\\test");
}

TEST_F(SessionCommands, FileDialogsPostTheirCommandWithTheWholeName) {
    struct Case {
        const char* what;
        int32_t command, turned;
        std::u32string name;
        int32_t posted;   // 0: nothing posted
        std::u32string postedname;
    } cases[] = {
        {"load, cancelled", SC_WSLOAD, 0, U"", 0, U""},
        {"load", SC_WSLOAD, 0, U"ws\\test", SC_WSLOAD, U"C:\\apl\\ws\\test"},
        {"load, box cleared", SC_WSLOAD, SC_WSXLOAD, U"w", SC_WSXLOAD, U"C:\\apl\\w"},
        {"xload", SC_WSXLOAD, 0, U"D:\\x", SC_WSXLOAD, U"D:\\x"},
        {"copy, box checked", SC_WSCOPY, SC_PCOPY, U"w", SC_PCOPY, U"C:\\apl\\w"},
        {"drop, cancelled", SC_WSDROP, 0, U"", 0, U""},
        {"drop", SC_WSDROP, 0, U"w", SC_WSDROP, U"C:\\apl\\w"},
        {"session file", SC_SELOAD, 0, U"s.dse", SC_SELOAD, U"C:\\apl\\s.dse"},
        {"a name longer than 260", SC_WSLOAD, 0, std::u32string(300, U'n'), SC_WSLOAD,
         U"C:\\apl\\" + std::u32string(300, U'n')},
    };
    for (const Case& c : cases) {
        posts.clear();
        dialogname = c.name;
        dialogcommand = c.turned;
        EXPECT_EQ(sessioncommand(nullptr, c.command, 1), 1) << c.what;
        EXPECT_EQ(dialogasked, c.command) << c.what;
        if (!c.posted) {
            EXPECT_TRUE(posts.empty()) << c.what;
            EXPECT_EQ(sessfilename[0], 0u) << c.what;
            continue;
        }
        ASSERT_EQ(posts.size(), 1u) << c.what;
        EXPECT_EQ(posts[0].command, c.posted) << c.what;
        EXPECT_EQ(posts[0].name, c.postedname) << c.what;
    }
}

TEST_F(SessionCommands, CommandsThatChangeTheWorkspaceArePosted) {
    struct Case {
        int32_t command;
        int flag;
        bool posted;
    } cases[] = {
        {SC_WSSAVE, 1, true}, {SC_WSSAVE, 0, false}, {SC_CONTINUE, 0, true},
        {SC_OFF, 0, true},    {SC_RESET, 1, true},   {SC_WSCLEAR, 1, true},
    };
    for (const Case& c : cases) {
        posts.clear(), editorcommands.clear(), boxes.clear();
        EXPECT_EQ(sessioncommand(nullptr, c.command, c.flag), 1);
        ASSERT_EQ(posts.size(), c.posted ? 1u : 0u) << c.command;
        if (c.posted) {
            EXPECT_EQ(posts[0].command, c.command);
            EXPECT_FALSE(posts[0].named) << "no name";
        } else {
            EXPECT_EQ(editorcommands, std::vector<int32_t>{c.command}) << "an editor's save is the editor's";
        }
    }
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"Clear current workspace ?"}) << "asked before the clear";
    // the session file is saved under its own name, and only with one
    posts.clear();
    unsetenv("SESSION_FILE");
    sessioncommand(nullptr, SC_SESAVE, 1);
    EXPECT_TRUE(posts.empty()) << "no session file";
    setenv("SESSION_FILE", "C:\\s\\mine.dse", 1);
    sessioncommand(nullptr, SC_SESAVE, 1);
    unsetenv("SESSION_FILE");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].command, SC_SESAVE);
    EXPECT_EQ(posts[0].name, U"C:\\s\\mine.dse");
    boxsvc.show = [](void*, const char16_t*, const char16_t*, uint32_t) { return BOX_NO; };
    posts.clear();
    sessioncommand(nullptr, SC_WSCLEAR, 1);
    EXPECT_TRUE(posts.empty()) << "No clears nothing";
}

TEST_F(SessionCommands, OtherNumbersGoToTheEditorUnlessTheyAreTools) {
    EXPECT_EQ(sessioncommand(nullptr, 61495, 1), 1) << "the Explorer, which no window has yet";
    EXPECT_EQ(sessioncommand(nullptr, 61700, 1), 1);
    EXPECT_EQ(editorcommands, std::vector<int32_t>{61700});
    uint32_t was = trapflags;
    sessioncommand(nullptr, SC_DISABLETRAPS, 1);
    EXPECT_EQ(trapflags, was ^ 1);
    sessioncommand(nullptr, SC_DISABLETRAPSATSUSPENSION, 1);
    EXPECT_EQ(trapflags, was ^ 3);
    sessioncommand(nullptr, SC_DISABLETRAPS, 1);
    sessioncommand(nullptr, SC_DISABLETRAPSATSUSPENSION, 1);
    EXPECT_EQ(trapflags, was);
}

// The tools' windows open through their service; the thread commands run
// here, never reaching the editor.
TEST_F(SessionCommands, ToolCommandsReachTheirWindowsAndThreadCommandsRunHere) {
    static std::vector<int32_t> tools;
    static int refreshed;
    tools.clear();
    refreshed = 0;
    sesscmdsvc.tool = [](void*, int32_t command) {
        tools.push_back(command);
        return true;
    };
    DebuggerServices kept = debugsvc;
    debugsvc.threadsrefresh = [] { refreshed++; };
    for (int32_t c : {61512, 61572, 61573, 61574, 61575}) EXPECT_EQ(sessioncommand(nullptr, c, 1), 1);
    EXPECT_EQ(tools, (std::vector<int32_t>{61512, 61572, 61573, 61574, 61575})) << "the Event Viewer's and the Debugger's";
    EXPECT_EQ(sessioncommand(nullptr, CM_THRREFRESH, 1), 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(editorcommands.empty());
    debugsvc = kept;
}

TEST_F(SessionCommands, ClearTsmReportsWhatWentOrThatNothingWas) {
    EXPECT_EQ(sessioncommand(nullptr, SC_CLEARTSM, 1), 1);
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"There are no flags to clear."});
    char16_t text[256];
    cleartsmtext(TsmCounts{3, 0, 12, 1}, text, 256);
    EXPECT_EQ(std::u16string(text),
              u"The following items were deleted:\r\n\r\n3\tTrace\tbits\r\n0\tStop\tbits\r\n12\tMonitor\tbits");
    cleartsmtext(TsmCounts{0, 0, 0, 0}, text, 10);
    EXPECT_EQ(std::u16string(text), u"There are") << "cut to the buffer, 0-ended";
}

TEST_F(SessionCommands, DeferredCommandsNeedTheirArgument) {
    const std::u16string empty = u"An empty argument is not valid for this command";
    const std::u16string toolong = u"The filename is too long";
    struct Case {
        int32_t command;
        std::u32string name;
        bool named;
        std::u16string box;
    } cases[] = {
        {SC_WSLOAD, U"", false, empty},          {SC_WSCOPY, U"", false, empty},
        {SC_WSDROP, U"", false, empty},          {SC_WSXLOAD, U"", false, empty},
        {SC_PCOPY, U"", true, empty},            {SC_SELOAD, U"", false, empty},
        {SC_WSLOAD, std::u32string(3000, U'x'), true, toolong},
        {SC_WSDROP, std::u32string(SESSPATHMAX, U'x'), true, toolong},
        {SC_SESAVE, std::u32string(SESSPATHMAX + 5, U'x'), true, toolong},
    };
    for (const Case& c : cases) {
        boxes.clear(), written.clear();
        runsessioncommand(c.command, c.named ? heapname(c.name) : nullptr);
        EXPECT_EQ(boxes, std::vector<std::u16string>{c.box}) << c.command << " " << c.name.size();
        EXPECT_EQ(written, U"") << "nothing ran";
    }
    boxes.clear();
    runsessioncommand(12345, heapname(U"x"));
    EXPECT_TRUE(boxes.empty()) << "no such deferred command";
}

// Commands held while code ran come out at the session's read in the order
// they came; a session load that goes back to the top level leaves the rest
// for the next read; a full hold loses the newest, freeing its name.
TEST_F(SessionCommands, HeldCommandsRunInOrderAndAJumpLosesNoneAfter) {
    const std::u16string empty = u"An empty argument is not valid for this command";
    const std::u16string toolong = u"The filename is too long";
    ASSERT_EQ(heldsessioncommands(), 0u);
    EXPECT_FALSE(runheldsessioncommands()) << "nothing held";
    EXPECT_TRUE(holdsessioncommand(SC_WSDROP, nullptr));
    EXPECT_TRUE(holdsessioncommand(SC_SELOAD, heapname(U"/nonexistent/quorel/s.dse")));
    EXPECT_TRUE(holdsessioncommand(SC_WSDROP, heapname(std::u32string(SESSPATHMAX, U'x'))));
    EXPECT_TRUE(holdsessioncommand(SC_WSLOAD, nullptr));
    EXPECT_TRUE(boxes.empty()) << "nothing runs while held";
    EXPECT_EQ(heldsessioncommands(), 4u);
    int r = fast_setjmp(toplevel_jmp);
    if (r == 0) runheldsessioncommands();
    EXPECT_EQ(r, TOPLEVEL_ERROR) << "the session load went back to the top level";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], empty);
    EXPECT_EQ(boxes[1].substr(0, 16), u"Could not load: ");
    EXPECT_EQ(heldsessioncommands(), 2u) << "the two after it wait for the next read";
    EXPECT_TRUE(runheldsessioncommands());
    EXPECT_EQ(boxes, (std::vector<std::u16string>{empty, boxes[1], toolong, empty}));
    EXPECT_EQ(heldsessioncommands(), 0u);
    // full: the newest is refused; the ring keeps its order across its end
    boxes.clear();
    for (size_t i = 0; i < SESSHOLDMAX; i++)
        EXPECT_TRUE(holdsessioncommand(i % 2 ? SC_WSDROP : SC_WSXLOAD, heapname(i % 2 ? U"" : std::u32string(SESSPATHMAX, U'y'))));
    EXPECT_FALSE(holdsessioncommand(SC_WSDROP, heapname(U"lost")));
    EXPECT_EQ(heldsessioncommands(), SESSHOLDMAX);
    EXPECT_TRUE(runheldsessioncommands());
    ASSERT_EQ(boxes.size(), SESSHOLDMAX);
    for (size_t i = 0; i < SESSHOLDMAX; i++) EXPECT_EQ(boxes[i], i % 2 ? empty : toolong) << i;
}

#ifndef _WIN32
TEST_F(SessionCommands, DeferredDropRunsWithTheQuotedName) {
    char tmpl[] = "/tmp/quorel-sesscmd-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const char* f : {"a b.vws", "q\"t.vws"}) {
        int fd = open(f, O_CREAT | O_WRONLY, 0644);
        static const uint8_t head[WSHEADERBYTES] = {WSMARK, IK_WS};
        EXPECT_EQ(write(fd, head, WSHEADERBYTES), WSHEADERBYTES);
        close(fd);
    }
    for (const char32_t* name : {U"a b", U"q\"t"}) runsessioncommand(SC_WSDROP, heapname(name));
    EXPECT_EQ(access("a b.vws", F_OK), -1) << "a blank inside the quotes";
    EXPECT_EQ(access("q\"t.vws", F_OK), -1) << "a quote doubled";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(chdir(old), 0);
    std::filesystem::remove_all(dir);
}
#endif

#ifndef _WIN32
// The quit runs at once wherever the command is taken (under ⎕DQ's frames
// too): the session save held before it first, then the process ends with
// the other held commands left as they were.
TEST_F(SessionCommands, TheQuitRunsAtOnceAfterTheSessionSaveHeldBeforeIt) {
    char tmpl[] = "/tmp/quorel-sessoff-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string path = dir + "/s.dse";
    const std::u32string name(path.begin(), path.end());
    ASSERT_TRUE(takesessioncommand(SC_WSDROP, heapname(U"x")));
    ASSERT_TRUE(takesessioncommand(SC_SESAVE, heapname(name)));
    EXPECT_EQ(heldsessioncommands(), 2u) << "both wait for the read";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EXIT(
        {
            aplstarted = true;   // the end of a started run
            takesessioncommand(SC_OFF, nullptr);
            std::_Exit(99);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(access(path.c_str(), F_OK), 0) << "the session was saved before the end";
    EXPECT_EQ(heldsessioncommands(), 2u);
    boxes.clear();
    EXPECT_EXIT(
        {
            aplstarted = true;
            takesessioncommand(SC_OFFREQUEST, nullptr);
            std::_Exit(99);
        },
        testing::ExitedWithCode(0), "");
    while (heldsessioncommands()) {
        int r = fast_setjmp(toplevel_jmp);
        if (r == 0) runheldsessioncommands();
    }
    std::filesystem::remove_all(dir);
}
#endif

TEST_F(SessionCommands, LoadSaveErrorText) {
    char16_t text[1024];
    loadsaveerrortext(LC_NOTFOUND, U"C:\\w\U0001F600.dse", u"load", text, 1024);
    std::u16string want = u"Could not load: \r\n\r\n\"C:\\w\xD83D\xDE00.dse\".\r\n\r\n";
    want += loadmsg(LC_NOTFOUND);
    EXPECT_EQ(std::u16string(text), want);
    // the name is cut at 512 units, never inside a pair
    std::u32string longname(511, U'a');
    longname += U'\U0001F600';
    loadsaveerrortext(LC_NOTWS, longname.c_str(), u"save", text, 1024);
    std::u16string got = text;
    EXPECT_EQ(got.substr(0, 16), u"Could not save: ");
    EXPECT_NE(got.find(std::u16string(511, u'a') + u"\"."), std::u16string::npos);
    EXPECT_EQ(loadsaveerror(0, U"x", u"load"), 0);
    EXPECT_TRUE(boxes.empty()) << "nothing for success";
    EXPECT_EQ(loadsaveerror(LC_NOTWS, U"x", u"save"), LC_NOTWS);
    ASSERT_EQ(boxes.size(), 1u);
}

TEST(SessionStatus, LoadingAndCopyingTexts) {
    char32_t out[257];
    statusloadtext(U"C:\\ws\\a", false, out);
    EXPECT_EQ(std::u32string(out), U"Loading C:\\ws\\a");
    statusloadtext(U"b", true, out);
    EXPECT_EQ(std::u32string(out), U"Copying b");
    statusloadtext(nullptr, true, out);
    EXPECT_EQ(std::u32string(out), U"");
    std::u32string name(400, U'n');
    statusloadtext(name.c_str(), false, out);
    EXPECT_EQ(std::u32string(out).size(), 256u) << "at most 256 characters in all";
}

std::u32string statusshown;

TEST_F(SessionCommands, ProgressTextsAreWidenedForTheStatusField) {
    sessionstatustext = [](const char32_t* text) { statusshown = text; };
    sessiontextprop(u"Saving \xD83D\xDE00 log");
    EXPECT_EQ(statusshown, U"Saving \U0001F600 log");
    EXPECT_EQ(sessstatusshown, U'S');
    sessiontextprop(nullptr);
    EXPECT_EQ(statusshown, U"");
    EXPECT_EQ(sessstatusshown, 0u) << "none shown";
    statustextload(U"C:\\w", true);
    EXPECT_EQ(statusshown, U"Copying C:\\w");
    sessionstatustext = nullptr;
}

#ifndef _WIN32
TEST_F(SessionCommands, SaveAsClearsTheMarksOnlyWhenItsBoxAsks) {
    const std::string dir = std::filesystem::temp_directory_path() / ("qsaveas" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    runline_init();
    defn_init();
    spacefns_init();
    qsym_init();
    qmarks_init();
    curdir = U"";
    struct Case {
        int checked;
        bool chosen;          // false: the dialog was cancelled
        const char32_t* kept;   // the stops of f in the workspace loaded back, or in the live one
    } cases[] = {
        {1, true, U"⍬"},
        {0, true, U"2 3"},
        // a cancelled dialog changes nothing, whatever its box said
        {1, false, U"2 3"},
    };
    int k = 0;
    for (const Case& c : cases) {
        std::string file = dir + "/w" + std::to_string(k++);
        ASSERT_EQ(runquiet(U"⎕FX 'r←f' 'r←1' 'r←2' 'r←3'"), 0u);
        ASSERT_EQ(runquiet(U"2 3 ⎕STOP 'f'"), 0u);
        dialogname = c.chosen ? std::u32string(file.begin(), file.end()) : U"";
        clearmarksflag = c.checked;
        EXPECT_EQ(sessioncommand(nullptr, SC_WSSAVEAS, 1), 1);
        if (c.chosen) {
            ASSERT_EQ(runquiet(U"⎕EX 'f'"), 0u);
            std::u32string quoted = U"\"" + dialogname + U"\"";
            ASSERT_EQ(syscmdrun(u")LOAD", quoted.c_str()), 0) << file;
        }
        std::u32string check = U"r←÷(" + std::u32string(c.kept) + U")≡⎕STOP 'f'";
        EXPECT_EQ(runquiet(check.c_str()), 0u) << c.checked << c.chosen << std::string(written.begin(), written.end());
        written.clear();
    }
    clearmarksflag = 0;
    runline_reset();
    std::filesystem::remove_all(dir);
}
#endif

int logdialogkind;
void* logdialogowner;

TEST_F(SessionCommands, FindReplaceAndFindObjectsOpenTheirWindows) {
    static std::vector<std::string> opens;
    opens.clear();
    // without the windows: answered, nothing done
    EXPECT_EQ(sessioncommand(nullptr, SC_FIND, 1), 1);
    EXPECT_EQ(sessioncommand(nullptr, SC_WSSEARCH, 1), 1);
    EXPECT_TRUE(editorcommands.empty()) << "not handed to an editor";
    sesscmdsvc.finddialog = [](int32_t replace) { opens.push_back(replace ? "replace" : "find"); };
    sesscmdsvc.findobjects = [] { opens.push_back("objects"); };
    for (int32_t c : {SC_FIND, SC_REPLACE, SC_WSSEARCH}) EXPECT_EQ(sessioncommand(nullptr, c, 0), 1);
    EXPECT_EQ(opens, (std::vector<std::string>{"find", "replace", "objects"}));
    EXPECT_TRUE(editorcommands.empty());
}

TEST_F(SessionCommands, LogCommandsAskTheLogsDialog) {
    LogServices saved = logsvc;
    static int formtag;
    sesscmdsvc.form = [] { return static_cast<void*>(&formtag); };
    logsvc.filedialog = [](void* owner, char32_t* name, size_t, int kind) {
        logdialogowner = owner, logdialogkind = kind;
        name[0] = 0;
    };
    struct Case {
        int32_t command;
        int kind;
    } cases[] = {{SC_OPENLOG, 0xF07A}, {SC_SAVELOGAS, 0xF07C}};
    for (const Case& c : cases) {
        logdialogkind = 0, logdialogowner = nullptr;
        EXPECT_EQ(sessioncommand(nullptr, c.command, 1), 1);
        EXPECT_EQ(logdialogkind, c.kind) << c.command;
        EXPECT_EQ(logdialogowner, &formtag) << "owned by the session form";
    }
    logsvc = saved;
}

TEST_F(SessionCommands, LinksOpenOnlyAsWebOrMailAddresses) {
    struct Case {
        const char32_t* link;
        const char16_t* opened;   // null: nothing opened
    } cases[] = {
        {U"www.quorel.dev/x", u"http://www.quorel.dev/x"},
        {U"http://a.example", u"http://a.example"},
        {U"https://a.example/?q=1", u"https://a.example/?q=1"},
        {U"mailto:help@a.example", u"mailto:help@a.example"},
        // text from a file under the pointer starts no program: only the link prefixes open
        {U"help@a.example", nullptr},
        {U"run.exe mailto:help@a.example", nullptr},
        {U"http:calc.exe", nullptr},
        {U"file:///c:/windows/system32/calc.exe", nullptr},
        {U"calc.exe", nullptr},
        {U"", nullptr},
    };
    for (const Case& c : cases) {
        opened.clear();
        std::u32string s = c.link;
        urlset(s.c_str(), s.size());
        EXPECT_EQ(sessioncommand(nullptr, SC_OPENLINK, 1), 1);
        if (c.opened) EXPECT_EQ(opened, std::vector<std::u16string>{c.opened});
        else EXPECT_TRUE(opened.empty());
        EXPECT_EQ(urltext[0], 0u) << "forgotten once opened";
    }
    std::u32string huge(URLMAX, U'w');
    urlset(huge.c_str(), huge.size());
    EXPECT_EQ(urltext[0], 0u) << "a link too long is none, not a cut one";
}

class CharWindowSettings : public testing::Test {
protected:
    void TearDown() override {
        unsetenv("KeyboardInputDelay");
        unsetenv("URLHighlight");
        urlhighlightreset();
        namedelayreset();
    }
};

TEST_F(CharWindowSettings, NameDelayAndUrlHighlight) {
    struct Delay {
        const char* setting;
        int32_t ms;
    } delays[] = {{nullptr, 400}, {"5", 10}, {"10", 10}, {"0", 10}, {"-3", 10}, {"250", 250}};
    for (const Delay& d : delays) {
        if (d.setting) setenv("KeyboardInputDelay", d.setting, 1);
        else unsetenv("KeyboardInputDelay");
        namedelayreset();
        EXPECT_EQ(namedelayms(), d.ms) << (d.setting ? d.setting : "unset");
    }
    setenv("KeyboardInputDelay", "900", 1);
    EXPECT_EQ(namedelayms(), 250) << "read once";
    struct Highlight {
        const char* setting;
        int32_t value;
    } highlights[] = {{nullptr, 1}, {"0", 0}, {"1", 1}, {"2", 2}, {"7", 2}};
    for (const Highlight& h : highlights) {
        if (h.setting) setenv("URLHighlight", h.setting, 1);
        else unsetenv("URLHighlight");
        urlhighlightreset();
        EXPECT_EQ(urlhighlight(), h.value) << (h.setting ? h.setting : "unset");
    }
    setenv("URLHighlight", "0", 1);
    EXPECT_EQ(urlhighlight(), 2) << "read once";
}

TEST(CharWindowKeys, LockAndModifierKeys) {
    for (uint32_t vk : {0u, 16u, 17u, 18u, 20u, 144u, 145u}) EXPECT_TRUE(lockormodifierkey(vk)) << vk;
    for (uint32_t vk : {19u, 65u, 112u, 113u, 121u, 146u}) EXPECT_FALSE(lockormodifierkey(vk)) << vk;
}

TEST(CharWindowLinks, RectangleOfWholeCells) {
    int32_t r[4];
    urlrect(3, 9, 37, 8, 16, r);
    EXPECT_EQ((std::vector<int32_t>{r[0], r[1], r[2], r[3]}), (std::vector<int32_t>{24, 32, 72, 48}));
}

}  // namespace
