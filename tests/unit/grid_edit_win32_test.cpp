// The Grid's own edit window and the placing of cell editors: the window
// made hidden under its class with the justification asked for, made again
// with the old font when that changes, its one-pixel frame in the colour
// of the focus, its one centred text line, the editor's text it shows; the
// frames of cell editors hidden while another top-level window has the
// focus; the redraw of the cells with the title strips and the AlignChar
// widths; an editor placed over the current cell and out of sight when the
// cell scrolls away, a combo's list below it; a press passed on to the
// editor; the pointer's shape over cells and titles.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "graphics/fonts_win32.h"
#include "grid/celleditor.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridwnd_win32.h"
#include "guiwinfixture.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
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

// ---- the editor placed over the current cell --------------------------------------------------

class GridEditPlace : public GridEdit {
protected:
    void SetUp() override {
        GridEdit::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F.G'⎕WS'Values'(20 8⍴0)");
        showform("F");
    }
    // The rectangle of window e in the grid's client area.
    RECT inside(HWND e) {
        RECT r;
        GetWindowRect(e, &r);
        MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static std::string text(RECT r) {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    }
    std::string editorrect() {
        PixRect p;
        EXPECT_TRUE(grid_editorrect(g, &p));
        return text(RECT{p.left, p.top, p.right, p.bottom});
    }
    void current(int64_t c, int64_t r) { grid_movecell(g, c, r, 0, false, false, 0, false); }
    static std::wstring windowtext(HWND e) {
        wchar_t b[2048];
        int k = GetWindowTextW(e, b, 2048);
        return std::wstring(b, k);
    }
};

TEST_F(GridEditPlace, AChildEditorCoversTheCurrentCellAndLeavesWhenItScrollsAway) {
    run(U"'F.G.E'⎕WC'Edit'");
    run(U"'F.G'⎕WS'Input' 'F.G.E'");
    int32_t e = objectnamed("F.G.E");
    HWND ew = windowof("F.G.E");
    current(1, 2);
    EXPECT_TRUE(grid_placeeditor(g, false, 0, true));
    EXPECT_EQ(text(inside(ew)), editorrect());
    EXPECT_TRUE(IsWindowVisible(ew));
    EXPECT_TRUE(recflags(guirec(e)) & GF_VISIBLE);
    EXPECT_TRUE(recflags(guirec(e)) & GF_GRIDTEXT) << "the text in it is the grid's";
    // typed into, then placed: kept; placed with the cell's text again: cleared
    grid_setmodified(e, 1);
    grid_placeeditor(g, false, 0, false);
    EXPECT_TRUE(grid_editormodified(e));
    grid_placeeditor(g, false, 0, true);
    EXPECT_FALSE(grid_editormodified(e));
    EXPECT_EQ(held(), nullptr) << "a child of the grid needs no edit window";
    EXPECT_EQ(GetWindow(ew, GW_HWNDNEXT), nullptr) << "below the grid's other children";
    // another cell made current takes the editor with it
    current(0, 4);
    EXPECT_EQ(text(inside(ew)), editorrect());
    // the cell scrolled out of view
    RECT before;
    GetWindowRect(ew, &before);
    ASSERT_EQ(grid_scrollto(g, 5, 0, false, false, true, true), 1);
    PixRect none;
    ASSERT_FALSE(grid_editorrect(g, &none));
    EXPECT_EQ(text(inside(ew)), text(RECT{-(before.right - before.left), 0, 0, 0}));
    EXPECT_FALSE(recflags(guirec(e)) & GF_VISIBLE);
    EXPECT_FALSE(grid_placeeditor(g, false, 0, false));
    // and back
    grid_scrollto(g, 0, 0, false, false, true, true);
    EXPECT_EQ(text(inside(ew)), editorrect());
}

TEST_F(GridEditPlace, AnEditorOnTheFormIsShownThroughTheEditWindowInTheCellsFont) {
    run(U"'F.E'⎕WC'Edit'('Posn' 250 10)('Size' 24 80)");
    run(U"'F.T'⎕WC'Font' 'Arial' 23");
    run(U"'F.G'⎕WS'CellFonts' 'F.T'");
    run(U"'F.G'⎕WS'Input' 'F.E'");
    RECT form = placeof("F.E");
    current(2, 1);
    ASSERT_NE(held(), nullptr) << "the cell's editor asked for the edit window";
    EXPECT_TRUE(grid_placeeditor(g, false, 0, true));
    HWND e = held();
    EXPECT_EQ(text(inside(e)), editorrect());
    EXPECT_TRUE(IsWindowVisible(e));
    EXPECT_EQ(text(placeof("F.E")), text(form)) << "the editor itself stays where it is";
    EXPECT_EQ(GetWindow(windowof("F.E"), GW_HWNDPREV), nullptr) << "in front of its siblings";
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(e, WM_GETFONT, 0, 0)), font_handle(objectnamed("F.T")));
}

