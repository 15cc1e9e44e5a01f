// The thread queries of the debugger windows: states and their texts, pause
// and interrupt marks, the thread to run next, a thread's newest frame.
#include <gtest/gtest.h>

#include <string>

#include "memory/memory.h"
#include "memory/valframe.h"
#include "state/stack.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "state/thrquery.h"
#include "threadfixture.h"

namespace {

class ThreadQuery : public WaitingThreadsWs {
protected:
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

// ---- tracer windows, attaching, the shell's queries ---------------------------------------------

// Thread 1 runs w and waits in ⎕TGET; its function frame is traced in
// window 5.
class WaitingThread : public ThreadQuery {
protected:
    W* fnframe = nullptr;
    void SetUp() override {
        ThreadQuery::SetUp();
        ASSERT_EQ(runquiet(U"t←w&1"), 0u);
        ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
        ASSERT_EQ(thr_state(1), THS_TGET);
        fnframe = P(thr_topframe(thr_index(1))[F_LINK]);
        fnframe[FF_TRACER] = 5;
    }
};

TEST_F(WaitingThread, WindowsFindTheirFramesOnAnyThread) {
    EXPECT_EQ(thr_findwin(5), fnframe);
    EXPECT_EQ(si_findwin(thr_topframe(thr_index(1)), 5), fnframe);
    EXPECT_EQ(thr_findwin(6), nullptr);
    EXPECT_EQ(thr_ofwindow(5, -7), 1);
    EXPECT_EQ(thr_ofwindow(6, -7), -7);
    EXPECT_EQ(thr_ofwindow(0, -7), thr_seltid());
    EXPECT_EQ(thr_wintop(1), 5);
    EXPECT_EQ(thr_wintop(0), 0);
    EXPECT_EQ(thr_wintop(99), -1);
    // Running, not suspended; its thread waits rather than stands at the session.
    EXPECT_FALSE(thr_winsusp(5));
    EXPECT_FALSE(thr_winissusp(5));
    kindword(fnframe) -= (FN_RUNNING - FN_SUSPENDED) << 4;
    EXPECT_TRUE(thr_winsusp(5));
    kindword(fnframe) += (FN_RUNNING - FN_SUSPENDED) << 4;
}

TEST_F(WaitingThread, AttachingStopsAWaitingThreadForTheSession) {
    EXPECT_EQ(thr_attach(99), -1);
    EXPECT_EQ(thr_attach(thr_curtid()), thr_curtid());
    EXPECT_EQ(thr_attach(1), 0);
    EXPECT_EQ(thr_seltid(), 1);
    EXPECT_TRUE(thr_setflags(1, 0, THF_INTERRUPT) & THF_INTERRUPT);
    thr_select(0);
    // An exiting thread cannot be attached: resuming it only asks it to stop.
    W* t = thr_at(thr_index(1));
    t[THR_STATE] = THS_EXITING;
    EXPECT_FALSE(thr_resume(1));
    EXPECT_TRUE(thr_setflags(1, 0, THF_INTERRUPT) & THF_INTERRUPT);
    EXPECT_EQ(thr_at(1)[THR_TID], 1);   // and runs next
    EXPECT_EQ(thr_seltid(), 0);
    EXPECT_FALSE(thr_resume(99));
    thr_at(thr_index(1))[THR_STATE] = THS_TGET;
}

TEST_F(WaitingThread, BusyWhileAnotherThreadStandsAtTheSession) {
    EXPECT_FALSE(thr_busy(false, 0));
    W* t = thr_at(thr_index(1));
    t[THR_STATE] = THS_SUSPENDED;
    EXPECT_TRUE(thr_busy(false, 0));
    EXPECT_FALSE(thr_busy(true, 1));
    t[THR_STATE] = THS_TGET;
}

TEST_F(ThreadQuery, OneThreadAloneIsBusy) { EXPECT_TRUE(thr_busy(false, 0)); }

TEST_F(WaitingThread, SpecialFramesOnAnyThread) {
    EXPECT_EQ(thr_framekinds(), 0);
    si_pushframe(MK_REENTRY, 2, 1);
    EXPECT_EQ(thr_framekinds(), 4);
    si_pop();
    // On another thread's own state indicator.
    W* f = si_newframe(MK_REENTRY, 2, 1);
    W* t = thr_at(thr_index(1));
    f[F_LINK] = t[THR_SIHEAD];
    t[THR_SIHEAD] = A(f);
    EXPECT_EQ(thr_framekinds(), 4);
    t[THR_SIHEAD] = f[F_LINK];
    f[F_LINK] = 0;
    W gone = A(f);
    _relpref(&gone);
    EXPECT_EQ(thr_framekinds(), 0);
}

// The foreign-call layer's notices: 4 and 7 end the call records only when
// the running thread is in a call, 6 always.
TEST_F(WaitingThread, CallNoticesEndTheCallRecords) {
    W* other = thr_at(thr_index(1));
    other[THR_CALLREC] = 9;
    thr_extcall(4);
    EXPECT_EQ(thr_at(thr_index(1))[THR_CALLREC], 9);
    runningthread()[THR_CALLREC] = 8;
    thr_extcall(7);
    EXPECT_EQ(thr_at(thr_index(1))[THR_CALLREC], 0);
    EXPECT_EQ(runningthread()[THR_CALLREC], 0);
    thr_at(thr_index(1))[THR_CALLREC] = 9;
    thr_extcall(6);
    EXPECT_EQ(thr_at(thr_index(1))[THR_CALLREC], 0);
}

// Continuing every thread: stopped frames run again, the marks go.
TEST_F(WaitingThread, ContinueAllMakesStoppedFramesRun) {
    W* t = thr_at(thr_index(1));
    t[THR_STATE] = THS_SUSPENDED;
    t[THR_FLAGS] |= THF_PAUSED;
    // Its newest frame is the function's own once the parked call is gone.
    W* top = thr_topframe(thr_index(1));
    kindword(fnframe) -= (FN_RUNNING - FN_SUSPENDED) << 4;
    W parked = t[THR_SIHEAD];
    t[THR_SIHEAD] = top[F_LINK];
    thr_continueall();
    EXPECT_EQ(thr_state(1), THS_DEFINED);
    EXPECT_FALSE(thr_ispaused(1));
    EXPECT_EQ(fsubkind(fnframe), FN_RUNNING);
    EXPECT_TRUE(runningthread()[THR_FLAGS] & THF_SWITCHNEXT);
    runningthread()[THR_FLAGS] &= ~THF_SWITCHNEXT;
    t = thr_at(thr_index(1));
    t[THR_SIHEAD] = parked;
    t[THR_STATE] = THS_TGET;
    thr_select(0);
}
