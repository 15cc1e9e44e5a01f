// Frames and themed drawing on a memory device context, read back pixel by
// pixel, with the system's themes on and switched off in process: the
// flag that the manifest sets, and the system's own switch through the
// theme calls the program binds.
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <gtest/gtest.h>

#include <string>

#include "controls/frames.h"
#include "controls/frames_win32.h"
#include "controls/themes_win32.h"
#include "themecanvas_win32.h"
#include "winshell/winstate.h"

namespace {

// On the perimeter of the rectangle whose corners are (l, t) and (r, b),
// both inclusive.
bool onoutline(int x, int y, int l, int t, int r, int b) {
    return x >= l && x <= r && y >= t && y <= b && (x == l || x == r || y == t || y == b);
}

COLORREF highlight() { return GetSysColor(COLOR_BTNHIGHLIGHT); }
COLORREF shadow() { return GetSysColor(COLOR_BTNSHADOW); }

TEST(ThemesWin, GrooveOfWidthTwoIsAShadowOutlineWithAHighlightOutlineOneRightAndDown) {
    ASSERT_NE(highlight(), shadow());
    Canvas c(60, 50);
    HGDIOBJ pen = GetCurrentObject(c.dc, OBJ_PEN), brush = GetCurrentObject(c.dc, OBJ_BRUSH);
    RECT r{10, 10, 50, 40};
    draw3dedge(c.dc, &r, EDGE_GROOVE, 1, 0);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_BRUSH), brush);
    int wrong = 0;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            COLORREF want = onoutline(x, y, 11, 11, 49, 39)   ? highlight()
                            : onoutline(x, y, 10, 10, 48, 38) ? shadow()
                                                             : BACK;
            if (c.at(x, y) != want && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
    // a ridge is the same outlines with the pens the other way round
    c.clear();
    draw3dedge(c.dc, &r, EDGE_RIDGE, 1, 0);
    EXPECT_EQ(c.at(10, 10), highlight());
    EXPECT_EQ(c.at(49, 39), shadow());
    EXPECT_EQ(c.at(11, 11), shadow());
}

// A caption 40 by 16: the top edge 8 pixels down, open from 10 pixels in
// for 40 pixels, 2 pixels more each side for groove and ridge.
TEST(ThemesWin, FrameWithACaptionLeavesItsGap) {
    struct Case {
        int style, open, width;
        COLORREF (*top)();
    };
    const Case cases[] = {{EDGE_PLINTH, 10, 40, highlight}, {EDGE_RECESS, 10, 40, shadow},
                          {EDGE_GROOVE, 8, 44, shadow}, {EDGE_RIDGE, 8, 44, highlight}};
    Canvas c(100, 50);
    for (const Case& k : cases) {
        c.clear();
        RECT r{0, 0, 100, 50};
        draw3dedge(c.dc, &r, k.style, 1, captionsize(40, 16));
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 100; x++) ASSERT_EQ(c.at(x, y), BACK) << "style " << k.style << " at " << x << "," << y;
        for (int x = 0; x < 100 - 2; x++) {
            bool open = x >= k.open && x < k.open + k.width;
            EXPECT_EQ(c.at(x, 8), open ? BACK : k.top()) << "style " << k.style << " x " << x;
        }
        EXPECT_EQ(c.at(0, 30), k.top()) << "the left edge runs down from the lowered top";
    }
}

// Drawn outwards around a child's rectangle the frame lies outside it.
TEST(ThemesWin, PlinthOutwardsStaysOutsideTheRectangle) {
    Canvas c(40, 30);
    RECT r{10, 10, 30, 20};
    draw3dedge(c.dc, &r, EDGE_PLINTH, -1, 0);
    EXPECT_EQ(c.at(9, 9), highlight());
    EXPECT_EQ(c.at(9, 15), highlight());
    EXPECT_EQ(c.at(20, 9), highlight());
    EXPECT_EQ(c.at(30, 15), shadow());
    EXPECT_EQ(c.at(20, 20), shadow());
    for (int y = 10; y < 20; y++)
        for (int x = 10; x < 30; x++) ASSERT_EQ(c.at(x, y), BACK) << x << "," << y;
}

class ThemesWinSwitch : public ::testing::Test, protected ThemeSwitch {
protected:
    void SetUp() override { on(); }
    void TearDown() override { restore(); }
};

// The themed routines by what they return with themes off.
struct Themed {
    const char* name;
    int (*draw)(HWND, HDC, const RECT*);
    int off;   // the answer without themes
};
const Themed themed[] = {
    {"push button", [](HWND w, HDC dc, const RECT* r) { return themebutton_draw(w, dc, r, false, false, nullptr, nullptr, false); }, 0},
    {"check box", [](HWND w, HDC dc, const RECT* r) { return themecheckbox_draw(w, dc, r, true, false, L"Ab", 0, false, false); }, 0},
    {"radio button", [](HWND w, HDC dc, const RECT* r) { return themeradio_draw(w, dc, r, true, true, L"Ab", 2, true, false); }, 0},
    {"combo button", [](HWND w, HDC dc, const RECT* r) { return themecombobutton_draw(w, dc, r, true, false); }, 0},
    {"header item", [](HWND w, HDC dc, const RECT* r) { return themeheaderitem_draw(w, dc, r, false, false); }, 0},
    {"header text", [](HWND w, HDC dc, const RECT* r) { return themeheadertext_draw(w, dc, r, DT_LEFT, L"Ab", 2); }, 0},
    {"header", [](HWND w, HDC dc, const RECT* r) { return themeheader_draw(w, dc, r, false, false); }, 1},
    {"edit border", [](HWND w, HDC dc, const RECT* r) { return themeeditborder_draw(w, dc, r, false, true); }, 1},
};

