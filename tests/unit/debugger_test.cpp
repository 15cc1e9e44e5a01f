// What the Debugger windows show and decide: the Threads list's rows, the
// stack window's lines and title, the token pool's text, the tracer tabs,
// closing the last tracer, the thread commands and Threads\Flags.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "appshell/w3task.h"
#include "session/config.h"
#include "state/thread.h"
#include "state/threadfns.h"
#include "state/thrquery.h"
#include "tools/debugger.h"
#include "apltest.h"
#include "threadfixture.h"

namespace {

std::u16string text(const char16_t* t) { return t; }

// ---- tracer tabs and closing -----------------------------------------------------------------

struct TabsCase {
    const char* name;
    std::vector<int32_t> tids;
    bool shown;
};
class TracerTabs : public testing::TestWithParam<TabsCase> {};
TEST_P(TracerTabs, ShowOnlyForASecondThreadOrAThreadOtherThanZero) {
    const TabsCase& c = GetParam();
    EXPECT_EQ(tracer_tabsshown(c.tids.data(), int32_t(c.tids.size())), c.shown);
}
INSTANTIATE_TEST_SUITE_P(Cases, TracerTabs,
                         testing::Values(TabsCase{"None", {}, false}, TabsCase{"ThreadZeroAlone", {0}, false},
                                         TabsCase{"AnotherThreadAlone", {3}, true},
                                         TabsCase{"TwoThreads", {0, 1}, true}, TabsCase{"Three", {0, 2, 5}, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TracerTabOrder, NewTabsGoInAscendingTidOrder) {
    const int32_t tids[] = {0, 2, 5};
    struct Case {
        int32_t tid, at;
        bool found;
    } cases[] = {{0, 0, true}, {1, 1, false}, {2, 1, true}, {3, 2, false}, {5, 2, true}, {9, 3, false}};
    for (const Case& c : cases) {
        bool found = !c.found;
        EXPECT_EQ(tid_slot(tids, 3, c.tid, &found), c.at) << c.tid;
        EXPECT_EQ(found, c.found) << c.tid;
    }
    bool found = true;
    EXPECT_EQ(tid_slot(tids, 0, 4, &found), 0);
    EXPECT_FALSE(found);
}

TEST(TracerTabOrder, RemovingTheLastTabSelectsTheOneBeforeIt) {
    struct Case {
        int32_t removed, left, selected;
    } cases[] = {
        {2, 2, 1},   // the last of three: the one before
        {1, 2, 1},   // a middle one: the one that took its place
        {0, 2, 0},
        {0, 0, -1},  // none left
    };
    for (const Case& c : cases) EXPECT_EQ(tracer_tabafter(c.removed, c.left), c.selected) << c.removed;
}

TEST(DebuggerLastTracer, AFloatingDebuggerGoesADockedOneIsMinimised) {
    EXPECT_EQ(debugger_lastclosedaction(false, true), LC_DESTROY);
    EXPECT_EQ(debugger_lastclosedaction(false, false), LC_MINIMISE);
    EXPECT_EQ(debugger_lastclosedaction(true, true), LC_NOTHING);
    EXPECT_EQ(debugger_lastclosedaction(true, false), LC_NOTHING);
}

TEST(ThreadColumns, TitlesAndWidthsInOrder) {
    const char16_t* titles[] = {u"Tid", u"Location", u"State", u"Flags", u"Treq"};
    const int32_t widths[] = {75, 150, 75, 75, 75};
    for (int i = 0; i < THREADCOLUMNS; i++) {
        EXPECT_EQ(text(threadcolumns[i].title), titles[i]);
        EXPECT_EQ(threadcolumns[i].width, widths[i]);
    }
}

// ---- threads, stacks and tokens ---------------------------------------------------------------

struct Lines {
    std::vector<std::u16string> text;
    std::vector<int32_t> index;
};
int keepline(StackLineSink* r) {
    if (r->flags & SL_RESET) return 1;
    auto* l = static_cast<Lines*>(r->data);
    l->text.push_back(r->buffer);
    l->index.push_back(r->index);
    return 1;
}

class DebuggerThreads : public WaitingThreadsWs {
protected:

    static std::vector<ThreadRow> rows() {
        std::vector<ThreadRow> r(8);
        r.resize(size_t(threads_rows(r.data(), 8)));
        return r;
    }
    static const ThreadRow* rowof(const std::vector<ThreadRow>& rs, int32_t tid) {
        for (const ThreadRow& r : rs)
            if (r.tid == tid) return &r;
        return nullptr;
    }
};

TEST_F(DebuggerThreads, RowsOfPendingAndWaitingThreads) {
    ASSERT_EQ(runquiet(U"t←w&¨1 2"), 0u);
    std::vector<ThreadRow> rs = rows();
    ASSERT_EQ(rs.size(), 3u);
    EXPECT_EQ(rs[0].tid, 0) << "the running thread first";
    const ThreadRow* one = rowof(rs, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(text(one->text[0]), u"Tid:1");
    EXPECT_EQ(text(one->text[1]), u"--Not Yet Started--");
    EXPECT_EQ(text(one->text[2]), u"Pending");
    EXPECT_EQ(text(one->text[3]), u"Normal");
    EXPECT_EQ(text(one->text[4]), u"");
    EXPECT_EQ(thr_curtid(), 0) << "the running thread is the same afterwards";
    EXPECT_EQ(thr_state(1), THS_PENDING) << "listed, it is not started";
    Lines none;
    EXPECT_FALSE(sistack_walk(1, keepline, &none));
    EXPECT_TRUE(none.text.empty());
    EXPECT_EQ(thr_state(1), THS_PENDING);

    // thread 0 waits a moment: both start and wait in ⎕TGET for their tokens
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    thr_setflags(2, THF_PAUSED, 0);
    rs = rows();
    ASSERT_EQ(rs.size(), 3u);
    struct Want {
        int32_t tid;
        const char16_t *location, *state, *flags, *treq;
    } wants[] = {
        {0, u"(no stack)", u"Session", u"Normal", u""},
        {1, u" w[1] r←⎕TGET x", u"⎕TGET", u"Normal", u"1"},
        {2, u" w[1] r←⎕TGET x", u"⎕TGET", u"Paused", u"2"},
    };
    for (const Want& w : wants) {
        const ThreadRow* r = rowof(rs, w.tid);
        ASSERT_NE(r, nullptr) << w.tid;
        EXPECT_EQ(text(r->text[1]), w.location) << w.tid;
        EXPECT_EQ(text(r->text[2]), w.state) << w.tid;
        EXPECT_EQ(text(r->text[3]), w.flags) << w.tid;
        EXPECT_EQ(text(r->text[4]), w.treq) << w.tid;
    }
    EXPECT_EQ(thr_curtid(), 0);
    // a row block smaller than the threads takes as many as it holds
    ThreadRow two[2];
    EXPECT_EQ(threads_rows(two, 2), 2);
}

TEST_F(DebuggerThreads, AWaitingThreadsTokensAreListed) {
    ASSERT_EQ(runquiet(U"t←w&(1 ¯2 30)"), 0u);
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    std::vector<ThreadRow> rs = rows();
    const ThreadRow* r = rowof(rs, 1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(text(r->text[4]), u"1,-2,30");
}

TEST_F(DebuggerThreads, TheStackWindowsTitleNamesTheThreadCaption) {
    ASSERT_EQ(runquiet(U"t←w&¨1 2 3"), 0u);
    char16_t title[256];
    sistack_caption(3, title, 256);
    EXPECT_EQ(text(title), u"SIstack (Tid: Tid:3)");
    sistack_caption(0, title, 256);
    EXPECT_EQ(text(title), u"SIstack (Tid: Tid:0)");
    // a small buffer cuts the title, 0-ended
    sistack_caption(3, title, 8);
    EXPECT_EQ(text(title), u"SIstack");
}

TEST_F(DebuggerThreads, TheTokenPoolsText) {
    char16_t pool[256];
    tpool_text(pool, 256);
    EXPECT_EQ(text(pool), u"Not Available") << "no pool yet";
    ASSERT_EQ(runquiet(U"⎕TPUT 1 2 3 ¯4"), 0u);
    tpool_text(pool, 256);
    EXPECT_EQ(text(pool), u"1,2,3,-4");
    // a token that does not fit whole is left out
    tpool_text(pool, 6);
    EXPECT_EQ(text(pool), u"1,2,3");
    ASSERT_EQ(runquiet(U"z←⎕TGET 1 2 3 ¯4"), 0u);
    tpool_text(pool, 256);
    EXPECT_EQ(text(pool), u"");
}

TEST_F(DebuggerThreads, ThreadCommands) {
    ASSERT_EQ(runquiet(U"t←w&¨1 2"), 0u);
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    static int refreshed;
    refreshed = 0;
    DebuggerServices kept = debugsvc;
    debugsvc.threadsrefresh = [] { refreshed++; };
    int64_t flagswere = threadsflags;
    bool sl = sessionless;
    sessionless = true;   // nothing is written to the settings store

    EXPECT_FALSE(threads_command(61618, 1)) << "not a thread command";
    EXPECT_TRUE(threads_command(CM_THRPAUSE, 1));
    EXPECT_TRUE(thr_ispaused(1));
    EXPECT_TRUE(threads_command(CM_THRPAUSE, 1));
    EXPECT_FALSE(thr_ispaused(1));
    EXPECT_TRUE(threads_command(CM_THRINTERRUPT, 2));
    EXPECT_TRUE(thr_setflags(2, 0, 0) == 0 && (thr_setflags(2, 0, THF_INTERRUPT) & THF_INTERRUPT));
    EXPECT_TRUE(threads_command(CM_THRNOSWITCH, 1));
    EXPECT_TRUE(thr_isnoint(1));
    EXPECT_TRUE(threads_command(CM_THRNOSWITCH, 1));
    EXPECT_FALSE(thr_isnoint(1));
    EXPECT_EQ(refreshed, 0);
    EXPECT_TRUE(threads_command(CM_THRPAUSEALL, -1));
    EXPECT_TRUE(thr_ispaused(1) && thr_ispaused(2));
    EXPECT_FALSE(thr_ispaused(0)) << "the session's thread";
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(threads_command(CM_THRRESUMEALL, -1));
    EXPECT_FALSE(thr_ispaused(1) || thr_ispaused(2));
    EXPECT_EQ(refreshed, 2);
    // a thread that is gone: nothing changes
    EXPECT_TRUE(threads_command(CM_THRNOSWITCH, 77));
    EXPECT_FALSE(thr_isnoint(77));
    EXPECT_TRUE(threads_command(CM_THRREFRESH, -1));
    EXPECT_EQ(refreshed, 3);
    threadsflags = 2;
    EXPECT_TRUE(threads_command(CM_THRAUTOREFRESH, -1));
    EXPECT_EQ(threadsflags, 3);
    EXPECT_EQ(refreshed, 4);
    EXPECT_TRUE(threads_command(CM_THRPAUSEONERROR, -1));
    EXPECT_EQ(threadsflags, 1);

    threadsflags = flagswere;
    sessionless = sl;
    debugsvc = kept;
}

// A stack n calls deep: f calls itself until n is 1, then fails.
struct DepthCase {
    const char* name;
    int depth;
    bool toolarge;
};
class StackDepth : public ThreadWs, public testing::WithParamInterface<DepthCase> {};

TEST_P(StackDepth, StacksOf256LinesAreNotListed) {
    const DepthCase& c = GetParam();
    ASSERT_EQ(runquiet(U"⎕FX 'r←f n' '→(n>1)/3' 'nosuch' 'r←f n-1'"), 0u);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", c.depth);
    std::u32string call = U"f ";
    for (const char* p = buf; *p; p++) call += char32_t(*p);
    ASSERT_EQ(runquiet(call.c_str()), uint32_t(ERR_VALUE));
    EXPECT_EQ(stack_toolarge(), c.toolarge);
    Lines l;
    EXPECT_EQ(sistack_walk(0, keepline, &l), c.toolarge);
    if (c.toolarge) {
        EXPECT_EQ(l.text, std::vector<std::u16string>{STACKTOOLARGE});
        EXPECT_EQ(l.index, std::vector<int32_t>{0});
        return;
    }
    ASSERT_EQ(l.text.size(), size_t(c.depth));
    EXPECT_EQ(l.text[0], u"f[2] nosuch") << "the newest call first";
    // the tips: one line, qualified
    char16_t tip[512];
    sistack_tip(0, 0, tip, 512);
    EXPECT_EQ(text(tip), u"#.f[2] nosuch");
    sistack_tip(0, c.depth - 1, tip, 512);
    EXPECT_EQ(text(tip), c.depth > 1 ? u"#.f[3] r←f n-1" : u"#.f[2] nosuch");
    sistack_tip(0, c.depth, tip, 512);
    EXPECT_EQ(text(tip), u"") << "past the bottom";
    if (c.depth > 1) {
        EXPECT_EQ(l.text.back(), u"f[3] r←f n-1");
    }
    EXPECT_EQ(l.index.back(), c.depth - 1);
}
INSTANTIATE_TEST_SUITE_P(Cases, StackDepth,
                         testing::Values(DepthCase{"One", 1, false}, DepthCase{"Lines255", 255, false},
                                         DepthCase{"Lines256", 256, true}, DepthCase{"Lines300", 300, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DebuggerThreads, AnotherThreadsStackIsWalkedOnItsOwnFrames) {
    ASSERT_EQ(runquiet(U"t←w&1"), 0u);
    ASSERT_EQ(runquiet(U"z←0.05 ⎕TGET 99"), 0u);
    Lines l;
    EXPECT_FALSE(sistack_walk(1, keepline, &l));
    EXPECT_EQ(l.text, std::vector<std::u16string>{u"w[1] r←⎕TGET x"});
    EXPECT_EQ(thr_curtid(), 0);
    Lines none;
    EXPECT_FALSE(sistack_walk(9, keepline, &none)) << "no such thread";
    EXPECT_TRUE(none.text.empty());
}

// ---- Threads\Flags in the settings store ------------------------------------------------------

class ThreadsFlags : public testing::Test {
protected:
    std::string file;
    bool keptsessionless = sessionless;
    int64_t kept = threadsflags;
    void SetUp() override {
        sessionless = false;
        file = owntemp("quorel-debugger-settings");
        std::remove(file.c_str());
        setenv("INIFILE", file.c_str(), 1);
        regbasereset();
    }
    void TearDown() override {
        regdeletevalue(u"Threads\\Flags");
        std::remove(file.c_str());
        unsetenv("INIFILE");
        regbasereset();
        sessionless = keptsessionless;
        threadsflags = kept;
    }
    static std::u16string stored() {
        char16_t buf[64];
        long n = regreadbase(u"Threads\\Flags", buf, 64);
        return n < 0 ? u"<none>" : std::u16string(buf, size_t(n));
    }
};

TEST_F(ThreadsFlags, AutoRefreshFlipsBitZeroAndKeepsBitOne) {
    struct Step {
        int64_t bit, value;
        const char16_t* stored;
    } steps[] = {
        {TF_AUTOREFRESH, 3, u"3"}, {TF_AUTOREFRESH, 2, u"2"}, {TF_PAUSEONERROR, 0, u"0"}, {TF_AUTOREFRESH, 1, u"1"},
    };
    threadsflags = 2;
    for (const Step& s : steps) {
        EXPECT_EQ(threads_toggleflag(s.bit), s.value);
        EXPECT_EQ(stored(), s.stored) << s.value;
    }
    // without a session nothing is written
    sessionless = true;
    threads_toggleflag(TF_AUTOREFRESH);
    EXPECT_EQ(threadsflags, 0);
    EXPECT_EQ(stored(), u"1");
}

}  // namespace
