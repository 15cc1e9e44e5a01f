// Docking GUI objects on real windows, the dock completed as the docking
// framework completes it: a Form into a CoolBar and back with its number,
// a refused request, a TabControl's new tab, a rectangle a callback gave,
// an undock that stays in the host's parent window, and Dockable's
// registration with the framework; and DockMove while a drag passes over a
// Form that takes panes: the edge and pointer it hears, its answer hiding,
// keeping or moving the preview, and a drag that docks where it said.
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

// A drag of the Dockable Form F over the Form W, which takes panes: each move
// asks W for its preview as the docking framework asks a window under the
// pointer (DM_ACCEPTS, then DM_PREVIEW with the placement).
class DockMoving : public DockWindows {
protected:
    void SetUp() override {
        DockWindows::SetUp();
        w = windowof("W");
        pane = windowof("F");
        ShowWindow(w, SW_SHOWNA);
        ASSERT_TRUE(colourbox_subclass(w, 0x80000000, -1, nullptr, nullptr, 0));
        GetClientRect(w, &client);
        run(U"⎕FX'move m' 'M←m'");
    }
    void TearDown() override {
        if (HasFailure() && w)
            win_saveimage(w, (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp").c_str(), true);
        DockWindows::TearDown();
    }
    // W's answer for the pointer at client point at, the placement it leaves in *pl.
    LRESULT preview(POINT at, DockPlacement* pl) {
        ClientToScreen(w, &at);
        *pl = DockPlacement{};
        pl->edge = DE_NOEDGE;
        pl->cursor = at;
        pl->rect = RECT{at.x - 10, at.y - 10, at.x + 110, at.y + 90};
        if (SendMessageW(w, DM_ACCEPTS, WPARAM(objectnamed("F")), -1) != 1) return 0;
        LRESULT r = 5;
        EXPECT_EQ(caughtrun([&] { r = SendMessageW(w, DM_PREVIEW, WPARAM(pane), LPARAM(pl)); }), 0u);
        return r;
    }
public:
    // The client points by W's edges, and in its middle where nothing docks.
    POINT top() const { return {client.right / 2, 5}; }
    POINT left() const { return {5, client.bottom / 2}; }
    POINT bottom() const { return {client.right / 2, client.bottom - 5}; }
    POINT right() const { return {client.right - 5, client.bottom / 2}; }
    POINT middle() const { return {client.right / 2, client.bottom / 2}; }

protected:
    // A client rectangle of W in screen coordinates.
    RECT screen(RECT r) const {
        MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static std::string text(const RECT& r) {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    }
    HWND w = nullptr, pane = nullptr;
    RECT client{};
};

struct MoveCase {
    const char* name;
    POINT (DockMoving::*at)() const;
    int32_t edge;
    const char32_t* word;
};
const MoveCase movecases[] = {
    {"Top", &DockMoving::top, 3, U"Top"},          {"Left", &DockMoving::left, 6, U"Left"},
    {"Bottom", &DockMoving::bottom, 9, U"Bottom"}, {"Right", &DockMoving::right, 12, U"Right"},
    {"Middle", &DockMoving::middle, -1, U"None"},
};
class DockMoveAt : public DockMoving, public ::testing::WithParamInterface<MoveCase> {};

// Without a callback the framework's own preview; a callback that gives
// nothing back sees W, the edge's name and the pointer in W's units, and
// leaves that preview as it was.
TEST_P(DockMoveAt, TheHostHearsTheEdgeAndThePointer) {
    const MoveCase& k = GetParam();
    POINT at = (this->*k.at)();
    DockPlacement own, heard;
    LRESULT first = preview(at, &own);
    EXPECT_EQ(first, k.edge < 0 ? -1 : 1);
    run(U"'W'⎕WS'Event' 'DockMove' 'move'");
    EXPECT_EQ(preview(at, &heard), first);
    EXPECT_TRUE(holds(U"M[1 2 3]≡'#.W' 'DockMove' '#.W'"));
    EXPECT_TRUE(holds(U"M[4]≡⊂'" + std::u32string(k.word) + U"'"));
    EXPECT_TRUE(holds(U"M[5 6]≡" + wide(std::to_string(at.y).c_str()) + U" " + wide(std::to_string(at.x).c_str())));
    EXPECT_TRUE(holds(U"4=≢⊃M[7]")) << "the preview's rectangle, y x height width";
    if (k.edge < 0) return;
    EXPECT_EQ(heard.edge, k.edge);
    EXPECT_EQ(text(heard.rect), text(own.rect));
    // the framework's preview: a quarter of W's extent across the edge, plus 3
    RECT part = client;
    int across = (k.edge & 4 ? client.right : client.bottom) / 4 + 3;
    if (k.edge == 3) part.bottom = across;
    if (k.edge == 6) part.right = across;
    if (k.edge == 9) part.top = client.bottom - across;
    if (k.edge == 12) part.left = client.right - across;
    EXPECT_EQ(text(own.rect), text(screen(part)));
    EXPECT_TRUE(holds(U"(⊃M[7])≡" + wide(std::to_string(part.top).c_str()) + U" " +
                      wide(std::to_string(part.left).c_str()) + U" " +
                      wide(std::to_string(part.bottom - part.top).c_str()) + U" " +
                      wide(std::to_string(part.right - part.left).c_str())));
}
INSTANTIATE_TEST_SUITE_P(DockWindows, DockMoveAt, ::testing::ValuesIn(movecases),
                         [](const auto& i) { return std::string(i.param.name); });

struct AnswerCase {
    const char* name;
    const char32_t* body;   // the callback's line after r←m
    LRESULT answer;
    int32_t edge;           // the preview's edge afterwards (when shown)
};
const AnswerCase answercases[] = {
    {"ZeroHidesThePreview", U"r←0", -1, -1},
    {"EdgeMinusOneHidesThePreview", U"r[4]←¯1", -1, -1},
    {"ANewEdgeIsThePreviews", U"r[4]←6", 1, 6},
    {"TheMessageAsItCameKeepsIt", U"r←r", 1, 3},
};
class DockMoveAnswer : public DockMoving, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DockMoveAnswer, TheCallbacksAnswerDecides) {
    run(U"⎕FX'r←ans m' 'r←m' '" + std::u32string(GetParam().body) + U"'");
    run(U"'W'⎕WS'Event' 'DockMove' 'ans'");
    DockPlacement pl;
    EXPECT_EQ(preview(top(), &pl), GetParam().answer);
    if (GetParam().answer == 1) EXPECT_EQ(pl.edge, GetParam().edge);
}
INSTANTIATE_TEST_SUITE_P(DockWindows, DockMoveAnswer, ::testing::ValuesIn(answercases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DockMoving, AChangedRectangleMovesThePreview) {
    run(U"⎕FX'r←ans m' 'r←m' 'r[7]←⊂10 20 50 60'");
    run(U"'W'⎕WS'Event' 'DockMove' 'ans'");
    DockPlacement pl;
    ASSERT_EQ(preview(left(), &pl), 1);
    EXPECT_EQ(pl.edge, 6);
    EXPECT_EQ(text(pl.rect), text(screen(RECT{20, 10, 80, 60})));
}

TEST_F(DockMoving, NothingDocksWhereTheFrameworkFindsNoPlaceWhateverTheCallbackSays) {
    run(U"⎕FX'r←ans m' 'r←m' 'r[4]←3' 'r[7]←⊂10 20 50 60'");
    run(U"'W'⎕WS'Event' 'DockMove' 'ans'");
    DockPlacement pl;
    EXPECT_EQ(preview(middle(), &pl), -1);
}

// The framework's own drag of F, the pointer moved and the button released
// over W's left edge by a timer once the drag has begun.
struct DragTo {
    POINT at;
    HWND pane;
} dragto;

void CALLBACK moveandrelease(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SetCursorPos(dragto.at.x, dragto.at.y);
    PostMessageW(dragto.pane, WM_MOUSEMOVE, MK_LBUTTON, 0);
    PostMessageW(dragto.pane, WM_LBUTTONUP, 0, 0);
}

TEST_F(DockMoving, ADragDocksWhereTheCallbackMovedThePreviewAndNotWhereItRefused) {
    struct {
        const char* name;
        const char32_t* body;
        bool docks;
    } rows[] = {{"refused", U"r[4]←¯1", false}, {"moved", U"r[7]←⊂10 20 150 200", true}};
    for (auto& r : rows) {
        run(U"N←0");
        run(U"⎕FX'r←ans m' 'N+←1' 'r←m' '" + std::u32string(r.body) + U"'");
        run(U"'W'⎕WS'Event' 'DockMove' 'ans'");
        HWND f = windowof("F");
        ASSERT_NE(f, nullptr) << r.name;
        RECT start;
        GetWindowRect(f, &start);
        SetCursorPos(start.left + 30, start.top + 8);
        POINT to = left();
        ClientToScreen(w, &to);
        dragto = {to, f};
        SetTimer(nullptr, 0, 20, moveandrelease);
        EXPECT_EQ(caughtrun([&] { dock_drag(f, uint32_t(objectnamed("F")), -1); }), 0u);
        EXPECT_TRUE(holds(U"N≥2")) << r.name << ": asked while dragged and on the drop";
        if (!r.docks) {
            EXPECT_TRUE(holds(U"'Form'≡" + type("F"))) << r.name;
            continue;
        }
        ASSERT_TRUE(holds(U"'SubForm'≡" + type("W.F"))) << r.name;
        // on the left edge, split where the callback's rectangle ends (x 220)
        // and not a quarter of W's width across as the framework's own preview
        RECT q = placeof("W.F");
        EXPECT_EQ(q.left, 0) << r.name;
        EXPECT_NEAR(q.right, 220, 4) << r.name;
        EXPECT_EQ(GetParent(windowof("W.F")), w) << r.name;
    }
}

}  // namespace