TEST_F(GridEditPlace, EditorsOfOtherJustificationsMakeTheEditWindowAgainWithItsFont) {
    run(U"'F.R'⎕WC'Edit'('Posn' 250 10)('Size' 24 80)('Justify' 'Right')");
    run(U"'F.L'⎕WC'Edit'('Posn' 250 100)('Size' 24 80)('Justify' 'Left')");
    run(U"'F.G'⎕WS('CellTypes'(20 8⍴1 2))('Input'('F.R' 'F.L'))");
    current(0, 0);
    HWND right = held();
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(GetWindowLongPtrW(right, GWL_STYLE) & ES_RIGHT);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(right, WM_GETFONT, 0, 0));
    current(1, 0);
    HWND left = held();
    EXPECT_FALSE(IsWindow(right));
    EXPECT_FALSE(GetWindowLongPtrW(left, GWL_STYLE) & ES_RIGHT);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(left, WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(text(inside(left)), editorrect());
    current(1, 1);
    EXPECT_EQ(held(), left) << "the same justification keeps the window";
}

// The first size a window is given after the recording starts, the field
// height it is given, and whether it was told it was placed.
WNDPROC sizedbase;
int sizedheight, fieldheight;
bool toldplaced;
LRESULT CALLBACK recordsize(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_WINDOWPOSCHANGING && sizedheight < 0) {
        auto* p = reinterpret_cast<WINDOWPOS*>(lp);
        if (!(p->flags & SWP_NOSIZE)) sizedheight = p->cy;
    }
    if (m == CB_SETITEMHEIGHT && int(wp) == -1) fieldheight = int(lp);
    if (m == 2215) toldplaced = true;
    return CallWindowProcW(sizedbase, w, m, wp, lp);
}

