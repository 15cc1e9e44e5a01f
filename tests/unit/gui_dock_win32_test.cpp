// Docking GUI objects on real windows, the dock completed as the docking
// framework completes it: a Form into a CoolBar and back with its number,
// a refused request, a TabControl's new tab, a rectangle a callback gave,
// an undock that stays in the host's parent window, and Dockable's
// registration with the framework; DockMove while a drag passes over a
// Form that takes panes: the edge and pointer it hears, its answer hiding,
// keeping or moving the preview, and a drag that docks where it said; Forms
// that DockChildren makes containers of the objects it names; and a CoolBar
// as a container whose drops are bands and as the pane its Dockable bands
// are dragged out of, or within, by grip or caption.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/defn.h"
#include "guiobj/guidock.h"
#include "guiobj/guiplace.h"
#include "controls/coolbar_win32.h"
#include "controls/toolbar_win32.h"
#include "guiobj/guidock_win32.h"
#include "guiwinfixture.h"
#include "winshell/winformproc.h"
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
        // completed dock stays registered here, where no framework placed it;
        // one that a live window holds goes with its window
        for (uint32_t n = 1; n <= guiobj_count(); n++)
            if (DockPane* p = dock_findkey(n);
                p && !(IsWindow(p->window) && reinterpret_cast<DockPane*>(window_prop_get(p->window, WP_DOCKPANE)) == p))
                dock_unregister(n);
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

TEST_F(DockWindows, AnUndockThatStaysInTheHostsParentWindowIsWhereItWasLetGo) {
    HWND made = dockdone(objectnamed("F"), windowof("W"), 10, 10, 150, 120);
    ASSERT_NE(made, HWND(-1));
    // let go at a point of the screen 40 60 into W's client area
    POINT at{40, 60};
    ClientToScreen(windowof("W"), &at);
    made = dockdone(objectnamed("W.F"), nullptr, at.x, at.y, 150, 120, 0);
    ASSERT_NE(made, HWND(-1));
    ASSERT_TRUE(holds(U"'Form'≡" + type("W.F")));
    RECT r;
    GetWindowRect(made, &r);
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y);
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

// Forms that DockChildren makes docking containers.
class DockContainers : public DockMoving {
protected:
    void SetUp() override {
        DockWindows::SetUp();
        run(U"'G'⎕WC'Form'('Coord' 'Pixel')('Dockable' 'Always')('Size' 100 120)('Posn' 400 400)");
        run(U"'W'⎕WS'DockChildren' 'F'");
        w = windowof("W");
        pane = windowof("F");
        ShowWindow(w, SW_SHOWNA);
        GetClientRect(w, &client);
    }
    static LRESULT accepts(HWND host, const char* name) {
        return SendMessageW(host, DM_ACCEPTS, WPARAM(objectnamed(name)), -1);
    }
};

TEST_F(DockContainers, AFormWithDockChildrenTakesWhatItNamesAndNothingElse) {
    EXPECT_NE(window_prop_get(w, WP_DOCKCONTAINER), 0) << "a container once given DockChildren";
    EXPECT_EQ(accepts(w, "F"), 1);
    EXPECT_EQ(accepts(w, "G"), -1);
    run(U"'X'⎕WC'Form'('Coord' 'Pixel')('Size' 100 100)");
    EXPECT_EQ(window_prop_get(windowof("X"), WP_DOCKCONTAINER), 0) << "no DockChildren, no container";
    EXPECT_NE(accepts(windowof("X"), "F"), 1);
    run(U"'Y'⎕WC'Form'('Coord' 'Pixel')('Size' 100 100)('DockChildren'((,'G')(,'F')))");
    EXPECT_NE(window_prop_get(windowof("Y"), WP_DOCKCONTAINER), 0) << "made with DockChildren";
    EXPECT_EQ(accepts(windowof("Y"), "G"), 1);
    run(U"W.F←1");
    EXPECT_EQ(accepts(w, "F"), -1) << "where its name is taken";
}

