// A line entered with trace: the first traditional function it calls that
// is not locked stops before its first line and a tracer is asked for on
// it; a line entered plainly runs through and asks for none.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/jwm.h"
#include "editor/jwmkeys.h"
#include "editor/tracer.h"
#include "state/callfn.h"
#include "sysfns/qmarks.h"

namespace {

std::vector<std::string> asked;   // the tracers asked for: "name@line"

class TraceLine : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        qmarks_init();
        asked.clear();
        jwm = jwm_startstate(true);
        jwmsvc = JwmWindowService{};
        for (JwmKindOps& k : jwmkinds) k = JwmKindOps{};
        tracer_init();
        joined = tracehooks;
        tracehooks = TraceHooks{};
        tracehooks.open = [](W* fn, int32_t, W line, int32_t) {
            W* name = si_fnname(P(*fn));
            std::u16string n = name ? std::u16string(symname(name), symnamelen(name)) : u"?";
            asked.push_back(std::string(n.begin(), n.end()) + "@" + std::to_string(line));
            return int32_t(-1);
        };
        jwm_newtable();
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 100, 0);
        jwm.current = 0;
        run(U"⎕FX 'r←f n' 'r←n+1' 'r←r×2'");
        run(U"⎕FX 'r←g n' 'r←f n' 'r←r+1'");
        run(U"⎕FX 'r←lk n' 'r←n'");
        kindword(P(symget(look(u"lk")))) |= FNK_LOCKED;
    }
    void TearDown() override {
        si_traceinto = false;
        jwm_release();
        tracehooks = joined;
        jwm = jwm_startstate(false);
        EditFixture::TearDown();
    }
    TraceHooks joined{};
};

struct TraceCase {
    const char* label;
    std::u32string line;
    bool traced;                      // entered with trace
    uint32_t error;                   // what running it ends with
    std::vector<std::string> asked;
    bool stillarmed;                  // no traditional function took the trace
};

class TraceLineRuns : public TraceLine, public ::testing::WithParamInterface<TraceCase> {};

TEST_P(TraceLineRuns, AsTheKeyLoopAsked) {
    const TraceCase& c = GetParam();
    // the request as the key loop leaves it, taken as the top level takes it
    jwm_tracerequested = c.traced;
    si_traceinto = jwm_taketracerequest();
    EXPECT_EQ(jwm_tracerequested, 0);
    EXPECT_EQ(runquiet(c.line.c_str()), c.error) << u8(c.line);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(si_traceinto, c.stillarmed);
    if (c.error == 1001) {
        // suspended before its first line, which has not run
        check(U"1=⊃⎕LC");
        check(U"0=⎕NC'zz'");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TraceLineRuns,
    ::testing::Values(
        TraceCase{"TracedStopsInTheFunction", U"zz←f 1", true, 1001, {"f@1"}, false},
        TraceCase{"PlainRunsThrough", U"zz←f 1", false, 0, {}, false},
        TraceCase{"OnlyTheOuterCallStops", U"zz←g 1", true, 1001, {"g@1"}, false},
        // the tracers of the stack come with it: the dfn's too
        TraceCase{"ADfnHandsItToTheFunctionItCalls", U"zz←{f ⍵}1", true, 1001, {"?@0", "f@1"}, false},
        TraceCase{"LockedFunctionRunsThrough", U"zz←lk 1", true, 0, {}, true},
        TraceCase{"NoFunctionCalled", U"zz←1+2", true, 0, {}, true}),
    [](const ::testing::TestParamInfo<TraceCase>& i) { return std::string(i.param.label); });

TEST_F(TraceLine, TheStoppedFunctionRunsOnWhenResumed) {
    si_traceinto = true;
    ASSERT_EQ(runquiet(U"zz←f 3"), 1001u);
    // the trace was taken once: resuming runs the rest without stopping again
    EXPECT_EQ(runquiet(U"→⎕LC"), 0u);
    check(U"zz≡8");
    EXPECT_EQ(asked, std::vector<std::string>{"f@1"});
}

}  // namespace
