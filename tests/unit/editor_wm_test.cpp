// The development-window table: ids and indices, the ring with Tab and
// Back-Tab, removal, the window limit, lookups, closing the editors bound to
// names and frames, and the window calls it makes, recorded.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "editfixture.h"
#include "editor/jwm.h"
#include "exec/options.h"
#include "memory/fatal.h"
#include "memory/pockutil.h"
#include "session/sesstext.h"
#include "sifixture.h"

namespace {

// What the manager asked of the windows, in order.
std::vector<std::string> calls;
int32_t answer = JA_FIX;   // what the save question answers
int32_t fixes = 1;         // what a fix answers
bool modifiedtext = false;

void note(const char* what, W hwnd) { calls.push_back(std::string(what) + " " + std::to_string(hwnd)); }

JwmWindowService recorder() {
    JwmWindowService s{};
    s.beep = [] { calls.push_back("beep"); };
    s.box = [](const char32_t* t, size_t n) { calls.push_back("box " + std::string(t, t + n)); };
    s.invalidate = [](W h) { note("invalidate", h); };
    s.destroy = [](int32_t kind, W h) { calls.push_back("destroy " + std::to_string(kind) + " " + std::to_string(h)); };
    s.show = [](W h, int32_t how) { calls.push_back("show " + std::to_string(h) + " " + std::to_string(how)); };
    s.debugrefresh = [] { calls.push_back("debugrefresh"); };
    s.modified = [](W*) { return int32_t(modifiedtext); };
    s.asksave = [](W*) { return answer; };
    s.fix = [](W*) { return fixes; };
    return s;
}

class JwmTable : public SiFixture, protected WindowMaker {
protected:
    void SetUp() override {
        SiFixture::SetUp();
        calls.clear();
        refusing.clear();
        answer = JA_FIX;
        fixes = 1;
        modifiedtext = false;
        std::copy(std::begin(jwmkinds), std::end(jwmkinds), std::begin(savedkinds));
        jwm = jwm_startstate(true);
        savedsvc = jwmsvc;
        jwmsvc = recorder();
        for (JwmKindOps& k : jwmkinds) k = JwmKindOps{};
        for (JwmKindOps& k : jwmkinds) k.canactivate = canactivate;
        jwm_newtable();
    }
    void TearDown() override {
        jwm_release();
        jwmsvc = savedsvc;
        std::copy(std::begin(savedkinds), std::end(savedkinds), std::begin(jwmkinds));
        jwm = jwm_startstate(false);
        SiFixture::TearDown();
    }

    JwmKindOps savedkinds[3];
    JwmWindowService savedsvc{};   // as start-up leaves it