TEST_F(DockContainers, ASubFormWithDockChildrenIsAContainerToo) {
    run(U"'W.S'⎕WC'SubForm'('Coord' 'Pixel')('Size' 150 200)('DockChildren' 'G')");
    HWND sub = windowof("W.S");
    EXPECT_NE(window_prop_get(sub, WP_DOCKCONTAINER), 0);
    EXPECT_EQ(accepts(sub, "G"), 1);
    EXPECT_EQ(accepts(sub, "F"), -1);
}

TEST_F(DockContainers, ATabControlTakesWhatItsDockChildrenNameAsPagesInItsPageArea) {
    run(U"'W.T'⎕WC'TabControl'('Posn' 10 10)('Size' 200 300)('DockChildren' 'F')");
    HWND tab = windowof("W.T");
    ShowWindow(tab, SW_SHOWNA);
    EXPECT_NE(window_prop_get(tab, WP_DOCKCONTAINER), 0) << "a container from its making";
    EXPECT_EQ(accepts(tab, "F"), 1);
    EXPECT_EQ(accepts(tab, "G"), -1) << "what its DockChildren do not name";
    RECT page;
    GetWindowRect(tab, &page);
    SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    DockPlacement pl{};
    pl.cursor = POINT{(page.left + page.right) / 2, (page.top + page.bottom) / 2};
    EXPECT_EQ(SendMessageW(tab, DM_PREVIEW, WPARAM(pane), LPARAM(&pl)), 1);
    EXPECT_EQ(text(pl.rect), text(page)) << "the preview is the page area";
    // dragged there, from where it covers none of W, and let go: a page with its tab
    run(U"'F'⎕WS'Posn' 450 600");
    RECT start;
    GetWindowRect(pane, &start);
    SetCursorPos(start.left + 30, start.top + 8);
    dragto = {pl.cursor, pane};
    SetTimer(nullptr, 0, 20, moveandrelease);
    EXPECT_EQ(caughtrun([&] { dock_drag(pane, uint32_t(objectnamed("F")), -1); }), 0u);
    ASSERT_TRUE(holds(U"'SubForm'≡" + type("W.T.F")));
    EXPECT_EQ(GetParent(windowof("W.T.F")), tab);
    EXPECT_TRUE(holds(U"'Pinned'≡W.T.FTab.Caption")) << "its tab has its caption";
    EXPECT_EQ(int(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)), 1);
}

TEST_F(DockContainers, ADragDocksWhatTheListNamesAndNotWhatItDoesNot) {
    struct {
        const char* form;
        bool docks;
    } rows[] = {{"G", false}, {"F", true}};
    for (auto& r : rows) {
        HWND f = windowof(r.form);
        ASSERT_NE(f, nullptr) << r.form;
        RECT start;
        GetWindowRect(f, &start);
        SetCursorPos(start.left + 30, start.top + 8);
        POINT to = left();
        ClientToScreen(w, &to);
        dragto = {to, f};
        SetTimer(nullptr, 0, 20, moveandrelease);
        EXPECT_EQ(caughtrun([&] { dock_drag(f, uint32_t(objectnamed(r.form)), -1); }), 0u);
        std::u32string docked = U"W." + wide(r.form);
        if (!r.docks) {
            EXPECT_TRUE(holds(U"'Form'≡" + type(r.form))) << r.form;
            EXPECT_EQ(objectnamed(("W." + std::string(r.form)).c_str()), 0) << r.form;
            continue;
        }
        ASSERT_TRUE(holds(U"'SubForm'≡'" + docked + U"'⎕WG'Type'")) << r.form;
        EXPECT_EQ(GetParent(windowof("W.F")), w);
        EXPECT_EQ(placeof("W.F").left, 0) << "on the left edge";
    }
}

