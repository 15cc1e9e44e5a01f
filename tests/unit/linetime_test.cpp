// The line-time marks of function frames across a workspace save: relative
// to the clocks before saving, absolute again after.
#include <gtest/gtest.h>

#include "memory/valframe.h"
#include "state/siwalk.h"
#include "state/stack.h"
#include "threadfixture.h"

namespace {

uint64_t cpuclock, wallclock;
uint64_t cpunow() { return cpuclock; }
uint64_t wallnow() { return wallclock; }

class LineTime : public ThreadWs {
protected:
    void SetUp() override {
        ThreadWs::SetUp();
        sihooks.cputime = cpunow;
        sihooks.elapsed = wallnow;
    }
    // A running function frame with these marks at the head.
    static W* frame(W cpu0, W cpu, W wall0, W wall) {
        si_pushfn(FN_RUNNING);
        W* f = sitop();
        f[FF_CPU0] = cpu0;
        f[FF_CPU] = cpu;
        f[FF_ELAPSED0] = wall0;
        f[FF_ELAPSED] = wall;
        return f;
    }
    static void rebase(bool tosave) {
        si_rebasemarks(tosave);
        si_foreach(si_rebaseframe, nullptr);
    }
};

struct MarkCase {
    const char* name;
    W cpu0, cpu, wall0, wall;        // the marks before saving, at clocks 1000 and 5000
    W savedcpu0, savedcpu, savedwall0, savedwall;
};
const MarkCase markcases[] = {
    {"BothMarked", 900, 950, 4000, 4500, -100, -50, -1000, -500},
    {"NoCpuMarks", 0, 0, 4000, 4800, 0, 0, -1000, -200},
    {"MarkAtTheClockBecomesOne", 1000, 999, 5000, 5000, 1, -1, 0, 0},
};
class Marks : public LineTime, public testing::WithParamInterface<MarkCase> {};

TEST_P(Marks, BecomeRelativeForTheSaveAndAbsoluteAfter) {
    const MarkCase& c = GetParam();
    frame(c.cpu0, c.cpu, c.wall0, c.wall);
    cpuclock = 1000;
    wallclock = 5000;
    rebase(true);
    W* f = sitop();
    EXPECT_EQ(f[FF_CPU0], c.savedcpu0);
    EXPECT_EQ(f[FF_CPU], c.savedcpu);
    EXPECT_EQ(f[FF_ELAPSED0], c.savedwall0);
    EXPECT_EQ(f[FF_ELAPSED], c.savedwall);
    // Loaded later: the time that went by before the save stays behind the mark.
    cpuclock = 70000;
    wallclock = 90000;
    rebase(false);
    f = sitop();
    EXPECT_EQ(f[FF_CPU], c.savedcpu ? 70000 + c.savedcpu : 0);
    EXPECT_EQ(f[FF_ELAPSED], 90000 + c.savedwall);
    si_pop();
}
INSTANTIATE_TEST_SUITE_P(LineTime, Marks, testing::ValuesIn(markcases),
                         [](const testing::TestParamInfo<MarkCase>& i) { return std::string(i.param.name); });

TEST_F(LineTime, OnlyFunctionFramesChange) {
    frame(10, 20, 30, 40);
    W* v = si_pushframe(MK_VALUE, 4, 0);
    v[5] = 10;
    v[6] = 20;
    cpuclock = wallclock = 5;
    rebase(true);
    EXPECT_EQ(sitop()[5], 10);
    EXPECT_EQ(sitop()[6], 20);
    si_pop();
    EXPECT_EQ(sitop()[FF_CPU], 15);
    si_pop();
}

}  // namespace
