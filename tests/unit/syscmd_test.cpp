// System commands: the command table and router, )NS, )CS and )DROP, commands
// composed by code, the workspace-side dispatch step and command output, the
// option parser of commands and the report of a refusing reference.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "appshell/w3task.h"
#include "exec/aplio.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "session/session.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "sysfns/host.h"
#include "sysfns/quadvar.h"
#include "sessionfixture.h"
#include "wsfixture.h"
#include "wsimage/syscmd.h"
#include "wsimage/sespace.h"
#include "wsimage/wsfile.h"

namespace {


class Syscmd : public SessionFixture {
protected:
    void TearDown() override {
        aplstarted = false;
        SessionFixture::TearDown();
    }
};

W* intvec(std::initializer_list<int32_t> xs) {
    W* p = getarray(ET_INT32, 1, xs.size());
    int32_t* d = static_cast<int32_t*>(pdata(p));
    for (int32_t x : xs) *d++ = x;
    return p;
}

std::u32string textof(W v) {
    W* p = P(v);
    UW n = pocketcount(p);
    std::vector<char32_t> buf(n + 1);
    arrtostr32(p, buf.data(), n);
    return std::u32string(buf.data(), n);
}

// The node of name in namespace ns, or null.
W* nodein(W* ns, const char16_t* name) {
    return find_symbol_in(P(ns[NS_TREE]), name, std::char_traits<char16_t>::length(name), ET_WCHAR16, 1);
}

// The namespace that name in ns holds, or null.
W* nsin(W* ns, const char16_t* name) {
    W* node = nodein(ns, name);
    W v = node ? symget(node) : 0;
    return isref(v) ? nsderef(P(v)) : nullptr;
}

TEST_F(Syscmd, CommandNumbers) {
    EXPECT_EQ(syscmdindex(u"off"), 16);
    EXPECT_EQ(syscmdindex(u"Sic"), 31);
    EXPECT_EQ(syscmdindex(u"SI"), 23);
    EXPECT_EQ(syscmdindex(u"C"), -1);
    EXPECT_EQ(syscmdindex(u"CSX"), -1);
    W* list = syscmdlist();
    ASSERT_EQ(pocketcount(list), 32u);
    EXPECT_EQ(textof(static_cast<W*>(pdata(list))[0]), U")CLEAR");
    EXPECT_EQ(textof(static_cast<W*>(pdata(list))[31]), U")SIC");
    W l = A(list);
    _relpref(&l);
}

// Route the command text as the session would: 0 when the command came back,
// ABORTED when it returned to the top level, else the error it signalled.
constexpr uint32_t ABORTED = ~0u;
uint32_t route(const char32_t* text) {
    lineimage_clear();
    size_t n = std::char_traits<char32_t>::length(text);
    std::memcpy(lineimage.text, text, n * sizeof(char32_t));
    lineimage.len = int64_t(n);
    if (fast_setjmp(toplevel_jmp)) return ABORTED;
    return apl_catch([] { syscmdroute(); });
}

TEST_F(Syscmd, CommandWords) {
    struct {
        const char32_t* line;
        uint32_t result;
        const char32_t* out;
    } cases[] = {
        {U")foo", 0, U"Incorrect command\r"},
        {U")", 0, U"Incorrect command\r"},
        {U"   )C", 0, U"Incorrect command\r"},
        {U")CSX", 0, U"Incorrect command\r"},
        {U")cs", 0, U"#\r"},
        {U")Cs ⍝ a comment", 0, U"#\r"},
        {U")Cs nosuch", ABORTED, U"Namespace does not exist"},
        {U")clear", ABORTED, U"clear ws\r"},
        {U")erase x", ABORTED, U"not found x\r"},
        {U")copy nosuch", ABORTED, U"ws not found.\r"},
        {U")events", ERR_NONCE, U""},
    };
    for (auto& c : cases) {
        written.clear();
        std::u32string line = c.line;
        EXPECT_EQ(route(c.line), c.result) << std::string(line.begin(), line.begin() + 3);
        EXPECT_EQ(written, c.out);
    }
}

TEST_F(Syscmd, NamespaceCommands) {
    EXPECT_EQ(route(U")NS a.b"), 0u);
    EXPECT_EQ(written, U"#.a.b\r");
    // )NS leaves the current namespace as it was.
    EXPECT_EQ(curns(), rootns());
    written.clear();
    EXPECT_EQ(route(U")CS a.b"), 0u);
    EXPECT_EQ(written, U"#.a.b\r");
    EXPECT_NE(curns(), rootns());
    written.clear();
    EXPECT_EQ(route(U")CS ##"), 0u);
    EXPECT_EQ(written, U"#.a\r");
    written.clear();
    EXPECT_EQ(route(U")CS -"), 0u);
    EXPECT_EQ(written, U"#.a.b\r");
    written.clear();
    // A refusal leaves the namespace and adds no name.
    EXPECT_EQ(route(U")CS #.nosuch"), ABORTED);
    EXPECT_EQ(written, U"Namespace does not exist");
    EXPECT_EQ(find_symbol_in(P(rootns()[NS_TREE]), u"nosuch", 6, ET_WCHAR16, 1), nullptr);
    written.clear();
    // The command's own error callback runs once the interpreter has started.
    aplstarted = true;
    EXPECT_EQ(route(U")CS a\u2337"), ABORTED);
    aplstarted = false;
    EXPECT_EQ(written, U"unacceptable char");
    written.clear();
    EXPECT_EQ(route(U")NS"), 0u);
    EXPECT_EQ(written, U"#.a.b\r");
    written.clear();
    EXPECT_EQ(route(U")CS"), 0u);
    EXPECT_EQ(curns(), rootns());
}

ProtectedLocal permitted;

TEST_F(Syscmd, PermittedCommands) {
    protpush(&permitted, A(intvec({16, 23})));
    syscmdpermitted = [] { return permitted.pocket; };
    EXPECT_FALSE(syscmdallowed(16));
    EXPECT_TRUE(syscmdallowed(0));
    EXPECT_EQ(route(U")CLEAR"), 0u);
    EXPECT_EQ(written, U"Incorrect command\r");
    syscmdpermitted = nullptr;
    protdrop(&permitted);
    EXPECT_FALSE(syscmdallowed(0));
}

// The list is read in place whatever its form: a narrowed boolean list, and a
// nested one whose items are integer scalars (other items permit nothing).
TEST_F(Syscmd, PermittedListsOfEveryForm) {
    W* bits = getarray(ET_BOOL, 1, 2);
    static_cast<uint8_t*>(pdata(bits))[0] = 0x80;   // 1 0
    protpush(&permitted, A(bits));
    syscmdpermitted = [] { return permitted.pocket; };
    EXPECT_FALSE(syscmdallowed(0));
    EXPECT_FALSE(syscmdallowed(1));
    EXPECT_TRUE(syscmdallowed(2));
    protdrop(&permitted);
    // The items first, each held where the collector sees it.
    ProtectedLocal item[4];
    protpushn(item, 4);
    item[0].pocket = A(mkint(300));
    item[1].pocket = A(mkcstr8("x"));
    item[2].pocket = A(mkfloat(5.5));
    item[3].pocket = A(mkint(11));
    W* items = getarray(ET_NESTED, 1, 4);
    for (int i = 0; i < 4; i++) {
        static_cast<W*>(pdata(items))[i] = item[i].pocket;
        item[i].pocket = 0;
    }
    prot_cutback(&item[3]);
    protpush(&permitted, A(items));
    EXPECT_FALSE(syscmdallowed(11));
    EXPECT_FALSE(syscmdallowed(300));
    EXPECT_TRUE(syscmdallowed(5));
    EXPECT_TRUE(syscmdallowed(0));
    syscmdpermitted = nullptr;
    protdrop(&permitted);
}

TEST_F(Syscmd, NameArguments) {
    char32_t buf[262];
    struct {
        const char32_t* line;
        const char32_t* name;   // null: refused
    } cases[] = {
        {U"  ws  ", U"ws"},
        {U" \"my ws\"", U"my ws"},
        {U" \"a\"\"b\"", U"a\"b"},
        {U" my ws", nullptr},
        {U" \"open", nullptr},
        {U"   ", U""},
    };
    for (auto& c : cases) {
        lineimage_clear();
        size_t n = std::char_traits<char32_t>::length(c.line);
        std::memcpy(lineimage.text, c.line, n * sizeof(char32_t));
        lineimage.len = int64_t(n);
        written.clear();
        char32_t* r = syscmdname(0, buf);
        if (c.name) {
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(std::u32string(r), c.name);
        } else {
            EXPECT_EQ(r, nullptr);
            EXPECT_EQ(written, U"unacceptable char\r");
        }
    }
    lineimage_clear();
    lineimage.text[1] = ENDMARK;
    lineimage.len = 2;
    EXPECT_EQ(syscmdname(0, buf), nullptr);
}

// A scratch folder made current for the test.
class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/quorel-session-XXXXXX";
        dir_ = mkdtemp(tmpl);
        EXPECT_TRUE(getcwd(old_, sizeof old_));
        EXPECT_EQ(chdir(dir_.c_str()), 0);
    }
    ~ScratchDir() {
        EXPECT_EQ(chdir(old_), 0);
        std::error_code err;
        std::filesystem::remove_all(dir_, err);
        EXPECT_FALSE(err);
    }
    // A file whose whole header reads and starts as a workspace image's.
    static void touch(const char* name) {
        int fd = open(name, O_CREAT | O_WRONLY, 0644);
        static const uint8_t head[WSHEADERBYTES] = {WSMARK, IK_WS};
        EXPECT_EQ(write(fd, head, WSHEADERBYTES), WSHEADERBYTES);
        close(fd);
    }
    // Any other file.
    static void plain(const char* name) { close(open(name, O_CREAT | O_WRONLY, 0644)); }

