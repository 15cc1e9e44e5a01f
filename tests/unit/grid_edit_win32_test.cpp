// The Grid's own edit window and the placing of cell editors: the window
// made hidden under its class with the justification asked for, made again
// with the old font when that changes, its one-pixel frame in the colour
// of the focus, its one centred text line; the frames of cell editors
// hidden while another top-level window has the focus; the redraw of the
// cells with the title strips and the AlignChar widths.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "grid/gridedit_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridwnd_win32.h"
#include "guiwinfixture.h"
#include "winshell/winclass.h"
#include "winshell/winprops.h"

namespace {

class GridEdit : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
        run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 200 250)('Values'(3 4⍴0))('CellWidths' 60)");
        g = objectnamed("F.G");
        w = windowof("F.G");
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        if (HasFailure() && w) {
            std::string file = std::string("gridedit_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
            win_saveimage(GetAncestor(w, GA_ROOT), file.c_str(), true);
        }
        if (other) DestroyWindow(other);
        GuiWindowFixture::TearDown();
    }
    HWND held() { return reinterpret_cast<HWND>(window_prop_get(w, GWK_EDITWINDOW)); }
    // A top-level window of its own in front, with the focus.
    void focuselsewhere() {
        other = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | WS_VISIBLE, 500, 400, 60, 30, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(other);
        SetFocus(other);
    }
    // What the screen shows at window e's point (x, y) of its window rectangle.
    static COLORREF screenpixel(HWND e, int x, int y) {
        RedrawWindow(e, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        HDC dc = GetWindowDC(e);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(e, dc);
        return c;
    }
    int32_t g = 0;
    HWND w = nullptr, other = nullptr;
};

TEST_F(GridEdit, TheEditWindowIsAHiddenChildOfItsOwnClassKeptByTheGrid) {
    HWND e = grid_editcreate(g, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(held(), e);
    wchar_t cls[128];
    ASSERT_GT(GetClassNameW(e, cls, 128), 0);
    EXPECT_EQ(std::wstring(cls), std::wstring(classname(L"QuorelGridEdit")));
    EXPECT_EQ(GetParent(e), w);
    LONG_PTR style = GetWindowLongPtrW(e, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_RIGHT | WS_VISIBLE),
              WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE);
    EXPECT_EQ(GetWindowLongPtrW(e, GWL_EXSTYLE) & ~WS_EX_NOPARENTNOTIFY, 0);
    // made again: the old one is gone
    HWND right = grid_editcreate(g, true);
    EXPECT_FALSE(IsWindow(e));
    EXPECT_EQ(held(), right);
    EXPECT_TRUE(GetWindowLongPtrW(right, GWL_STYLE) & ES_RIGHT);
}

TEST_F(GridEdit, AnotherJustificationMakesTheWindowAgainWithTheSameFont) {
    HWND left = grid_editwindow(g, false);
    ASSERT_NE(left, nullptr);
    HFONT font = CreateFontW(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SendMessageW(left, WM_SETFONT, WPARAM(font), FALSE);
    EXPECT_EQ(grid_editwindow(g, false), left) << "the same justification keeps the window";
    HWND right = grid_editwindow(g, true);
    EXPECT_NE(right, left);
    EXPECT_FALSE(IsWindow(left));
    EXPECT_TRUE(GetWindowLongPtrW(right, GWL_STYLE) & ES_RIGHT);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(right, WM_GETFONT, 0, 0)), font);
    HWND back = grid_editwindow(g, false);
    EXPECT_FALSE(GetWindowLongPtrW(back, GWL_STYLE) & ES_RIGHT);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(back, WM_GETFONT, 0, 0)), font);
    DestroyWindow(back);
    DeleteObject(font);
}

TEST_F(GridEdit, TheClientAreaIsOnePixelInsideAndHoldsOneCentredLine) {
    HWND e = grid_editcreate(g, false);
    MoveWindow(e, 5, 5, 80, 40, FALSE);
    RECT c;
    GetClientRect(e, &c);
    EXPECT_EQ(c.right, 78);
    EXPECT_EQ(c.bottom, 38);
    POINT origin{0, 0};
    MapWindowPoints(e, w, &origin, 1);
    EXPECT_EQ(origin.x, 6);
    EXPECT_EQ(origin.y, 6);
    HDC dc = GetDC(e);
    HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(e, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, was);
    ReleaseDC(e, dc);
    RECT line;
    SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&line));
    EXPECT_EQ(line.top, (38 - tm.tmHeight) / 2);
    EXPECT_EQ(line.bottom - line.top, tm.tmHeight);
    // a new font centres its own height
    HFONT big = CreateFontW(-24, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SendMessageW(e, WM_SETFONT, WPARAM(big), FALSE);
    dc = GetDC(e);
    was = SelectObject(dc, big);
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, was);
    ReleaseDC(e, dc);
    SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&line));
    EXPECT_EQ(line.top, (38 - tm.tmHeight) / 2);
    DestroyWindow(e);
    DeleteObject(big);
}

