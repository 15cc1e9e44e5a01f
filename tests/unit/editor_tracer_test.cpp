// Tracer windows on frames suspended by running APL: which frames get a
// tracer, single trace following execution with one window, the window
// limit, and the tracer's commands (stepping a line, quitting, ED and its
// refusals, stop marks), with the window calls recorded.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editfixture.h"
#include "editor/editcmd.h"
#include "editor/editcursor.h"
#include "editor/editopen.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/tracecmd.h"
#include "editor/tracer.h"
#include "exec/startup.h"
#include "session/sesskeys.h"
#include "session/config.h"
#include "state/nsroot.h"
#include "state/thrquery.h"
#include "sysfns/qmarks.h"

namespace {

std::vector<std::string> calls;   // window calls, in order
struct Opened {
    int32_t alternate;
    W line;
    int32_t flags;
};
std::vector<Opened> opens;
struct Marked {
    W line, marks;
};
std::vector<Marked> marked;

std::string text8(const char32_t* t, size_t n) { return u8(std::u32string(t, n)); }

JwmWindowService recorder() {
    JwmWindowService s{};
    s.beep = [] { calls.push_back("beep"); };
    s.box = [](const char32_t* t, size_t n) { calls.push_back("box " + text8(t, n)); };
    s.show = [](W h, int32_t how) { calls.push_back("show " + std::to_string(h) + " " + std::to_string(how)); };
    s.destroy = [](int32_t kind, W h) { calls.push_back("destroy " + std::to_string(kind) + " " + std::to_string(h)); };
    return s;
}

// The opener the editor gives tracers: an edit object of the function in
// a window of handle 100 + its id, ten rows high.
int32_t openfake(W* fn, int32_t alternate, W line, int32_t flags) {
    opens.push_back({alternate, line, flags});
    ProtectedLocal obj;
    protpush(&obj, A(editobj_new(EDT_FUNCTION)));
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = si_ref(*fn);
    if (W* n = si_fnname(P(*fn))) eo(&obj.pocket)->name = si_ref(A(n));
    jedit_settext(&obj.pocket, NC_FN);
    slotrelease(&reg(REG_RIGHT).pocket);
    // the lines and marks as the editor's opening gives them
    jedit_openmarks(&obj.pocket, JK_TRACER);
    int32_t id = 0;
    while (jwm_indexbyid(id) >= 0) id++;
    eo(&obj.pocket)->rows = 10;
    eo(&obj.pocket)->cols = 40;
    eo(&obj.pocket)->window = 100 + id;
    int32_t got = jwm_newwindow(JK_TRACER, 0, 0, 0, 0, 0, 100 + id, obj.pocket);
    protdrop(&obj);
    return got;
}

class EditorTracer : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        qmarks_init();
        calls.clear();
        opens.clear();
        marked.clear();
        jwm = jwm_startstate(true);
        jwmsvc = recorder();
        for (JwmKindOps& k : jwmkinds) k = JwmKindOps{};
        tracer_init();
        joined = tracehooks;
        tracehooks = TraceHooks{};
        tracehooks.open = openfake;
        devconfig.singletrace = 0;
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        jwm.current = 0;
        // g calls h, which stops at its line 2; f stands alone
        run(U"⎕FX 'r←f n' 'r←n' 'r←r+1' 'r←r×2'");
        run(U"⎕FX 'r←g n' 'r←n' 'r←h r' 'r←r×2'");
        run(U"⎕FX 'r←h n' 'r←n' 'r←r+1'");
        run(U"2 ⎕STOP 'f' ⋄ 2 ⎕STOP 'h'");
    }
    void TearDown() override {
        jwm_release();
        jwmsvc = JwmWindowService{};
        tracehooks = joined;
        devconfig.singletrace = 0;
        jwm = jwm_startstate(false);
        EditFixture::TearDown();
    }
    TraceHooks joined{};   // the tracer's hooks as start-up leaves them

public:
    // Run a line that stops in a function.
    static void stopin(const std::u32string& line) { ASSERT_EQ(runquiet(line.c_str()), 1001u) << u8(line); }
    // The k-th call frame from the head (traditional functions only).
    static W* call(int k) {
        for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
            if (pclass(f) == FC_FUNCTION && pwords(f) == FNFRAMEWORDS && k-- == 0) return f;
        return nullptr;
    }
    static std::u16string fnname(W* frame) { return nameof(si_fnname(P(frame[FF_FN]))); }
    // A command in window id, through the window table as the key loop sends it.
    static int32_t command(int32_t id, int32_t code) {
        ProtectedLocal out;
        protpush(&out);
        int32_t r = jwm_docommand(jwm_indexbyid(id), code, &out.pocket);
        protdrop(&out);
        return r;
    }
    // What the edit object of window id holds: cursor line, tagged line, kind.
    struct View {
        W curline, taganchor, tagsize, tracerline;
        std::vector<std::u32string> lines;
    };
    static View view(int32_t id) {
        ProtectedLocal r;
        protpush(&r);
        editref_set(&r.pocket, jwm_indexbyid(id));
        EditObject* E = eo(&r.pocket);
        View v{E->curline, E->taganchor, E->tagsize, E->tracerline, {}};
        for (W i = 0; i < eo(&r.pocket)->linecount; i++) v.lines.push_back(textof(jedit_linetext(&r.pocket, i)));
        protdrop(&r);
        return v;
    }
    template <class F>
    static void withedit(int32_t id, F f) {
        ProtectedLocal r;
        protpush(&r);
        editref_set(&r.pocket, jwm_indexbyid(id));
        f(&r.pocket);
        protdrop(&r);
    }
    // A tracer opened on the function of frame f, as the editor opens one.
    static int32_t openfn(W* f, int32_t flags) {
        ProtectedLocal fn;
        protpush(&fn, si_ref(f[FF_FN]));
        W line = f[FF_LINE];
        int32_t id = openfake(&fn.pocket, 0, line, flags);
        protdrop(&fn);
        return id;
    }
    // Editors with handle 100 + id until the table holds n windows.
    static void filltable(int32_t n) {
        while (jwm.count < n) {
            int32_t id = 0;
            while (jwm_indexbyid(id) >= 0) id++;
            jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 100 + id, 0);
        }
    }
};

// ---- which frames get tracers ------------------------------------------------------------------------------

