// Opening editors from APL (⎕ED, the session's edit entry and the ED step of
// a window) into a window table with a session window: the types and
// options asked for, the refusals, an editor found again instead of a second
// one, the line number written behind a name, and ⎕ED's wait for its
// editors with the names fixed by EP; ⎕PFKEY's strings and their playback.
#include <algorithm>
#include <string>
#include <vector>

#include "appshell/kbqueue.h"
#include "editfixture.h"
#include "oofixture.h"
#include "oofixture.h"
#include "editor/editactivate.h"
#include "editor/editcheck.h"
#include "editor/editcmd.h"
#include "editor/editfix.h"
#include "editor/editmarks.h"
#include "editor/editopen.h"
#include "editor/jwm.h"
#include "editor/editcursor.h"
#include "editor/tracecmd.h"
#include "editor/quaded.h"
#include "exec/startup.h"
#include "sysfns/qmarks.h"

namespace {

struct OpenCalls {
    std::vector<std::string> made;   // kind, rows x cols of each native window made
    W nexthandle = 500;
    bool refusecreate = false;
};
OpenCalls opencalls;

class EditorOpenBase : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        quaded_init();
        editopen_init();
        opencalls = OpenCalls{};
        quadedstate = QuadEdState{};
        quadedhooks = QuadEdHooks{};
        jwm = jwm_startstate(true);
        inited.keep();
        jwmsvc = JwmWindowService{};
        for (JwmKindOps& k : jwmkinds) k = JwmKindOps{};
        editopenhooks = EditOpenHooks{};
        editopenhooks.create = [](W*, int32_t kind, int32_t rows, int32_t cols, W, W, uint32_t) -> W {
            if (opencalls.refusecreate) return 0;
            opencalls.made.push_back(std::to_string(kind) + " " + std::to_string(rows) + "x" + std::to_string(cols));
            return opencalls.nexthandle++;
        };
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        jwm.current = 0;
        pfkey_stop();
        // no line runs at the session (the ED step refuses while one does)
        wasinexec = inexec;
        wasreqline = reqline;
        inexec = 0;
        reqline = 0;
    }
    int32_t wasinexec = 0;
    uint8_t wasreqline = 0;
    ManagerTables inited{};   // as the opener's start-up leaves them
    void TearDown() override {
        inited.restore();
        inexec = wasinexec;
        reqline = wasreqline;
        pfkey_stop();
        jwm_release();
        jwm = jwm_startstate(false);
        quadedhooks = QuadEdHooks{};
        quadedstate = QuadEdState{};
        editopen_leave();
        EditFixture::TearDown();
    }
    // The edit object of window id in the fixture's reference.
    EditObject* window(int32_t id) {
        editref_set(ref(), jwm_indexbyid(id));
        return isref(*ref()) ? E() : nullptr;
    }
    // The id of the editor on name, -1 when none is open.
    int32_t editorof(const std::u16string& name) {
        W* node = look(name);
        for (int32_t i = 1; node && i < jwm.count; i++) {
            editref_set(ref(), i);
            if (isref(*ref()) && E()->name == A(node)) return jwm_record(i)[JR_ID];
        }
        return -1;
    }
};

using EditorOpen = EditorOpenBase;