private:
    std::string dir_;
    char old_[4096];
};

TEST_F(Syscmd, DropWorkspaceFiles) {
    ScratchDir dir;
    ScratchDir::touch("x");
    ScratchDir::touch("x.vws");
    ScratchDir::touch("y.vws");
    EXPECT_EQ(route(U")DROP x"), 0u);
    EXPECT_EQ(written, U"Multiple possibilities:\r  x.vws\r  x.\r");
    EXPECT_EQ(access("x", F_OK), 0);
    EXPECT_EQ(access("x.vws", F_OK), 0);
    written.clear();
    EXPECT_EQ(route(U")drop y"), 0u);
    EXPECT_EQ(access("y.vws", F_OK), -1);
    // The date and time of the deletion, as one line.
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), U'\r');
    EXPECT_EQ(written.find(U'\r'), written.size() - 1);
    written.clear();
    EXPECT_EQ(route(U")drop y"), 0u);
    EXPECT_EQ(written, U"ws not found\r");
    written.clear();
    // A name with its own extension is the only candidate.
    EXPECT_EQ(route(U")drop x.vws"), 0u);
    EXPECT_EQ(access("x.vws", F_OK), -1);
    EXPECT_EQ(access("x", F_OK), 0);
}

TEST_F(Syscmd, DropRefusesAFileWhoseHeaderIsCutShort) {
    ScratchDir dir;
    int fd = open("z.vws", O_CREAT | O_WRONLY, 0644);
    static const uint8_t head[WSHEADERBYTES - 1] = {WSMARK, IK_WS};
    EXPECT_EQ(write(fd, head, sizeof head), ssize_t(sizeof head));
    close(fd);
    EXPECT_EQ(route(U")DROP z"), 0u);
    EXPECT_EQ(written, U"ws not found\r");
    EXPECT_EQ(access("z.vws", F_OK), 0);
}

