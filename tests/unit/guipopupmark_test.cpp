// A popup menu shown while a callback runs marks that callback's event
// frame: the mark holds while the callback lasts, a callback run inside it
// starts without one, and nothing stays marked once it has returned.
#include <gtest/gtest.h>

#include <vector>

#include "guifixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guisvc.h"

namespace {

void made(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }

// Whether a popup showed as each Posn was applied, after the mark when asked.
std::vector<bool> seen;
bool mark;

class GuiPopupMark : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        saved = guisvc;
        guisvc.create[GC_FORM] = made;
        guisvc.follow = [](int32_t, int prop, const CoordRanges*) {
            if (prop != GP_POSN) return;
            seen.push_back(gui_popupshown());
            if (mark) gui_markpopup();
            seen.push_back(gui_popupshown());
        };
        seen.clear();
        mark = true;
        run(U"'A'⎕WC'Form'");
        run(U"'B'⎕WC'Form'");
    }
    void TearDown() override {
        guisvc = saved;
        GuiFixture::TearDown();
    }
    GuiServices saved;
};

TEST_F(GuiPopupMark, HeldWhileTheCallbackLasts) {
    run(U"cb←{0⊣'A'⎕WS'Posn' 1 2⊣'A'⎕WS'Posn' 3 4}");
    run(U"'A'⎕WS'Event' 'Close' 'cb'");
    run(U"1 ⎕NQ'A' 'Close'");
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true})) << "marked once, still marked at the next setting";
    EXPECT_FALSE(gui_popupshown()) << "the callback's frame went with its mark";
}

TEST_F(GuiPopupMark, OutsideACallbackNothingIsMarked) {
    run(U"'A'⎕WS'Posn' 1 2");
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST_F(GuiPopupMark, AnInnerCallbackHasItsOwnFrame) {
    // A's callback marks its frame, runs B's (which starts unmarked), then
    // finds its own mark again
    run(U"inner←{0⊣'B'⎕WS'Posn' 5 6}");
    run(U"outer←{0⊣'A'⎕WS'Posn' 9 9⊣(1 ⎕NQ'B' 'Close')⊣'A'⎕WS'Posn' 7 8}");
    run(U"'A'⎕WS'Event' 'Close' 'outer'");
    run(U"'B'⎕WS'Event' 'Close' 'inner'");
    run(U"1 ⎕NQ'A' 'Close'");
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, true, true}));
    EXPECT_FALSE(gui_popupshown());
}

}  // namespace