// A CoolBar with two bands, the first Dockable, that takes the Form F.
class CoolBarDocking : public DockWindows {
protected:
    void SetUp() override {
        DockWindows::SetUp();
        run(U"'W.C'⎕WC'CoolBar'('DockChildren'('F' 'B1' 'B2'))");
        run(U"'W.C.B1'⎕WC'CoolBand'('Caption' 'One')('Dockable' 'Always')('Size' 30 150)");
        run(U"'W.C.B2'⎕WC'CoolBand'('Caption' 'Two')('Size' 30 150)");
        bar = windowof("W.C");
        ShowWindow(windowof("W"), SW_SHOWNA);
        b1 = objectnamed("W.C.B1");
        b2 = objectnamed("W.C.B2");
    }
    void TearDown() override {
        if (HasFailure() && windowof("W"))
            win_saveimage(windowof("W"), (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp").c_str(), true);
        DockWindows::TearDown();
    }
    DockPane* barpane() const { return reinterpret_cast<DockPane*>(window_prop_get(bar, WP_DOCKPANE)); }
    // The screen rectangle of band index i.
    RECT bandrect(int i) const {
        RECT r{};
        SendMessageW(bar, RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        MapWindowPoints(bar, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The middle of the right half of band index i, on the screen.
    POINT onband(int i) const {
        RECT r = bandrect(i);
        return {(r.left + 3 * r.right) / 4, (r.top + r.bottom) / 2};
    }
    // The bands' objects in the rebar's order.
    std::vector<int32_t> bands() const {
        std::vector<int32_t> v;
        for (int i = 0, n = int(SendMessageW(bar, RB_GETBANDCOUNT, 0, 0)); i < n; i++) v.push_back(coolband_id(bar, i));
        return v;
    }
    // The drop of the band being dragged (the bar's context) let go at the screen point at.
    LRESULT letgo(int32_t band, HWND target, POINT at) {
        barpane()->context = band;
        DockPlacement pl{};
        pl.edge = DE_NOEDGE;
        pl.cursor = at;
        pl.rect = RECT{at.x, at.y, at.x + 150, at.y + 100};
        LRESULT r = 5;
        EXPECT_EQ(caughtrun([&] { r = SendMessageW(bar, DM_DOCKINTO, WPARAM(target), LPARAM(&pl)); }), 0u);
        barpane()->context = -1;
        return r;
    }
    // The framework's completion of a dock of object n let go on band index i: the window it gives.
    HWND dropon(int32_t n, int i) { return dropat(n, onband(i), bandrect(i)); }
    // ... let go with the pointer at the screen point at.
    HWND dropat(int32_t n, POINT at, RECT rect = RECT{0, 0, 150, 30}) {
        DockPlacement pl{};
        pl.cursor = at;
        pl.rect = rect;
        DockCreateParams p{};
        p.width = 150, p.height = 30;
        p.parent = bar;
        p.context = -1;
        p.containerflags = reinterpret_cast<DockContainer*>(window_prop_get(bar, WP_DOCKCONTAINER))->flags;
        p.placement = &pl;
        HWND made = nullptr;
        EXPECT_EQ(caughtrun([&] { made = gui_dockdone(uint32_t(n), &p); }), 0u);
        return made;
    }
    HWND bar = nullptr;
    int32_t b1 = 0, b2 = 0;
};

TEST_F(CoolBarDocking, ACoolBarIsAContainerOfWhatItNamesAndThePaneOfItsBands) {
    EXPECT_NE(window_prop_get(bar, WP_DOCKCONTAINER), 0);
    ASSERT_NE(barpane(), nullptr);
    EXPECT_EQ(barpane()->key, uint32_t(objectnamed("W.C")));
    EXPECT_EQ(SendMessageW(bar, DM_ACCEPTS, WPARAM(objectnamed("F")), -1), 1);
    EXPECT_EQ(SendMessageW(bar, DM_ACCEPTS, WPARAM(objectnamed("W.C")), b2), 1) << "the band dragged, not the bar";
    run(U"'G'⎕WC'Form'('Dockable' 'Always')");
    EXPECT_EQ(SendMessageW(bar, DM_ACCEPTS, WPARAM(objectnamed("G")), -1), -1);
    EXPECT_EQ(SendMessageW(bar, DM_KEEPOPEN, 0, 0), 1) << "the bar outlives its bands' drags";
}

TEST_F(CoolBarDocking, ADockableBandIsDraggedByItsGripOrCaptionOnly) {
    bool grip = false, elsewhere = false;
    for (int i = 0; i < 2; i++) {
        RECT r = bandrect(i);
        for (int x = r.left; x < r.right; x += 2) {
            POINT at{x, (r.top + r.bottom) / 2};
            RBHITTESTINFO h{};
            h.pt = at;
            ScreenToClient(bar, &h.pt);
            if (SendMessageW(bar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&h)) != i) continue;
            bool handle = h.flags & (RBHT_CAPTION | RBHT_GRABBER);
            int32_t context = 5;
            LRESULT a = SendMessageW(bar, DM_CHOOSECONTEXT, WPARAM(&context), MAKELPARAM(at.x, at.y));
            bool drags = handle && i == 0;
            EXPECT_EQ(a, drags ? 1 : -1) << "band " << i << " at " << x;
            EXPECT_EQ(context, drags ? b1 : -1) << "band " << i << " at " << x;
            grip = grip || drags;
            elsewhere = elsewhere || !handle;
        }
    }
    EXPECT_TRUE(grip) << "B1 has a grip or caption";
    EXPECT_TRUE(elsewhere) << "and the bands have more than that";
}

TEST_F(CoolBarDocking, ADragMayStartOnAnyBandsGripOrCaptionButNotWithCtrlDown) {
    auto maystart = [&](POINT at) { return SendMessageW(bar, PM_TOOLDRAGPOINT, 0, MAKELPARAM(at.x, at.y)); };
    bool grip = false, elsewhere = false;
    for (int i = 0; i < 2; i++) {
        RECT r = bandrect(i);
        for (int x = r.left; x < r.right; x += 2) {
            POINT at{x, (r.top + r.bottom) / 2};
            RBHITTESTINFO h{};
            h.pt = at;
            ScreenToClient(bar, &h.pt);
            if (SendMessageW(bar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&h)) != i) continue;
            bool handle = h.flags & (RBHT_CAPTION | RBHT_GRABBER);
            EXPECT_EQ(maystart(at), handle ? 1 : -1) << "band " << i << " at " << x << ", Dockable or not";
            grip = grip || (handle && i == 1);
            elsewhere = elsewhere || !handle;
        }
    }
    EXPECT_TRUE(grip && elsewhere) << "B2 has a grip or caption, and the bands more than that";
    EXPECT_EQ(maystart(POINT{-5000, -5000}), -1) << "off the bar";
    RECT r = bandrect(1);
    POINT on{r.left + 4, (r.top + r.bottom) / 2};
    ASSERT_EQ(maystart(on), 1);
    BYTE keys[256], held[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    std::memcpy(held, keys, sizeof held);
    held[VK_CONTROL] = 0x80;
    SetKeyboardState(held);
    LRESULT withctrl = maystart(on);
    SetKeyboardState(keys);
    EXPECT_EQ(withctrl, -1) << "Ctrl held";
}

TEST_F(CoolBarDocking, TheBarKeepsItsFloatingPlacementInItsObject) {
    DockPlacement pl{};
    EXPECT_EQ(SendMessageW(bar, PM_PLACEMENT, 0, LPARAM(&pl)), 1);
    RECT none{100, 100, 800, 500};
    EXPECT_TRUE(EqualRect(&pl.rect, &none)) << "none saved yet";
    EXPECT_EQ(SendMessageW(bar, PM_PLACEMENT, 0, 0), 0) << "no record";
    EXPECT_EQ(SendMessageW(bar, PM_SAVEPLACEMENT, 0, 0), 1);
    pl = DockPlacement{};
    SendMessageW(bar, PM_PLACEMENT, 0, LPARAM(&pl));
    EXPECT_TRUE(EqualRect(&pl.rect, &none)) << "a window inside a Form has no placement of its own to keep";
    int32_t kept[4] = {30, 40, 330, 240};
    ASSERT_TRUE(gui_storeplacement(objectnamed("W.C"), 0, kept, 0));
    pl = DockPlacement{};
    EXPECT_EQ(SendMessageW(bar, PM_PLACEMENT, 0, LPARAM(&pl)), 1);
    RECT want{30, 40, 330, 240};
    EXPECT_TRUE(EqualRect(&pl.rect, &want)) << "the one kept";
}

TEST_F(CoolBarDocking, TheOutlineIsTheBandsAndADragStartAsksItsDockStart) {
    RECT r{};
    EXPECT_EQ(SendMessageW(bar, DM_DRAGOUTLINE, WPARAM(b2), reinterpret_cast<LPARAM>(&r)), 1);
    RECT want = bandrect(1);
    EXPECT_TRUE(EqualRect(&r, &want));
    EXPECT_EQ(SendMessageW(bar, DM_DRAGSTART, WPARAM(b1), LPARAM(objectnamed("W.C"))), 0);
    run(U"⎕FX'r←no m' 'r←0' 'M←m'");
    run(U"'W.C.B1'⎕WS'Event' 'DockStart' 'no'");
    EXPECT_EQ(SendMessageW(bar, DM_DRAGSTART, WPARAM(b1), LPARAM(objectnamed("W.C"))), -1);
    EXPECT_TRUE(holds(U"'#.W.C.B1'≡⊃M"));
    EXPECT_EQ(SendMessageW(bar, DM_DRAGSTART, WPARAM(b2), LPARAM(objectnamed("W.C"))), 0);
}

TEST_F(CoolBarDocking, DockMoveOverTheBarOffersTheBandUnderThePointer) {
    run(U"⎕FX'r←move m' 'r←m' 'M←m'");
    run(U"'W.C'⎕WS'Event' 'DockMove' 'move'");
    DockPlacement pl{};
    pl.edge = DE_NOEDGE;
    pl.cursor = onband(1);
    LRESULT a = 5;
    EXPECT_EQ(caughtrun([&] { a = SendMessageW(bar, DM_PREVIEW, WPARAM(windowof("F")), LPARAM(&pl)); }), 0u);
    EXPECT_EQ(a, 1);
    RECT want = bandrect(1);
    EXPECT_TRUE(EqualRect(&pl.rect, &want)) << "the band's rectangle is the preview";
    EXPECT_TRUE(holds(U"M[1 2 3]≡'#.W.C' 'DockMove' '#.W.C'"));
    RECT inbar = want;
    MapWindowPoints(HWND_DESKTOP, bar, reinterpret_cast<POINT*>(&inbar), 2);
    EXPECT_TRUE(holds(U"(⊃M[7])≡" + wide(std::to_string(inbar.top).c_str()) + U" " + wide(std::to_string(inbar.left).c_str()) +
                      U" " + wide(std::to_string(inbar.bottom - inbar.top).c_str()) + U" " +
                      wide(std::to_string(inbar.right - inbar.left).c_str())));
    run(U"⎕FX'r←no m' 'r←0'");
    run(U"'W.C'⎕WS'Event' 'DockMove' 'no'");
    EXPECT_EQ(caughtrun([&] { a = SendMessageW(bar, DM_PREVIEW, WPARAM(windowof("F")), LPARAM(&pl)); }), 0u);
    EXPECT_EQ(a, -1) << "refused";
}

TEST_F(CoolBarDocking, AFormDroppedOnABandGoesInFrontOfItAndElsewhereLast) {
    struct Drop {
        const char* where;
        int on;  // the band index let go on, -1 off the bands
        std::vector<int> order;  // the bands after it: 0 B1, 1 B2, 2 F
        const char32_t* names;
    };
    const Drop drops[] = {
        {"on the first band", 0, {2, 0, 1}, U"'W.C.F' 'W.C.B1' 'W.C.B2'"},
        {"on the second band", 1, {0, 2, 1}, U"'W.C.B1' 'W.C.F' 'W.C.B2'"},
        {"off the bands", -1, {0, 1, 2}, U"'W.C.B1' 'W.C.B2' 'W.C.F'"},
    };
    int32_t form = objectnamed("F");
    for (const Drop& d : drops) {
        HWND made = d.on >= 0 ? dropon(form, d.on) : dropat(form, POINT{-5000, -5000});
        ASSERT_NE(made, HWND(-1)) << d.where;
        ASSERT_TRUE(holds(U"'CoolBand'≡" + type("W.C.F"))) << d.where;
        int32_t ids[] = {b1, b2, objectnamed("W.C.F")};
        std::vector<int32_t> want;
        for (int i : d.order) want.push_back(ids[i]);
        EXPECT_EQ(bands(), want) << d.where;
        EXPECT_TRUE(holds(U"(⎕WN'W.C')≡" + std::u32string(d.names))) << d.where << ": the children follow the bands";
        EXPECT_EQ(GetParent(windowof("W.C.F.B")), bar) << d.where << ": its children are the band's";
        // undocked into the bar's Form for the next drop
        DockCreateParams p{};
        p.x = 50, p.y = 50, p.width = 150, p.height = 100;
        p.context = -1;
        made = nullptr;
        EXPECT_EQ(caughtrun([&] { made = gui_dockdone(uint32_t(objectnamed("W.C.F")), &p); }), 0u);
        ASSERT_NE(made, HWND(-1)) << d.where;
        ASSERT_EQ(objectnamed("W.F"), form) << d.where << ": the Form again";
    }
}

TEST_F(CoolBarDocking, ABandDraggedOutFloatsInTheBarsFormAndComesBackWithItsNumber) {
    POINT away{0, 0};
    ClientToScreen(windowof("W"), &away);
    away.x += 60, away.y += 150;
    EXPECT_EQ(letgo(b1, nullptr, away), 1);
    ASSERT_TRUE(holds(U"'Form'≡" + type("W.B1"))) << "UndocksToRoot is off: it stays in W";
    int32_t form = objectnamed("W.B1");
    EXPECT_EQ(bands(), std::vector<int32_t>{b2});
    RECT r;
    GetWindowRect(windowof("W.B1"), &r);
    EXPECT_EQ(r.left, away.x);
    EXPECT_EQ(r.top, away.y);
    EXPECT_TRUE(holds(U"'One'≡W.B1.Caption"));
    // dropped on the bar it is a band again under its old number, in front of the band there
    ASSERT_NE(dropon(form, 0), HWND(-1));
    EXPECT_EQ(objectnamed("W.C.B1"), b1);
    EXPECT_EQ(bands(), (std::vector<int32_t>{b1, b2}));
}

TEST_F(CoolBarDocking, ABandLetGoOverItsOwnBarTakesThePlaceOfTheBandThere) {
    run(U"W.C.B2.Dockable←'Always'");
    EXPECT_EQ(letgo(b2, nullptr, onband(0)), 1);
    EXPECT_EQ(bands(), (std::vector<int32_t>{b2, b1}));
    EXPECT_TRUE(holds(U"(⎕WN'W.C')≡'W.C.B2' 'W.C.B1'")) << "the children follow";
    EXPECT_EQ(letgo(b2, nullptr, onband(0)), 1) << "on itself";
    EXPECT_EQ(bands(), (std::vector<int32_t>{b2, b1}));
}

TEST_F(CoolBarDocking, ADragOfABandByTheFrameworkMovesItWithinItsBar) {
    RECT start = bandrect(0);
    SetCursorPos(start.left + 4, (start.top + start.bottom) / 2);
    dragto = {onband(1), bar};
    barpane()->context = b1;
    SetTimer(nullptr, 0, 20, moveandrelease);
    EXPECT_EQ(caughtrun([&] { dock_drag(bar, uint32_t(objectnamed("W.C")), b1); }), 0u);
    barpane()->context = -1;
    EXPECT_EQ(bands(), (std::vector<int32_t>{b2, b1}));
    EXPECT_TRUE(holds(U"'CoolBand'≡" + type("W.C.B1")));
}

}  // namespace