TEST_F(Syscmd, ComposedCommands) {
    EXPECT_EQ(syscmdrun(u")LOAD", U""), 1);
    std::u32string longarg(LINEIMAGE, U'x');
    EXPECT_EQ(syscmdrun(u")LOAD", longarg.c_str()), 2);
}


// ---- names in )NS and )CS ------------------------------------------------------------------

TEST_F(Syscmd, NamespaceNamesMustBeNames) {
    // The command's own error callback runs once the interpreter has started.
    aplstarted = true;
    const char32_t* refused[] = {
        U")NS a b",  U")NS 1x",   U")NS ⍺",    U")NS 'q'", U")NS a∘b", U")NS a..b", U")NS a.",
        U")NS .a",   U")NS #x",   U")NS a.#b", U")NS a.1x", U")NS ⎕IO", U")CS 1x",  U")CS a b",
        U")CS a.",   U")NS a⌷b",
    };
    UW names = sym_count(nullptr);
    for (const char32_t* line : refused) {
        std::u32string l = line;
        std::string what(l.begin() + 4, l.end());
        written.clear();
        EXPECT_EQ(route(line), ABORTED) << what;
        EXPECT_EQ(written, U"unacceptable char") << what;
        EXPECT_EQ(curns(), rootns()) << what;
        // Nothing is made before the whole name has been checked.
        EXPECT_EQ(nodein(rootns(), u"a"), nullptr) << what;
    }
    EXPECT_EQ(sym_count(nullptr), names);
}

TEST_F(Syscmd, NamespaceNamePartsMayHaveBlanksAround) {
    EXPECT_EQ(route(U")NS  a . b "), 0u);
    EXPECT_EQ(written, U"#.a.b\r");
    written.clear();
    EXPECT_EQ(route(U")NS # . a.##.c"), 0u);
    EXPECT_EQ(written, U"#.c\r");
    EXPECT_NE(nsin(nsin(rootns(), u"a"), u"b"), nullptr);
}

// Without a session namespace (as a session file may leave the session)
// none is made.
TEST_F(Syscmd, NoSessionNamespaceIsMade) {
    se_release();
    UW names = sym_count(nullptr);
    EXPECT_EQ(route(U")NS ⎕SE.x"), ABORTED);
    EXPECT_EQ(written, U"Namespace does not exist");
    written.clear();
    EXPECT_EQ(route(U")CS ⎕se"), ABORTED);
    EXPECT_EQ(written, U"Namespace does not exist");
    EXPECT_EQ(curns(), rootns());
    EXPECT_EQ(sym_count(nullptr), names);
}

TEST_F(Syscmd, NameAlreadyExists) {
    aplstarted = true;
    // A function-like name cannot become a namespace; a variable can.
    W* f = sym_enter(1, u"f", nullptr, 0, 0, 0, nullptr);
    symsetclass(f, NC_FN);
    EXPECT_EQ(route(U")NS f.x"), ABORTED);
    EXPECT_EQ(written, U"Name already exists");
    EXPECT_EQ(curns(), rootns());
    written.clear();
    EXPECT_EQ(route(U")CS f"), ABORTED);
    EXPECT_EQ(written, U"Namespace does not exist");
    symsetclass(f, NC_UNDEF);
}