TEST_F(EditorTracer, EveryCallDownToTheSuspensionGetsItsOwnTracerAtItsLine) {
    stopin(U"g 5");
    ASSERT_EQ(fnname(call(0)), u"h");
    EXPECT_EQ(jade_opentrace(1), 1);
    ASSERT_EQ(opens.size(), 2u);
    int32_t hid = trace_id(call(0)), gid = trace_id(call(1));
    EXPECT_GT(hid, 0);
    EXPECT_GT(gid, 0);
    EXPECT_NE(hid, gid);
    EXPECT_EQ(jwm_kindbyid(hid), JK_TRACER);
    // each window shows its frame's line, tagged
    View h = view(hid), g = view(gid);
    EXPECT_EQ(h.lines[0], U"r←h n");
    EXPECT_EQ(g.lines[0], U"r←g n");
    EXPECT_EQ(h.curline, 2);
    EXPECT_EQ(h.taganchor, 2);
    EXPECT_EQ(h.tagsize, 1);
    EXPECT_EQ(g.curline, 2) << "g waits in its line 2 for h";
    EXPECT_EQ(opens[0].flags, 0) << "activated";
    // asked again, nothing more opens
    EXPECT_EQ(jade_opentrace(0), 0);
    EXPECT_EQ(opens.size(), 2u);
}

TEST_F(EditorTracer, TCOnTheSessionsBlankLineOpensATracerOnTheStoppedFunction) {
    stopin(U"f 1");
    ASSERT_NE(sesskeysvc.opentrace, nullptr) << "start-up gives the session its tracer opener";
    sesskeysvc.opentrace();
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].flags, 0) << "activated";
    int32_t id = trace_id(call(0));
    ASSERT_GT(id, 0);
    View v = view(id);
    EXPECT_EQ(v.lines[0], U"r←f n");
    EXPECT_EQ(v.curline, 2) << "the stopped line";
    EXPECT_EQ(v.taganchor, 2);
}

TEST_F(EditorTracer, AFrameWhoseNameHoldsAnotherValueShowsTheFunctionThatRuns) {
    stopin(U"f 1");
    run(U"⎕EX 'f' ⋄ f←3");
    jade_opentrace(0);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].alternate, 1);
    EXPECT_EQ(opens[0].flags, 8) << "not activated";
    View v = view(trace_id(call(0)));
    ASSERT_EQ(v.lines.size(), 4u);
    EXPECT_EQ(v.lines[2], U"r←r+1");
}

TEST_F(EditorTracer, RedefiningTheFunctionATracerShowsReloadsItsText) {
    stopin(U"f 1");
    jade_opentrace(0);
    int32_t id = trace_id(call(0));
    run(U"⎕FX 'r←f n' 'r←n-1'");
    jedit_foreach(symget(look(u"f")));
    EXPECT_EQ(view(id).lines, (std::vector<std::u32string>{U"r←f n", U"r←n-1"}));
}

// Windows there are, frames queued: whether the tracers open.
struct LimitCase {
    const char* what;
    int32_t windows;   // in the table, the session's among them
    int depth;         // traced calls, the innermost stopped
    bool single;
    bool limit;
};
class EditorTracerLimit : public EditorTracer, public testing::WithParamInterface<LimitCase> {};

TEST_P(EditorTracerLimit, OpensAllOrNone) {
    const LimitCase& c = GetParam();
    run(U"⎕FX 'r←d n' 'r←n' '→(n=1)/4' 'r←d n-1' 'r←r'");
    run(U"4 ⎕STOP 'd'");
    std::string n = std::to_string(c.depth);
    stopin(U"d " + std::u32string(n.begin(), n.end()));
    devconfig.singletrace = c.single;
    filltable(c.windows);
    calls.clear();
    volatile bool abandoned = true;
    if (fast_setjmp(toplevel_jmp) == 0) {
        jade_opentrace(1);
        abandoned = false;
    }
    EXPECT_EQ(abandoned, c.limit);
    EXPECT_EQ(calls, c.limit ? std::vector<std::string>{"box WINDOW LIMIT"} : std::vector<std::string>{});
    int32_t want = c.limit ? 0 : c.single ? 1 : c.depth;
    EXPECT_EQ(int32_t(opens.size()), want);
    EXPECT_EQ(jwm.count, c.windows + want);
    int traced = 0;
    for (int k = 0; W* f = call(k); k++) traced += trace_id(f) != 0;
    EXPECT_EQ(traced, want);
    ASSERT_NE(call(0), nullptr) << "the suspension stays";
    EXPECT_EQ(fsubkind(call(0)), FN_SUSPENDED);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTracerLimit,
    testing::Values(LimitCase{"ten frames over 250 windows pass the limit", 250, 10, false, true},
                    LimitCase{"ten frames filling the table to 256 open", 246, 10, false, false},
                    LimitCase{"single trace over 255 windows opens its one", 255, 10, true, false},
                    LimitCase{"single trace over a full table is the limit", 256, 3, true, true}),
    [](const testing::TestParamInfo<LimitCase>& i) { return casename(i.param.what, i.index); });

// ---- single trace ---------------------------------------------------------------------------------------------

TEST_F(EditorTracer, SingleTraceFollowsExecutionWithOneWindow) {
    devconfig.singletrace = 1;
    stopin(U"g 5");
    jade_opentrace(1);
    ASSERT_EQ(opens.size(), 1u);
    int32_t id = trace_id(call(0));
    EXPECT_EQ(trace_id(call(1)), 0) << "g waits without a window";
    EXPECT_EQ(view(id).lines[0], U"r←h n");
    // quitting h brings the one window back to g, suspended at its call of h
    EXPECT_EQ(command(id, CMD_QT), TD_DONE);
    ASSERT_EQ(fnname(call(0)), u"g");
    EXPECT_EQ(fsubkind(call(0)), FN_SUSPENDED);
    EXPECT_EQ(trace_id(call(0)), id);
    EXPECT_EQ(jwm.count, 2) << "the session and the one tracer";
    View g = view(id);
    EXPECT_EQ(g.lines[0], U"r←g n");
    EXPECT_EQ(g.curline, 2);
    EXPECT_EQ(opens.size(), 1u) << "no window opened for g";
    // and quitting g closes it
    EXPECT_EQ(command(id, CMD_QT), TD_DONE);
    EXPECT_EQ(jwm_indexbyid(id), -1);
    EXPECT_EQ(call(0), nullptr);
}