TEST_F(EditorOpen, OutsideASessionNothingOpens) {
    jwm.active = 0;
    EXPECT_EQ(runquiet(U"⎕ED'f'"), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(jwm.count, 1);
    check(U"⎕DMX.Message≡'The editor can only be used within a Session'");
}

TEST_F(EditorOpen, NameWithoutValueIsAFunctionOfItsName) {
    run(U"⎕ED'newfn'");
    int32_t id = editorof(u"newfn");
    ASSERT_GT(id, 0);
    EditObject* e = window(id);
    EXPECT_EQ(e->edittype, W(EDT_FUNCTION));
    EXPECT_EQ(joined(texts()), "[newfn]");
    EXPECT_EQ(e->readonly, 0);
    EXPECT_EQ(opencalls.made, std::vector<std::string>{"2 " + std::to_string(e->reqrows) + "x" + std::to_string(e->reqcols)});
    // the native window was made, recorded and made current
    EXPECT_EQ(e->window, 500);
    EXPECT_EQ(jwm_handlebyid(id), 500);
    EXPECT_EQ(jwm_record(jwm.current)[JR_ID], id);
    // the symbol records its editor
    EXPECT_EQ(int32_t((kindword(look(u"newfn")) & SYMK_WINDOW) >> 16), id);
}

// The lines the bytecode check passed ('c'), each with its number of reasons.
std::string checked(EditObject* e) {
    std::string r;
    for (W i = 0; i < e->linecount; i++) {
        const EditLine* l = lineat(P(e->lines), UW(i));
        r += (l->flags & LF_COMPILES) ? 'c' : '-';
        r += char('0' + (isref(l->reasons) ? pocketcount(P(l->reasons)) : 0));
    }
    return r;
}

TEST_F(EditorOpen, AFunctionsLinesAreCheckedAsTheyLoadWhileTheColumnIsShown) {
    aplstarted = true;
    run(U"⎕FX 'r←t x' 'a←x' 'r←x'");
    aplstarted = false;
    FixedGutter g;
    g.set(EDT_FUNCTION, 1);
    run(U"⎕ED't'");
    int32_t id = editorof(u"t");
    ASSERT_GT(id, 0);
    EXPECT_EQ(checked(window(id)), "c0-1c0") << "the assignment to a global is the compiler's reason";
    g.restore();
    run(U"⎕FX 'r←u x' 'a←x' 'r←x'");
    run(U"⎕ED'u'");
    EXPECT_EQ(checked(window(editorof(u"u"))), "-0-0-0") << "no check without the column";
}

TEST_F(EditorOpen, AShownNameActivatesItsEditor) {
    run(U"⎕FX 'r←f x' 'r←x'");
    run(U"⎕ED'f'");
    int32_t f = editorof(u"f");
    run(U"⎕ED'g'");
    int32_t g = editorof(u"g");
    ASSERT_GT(f, 0);
    ASSERT_GT(g, f);
    EXPECT_EQ(jwm_record(jwm.current)[JR_ID], g);
    int32_t count = jwm.count;
    run(U"⎕ED'f'");
    EXPECT_EQ(jwm.count, count);
    EXPECT_EQ(jwm_record(jwm.current)[JR_ID], f);
    EXPECT_EQ(opencalls.made.size(), 2u);
}

TEST_F(EditorOpen, AClaimOfAClosedWindowNoLongerHoldsTheName) {
    run(U"⎕ED'again'");
    int32_t first = editorof(u"again");
    ASSERT_GT(first, 0);
    jwm_closewindow(first, 0);
    EXPECT_EQ(editorof(u"again"), -1);
    run(U"⎕ED'again'");
    int32_t second = editorof(u"again");
    EXPECT_GT(second, 0);
    EXPECT_EQ(int32_t((kindword(look(u"again")) & SYMK_WINDOW) >> 16), second);
}

TEST_F(EditorOpen, LockedFunctionGivesCantEdit) {
    run(U"⎕FX 'r←lk x' 'r←x'");
    kindword(P(symget(look(u"lk")))) |= FNK_LOCKED;
    run(U"⎕ED'lk'");
    EXPECT_EQ(editorof(u"lk"), -1);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(editcalls.messages, std::vector<std::u32string>{U"Can't Edit"});
    EXPECT_TRUE(opencalls.made.empty());
}

TEST_F(EditorOpen, AWindowThatCannotBeMadeIsLimitErrorAndLeavesNoRecord) {
    opencalls.refusecreate = true;
    EXPECT_EQ(runquiet(U"⎕ED'nowin'"), uint32_t(ERR_LIMIT));
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(editorof(u"nowin"), -1);
}

TEST_F(EditorOpen, TypesByLetterFromTheLastNameToTheFirst) {
    run(U"'∇-'⎕ED(,'a')(,'b')");
    int32_t a = editorof(u"a"), b = editorof(u"b");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_LT(b, a);
    EXPECT_EQ(window(a)->edittype, W(EDT_FUNCTION));
    EXPECT_EQ(window(b)->edittype, W(EDT_CHARARRAY));
    // one letter serves every name; rows of a matrix are names
    run(U"'∊'⎕ED 2 2⍴'c d '");
    EXPECT_EQ(window(editorof(u"c"))->edittype, W(EDT_NESTEDARRAY));
    EXPECT_EQ(window(editorof(u"d"))->edittype, W(EDT_NESTEDARRAY));
}

TEST_F(EditorOpen, OptionsReachTheEditObject) {
    run(U"v←1 2 3");
    run(U"⎕ED⍠'ReadOnly' 1⊢'v'");
    EXPECT_TRUE(window(editorof(u"v"))->readonly & ER_ASKED);
    run(U"⎕ED⍠'EditName' 'Disallow'⊢'w'");
    EXPECT_EQ(window(editorof(u"w"))->nameedit, NE_DISALLOW);
    run(U"⎕ED⍠('EditName' 'Allow')('ReadOnly' 0)⊢'x'");
    EXPECT_EQ(window(editorof(u"x"))->nameedit, NE_ALLOW);
    EXPECT_FALSE(window(editorof(u"x"))->readonly & ER_ASKED);
}

TEST_F(EditorOpen, TypedInTheSessionItReturnsAtOnceEmpty) {
    bool ran = false;
    static bool* flag;
    flag = &ran;
    quadedhooks.run = [] { *flag = true; };
    run(U"r←⎕ED'q'");
    EXPECT_FALSE(ran);
    EXPECT_GT(editorof(u"q"), 0);
    check(U"(0=⍴r)∧(,⊂'')≡1↑r");
    EXPECT_EQ(quadedstate.waiting, 0);
}

// The key loop of a waiting ⎕ED, as the test runs it: every editor opened
// by the wait is left with EP and closed.
void leaveall() {
    ProtectedLocal ed;
    protpush(&ed);
    for (int32_t i = jwm.count - 1; i > 0; i--) {
        editref_set(&ed.pocket, i);
        if (!isref(ed.pocket) || !eo(&ed.pocket)->edwait) continue;
        eo(&ed.pocket)->modified = 1;
        EXPECT_EQ(jedit_fix(&ed.pocket, EDCMD_EP), 1);
        jwm_closewindow(jwm_record(i)[JR_ID], 0);
        quadedstate.waiting--;
    }
    protdrop(&ed);
}

TEST_F(EditorOpen, FromATraditionalFunctionItWaitsAndGivesTheFixedNames) {
    quadedhooks.run = leaveall;
    run(U"⎕FX 'r←t' 'r←⎕ED''p1'''");
    run(U"res←t");
    check(U"res≡'p1'");
    check(U"3=⎕NC'p1'");
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(quadedstate.waiting, 0);
    // a nested argument gives a nested result, in the order of fixing
    run(U"⎕FX 'r←t2' 'r←⎕ED''p2'' ''p3'''");
    run(U"res←t2");
    check(U"res≡'p3' 'p2'");
    // a matrix argument always gives a matrix
    run(U"⎕FX 'r←t3' 'r←⎕ED 1 2⍴''p4'''");
    run(U"res←t3");
    check(U"res≡1 2⍴'p4'");
}

// While a ⎕ED waits every other window is disabled; its own editors stay
// usable (the manager asks the edit object, as start-up joins it).
std::vector<std::string> enables;
TEST_F(EditorOpen, AWaitDisablesEveryWindowButItsOwnEditors) {
    enables.clear();
    jwmsvc.edwaiting = inited.wm.edwaiting;
    jwmsvc.enable = [](W h, int32_t on) { enables.push_back(std::to_string(h) + (on ? " on" : " off")); };
    run(U"⎕ED'pre'");
    quadedhooks.run = [] {
        enables.push_back("run");
        leaveall();
    };
    run(U"⎕FX 'r←t' 'r←⎕ED''w1'''");
    run(U"res←t");
    check(U"res≡'w1'");
    // pre was window 500, w1 is 501: it is neither disabled nor enabled
    EXPECT_EQ(enables, (std::vector<std::string>{"100 off", "500 off", "run", "100 on", "500 on"}));
}

// A wait ended with its editors still open (QT in one of them) lets them go:
// closing one later leaves the outer wait and its editor as they are.
TEST_F(EditorOpen, EditorsLeftByAnInnerWaitNoLongerCountForTheOuterOne) {
    // an outer wait with its one editor, as a waiting ⎕ED leaves them
    quadedstate.waiting = quadedstate.floor = 1;
    ASSERT_TRUE(ed_fromtext(u"o1", 2));
    quadedstate.waiting++;
    quadedhooks.run = [] {};   // the inner wait ends with both its editors open
    run(U"⎕FX 'r←inner' 'r←⎕ED''i1'' ''i2'''");
    run(U"inner");
    EXPECT_EQ(quadedstate.waiting, 2);
    EXPECT_EQ(quadedstate.floor, 1);
    int32_t o1 = editorof(u"o1"), i1 = editorof(u"i1"), i2 = editorof(u"i2");
    ASSERT_GT(i1, 0);
    ASSERT_GT(i2, 0);
    EXPECT_EQ(window(o1)->edwait, 1) << "the outer wait's editor still waits";
    EXPECT_EQ(window(i2)->edwait, 0);
    EXPECT_EQ(window(i1)->edwait, 0);
    EXPECT_EQ(jedit_close(ref()), 0) << "closing a let-go editor ends no wait";
    EXPECT_EQ(quadedstate.waiting, 2);
    // its own editor closing still ends the outer wait
    window(o1);
    EXPECT_EQ(jedit_close(ref()), 1);
    EXPECT_EQ(quadedstate.waiting, 1);
    quadedstate = QuadEdState{};
}

TEST_F(EditorOpen, AnErrorWhileWaitingClosesTheWaitingEditors) {
    static int closed;
    closed = 0;
    quadedhooks.closewaiting = [] { closed++; };
    quadedhooks.run = [] { aplerror(ERR_INTERRUPT, 0, 0, "test", 1); };
    run(U"⎕FX 'r←t' 'r←⎕ED''e1'''");
    EXPECT_NE(runquiet(U"t"), 0u);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(quadedstate.waiting, 0);
}

// Where the focus is while a ⎕ED waits and where it goes back to: the
// windows current with the activation checks start-up gives the kinds.
struct WaitFocusCase {
    const char* label;
    bool pre;                  // an editor "pre" opened from the session is current as the wait begins
    const char32_t* fn;        // the line of the function that waits
    W during;                  // the handle current while the wait runs
    W focus;                   // the window the windows say has the focus (0: they do not say)
    bool closepre;             // pre is closed while the wait runs
    std::vector<std::string> after;   // the windows shown (and given the focus) once the wait ends
};
struct WaitFocusCalls {
    std::vector<std::string> after;
    W during = 0;
    bool ended = false;
};
WaitFocusCalls waitfocus;
const WaitFocusCase* waitcase;

class EditorOpenWaitFocus : public EditorOpenBase, public ::testing::WithParamInterface<WaitFocusCase> {};

TEST_P(EditorOpenWaitFocus, TheFirstEditorHasItAndTheWindowBeforeGetsItBack) {
    const WaitFocusCase& c = GetParam();
    waitcase = &c;
    waitfocus = WaitFocusCalls{};
    jwmkinds[JK_SESSION].canactivate = jwm_sessionactivate;
    jwmkinds[JK_EDITOR].canactivate = jedit_canactivate;
    jwmsvc.show = [](W h, int32_t how) {
        if (waitfocus.ended && how == 2) waitfocus.after.push_back("show " + std::to_string(h));
    };
    jwmkeysvc.focus = [] { return waitcase->focus; };
    jwmkeysvc.setfocus = [](W h) { waitfocus.after.push_back("focus " + std::to_string(h)); };
    if (c.pre) run(U"⎕ED'pre'");
    ASSERT_EQ(jwm_record(jwm.current)[JR_HWND], c.pre ? 500 : 100);
    quadedhooks.run = [] {
        waitfocus.during = jwm_record(jwm.current)[JR_HWND];
        if (waitcase->closepre) jwm_closewindow(jwm_record(jwm_indexbyhandle(500))[JR_ID], 0);
        leaveall();
        waitfocus.ended = true;
    };
    run(U"⎕FX 'r←t' '" + std::u32string(c.fn) + U"'");
    run(U"t");
    EXPECT_EQ(waitfocus.during, c.during);
    EXPECT_EQ(waitfocus.after, c.after);
    if (!c.closepre && c.focus == 0) {
        EXPECT_EQ(jwm_record(jwm.current)[JR_HWND], c.pre ? 500 : 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorOpenWaitFocus,
    ::testing::Values(
        WaitFocusCase{"backtothesession", false, U"r←⎕ED''w1''", 500, 0, false, {"show 100"}},
        // the names open from the last: the first name's editor is the last opened
        WaitFocusCase{"backtoaneditor", true, U"r←⎕ED(,''a'')(,''b'')", 502, 0, false, {"show 500"}},
        WaitFocusCase{"thefocuswindowovercurrent", true, U"r←⎕ED''w1''", 501, 100, false, {"show 100"}},
        WaitFocusCase{"awindowoutsidethetable", false, U"r←⎕ED''w1''", 500, 777, false, {"focus 777"}},
        WaitFocusCase{"thewindowbeforehasgone", true, U"r←⎕ED''w1''", 501, 0, true, {}}),
    [](const ::testing::TestParamInfo<WaitFocusCase>& i) { return std::string(i.param.label); });

// The zoom state a wait shows its editors in: switched on (every window
// hears ZM) for the wait when it was off, and back after it.
struct ZoomCase {
    const char* label;
    int32_t zoom;                      // the zoom state before
    std::vector<std::string> heard;    // ZM in the windows (by handle), and the wait
};
class EditorOpenWaitZoom : public EditorOpenBase, public ::testing::WithParamInterface<ZoomCase> {};
std::vector<std::string> zoomheard;

TEST_P(EditorOpenWaitZoom, IsOnWhileTheWaitRunsAndComesBack) {
    const ZoomCase& c = GetParam();
    zoomheard.clear();
    jwm.fullwindow = c.zoom;
    for (JwmKindOps& k : jwmkinds)
        k.command = [](W*, int32_t code, W*) {
            if (code == CMD_ZM) zoomheard.push_back("ZM " + std::to_string(jwm_record(jwm.current)[JR_HWND]));
            return 0;
        };
    quadedhooks.run = [] {
        zoomheard.push_back("run " + std::to_string(jwm.fullwindow));
        leaveall();
    };
    run(U"⎕FX 'r←t' 'r←⎕ED''z1'''");
    run(U"t");
    EXPECT_EQ(zoomheard, c.heard);
    EXPECT_EQ(jwm.fullwindow, c.zoom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorOpenWaitZoom,
    ::testing::Values(ZoomCase{"alreadyon", 1, {"run 1"}},
                      // from the current window (z1, just opened) on; z1 is gone when
                      // the state goes back: only the session hears it then
                      ZoomCase{"off", 0, {"ZM 500", "ZM 100", "run 1", "ZM 100"}}),
    [](const ::testing::TestParamInfo<ZoomCase>& i) { return std::string(i.param.label); });

TEST_F(EditorOpen, NamesFromATextOpenUnderTheirOwnRecoveryPoint) {
    EXPECT_TRUE(ed_fromtext(u"ta,,tb", 6));
    EXPECT_GT(editorof(u"ta"), 0);
    EXPECT_GT(editorof(u"tb"), 0);
    EXPECT_EQ(jwm.count, 3);
    // outside a session the error comes back as false, and the caller goes on
    jwm.active = 0;
    aplstarted = true;
    EXPECT_FALSE(ed_fromtext(u"tc", 2));
    aplstarted = false;
    EXPECT_EQ(editorof(u"tc"), -1);
    EXPECT_EQ(quadedstate.waiting, 0);
}

// ---- names written in a line ------------------------------------------------------------------

// The line buffer holds text.
void setlinebuf(const std::u32string& text) {
    W* t = getarray(ET_WCHAR32, 1, text.size());
    for (size_t i = 0; i < text.size(); i++) static_cast<char32_t*>(pdata(t))[i] = text[i];
    edit_release(&linebuf());
    linebuf() = A(t);
}

struct BracketCase {
    const char* label;
    std::u32string text;
    int64_t line;
};
class EditorOpenBracket : public ::testing::TestWithParam<BracketCase> {};

TEST_P(EditorOpenBracket, LineNumber) {
    const BracketCase& c = GetParam();
    EXPECT_EQ(jade_bracketline(c.text.data(), 0, c.text.size()), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorOpenBracket,
    ::testing::Values(BracketCase{"plain", U"[3]", 3}, BracketCase{"blanksafter", U"[12  ]", 12},
                      BracketCase{"blankbefore", U"[ 3]", -1}, BracketCase{"nodigits", U"[]", -1},
                      BracketCase{"unclosed", U"[12", -1}, BracketCase{"letter", U"[1a]", -1},
                      BracketCase{"largest", U"[2147483647]", 2147483647},
                      BracketCase{"past32bits", U"[4294967299]", -1},
                      BracketCase{"thirtyonedigits", U"[0000000000000000000000000000012]", 12},
                      BracketCase{"thirtytwodigits", U"[00000000000000000000000000000012]", -1},
                      BracketCase{"notabracket", U"(3)", -1}),
    [](const ::testing::TestParamInfo<BracketCase>& i) { return std::string(i.param.label); });

struct AroundCase {
    const char* label;
    std::u32string text;
    W col;
    std::u32string name;
};
class EditorOpenAround : public EditorOpenBase, public ::testing::WithParamInterface<AroundCase> {};

W takename(const char32_t* text, UW at, UW len, void* data) {
    *static_cast<std::u32string*>(data) = std::u32string(text + at, len);
    return 1;
}

TEST_P(EditorOpenAround, NameCoveringTheColumn) {
    const AroundCase& c = GetParam();
    setlinebuf(c.text);
    std::u32string got;
    jade_namearound(c.col, jade_namelength, takename, &got);
    EXPECT_EQ(u8(got), u8(c.name));
    edit_release(&linebuf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorOpenAround,
    ::testing::Values(AroundCase{"inside", U"a←foo+bar", 3, U"foo"}, AroundCase{"justbehind", U"a←foo+bar", 5, U"foo"},
                      AroundCase{"start", U"a←foo+bar", 0, U"a"}, AroundCase{"last", U"a←foo+bar", 8, U"bar"},
                      AroundCase{"afterthesymbol", U"a←foo+bar", 7, U"bar"},
                      AroundCase{"qualified", U"x←⎕SE.ns.f 3", 4, U"⎕SE.ns.f"},
                      AroundCase{"root", U"#.a.b", 1, U"#.a.b"}, AroundCase{"system", U"⎕IO←0", 2, U"⎕IO"},
                      AroundCase{"bracket", U"f[3]", 1, U"f"}),
    [](const ::testing::TestParamInfo<AroundCase>& i) { return std::string(i.param.label); });

// The ED step on the session's line text: the editor's cursor line.
struct EdLineCase {
    const char* label;
    std::u32string text;
    W col, line;
};
class EditorOpenEdLine : public EditorOpenBase, public ::testing::WithParamInterface<EdLineCase> {};

TEST_P(EditorOpenEdLine, CursorLine) {
    const EdLineCase& c = GetParam();
    run(U"⎕FX 'r←f x' 'a←1' 'b←2' 'c←3' 'r←x'");
    setlinebuf(c.text);
    int32_t id = jedit_edname(nullptr, c.col);
    edit_release(&linebuf());
    ASSERT_GT(id, 0);
    EXPECT_EQ(window(id)->curline, c.line);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorOpenEdLine,
                         ::testing::Values(EdLineCase{"taken", U"f[3]", 0, 3}, EdLineCase{"blankbefore", U"f [3]", 0, 0},
                                           EdLineCase{"past32bits", U"f[4294967297]", 1, 0},
                                           EdLineCase{"pasttheend", U"f[9]", 1, 4}),
                         [](const ::testing::TestParamInfo<EdLineCase>& i) { return std::string(i.param.label); });

TEST_F(EditorOpen, TheSessionRefusesTheEdStepWhileALineRuns) {
    run(U"⎕FX 'r←f x' 'r←x'");
    setlinebuf(U"f");
    inexec = 1;
    EXPECT_EQ(jedit_edname(nullptr, 0), 0);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(linebuf(), 0);
    // a window that allows name editing is never refused
    inexec = 0;
    run(U"⎕ED⍠'EditName' 'Allow'⊢'src'");
    window(editorof(u"src"));
    setlinebuf(U"f");
    inexec = 1;
    EXPECT_GT(jedit_edname(ref(), 0), 0);
    EXPECT_GT(editorof(u"f"), 0);
}

TEST_F(EditorOpen, AWindowRefusingNameEditingOpensNothing) {
    run(U"⎕ED⍠'EditName' 'Disallow'⊢'src'");
    window(editorof(u"src"));
    setlinebuf(U"abc");
    int32_t count = jwm.count;
    EXPECT_EQ(jedit_edname(ref(), 1), 0);
    EXPECT_EQ(jwm.count, count);
    EXPECT_EQ(linebuf(), 0);
}

// ---- ⎕PFKEY --------------------------------------------------------------------------------

using EditorQuadEdPfkey = EditorOpenBase;

TEST_F(EditorQuadEdPfkey, StoreAndRead) {
    check(U"('a' 'b' 'ER')≡('a' 'b' 'ER')⎕PFKEY 3");
    check(U"('a' 'b' 'ER')≡⎕PFKEY 3");
    check(U"'xy'≡'xy'⎕PFKEY 4");
    check(U"'xy'≡⎕PFKEY 4");
    check(U"'q'≡'q'⎕PFKEY ⍬");
    check(U"(,'q')≡⎕PFKEY ⍬");
    check(U"(,'q')≡⎕PFKEY 0");
    // an empty left argument removes the string
    run(U"''⎕PFKEY 4");
    check(U"''≡⎕PFKEY 4");
    check(U"''≡⎕PFKEY 5");
    // the no-key code reads as an empty item
    check(U"('a' '')≡('a' '')⎕PFKEY 6");
    check(U"('a' '')≡⎕PFKEY 6");
}

struct PfErrorCase {
    const char* label;
    std::u32string line;
    uint32_t error;
};
class EditorQuadEdPfkeyErrors : public EditorOpenBase, public ::testing::WithParamInterface<PfErrorCase> {};

TEST_P(EditorQuadEdPfkeyErrors, Refused) {
    const PfErrorCase& c = GetParam();
    run(U"'keep'⎕PFKEY 7");
    EXPECT_EQ(runquiet(c.line.c_str()), c.error);
    check(U"'keep'≡⎕PFKEY 7");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorQuadEdPfkeyErrors,
    ::testing::Values(PfErrorCase{"key256", U"⎕PFKEY 256", ERR_DOMAIN}, PfErrorCase{"negative", U"⎕PFKEY ¯1", ERR_DOMAIN},
                      PfErrorCase{"fraction", U"⎕PFKEY 1.5", ERR_DOMAIN}, PfErrorCase{"twokeys", U"⎕PFKEY 1 2", ERR_LENGTH},
                      PfErrorCase{"text", U"⎕PFKEY 'a'", ERR_DOMAIN},
                      PfErrorCase{"unknownname", U"(⊂'ABCDEFGH')⎕PFKEY 7", 61},
                      PfErrorCase{"unrecognisedshort", U"(⊂'QQ')⎕PFKEY 7", 61},
                      PfErrorCase{"itemrank", U"(⊂2 2⍴'ab')⎕PFKEY 7", 62},
                      PfErrorCase{"itemtype", U"(⊂1 2)⎕PFKEY 7", 63}, PfErrorCase{"numbers", U"1 2⎕PFKEY 7", 63},
                      PfErrorCase{"leftrank", U"(2 2⍴'ab')⎕PFKEY 7", ERR_RANK}),
    [](const ::testing::TestParamInfo<PfErrorCase>& i) { return std::string(i.param.label); });

// The codes the key loop is given while key plays, pressing the function
// keys it meets as the loop does.
std::vector<int32_t> playback(int32_t key) {
    std::vector<int32_t> codes;
    if (!pfkey_next(1, key)) return codes;
    for (int guard = 0; guard < 100; guard++) {
        int32_t c = pfkey_next(0, 0);
        if (!c) break;
        codes.push_back(c);
        if (c <= -256 && c > -512) codes.push_back(pfkey_next(1, -256 - c) ? 1 : 0);
    }
    return codes;
}

TEST_F(EditorQuadEdPfkey, AKeyPressingItselfPlaysOnce) {
    run(U"('a' 'F1' 'b')⎕PFKEY 1");
    EXPECT_EQ(playback(1), (std::vector<int32_t>{'a', -257, 0, 'b'}));
    EXPECT_EQ(pfkey_playing(), -1);
}

TEST_F(EditorQuadEdPfkey, AnInnerKeyPlaysAndTheOuterContinues) {
    run(U"('a' 'F2' 'b')⎕PFKEY 1");
    run(U"('x' 'F1' 'y')⎕PFKEY 2");
    // key 2 inside key 1 refuses key 1, which is in the chain
    EXPECT_EQ(playback(1), (std::vector<int32_t>{'a', -258, 1, 'x', -257, 0, 'y', 'b'}));
}

TEST_F(EditorQuadEdPfkey, CodesBeyond16BitsArriveWhole) {
    run(U"(⎕UCS 128512 65)⎕PFKEY 9");
    EXPECT_EQ(playback(9), (std::vector<int32_t>{128512, 65}));
    check(U"(⎕UCS 128512 65)≡⎕PFKEY 9");
    run(U"('x' 'ER')⎕PFKEY 9");
    EXPECT_EQ(playback(9), (std::vector<int32_t>{'x', -4}));
}

TEST_F(EditorQuadEdPfkey, RedefiningThePlayingKeyStopsIt) {
    run(U"'abc'⎕PFKEY 5");
    ASSERT_EQ(pfkey_next(1, 5), 1);
    EXPECT_EQ(pfkey_next(0, 0), 'a');
    run(U"'xyz'⎕PFKEY 5");
    EXPECT_EQ(pfkey_next(0, 0), 0);
    EXPECT_EQ(pfkey_playing(), -1);
    EXPECT_EQ(pfkey_next(1, 6), 0);   // no string
}

// ---- ED and the close of a waiting ⎕ED through the dispatcher --------------------------------

// The line as it stands in its record.
std::u32string recordtext(W* ref, W line) {
    std::u32string s;
    W t = eline(ref, line)->text;
    for (UW i = 0; isref(t) && i < pocketcount(P(t)); i++) s += char32_t(charat(P(t), i));
    return s;
}

class EditorOpenEd : public EditorOpenBase {
protected:
    // An editor on g with "f " typed before its second line, not checked in,
    // the cursor on the f.
    int32_t typedinto() {
        run(U"⎕FX 'r←f x' 'r←x'");
        run(U"⎕FX 'g' 'a←1' 'b←2'");
        run(U"⎕ED'g'");
        int32_t g = editorof(u"g");
        window(g);
        cursor(1, 0);
        type(U"f ");
        cursor(1, 1);
        return g;
    }
    int32_t ed() {
        W out = 0;
        return jedit_docommand(ref(), CMD_ED, &out);
    }
    // After ED, editor g holds the typed text and going back along the
    // history (with g's cursor moved away) puts its cursor at line, col.
    void typedandback(int32_t g, W line, W col) {
        window(g);
        EXPECT_EQ(u8(recordtext(ref(), 1)), u8(U"f a←1"));
        cursor(1, 4);
        jwm_poplocation();
        window(g);
        EXPECT_EQ(E()->curline, line);
        EXPECT_EQ(E()->curcol, col);
    }
};

TEST_F(EditorOpenEd, OpensTheNameAtTheCursorAndKeepsWhatWasTyped) {
    int32_t g = typedinto();
    ASSERT_GT(g, 0);
    EXPECT_EQ(ed(), 2);
    EXPECT_GT(editorof(u"f"), 0);
    // the place ED was taken from is on the history
    typedandback(g, 1, 1);
}

TEST_F(EditorOpenEd, OpeningNothingKeepsNoPlaceButTheTypedText) {
    int32_t g = typedinto();
    ASSERT_GT(g, 0);
    E()->nameedit = NE_DISALLOW;
    cursor(0, 0);
    jedit_pushlocation(ref());
    cursor(1, 1);
    EXPECT_EQ(ed(), 0);
    EXPECT_EQ(editorof(u"f"), -1);
    // popping finds the place pushed before, not one for the refused ED
    typedandback(g, 0, 0);
}

// The key loop of a waiting ⎕ED, as the test runs it: every editor is left
// through the dispatcher's close, and its answers kept apart for the
// editors the wait counts and the others.
std::vector<int32_t> counted, uncounted;
void closeall() {
    ProtectedLocal ed;
    protpush(&ed);
    for (int32_t i = jwm.count - 1; i > 0; i--) {
        editref_set(&ed.pocket, i);
        if (!isref(ed.pocket)) continue;
        std::vector<int32_t>& log = eo(&ed.pocket)->edwait ? counted : uncounted;
        log.push_back(jedit_close(&ed.pocket));
    }
    protdrop(&ed);
}

TEST_F(EditorOpen, ClosingTheLastEditorOfAWaitEndsIt) {
    counted.clear();
    uncounted.clear();
    quadedhooks.run = closeall;
    // opened from the session: no wait counts it
    run(U"⎕ED'pre'");
    run(U"⎕FX 'r←t' 'r←⎕ED''w1'' ''w2'''");
    run(U"res←t");
    // the second of the wait's editors to close ends it; pre is not counted
    EXPECT_EQ(counted, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(uncounted, (std::vector<int32_t>{0}));
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(quadedstate.waiting, 0);
    EXPECT_EQ(quadedstate.floor, 0);
}

// ⎕ED with the key loop it waits in as start-up joins it, the codes coming
// from the input queue as the windows put them there.
class EditorOpenKeys : public EditorOpenBase {
protected:
    void SetUp() override {
        EditorOpenBase::SetUp();
        quadedhooks = saved.ed;
        jwmkinds[JK_EDITOR] = saved.kinds[JK_EDITOR];
        flushinput();
        // no windows to wait for: the input ends when the queue is empty
        waithook = keywaithook;
        keywaithook = nullptr;
    }
    void TearDown() override {
        keywaithook = waithook;
        flushinput();
        EditorOpenBase::TearDown();
    }
    void (*waithook)() = nullptr;
    static void type(const std::u32string& keys) {
        for (char32_t c : keys) pushchar(c);
    }
};

TEST_F(EditorOpenKeys, FromAFunctionItWaitsInTheKeyLoopAndEPGivesTheFixedName) {
    run(U"⎕FX 'r←t' 'r←⎕ED''p1'''");
    // a local name typed behind the name (the caret starts there), then EP
    type(U";x");
    pushkey(CMD_EP);
    run(U"res←t");
    check(U"res≡'p1'");
    check(U"3=⎕NC'p1'");
    EXPECT_EQ(jwm.count, 1) << "the editor is closed";
    EXPECT_EQ(kbqueue.count, 0);
    EXPECT_EQ(quadedstate.waiting, 0);
}

TEST_F(EditorOpenKeys, AWaitEndsOnlyWhenTheLastOfItsEditorsCloses) {
    run(U"⎕FX 'r←t' 'r←⎕ED''p2'' ''p3'''");
    // p2 opened last and is current: it quits, and p3 is current and fixed
    pushkey(CMD_QT);
    type(U";x");
    pushkey(CMD_EP);
    run(U"res←t");
    check(U"res≡,⊂'p3'");
    check(U"0=⎕NC'p2'");
    EXPECT_EQ(jwm.count, 1);
}

TEST_F(EditorOpenKeys, TypedInTheSessionItReturnsAtOnceLeavingTheKeysQueued) {
    pushkey(CMD_EP);
    run(U"r←⎕ED'q'");
    check(U"(0=⍴r)∧(,⊂'')≡1↑r");
    EXPECT_GT(editorof(u"q"), 0);
    EXPECT_EQ(kbqueue.count, 1) << "the key loop did not run";
}

TEST_F(EditorOpenKeys, WithoutInputTheWaitEndsAndTheCallGoesOn) {
    run(U"⎕FX 'r←t' 'r←⎕ED''p4'''");
    run(U"res←t");
    check(U"0=⍴res");
    EXPECT_EQ(quadedstate.waiting, 0);
}

TEST_F(EditorOpenKeys, AnErrorWhileWaitingQuitsAndClosesTheWaitsEditorsOnly) {
    run(U"⎕ED'pre'");
    run(U"⎕FX 'r←t' 'r←⎕ED''e1'' ''e2'''");
    // the key loop is left by an error, as an interrupt leaves it
    quadedhooks.run = [] { aplerror(ERR_INTERRUPT, 0, 0, "test", 1); };
    EXPECT_NE(runquiet(U"t"), 0u);
    EXPECT_EQ(jwm.count, 2) << "the session and pre";
    EXPECT_GT(editorof(u"pre"), 0);
    EXPECT_EQ(editorof(u"e1"), -1);
    EXPECT_EQ(editorof(u"e2"), -1);
    check(U"0=⎕NC'e1'");
    EXPECT_EQ(quadedstate.waiting, 0);
}

// A key whose string presses that key again plays it once: the inner press
// is refused while the key plays.
TEST_F(EditorOpenKeys, AFunctionKeyPressingItselfPlaysOnceIntoTheEditor) {
    run(U"⎕ED'k1'");
    int32_t id = editorof(u"k1");
    ASSERT_GT(id, 0);
    run(U"(';' 'F1' 'x')⎕PFKEY 1");
    pushkey(CMD_FKEY - 1);
    EXPECT_EQ(jwm_run(), -1) << "the input ends";
    window(id);
    EXPECT_EQ(joined(texts()), "[k1;x]");
    EXPECT_EQ(pfkey_playing(), -1);
}

// The window side delivers QT at once, from inside the wait of the key loop.
int waits;
void quitonce() {
    if (waits++ == 0) jwm_key(CMD_QT);
    else keywaithook = nullptr;   // the input ends
}

TEST_F(EditorOpenKeys, QTDeliveredInAWaitingEditorEndsTheWaitAtOnce) {
    run(U"⎕FX 'r←t' 'r←⎕ED''p5'''");
    waits = 0;
    keywaithook = quitonce;
    ProtectedLocal* before = prothead;
    run(U"res←t");
    EXPECT_EQ(waits, 1) << "the loop waits no more after QT";
    EXPECT_EQ(prothead, before);
    check(U"0=⍴res");
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(quadedstate.waiting, 0);
}

TEST_F(EditorOpenKeys, ARemoteExitOfTheLastWaitingEditorEndsTheLoop) {
    run(U"⎕FX 'r←t' 'r←⎕ED''p6'''");
    // EP sent to window 1, the editor the call opens
    pushkey(CMD_TOWINDOW);
    pushkey(1);
    pushkey(CMD_EP);
    pushkey(CMD_ER);
    run(U"res←t");
    EXPECT_EQ(jwm.count, 1) << "the editor closed";
    EXPECT_EQ(kbqueue.count, 1) << "ER is left for the session";
    EXPECT_EQ(quadedstate.waiting, 0);
}

// An editor on a function shows its stops, and a stop set there with BP
// reaches the function with the fix, not before.
TEST_F(EditorOpenKeys, BPInAnEditorStopsTheFunctionOnlyAfterTheFix) {
    qmarks_init();
    run(U"⎕FX 'r←sf y' 'r←y' 'r←r+1' 'r←r×2'");
    run(U"1 ⎕STOP 'sf'");
    run(U"⎕ED'sf'");
    int32_t id = editorof(u"sf");
    ASSERT_GT(id, 0);
    EditObject* e = window(id);
    ASSERT_EQ(e->linecount, 4);
    for (W i = 0; i < 4; i++) EXPECT_NE(eline(ref(), i)->flags & EL_STOPPABLE, 0) << i;
    EXPECT_EQ(eline(ref(), 1)->flags & LF_MARKS, LF_STOP) << "the function's stop is shown";
    jedit_setcursor(ref(), 3, 0);
    ProtectedLocal out;
    protpush(&out);
    jwm_docommand(jwm_indexbyid(id), CMD_BP, &out.pocket);
    EXPECT_EQ(eline(ref(), 3)->flags & LF_MARKS, LF_STOP);
    check(U"(,1)≡⎕STOP'sf'");
    jwm_docommand(jwm_indexbyid(id), CMD_FX, &out.pocket);
    protdrop(&out);
    check(U"1 3≡⎕STOP'sf'");
}

}  // namespace

// A class made from a script, with one public function.
// Editors on scripted spaces, with the class system and ⎕FIX running.
class EditorOpenScript : public EditorOpenBase {
protected:
    void SetUp() override {
        EditorOpenBase::SetUp();
        oo_init();
        ooscripts_init();
    }
    void TearDown() override {
        sysvar_reset = nullptr;
        oothischeck_hook = nullptr;
        EditorOpenBase::TearDown();
    }
    // A class made from a script, with one public function.
    static void fixclass() { run(U"⎕FIX ':Class zc' '∇r←one' ':Access Public Shared' 'r←1' '∇' ':EndClass'"); }
};

TEST_F(EditorOpenScript, AScriptedClassOpensAsItsScriptAndFixesFromIt) {
    fixclass();
    run(U"⎕ED'zc'");
    int32_t id = editorof(u"zc");
    ASSERT_GT(id, 0);
    EditObject* e = window(id);
    EXPECT_EQ(e->edittype, W(EDT_CLASS));
    EXPECT_EQ(e->readonly, 0) << "the script is edited, not its display form";
    EXPECT_EQ(texts(), (std::vector<std::u32string>{U":Class zc", U"∇r←one", U":Access Public Shared", U"r←1", U"∇",
                                                    U":EndClass"}));
    settexts({U":Class zc", U"∇r←one", U":Access Public Shared", U"r←1", U"∇", U"∇r←two", U":Access Public Shared",
              U"r←2", U"∇", U":EndClass"});
    E()->modified = 1;
    EXPECT_EQ(jedit_fix(ref(), EDCMD_FX), 1);
    check(U"(1 2≡zc.one zc.two)∧zc.two≡2");
    EXPECT_TRUE(editcalls.messages.empty());
}

TEST_F(EditorOpenScript, AScriptThatDoesNotFixSaysSoAndKeepsItsText) {
    fixclass();
    run(U"⎕ED'zc'");
    window(editorof(u"zc"));
    settexts({U":Class zc", U"∇r←one", U":Access Public Shared", U"r←2", U"∇", U":EndClass", U":EndClass"});
    E()->modified = 1;
    // the fix's error returns to its recovery point as after start-up
    aplstarted = true;
    EXPECT_EQ(jedit_fix(ref(), EDCMD_FX), 0);
    aplstarted = false;
    EXPECT_EQ(editcalls.messages, std::vector<std::u32string>{U"Can't Fix"});
    EXPECT_EQ(E()->linecount, 7) << "the text stays for another try";
}

TEST_F(EditorOpenScript, AFunctionOfAScriptOpensTheScriptAtItsDefinition) {
    run(U"⎕FIX ':Class zc' '∇r←one' 'r←1' '∇' '' '∇r←two' 'r←2' '∇' ':EndClass'");
    run(U"⎕ED'zc.two'");
    int32_t id = editorof(u"zc");
    ASSERT_GT(id, 0) << "the class's editor, not one on the function";
    EXPECT_EQ(editorof(u"zc.two"), -1);
    EditObject* e = window(id);
    EXPECT_EQ(e->edittype, W(EDT_CLASS));
    EXPECT_EQ(e->curline, 5);
    EXPECT_EQ(e->linecount, 9);
}

TEST_F(EditorOpenScript, APlainNamespaceStillOpensAsItsDisplayForm) {
    run(U"zn←⎕NS''");
    run(U"⎕ED'zn'");
    EditObject* e = window(editorof(u"zn"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->edittype, W(EDT_NAMESPACE));
    EXPECT_NE(e->readonly, 0);
}