// A failed )NS is an error like any other (⎕EN records it) and takes back
// what it made: each name it bound holds what it held before.
TEST_F(Syscmd, AFailedNsReportsItsErrorAndLeavesNothingBehind) {
    aplstarted = true;
    ProtectedLocal seven;
    protpush(&seven, A(intvec({7})));
    W* v = sym_enter(1, u"v", nullptr, 0, 0, 0, nullptr);
    symset(v, seven.pocket, NC_VAR);
    seven.pocket = 0;
    protdrop(&seven);
    // w is made, then v, then a chain deeper than namespaces may go.
    std::u32string line = U")NS w.##.v";
    for (int i = 0; i < 300; i++) line += U".p";
    written.clear();
    EXPECT_EQ(route(line.c_str()), ABORTED);
    EXPECT_EQ(rootarea[RW_EN], ERR_LIMIT);
    EXPECT_EQ(written, U"");   // no text of the command's own
    EXPECT_EQ(curns(), rootns());
    W* w = nodein(rootns(), u"w");
    EXPECT_TRUE(!w || symclass(w) == NC_UNDEF);
    v = nodein(rootns(), u"v");
    ASSERT_EQ(symclass(v), uint32_t(NC_VAR));
    W* held = P(symget(v));
    EXPECT_EQ(pocketcount(held), 1u);
    EXPECT_EQ(*static_cast<int32_t*>(pdata(held)), 7);

    // An interrupt is reported too.
    strongintr_enabled = true;
    strongintr_pending = true;
    EXPECT_EQ(route(U")NS q.r"), ABORTED);
    strongintr_enabled = false;
    EXPECT_EQ(rootarea[RW_EN], ERR_INTERRUPT);
    EXPECT_EQ(curns(), rootns());
    W* q = nodein(rootns(), u"q");
    EXPECT_TRUE(!q || symclass(q) == NC_UNDEF);

    // The deepest chain namespaces may take is made.
    line = U")NS a";
    for (int i = 0; i < NSMAXDEPTH - 1; i++) line += U".p";
    EXPECT_EQ(route(line.c_str()), 0u);
    EXPECT_NE(nsin(rootns(), u"a"), nullptr);
}

TEST_F(Syscmd, ARefusedNsTakesBackTheNamespacesItMade) {
    aplstarted = true;
    W* f = sym_enter(1, u"f", nullptr, 0, 0, 0, nullptr);
    symsetclass(f, NC_FN);
    written.clear();
    EXPECT_EQ(route(U")NS a.b.##.##.f.x"), ABORTED);
    EXPECT_EQ(written, U"Name already exists");
    W* a = nodein(rootns(), u"a");
    EXPECT_TRUE(!a || symclass(a) == NC_UNDEF);
    symsetclass(nodein(rootns(), u"f"), NC_UNDEF);
}

// ---- long names ----------------------------------------------------------------------------

// A name of n letters that differs in its first letter.
std::u32string longname(char32_t first, size_t n) { return first + std::u32string(n - 1, U'q'); }

TEST_F(Syscmd, LongFullNamesAreWhole) {
    // 20 levels of 60 letters: 1222 characters of full name.
    std::u32string path;
    for (int i = 0; i < 20; i++) path += (i ? U"." : U"") + longname(U'a' + char32_t(i), 60);
    std::u32string line = U")NS " + path;
    EXPECT_EQ(route(line.c_str()), 0u);
    EXPECT_EQ(written, U"#." + path + U"\r");
    written.clear();
    line = U")CS " + path;
    EXPECT_EQ(route(line.c_str()), 0u);
    EXPECT_EQ(written, U"#." + path + U"\r");
    W* deep = curns();
    ASSERT_NE(deep, rootns());
    EXPECT_EQ(route(U")CS #"), 0u);
    written.clear();
    EXPECT_EQ(route(U")CS -"), 0u);
    EXPECT_EQ(curns(), deep);
    EXPECT_EQ(written, U"#." + path + U"\r");
}

TEST_F(Syscmd, PreviousNamespaceLongerThanALine) {
    // 12 levels of 250 letters, made and entered one at a time: a full name
    // of more than 3000 characters, longer than any command line.
    std::u32string full = U"#";
    for (int i = 0; i < 12; i++) {
        std::u32string name = longname(U'a' + char32_t(i), 250);
        std::u32string line = U")NS " + name;
        ASSERT_EQ(route(line.c_str()), 0u);
        line = U")CS " + name;
        ASSERT_EQ(route(line.c_str()), 0u);
        full += U"." + name;
    }
    W* deep = curns();
    written.clear();
    EXPECT_EQ(route(U")NS"), 0u);
    EXPECT_EQ(written, full + U"\r");
    EXPECT_EQ(route(U")CS #"), 0u);
    EXPECT_EQ(curns(), rootns());
    written.clear();
    EXPECT_EQ(route(U")CS -"), 0u);
    EXPECT_EQ(curns(), deep);
    EXPECT_EQ(written, full + U"\r");
    // And back again.
    written.clear();
    EXPECT_EQ(route(U")CS -"), 0u);
    EXPECT_EQ(written, U"#\r");
}

