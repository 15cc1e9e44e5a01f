// The thread queries of the debugger windows: states and their texts, pause
// and interrupt marks, the thread to run next, a thread's newest frame.
#include <gtest/gtest.h>

#include <string>

#include "memory/memory.h"
#include "state/stack.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "state/thrquery.h"
#include "threadfixture.h"

namespace {

class ThreadQuery : public ThreadWs {
protected:
    void SetUp() override {
        ThreadWs::SetUp();
        thr_setslice(0);
        ASSERT_EQ(runquiet(U"⎕FX 'r←w x' 'r←⎕TGET x'"), 0u);
    }
    void TearDown() override {
        runquiet(U"⎕TKILL ⎕TNUMS~0");
        ThreadWs::TearDown();
    }
    static std::u16string text(const char16_t* t) { return t; }
};

TEST_F(ThreadQuery, StatesAndTheirTexts) {
    ASSERT_EQ(runquiet(U"t←w&1"), 0u);
    EXPECT_EQ(thr_state(1), 13);
    EXPECT_EQ(thr_state(99), -1);
    EXPECT_EQ(text(thr_statetext(1)), u"Pending");
    EXPECT_EQ(text(thr_statetext(0)), u"Session");
    EXPECT_EQ(text(thr_statetext(99)), u"");
    thr_select(1);
    EXPECT_EQ(text(thr_statetext(0)), u"(no stack)");
    EXPECT_EQ(text(thr_statetext(1)), u"Session");
    thr_select(0);
    // Thread 0 waits a moment: thread 1 starts and waits in ⎕TGET.
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    EXPECT_EQ(thr_state(1), 29);
    EXPECT_EQ(text(thr_statetext(1)), u"⎕TGET");
    W* top = thr_topframe(thr_index(1));
    ASSERT_NE(top, nullptr);
    // The frame that parks ⎕TGET's call, above w's own.
    EXPECT_EQ(pclass(top), uint32_t(FC_MARKER));
    ASSERT_TRUE(isref(top[F_LINK]));
    EXPECT_EQ(pclass(P(top[F_LINK])), uint32_t(FC_FUNCTION));
    EXPECT_EQ(thr_topframe(thr_count()), nullptr);
}

TEST_F(ThreadQuery, MarksAndFlags) {
    ASSERT_EQ(runquiet(U"t←w&1"), 0u);
    EXPECT_EQ(text(thr_runstate(1)), u"Normal");
    EXPECT_EQ(text(thr_runstate(99)), u"Terminated");
    EXPECT_EQ(thr_setflags(1, THF_PAUSED | THF_NOINTR, 0), 0);
    EXPECT_TRUE(thr_ispaused(1));
    EXPECT_TRUE(thr_isnoint(1));
    EXPECT_EQ(text(thr_runstate(1)), u"Paused");
    // The old bits under the clear mask only.
    EXPECT_EQ(thr_setflags(1, 0, THF_PAUSED), THF_PAUSED);
    EXPECT_FALSE(thr_ispaused(1));
    EXPECT_TRUE(thr_isnoint(1));
    EXPECT_EQ(thr_setflags(99, THF_PAUSED, 0), 0);
    EXPECT_FALSE(thr_ispaused(99));
}

TEST_F(ThreadQuery, PausingNeedsFramesAndNoSessionMark) {
    ASSERT_EQ(runquiet(U"t←w&1"), 0u);
    // Pending, with nothing above its base frame: not paused.
    thr_pausetoggle(1);
    EXPECT_FALSE(thr_ispaused(1));
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    thr_pausetoggle(1);
    EXPECT_TRUE(thr_ispaused(1));
    thr_pausetoggle(1);
    EXPECT_FALSE(thr_ispaused(1));
    thr_pauseall(true);
    EXPECT_TRUE(thr_ispaused(1));
    EXPECT_FALSE(thr_ispaused(0));   // the session's
    thr_pauseall(false);
    EXPECT_FALSE(thr_ispaused(1));
}

TEST_F(ThreadQuery, ScheduleMakesAThreadRunNext) {
    ASSERT_EQ(runquiet(U"t←w&¨1 2 3"), 0u);
    // The newest is made next; thread 1 is put before it.
    EXPECT_EQ(thr_at(1)[THR_TID], 3);
    EXPECT_TRUE(thr_schedule(1));
    EXPECT_EQ(thr_at(1)[THR_TID], 1);
    EXPECT_EQ(thr_at(2)[THR_TID], 3);
    EXPECT_EQ(thr_at(3)[THR_TID], 2);
    EXPECT_FALSE(thr_schedule(0));
    EXPECT_FALSE(thr_schedule(99));
}

// A name kept as a matrix (as an older workspace may hold it) shows its rows
// joined.
TEST_F(ThreadQuery, CaptionOfAMatrixName) {
    W* m = getmatrix(ET_WCHAR16, 2, 3);
    const char16_t* chars = u"abcdef";
    for (int i = 0; i < 6; i++) static_cast<char16_t*>(pdata(m))[i] = chars[i];
    W* t = runningthread();
    W old = t[THR_TNAME];
    t[THR_TNAME] = A(m);
    if (isref(old)) _relpref(&old);
    char16_t buf[64];
    int64_t n = thr_caption(0, buf, 64);
    EXPECT_EQ(std::u16string(buf, size_t(n)), u"Tid:0 (abc\r\ndef)");
    // No caption in 20 characters or fewer.
    EXPECT_EQ(thr_caption(0, buf, 20), 0);
    EXPECT_EQ(thr_caption(99, buf, 64), 0);
}

}  // namespace
