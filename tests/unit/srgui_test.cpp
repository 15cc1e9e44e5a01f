// ⎕SR with GUI objects named beside its fields: the names checked as ⎕DQ
// checks them, events dispatched while the read waits, a callback's run
// letting the read go on from where it stood (the form checked again), an
// event whose action ends the wait ending the read with 131072.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "appshell/kbqueue.h"
#include "exec/defn.h"
#include "guifixture.h"
#include "guiobj/guiqueue.h"
#include "platform/pwake.h"
#include "session/console.h"
#include "session/screen.h"
#include "session/smwindow.h"
#include "state/callfn.h"
#include "sysfns/quadvar.h"

namespace {

std::vector<int32_t> windowkeys;
// What the user does while the read waits once the keys are taken: a
// wait's answer, as the window's (null: none, the wait ends at once).
bool (*userwait)(uint64_t deadline, bool events);
int32_t waits;
// A read that never ends is ended (the test fails, not hangs).
constexpr int32_t MOSTWAITS = 400;

// A timer on form F: each wait sleeps at most its period and then queues
// F's Close, until the deadline passes.
int32_t timerform;
constexpr int32_t EV_CLOSE = 33, TICKMS = 50;
bool ticking(uint64_t deadline, bool events) {
    uint64_t now = pwake_tickms();
    if (deadline && now >= deadline) return false;
    uint64_t ms = deadline ? std::min<uint64_t>(TICKMS, deadline - now) : TICKMS;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (++waits > MOSTWAITS) return pushkey(KEY_EP) != 0;
    if (events) gui_postevent(EV_CLOSE, timerform, 0, 0, 0, 0, 0, nullptr);
    return true;
}

class SrGui : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        defn_init();
        callfn_init();   // :Trap in the callbacks
        quadsm_init();
        // ⎕SR's handler stays, as the program's start installs it
        static bool sr = (quadsr_init(), true);
        (void)sr;
        plainclasses({u"Form"});
        // a screen in a window whose user acts once the read waits
        smwinsvc = SmWindowServices{[] {}, [] {},
                                    [](uint64_t deadline, bool events) {
                                        for (int32_t k : windowkeys) pushkey(k);
                                        windowkeys.clear();
                                        if (typeaheadcount() || !userwait) return typeaheadcount() > 0;
                                        return userwait(deadline, events);
                                    },
                                    [](int32_t, int32_t) {}};
        run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
        run(U"n←0");
        // the callbacks keep F: no default processing
        run(U"⎕FX 'r←cb m' 'n←n+1' 'r←0'");
        run(U"⎕FX 'r←change m' '⎕SM[1;1]←⊂''zzz''' 'n←n+1' 'r←0'");
    }
    void TearDown() override {
        smwinsvc = SmWindowServices{};
        smassign_hook = nullptr;   // ⎕SM takes no value without the screen manager
        windowkeys.clear();
        userwait = nullptr;
        timerform = waits = 0;
        flushinput();
        GuiStandinFixture::TearDown();
    }
};

TEST_F(SrGui, EventsRunWhileTheReadWaits) {
    struct Case {
        const char* what;
        const char32_t* event;     // the action of F's Close
        std::vector<int32_t> keys; // what the user does after
        const char32_t* check;
    } cases[] = {
        {"a callback, then the read goes on", U"'cb'", {'x', KEY_EP},
         U"(n=1)∧('EP'≡4⊃R)∧(0=5⊃R)∧'xbc'≡⊃⎕SM[1;1]"},
        {"a callback that changes the form", U"'change'", {KEY_EP}, U"(n=1)∧('EP'≡4⊃R)∧'zzz'≡⊃⎕SM[1;1]"},
        {"an event that ends the wait", U"1", {'x', KEY_EP}, U"(n=0)∧(131072=5⊃R)∧(''≡4⊃R)∧1≡⊃R"},
        {"no event", U"'cb'", {'y', KEY_EP}, U"(n=0)∧('EP'≡4⊃R)"},
    };
    for (const Case& c : cases) {
        run(U"⎕SM[1;1]←⊂'abc'");
        run(U"n←0");
        run(U"'F'⎕WS'Event' 'Close' " + std::u32string(c.event));
        if (std::string(c.what) != "no event") run(U"⎕NQ'F' 'Close'");
        windowkeys = c.keys;
        run(U"R←⎕SR 1 'F'");
        EXPECT_TRUE(truth(c.check)) << c.what;
        EXPECT_FALSE(smreading) << c.what;
        flushinput();
    }
}

TEST_F(SrGui, CallbacksThatReadOrEmptyTheForm) {
    // a read of its own in the callback: the outer read keeps its exit keys
    run(U"⎕FX 'r←nested m' 'Z←(⊂,⊂''QT'')⎕SR 1' 'r←0'");
    run(U"'F'⎕WS'Event' 'Close' 'nested'");
    run(U"⎕NQ'F' 'Close'");
    windowkeys = {'q', -3, 'x', KEY_EP};
    run(U"R←⎕SR 1 'F'");
    EXPECT_TRUE(truth(U"('QT'≡4⊃Z)∧('EP'≡4⊃R)∧'xbc'≡⊃⎕SM[1;1]"));
    // the form emptied in the callback: the read cannot go on
    run(U"⎕FX 'r←empty m' '⎕SM←0 7⍴0' 'r←0'");
    run(U"⎕SM←2 7⍴'abc' 1 1 1 3 0 0 'ok' 3 1 1 2 0 64");
    run(U"'F'⎕WS'Event' 'Close' 'empty'");
    run(U"⎕NQ'F' 'Close'");
    windowkeys = {KEY_EP};
    EXPECT_EQ(runquiet(U"R←⎕SR 1 'F'"), ERR_INDEX);
    EXPECT_FALSE(smreading);
}