TEST_F(Syscmd, CsDashWithoutAPreviousEntersTheRoot) {
    // Whatever an earlier test kept, a fresh process keeps nothing: ")CS -"
    // enters the root either way once the root was current before.
    EXPECT_EQ(route(U")NS a"), 0u);
    EXPECT_EQ(route(U")CS a"), 0u);
    EXPECT_EQ(route(U")CS #"), 0u);
    EXPECT_EQ(route(U")CS a"), 0u);
    written.clear();
    EXPECT_EQ(route(U")CS -"), 0u);
    EXPECT_EQ(written, U"#\r");
    EXPECT_EQ(curns(), rootns());
}

// ---- the workspace side ---------------------------------------------------------------------

bool enabledinside;
char32_t* argseen;

// A workspace command that notes what it finds and leaves an interrupt behind.
void probe(char32_t* arg) {
    enabledinside = strongintr_enabled;
    argseen = arg;
    intr_arrived = 1;
    intr_hard = 1;
    strongintr_pending = true;
    lineimage.text[0] = U'z';
}
void probeopen(char32_t* arg) {
    probe(arg);
    cmdout(u"names", CO_TEXT16, 5, CO_NEWLINE | CO_PADAFTER);
}

// Put fn in the row of HOLDS for the time of a test.
class ProbeRow {
public:
    explicit ProbeRow(SysComFn fn) : old_(syscomtable[25]) { syscomtable[25] = fn; }
    ~ProbeRow() { syscomtable[25] = old_; }

private:
    SysComFn old_;
};

bool lineimageempty() {
    for (int i = 0; i < LINEIMAGECELLS; i++)
        if (lineimage.text[i] != (i == LINEIMAGE ? ENDMARK : U' ')) return false;
    return lineimage.len == 0 && lineimage.col == 0;
}

TEST_F(Syscmd, WorkspaceCommandsHoldInterruptsOff) {
    ProbeRow row(probe);
    strongintr_enabled = true;
    EXPECT_EQ(route(U")HOLDS"), ABORTED);
    EXPECT_FALSE(enabledinside);
    EXPECT_TRUE(strongintr_enabled);
    EXPECT_FALSE(strongintr_pending);
    EXPECT_EQ(intr_arrived, 0);
    EXPECT_EQ(intr_hard, 0);
    // A command that ended its lines gets no line end of the dispatcher.
    EXPECT_EQ(written, U"");
    EXPECT_TRUE(lineimageempty());
}

TEST_F(Syscmd, AnOpenLineIsEndedOnce) {
    ProbeRow row(probeopen);
    EXPECT_EQ(route(U")holds"), ABORTED);
    EXPECT_EQ(written, U"names   \r");
    EXPECT_TRUE(lineimageempty());
    // The next command starts with the flag clear.
    written.clear();
    EXPECT_EQ(route(U")cs"), 0u);
    EXPECT_EQ(written, U"#\r");
}

TEST_F(Syscmd, DispatchStepFromTheLineStart) {
    ProbeRow row(probeopen);
    lineimage.text[0] = U'w';
    lineimage.len = 1;
    syscomrun(0, 25);
    EXPECT_EQ(argseen, lineimage.text);
    EXPECT_EQ(written, U"names   \r");
    EXPECT_TRUE(lineimageempty());
    // Without output allowed the step writes nothing, yet empties the line.
    written.clear();
    uint32_t ow = optionword;
    lineimage.len = 3;
    optionword &= ~OW_QUIETRES;
    syscomrun(0, 25);
    optionword = ow;
    EXPECT_EQ(written, U"");
    EXPECT_TRUE(lineimageempty());
}

// ---- command output -------------------------------------------------------------------------

TEST_F(Syscmd, OutputInColumns) {
    // ⎕PW is 76 here; names pad to the next multiple of 8.
    cmdoutopen = 0;
    EXPECT_EQ(cmdout(nullptr, CO_TEXT8, 0, CO_NEWLINE), 0);
    EXPECT_EQ(cmdoutopen, 0);
    EXPECT_EQ(cmdout("ABCDEFGH", CO_TEXT8, 8, CO_PADAFTER), 16);
    EXPECT_EQ(cmdout("x", CO_TEXT8, 1, CO_PADAFTER), 24);
    EXPECT_EQ(written, U"ABCDEFGH        x       ");
    EXPECT_EQ(cmdoutopen, 1);
    // A name that does not fit goes onto a new line, indented on request.
    written.clear();
    std::string wide(60, 'w');
    EXPECT_EQ(cmdout(wide.c_str(), CO_TEXT8, 60, CO_INDENT), 68);
    EXPECT_EQ(written, U"\r        " + std::u32string(60, U'w'));
    // A text longer than the line is cut to it (the open line ends first).
    written.clear();
    std::string huge(100, 'h');
    EXPECT_EQ(cmdout(huge.c_str(), CO_TEXT8, 100, CO_NEWLINE), 76);
    EXPECT_EQ(written, U"\r\r" + std::u32string(76, U'h'));
    // No room for the tab stop: the line ends and the next name starts a new one.
    written.clear();
    EXPECT_EQ(cmdout(nullptr, CO_TEXT8, 0, CO_NEWLINE), 0);
    std::string most(74, 'm');
    cmdout(most.c_str(), CO_TEXT8, 74, CO_PADAFTER);
    EXPECT_EQ(cmdoutopen, 0);
    EXPECT_EQ(cmdout("n", CO_TEXT8, 1, 0), 1);
    EXPECT_EQ(written, U"\r" + std::u32string(74, U'm') + U"\r\rn");
    cmdoutopen = 0;
}

