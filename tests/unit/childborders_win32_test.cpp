// Borders, Group frames and the size grip as the window procedures paint
// them on real windows, read back by GetPixel from the windows themselves,
// with themes off by the program's flag and by the system's switch.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "guiobj/guisettle.h"
#include "guiwinfixture.h"
#include "themecanvas_win32.h"

namespace {

constexpr COLORREF BACKGROUND = RGB(200, 220, 240);   // the form's background

COLORREF sys(int i) { return GetSysColor(i); }

class ChildBorders : public GuiWindowFixture, protected ThemeSwitch {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        on();
    }
    void TearDown() override {
        if (HasFailure() && form) win_saveimage(form, (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp").c_str());
        restore();
        GuiWindowFixture::TearDown();
    }
    void makeform(const char32_t* extra = U"") {
        run(std::u32string(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 200 300)('BCol' 200 220 240)") + extra);
        gui_settle(0);
        form = windowof("F");
        ASSERT_NE(form, nullptr);
    }
    // Every message handled and every window painted.
    void settle() { win_settlepaint(form); }
    static COLORREF at(HWND w, int x, int y) { return win_pixel(w, x, y); }
    // Paint the form in its background colour without a paint pending.
    void blank() { win_blank(form, BACKGROUND); }
    HWND form = nullptr;
};

// Where a border's pens show, from the child's rectangle l t r b (r and b
// the first pixels outside it): left column, top row, right column,
// bottom row, each at the middle of its side.
struct Sides {
    int dl, dt, dr, db;   // offsets of the columns and rows from l, t, r and b
    int left, top, right, bottom;   // the colour index of each
};

// A Plinth is one pixel outside the child, highlight top-left; a Shadow
// the same sunken; a Groove a shadow outline two pixels out with a
// highlight one right and down; a Ridge the other way round.  A Label's,
// Static's or SM's border comes back when it alone repaints its frame; a
// Button's when its parent paints.
TEST_F(ChildBorders, EachEdgeStyleIsDrawnAroundTheChildOnItsParent) {
    makeform();
    struct Case {
        const char32_t* style;
        Sides a, b;   // the outer and (for two-pixel styles) inner outline
        bool two;
    };
    const int H = COLOR_BTNHIGHLIGHT, S = COLOR_BTNSHADOW;
    const Case cases[] = {
        {U"Plinth", {-1, -1, 0, 0, H, H, S, S}, {}, false},
        {U"Shadow", {-1, -1, 0, 0, S, S, H, H}, {}, false},
        {U"Groove", {-2, -2, 0, 0, S, S, S, S}, {-1, -1, 1, 1, H, H, H, H}, true},
        {U"Ridge", {-2, -2, 0, 0, H, H, H, H}, {-1, -1, 1, 1, S, S, S, S}, true},
    };
    for (const char32_t* cls : {U"Label", U"Static", U"SM", U"Button"}) {
        const bool alone = cls != std::u32string(U"Button");
        for (const Case& k : cases) {
            run(U"⎕EX'F.C' ⋄ 'F.C'⎕WC'" + std::u32string(cls) + U"' ('Posn' 40 60) ('Size' 30 80) ('EdgeStyle' '" + k.style + U"')");
            settle();
            RECT c = placeof("F.C");
            int mx = (c.left + c.right) / 2, my = (c.top + c.bottom) / 2;
            auto check = [&](const Sides& s, const char* why) {
                std::string what = std::string(cls, cls + std::char_traits<char32_t>::length(cls)) + " " + why;
                EXPECT_EQ(at(form, c.left + s.dl, my), sys(s.left)) << what << ": left";
                EXPECT_EQ(at(form, mx, c.top + s.dt), sys(s.top)) << what << ": top";
                EXPECT_EQ(at(form, c.right + s.dr, my), sys(s.right)) << what << ": right";
                EXPECT_EQ(at(form, mx, c.bottom + s.db), sys(s.bottom)) << what << ": bottom";
            };
            check(k.a, "outer");
            if (k.two) check(k.b, "inner");
            EXPECT_EQ(at(form, c.left - 4, my), BACKGROUND) << "nothing beyond the border";
            if (alone) {
                // the child's own frame painting draws it again on the parent
                blank();
                RedrawWindow(windowof("F.C"), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
                check(k.a, "repainted alone");
            }
        }
    }
    // an EdgeStyle that draws nothing leaves the parent's background
    run(U"⎕EX'F.C' ⋄ 'F.C'⎕WC'Button' 'x' (40 60) (30 80) ('EdgeStyle' 'None')");
    settle();
    RECT c = placeof("F.C");
    EXPECT_EQ(at(form, c.left - 1, (c.top + c.bottom) / 2), BACKGROUND);
    EXPECT_EQ(at(form, c.left - 2, (c.top + c.bottom) / 2), BACKGROUND);
}

// Hiding, moving and removing a child takes its old border away with the
// strip around it invalidated; at its new place the border is drawn.
TEST_F(ChildBorders, TheBorderGoesWithTheChild) {
    makeform();
    run(U"'F.C'⎕WC'Label' 'x' (40 60) (30 80) ('EdgeStyle' 'Groove')");
    settle();
    RECT c = placeof("F.C");
    int my = (c.top + c.bottom) / 2;
    ASSERT_EQ(at(form, c.left - 2, my), sys(COLOR_BTNSHADOW));
    MSG m;
    auto pump = [&] {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        UpdateWindow(form);
    };
    run(U"F.C.Visible←0");
    pump();
    EXPECT_EQ(at(form, c.left - 2, my), BACKGROUND) << "hidden";
    EXPECT_EQ(at(form, c.left - 1, my), BACKGROUND) << "hidden";
    run(U"F.C.Visible←1");
    pump();
    EXPECT_EQ(at(form, c.left - 2, my), sys(COLOR_BTNSHADOW)) << "shown again";
    run(U"F.C.Posn←100 150");
    pump();
    EXPECT_EQ(at(form, c.left - 2, my), BACKGROUND) << "moved away";
    RECT d = placeof("F.C");
    EXPECT_EQ(at(form, d.left - 2, (d.top + d.bottom) / 2), sys(COLOR_BTNSHADOW)) << "at its new place";
    EXPECT_EQ(at(form, d.left - 1, (d.top + d.bottom) / 2), sys(COLOR_BTNHIGHLIGHT)) << "at its new place";
    run(U"⎕EX'F.C'");
    pump();
    EXPECT_EQ(at(form, d.left - 2, (d.top + d.bottom) / 2), BACKGROUND) << "removed";
}

// Without a theme a Group's own window shows the program's frame: a Plinth
// Group has its highlight down the left and its shadow down the right,
// where the standard group box is etched; the default etched frame is open
// over the caption.  With the system's theme the standard drawing stays.
TEST_F(ChildBorders, GroupWindowShowsTheProgramsFrameWithoutATheme) {
    for (bool bysystem : {false, true}) {
        off(bysystem);
        makeform();
        run(U"'F.G'⎕WC'Group' 'Grp' (20 20) (100 160) ('EdgeStyle' 'Plinth')");
        run(U"'F.H'⎕WC'Group' 'Grp' (20 200) (100 90) ('EdgeStyle' 'None')");
        settle();
        HWND g = windowof("F.G"), h = windowof("F.H");
        RECT cr;
        GetClientRect(g, &cr);
        const char* why = bysystem ? "ThemeActive 0" : "XPLookAndFeel 0";
        EXPECT_EQ(at(g, 0, 60), sys(COLOR_BTNHIGHLIGHT)) << why;
        EXPECT_EQ(at(g, cr.right - 1, 60), sys(COLOR_BTNSHADOW)) << why;
        EXPECT_EQ(at(g, cr.right / 2, cr.bottom - 1), sys(COLOR_BTNSHADOW)) << why;
        EXPECT_EQ(at(h, 0, 60), sys(COLOR_BTNSHADOW)) << why << ": etched";
        EXPECT_EQ(at(h, 1, 60), sys(COLOR_BTNHIGHLIGHT)) << why << ": etched";
        run(U"⎕EX'F'");
        form = nullptr;
    }
    if (!systemthemed()) return;
    off(false);
    themes_close();
    visualstyles = 1;
    win_themecalls.themed = saved.themed;
    makeform();
    run(U"'F.G'⎕WC'Group' 'Grp' (20 20) (100 160) ('EdgeStyle' 'Plinth')");
    settle();
    EXPECT_NE(at(windowof("F.G"), 0, 60), sys(COLOR_BTNHIGHLIGHT)) << "the theme's group box";
}

// A StatusBar on a sizeable Form shows the grip in its bottom-right corner:
// highlight 12 pixels left of the corner, shadow 11; on a Form that cannot
// be sized there is none.
TEST_F(ChildBorders, StatusBarShowsTheSizeGripOnASizeableForm) {
    struct Case {
        const char32_t* form;
        bool grip;
    };
    for (Case k : {Case{U"", true}, Case{U"('Sizeable' 0)", false}}) {
        makeform(k.form);
        run(U"'F.S'⎕WC'StatusBar'");
        settle();
        HWND s = windowof("F.S");
        ASSERT_NE(s, nullptr);
        RECT r;
        GetClientRect(s, &r);
        ASSERT_GT(r.bottom, 14);
        int x = r.right - 1, y = r.bottom - 1;
        const char* why = k.grip ? "sizeable" : "not sizeable";
        EXPECT_EQ(at(s, x - 12, y) == sys(COLOR_BTNHIGHLIGHT), k.grip) << why;
        EXPECT_EQ(at(s, x - 11, y) == sys(COLOR_BTNSHADOW), k.grip) << why;
        EXPECT_EQ(at(s, x - 1, y - 11) == sys(COLOR_BTNHIGHLIGHT), k.grip) << why << ": along the diagonal";
        run(U"⎕EX'F'");
        form = nullptr;
    }
}

// In the grip the pointer shows the corner's sizing arrows and a press
// sizes the Form from its bottom-right corner; elsewhere in the bar, or
// without a grip, neither.
TEST_F(ChildBorders, TheSizeGripSizesTheFormFromItsCorner) {
    struct Case {
        const char32_t* form;
        int dx, dy;   // the point from the bar's bottom-right corner
        bool grip;
        const char* why;
    };
    const Case cases[] = {
        {U"", 1, 1, true, "at the corner"},
        {U"", 12, 12, true, "12 pixels in"},
        {U"", 13, 1, false, "13 pixels in"},
        {U"", 1, 13, false, "13 pixels up"},
        {U"('Sizeable' 0)", 1, 1, false, "no grip"},
    };
    const HCURSOR arrows = LoadCursorW(nullptr, IDC_SIZENWSE);
    for (const Case& k : cases) {
        makeform(k.form);
        run(U"'F.S'⎕WC'StatusBar'");
        settle();
        HWND s = windowof("F.S");
        RECT r;
        GetClientRect(s, &r);
        POINT p{r.right - k.dx, r.bottom - k.dy};
        syscommand_watch(form);
        SendMessageW(s, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageW(s, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        EXPECT_EQ(syscommand_last == SC_SIZE + WMSZ_BOTTOMRIGHT, k.grip) << k.why;
        syscommand_unwatch(form);
        POINT q = p;
        ClientToScreen(s, &q);
        SetCursorPos(q.x, q.y);
        SetCursor(nullptr);
        SendMessageW(s, WM_SETCURSOR, reinterpret_cast<WPARAM>(s), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == arrows, k.grip) << k.why << ": the pointer";
        run(U"⎕EX'F'");
        form = nullptr;
    }
}

}  // namespace
