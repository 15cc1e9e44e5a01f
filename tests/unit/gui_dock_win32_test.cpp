// Docking GUI objects on real windows, the dock completed as the docking
// framework completes it: a Form into a CoolBar and back with its number,
// a refused request, a TabControl's new tab, a rectangle a callback gave,
// an undock that stays in the host's parent window, and Dockable's
// registration with the framework.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiobj/guidock.h"
#include "guiobj/guidock_win32.h"
#include "guiwinfixture.h"
#include "winshell/winprops.h"

namespace {

class DockWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        defn_init();
        kept = docksvc;
        guidock_install();
        run(U"'W'⎕WC'Form'('Coord' 'Pixel')('Posn' 50 50)('Size' 300 400)");
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Caption' 'Pinned')('Dockable' 'Always')('Size' 100 120)");
        run(U"'F.B'⎕WC'Button'('Caption' 'Go')");
    }
    // The framework's completion of a dock of object n into window host
    // (null: an undock) at x y w h of the host's client area (of the screen
    // for an undock), dropped with edge: the window it gives.
    static HWND dockdone(int32_t n, HWND host, int x, int y, int w, int h, int32_t edge = 3) {
        DockPlacement pl{};
        pl.edge = edge;
        POINT o{x, y};
        if (host) ClientToScreen(host, &o);
        pl.rect = RECT{o.x, o.y, o.x + w, o.y + h};
        pl.cursor = POINT{o.x + 5, o.y + 5};
        DockCreateParams p{};
        p.x = x, p.y = y, p.width = w, p.height = h;
        p.parent = host;
        p.context = -1;
        p.placement = &pl;
        HWND made = nullptr;
        EXPECT_EQ(caughtrun([&] { made = gui_dockdone(uint32_t(n), &p); }), 0u);
        return made;
    }
    void TearDown() override {
        docksvc = kept;
        // a record the framework would have given to the new window of a
        // completed dock stays registered here, where no framework placed it
        for (uint32_t n = 1; n <= guiobj_count(); n++)
            if (dock_findkey(n)) dock_unregister(n);
        GuiWindowFixture::TearDown();
    }
    static std::u32string type(const char* name) {
        return U"'" + wide(name) + U"'⎕WG'Type'";
    }
    DockServices kept;
};