TEST_F(Syscmd, OutputCharacters) {
    cmdout_chars(u"a\U0001F600", CO_TEXT16, 3);
    const char32_t wide[] = {U'b', 0, U'c'};
    cmdout_chars(wide, CO_TEXT32, 3);
    cmdout_chars("d", 3, 1);
    EXPECT_EQ(written, U"a\U0001F600b7c");
}

// ---- options -----------------------------------------------------------------------------

struct OptCase {
    const char32_t* text;
    bool ok;
    const char32_t* after;   // the whole text after the parse
    const char32_t* out;     // messages
    int force;               // -1 not given
    int tid;                 // value when given, else -1
    const char32_t* str;     // null: not given
};

const OptCase optcases[] = {
    {U"-FORCE", true, U"      ", U"", 1, -1, nullptr},
    {U"ws -Force", true, U"ws       ", U"", 1, -1, nullptr},
    {U"-f", false, U"-f", U"invalid option: -f\r", -1, -1, nullptr},
    {U"-tid=1 -forcex -force", false, U"       -forcex -force", U"invalid option: -forcex\r", -1, 1, nullptr},
    {U"-force -force", false, U"             ", U"option has already been specified: force\r", 1, -1, nullptr},
    {U"-tid=3x", false, U"       ", U"invalid value for option: tid\r", -1, 0, nullptr},
    {U"-tid", false, U"    ", U"option requires a parameter: tid\r", -1, 0, nullptr},
    {U"-force=1", false, U"        ", U"option does not take a parameter: force\r", 1, -1, nullptr},
    {U"-tid=¯3 x", true, U"        x", U"", -1, -3, nullptr},
    {U"-tid=1.5", false, U"        ", U"invalid value for option: tid\r", -1, 0, nullptr},
    {U"-tid=2147483648", false, U"               ", U"invalid value for option: tid\r", -1, 0, nullptr},
    {U"-tid=¯2147483648", true, U"                ", U"", -1, INT32_MIN, nullptr},
    {U"-tid= 3", false, U"      3", U"invalid value for option: tid\r", -1, 0, nullptr},
    {U"-str=a-b", false, U"        ", U"invalid value for option: str\r", -1, -1, nullptr},
    {U"-str=\"a-b\"", true, U"          ", U"", -1, -1, U"a-b"},
    {U"-str=\"a b\" ws", true, U"           ws", U"", -1, -1, U"a b"},
    {U"-str=\"open", false, U"          ", U"invalid value for option: str\r", -1, -1, nullptr},
    {U"-str=\"a\"b", false, U"         ", U"invalid value for option: str\r", -1, -1, nullptr},
    {U"-str= x", true, U"      x", U"", -1, -1, U""},
    {U"\"my -ws\" -force", true, U"\"my -ws\"       ", U"", 1, -1, nullptr},
    {U"-tid -force=2", false, U"             ",
     U"option requires a parameter: tid\roption does not take a parameter: force\r", 1, 0, nullptr},
    {U"x -tid=5 y", true, U"x        y", U"", -1, 5, nullptr},
};

TEST_F(Syscmd, Options) {
    for (const OptCase& c : optcases) {
        std::u32string t = c.text;
        std::string what(t.begin(), t.end());
        std::vector<char32_t> text(t.begin(), t.end());
        text.push_back(0);
        SysComOption force{"force", SCO_FLAG, 0, 0, nullptr}, tid{"tid", SCO_INT, 0, 0, nullptr},
            str{"str", SCO_STRING, 0, 0, nullptr};
        written.clear();
        char32_t* r = syscom_options(text.data(), &force, &tid, &str, nullptr);
        EXPECT_EQ(r != nullptr, c.ok) << what;
        std::u32string after(text.data(), t.size());
        EXPECT_EQ(after, c.after) << what;
        if (r) {
            size_t lead = 0;
            while (lead < t.size() && after[lead] == U' ') lead++;
            EXPECT_EQ(r, text.data() + lead) << what;
        }
        EXPECT_EQ(written, c.out) << what;
        EXPECT_EQ(force.given ? force.value : -1, c.force) << what;
        if (c.tid == -1) {
            EXPECT_FALSE(tid.given) << what;
        } else if (c.ok) {
            EXPECT_EQ(tid.value, c.tid) << what;
        }
        if (c.str) {
            ASSERT_NE(str.str, nullptr) << what;
            EXPECT_EQ(std::u32string(str.str), c.str) << what;
        } else {
            EXPECT_EQ(str.str, nullptr) << what;
        }
        std::free(str.str);
    }
}