    static std::vector<int32_t> ringids() {
        std::vector<int32_t> v;
        jwm_foreach(
            [](int32_t i, void* d) -> W {
                static_cast<std::vector<int32_t>*>(d)->push_back(jwm_record(i)[JR_ID]);
                return 0;
            },
            &v);
        return v;
    }
    static int32_t id(int32_t index) { return jwm_record(index)[JR_ID]; }
    static int32_t curid() { return jwm.current < 0 ? -1 : id(jwm.current); }
    // The integer edit object of window index, -999 for none.
    static int64_t object(int32_t index) {
        ProtectedLocal r;
        protpush(&r);
        editref_set(&r.pocket, index);
        int64_t v = isref(r.pocket) ? ival(r.pocket) : -999;
        protdrop(&r);
        return v;
    }
    // The ring visits every window once and comes back.
    static void ringsound() {
        std::vector<bool> seen(size_t(jwm.count), false);
        int32_t i = 0;
        for (int32_t n = 0; n < jwm.count; n++) {
            ASSERT_FALSE(seen[size_t(i)]) << "index " << i << " visited twice";
            seen[size_t(i)] = true;
            i = jwm_record(i)[JR_NEXT];
        }
        EXPECT_EQ(i, 0) << "the ring comes back to the session";
    }
};

// A fatal internal error caught: its code and argument.
struct Fatal {
    int code;
    long arg;
};
JmpBuf fatalback;
Fatal caught;
template <class F>
Fatal fatal(F f) {
    caught = Fatal{0, 0};
    crashhook = [](int code, const char*, const char*, long arg) {
        caught = Fatal{code, arg};
        fast_longjmp(fatalback, 1);
    };
    if (fast_setjmp(fatalback) == 0) f();
    crashhook = nullptr;
    return caught;
}

// ---- ids, indices and the ring ---------------------------------------------------------------------

TEST_F(JwmTable, IdsCountUpAndTheNewestWindowTakesIndexOne) {
    windows("et");
    EXPECT_EQ(jwm.count, 3);
    // session 0; the tracer (id 2) newest at index 1, the editor (id 1) moved up to 2
    EXPECT_EQ(id(0), 0);
    EXPECT_EQ(id(1), 2);
    EXPECT_EQ(id(2), 1);
    EXPECT_EQ(jwm_kindbyid(1), JK_EDITOR);
    EXPECT_EQ(jwm_kindbyid(2), JK_TRACER);
    EXPECT_EQ(jwm_handlebyid(1), 101);
    EXPECT_EQ(jwm_idbyhandle(102), 2);
    EXPECT_EQ(jwm_indexbyhandle(101), 2);
    EXPECT_EQ(jwm_countkind(JK_EDITOR), 1);
    EXPECT_EQ(jwm.tracers, 1);
    // the edit objects moved with their windows
    EXPECT_EQ(object(1), 1020);
    EXPECT_EQ(object(2), 1010);
    ringsound();
}

TEST_F(JwmTable, TheRingVisitsTheSessionThenTheNewestFirst) {
    windows("eee");
    EXPECT_EQ(ringids(), (std::vector<int32_t>{0, 3, 2, 1}));
    EXPECT_EQ(jwm_lasteditor(), jwm_indexbyid(3)) << "walking next, the newest editor is met last";
    EXPECT_EQ(jwm_lasteditor(), 1);
}

TEST_F(JwmTable, TheNewWindowsEditObjectIsCountedAndReleasedWithIt) {
    open(JK_SESSION);
    ProtectedLocal obj;
    protpush(&obj, A(mkint(77)));
    UW before = pcount(P(obj.pocket));
    jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 101, obj.pocket);
    EXPECT_EQ(pcount(P(obj.pocket)), before + 1);
    ProtectedLocal r;
    protpush(&r);
    editref_set(&r.pocket, 1);
    EXPECT_EQ(editref_id(&r.pocket), 1);
    editref_set(&r.pocket, -1);
    EXPECT_EQ(r.pocket, 0);
    EXPECT_EQ(editref_id(&r.pocket), -1);
    protdrop(&r);
    jwm_removewindow(1, 1);
    EXPECT_EQ(pcount(P(obj.pocket)), before);
    protdrop(&obj);
}

// Tab and Back-Tab from the session over the ring S, C, B, A (A oldest).
struct TabCase {
    const char* what;
    int32_t code;
    std::vector<W> refusing;
    int32_t to;   // id of the window current afterwards
};
class JwmTab : public JwmTable, public testing::WithParamInterface<TabCase> {};