// With the system's themes on, each routine draws in the theme's look;
// with the flag off (XPLookAndFeel 0, or no manifest) or the system's
// themes off (ThemeActive 0) they draw nothing and return 0, save the two
// that return 1 regardless.
TEST_F(ThemesWinSwitch, ThemedRoutinesDrawOnlyWithThemesOn) {
    if (!systemthemed()) GTEST_SKIP() << "the system has no theme in use";
    Canvas c(80, 30);
    RECT r{2, 2, 78, 28};
    for (const Themed& t : themed) {
        c.clear();
        EXPECT_EQ(t.draw(window, c.dc, &r), 1) << t.name;
        if (std::string(t.name) != "header text") EXPECT_FALSE(c.untouched()) << t.name;
    }
    for (bool bysystem : {false, true}) {
        const char* how = bysystem ? "ThemeActive 0" : "XPLookAndFeel 0";
        off(bysystem);
        opens = 0;
        for (const Themed& t : themed) {
            c.clear();
            EXPECT_EQ(t.draw(window, c.dc, &r), t.off) << t.name << " with " << how;
            EXPECT_TRUE(c.untouched()) << t.name << " with " << how;
        }
        EXPECT_EQ(opens, 0) << how;
        EXPECT_EQ(theme_button(window), nullptr);
    }
}

// The themed push button is the theme's own background for its state;
// one theme per class is opened and kept until the theme changes.
TEST_F(ThemesWinSwitch, PushButtonIsTheThemesBackgroundAndTheCacheOpensOnce) {
    if (!systemthemed()) GTEST_SKIP() << "the system has no theme in use";
    HANDLE t = realopen(window, L"BUTTON");
    RECT r{0, 0, 60, 24};
    for (int state : {1, 2, 3}) {
        Canvas mine(60, 24), theirs(60, 24);
        bool pressed = state == 3, hot = state == 2;
        ASSERT_EQ(themebutton_draw(window, mine.dc, &r, pressed, hot, nullptr, nullptr, false), 1);
        DrawThemeBackground(t, theirs.dc, BP_PUSHBUTTON, state, &r, nullptr);
        int differ = 0;
        for (int y = 0; y < 24; y++)
            for (int x = 0; x < 60; x++) differ += mine.at(x, y) != theirs.at(x, y);
        EXPECT_EQ(differ, 0) << "state " << state;
    }
    CloseThemeData(t);
    EXPECT_EQ(opens, 1);
    EXPECT_NE(theme_button(window), nullptr);
    EXPECT_EQ(opens, 1);
    // the theme changed: the next drawing opens it afresh
    themes_close();
    Canvas c(60, 24);
    themebutton_draw(window, c.dc, &r, false, false, nullptr, nullptr, false);
    EXPECT_EQ(opens, 2);
}

// Without the manifest resource (this test program has none) the
// activation fails and the flag stays 0; with XPLookAndFeel 0 nothing is
// tried.
TEST(ThemesWin, VisualStylesNeedTheManifest) {
    EXPECT_NE(actctx_activate(), 0u);
    visualstyles = 1;
    visualstyles_init();
    EXPECT_EQ(visualstyles, 0);
    visualstyles = 0;
    SetEnvironmentVariableW(L"XPLookAndFeel", L"0");
    _wputenv(L"XPLookAndFeel=0");
    visualstyles = 7;
    visualstyles_init();
    EXPECT_EQ(visualstyles, 7) << "left alone";
    _wputenv(L"XPLookAndFeel=");
    SetEnvironmentVariableW(L"XPLookAndFeel", nullptr);
    visualstyles = 0;
}

// The program's manifest resource activates version 6 of the common
// controls: a context made from it stands.
TEST(ThemesWin, TheProgramsManifestMakesAContext) {
    std::string path = std::string("Z:") + QUOREL_PROGRAM;
    std::wstring wide(path.begin(), path.end());
    HMODULE m = LoadLibraryExW(wide.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(m, nullptr) << path;
    HRSRC res = FindResourceW(m, L"MANIFEST", MAKEINTRESOURCEW(24));
    ASSERT_NE(res, nullptr);
    const char* xml = static_cast<const char*>(LockResource(LoadResource(m, res)));
    std::string text(xml, SizeofResource(m, res));
    EXPECT_NE(text.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("name=\"Quorel.APL.Interpreter\""), std::string::npos);
    FreeLibrary(m);
    ACTCTXW a{};
    a.cbSize = sizeof a;
    a.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    a.lpSource = wide.c_str();
    a.lpResourceName = L"MANIFEST";
    HANDLE ctx = CreateActCtxW(&a);
    EXPECT_NE(ctx, INVALID_HANDLE_VALUE) << GetLastError();
    if (ctx != INVALID_HANDLE_VALUE) ReleaseActCtx(ctx);
}


// A drop-down list combo box has no border region of its own; a simple
// one has its whole rectangle.
TEST(ThemesWin, ComboBorderRegions) {
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 10, 10, 100, 120, parent, nullptr,
                                nullptr, nullptr);
    HWND simple = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_SIMPLE, 120, 10, 100, 120, parent, nullptr,
                                  nullptr, nullptr);
    EXPECT_EQ(comboborderrgn(list), nullptr);
    HRGN rgn = comboborderrgn(simple);
    ASSERT_NE(rgn, nullptr);
    RECT box;
    GetRgnBox(rgn, &box);
    EXPECT_EQ(box.left, 120);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 220);
    DeleteObject(rgn);
    DestroyWindow(parent);
}

}  // namespace