TEST_F(EditorTracer, TakeoverMovesAnOlderFramesTracerToTheNewFrame) {
    stopin(U"g 5");
    // a tracer on g only, as single trace leaves it before stepping into h
    devconfig.singletrace = 1;
    trace_setid(call(1), openfn(call(1), 0));
    int32_t id = trace_id(call(1));
    EXPECT_EQ(trace_takeover(call(0), 8), id);
    EXPECT_EQ(trace_id(call(0)), id);
    EXPECT_EQ(trace_id(call(1)), 0);
    EXPECT_EQ(view(id).lines[0], U"r←h n");
}

// Opening the tracers in single trace: the one window of an older frame
// moves to the new innermost frame instead of a second window opening.
TEST_F(EditorTracer, SingleTraceReusesTheOneWindowWhenACallStopsAgain) {
    tracehooks = joined;
    devconfig.singletrace = 1;
    stopin(U"g 5");
    ASSERT_EQ(jade_opentrace(1), 1);
    int32_t id = trace_id(call(0));
    ASSERT_GT(id, 0);
    // quitting h leaves the window on g; g runs its line 2 again into h's stop
    EXPECT_EQ(command(id, CMD_QT), TD_DONE);
    ASSERT_EQ(trace_id(call(0)), id);
    stopin(U"→⎕LC");
    ASSERT_EQ(fnname(call(0)), u"h");
    jade_opentrace(1);
    EXPECT_EQ(jwm.count, 2) << "the session and the one tracer";
    EXPECT_EQ(trace_id(call(0)), id);
    EXPECT_EQ(trace_id(call(1)), 0) << "g gave its window up";
    EXPECT_EQ(view(id).lines[0], U"r←h n");
}

// A tracer outside single trace is sized to its text; the one tracer of
// single trace takes the editor's size, as it shows one function after another.
TEST_F(EditorTracer, OnlyATracerOutsideSingleTraceIsSizedToItsText) {
    tracehooks = joined;
    W fitted = 0, full = 0;
    for (int single = 0; single < 2; single++) {
        devconfig.singletrace = single;
        stopin(U"h 5");
        ASSERT_EQ(jade_opentrace(1), 1);
        withedit(trace_id(call(0)), [&](W* ref) { (single ? full : fitted) = eo(ref)->reqrows; });
        run(U"→");
        jwm_closeall();
    }
    EXPECT_EQ(fitted, 3) << "h has three lines";
    EXPECT_GT(full, 3);
}

// BK and FD sent to a tracer by a remote IDE move the traced frame's line.
TEST_F(EditorTracer, RemoteBackAndForwardMoveTheTracedLine) {
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    ASSERT_GT(id, 0);
    ASSERT_EQ(call(0)[FF_LINE], 2);
    ProtectedLocal cell;
    protpush(&cell);
    EXPECT_FALSE(jwm_remotecommand(id, CMD_FD, &cell.pocket));
    EXPECT_EQ(call(0)[FF_LINE], 3);
    jwm_remotecommand(id, CMD_BK, &cell.pocket);
    jwm_remotecommand(id, CMD_BK, &cell.pocket);
    EXPECT_EQ(call(0)[FF_LINE], 1);
    protdrop(&cell);
}

// ---- stepping the line --------------------------------------------------------------------------------------

struct StepCase {
    const char* what;
    int32_t code;
    W from, to;
};
class EditorTracerStep : public EditorTracer, public testing::WithParamInterface<StepCase> {};

TEST_P(EditorTracerStep, MovesTheFramesLineAndShowsIt) {
    const StepCase& c = GetParam();
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    call(0)[FF_LINE] = c.from;
    EXPECT_EQ(command(id, c.code), TD_DONE);
    EXPECT_EQ(call(0)[FF_LINE], c.to);
    View v = view(id);
    EXPECT_EQ(v.curline, c.to);
    EXPECT_EQ(v.taganchor, c.to);
    EXPECT_EQ(v.tagsize, 1);
    EXPECT_TRUE(calls.empty()) << calls.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTracerStep,
                         testing::Values(StepCase{"BK goes back a line", CMD_BK, 2, 1},
                                         StepCase{"BK on line 0 goes to the last line", CMD_BK, 0, 3},
                                         StepCase{"FD skips a line", CMD_FD, 1, 2},
                                         StepCase{"FD on the last line stays", CMD_FD, 3, 3}),
                         [](const testing::TestParamInfo<StepCase>& i) { return casename(i.param.what, i.index); });

// Commands that act only in the tracer of the innermost call.
struct TopCase {
    const char* what;
    int32_t code;
};
class EditorTracerNotTop : public EditorTracer, public testing::WithParamInterface<TopCase> {};

