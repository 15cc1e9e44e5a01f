// Timer objects raise their Timer event while a ⎕DQ waits: the callback sees
// each tick, an inactive Timer stays quiet, and the wait ends from a callback.
#include <windows.h>

#include <chrono>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiobj/guidq.h"
#include "guiwinfixture.h"

namespace {

class GuiTimer : public GuiWindowFixture {};

TEST_F(GuiTimer, ATimerTicksUnderADqUntilItsCallbackEndsTheWait) {
    defn_init();  // ⎕FX of the callbacks
    run(U"N←0 ⋄ Q←0 ⋄ M←⍬");
    run(U"⎕FX'tick m' 'N+←1 ⋄ M←2↑m' '→(N<3)/0' '⎕NQ''F'' ''Close'''");
    run(U"⎕FX'quiet m' 'Q+←1'");
    run(U"'F'⎕WC'Form'('Visible' 0)");
    run(U"'F.T'⎕WC'Timer'('Interval' 50)('Event' 'Timer' 'tick')");
    run(U"'F.S'⎕WC'Timer'('Interval' 20)('Active' 0)('Event' 'Timer' 'quiet')");
    gui_pump = [](bool) {
        MSG m;
        if (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    };
    auto began = std::chrono::steady_clock::now();
    run(U"r←⎕DQ'F'");
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    gui_pump = nullptr;
    EXPECT_TRUE(holds(U"N≡3")) << "the callback ran once per tick until it closed the form";
    EXPECT_TRUE(holds(U"M≡'#.F.T' 'Timer'")) << "the event names the Timer";
    EXPECT_TRUE(holds(U"Q≡0")) << "an inactive Timer raises nothing";
    EXPECT_GE(ms, 100) << "three ticks of 50 ms";
    EXPECT_TRUE(holds(U"0=⎕NC'F'")) << "the Close ended the wait with the form";
}

}  // namespace
