// The cross-thread request service: a request handed to an APL thread's own
// OS thread is served there, one at a time, and its answer comes back; a
// thread without one, or a code without a server, refuses the request.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "state/syncreq.h"
#include "state/thread.h"
#include "threadfixture.h"

namespace {

std::thread::id servedon;
std::atomic<int> begun, ended;

// Serves a block {code, answer, out}: writes 42 to out, answers with word 1.
int answer(W* block) {
    servedon = std::this_thread::get_id();
    *reinterpret_cast<int*>(block[2]) = 42;
    return int(block[1]);
}

class SyncRequest : public ThreadWs {
protected:
    void SetUp() override {
        ThreadWs::SetUp();
        ASSERT_NE(threadlist(), nullptr);
        std::copy(std::begin(syncservers), std::end(syncservers), kept);
        syncservers[SYNC_COMCREATE] = answer;
        syncthread_begin = [] { begun++; };
        syncthread_end = [] { ended++; };
        begun = ended = 0;
        servedon = {};
    }
    void TearDown() override {
        syncthread_stop(0);
        std::copy(std::begin(kept), std::end(kept), syncservers);
        syncthread_begin = syncthread_end = nullptr;
        ThreadWs::TearDown();
    }
    static W flags() { return thr_at(0)[THR_FLAGS] & THF_OWNOS; }
    SyncServer kept[NSYNCREQUESTS];
};

TEST_F(SyncRequest, ARequestIsServedOnTheThreadsOwnOSThread) {
    ASSERT_TRUE(syncthread_start(0));
    EXPECT_TRUE(syncthread_has(0));
    EXPECT_EQ(flags(), THF_OWNOS);
    int out = 0;
    W block[3] = {SYNC_COMCREATE, 0, reinterpret_cast<W>(&out)};
    EXPECT_EQ(sync_request(0, block), 0);
    EXPECT_EQ(out, 42) << "the caller waited for the answer";
    EXPECT_NE(servedon, std::this_thread::get_id());
    std::thread::id first = servedon;
    out = 0;
    EXPECT_EQ(sync_request(0, block), 0);
    EXPECT_EQ(out, 42);
    EXPECT_EQ(servedon, first) << "one OS thread serves every request of the APL thread";
    syncthread_stop(0);
    EXPECT_FALSE(syncthread_has(0));
    EXPECT_EQ(flags(), 0);
    EXPECT_EQ(begun.load(), 1);
    EXPECT_EQ(ended.load(), 1);
}

TEST_F(SyncRequest, TheServersFailureIsTheAnswer) {
    ASSERT_TRUE(syncthread_start(0));
    int out = 0;
    W block[3] = {SYNC_COMCREATE, 577, reinterpret_cast<W>(&out)};
    EXPECT_EQ(sync_request(0, block), 577);
}

struct Refused {
    const char* name;
    W tid;
    W code;
};
class SyncRefusal : public SyncRequest, public ::testing::WithParamInterface<Refused> {};

TEST_P(SyncRefusal, IsNotServed) {
    ASSERT_TRUE(syncthread_start(0));
    int out = 0;
    W block[3] = {GetParam().code, 0, reinterpret_cast<W>(&out)};
    EXPECT_NE(sync_request(GetParam().tid, block), 0);
    EXPECT_EQ(out, 0);
}

INSTANTIATE_TEST_SUITE_P(Requests, SyncRefusal,
                         ::testing::Values(Refused{"ThreadWithoutOSThread", 5, SYNC_COMCREATE},
                                           Refused{"CodeWithoutServer", 0, SYNC_NETIFACE},
                                           Refused{"UnknownCode", 0, 99}, Refused{"NegativeCode", 0, -1}),
                         [](const ::testing::TestParamInfo<Refused>& i) { return std::string(i.param.name); });

TEST_F(SyncRequest, AThreadGetsOneOSThreadOnly) {
    ASSERT_TRUE(syncthread_start(0));
    EXPECT_FALSE(syncthread_start(0));
    syncthread_stop(0);
    syncthread_stop(0);   // a second stop finds nothing
    EXPECT_TRUE(syncthread_start(0)) << "a stopped thread may start again";
    int out = 0;
    W block[3] = {SYNC_COMCREATE, 0, reinterpret_cast<W>(&out)};
    EXPECT_EQ(sync_request(0, block), 0);   // served after the new thread began
    EXPECT_EQ(begun.load(), 2);
}

TEST_F(SyncRequest, NoBlockIsNoRequest) {
    ASSERT_TRUE(syncthread_start(0));
    EXPECT_NE(sync_request(0, nullptr), 0);
    EXPECT_TRUE(syncthread_has(0)) << "the thread still serves";
}

}  // namespace