TEST_F(GridEditPlace, AComboChildHoldsItsListBelowTheCell) {
    run(U"'F.G.C'⎕WC'Combo'('Items'('one' 'two' 'three'))('Style' 'Drop')");
    run(U"'F.G'⎕WS('CellHeights' 30)('Input' 'F.G.C')");
    int32_t e = objectnamed("F.G.C");
    HWND cw = windowof("F.G.C");
    current(1, 1);
    sizedbase = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(cw, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordsize)));
    sizedheight = fieldheight = -1;
    toldplaced = false;
    ASSERT_TRUE(grid_placeeditor(g, false, 0, true));
    SetWindowLongPtrW(cw, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sizedbase));
    PixRect p;
    ASSERT_TRUE(grid_editorrect(g, &p));
    ASSERT_GT(win_combodropheight(e), 0);
    EXPECT_EQ(sizedheight, p.bottom - p.top + win_combodropheight(e) + 1);
    EXPECT_EQ(inside(cw).left, p.left);
    EXPECT_EQ(inside(cw).top, p.top);
    EXPECT_EQ(fieldheight, p.bottom - p.top - 6);
    EXPECT_TRUE(toldplaced);
    // a press in the cell drops the list down
    grid_clickeditor(g);
    EXPECT_TRUE(SendMessageW(cw, CB_GETDROPPEDSTATE, 0, 0));
    SendMessageW(cw, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(GridEditPlace, AFontChangeAndARedrawPlaceTheEditorAgain) {
    run(U"'F.G.E'⎕WC'Edit'");
    run(U"'F.G'⎕WS'Input' 'F.G.E'");
    HWND ew = windowof("F.G.E");
    current(2, 3);
    MoveWindow(ew, 0, 0, 5, 5, FALSE);
    grid_redraw(g, 0, false);
    EXPECT_EQ(text(inside(ew)), editorrect());
    MoveWindow(ew, 0, 0, 5, 5, FALSE);
    HFONT big = CreateFontW(-30, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    SendMessageW(w, WM_SETFONT, WPARAM(big), FALSE);
    EXPECT_EQ(text(inside(ew)), editorrect());
    DeleteObject(big);
}

// Who has the focus after the editor is placed with a focus request.
struct FocusCase {
    const char* name;
    const char32_t* editor;   // made as F.G.X
    int focus;
    bool gridfirst;           // the grid has the focus before, else another window
    const char* after;        // "editor", "grid" or "other"
};
class GridEditFocus : public GridEditPlace, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(GridEditFocus, AFocusRequestGivesTheFocusToTheEditorOrForALabelToTheGrid) {
    const FocusCase& k = GetParam();
    // before the editor shows: a grid given the focus passes it to its editor
    if (k.gridfirst) SetFocus(w);
    else focuselsewhere();
    run(std::u32string(U"'F.G.X'⎕WC") + k.editor);
    run(U"'F.G'⎕WS'Input' 'F.G.X'");
    current(1, 1);
    ASSERT_EQ(GetFocus(), k.gridfirst ? w : other);
    ASSERT_TRUE(grid_placeeditor(g, false, k.focus, false));
    HWND want = std::string(k.after) == "editor" ? windowof("F.G.X") : std::string(k.after) == "grid" ? w : other;
    EXPECT_EQ(GetFocus(), want);
}

INSTANTIATE_TEST_SUITE_P(, GridEditFocus,
                         ::testing::Values(FocusCase{"AnEdit", U"'Edit'", 1, true, "editor"},
                                           FocusCase{"ALabelLeavesItWithTheGrid", U"'Label'", 1, false, "grid"},
                                           FocusCase{"NoRequest", U"'Edit'", 0, true, "grid"},
                                           FocusCase{"AsNowWhenTheGridHasIt", U"'Edit'", -1, true, "editor"},
                                           FocusCase{"AsNowWhenAnotherWindowHasIt", U"'Edit'", -1, false, "other"}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the focus that reaches the edit window ------------------------------------------------------

class GridEditShared : public GridEditPlace {
protected:
    void SetUp() override {
        GridEditPlace::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F.E'⎕WC'Edit'('Posn' 250 10)('Size' 24 80)");
        run(U"'F.G'⎕WS'Input' 'F.E'");
        showform("F");
        current(1, 1);
        e = held();
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(IsWindowVisible(e));
    }
    HWND e = nullptr;
};

TEST_F(GridEditShared, AClickInTheEditWindowGivesTheFocusToTheEditorObject) {
    SetFocus(w);
    run(U"'F.G'⎕WS'Event' 'CellUp' 1");
    SendMessageW(e, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(e, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus(), windowof("F.E"));
    EXPECT_NE(GetFocus(), e);
    EXPECT_EQ(queuedevents(g, 162), 1) << "the release reached the grid as CellUp";
    // the focus given to the edit window goes on too
    SetFocus(w);
    SetFocus(e);
    EXPECT_EQ(GetFocus(), windowof("F.E"));
}

TEST_F(GridEditShared, AnEditorThatCannotTakeTheFocusLeavesItWithTheGrid) {
    EnableWindow(windowof("F.E"), FALSE);
    focuselsewhere();
    SendMessageW(e, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus(), w);
    SetFocus(e);
    EXPECT_EQ(GetFocus(), w) << "never the edit window itself";
    EXPECT_NE(GetCapture(), e);
}

TEST_F(GridEditShared, TypingIntoTheEditorIsMirroredInTheEditWindowOnceItSettles) {
    int32_t ed = objectnamed("F.E");
    HWND ew = windowof("F.E");
    uint8_t* r = guirec(ed);
    recsetflags(r, recflags(r) & ~GRF_EDITCHANGED);
    SendMessageW(ew, EM_SETSEL, 0, -1);
    SendMessageW(ew, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"typed"));
    EXPECT_TRUE(recflags(guirec(ed)) & GRF_EDITCHANGED);
    pumppending(0);
    EXPECT_EQ(windowtext(e), L"typed");
    // an Edit that edits no cell changes nothing
    run(U"'F.X'⎕WC'Edit'('Posn' 250 150)('Size' 24 80)");
    SendMessageW(windowof("F.X"), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"other"));
    pumppending(0);
    EXPECT_EQ(windowtext(e), L"typed");
    EXPECT_FALSE(recflags(guirec(objectnamed("F.X"))) & GRF_EDITCHANGED);
}

// ---- the formatted text made plain ------------------------------------------------------------------

// What is selected in the formatted text and in the plain text after it.
struct RefreshCase {
    const char* name;
    int start, end;           // -1 end: all of it
    DWORD wantstart, wantend; // 99: the plain text's length
};
class GridEditRefresh : public GridEditPlace, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(GridEditRefresh, TheSelectionIsKeptAndAWholeOneStaysWhole) {
    const RefreshCase& k = GetParam();
    run(U"'F.G.E'⎕WC'Edit'");
    run(U"'F.G'⎕WS('Values'(20 8⍴3.14159))('FormatString' 'F5.1')('Input' 'F.G.E')");
    current(1, 1);
    HWND ew = windowof("F.G.E");
    ASSERT_EQ(windowtext(ew), L"3.1") << "the formatted text first";
    SendMessageW(ew, EM_SETSEL, k.start, k.end < 0 ? 3 : k.end);
    grid_refresheditor(g);
    EXPECT_EQ(windowtext(ew), L"3.14159");
    DWORD start = 0, end = 0;
    SendMessageW(ew, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, k.wantstart);
    EXPECT_EQ(end, k.wantend == 99 ? 7u : k.wantend);
    EXPECT_FALSE(recflags(guirec(objectnamed("F.G.E"))) & GF_GRIDTEXT) << "the text is the user's now";
    // done once: the plain text is not made again
    SendMessageW(ew, EM_SETSEL, 0, 1);
    grid_refresheditor(g);
    SendMessageW(ew, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end, 1u);
}

INSTANTIATE_TEST_SUITE_P(, GridEditRefresh,
                         ::testing::Values(RefreshCase{"WholeStaysWhole", 0, -1, 0, 99},
                                           RefreshCase{"APartIsKept", 1, 2, 1, 2},
                                           RefreshCase{"ACaretIsKept", 2, 2, 2, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- the editor's text in the edit window ---------------------------------------------------------

// A check box's state as its digit.
struct CheckCase {
    const char* name;
    WPARAM state;
    const wchar_t* shown;
};
class GridEditChecks : public GridEditPlace, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(GridEditChecks, ACheckBoxShowsTheDigitOfItsState) {
    run(U"'F.B'⎕WC'Button'('Style' 'Check')('Posn' 250 10)");
    HWND bw = windowof("F.B");
    SetWindowLongPtrW(bw, GWL_STYLE, (GetWindowLongPtrW(bw, GWL_STYLE) & ~0xF) | BS_AUTO3STATE);
    run(U"'F.G'⎕WS'Input' 'F.B'");
    current(1, 1);
    ASSERT_NE(held(), nullptr);
    SendMessageW(bw, BM_SETCHECK, GetParam().state, 0);
    grid_edittext(g, true);
    EXPECT_EQ(windowtext(held()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(, GridEditChecks,
                         ::testing::Values(CheckCase{"Clear", BST_UNCHECKED, L"0"},
                                           CheckCase{"Checked", BST_CHECKED, L"1"},
                                           CheckCase{"Indeterminate", BST_INDETERMINATE, L"2"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(GridEditPlace, TheEditWindowShowsAtMost1023CharactersOfTheEditorsText) {
    run(U"'F.E'⎕WC'Edit'('Posn' 250 10)('Size' 24 80)");
    run(U"'F.G'⎕WS'Input' 'F.E'");
    current(0, 0);
    HWND e = held();
    ASSERT_NE(e, nullptr);
    HWND ew = windowof("F.E");
    SendMessageW(ew, EM_SETLIMITTEXT, 5000, 0);
    std::wstring longer(1500, L'a');
    for (size_t i = 0; i < longer.size(); i++) longer[i] = wchar_t(L'a' + i % 26);
    SetWindowTextW(ew, longer.c_str());
    grid_edittext(g, true);
    EXPECT_EQ(windowtext(e), longer.substr(0, 1023));
    // asked for later: the grid's message does it
    SetWindowTextW(ew, L"later");
    grid_edittext(g, false);
    EXPECT_EQ(windowtext(e), longer.substr(0, 1023)) << "not yet";
    pumppending(0);
    EXPECT_EQ(windowtext(e), L"later");
}

TEST_F(GridEditPlace, APushButtonOrAnEditorWithoutTextLeavesTheEditWindowAlone) {
    run(U"'F.B'⎕WC'Button'('Caption' 'Push')('Posn' 250 10)");
    run(U"'F.G'⎕WS'Input' 'F.B'");
    current(0, 0);
    HWND e = held();
    ASSERT_NE(e, nullptr);
    SetWindowTextW(e, L"kept");
    grid_edittext(g, true);
    EXPECT_EQ(windowtext(e), L"kept");
    run(U"'F.K'⎕WC'TrackBar'('Posn' 250 100)");
    run(U"'F.G'⎕WS'Input' 'F.K'");
    e = held();
    SetWindowTextW(e, L"kept");
    grid_edittext(g, true);
    EXPECT_EQ(windowtext(e), L"kept");
}

// ---- the pointer's shape ------------------------------------------------------------------------

class GridEditCursors : public GridEditPlace {
protected:
    // The cursor the grid sets with the pointer at client point (x, y), and whether it set one.
    HCURSOR at(int x, int y, int* set) {
        POINT p{x, y};
        ClientToScreen(w, &p);
        SetCursorPos(p.x, p.y);
        SetCursor(nullptr);
        *set = grid_setcellcursor(g, w);
        return GetCursor();
    }
    POINT middle(int64_t c, int64_t r) {
        PixRect p;
        EXPECT_TRUE(grid_cellrect(g, c, r, &p));
        return POINT{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
    }
};

TEST_F(GridEditCursors, AnEditInCellShowsTheIBeamAndTitlesTheArrow) {
    run(U"'F.G.E'⎕WC'Edit'");
    run(U"'F.G'⎕WS'Input' 'F.G.E'");
    current(1, 1);
    grid_placeeditor(g, false, 0, true);
    HCURSOR beam = LoadCursorW(nullptr, IDC_IBEAM), arrow = LoadCursorW(nullptr, IDC_ARROW),
            drag = grid_cursor(GCU_DRAG);
    POINT cell = middle(1, 1), away = middle(3, 2);
    int set = 0;
    int32_t e = objectnamed("F.G.E");
    uint8_t* r = guirec(e);
    recsetflags(r, recflags(r) & ~GRF_EDITCHANGED);
    struct {
        int mode;
        HCURSOR shape;
    } modes[] = {{GIM_INCELL, beam}, {GIM_AUTOEDIT, beam}, {GIM_ALWAYSINCELL, beam}, {GIM_SCROLL, drag},
                 {GIM_ALWAYSSCROLL, drag}};
    for (auto& k : modes) {
        guirec(g)[GRB_INPUTMODE] = uint8_t(k.mode);
        EXPECT_EQ(at(cell.x, cell.y, &set), k.shape) << "mode " << k.mode;
        EXPECT_EQ(set, 1) << "mode " << k.mode;
    }
    recsetflags(r, recflags(r) | GRF_EDITCHANGED);
    EXPECT_EQ(at(cell.x, cell.y, &set), beam) << "typed into while scrolling";
    recsetflags(r, recflags(r) & ~GRF_EDITCHANGED);
    guirec(g)[GRB_INPUTMODE] = GIM_INCELL;
    EXPECT_EQ(at(away.x, away.y, &set), drag) << "a cell the editor is not over";
    EXPECT_EQ(at(grid_titlewidth(g) / 2, cell.y, &set), arrow) << "row titles";
    EXPECT_EQ(set, 1);
    EXPECT_EQ(at(cell.x, grid_titleheight(g) / 2, &set), arrow) << "column titles";
    // and through the grid's own cursor message
    POINT p = cell;
    ClientToScreen(w, &p);
    SetCursorPos(p.x, p.y);
    SetCursor(nullptr);
    SendMessageW(w, WM_SETCURSOR, WPARAM(windowof("F.G.E")), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), beam);
}

TEST_F(GridEditCursors, ControlsUnderThePointerSetTheirOwnAndCellsWithoutEditorsDrag) {
    int set = 0;
    POINT cell = middle(1, 1);
    EXPECT_EQ(at(cell.x, cell.y, &set), grid_cursor(GCU_DRAG)) << "no Input";
    EXPECT_EQ(set, 1);
    run(U"'F.G.C'⎕WC'Combo'('Items'('one' 'two'))('Style' 'Drop')");
    run(U"'F.G'⎕WS'Input' 'F.G.C'");
    current(1, 1);
    grid_placeeditor(g, false, 0, true);
    at(cell.x, cell.y, &set);
    EXPECT_EQ(set, 0) << "the combo under the pointer";
    POINT other = middle(0, 0);
    EXPECT_EQ(at(other.x, other.y, &set), grid_cursor(GCU_DRAG)) << "a combo cell not showing its input";
    run(U"'F.G'⎕WS'ShowInput' 1");
    EXPECT_EQ(at(other.x, other.y, &set), LoadCursorW(nullptr, IDC_ARROW)) << "a cell showing its input";
}

// ---- focus notes ------------------------------------------------------------------------------------

TEST_F(GridEditPlace, AnEditorOnTheFormGainingOrLosingTheFocusTellsItsGrid) {
    run(U"'F.E'⎕WC'Edit'('Posn' 250 10)('Size' 24 80)");
    run(U"'F.X'⎕WC'Edit'('Posn' 250 150)('Size' 24 80)");
    run(U"'F.G'⎕WS'Input' 'F.E'");
    current(0, 0);
    auto told = [&] {
        MSG m;
        bool any = false;
        while (PeekMessageW(&m, w, WM_USER, WM_USER, PM_REMOVE)) any = true;
        return any;
    };
    told();
    SetFocus(windowof("F.E"));
    EXPECT_TRUE(told()) << "gained";
    SetFocus(windowof("F.X"));
    EXPECT_TRUE(told()) << "lost";
    SetFocus(windowof("F.E"));
    told();
    run(U"'F.G'⎕WS'Input' ''");
    SetFocus(windowof("F.X"));
    EXPECT_FALSE(told()) << "no longer the grid's editor";
}

}  // namespace