TEST_F(DockWindows, AFormDockedIntoACoolBarIsACoolBandAndUndockedGetsItsNumberBack) {
    run(U"'W.C'⎕WC'CoolBar'");
    run(U"F.UndocksToRoot←1");
    int32_t f = objectnamed("F"), c = objectnamed("W.C");
    HWND made = dockdone(f, windowof("W.C"), 0, 0, 120, 30);
    ASSERT_NE(made, HWND(-1));
    EXPECT_TRUE(holds(U"'CoolBand'≡" + type("W.C.F")));
    int32_t band = objectnamed("W.C.F");
    EXPECT_NE(band, f);
    EXPECT_EQ(guiparent(band), c);
    EXPECT_EQ(guiparent(objectnamed("W.C.F.B")), band) << "its children came with it";
    EXPECT_EQ(int(SendMessageW(windowof("W.C"), RB_GETBANDCOUNT, 0, 0)), 1) << "the CoolBar has the band";
    made = dockdone(band, nullptr, 200, 200, 120, 100);
    ASSERT_NE(made, HWND(-1));
    EXPECT_TRUE(holds(U"'Form'≡" + type("F")));
    EXPECT_EQ(objectnamed("F"), f) << "the old number";
    EXPECT_EQ(guiparent(f), 1);
    EXPECT_EQ(windowof("F"), made);
    EXPECT_FALSE(GetWindowLongPtrW(made, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(int(SendMessageW(windowof("W.C"), RB_GETBANDCOUNT, 0, 0)), 0);
    EXPECT_TRUE(holds(U"'Go'≡F.B.Caption"));
}

TEST_F(DockWindows, ADockRequestAnsweringEdgeMinusOneRefusesAndNothingChanges) {
    run(U"⎕FX'r←req m' 'r←m' 'r[4]←¯1'");
    run(U"'F'⎕WS'Event' 'DockRequest' 'req'");
    int32_t f = objectnamed("F");
    HWND before = windowof("F");
    EXPECT_EQ(dockdone(f, windowof("W"), 10, 10, 100, 80), HWND(-1));
    EXPECT_EQ(objectnamed("F"), f);
    EXPECT_TRUE(holds(U"'Form'≡" + type("F")));
    EXPECT_EQ(windowof("F"), before);
    EXPECT_TRUE(IsWindow(before));
    EXPECT_EQ(objectnamed("W.F"), 0);
}

TEST_F(DockWindows, AFormDockedIntoATabControlGetsATabButtonWithItsCaption) {
    run(U"'W.T'⎕WC'TabControl'");
    HWND made = dockdone(objectnamed("F"), windowof("W.T"), 0, 30, 200, 150);
    ASSERT_NE(made, HWND(-1));
    EXPECT_TRUE(holds(U"'SubForm'≡" + type("W.T.F")));
    EXPECT_TRUE(holds(U"'TabButton'≡" + type("W.T.FTab")));
    EXPECT_TRUE(holds(U"'Pinned'≡W.T.FTab.Caption"));
    wchar_t text[32] = {};
    TCITEMW it{};
    it.mask = TCIF_TEXT;
    it.pszText = text;
    it.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(windowof("W.T"), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(std::wstring(text), L"Pinned");
}

TEST_F(DockWindows, ADockAcceptCallbackThatChangesTheRectangleDocksThere) {
    run(U"⎕FX'r←acc m' 'r←m' 'r[7]←⊂10 20 80 200'");
    run(U"'W'⎕WS'Event' 'DockAccept' 'acc'");
    int32_t f = objectnamed("F");
    HWND made = dockdone(f, windowof("W"), 100, 100, 150, 120);
    ASSERT_NE(made, HWND(-1));
    EXPECT_TRUE(holds(U"'SubForm'≡" + type("W.F")));
    EXPECT_TRUE(holds(U"(10 20 80 200)≡W.F.(Posn,Size)"));
    RECT r = placeof("W.F");
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 10);
    // wide enough for the smallest window with a caption
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(GetParent(made), windowof("W"));
    // the docked window has its own registration; the Form's went with its window
    auto* pane = reinterpret_cast<DockPane*>(window_prop_get(made, WP_DOCKPANE));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->key, uint32_t(objectnamed("W.F")));
    EXPECT_EQ(dock_findkey(uint32_t(f)), nullptr);
}

TEST_F(DockWindows, UndockingWithUndocksToRootOffStaysInTheHostsParentWindow) {
    HWND made = dockdone(objectnamed("F"), windowof("W"), 10, 10, 150, 120);
    ASSERT_NE(made, HWND(-1));
    ASSERT_TRUE(holds(U"'SubForm'≡" + type("W.F")));
    made = dockdone(objectnamed("W.F"), nullptr, 30, 40, 150, 120, 0);
    ASSERT_NE(made, HWND(-1));
    EXPECT_TRUE(holds(U"'Form'≡" + type("W.F")));
    EXPECT_EQ(guiparent(objectnamed("W.F")), objectnamed("W"));
    EXPECT_EQ(objectnamed("F"), 0);
}

TEST_F(DockWindows, ADockStartCallbackGivingZeroRefusesTheDrag) {
    HWND w = windowof("F");
    EXPECT_NE(SendMessageW(w, DM_DRAGSTART, WPARAM(-1), LPARAM(objectnamed("F"))), -1);
    run(U"⎕FX'r←no m' 'r←0'");
    run(U"'F'⎕WS'Event' 'DockStart' 'no'");
    EXPECT_EQ(SendMessageW(w, DM_DRAGSTART, WPARAM(-1), LPARAM(objectnamed("F"))), -1);
}

TEST_F(DockWindows, DisablingKeepsTheRegistrationAndOnlySwitchesDockingOff) {
    HWND w = windowof("F");
    auto pane = [&] { return reinterpret_cast<DockPane*>(window_prop_get(w, WP_DOCKPANE)); };
    ASSERT_NE(pane(), nullptr) << "registered when made Dockable";
    EXPECT_TRUE(pane()->flags & PF_DOCKABLE);
    EXPECT_EQ(pane()->key, uint32_t(objectnamed("F")));
    DockPane* was = pane();
    run(U"F.Dockable←'Disabled'");
    EXPECT_EQ(pane(), was) << "the same registration";
    EXPECT_FALSE(pane()->flags & PF_DOCKABLE);
    run(U"F.Dockable←'Always'");
    EXPECT_TRUE(pane()->flags & PF_DOCKABLE);
    run(U"F.Dockable←'Never'");
    EXPECT_EQ(pane(), nullptr) << "the window left the framework";
    run(U"F.Dockable←'Always'");
    ASSERT_NE(pane(), nullptr) << "and registers again";
    EXPECT_TRUE(pane()->flags & PF_DOCKABLE);
}

}  // namespace