TEST_F(Syscmd, StringValues) {
    int64_t used = -1;
    char32_t* s = syscom_optstring(U"\"a b\"c", &used);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u32string(s), U"a b");
    EXPECT_EQ(used, 5);
    std::free(s);
    s = syscom_optstring(U"ab cd", &used);
    EXPECT_EQ(std::u32string(s), U"ab");
    EXPECT_EQ(used, 2);
    std::free(s);
    EXPECT_EQ(syscom_optstring(U"a-b", &used), nullptr);
    EXPECT_EQ(syscom_optstring(U"\"ab", &used), nullptr);
    const char32_t range[] = U"\"xy";
    s = syscom_strdup(range, range + 3);
    EXPECT_EQ(std::u32string(s), U"xy");
    std::free(s);
}

struct IntCase {
    const char32_t* text;
    int code;
    int32_t value;   // when the code is 1
};

const IntCase intcases[] = {
    {U"¯3", 1, -3},          {U"  42  ", 1, 42},         {U"3 4", 0, 0},
    {U"3 ⍝ note", 1, 3},     {U"", 2, 0},               {U"    ", 2, 0},
    {U"⍝ note", 2, 0},       {U"12x", 0, 0},            {U"¯ 3", 0, 0},
    {U"2147483647", 1, INT32_MAX}, {U"¯2147483648", 1, INT32_MIN}, {U"2147483648", 0, 0},
    {U"99999999999", 0, 0},  {U"¯", 2, 0},
};

TEST_F(Syscmd, IntegerParameters) {
    for (const IntCase& c : intcases) {
        std::u32string t = c.text;
        std::string what(t.begin(), t.end());
        written.clear();
        int32_t v = 12345;
        EXPECT_EQ(syscom_intparam(t.data(), t.data() + t.size(), &v), c.code) << what;
        if (c.code == 1) {
            EXPECT_EQ(v, c.value) << what;
        }
        EXPECT_EQ(written, c.code ? U"" : U"invalid parameter\r") << what;
    }
}

// The right register holds the characters of text.
void setright(const char32_t* text) {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(mkstr32(text));
}

// Item i of the nested result.
W resultitem(int i) { return static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[i]; }


