// Wake-up semaphores: counts taken one at a time, and one wait over any
// number of them (a limit of 60 would leave the scheduler spinning); the
// deadline timer among them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pwake.h"

namespace {

struct WaitCase {
    const char* name;
    int64_t count;    // semaphores waited on
    int64_t posted;   // the one counted up
};
const WaitCase waitcases[] = {
    {"FirstOfOne", 1, 0},
    {"LastOfSixtyTwo", 62, 61},
    {"SixtyFifthOfSeventy", 70, 64},
    {"LastOfTwoHundred", 200, 199},
};

class WakeWait : public testing::TestWithParam<WaitCase> {
protected:
    std::vector<WakeHandle> h;
    void TearDown() override {
        for (WakeHandle x : h) pwake_close(x);
    }
};

TEST_P(WakeWait, ReturnsThePostedOneAndTakesItsCount) {
    const WaitCase& c = GetParam();
    for (int64_t i = 0; i < c.count; i++) {
        h.push_back(pwake_new());
        ASSERT_NE(h.back(), WAKE_NONE);
    }
    ASSERT_TRUE(pwake_post(h[size_t(c.posted)]));
    ASSERT_TRUE(pwake_post(h[size_t(c.posted)]));
    EXPECT_EQ(pwake_wait(h.data(), c.count, false), c.posted);
    // Two posts, two waits: the count went down by one each time.
    EXPECT_EQ(pwake_wait(h.data(), c.count, false), c.posted);
    ASSERT_TRUE(pwake_post(h[0]));
    EXPECT_EQ(pwake_wait(h.data(), c.count, false), 0);
}
INSTANTIATE_TEST_SUITE_P(Wake, WakeWait, testing::ValuesIn(waitcases),
                         [](const testing::TestParamInfo<WaitCase>& i) { return std::string(i.param.name); });

TEST(Wake, NothingToWaitOnFails) { EXPECT_EQ(pwake_wait(nullptr, 0, false), -1); }

// The deadline timer is ready once its time has passed, not before, and the
// wait takes that: a semaphore posted afterwards comes first.
TEST(WakeTimer, IsReadyWhenItsTimeHasPassed) {
    WakeHandle h[2] = {pwake_new(), pwake_newtimer()};
    ASSERT_NE(h[0], WAKE_NONE);
    ASSERT_NE(h[1], WAKE_NONE);
    // Timed by the fine clock: the coarse tick may lag by more than its
    // resolution on a loaded machine.  A system timer may end up to a
    // millisecond early by its own rounding.
    uint64_t start = pwake_tickus();
    ASSERT_TRUE(pwake_arm(h[1], 60));
    EXPECT_EQ(pwake_wait(h, 2, false), 1);
    EXPECT_GE(pwake_tickus() - start, 59000u);
    ASSERT_TRUE(pwake_post(h[0]));
    EXPECT_EQ(pwake_wait(h, 2, false), 0);
    pwake_close(h[0]);
    pwake_close(h[1]);
}

// A semaphore posted before a far deadline wins; arming again replaces the
// deadline.
TEST(WakeTimer, ArmingAgainReplacesTheDeadline) {
    WakeHandle h[2] = {pwake_newtimer(), pwake_new()};
    ASSERT_TRUE(pwake_arm(h[0], 100000));
    ASSERT_TRUE(pwake_post(h[1]));
    EXPECT_EQ(pwake_wait(h, 2, false), 1);
    ASSERT_TRUE(pwake_arm(h[0], 1));
    EXPECT_EQ(pwake_wait(h, 2, false), 0);
    pwake_close(h[0]);
    pwake_close(h[1]);
}

}  // namespace