TEST_P(JwmTab, GoesToTheNeighbourThatTakesTheFocus) {
    windows("eee");   // ids 1 (A), 2 (B), 3 (C)
    refusing = GetParam().refusing;
    int32_t i = jwm_tab(GetParam().code);
    EXPECT_EQ(i, jwm.current);
    EXPECT_EQ(curid(), GetParam().to);
    std::string shown = GetParam().to ? "show " + std::to_string(100 + GetParam().to) + " 2" : "";
    EXPECT_EQ(calls.empty() ? "" : calls.back(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JwmTab,
    testing::Values(TabCase{"tab goes to the newest", CMD_TB, {}, 3}, TabCase{"back tab goes to the oldest", CMD_BT, {}, 1},
                    TabCase{"tab past a refusing window", CMD_TB, {103}, 2},
                    TabCase{"back tab past a refusing window", CMD_BT, {101}, 2},
                    TabCase{"tab tries no further than count minus two", CMD_TB, {103, 102}, 0}),
    [](const testing::TestParamInfo<TabCase>& i) { return casename(i.param.what, i.index); });

TEST_F(JwmTable, TabBetweenTwoEditorsFollowsTheirOrder) {
    windows("ee");   // A id 1, B id 2
    EXPECT_EQ(id(jwm_tab(CMD_TB)), 2) << "from the session to B";
    jwm.current = 0;
    EXPECT_EQ(id(jwm_tab(CMD_BT)), 1) << "from the session to A";
}

TEST_F(JwmTable, ActivatingAWindowRemembersThePreviousOne) {
    windows("eee");
    EXPECT_EQ(jwm_activate(1), 0) << "the session was current";
    EXPECT_EQ(curid(), 1);
    EXPECT_EQ(jwm.previous, 0);
    // a refusing window gives the focus to its predecessor in the ring
    refusing = {103};
    EXPECT_EQ(jwm_activate(3), 1);
    EXPECT_EQ(curid(), 2);
    EXPECT_EQ(id(jwm.previous), 1);
}

// ---- removal -----------------------------------------------------------------------------------------

struct RemoveCase {
    const char* what;
    int32_t current;   // id current before
    int32_t previous;  // id previous before
    int32_t remove;    // id removed
    int32_t after;     // id current after (-1 none)
    int32_t prevafter; // id previous after
};
class JwmRemove : public JwmTable, public testing::WithParamInterface<RemoveCase> {};

TEST_P(JwmRemove, KeepsTheRingAndTheCurrentWindow) {
    windows("eee");   // indices: S 0, C(3) 1, B(2) 2, A(1) 3
    const RemoveCase& c = GetParam();
    jwm.current = jwm_indexbyid(c.current);
    jwm.previous = jwm_indexbyid(c.previous);
    int32_t index = jwm_indexbyid(c.remove);
    jwm_removewindow(index, 1);
    EXPECT_EQ(jwm.count, 3);
    EXPECT_EQ(jwm_indexbyid(c.remove), -1);
    EXPECT_EQ(curid(), c.after);
    EXPECT_EQ(id(jwm.previous), c.prevafter);
    EXPECT_EQ(calls.back(), "destroy 2 " + std::to_string(100 + c.remove));
    ringsound();
    // ids held by the others still find their edit objects
    for (int32_t w = 1; w <= 3; w++) {
        if (w == c.remove) continue;
        EXPECT_EQ(object(jwm_indexbyid(w)), 10 * (100 + w));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JwmRemove,
    testing::Values(RemoveCase{"the current window gives way to its predecessor", 2, 0, 2, 1, 0},
                    RemoveCase{"the oldest editor gives way to the session", 1, 0, 1, 0, 0},
                    RemoveCase{"a window below the current one", 1, 3, 3, 1, 0},
                    RemoveCase{"a window above the current one", 3, 1, 1, 3, 0},
                    RemoveCase{"the previous window above the removed one follows it", 0, 1, 2, 0, 1}),
    [](const testing::TestParamInfo<RemoveCase>& i) { return casename(i.param.what, i.index); });

TEST_F(JwmTable, ARemovedIdIsReusedAtIndexOne) {
    windows("ee");
    jwm_removewindow(jwm_indexbyid(1), 1);
    EXPECT_EQ(open(JK_EDITOR), 1);
    EXPECT_EQ(jwm_indexbyid(1), 1);
    EXPECT_EQ(ringids(), (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(JwmTable, ClosingATracerRepaintsTheInnermostTracedWindowAndTheDebugger) {
    windows("tt");   // tracers 1 and 2
    pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = 1;
    calls.clear();
    jwm_closewindow(2, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy 1 102", "invalidate 101", "debugrefresh"}));
    EXPECT_EQ(jwm.tracers, 1);
}

// ---- the window limit and bad handles -------------------------------------------------------------------

TEST_F(JwmTable, The257thWindowShowsWindowLimitAndLeavesTheTable) {
    open(JK_SESSION);
    for (int k = 1; k < JWM_MAXWINDOWS; k++) open(JK_EDITOR);
    EXPECT_EQ(jwm.count, 256);
    EXPECT_EQ(id(1), 255);
    calls.clear();
    volatile bool abandoned = true;
    if (fast_setjmp(toplevel_jmp) == 0) {
        jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 999, 0);
        abandoned = false;
    }
    EXPECT_TRUE(abandoned);
    EXPECT_EQ(calls, (std::vector<std::string>{"box WINDOW LIMIT"}));
    EXPECT_EQ(jwm.count, 256);
    EXPECT_EQ(jwm_idbyhandle(999), -1);
    ringsound();
    EXPECT_TRUE(sound());
}

TEST_F(JwmTable, AHandleBeyond31BitsIsALimitErrorBeforeTheTableGrows) {
    windows("e");
    EXPECT_EQ(apl_catch([] { jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, W(1) << 31, 0); }), uint32_t(ERR_LIMIT));
    EXPECT_EQ(jwm.count, 2);
    EXPECT_EQ(pocketcount(P(jwm_table()[JT_RECORDS])), 2u * JWM_RECWORDS);
    ringsound();
}

// ---- lookups -------------------------------------------------------------------------------------------------

struct BadLookup {
    const char* what;
    int32_t (*lookup)();
    long arg;
};
class JwmBadLookup : public JwmTable, public testing::WithParamInterface<BadLookup> {};

TEST_P(JwmBadLookup, IsInternalError91) {
    windows("e");
    Fatal f = fatal(GetParam().lookup);
    EXPECT_EQ(f.code, 91);
    EXPECT_EQ(f.arg, GetParam().arg);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JwmBadLookup,
    testing::Values(BadLookup{"a negative index", [] { return jwm_kind(-1); }, -1},
                    BadLookup{"an index past the table", [] { return jwm_kind(2); }, 2},
                    BadLookup{"an unknown id", [] { return jwm_kindbyid(7); }, 7},
                    BadLookup{"a kind above 2", [] { jwm_record(1)[JR_KIND] = 3; return jwm_kind(1); }, 1},
                    BadLookup{"closing an unknown id", [] { jwm_closewindow(9, 1); return 0; }, 9}),
    [](const testing::TestParamInfo<BadLookup>& i) { return casename(i.param.what, i.index); });

TEST_F(JwmTable, LookupsOfWhatIsNotThereAnswerMinusOne) {
    windows("e");
    EXPECT_EQ(jwm_indexbyid(5), -1);
    EXPECT_EQ(jwm_handlebyid(5), -1);
    EXPECT_EQ(jwm_idbyhandle(555), -1);
    EXPECT_EQ(jwm_indexbyhandle(555), -1);
    jwm_removewindow(-1, 1);
    EXPECT_EQ(jwm.count, 2) << "index -1 removes nothing";
}

TEST_F(JwmTable, CurtracedFollowsTheInnermostTracedFrame) {
    windows("tt");
    EXPECT_EQ(jwm_curtraced(), 0) << "nothing traced";
    pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = 1;
    pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = 2;
    pushfn(FN_RUNNING);
    EXPECT_EQ(jwm_curtraced(), jwm_indexbyid(2));
    EXPECT_EQ(jwm_outertraced(), jwm_indexbyid(1));
    EXPECT_EQ(jwm_istrace(1), 1);
    jwm_removewindow(jwm_indexbyid(2), 1);
    EXPECT_EQ(jwm_curtraced(), -1) << "its window has gone";
}

TEST_F(JwmTable, BroadcastRunsTheCommandOnceInEveryWindowFromTheCurrent) {
    windows("et");
    jwm.current = 2;
    static std::vector<int32_t> seen;
    seen.clear();
    for (JwmKindOps& k : jwmkinds)
        k.command = [](W* ref, int32_t code, W*) {
            seen.push_back(editref_id(ref) * 1000 + jwm.current * 10 - code);
            return 0;
        };
    jwm_broadcast(-77);
    // id 1 at index 2, then the session, then id 2 at index 1
    EXPECT_EQ(seen, (std::vector<int32_t>{1097, 77, 2087}));
    EXPECT_EQ(jwm.current, 2);
    EXPECT_EQ(calls.back(), "invalidate 101");
}

TEST_F(JwmTable, ChangingAWindowsKindKeepsTheTracerCount) {
    windows("e");   // editor 1 at index 1
    jwmsvc.kindchanged = [](W h, int32_t kind) { calls.push_back("kind " + std::to_string(h) + " " + std::to_string(kind)); };
    static W* shown;
    shown = nullptr;
    jwmsvc.tracershow = [](W* ref, W* f) {
        EXPECT_EQ(editref_id(ref), 1);
        shown = f;
    };
    pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = 1;
    ProtectedLocal r;
    protpush(&r);
    editref_set(&r.pocket, 1);
    calls.clear();
    jwm_settype(&r.pocket, JK_TRACER);
    EXPECT_EQ(jwm_kindbyid(1), JK_TRACER);
    EXPECT_EQ(jwm.tracers, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"invalidate 101", "kind 101 1"}));
    EXPECT_EQ(shown, sitop()) << "the frame bound to the window";
    jwm_settype(&r.pocket, JK_EDITOR);
    EXPECT_EQ(jwm.tracers, 0);
    jwm_settype(&r.pocket, JK_TRACER);
    protdrop(&r);
    jwm_removewindow(1, 1);
    EXPECT_EQ(jwm.tracers, 0) << "a tracer made from an editor lowers the count it raised";
}

struct AboveCase {
    const char* what;
    W one, two;
    int32_t above;
};
class JwmAbove : public JwmTable, public testing::WithParamInterface<AboveCase> {};

TEST_P(JwmAbove, OrdersDevelopmentWindows) {
    windows("eet");   // handles: session 100, editors 101 (index 3) and 102 (index 2), tracer 103 (index 1)
    EXPECT_EQ(jwm_above(GetParam().one, GetParam().two), GetParam().above);
}

INSTANTIATE_TEST_SUITE_P(Cases, JwmAbove,
                         testing::Values(AboveCase{"any window above a foreign one", 100, 555, 1},
                                         AboveCase{"a foreign window above none", 555, 101, 0},
                                         AboveCase{"nothing above the session", 101, 100, 0},
                                         AboveCase{"two editors", 102, 101, 1},
                                         AboveCase{"the tracer above an older editor", 103, 101, 0},
                                         AboveCase{"an older editor above the tracer", 101, 103, 1},
                                         AboveCase{"the session above an editor", 100, 101, 0}),
                         [](const testing::TestParamInfo<AboveCase>& i) { return casename(i.param.what, i.index); });

// ---- the block mark -------------------------------------------------------------------------------------

TEST_F(JwmTable, AMarkStartedInAnotherWindowEndsTheFirst) {
    windows("ee");
    static std::vector<int32_t> ended;
    ended.clear();
    jwmkinds[JK_EDITOR].dropmark = [](W* ref, int32_t) { ended.push_back(editref_id(ref)); };
    jwm.current = jwm_indexbyid(1);
    jwm_dropmark(0);
    EXPECT_EQ(jwm_table()[JT_MARKOWNER], 1);
    jwm.current = jwm_indexbyid(2);
    jwm_dropmark(0);
    EXPECT_EQ(ended, (std::vector<int32_t>{1}));
    EXPECT_EQ(jwm_table()[JT_MARKOWNER], 2);
    EXPECT_EQ(curid(), 2) << "the current window is restored";
    // removing the owner ends its mark
    jwm_removewindow(jwm.current, 1);
    EXPECT_EQ(ended, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(jwm_table()[JT_MARKOWNER], JWM_NOMARK);
}

// ---- closing bound editors ---------------------------------------------------------------------------------

class JwmClose : public JwmTable {
protected:
    // Name n bound to editor id with a value.
    static void bindname(const char16_t* n, int32_t id) {
        setvar(n, 1);
        W* node = look(n);
        kindword(node) = (kindword(node) & ~SYMK_WINDOW) | uint32_t(id) << 16;
    }
    static int32_t boundto(const char16_t* n) { return int32_t((kindword(look(n)) & SYMK_WINDOW) >> 16); }
};

TEST_F(JwmClose, NamesAndFramesAreClosedByTheirFlags) {
    windows("eet");   // editors 1, 2; tracer 3
    bindname(u"a", 1);
    bindname(u"b", 2);
    pushfn(FN_SUSPENDED);
    sitop()[FF_TRACER] = 3;
    EXPECT_EQ(jwm_closeedits([](W, int32_t id) { return int32_t(id != 2); }, 4), 0);
    EXPECT_EQ(jwm_indexbyid(1), -1);
    EXPECT_GE(jwm_indexbyid(2), 0) << "not selected";
    EXPECT_GE(jwm_indexbyid(3), 0) << "frames not asked for";
    EXPECT_EQ(boundto(u"a"), 0);
    EXPECT_EQ(boundto(u"b"), 2);
    EXPECT_EQ(jwm_closeall(), 0);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(sitop()[FF_TRACER], 0);
    EXPECT_EQ(boundto(u"b"), 0);
}

struct AskCase {
    const char* what;
    bool modified;
    int32_t answer, fixes;
    int32_t result;
    bool closed;
};
class JwmAsk : public JwmClose, public testing::WithParamInterface<AskCase> {};

TEST_P(JwmAsk, ModifiedTextIsAskedAbout) {
    windows("e");
    open(JK_EDITOR);   // id 2
    bindname(u"a", 1);
    bindname(u"b", 2);
    const AskCase& c = GetParam();
    modifiedtext = c.modified;
    answer = c.answer;
    fixes = c.fixes;
    EXPECT_EQ(jwm_closeedits([](W, int32_t id) { return int32_t(id == 2); }, 5), c.result);
    EXPECT_EQ(jwm_indexbyid(2) < 0, c.closed);
    EXPECT_EQ(boundto(u"b"), c.closed ? 0 : 2);
    EXPECT_GE(jwm_indexbyid(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, JwmAsk,
                         testing::Values(AskCase{"unmodified closes", false, JA_CANCEL, 1, 0, true},
                                         AskCase{"fix closes", true, JA_FIX, 1, 0, true},
                                         AskCase{"quit closes without fixing", true, JA_QUIT, 0, 0, true},
                                         AskCase{"cancel stops", true, JA_CANCEL, 1, -1, false},
                                         AskCase{"a failed fix stops", true, JA_FIX, 0, -1, false}),
                         [](const testing::TestParamInfo<AskCase>& i) { return casename(i.param.what, i.index); });

TEST_F(JwmClose, FewerThanTwoWindowsOrAHeldSessionTextCloseNothing) {
    open(JK_SESSION);
    EXPECT_EQ(jwm_closeall(), 0);
    open(JK_EDITOR);
    bindname(u"a", 1);
    // an operation that must not be interrupted holds a session text record
    ProtectedLocal held;
    protpush(&held, A(si_newframe(0, 0, 0)));
    kindword(P(held.pocket)) = KW_SESSTEXT;
    EXPECT_EQ(jwm_closeedits([](W, int32_t) { return 1; }, 12), -2);
    EXPECT_EQ(jwm.count, 2);
    protdrop(&held);
    EXPECT_EQ(jwm_closeedits([](W, int32_t) { return 1; }, 12), 0);
    EXPECT_EQ(jwm.count, 1);
}

TEST_F(JwmClose, ALocalisedNamesEditorClosesAndItsSavedIdIsCleared) {
    windows("e");
    symvec({u"x"});
    si_pushlocals(1);
    localise(112, 5);
    W* f = sitop();
    lentry(f, 0)[LE_STATE] |= W(1) << 4;
    EXPECT_EQ(jwm_closeedits([](W, int32_t) { return 1; }, 4), 0);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(lentry(sitop(), 0)[LE_STATE] & LS_WINDOW, 0);
}

// ---- relocation stress --------------------------------------------------------------------------------------

TEST_F(JwmTable, TheTableSurvivesTheHeapMovingAtEveryAllocation) {
    uint32_t was = DFLAGS;
    DFLAGS |= DF_STRESS;
    windows("eteet");
    jwm_removewindow(jwm_indexbyid(3), 1);
    open(JK_EDITOR);
    jwm_removewindow(jwm_indexbyid(1), 1);
    DFLAGS = was;
    EXPECT_EQ(ringids(), (std::vector<int32_t>{0, 3, 5, 4, 2}));
    for (int32_t w : {2, 3, 4, 5}) EXPECT_EQ(object(jwm_indexbyid(w)), 10 * (100 + w));
    ringsound();
    EXPECT_TRUE(sound());
}

// ---- lifecycle ------------------------------------------------------------------------------------------------

TEST_F(JwmTable, StartingBuildsAnEmptyTableAndTheSessionRegisters) {
    jwmsvc.sessioncreate = [] { jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 42, 0); };
    jwm_state(7);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(jwm_handlebyid(0), 42);
    EXPECT_EQ(jwm_table()[JT_MARKOWNER], JWM_NOMARK);
    open(JK_EDITOR);
    setvar(u"a", 1);
    kindword(look(u"a")) |= 1u << 16;
    // shutting down closes the bound editors without asking and releases the table
    modifiedtext = true;
    answer = JA_CANCEL;
    calls.clear();
    jwm_state(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"destroy 2 101"}));
    EXPECT_EQ(jwm_table(), nullptr);
    EXPECT_EQ(jwm.active, 0);
    jwm_state(7);
    EXPECT_EQ(jwm_table(), nullptr) << "nothing while inactive";
}

TEST_F(JwmTable, TheSessionsCaretIsKeptInItsRecord) {
    jwm_release();
    jwm_session(55);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(jwm.current, 0);
    jwm_setcaret(0, 4, 9);
    int32_t r, c;
    jwm_caret(0, &r, &c);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 9);
    // a new handle keeps the record
    jwm_session(56);
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(jwm_handlebyid(0), 56);
    jwm_caret(0, &r, &c);
    EXPECT_EQ(r, 4);
}

TEST_F(JwmTable, AFreshWorkspaceGivesTheSessionItsRecordBack) {
    jwm_init();
    jwm_session(55);
    open(JK_EDITOR);
    jwm_setcaret(0, 3, 3);
    wsfresh();
    // the session window outlives the workspace; the editor's record went with it
    EXPECT_EQ(jwm.count, 1);
    EXPECT_EQ(jwm_handlebyid(0), 55);
    EXPECT_EQ(jwm_indexbyid(1), -1);
    int32_t r, c;
    jwm_caret(0, &r, &c);
    EXPECT_EQ(r, 0);
    // a session window that has gone is not registered again
    jwm_session(0);
    wsfresh();
    EXPECT_EQ(jwm.count, 0);
    EXPECT_EQ(jwm_table(), nullptr);
}

}  // namespace