// The frame's colour by the grid's frame-hiding bit and where the focus is.
struct FrameCase {
    const char* name;
    bool hides, away;
    int colour;
};
class GridEditFrames : public GridEdit, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(GridEditFrames, TheOutlineShowsTheFocusWhenTheGridAsksForIt) {
    const FrameCase& k = GetParam();
    showform("F");
    if (k.hides) SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) | GRS_EDITFRAMES);
    HWND e = grid_editcreate(g, false);
    MoveWindow(e, 10, 30, 60, 22, FALSE);
    ShowWindow(e, SW_SHOWNA);
    if (k.away) focuselsewhere();
    else SetFocus(w);
    EXPECT_EQ(grid_focusintop(w), !k.away);
    COLORREF want = GetSysColor(k.colour);
    EXPECT_EQ(screenpixel(e, 0, 0), want);
    EXPECT_EQ(screenpixel(e, 59, 21), want);
    EXPECT_EQ(screenpixel(e, 30, 0), want);
}

INSTANTIATE_TEST_SUITE_P(, GridEditFrames,
                         ::testing::Values(FrameCase{"Shown", false, false, COLOR_WINDOWFRAME},
                                           FrameCase{"ShownWhenNotHidingThoughAway", false, true, COLOR_WINDOWFRAME},
                                           FrameCase{"ShownWhileTheFocusIsNear", true, false, COLOR_WINDOWFRAME},
                                           FrameCase{"HiddenWhileAway", true, true, COLOR_WINDOW}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(GridEdit, ACellEditorOfTheGridLosesItsFrameOnlyWhileAnotherWindowHasTheFocus) {
    run(U"'F.G.E'⎕WC'Edit'('Posn' 30 30)('Size' 24 60)('BCol' 0 200 0)");
    run(U"'F.E2'⎕WC'Edit'('Posn' 250 30)('Size' 24 60)");
    showform("F");
    int32_t e = objectnamed("F.G.E"), outside = objectnamed("F.E2");
    HWND ew = windowof("F.G.E");
    ASSERT_NE(ew, nullptr);
    // a frame of three pixels to see
    SetWindowLongPtrW(ew, GWL_EXSTYLE, GetWindowLongPtrW(ew, GWL_EXSTYLE) | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE);
    SetWindowLongPtrW(ew, GWL_STYLE, GetWindowLongPtrW(ew, GWL_STYLE) | WS_BORDER);
    SetWindowPos(ew, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) | GRS_EDITFRAMES);
    SetFocus(w);
    EXPECT_EQ(grid_editorframe(e), 0) << "the focus is in its own top-level window";
    focuselsewhere();
    EXPECT_EQ(grid_editorframe(outside), 0) << "not a grid's editor";
    EXPECT_EQ(grid_editorframe(e), 1);
    RECT wr, cr;
    GetWindowRect(ew, &wr);
    GetClientRect(ew, &cr);
    ASSERT_GT(wr.right - wr.left, cr.right) << "the Edit has a frame";
    EXPECT_EQ(screenpixel(ew, 0, 0), RGB(0, 200, 0));
    EXPECT_EQ(screenpixel(ew, 2, 2), RGB(0, 200, 0));
    SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) & ~GRS_EDITFRAMES);
    EXPECT_EQ(grid_editorframe(e), 0) << "the grid shows its editors' frames";
}

TEST_F(GridEdit, ARedrawInvalidatesTheCellsAndTheTitleStripsAsked) {
    showform("F");
    UpdateWindow(w);
    int32_t th = grid_titleheight(g), tw = grid_titlewidth(g);
    auto pending = [&](int x, int y) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(w, r, FALSE);
        bool in = PtInRegion(r, x, y);
        DeleteObject(r);
        return in;
    };
    struct {
        int flags;
        bool coltitles, rowtitles, corner;
    } rows[] = {{0, false, false, false}, {GTP_COLTITLES, true, false, false}, {GTP_ROWTITLES, false, true, false},
                {GTP_CORNER, false, false, true}, {GTP_ALL, true, true, true}};
    for (auto& k : rows) {
        ValidateRect(w, nullptr);
        grid_redraw(g, k.flags, false);
        EXPECT_TRUE(pending(tw + 5, th + 5)) << k.flags;
        EXPECT_EQ(pending(tw + 5, th / 2), k.coltitles) << k.flags;
        EXPECT_EQ(pending(tw / 2, th + 5), k.rowtitles) << k.flags;
        EXPECT_EQ(pending(tw / 2, th / 2), k.corner) << k.flags;
    }
    window_prop_set(w, GWK_ALIGNCACHE, 1, nullptr);
    grid_redraw(g, GTP_ALL, false);
    EXPECT_EQ(window_prop_get(w, GWK_ALIGNCACHE), 1) << "kept without bit 8";
    grid_redraw(g, 8, true);
    EXPECT_EQ(window_prop_get(w, GWK_ALIGNCACHE), 0);
}

}  // namespace