TEST_F(SrGui, ANestedReadEndedByAnErrorLeavesTheOuterWhole) {
    // the outer read's own exit key, QT: EP only beeps in it
    struct Case {
        const char* what;
        const char32_t* nested;   // the callback's read
        const char32_t* en;       // the error it ended with
    } cases[] = {
        {"a key name unknown", U"(⊂,⊂''XX'')⎕SR 1", U"61"},
        {"a field past the form, after one that is there", U"⎕SR 1 9", U"3"},
        {"a context naming no field of the list, in the read's loop", U"(⍬ (,3))⎕SR 1", U"3"},
    };
    for (const Case& c : cases) {
        run(U"⎕SM[1;1]←⊂'abc'");
        run(U"n←0 ⋄ E←0");
        run(U"⎕FX 'r←nested m' ':Trap 0' 'Z←" + std::u32string(c.nested) + U"' ':Else' 'E←⎕EN' ':EndTrap' 'n←n+1' "
            U"'r←0'");
        run(U"'F'⎕WS'Event' 'Close' 'nested'");
        run(U"⎕NQ'F' 'Close'");
        windowkeys = {'x', KEY_EP, 'y', -3};
        run(U"R←(⊂,⊂'QT')⎕SR 1 'F' 2");
        EXPECT_TRUE(truth(U"(n=1)∧E=" + std::u32string(c.en))) << c.what;
        EXPECT_TRUE(truth(U"('QT'≡4⊃R)∧((1 0)≡6⊃R)∧(1=2⊃R)∧3=3⊃R")) << c.what << ": the outer's keys, cursor, changes";
        EXPECT_TRUE(truth(U"'xyc'≡⊃⎕SM[1;1]")) << c.what;
        EXPECT_FALSE(smreading) << c.what;
        flushinput();
    }
}

TEST_F(SrGui, TheTimeOutHoldsAcrossEventsAndCallbacks) {
    // a callback on every tick, far more often than the time-out
    run(U"⎕FX 'r←cb m' 'n←n+1' 'r←0'");
    run(U"'F'⎕WS'Event' 'Close' 'cb'");
    timerform = objectnamed("F");
    userwait = ticking;
    run(U"⎕RTL←1");
    windowkeys = {'x'};
    run(U"R←⎕SR 1 'F'");
    run(U"⎕RTL←0");
    EXPECT_TRUE(truth(U"(32=5⊃R)∧''≡4⊃R")) << "ended by the time-out";
    EXPECT_TRUE(truth(U"'xbc'≡⊃⎕SM[1;1]"));
    // about a second of 50 ms ticks: far fewer than the guard's
    EXPECT_GE(waits, 5);
    EXPECT_LT(waits, MOSTWAITS / 2);
    EXPECT_TRUE(truth(U"n≥4")) << "the callbacks ran meanwhile";
}

TEST_F(SrGui, ASizeChangeEndsTheHotKeysWait) {
    TermSizes sizes = termsizes;
    // the window is sized while the hot key holds the screen
    userwait = [](uint64_t, bool) {
        if (++waits == 1) smsetsize(5, 20);
        if (waits > MOSTWAITS) pushkey(KEY_EP);
        return typeaheadcount() > 0 || smresized;
    };
    windowkeys = {-50};   // HK
    run(U"R←⎕SR 1");
    termsizes = sizes;
    EXPECT_TRUE(truth(U"(0=5⊃R)∧''≡4⊃R")) << "the read ends as for a size change";
    EXPECT_LT(waits, 10) << "the hot key's wait woke again and again";
}

TEST_F(SrGui, NamesAreCheckedAsDqChecksThem) {
    windowkeys = {KEY_EP};
    struct Case {
        const char32_t* line;
        uint32_t error;
    } cases[] = {
        {U"R←⎕SR 1 'nosuch'", ERR_DOMAIN},
        {U"R←⎕SR ⊂'F'", ERR_DOMAIN},         // objects alone are no read
        {U"R←⎕SR 'F' 'F'", ERR_DOMAIN},
        {U"R←⎕SR 1 'F' 9", ERR_INDEX},
    };
    for (const Case& c : cases) EXPECT_EQ(runquiet(c.line), c.error) << std::u32string(c.line).size();
    // the field's place in the result is its own among the names
    windowkeys = {KEY_EP};
    run(U"R←⎕SR 'F' 2 1");
    EXPECT_TRUE(truth(U"1≡⊃R"));
    EXPECT_TRUE(truth(U"(0 0)≡6⊃R")) << "a change flag per field, the names not counted";
}

}  // namespace