TEST_P(EditorTracerNotTop, BeepsAndLeavesTheFrames) {
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t gid = trace_id(call(1));
    calls.clear();
    EXPECT_EQ(command(gid, GetParam().code), TD_DONE);
    EXPECT_EQ(calls, std::vector<std::string>{"beep"});
    EXPECT_EQ(fnname(call(0)), u"h");
    EXPECT_EQ(call(1)[FF_LINE], 2);
    EXPECT_EQ(call(0)[FF_LINE], 2);
    EXPECT_GE(jwm_indexbyid(gid), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTracerNotTop,
                         testing::Values(TopCase{"EP", CMD_EP}, TopCase{"BK", CMD_BK}, TopCase{"FD", CMD_FD},
                                         TopCase{"ER", CMD_ER}, TopCase{"TC", CMD_TC}),
                         [](const testing::TestParamInfo<TopCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorTracer, ERInTheStoppedTopFrameLetsALineRun) {
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    ProtectedLocal out;
    protpush(&out, A(mkint(7)));
    EXPECT_EQ(jwm_docommand(jwm_indexbyid(id), CMD_ER, &out.pocket), TD_RUN);
    EXPECT_EQ(out.pocket, 0) << "the out word is cleared";
    protdrop(&out);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EditorTracer, QTInAnOuterTracerQuitsDownFromThere) {
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t hid = trace_id(call(0)), gid = trace_id(call(1));
    EXPECT_EQ(command(gid, CMD_QT), TD_DONE);
    EXPECT_EQ(call(0), nullptr) << "h and g are gone";
    EXPECT_EQ(jwm_indexbyid(hid), -1);
    EXPECT_EQ(jwm_indexbyid(gid), -1);
    EXPECT_EQ(jwm.count, 1);
}

TEST_F(EditorTracer, EPInTheInnermostTracerQuitsItsFunction) {
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t hid = trace_id(call(0)), gid = trace_id(call(1));
    EXPECT_EQ(command(hid, CMD_EP), TD_DONE);
    ASSERT_EQ(fnname(call(0)), u"g");
    EXPECT_EQ(fsubkind(call(0)), FN_SUSPENDED) << "g is suspended where it called h";
    EXPECT_EQ(jwm_indexbyid(hid), -1);
    EXPECT_GE(jwm_indexbyid(gid), 0);
    EXPECT_EQ(jwm.current, jwm_indexbyid(gid)) << "g's tracer is activated";
}

// ---- ED ----------------------------------------------------------------------------------------------------

struct EdCase {
    const char* what;
    void (*prepare)(int32_t id);   // given the tracer of the innermost call
    int32_t window;                // 0 the innermost's tracer, 1 the next's
    W col;                         // of the cursor on the traced line
    const char* box;               // nullptr: accepted
};
class EditorTracerEd : public EditorTracer, public testing::WithParamInterface<EdCase> {};

TEST_P(EditorTracerEd, TurnsTheTracerIntoAnEditorOrSaysWhyNot) {
    const EdCase& c = GetParam();
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t id = trace_id(call(c.window));
    c.prepare(trace_id(call(0)));
    static W col;
    col = c.col;
    withedit(id, [](W* ref) { jedit_setcursor(ref, eo(ref)->curline, col); });
    calls.clear();
    int32_t r = command(id, CMD_ED);
    if (c.box) {
        EXPECT_EQ(r, TD_DONE);
        EXPECT_EQ(calls, std::vector<std::string>{std::string("box ") + c.box});
        EXPECT_EQ(jwm_kindbyid(id), JK_TRACER) << "the window stays a tracer";
        return;
    }
    EXPECT_EQ(r, TD_EDITOR);
    EXPECT_EQ(jwm_kindbyid(id), JK_EDITOR);
    EXPECT_EQ(view(id).tracerline, 3) << "closing returns to the tracer at line 2";
    EXPECT_EQ(view(id).tagsize, 0) << "the traced line is no longer tagged";
    EXPECT_EQ(int32_t((kindword(look(u"h")) & SYMK_WINDOW) >> 16), id) << "the window claims h";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTracerEd,
    testing::Values(EdCase{"column 0 of the stopped tracer edits its function", [](int32_t) {}, 0, 0, nullptr},
                    EdCase{"the cursor past the end of the line edits the function", [](int32_t) {}, 0, 40, nullptr},
                    EdCase{"a tracer of a call that is not on top", [](int32_t) {}, 1, 40,
                           "Can't Edit: Function is not at the top of the call stack"},
                    EdCase{"the name now holds another function",
                           [](int32_t) { ASSERT_EQ(runquiet(U"⎕EX 'h' ⋄ h←{⍵}"), 0u); }, 0, 0,
                           "Can't Edit: The value of the name has changed"},
                    EdCase{"an editor is open on the name",
                           [](int32_t) {
                               int32_t e = jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, 199, 0);
                               kindword(look(u"h")) |= uint32_t(e) << 16;
                           },
                           0, 0, "Can't Edit: Function is already being edited"},
                    EdCase{"the function was taken to an editor from another tracer",
                           [](int32_t id) {
                               // ED in a first tracer of h made it an editor on h
                               int32_t first = EditorTracer::openfn(EditorTracer::call(0), 8);
                               trace_setid(EditorTracer::call(0), first);
                               ASSERT_EQ(EditorTracer::command(first, CMD_ED), TD_EDITOR);
                               trace_setid(EditorTracer::call(0), id);
                           },
                           0, 0, "Can't Edit: Function is already being edited"}),
    [](const testing::TestParamInfo<EdCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorTracer, AnEditorMadeFromATracerStaysWhenItsFrameGoes) {
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    ASSERT_EQ(command(id, CMD_ED), TD_EDITOR);
    withedit(id, [](W* ref) { eo(ref)->modified = 1; });
    calls.clear();
    ASSERT_EQ(runquiet(U"→"), 0u);
    EXPECT_EQ(call(0), nullptr) << "the suspension is cleared";
    ASSERT_GE(jwm_indexbyid(id), 0);
    EXPECT_EQ(jwm_kindbyid(id), JK_EDITOR);
    EXPECT_TRUE(calls.empty()) << calls.front();
}

TEST_F(EditorTracer, EDOnANameInTheTextEditsThatName) {
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t id = trace_id(call(1));
    static int asked;
    asked = 0;
    tracehooks.editname = [](W*) { return ++asked; };
    // g's line 2 is "r←h r": the cursor on h
    withedit(id, [](W* ref) { jedit_setcursor(ref, 2, 2); });
    EXPECT_EQ(command(id, CMD_ED), TD_EDITOR);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(jwm_kindbyid(id), JK_TRACER);
}

TEST_F(EditorTracer, AnEditorTurningBackIntoItsTracerShowsTheFunctionAgainWithItsStops) {
    stopin(U"h 5");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    std::vector<std::u32string> traced = view(id).lines;
    ASSERT_EQ(command(id, CMD_ED), TD_EDITOR);
    // edits never fixed, and the marks gone from the lines
    withedit(id, [](W* ref) {
        jedit_deletelines(ref, 1, 1, 0);
        for (W i = 0; i < eo(ref)->linecount; i++) eline(ref, i)->flags &= ~(W(LF_MARKS) | EL_STOPPABLE);
    });
    withedit(id, [](W* ref) { EXPECT_EQ(jedit_close(ref), 0); });
    EXPECT_EQ(jwm_kindbyid(id), JK_TRACER);
    EXPECT_EQ(view(id).lines, traced);
    withedit(id, [](W* ref) {
        for (W i = 0; i < eo(ref)->linecount; i++) EXPECT_EQ(eline(ref, i)->flags & EL_STOPPABLE, EL_STOPPABLE) << i;
        EXPECT_EQ(eline(ref, 2)->flags & LF_MARKS, LF_STOP) << "h stops at line 2";
        EXPECT_EQ(eline(ref, 1)->flags & LF_MARKS, 0);
    });
}

// ---- tracers through the editor's own opening and marks ----------------------------------------------------

TEST_F(EditorTracer, ATracerOpenedByTheEditorShowsTheStopsAndBPSetsOneAtOnce) {
    tracehooks = joined;
    stopin(U"h 5");
    ASSERT_EQ(jade_opentrace(1), 1);
    int32_t id = trace_id(call(0));
    ASSERT_GT(id, 0);
    EXPECT_EQ(jwm_kindbyid(id), JK_TRACER);
    EXPECT_EQ(view(id).lines.size(), 3u);
    withedit(id, [](W* ref) {
        for (W i = 0; i < eo(ref)->linecount; i++) EXPECT_EQ(eline(ref, i)->flags & EL_STOPPABLE, EL_STOPPABLE) << i;
        EXPECT_EQ(eline(ref, 2)->flags & LF_MARKS, LF_STOP) << "h stops at line 2";
        jedit_setcursor(ref, 1, 0);
    });
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    run(U"zz←1 2≡⎕STOP'h'");
    EXPECT_EQ(pock_intat(P(symget(look(u"zz"))), 0, -1), 1) << "the stop set in the tracer is the function's";
    withedit(id, [](W* ref) { EXPECT_EQ(eline(ref, 1)->flags & LF_MARKS, LF_STOP); });
    // BP again takes it off
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    run(U"zz←(,2)≡⎕STOP'h'");
    EXPECT_EQ(pock_intat(P(symget(look(u"zz"))), 0, -1), 1);
}

// A tracer of a call that waits (g under the stopped h) marks the call's
// own copy of the function: the stop holds when the call reaches the line.
TEST_F(EditorTracer, BPInTheTracerOfAWaitingCallStopsThatCallAtTheLine) {
    tracehooks = joined;
    stopin(U"g 5");
    ASSERT_EQ(jade_opentrace(1), 1);
    int32_t id = trace_id(call(1));
    ASSERT_GT(id, 0);
    ASSERT_EQ(fnname(call(1)), u"g");
    withedit(id, [](W* ref) { jedit_setcursor(ref, 3, 0); });
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    withedit(id, [](W* ref) { EXPECT_EQ(eline(ref, 3)->flags & LF_MARKS, LF_STOP); });
    // h runs on from its stop and returns; g stops before its line 3
    ASSERT_EQ(runquiet(U"→⎕LC"), 1001u);
    ASSERT_EQ(fnname(call(0)), u"g");
    EXPECT_EQ(call(0)[FF_LINE], 3);
    EXPECT_EQ(fsubkind(call(0)), FN_SUSPENDED);
}

// A mark set in the tracer of a call that is not stopped there is kept to
// that call's own copy of the function: the name's function (and its
// ⎕STOP) stays as it was, and the call stops at the line when it gets there.
struct FrameMarkCase {
    const char* what;
    const char32_t* stop;     // the line that stops
    const char32_t* after;    // run once it has stopped
    int call;                 // the traced call, from the innermost
    W line;                   // BP there in its tracer
    const char32_t* name;     // the name's stops, unchanged
    const char16_t* fn;       // the name of the call's function
};
class EditorTracerFrameMark : public EditorTracer, public testing::WithParamInterface<FrameMarkCase> {};

// The marks of line of the function the frame runs (a dfn's call runs its own record).
W framemarkat(W* f, W line) {
    ProtectedLocal fn;
    protpush(&fn, si_ref(trace_fnof(f)));
    ProtectedLocal v;
    protpush(&v, A(lineflags_get(&fn.pocket)));
    W m = pock_intat(P(v.pocket), UW(line), -1);
    protdrop(&v);
    protdrop(&fn);
    return m;
}

TEST_P(EditorTracerFrameMark, KeepsTheStopToTheCall) {
    const FrameMarkCase& c = GetParam();
    tracehooks = joined;
    run(U"⎕FX 'r←k n' 'r←n' '→(n=0)⍴5' 'r←k n-1' '→0' 'r←h r'");
    stopin(c.stop);
    if (*c.after) run(c.after);
    ASSERT_EQ(jade_opentrace(1), 1);
    ASSERT_EQ(fnname(call(c.call)), c.fn);
    int32_t id = trace_id(call(c.call));
    ASSERT_GT(id, 0);
    withedit(id, [&](W* ref) {
        EXPECT_EQ(trace_isstopped(ref), 0);
        jedit_setcursor(ref, c.line, 0);
    });
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    check(c.name);
    EXPECT_EQ(framemarkat(call(c.call), c.line), LF_STOP) << "the call's copy carries it";
    withedit(id, [&](W* ref) { EXPECT_EQ(eline(ref, c.line)->flags & LF_MARKS, LF_STOP); });
    // the newer call goes back into the copy where it left its caller
    W* newer = call(c.call - 1);
    EXPECT_EQ(newer[FF_CODE], P(call(c.call)[FF_FN])[FP_CODE]);
    // run on: the call stops at the line
    ASSERT_EQ(runquiet(U"→⎕LC"), 1001u);
    EXPECT_EQ(fnname(call(0)), c.fn);
    EXPECT_EQ(call(0)[FF_LINE], c.line);
    check(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTracerFrameMark,
    testing::Values(
        FrameMarkCase{"a call waiting for the stopped one", U"g 5", U"", 1, 3, U"⍬≡⎕STOP'g'", u"g"},
        // fixed again, the calls run the new definition, which the name holds
        FrameMarkCase{"a call of a function fixed since", U"g 5", U"⎕FX 'r←g n' 'r←n' 'r←h r' 'r←r×2'", 1, 3,
                      U"⍬≡⎕STOP'g'", u"g"},
        // the outer of two calls of k: the inner one goes on without the stop
        FrameMarkCase{"the outer call of a recursion", U"k 1", U"", 2, 4, U"⍬≡⎕STOP'k'", u"k"}),
    [](const testing::TestParamInfo<FrameMarkCase>& i) { return casename(i.param.what, i.index); });

// The same for the calls of dfns: a dfn's call keeps the mark to its own
// copy of the lines, and a dfn nested in it (which runs in the lines of its
// enclosing call) to that call's copy, which it shares.
struct DfnFrameMarkCase {
    const char* what;
    const char32_t* def;    // fixed as dd
    const char32_t* stop;   // the line that stops (in h)
    int call;               // the traced dfn call, from the innermost
    W line;                 // BP there in its tracer
    int stopsin;            // the dfn call that stops at the line, from the innermost left
    int calls;              // the dfn calls left then
    const char32_t* result; // zz once run on to the end
};
class EditorTracerDfnFrameMark : public EditorTracer, public testing::WithParamInterface<DfnFrameMarkCase> {
public:
    // The k-th dfn call from the head.
    static W* dfncall(int k) {
        for (W* f = sitop(); f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
            if (hastag(f, TAG_DFN) && k-- == 0) return f;
        return nullptr;
    }
};

TEST_P(EditorTracerDfnFrameMark, KeepsTheStopToTheCall) {
    const DfnFrameMarkCase& c = GetParam();
    tracehooks = joined;
    run(U"⎕FX " + std::u32string(c.def));
    stopin(c.stop);
    ASSERT_EQ(jade_opentrace(1), 1);
    ASSERT_NE(dfncall(c.call), nullptr);
    int32_t id = trace_id(dfncall(c.call));
    ASSERT_GT(id, 0);
    withedit(id, [&](W* ref) {
        EXPECT_EQ(trace_isstopped(ref), 0);
        jedit_setcursor(ref, c.line, 0);
    });
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    check(U"⍬≡⎕STOP'dd'");
    withedit(id, [&](W* ref) { EXPECT_EQ(eline(ref, c.line)->flags & LF_MARKS, LF_STOP); });
    EXPECT_EQ(framemarkat(dfncall(c.call), c.line), LF_STOP) << "the call's copy carries it";
    // h returns into the copy, and the call stops at the line
    ASSERT_EQ(runquiet(U"→⎕LC"), 1001u);
    ASSERT_TRUE(hastag(sitop(), TAG_DFN));
    EXPECT_EQ(trace_lineof(dfncall(c.stopsin)), c.line);
    EXPECT_TRUE(trace_suspended(dfncall(0)));
    int n = 0;
    while (dfncall(n)) n++;
    EXPECT_EQ(n, c.calls);
    check(U"⍬≡⎕STOP'dd'");
    ASSERT_EQ(runquiet(U"→⎕LC"), 0u);
    check(U"zz≡" + std::u32string(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTracerDfnFrameMark,
    testing::Values(
        DfnFrameMarkCase{"a dfn waiting for a stopped function", U"'dd←{' 'a←h ⍵' 'a+1' '}'", U"zz←dd 1", 0, 2, 0, 1, U"3"},
        // the nested dfn waits in its line 2 for h
        DfnFrameMarkCase{"a dfn nested in a dfn", U"'dd←{' 'a←{' 'b←h ⍵' 'b+1' '}⍵' 'a×2' '}'", U"zz←dd 1", 0, 3, 0,
                         2, U"6"},
        DfnFrameMarkCase{"the enclosing call of a nested dfn", U"'dd←{' 'a←{' 'b←h ⍵' 'b+1' '}⍵' 'a×2' '}'",
                         U"zz←dd 1", 1, 5, 0, 1, U"6"},
        // the mark in the enclosing call's tracer holds in the nested dfn, which runs its lines
        DfnFrameMarkCase{"a nested line from the enclosing call", U"'dd←{' 'a←{' 'b←h ⍵' 'b+1' '}⍵' 'a×2' '}'",
                         U"zz←dd 1", 1, 3, 0, 2, U"6"},
        // the outer of three calls of dd: the inner two go on without the stop
        DfnFrameMarkCase{"the outer call of a recursion", U"'dd←{' '⍵=0:h 1' 'r←dd ⍵-1' 'r+1' '}'", U"zz←dd 2", 2, 3, 0,
                         1, U"4"},
        // the outer call goes on in its copy when the inner ones return: the dfn
        // written there after them stops, the inner calls' did not
        DfnFrameMarkCase{"a dfn made once a recursion returned", U"'dd←{' '⍵=0:h 1' 'r←dd ⍵-1' '{' '⍵+1' '}r' '}'",
                         U"zz←dd 2", 2, 4, 0, 2, U"4"}),
    [](const testing::TestParamInfo<DfnFrameMarkCase>& i) { return casename(i.param.what, i.index); });

// A mark set in the tracer of a stopped call goes into the function its
// name holds, and the call runs on in that very function: it stops at the
// line, and its name still holds what it runs.
struct StoppedMarkCase {
    const char* what;
    const char32_t* later;   // stopped in the session after the tracer opened ("" none)
    int resumes;             // →⎕LC that end without a stop before the call reaches the line
};
class EditorTracerStoppedMark : public EditorTracer, public testing::WithParamInterface<StoppedMarkCase> {};

TEST_P(EditorTracerStoppedMark, StopsTheCallAtTheLine) {
    const StoppedMarkCase& c = GetParam();
    tracehooks = joined;
    stopin(U"f 1");
    ASSERT_EQ(jade_opentrace(1), 1);
    int32_t id = trace_id(call(0));
    if (*c.later) stopin(c.later);
    withedit(id, [](W* ref) {
        EXPECT_EQ(trace_isstopped(ref), 1);
        jedit_setcursor(ref, 3, 0);
    });
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    check(U"2 3≡⎕STOP'f'");
    W* f = nullptr;
    for (int k = 0; (f = call(k)) && fnname(f) != u"f"; k++) {}
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[FF_FN], symget(look(u"f"))) << "the call runs what its name holds";
    for (int i = 0; i < c.resumes; i++) ASSERT_EQ(runquiet(U"→⎕LC"), 0u);
    ASSERT_EQ(runquiet(U"→⎕LC"), 1001u);
    EXPECT_EQ(fnname(call(0)), u"f");
    EXPECT_EQ(call(0)[FF_LINE], 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTracerStoppedMark,
                         testing::Values(StoppedMarkCase{"the innermost stopped call", U"", 0},
                                         StoppedMarkCase{"a call stopped under a later stop", U"h 5", 1}),
                         [](const testing::TestParamInfo<StoppedMarkCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorTracer, ATracerShowsTheStopsOfTheCallItTracesNotOnlyTheNames) {
    tracehooks = joined;
    // g runs with a stop on line 3; the name's copy then loses it
    run(U"3 ⎕STOP 'g'");
    stopin(U"g 5");
    run(U"⍬ ⎕STOP 'g'");
    ASSERT_EQ(jade_opentrace(1), 1);
    int32_t id = trace_id(call(1));
    ASSERT_GT(id, 0);
    withedit(id, [](W* ref) {
        EXPECT_EQ(eline(ref, 3)->flags & LF_MARKS, LF_STOP) << "the running call still stops there";
        EXPECT_EQ(eline(ref, 2)->flags & LF_MARKS, 0);
    });
    // and it does stop there, though the name's g has no stop
    ASSERT_EQ(runquiet(U"→⎕LC"), 1001u);
    EXPECT_EQ(fnname(call(0)), u"g");
    EXPECT_EQ(call(0)[FF_LINE], 3);
    run(U"zz←⍬≡⎕STOP'g'");
    EXPECT_EQ(pock_intat(P(symget(look(u"zz"))), 0, -1), 1);
}

TEST_F(EditorTracer, EDOnANameInATracerOpensAnEditorOnIt) {
    tracehooks = joined;
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t id = trace_id(call(1));
    int32_t before = jwm.count;
    // g's line 2 is "r←h r": the cursor just behind h
    withedit(id, [](W* ref) { jedit_setcursor(ref, 2, 3); });
    // through the session's edit entry, with no line running
    editopen_init();
    // (a trap's line that an earlier test of the process ran leaves reqline set)
    int32_t wasinexec = inexec;
    uint8_t wasreqline = reqline;
    inexec = 0;
    reqline = 0;
    EXPECT_EQ(command(id, CMD_ED), TD_EDITOR);
    inexec = wasinexec;
    reqline = wasreqline;
    editopen_leave();
    EXPECT_EQ(jwm.count, before + 1);
    int32_t claim = int32_t((kindword(look(u"h")) & SYMK_WINDOW) >> 16);
    EXPECT_EQ(jwm_kindbyid(claim), JK_EDITOR) << "an editor claims h";
    EXPECT_EQ(jwm_kindbyid(id), JK_TRACER);
}

// ---- marks ---------------------------------------------------------------------------------------------------

TEST_F(EditorTracer, BPTogglesTheStopOfTheCurrentLineThroughTheMarks) {
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    tracehooks.setlinemarks = [](W*, W line, W marks) { marked.push_back({line, marks}); };
    withedit(id, [](W* ref) {
        eline(ref, 1)->flags |= LF_TRACE;
        jedit_setcursor(ref, 1, 0);
    });
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].line, 1);
    EXPECT_EQ(marked[0].marks, LF_TRACE | LF_STOP) << "the trace mark stays";
    // a line that cannot carry a stop
    withedit(id, [](W* ref) {
        eline(ref, 3)->flags &= ~EL_STOPPABLE;
        jedit_setcursor(ref, 3, 0);
    });
    EXPECT_EQ(command(id, CMD_BP), TD_DONE);
    EXPECT_EQ(marked.size(), 1u);
}

TEST_F(EditorTracer, MarksWithoutTheMarksCodeChangeOnlyTheLines) {
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    withedit(id, [](W* ref) {
        jedit_markschanged(ref, 0);
        eline(ref, 0)->flags |= LF_MONITOR;
        eline(ref, 3)->flags |= LF_STOP | LF_TRACE;
        // (line 2 shows f's own stop)
        jedit_setcursor(ref, 1, 0);
    });
    command(id, CMD_BP);
    withedit(id, [](W* ref) {
        EXPECT_EQ(eline(ref, 1)->flags & LF_MARKS, LF_STOP);
        EXPECT_EQ(eo(ref)->markschanged, 1);
    });
    command(id, CMD_CB);
    withedit(id, [](W* ref) {
        for (W i = 0; i < eo(ref)->linecount; i++) EXPECT_EQ(eline(ref, i)->flags & LF_MARKS, 0) << i;
        EXPECT_NE(eline(ref, 1)->flags & EL_STOPPABLE, 0) << "the line can still carry a stop";
    });
}

TEST_F(EditorTracer, ClearingAllMarksCountsAndClearsWhatEachWindowHeld) {
    stopin(U"g 5");
    jade_opentrace(1);
    withedit(trace_id(call(0)), [](W* ref) {
        eline(ref, 0)->flags |= LF_STOP | LF_MONITOR;
        eline(ref, 1)->flags |= LF_STOP;
    });
    withedit(trace_id(call(1)), [](W* ref) { eline(ref, 2)->flags |= LF_TRACE; });
    // h's tracer shows h's stop on line 2 as well; the functions' own marks
    // (f's and h's stops on line 2) are counted with the windows'
    TsmCounts c = cleartsm();
    EXPECT_EQ(c.trace, 1);
    EXPECT_EQ(c.stop, 5);
    EXPECT_EQ(c.monitor, 1);
    for (int k = 0; k < 2; k++)
        withedit(trace_id(call(k)), [](W* ref) {
            for (W i = 0; i < eo(ref)->linecount; i++) EXPECT_EQ(eline(ref, i)->flags & LF_MARKS, 0);
        });
}

TEST_F(EditorTracer, AStoppedDfnGetsATracerInItsWindowByteAndQTLeavesIt) {
    run(U"⎕FX 'dd←{' 'a←⍵' 'a+1' '}'");
    run(U"2 ⎕STOP 'dd'");
    stopin(U"dd 1");
    ASSERT_TRUE(hastag(sitop(), TAG_DFN));
    EXPECT_EQ(jade_opentrace(1), 1);
    int32_t id = trace_id(sitop());
    ASSERT_GT(id, 0);
    EXPECT_EQ(dfntracer(sitop()), id);
    View v = view(id);
    EXPECT_EQ(v.lines[0], U"dd←{");
    EXPECT_EQ(v.curline, 2);
    EXPECT_EQ(v.taganchor, 2);
    withedit(id, [](W* ref) { EXPECT_EQ(trace_isstopped(ref), 1) << "the suspended dfn is stopped"; });
    EXPECT_EQ(command(id, CMD_QT), TD_DONE);
    EXPECT_EQ(jwm_indexbyid(id), -1);
    EXPECT_FALSE(sitop() && hastag(sitop(), TAG_DFN)) << "the dfn is left";
}

// BK and FD in the tracer of a stopped dfn move the line it goes on from,
// as they do a traditional function's.
struct DfnStepCase {
    const char* what;
    int32_t code;
    const char32_t* stops;   // the dfn's stops
    W from, to;              // its line: stopped at, then moved to
    uint32_t resumed;        // →⎕LC then: 1001 stopped again, 0 done
    const char32_t* result;  // the expression true after it
};
class EditorTracerDfnStep : public EditorTracer, public testing::WithParamInterface<DfnStepCase> {};

TEST_P(EditorTracerDfnStep, MovesTheLineTheDfnGoesOnFrom) {
    const DfnStepCase& c = GetParam();
    run(U"⎕FX 'dd←{' 'a←⍵' 'zz←a+1' 'zz×2' '}'");
    run(std::u32string(c.stops) + U" ⎕STOP 'dd'");
    run(U"zz←0");
    stopin(U"dd 1");
    ASSERT_TRUE(hastag(sitop(), TAG_DFN));
    ASSERT_EQ(jade_opentrace(1), 1);
    int32_t id = trace_id(sitop());
    ASSERT_EQ(trace_lineof(sitop()), c.from);
    EXPECT_EQ(command(id, c.code), TD_DONE);
    EXPECT_EQ(trace_lineof(sitop()), c.to);
    EXPECT_EQ(view(id).taganchor, c.to);
    EXPECT_EQ(runquiet(U"→⎕LC"), c.resumed);
    check(c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorTracerDfnStep,
    testing::Values(
        // back to line 1: line 1 runs again and the stop on line 2 holds once more
        DfnStepCase{"BK goes back a line", CMD_BK, U"2", 2, 1, 1001u, U"(zz≡0)∧2=⎕LC[1]"},
        // past line 2: zz is never set by it
        DfnStepCase{"FD skips a line", CMD_FD, U"2", 2, 3, 0u, U"zz≡0"}),
    [](const testing::TestParamInfo<DfnStepCase>& i) { return casename(i.param.what, i.index); });

// ---- resuming -----------------------------------------------------------------------------------------------

class EditorTracerResume : public EditorTracer, public testing::WithParamInterface<TopCase> {};

TEST_P(EditorTracerResume, LetsTheStoppedCallRunAndClosesTheTracers) {
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t hid = trace_id(call(0)), gid = trace_id(call(1));
    ASSERT_NE(runningthread(), nullptr);
    runningthread()[THR_STATE] = THS_SUSPENDED;   // as the session leaves a stopped thread
    EXPECT_EQ(command(hid, GetParam().code), TD_RUN);
    EXPECT_EQ(fsubkind(call(0)), FN_RUNNING) << "h runs again from its line";
    EXPECT_EQ(call(0)[FF_LINE], 2);
    EXPECT_EQ(jwm_indexbyid(hid), -1);
    EXPECT_EQ(jwm_indexbyid(gid), -1);
    EXPECT_EQ(trace_id(call(0)), 0);
    EXPECT_EQ(trace_id(call(1)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTracerResume, testing::Values(TopCase{"RM", CMD_RM}, TopCase{"MA", CMD_MA}),
                         [](const testing::TestParamInfo<TopCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorTracer, RDOnlyRepaintsTheTracer) {
    static int repaints;
    repaints = 0;
    edithooks.invalidate = [](W*) { repaints++; };
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    std::vector<std::u32string> before = view(id).lines;
    repaints = 0;
    EXPECT_EQ(command(id, CMD_RD), TD_DONE);
    EXPECT_GE(repaints, 1);
    EXPECT_EQ(view(id).lines, before);
    EXPECT_EQ(jwm_kindbyid(id), JK_TRACER);
}

TEST_F(EditorTracer, MonitorAllMarksEveryLineOfAFunctionWindowForTheFix) {
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    jedit_monitorall(jwm_handlebyid(id), 1);
    withedit(id, [](W* ref) {
        for (W i = 0; i < eo(ref)->linecount; i++) EXPECT_NE(eline(ref, i)->flags & LF_MONITOR, 0) << i;
        EXPECT_EQ(eo(ref)->markschanged, 1) << "fixing writes the marks";
        EXPECT_EQ(eo(ref)->modified & 1, 1);
    });
    jedit_monitorall(jwm_handlebyid(id), 0);
    withedit(id, [](W* ref) {
        for (W i = 0; i < eo(ref)->linecount; i++) EXPECT_EQ(eline(ref, i)->flags & LF_MONITOR, 0) << i;
        // a window of another type is left alone
        eo(ref)->edittype = EDT_CHARARRAY;
    });
    jedit_monitorall(jwm_handlebyid(id), 1);
    withedit(id, [](W* ref) { EXPECT_EQ(eline(ref, 0)->flags & LF_MONITOR, 0); });
}

// Whether a tracer takes the focus.
struct ActivateCase {
    const char* what;
    bool iconic;
    bool nohandle;
    int32_t answer;
};
class EditorTracerActivate : public EditorTracer, public testing::WithParamInterface<ActivateCase> {};

TEST_P(EditorTracerActivate, RefusesAWindowThatCannotShow) {
    const ActivateCase& c = GetParam();
    static bool iconic;
    iconic = c.iconic;
    jwmsvc.query = [](W, int32_t what) { return int32_t(what == JQ_ICONIC && iconic); };
    stopin(U"f 1");
    jade_opentrace(1);
    int32_t id = trace_id(call(0));
    if (c.nohandle) jwm_record(jwm_indexbyid(id))[JR_HWND] = 0;
    withedit(id, [](W* ref) { eo(ref)->repaint = 0; });
    EXPECT_EQ(jwm_canactivate(jwm_indexbyid(id)), c.answer);
    withedit(id, [&](W* ref) { EXPECT_EQ(eo(ref)->repaint, c.answer == 0) << "a repaint is asked only when it takes the focus"; });
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorTracerActivate,
                         testing::Values(ActivateCase{"a shown tracer", false, false, 0},
                                         ActivateCase{"a minimised tracer", true, false, -1},
                                         ActivateCase{"a tracer without its window", false, true, -1}),
                         [](const testing::TestParamInfo<ActivateCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorTracer, LeavingATracerWhoseFrameRunsAsksARepaint) {
    stopin(U"g 5");
    jade_opentrace(1);
    int32_t hid = trace_id(call(0)), gid = trace_id(call(1));
    withedit(hid, [](W* ref) {
        eo(ref)->repaint = 0;
        EXPECT_EQ(trace_leave(ref), 1) << "h is stopped";
        EXPECT_EQ(eo(ref)->repaint, 0);
    });
    withedit(gid, [](W* ref) {
        eo(ref)->repaint = 0;
        EXPECT_EQ(trace_leave(ref), 0) << "g runs, waiting for h";
        EXPECT_EQ(eo(ref)->repaint, 1);
    });
}

}  // namespace