TEST_F(Syscmd, OptionParserOverRegisters) {
    setright(U"x -int=5 y");
    ibeam2329();
    ASSERT_EQ(pocketcount(P(reg(REG_RESULT).pocket)), 5u);
    EXPECT_EQ(scalarof(resultitem(0)), 1);
    EXPECT_EQ(textof(resultitem(1)), U"x        y");
    EXPECT_EQ(scalarof(resultitem(2)), 0);
    EXPECT_EQ(scalarof(resultitem(3)), 5);
    EXPECT_EQ(pocketcount(P(resultitem(4))), 0u);
    setright(U"-null -str=\"a b\" -int");
    ibeam2329();
    EXPECT_EQ(scalarof(resultitem(0)), 0);
    EXPECT_EQ(scalarof(resultitem(2)), 1);
    EXPECT_EQ(textof(resultitem(4)), U"a b");
    // Nothing reaches the session while it parses.
    EXPECT_EQ(written, U"");
    EXPECT_NE(charoutput, nullptr);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(intvec({1, 2}));
    EXPECT_EQ(apl_catch([] { ibeam2329(); }), uint32_t(ERR_DOMAIN));
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

TEST_F(Syscmd, IntegerParameterOverRegisters) {
    struct {
        const char32_t* text;
        int32_t code, value;
    } cases[] = {{U"SI ¯3", 1, -3}, {U"SI 3 4", 0, 0}, {U"SI", 2, 0}, {U"SINL 7 ⍝", 1, 7}};
    for (auto& c : cases) {
        setright(c.text);
        ibeam2330();
        W* r = P(reg(REG_RESULT).pocket);
        ASSERT_EQ(pocketcount(r), 2u);
        W items[2];
        for (int i = 0; i < 2; i++) {
            acc_item(&items[i], r, i);
            if (!i || c.code == 1) {
                EXPECT_EQ(scalarof(items[i]), i ? c.value : c.code);
            }
            if (isref(items[i])) _relpref(&items[i]);
        }
    }
    EXPECT_EQ(written, U"");
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(intvec({1}));
    EXPECT_EQ(apl_catch([] { ibeam2330(); }), uint32_t(ERR_DOMAIN));
    slotrelease(&reg(REG_RESULT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
}

// ---- the reference that refuses a command ---------------------------------------------------

TEST_F(Syscmd, ReferencePaths) {
    ASSERT_EQ(route(U")NS a.b"), 0u);
    W* wnode = sym_enter(1, u"w", nullptr, 0, 0, 0, nullptr);
    // Nothing allocates from here on: the addresses stay.
    W* a = nsin(rootns(), u"a");
    W* anode = nodein(rootns(), u"a");
    W* bnode = nodein(a, u"b");
    wnode = nodein(rootns(), u"w");
    auto rec = std::make_unique<RefPath>();
    struct {
        W* space;
        std::vector<W*> inner_first;
        const char32_t* out;
    } cases[] = {
        {rootns(), {}, U"#\r"},
        {rootns(), {anode}, U"#.a\r"},
        {rootns(), {bnode, anode}, U"#.a.b\r"},
        {rootns(), {wnode, anode}, U"#.a...w\r"},
        {a, {wnode}, U"a...w\r"},
        {a, {bnode}, U"a.b\r"},
    };
    for (auto& c : cases) {
        rec->count = uint32_t(c.inner_first.size());
        for (size_t i = 0; i < c.inner_first.size(); i++) rec->entries[i] = A(c.inner_first[i]);
        rec->space = A(c.space);
        written.clear();
        refpathprint(rec.get());
        EXPECT_EQ(written, c.out);
    }
    // The namespace's own reference serves as well.
    rec->count = 1;
    rec->entries[0] = A(bnode);
    rec->space = a[NS_SELF];
    written.clear();
    refpathprint(rec.get());
    EXPECT_EQ(written, U"a.b\r");
}

// ---- commands composed by code ---------------------------------------------------------------

TEST_F(Syscmd, ComposedCommandErrorsAreSilent) {
    aplstarted = true;
    ProtectedLocal mine;
    protpush(&mine, A(intvec({7})));
    W held = mine.pocket;
    // NONCE ERROR inside the command, and a refusal of )CS.
    EXPECT_EQ(syscmdrun(u")ERASE", nullptr), 0);
    EXPECT_EQ(syscmdrun(u")CS", U"nosuch"), 0);
    EXPECT_EQ(syscmdrun(u")NS", U"1x"), 0);
    EXPECT_EQ(written, U"Namespace does not existunacceptable char");
    EXPECT_EQ(prothead, &mine);
    EXPECT_EQ(mine.pocket, held);
    EXPECT_EQ(error_callback, nullptr);
    EXPECT_EQ(curns(), rootns());
    EXPECT_TRUE(lineimageempty());
    written.clear();
    EXPECT_EQ(syscmdrun(u")NS", U"a.b"), 0);
    EXPECT_EQ(written, U"#.a.b\r");
    protdrop(&mine);
}

TEST_F(Syscmd, ComposedCommandKeepsTheMemorySpace) {
    aplstarted = true;
    MemorySpace& r = memspace[2];
    ASSERT_NE(segalloc(&r, 64 * W(sizeof(W))), nullptr);
    W* s = P(r.base);
    s[0] = 63;
    s[63] = 0;
    r.start = r.roving = r.freehint = s;
    r.limit = s + 64;
    setspace(2);
    EXPECT_EQ(syscmdrun(u")ERASE", nullptr), 0);
    EXPECT_EQ(curspace(), 2);
    EXPECT_EQ(syscmdrun(u")CS", nullptr), 0);
    EXPECT_EQ(curspace(), 2);
    EXPECT_EQ(written, U"#\r");
    setspace(MAINSPACE);
    segfree(&r);
}

// ---- )DROP ------------------------------------------------------------------------------------

TEST_F(Syscmd, DropOnlyWorkspaceFiles) {
    ScratchDir dir;
    ScratchDir::plain("notes");
    ScratchDir::plain("notes.vws");
    EXPECT_EQ(route(U")DROP notes"), 0u);
    EXPECT_EQ(written, U"ws not found\r");
    EXPECT_EQ(access("notes", F_OK), 0);
    EXPECT_EQ(access("notes.vws", F_OK), 0);
}

TEST_F(Syscmd, DropALongName) {
    ScratchDir dir;
    // Four folders of 55 four-byte characters: a name of more than 900 bytes.
    std::string folder;
    for (int i = 0; i < 55; i++) folder += "\xF0\x9F\x98\x80";
    std::string path;
    std::u32string name;
    for (int i = 0; i < 4; i++) {
        path += (i ? "/" : "") + folder;
        name += (i ? U"/" : U"") + std::u32string(55, U'\U0001F600');
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    }
    std::string full = path + "/wsname";
    ScratchDir::touch((full + ".vws").c_str());
    // The name cut short would name this one.
    ScratchDir::touch((path + "/ws.vws").c_str());
    std::u32string line = U")DROP " + name + U"/wsname";
    EXPECT_EQ(route(line.c_str()), 0u);
    EXPECT_EQ(access((full + ".vws").c_str(), F_OK), -1);
    EXPECT_EQ(access((path + "/ws.vws").c_str(), F_OK), 0);
    written.clear();
    EXPECT_EQ(route(line.c_str()), 0u);
    EXPECT_EQ(written, U"ws not found\r");
    // The folders go here, by their names: on Windows the whole name is too
    // long for the scratch folder's removal.
    EXPECT_EQ(unlink((path + "/ws.vws").c_str()), 0);
    for (size_t cut; !path.empty(); path.resize(cut == std::string::npos ? 0 : cut)) {
        EXPECT_EQ(rmdir(path.c_str()), 0);
        cut = path.rfind('/');
    }
}

}  // namespace
