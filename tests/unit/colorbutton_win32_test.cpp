// ColorButton objects' DefaultColors and CustomColors on the live control:
// given at ⎕WC and ⎕WS to the palette it drops down (a matrix lays it out
// in its rows and columns), the control's own lists without them, read back
// by ⎕WG, and the palette dropped by a click showing them.
#include <windows.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "controls/palette_win32.h"
#include "guiwinfixture.h"
#include "state/aplerror.h"
#include "tools/colorpick_win32.h"

namespace {

class ColorButtonWin : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)");
        run(U"six←2 3⍴(255 0 0)(0 255 0)(0 0 255)(1 2 3)(4 5 6)(7 8 9)");
    }
    ColorPick* pick() {
        HWND w = windowof("F.K");
        return w ? colorpick_record(w) : nullptr;
    }
    // Clicks the button while a helper thread presses keys in the palette
    // once it is up: the palette's client size.
    RECT dropdown(std::initializer_list<UINT> keys) {
        RECT client{};
        std::atomic<bool> done{false};
        std::thread helper([&] {
            for (int i = 0; i < 300 && !done; i++) {
                HWND p = palettewindow;
                if (p && IsWindowVisible(p)) {
                    Sleep(50);
                    GetClientRect(p, &client);
                    for (UINT k : keys) PostMessageW(p, WM_KEYDOWN, k, 1);
                    return;
                }
                Sleep(10);
            }
        });
        HWND b = windowof("F.K");
        SendMessageW(GetParent(b), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b), BN_CLICKED), reinterpret_cast<LPARAM>(b));
        done = true;
        helper.join();
        return client;
    }
};

TEST_F(ColorButtonWin, ANewButtonHasTheSixteenColoursInFourRowsAndSixteenBlackCustomOnes) {
    run(U"'F.K'⎕WC'ColorButton'");
    ASSERT_NE(pick(), nullptr);
    EXPECT_EQ(pick()->palettecount, 16);
    EXPECT_TRUE(holds(U"(4 4≡⍴V)∧(V[1;2]≡⊂255 255 255)∧V[4;4]≡⊂128 128 128⊣V←'F.K'⎕WG'DefaultColors'"));
    EXPECT_TRUE(holds(U"(1 16⍴⊂0 0 0)≡'F.K'⎕WG'CustomColors'"));
}

TEST_F(ColorButtonWin, TheListsGivenAtCreationAndLaterReachTheControlAndReadBack) {
    run(U"'F.K'⎕WC'ColorButton'('DefaultColors' six)('CustomColors' ((9 9 9)(8 8 8)))");
    ColorPick* p = pick();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->palettecount, 6);
    EXPECT_EQ(p->rows, 2) << "the matrix's rows and columns";
    EXPECT_EQ(p->columns, 3);
    EXPECT_EQ(p->palette[3], RGB(1, 2, 3));
    EXPECT_EQ(p->customcount, 2);
    EXPECT_EQ(p->custom[1], RGB(8, 8, 8));
    EXPECT_TRUE(holds(U"six≡'F.K'⎕WG'DefaultColors'"));
    EXPECT_TRUE(holds(U"(1 2⍴(9 9 9)(8 8 8))≡'F.K'⎕WG'CustomColors'")) << "the custom colours are one row";
    // a vector: four columns, the rows its colours need, read back as it was given
    run(U"five←(,six[;1]),(,six[;2]),⊂10 20 30 ⋄ 'F.K'⎕WS'DefaultColors' five");
    EXPECT_EQ(p->palettecount, 5);
    EXPECT_EQ(p->columns, 4);
    EXPECT_EQ(p->rows, 2);
    EXPECT_TRUE(holds(U"five≡'F.K'⎕WG'DefaultColors'"));
    // a refused list leaves the control's
    EXPECT_EQ(runquiet(U"'F.K'⎕WS'CustomColors' (17⍴⊂1 1 1)"), uint32_t(ERR_LENGTH));
    EXPECT_EQ(p->customcount, 2);
    // none: the control's own again
    run(U"'F.K'⎕WS('DefaultColors' ⍬)('CustomColors' ⍬)");
    EXPECT_EQ(p->palettecount, 16);
    EXPECT_EQ(p->rows, 4);
    EXPECT_EQ(p->palette[2], RGB(255, 0, 0));
    EXPECT_TRUE(holds(U"(1 16⍴⊂0 0 0)≡'F.K'⎕WG'CustomColors'"));
}

TEST_F(ColorButtonWin, ItsDropDownShowsTheDefaultColoursInTheirRows) {
    run(U"'F.K'⎕WC'ColorButton'('DefaultColors' six)('CurrentColor' 255 0 0)('Posn' 10 10)('Size' 24 90)");
    // three columns and two rows of 16-pixel swatches with 3-pixel gaps around them
    RECT c = dropdown({VK_DOWN, VK_RETURN});
    EXPECT_EQ(c.right, 3 * (16 + 3) + 3);
    EXPECT_GE(c.bottom, 2 * (16 + 3) + 3) << "the Other button's strip below them";
    EXPECT_TRUE(holds(U"(1 2 3)≡'F.K'⎕WG'CurrentColor'")) << "down a row from the first: the fourth colour";
    run(U"'F.K'⎕WS'DefaultColors' (4 1⍴six)");
    run(U"'F.K'⎕WS'CurrentColor' (255 0 0)");
    dropdown({VK_DOWN, VK_RETURN});
    EXPECT_TRUE(holds(U"(0 255 0)≡'F.K'⎕WG'CurrentColor'")) << "one column: down is the next colour";
}

}  // namespace
