// The session's status indicators: each StatusField of an indicator's Style
// shows its value, in red when it is not the usual one, and only a change is
// sent unless the refresh is forced.
#include <gtest/gtest.h>

#include <string>

#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistatus.h"
#include "guiobj/guitable.h"
#include "exec/apply.h"
#include "memory/collect.h"
#include "memory/wsinit.h"
#include "session/sestatus.h"
#include "sysfns/quaddl.h"
#include "state/space.h"
#include "threadfixture.h"

namespace {

class SeStatus : public WaitingThreadsWs {
protected:
    ProtectedLocal keep[12];
    int made = 0;
    GcCounters counters = gccounters;
    SeStatusServices svc = sestatussvc;
    void SetUp() override {
        WaitingThreadsWs::SetUp();
        guitable_init();
        gui_resettable();
    }
    void TearDown() override {
        for (int i = made - 1; i >= 0; i--) protdrop(&keep[i]);
        sestatussvc = svc;
        gccounters = counters;
        WaitingThreadsWs::TearDown();
        memhooks.reclaim = nullptr;
        nsobjdestroy_hook = nullptr;
        nsguirefs_hook = nullptr;
    }
    int32_t field(int style) {
        ProtectedLocal* k = &keep[made++];
        protpush(k);
        guiobj_new(&k->pocket, GC_STATUSFIELD, GC_STATUSFIELD);
        int32_t n = guislot_alloc(&k->pocket);
        guirec(n)[RB_STYLE] = uint8_t(style);
        return n;
    }
    static std::string text(int32_t n) {
        W v = guiobj_at(n)[GO_SLOT];
        std::string s;
        for (UW i = 0; isref(v) && i < pocketcount(P(v)); i++) s += char(gui_charat(P(v), i));
        return s;
    }
    // Red (the colour cell an RGB of 255 0 0) or the field's own colour (kind 0).
    static bool red(int32_t n) {
        const uint8_t* c = guirec(n) + WR_FCOL;
        EXPECT_TRUE(c[0] == 0 || (c[0] == 1 && c[1] == 255 && c[2] == 0 && c[3] == 0)) << int(c[0]);
        return c[0] == 1;
    }
};

TEST_F(SeStatus, IndexOriginShowsZeroInRed) {
    int32_t io = field(SI_IO), other = field(0);
    sestatus_refresh(true);
    EXPECT_EQ(text(io), "1");
    EXPECT_FALSE(red(io));
    ASSERT_EQ(runquiet(U"⎕IO←0"), 0u);
    sestatus_refresh(false);
    EXPECT_EQ(text(io), "0");
    EXPECT_TRUE(red(io));
    EXPECT_EQ(text(other), "") << "a field of no indicator's Style";
    ASSERT_EQ(runquiet(U"⎕IO←1"), 0u);
    sestatus_refresh(false);
    EXPECT_EQ(text(io), "1");
    EXPECT_FALSE(red(io));
}

TEST_F(SeStatus, OnlyAChangeIsSentUnlessForced) {
    int32_t io = field(SI_IO);
    sestatus_refresh(true);
    gui_setfieldtext(io, U"mine");
    sestatus_refresh(false);
    EXPECT_EQ(text(io), "mine") << "the value did not change";
    sestatus_field(false, SI_IO);
    EXPECT_EQ(text(io), "mine");
    sestatus_field(true, SI_IO);
    EXPECT_EQ(text(io), "1");
}

TEST_F(SeStatus, ASecondThreadTurnsTheThreadsFieldRed) {
    int32_t threads = field(SI_THREADS), storage = field(SI_STORAGE);
    sestatus_refresh(true);
    EXPECT_EQ(text(threads), "1");
    EXPECT_FALSE(red(threads));
    ASSERT_EQ(runquiet(U"t←w&1"), 0u);
    sestatus_refresh(false);
    EXPECT_EQ(text(threads), "2");
    EXPECT_TRUE(red(threads));
    // the threads' field refreshes the storage's with it
    gccounters.garbage = 0;
    gccounters.runs = 17;
    sestatus_field(false, SI_THREADS);
    EXPECT_EQ(text(storage), "0/17");
    EXPECT_TRUE(red(storage));
}

TEST_F(SeStatus, TheStorageCountsTurnRedWithGarbageOrTheSeventeenthCompaction) {
    int32_t storage = field(SI_STORAGE);
    struct Case {
        uint32_t garbage, runs;
        const char* text;
        bool red;
    } cases[] = {{0, 0, "0/0", false}, {0, 16, "0/16", false}, {0, 17, "0/17", true}, {1, 3, "1/3", true}};
    for (const Case& c : cases) {
        gccounters.garbage = c.garbage;
        gccounters.runs = c.runs;
        sestatus_refresh(true);
        EXPECT_EQ(text(storage), c.text);
        EXPECT_EQ(red(storage), c.red) << c.text;
    }
}

TEST_F(SeStatus, MigrationLevelDepthAndTrap) {
    int32_t ml = field(SI_ML), depth = field(SI_DEPTH), trap = field(SI_TRAP);
    sestatus_refresh(true);
    EXPECT_EQ(text(ml), "1");
    EXPECT_FALSE(red(ml));
    EXPECT_EQ(text(depth), "0");
    EXPECT_FALSE(red(depth));
    EXPECT_FALSE(red(trap));
    ASSERT_EQ(runquiet(U"⎕ML←3"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'f' 'a←1' 'nosuch'"), 0u);
    EXPECT_EQ(runquiet(U"f"), uint32_t(ERR_VALUE));
    ASSERT_EQ(runquiet(U"⎕TRAP←0 'S'"), 0u);
    sestatus_refresh(false);
    EXPECT_EQ(text(ml), "3");
    EXPECT_TRUE(red(ml));
    EXPECT_EQ(text(depth), "1");
    EXPECT_TRUE(red(depth));
    EXPECT_EQ(text(trap), "") << "the trap's field has no text";
    EXPECT_TRUE(red(trap));
}

TEST_F(SeStatus, CapsLockShowsOnAForcedRefresh) {
    int32_t caps = field(SI_CAPS), num = field(SI_NUM), scroll = field(SI_SCROLL);
    static bool capson;
    capson = false;
    sestatussvc.keyon = [](int vk) { return vk == 20 ? capson : vk == 145; };
    sestatus_refresh(true);
    EXPECT_EQ(text(caps), "");
    EXPECT_EQ(text(num), "");
    EXPECT_EQ(text(scroll), "SCROLL");
    capson = true;
    gui_setfieldtext(scroll, U"kept");
    sestatus_refresh(true);
    EXPECT_EQ(text(caps), "CAPS");
    EXPECT_EQ(text(scroll), "SCROLL") << "forced: every key is sent";
    gui_setfieldtext(scroll, U"kept");
    capson = false;
    sestatus_keys(false);
    EXPECT_EQ(text(caps), "");
    EXPECT_EQ(text(scroll), "kept") << "unchanged keys are not sent";
}

// The live records of the main queue: a dead one is not waiting.
TEST_F(SeStatus, EventsWaitingCountsTheLiveRecordsAndKeepsItsColour) {
    int32_t events = field(SI_EVENTS);
    gui_walkred(SI_EVENTS, true);
    sestatus_refresh(true);
    EXPECT_EQ(text(events), "0");
    for (uint32_t flags : {EVR_LIVE, 0u, EVR_LIVE | EVR_DELIVER}) {
        EventDesc d{};
        d.event = 1;
        d.object = 1;
        d.flags = flags;
        evq_queue(evrec_new(d, nullptr), 1, false);
    }
    sestatus_refresh(false);
    EXPECT_EQ(text(events), "2");
    EXPECT_TRUE(red(events)) << "the colour of the events' field is its own";
}

// A trap set outside a function that localised ⎕TRAP afresh still counts.
TEST_F(SeStatus, ATrapShadowedByALocalisationStillShows) {
    int32_t trap = field(SI_TRAP);
    ASSERT_EQ(runquiet(U"⎕TRAP←0 'S'"), 0u);
    ASSERT_EQ(runquiet(U"⎕FX 'f;⎕TRAP' '⎕TRAP←0⍴⎕TRAP' 'nosuch'"), 0u);
    runquiet(U"f");
    ASSERT_EQ(runquiet(U"1÷0=≢⎕TRAP"), 0u) << "f stopped with its own ⎕TRAP empty (1÷0 fails)";
    sestatus_refresh(true);
    EXPECT_TRUE(red(trap));
}

TEST_F(SeStatus, ARefreshWhileTheWorkspaceIsClearedSendsNothing) {
    int32_t io = field(SI_IO);
    sestatus_refresh(true);
    ASSERT_EQ(runquiet(U"⎕IO←0"), 0u);
    wsclearing = true;
    sestatus_refresh(true);
    sestatus_reset();
    wsclearing = false;
    EXPECT_EQ(text(io), "1");
    EXPECT_FALSE(red(io));
    sestatus_refresh(false);
    EXPECT_EQ(text(io), "0");
}

TEST_F(SeStatus, AfterALoadTheLoadTextGoesAndEveryFieldIsSent) {
    int32_t loading = field(SI_LOADING), io = field(SI_IO);
    sestatus_refresh(true);
    gui_setfieldtext(loading, U"Loading big");
    gui_setfieldtext(io, U"mine");
    sestatus_reset();
    EXPECT_EQ(text(loading), "");
    EXPECT_EQ(text(io), "1");
}

// A function waiting in ⎕DL shows the state it waits in.
TEST_F(SeStatus, ADelayRefreshesTheFields) {
    // ⎕DL installed for the test, the handler put back after it
    struct Delay {
        Handler was = monadic_handlers[117];
        Delay() { quaddl_init(); }
        ~Delay() { sethandler(117, was, nullptr); }
    } delay;
    int32_t io = field(SI_IO), depth = field(SI_DEPTH);
    sestatus_refresh(true);
    ASSERT_EQ(runquiet(U"⎕FX 'g' '⎕IO←0' '⎕DL 0.001'"), 0u);
    ASSERT_EQ(runquiet(U"g"), 0u);
    EXPECT_EQ(text(io), "0");
    EXPECT_TRUE(red(io));
    EXPECT_EQ(text(depth), "1") << "shown while g waited";
}

}  // namespace
