// Window placements saved from real windows: a Form's normal rectangle
// under each of its states, no placement for a child window, and a floating
// pane's placement kept on the Session object.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "appshell/docklayout.h"
#include "guiobj/guiplace.h"
#include "guiwinfixture.h"
#include "tools/dock_win32.h"

namespace {

std::string text(int32_t l, int32_t t, int32_t r, int32_t b) {
    return std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b);
}
std::string text(const RECT& r) { return text(r.left, r.top, r.right, r.bottom); }
std::string text(const GuiPlacement& p) { return text(p.left, p.top, p.right, p.bottom); }

HWND createpane(uint32_t, const DockCreateParams* p) {
    bool chosen = p->width == DOCK_DEFAULTPOS;
    return CreateWindowExW(0, L"STATIC", L"Pane", p->style, chosen ? CW_USEDEFAULT : p->x,
                           chosen ? CW_USEDEFAULT : p->y, chosen ? CW_USEDEFAULT : p->width,
                           chosen ? CW_USEDEFAULT : p->height, p->parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

class WindowPlacements : public GuiWindowFixture {
protected:
    void TearDown() override {
        if (HasFailure())
            if (HWND w = windowof("F")) win_saveimage(w, "placements.bmp", true);
        GuiWindowFixture::TearDown();
    }
};

TEST_F(WindowPlacements, AFormsStateIsSavedOverItsNormalRectangle) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Posn' 60 50)('Size' 300 400)");
    HWND w = windowof("F");
    const int32_t f = objectnamed("F");
    ASSERT_NE(w, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    RECT normal;
    GetWindowRect(w, &normal);
    const struct {
        const char* what;
        int show;
        uint32_t style;
    } rows[] = {
        {"shown normally", SW_SHOWNORMAL, 0},
        {"maximised", SW_MAXIMIZE, WS_MAXIMIZE},
        {"minimised", SW_MINIMIZE, WS_MINIMIZE},
    };
    for (const auto& r : rows) {
        ShowWindow(w, r.show);
        EXPECT_EQ(gui_savewinplacement(f, w, f), 1) << r.what;
        GuiPlacement p{0, 0, 0, 0, 0xFFFFFFFFu};
        ASSERT_EQ(gui_savedplacement(f, -1, &p), 1) << r.what;
        EXPECT_EQ(text(p), text(normal)) << r.what << ": the restored rectangle, not the one shown";
        EXPECT_EQ(p.style, r.style) << r.what;
    }
}

// What the docking framework asks a Form's window: keep your placement
// (5173), and give the one kept (5174) in its placement record.
TEST_F(WindowPlacements, AFormKeepsItsPlacementWhenAskedAndGivesItBack) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Posn' 70 40)('Size' 260 380)");
    HWND w = windowof("F");
    ASSERT_NE(w, nullptr);
    DockPlacement pl{};
    pl.style = 0x55;
    EXPECT_EQ(SendMessageW(w, 5174, 0, LPARAM(&pl)), 0) << "nothing kept yet";
    EXPECT_EQ(text(pl.rect), "100 100 800 500") << "a window never placed";
    EXPECT_EQ(pl.style, 0x55) << "the style bits untouched";
    ShowWindow(w, SW_SHOWNORMAL);
    RECT normal;
    GetWindowRect(w, &normal);
    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_EQ(SendMessageW(w, 5173, 0, 0), 1);
    pl = DockPlacement{};
    EXPECT_EQ(SendMessageW(w, 5174, 0, LPARAM(&pl)), 1);
    EXPECT_EQ(text(pl.rect), text(normal)) << "the restored rectangle, not the maximised one";
    EXPECT_EQ(uint32_t(pl.style), uint32_t(WS_MAXIMIZE));
    ShowWindow(w, SW_RESTORE);
    EXPECT_EQ(SendMessageW(w, 5173, 0, 0), 1);
    EXPECT_EQ(SendMessageW(w, 5174, 0, LPARAM(&pl)), 1);
    EXPECT_EQ(pl.style, 0) << "restored: neither state";
    EXPECT_EQ(SendMessageW(w, 5174, 0, 0), 0) << "no record, nothing read";
}

TEST_F(WindowPlacements, AChildWindowsPlacementIsNotSaved) {
    run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
    run(U"'F.B'⎕WC'Button'('Posn' 10 10)");
    const int32_t f = objectnamed("F"), b = objectnamed("F.B");
    HWND bw = windowof("F.B");
    ASSERT_NE(bw, nullptr);
    EXPECT_EQ(gui_savewinplacement(b, bw, 5), 1);
    EXPECT_EQ(gui_savewinplacement(f, bw, 5), 1);
    EXPECT_EQ(gui_placenode(b, 5), nullptr);
    EXPECT_EQ(gui_placenode(f, 5), nullptr);
    EXPECT_EQ(gui_savewinplacement(0, windowof("F"), 5), 1) << "no object: nothing";
    GuiPlacement p{0, 0, 0, 0, 0};
    EXPECT_EQ(gui_savedplacement(f, 5, &p), 0);
    EXPECT_EQ(text(p), "100 100 800 500");
}

TEST_F(WindowPlacements, AFloatingPanesPlacementLivesOnTheSessionObject) {
    const int32_t se = standinsession();
    ASSERT_GT(se, 1);
    const uint32_t key = 0x80002100u;
    ASSERT_EQ(dock_define(nullptr, L"Kept pane", createpane, key, 0x7E, 0), 1);
    HWND w = dock_show(nullptr, key, nullptr);
    ASSERT_NE(w, nullptr);
    MoveWindow(w, 140, 110, 500, 320, TRUE);
    GuiPlacement p{0, 0, 0, 0, 0};
    ASSERT_EQ(gui_savedplacement(se, int32_t(key), &p), 1) << "kept in ⎕SE under the pane key";
    EXPECT_EQ(text(p), "140 110 640 430");
    // ⎕SE's item is what the pane shows with again
    const int32_t moved[4] = {200, 150, 600, 450};
    ASSERT_TRUE(gui_storeplacement(se, int32_t(key), moved, 0));
    DestroyWindow(w);
    w = dock_show(nullptr, key, nullptr);
    ASSERT_NE(w, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(text(r), "200 150 600 450");
    // the session bits re-applied from the saved flags, after a session load
    DockPane* pane = dock_findkey(key);
    ASSERT_TRUE(gui_storepaneflags(se, int32_t(key), (pane->flags & ~0x608u) | 0x200));
    pane->flags |= PF_DOCKABLE;
    gui_reapplypanes();
    EXPECT_EQ(pane->flags & 0x608u, 0x200u) << "Dockable off, caption hidden";
    DestroyWindow(w);
    dock_unregister(key);
}

}  // namespace
