// A Grid's window: made by ⎕WC with the grid's own procedure, activation
// that eats the first click of an inactive window, the keys it wants, its
// selection and current cell made with the mouse, its own scroll bars and
// keys, its private messages (title strips coalesced, tracking procedures
// and focus records taken only from its own thread, its own context menu
// passed to its parent), the style bits that repaint its selection or
// redraw its editor's frame, the border strip it leaves on its parent, an
// open list of a combo editor following its move, the focus it passes to
// the current cell's editor and the default button it takes from another,
// the partial repaint of a resize with ClipCells 0, buffered and plain
// painting alike with a date editor's image held meanwhile, the changed
// mark of its cell editors, their colours and mouse, and a grid saved with
// fewer slots brought up to date when its window is made.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridbuffer_win32.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridmodel.h"
#include "grid/gridselect.h"
#include "grid/gridselect_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridwindow.h"
#include "grid/gridwnd_win32.h"
#include "gridolder.h"
#include "guiobj/guicreate.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "state/symtab.h"
#include "guiwinfixture.h"
#include "tools/dock_win32.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winnotify.h"

namespace {

constexpr COLORREF RED = RGB(255, 0, 0);

class GridWindows : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 400)");
        run(U"'F.G'⎕WC'Grid'('Posn' 0 0)('Size' 200 250)('Values'(3 4⍴0))('CellWidths' 100)");
        g = objectnamed("F.G");
        w = windowof("F.G");
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override {
        if (shot && HasFailure()) {
            std::string file = std::string("gridwindow_") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".bmp";
            HDC dc = GetDC(w);
            win_writebmp(dc, shot, shotw, shoth, file.c_str());
            ReleaseDC(w, dc);
        }
        if (shot) DeleteObject(shot);
        GuiWindowFixture::TearDown();
    }
    // The grid's client area made cw by ch pixels.
    void clientsize(int cw, int ch) {
        RECT wr, cr;
        GetWindowRect(w, &wr);
        GetClientRect(w, &cr);
        SetWindowPos(w, nullptr, 0, 0, cw + (wr.right - wr.left) - cr.right, ch + (wr.bottom - wr.top) - cr.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The client area filled with red, then invalidated by rects (all when none) without erasing.
    void redden(std::initializer_list<RECT> rects) {
        ValidateRect(w, nullptr);
        HDC dc = GetDC(w);
        RECT c;
        GetClientRect(w, &c);
        HBRUSH b = CreateSolidBrush(RED);
        FillRect(dc, &c, b);
        DeleteObject(b);
        ReleaseDC(w, dc);
        if (rects.size() == 0) InvalidateRect(w, nullptr, FALSE);
        for (const RECT& r : rects) InvalidateRect(w, &r, FALSE);
    }
    // What the client area shows now, kept (and saved when the test fails).
    HBITMAP capture() {
        RECT c;
        GetClientRect(w, &c);
        HDC dc = GetDC(w), mem = CreateCompatibleDC(dc);
        HBITMAP b = CreateCompatibleBitmap(dc, c.right, c.bottom);
        HGDIOBJ was = SelectObject(mem, b);
        BitBlt(mem, 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
        SelectObject(mem, was);
        DeleteDC(mem);
        ReleaseDC(w, dc);
        if (shot) DeleteObject(shot);
        shot = b;
        shotw = c.right;
        shoth = c.bottom;
        return b;
    }
    static COLORREF pixel(HBITMAP b, int x, int y) {
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ was = SelectObject(mem, b);
        COLORREF c = GetPixel(mem, x, y);
        SelectObject(mem, was);
        DeleteDC(mem);
        return c;
    }
    // Whether point (x, y) lies in the grid's update region.
    bool pending(int x, int y) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(w, r, FALSE);
        bool in = PtInRegion(r, x, y);
        DeleteObject(r);
        return in;
    }
    int32_t g = 0;
    HWND w = nullptr;
    HBITMAP shot = nullptr;
    int shotw = 0, shoth = 0;
};

TEST_F(GridWindows, AGridMakesAWindowOfItsOwnClassAndProcedure) {
    wchar_t cls[128];
    ASSERT_GT(GetClassNameW(w, cls, 128), 0);
    EXPECT_EQ(std::wstring(cls), std::wstring(classname(L"QuorelGrid")));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), grid_wndproc);
    EXPECT_EQ(win_objectof(w), g);
    for (int k = 0; k < GCU_COUNT; k++) EXPECT_NE(grid_cursor(k), nullptr) << "cursor " << k;
}

TEST_F(GridWindows, AClickInAnInactiveWindowOnlyActivatesIt) {
    showform("F");
    HWND form = windowof("F");
    // a window an earlier test left in front would make the form inactive
    SetForegroundWindow(form);
    ASSERT_EQ(GetForegroundWindow(), form);
    LPARAM click = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);
    EXPECT_EQ(SendMessageW(w, WM_MOUSEACTIVATE, WPARAM(form), click), MA_ACTIVATE);
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 500, 500, 50, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_EQ(GetForegroundWindow(), other);
    EXPECT_EQ(SendMessageW(w, WM_MOUSEACTIVATE, WPARAM(form), click), MA_ACTIVATEANDEAT);
    DestroyWindow(other);
}

// A grid of 20 rows and 5 columns of 40 pixels, all columns in view, with
// GridSelect and CellMove events queued when asked for.
class GridInput : public GridWindows {
protected:
    void SetUp() override {
        GridWindows::SetUp();
        if (HasFatalFailure()) return;
        gridselect_install();
        grid_selattach(g);
        run(U"'F.G'⎕WS('Values'(20 5⍴0))('CellWidths' 40)");
        run(U"cb←{1}");
        run(U"Z←0");
        showform("F");
    }
    void queue(const char32_t* event) { run(U"'F.G'⎕WS'Event' '" + std::u32string(event) + U"' 'cb'"); }
    // The client point in the middle of real cell (c, r).
    LPARAM at(int64_t c, int64_t r) {
        PixRect p;
        EXPECT_TRUE(grid_cellrect(g, c, r, &p)) << c << " " << r;
        return MAKELPARAM((p.left + p.right) / 2, (p.top + p.bottom) / 2);
    }
    // The queued events of number ev taken off the queue, the value of the last in Z.
    int taken(int32_t ev) {
        int k = 0;
        while (W rec = evq_next()) {
            ProtectedLocal h;
            protpush(&h, rec);
            if (evrec_desc(P(h.pocket))->event == ev) {
                k++;
                char16_t z = u'Z';
                W* node = find_symbol(&z, 1, ET_WCHAR16, nullptr, nullptr);
                _relpref(&node[SYM_VALUE]);
                node[SYM_VALUE] = si_ref(P(h.pocket)[QE_VALUE]);
            }
            protdrop(&h);
        }
        return k;
    }
    std::string first() {
        const SelectionRecord* s = grid_wndrec(g);
        if (!s) return "none";
        return std::to_string(s->startcol) + " " + std::to_string(s->startrow) + " " + std::to_string(s->endcol) +
               " " + std::to_string(s->endrow) + (s->next ? " and more" : "");
    }
    int64_t state(int word) { return grid_stateword(g, word); }
};

TEST_F(GridInput, AClickOnACellMakesItCurrentAndSelectsIt) {
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 1));
    SendMessageW(w, WM_LBUTTONUP, 0, at(2, 1));
    EXPECT_EQ(state(GST_CURCOL), 2);
    EXPECT_EQ(state(GST_CURROW), 1);
    EXPECT_EQ(first(), "2 1 2 1");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GridInput, ADragSelectsTheBlockAndPostsGridSelectFromZero) {
    queue(U"GridSelect");
    run(U"⎕IO←1");
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1));
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, at(2, 2));
    EXPECT_EQ(GetCapture(), w) << "the grid holds the mouse while the button is down";
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, at(3, 2));
    EXPECT_EQ(taken(EV_GRIDSELECT), 0) << "nothing reported while the drag goes on";
    SendMessageW(w, WM_LBUTTONUP, 0, at(3, 2));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(first(), "1 1 3 2") << "rows 1-2, columns 1-3";
    ASSERT_EQ(taken(EV_GRIDSELECT), 1);
    EXPECT_TRUE(truth(U"Z≡(1 1)(2 3)")) << "rows before columns, from 0 whatever ⎕IO";
    EXPECT_EQ(state(GST_CURCOL), 1) << "the cell first pressed stays current";
    EXPECT_EQ(state(GST_CURROW), 1);
}

TEST_F(GridInput, AMoveWithoutAPressOnTheGridSelectsNothing) {
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(0, 0));
    SendMessageW(w, WM_LBUTTONUP, 0, at(0, 0));
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, at(3, 4));
    EXPECT_EQ(first(), "0 0 0 0") << "the button came down elsewhere";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GridInput, ACornerClickSelectsAllAndMovesNoCell) {
    queue(U"CellMove");
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grid_titlewidth(g) / 2, grid_titleheight(g) / 2));
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(grid_titlewidth(g) / 2, grid_titleheight(g) / 2));
    EXPECT_TRUE(grid_isall(g)) << first();
    EXPECT_EQ(taken(EV_CELLMOVE), 0);
    EXPECT_EQ(state(GST_CURCOL), 0);
    EXPECT_EQ(state(GST_CURROW), 0);
}

TEST_F(GridInput, ACtrlClickAddsARangeOnlyWhereCellSelectHasMulti) {
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(3, 4));
    EXPECT_EQ(first(), "3 4 3 4") << "Any: the click replaces";
    run(U"'F.G'⎕WS'CellSelect' 'Multi'");
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(1, 1));
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, at(2, 2));
    SendMessageW(w, WM_LBUTTONUP, 0, at(2, 2));
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, at(3, 4));
    SendMessageW(w, WM_LBUTTONUP, 0, at(3, 4));
    ASSERT_EQ(first(), "1 1 2 2 and more");
    EXPECT_EQ(grid_wndrec(g)->next->startcol, 3);
    EXPECT_EQ(grid_wndrec(g)->next->startrow, 4);
}

TEST_F(GridInput, APressAndReleaseInOneCellPostsNoGridSelect) {
    queue(U"GridSelect");
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 2));
    SendMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(LOWORD(at(2, 2)) + 3, HIWORD(at(2, 2))));
    SendMessageW(w, WM_LBUTTONUP, 0, at(2, 2));
    EXPECT_EQ(first(), "2 2 2 2");
    EXPECT_EQ(taken(EV_GRIDSELECT), 0);
}

// A press on the grid while a callback that showed a popup menu runs (its
// Posn setting marks the popup shown, then the press comes): the cell made
// current by then.
struct PopupPress {
    HWND w;
    LPARAM at;
    int32_t g;
    int64_t col, row;
    void (*follow)(int32_t, int, const CoordRanges*);
};
PopupPress popuppress;

TEST_F(GridInput, APressThatEndsACallbacksPopupIsNotTheGrids) {
    popuppress = {w, at(2, 1), g, -1, -1, guisvc.follow};
    guisvc.follow = [](int32_t n, int prop, const CoordRanges* old) {
        popuppress.follow(n, prop, old);
        if (prop != GP_POSN || popuppress.col >= 0) return;
        gui_markpopup();
        SendMessageW(popuppress.w, WM_LBUTTONDOWN, MK_LBUTTON, popuppress.at);
        SendMessageW(popuppress.w, WM_LBUTTONUP, 0, popuppress.at);
        popuppress.col = grid_stateword(popuppress.g, GST_CURCOL);
        popuppress.row = grid_stateword(popuppress.g, GST_CURROW);
    };
    run(U"pop←{0⊣'F'⎕WS'Posn'('F'⎕WG'Posn')}");
    run(U"'F'⎕WS'Event' 'Close' 'pop'");
    run(U"1 ⎕NQ'F' 'Close'");
    guisvc.follow = popuppress.follow;
    EXPECT_EQ(popuppress.col, 0) << "left to the default processing";
    EXPECT_EQ(popuppress.row, 0);
    EXPECT_EQ(first(), "0 0 0 0");
    SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 1));
    SendMessageW(w, WM_LBUTTONUP, 0, at(2, 1));
    EXPECT_EQ(state(GST_CURCOL), 2) << "with the callback over, a press is the grid's again";
    EXPECT_EQ(state(GST_CURROW), 1);
}

TEST_F(GridInput, PageDownOnItsOwnBarMovesTheTopRow) {
    int64_t cols, rows;
    grid_visiblecounts(g, nullptr, &cols, &rows);
    ASSERT_GT(rows, 2);
    SendMessageW(w, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(state(GST_TOPROW), rows - 1) << "a page keeps one row in view";
    SendMessageW(w, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(state(GST_TOPROW), rows - 2);
    SendMessageW(w, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(state(GST_TOPROW), 0);
    SendMessageW(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
    EXPECT_EQ(state(GST_TOPROW), 5);
    EXPECT_EQ(state(GST_LEFTCOL), 0) << "the other axis stays";
}

constexpr int32_t EV_KEYPRESS = 22;

TEST_F(GridInput, TheArrowKeysMoveTheCurrentCell) {
    // a key pressed is the grid's once its KeyPress has been handled
    SendMessageW(w, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(state(GST_CURROW), 0);
    EXPECT_EQ(taken(EV_KEYPRESS), 1);
    // a key a cell editor passes on is the grid's at once
    SendMessageW(w, 2148, VK_DOWN, 0);
    EXPECT_EQ(state(GST_CURROW), 1);
    SendMessageW(w, 2148, VK_RIGHT, 0);
    SendMessageW(w, 2148, VK_RIGHT, 0);
    EXPECT_EQ(state(GST_CURCOL), 2);
    SendMessageW(w, 2148, VK_UP, 0);
    EXPECT_EQ(state(GST_CURROW), 0);
}

TEST_F(GridInput, BordersOfResizableLinesShowTheSizingCursors) {
    run(U"'F.G'⎕WS('ResizeRows' 1)('ResizeCols' 1)");
    PixRect c;
    ASSERT_TRUE(grid_cellrect(g, 0, 0, &c));
    auto cursorat = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(w, &p);
        SetCursorPos(p.x, p.y);
        SendMessageW(w, WM_SETCURSOR, WPARAM(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(cursorat(c.right - 1, grid_titleheight(g) / 2), grid_cursor(GCU_SIZEEW)) << "a column border";
    EXPECT_EQ(cursorat(grid_titlewidth(g) / 2, c.bottom - 1), grid_cursor(GCU_SIZENS)) << "a row border";
    EXPECT_NE(cursorat((c.left + c.right) / 2, (c.top + c.bottom) / 2), grid_cursor(GCU_SIZEEW)) << "a cell";
}

// ---- style bits, the parent's strip, the context menu ---------------------------------------------------

// Window w's procedure replaced by p: the one it had.
WNDPROC swapproc(HWND w, WNDPROC p) {
    return reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(p)));
}

// A window procedure that counts the frame computations of the window it was put on.
WNDPROC counted;
int framecalcs;
LRESULT CALLBACK countframes(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCCALCSIZE) framecalcs++;
    return CallWindowProcW(counted, w, m, wp, lp);
}

struct StyleCase {
    const char* what;
    LONG_PTR bit;
    bool selection, frame;   // the selection repainted, the editor's frame computed again
};
const StyleCase stylecases[] = {
    {"shading the selection without the focus repaints it", GRS_HIDESEL, true, false},
    {"hiding the editor frames redraws the editor's frame", GRS_EDITFRAMES, false, true},
    {"another bit does neither", 16, false, false},
};
class GridStyleBits : public GridInput, public testing::WithParamInterface<StyleCase> {};

TEST_P(GridStyleBits, AChangedBitRepaintsWhatItDecides) {
    const StyleCase& c = GetParam();
    run(U"'F.G.E'⎕WC'Edit'");
    run(U"'F.G'⎕WS'Input' 'F.G.E'");
    HWND editor = windowof("F.G.E");
    grid_selectcell(g, 1, 1, false);
    grid_extendrange(g, 3, 4, 3);
    PixRect inside;
    ASSERT_TRUE(grid_cellrect(g, 2, 3, &inside));
    int x = (inside.left + inside.right) / 2, y = (inside.top + inside.bottom) / 2;
    pumppending(0);
    ValidateRect(w, nullptr);
    counted = swapproc(editor, countframes);
    framecalcs = 0;
    SetWindowLongPtrW(w, GWL_STYLE, GetWindowLongPtrW(w, GWL_STYLE) ^ c.bit);
    swapproc(editor, counted);
    EXPECT_EQ(pending(x, y), c.selection) << c.what;
    EXPECT_EQ(framecalcs > 0, c.frame) << c.what;
    EXPECT_FALSE(pending(grid_titlewidth(g) + 5, grid_titleheight(g) + 5)) << "a cell outside the selection stays";
}
INSTANTIATE_TEST_SUITE_P(Cases, GridStyleBits, testing::ValuesIn(stylecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

struct StripCase {
    const char* what;
    bool destroy;   // else hidden
};
const StripCase stripcases[] = {{"a grid hidden", false}, {"a grid destroyed", true}};
class GridParentStrip : public GridWindows, public testing::WithParamInterface<StripCase> {};

TEST_P(GridParentStrip, LeavesNoBorderOnItsParent) {
    const StripCase& c = GetParam();
    run(U"'F.H'⎕WC'Grid'('Posn' 220 20)('Size' 50 100)('EdgeStyle' 'Groove')");
    showform("F");
    HWND form = windowof("F"), h = windowof("F.H");
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    ValidateRect(form, nullptr);
    if (c.destroy) DestroyWindow(h);
    else ShowWindow(h, SW_HIDE);
    HRGN due = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(form, due, FALSE);
    EXPECT_TRUE(PtInRegion(due, r.left - 1, (r.top + r.bottom) / 2)) << c.what << ": the strip left of it";
    EXPECT_TRUE(PtInRegion(due, (r.left + r.right) / 2, r.bottom)) << c.what << ": the strip below it";
    EXPECT_FALSE(PtInRegion(due, r.right + 20, (r.top + r.bottom) / 2)) << c.what << ": not the rest of the form";
    DeleteObject(due);
}
INSTANTIATE_TEST_SUITE_P(Cases, GridParentStrip, testing::ValuesIn(stripcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

// The context-menu requests the parent of a grid window received: their wParam.
WNDPROC parentproc;
HWND askedfor;
int asked;
LRESULT CALLBACK notemenus(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CONTEXTMENU) {
        asked++;
        askedfor = reinterpret_cast<HWND>(wp);
    }
    return CallWindowProcW(parentproc, w, m, wp, lp);
}

class GridOwnMenu : public GridWindows, public testing::WithParamInterface<UINT> {};

TEST_P(GridOwnMenu, GoesToTheParentAndRaisesNoEvent) {
    run(U"cb←{1}");
    run(U"'F.G'⎕WS'Event' 'ContextMenu' 'cb'");
    run(U"'F'⎕WS'Event' 'ContextMenu' 'cb'");
    HWND form = windowof("F");
    parentproc = swapproc(form, notemenus);
    asked = 0;
    askedfor = nullptr;
    POINT p{30, 40};
    ClientToScreen(w, &p);
    SendMessageW(w, GetParam(), WPARAM(w), MAKELPARAM(p.x, p.y));
    swapproc(form, parentproc);
    EXPECT_EQ(asked, 1) << "the request went on to the parent";
    EXPECT_EQ(askedfor, w) << "for the grid's window";
    EXPECT_EQ(queuedevents(g, 410) + queuedevents(g, 411), 0) << "the grid's own menu is no event";
    int32_t f = objectnamed("F");
    EXPECT_EQ(queuedevents(f, 410) + queuedevents(f, 411), 0) << "nor the parent's on its way";
}

// The redraw switches a cell editor's window received.
WNDPROC editorproc;
std::string redraws;
LRESULT CALLBACK noteredraw(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SETREDRAW) redraws += wp ? "on " : "off ";
    return CallWindowProcW(editorproc, w, m, wp, lp);
}

struct SnapshotCase {
    const char* what;
    const char32_t* editor;
    const char* redraws;
};
const SnapshotCase snapshotcases[] = {
    {"a date editor holds its image while the grid paints", U"'DateTimePicker'", "off on "},
    {"so does a track bar", U"'TrackBar'", "off on "},
    {"an edit field is left alone", U"'Edit'", ""},
};
class GridEditorImage : public GridWindows, public testing::WithParamInterface<SnapshotCase> {};

TEST_P(GridEditorImage, ABufferedPaintKeepsTheEditorsRedrawAsItWas) {
    const SnapshotCase& c = GetParam();
    run(U"'F.G.E'⎕WC" + std::u32string(c.editor));
    run(U"'F.G'⎕WS'Input' 'F.G.E'");
    showform("F");
    grid_movecell(g, 1, 1, 0, false, false, 0, false);
    HWND e = windowof("F.G.E");
    ASSERT_TRUE(IsWindowVisible(e)) << c.what;
    pumppending(0);
    editorproc = swapproc(e, noteredraw);
    redraws.clear();
    InvalidateRect(w, nullptr, FALSE);
    grid_bufferedpaint(g, w);
    swapproc(e, editorproc);
    EXPECT_EQ(redraws, c.redraws) << c.what;
    EXPECT_TRUE(IsWindowVisible(e)) << "its redraw is on again";
}
INSTANTIATE_TEST_SUITE_P(Cases, GridEditorImage, testing::ValuesIn(snapshotcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });
INSTANTIATE_TEST_SUITE_P(Cases, GridOwnMenu, testing::Values(UINT(2241), UINT(2242)), [](const auto& i) {
    return std::string(i.param == 2241 ? "TheMenu" : "TheFrameMenu");
});

// A combo editor's list dropped down (the real pointer capture: run one at a time).
class GridDropDown : public GridWindows {};

TEST_F(GridDropDown, AnOpenListFollowsTheGridThatMoves) {
    run(U"'F.G.C'⎕WC'Combo'('Items' 'one' 'two' 'three')");
    run(U"'F.G'⎕WS'Input' 'F.G.C'");
    showform("F");
    grid_movecell(g, 1, 1, 0, false, false, 0, false);
    HWND c = windowof("F.G.C");
    SendMessageW(c, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_EQ(droppedcombo, c);
    COMBOBOXINFO ci{};
    ci.cbSize = sizeof ci;
    ASSERT_TRUE(GetComboBoxInfo(c, &ci));
    RECT before, after;
    GetWindowRect(ci.hwndList, &before);
    RECT place = placeof("F.G");
    SetWindowPos(w, nullptr, place.left, place.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(droppedcombo, c) << "still down, and known to be";
    EXPECT_TRUE(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0));
    GetWindowRect(ci.hwndList, &after);
    EXPECT_EQ(after.top - before.top, 30) << "below the box where it is now";
    SendMessageW(c, CB_SHOWDROPDOWN, FALSE, 0);
}

// ---- the focus -----------------------------------------------------------------------------------------

// Focus given to the grid window (the real focus: run one at a time).
struct FocusCase {
    const char* what;
    const char32_t* editor;   // the current cell's editor, made by ⎕WC (null: none)
    const char* name;         // its name
    bool takes;               // the editor ends with the focus, else the grid
};
const FocusCase focuscases[] = {
    {"an editor of the current cell takes it", U"'Edit'", "F.G.E", true},
    {"a disabled editor leaves it with the grid", U"'Edit'('Active' 0)", "F.G.E", false},
    {"a label editor leaves it with the grid", U"'Label'", "F.G.E", false},
    {"an editor outside the grid takes it too", U"'Edit'('Posn' 250 300)('Size' 20 60)", "F.E", true},
    {"a cell without an editor keeps it on the grid", nullptr, "", false},
};
class GridFocus : public GridWindows, public testing::WithParamInterface<FocusCase> {};

TEST_P(GridFocus, TheGridPassesItToTheCurrentCellsEditor) {
    const FocusCase& c = GetParam();
    if (c.editor) {
        run(U"'" + wide(c.name) + U"'⎕WC" + c.editor);
        run(U"'F.G'⎕WS'Input' '" + wide(c.name) + U"'");
    }
    run(U"'F.X'⎕WC'Edit'('Posn' 250 10)('Size' 20 60)");
    showform("F");
    grid_movecell(g, 1, 1, 0, false, false, 0, false);
    SetFocus(windowof("F.X"));
    ASSERT_EQ(GetFocus(), windowof("F.X"));
    SetFocus(w);
    EXPECT_EQ(GetFocus(), c.takes ? windowof(c.name) : w) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, GridFocus, testing::ValuesIn(focuscases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

struct DefaultCase {
    const char* what;
    const char32_t* first;   // F.B1's properties
    const char* drawn;       // the button drawn as the default after, "" none
};
const DefaultCase defaultcases[] = {
    {"the Default button is the default again", U"('Default' 1)", "F.B1"},
    {"without one no button is", U"", ""},
};
class GridDefaultButton : public GridWindows, public testing::WithParamInterface<DefaultCase> {};

TEST_P(GridDefaultButton, TheFocusedGridTakesTheDefaultFromAnotherButton) {
    const DefaultCase& c = GetParam();
    run(U"'F.B1'⎕WC'Button'('Posn' 250 300)" + std::u32string(c.first));
    run(U"'F.B2'⎕WC'Button'('Posn' 250 200)");
    showform("F");
    int32_t form = objectnamed("F");
    gui_setdefaultbtn(form, objectnamed("F.B2"));
    ASSERT_EQ(win_defaultbutton(form), objectnamed("F.B2"));
    SetFocus(w);
    ASSERT_EQ(GetFocus(), w);
    EXPECT_EQ(win_defaultbutton(form), *c.drawn ? objectnamed(c.drawn) : 0) << c.what;
    EXPECT_EQ(styleof("F.B2") & BS_TYPEMASK, uint32_t(BS_PUSHBUTTON)) << "the one before lost the look";
    if (*c.drawn) EXPECT_EQ(styleof(c.drawn) & BS_TYPEMASK, uint32_t(BS_DEFPUSHBUTTON));
}
INSTANTIATE_TEST_SUITE_P(Cases, GridDefaultButton, testing::ValuesIn(defaultcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, ItWantsEveryKeyAndAnswersItsProbe) {
    EXPECT_EQ(SendMessageW(w, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
    EXPECT_EQ(SendMessageW(w, GWM_ISGRID, 0, 0), 1);
}

TEST_F(GridWindows, ScrollingPastALockedRowRepaintsAllButTheRow) {
    run(U"'F.G'⎕WS'Values'(30 4⍴0)");
    grid_lockline(g, 9, 0, false);
    showform("F");
    ValidateRect(w, nullptr);
    ASSERT_EQ(grid_scrollto(g, 0, 3, false, false, false, false), 1);
    PixRect band{};
    grid_lockregion(g, 2, true, [](const PixRect& r, void* d) { *static_cast<PixRect*>(d) = r; }, &band);
    ASSERT_LT(band.top, band.bottom) << "the locked row is in view";
    const int x = (band.left + band.right) / 2;
    EXPECT_FALSE(pending(x, (band.top + band.bottom) / 2)) << "the locked row keeps its pixels";
    EXPECT_TRUE(pending(x, band.bottom + 5)) << "the rows under it are painted again";
    EXPECT_TRUE(pending(x, band.top - 2)) << "and the titles above it";
}

TEST_F(GridWindows, QueuedTitleRepaintsAreCoalescedWithoutLosingAStrip) {
    showform("F");
    ValidateRect(w, nullptr);
    int32_t th = grid_titleheight(g), tw = grid_titlewidth(g);
    PostMessageW(w, GWM_TITLESSOON, 0, GTP_COLTITLES);
    PostMessageW(w, GWM_TITLESSOON, 0, GTP_ROWTITLES);
    PostMessageW(w, GWM_TITLESSOON + 1, 0, GTP_CORNER);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, w, GWM_TITLESSOON, GWM_TITLESSOON, PM_REMOVE));
    EXPECT_EQ(DispatchMessageW(&m), 1);
    EXPECT_FALSE(PeekMessageW(&m, w, GWM_TITLESSOON, GWM_TITLESSOON, PM_NOREMOVE)) << "the repeat is dropped";
    EXPECT_TRUE(PeekMessageW(&m, w, GWM_TITLESSOON + 1, GWM_TITLESSOON + 1, PM_REMOVE)) << "another number stays";
    EXPECT_TRUE(pending(tw + 20, th / 2)) << "the column titles";
    EXPECT_TRUE(pending(tw / 2, th + 20)) << "the row titles of the dropped repeat";
    EXPECT_FALSE(pending(tw / 2, th / 2)) << "the corner waits for its own message";
    EXPECT_FALSE(pending(tw + 20, th + 20)) << "no cell";
}

// A resize from 250 to 330 pixels: with ClipCells 0 the cut-off second
// column (x 200 to 250) was not drawn and gains its cells now.
struct ResizeCase {
    const char* what;
    int clip;
    bool gained;   // x 220 repainted
};
const ResizeCase resizecases[] = {
    {"unclipped cells repaint what gained cells", 0, true},
    {"clipped cells leave it to the scroll bars", 1, false},
};
class GridWindowResize : public GridWindows, public testing::WithParamInterface<ResizeCase> {};

TEST_P(GridWindowResize, OnlyTheAreaThatGainedCellsIsRepainted) {
    const ResizeCase& c = GetParam();
    run(U"'F.G'⎕WS'ClipCells' " + wide(std::to_string(c.clip).c_str()));
    showform("F");
    clientsize(250, 200);
    ValidateRect(w, nullptr);
    clientsize(330, 200);
    EXPECT_EQ(pending(220, 50), c.gained) << c.what;
    EXPECT_FALSE(pending(150, 50)) << "cells shown before and after stay";
    EXPECT_FALSE(pending(50, 50)) << "the row titles stay";
}
INSTANTIATE_TEST_SUITE_P(Cases, GridWindowResize, testing::ValuesIn(resizecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, BufferedAndPlainPaintingShowTheSame) {
    showform("F");
    redden({});
    grid_plainpaint(g, w);
    HBITMAP plain = capture();
    shot = nullptr;
    redden({});
    grid_bufferedpaint(g, w);
    HBITMAP buffered = capture();
    RECT c;
    GetClientRect(w, &c);
    int differ = 0, red = 0;
    for (int y = 0; y < c.bottom; y += 3)
        for (int x = 0; x < c.right; x += 3) {
            COLORREF p = pixel(plain, x, y), b = pixel(buffered, x, y);
            differ += p != b;
            red += b == RED;
        }
    DeleteObject(plain);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(red, 0) << "every pixel painted";
    EXPECT_EQ(grid_paintdepth, 0);
}

// Two invalidated rectangles with the gap between them.
struct UnitCase {
    const char* what;
    bool focusinside;
    bool gappainted;
};
const UnitCase unitcases[] = {
    {"focus elsewhere paints the bounding box once", false, true},
    {"focus inside paints each rectangle alone", true, false},
};
class GridPaintUnits : public GridWindows, public testing::WithParamInterface<UnitCase> {};

TEST_P(GridPaintUnits, TheFocusDecidesWhatIsPaintedAtOnce) {
    const UnitCase& c = GetParam();
    showform("F");
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 300, 250, 40, 20, windowof("F"), nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetFocus(c.focusinside ? w : other);
    redden({RECT{110, 30, 140, 60}, RECT{180, 30, 210, 60}});
    grid_bufferedpaint(g, w);
    capture();
    EXPECT_NE(pixel(shot, 120, 40), RED) << "the first rectangle";
    EXPECT_NE(pixel(shot, 190, 40), RED) << "the second rectangle";
    EXPECT_EQ(pixel(shot, 160, 40) != RED, c.gappainted) << c.what;
    EXPECT_EQ(pixel(shot, 160, 100), RED) << "outside the box nothing";
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(w, r, FALSE), NULLREGION) << "validated";
    DeleteObject(r);
    DestroyWindow(other);
}
INSTANTIATE_TEST_SUITE_P(Cases, GridPaintUnits, testing::ValuesIn(unitcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, AnEmptyUpdateOnlyValidates) {
    showform("F");
    redden({});
    ValidateRect(w, nullptr);
    grid_bufferedpaint(g, w);
    capture();
    EXPECT_EQ(pixel(shot, 150, 50), RED);
    EXPECT_EQ(grid_paintdepth, 0);
}

// A tracking procedure that notes what it received.
UINT tracked;
LRESULT CALLBACK trackproc(HWND, UINT m, WPARAM, LPARAM) {
    tracked = m;
    return 7;
}

DWORD WINAPI sendfromthread(void* p) {
    auto* a = static_cast<std::pair<HWND, std::pair<UINT, LPARAM>>*>(p);
    return DWORD(SendMessageW(a->first, a->second.first, 0, a->second.second));
}

// Message m sent to w from another thread, this one taking it meanwhile: the answer.
DWORD sendacross(HWND w, UINT m, LPARAM lp) {
    std::pair<HWND, std::pair<UINT, LPARAM>> a{w, {m, lp}};
    HANDLE t = CreateThread(nullptr, 0, sendfromthread, &a, 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &t, FALSE, 5000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG q;
        PeekMessageW(&q, nullptr, 0, 0, PM_NOREMOVE);
    }
    DWORD r = 0;
    GetExitCodeThread(t, &r);
    CloseHandle(t);
    return r;
}

struct TrackCase {
    const char* what;
    UINT msg;
    int pair;   // the pair of the record installed
};
const TrackCase trackcases[] = {
    {"a border drag", GWM_TRACKSIZE, 0},
    {"a title drag", GWM_TRACKTITLES, 0},
    {"a block drag by its second pair", GWM_TRACKBLOCK, 1},
};
class GridTracking : public GridWindows, public testing::WithParamInterface<TrackCase> {};

TEST_P(GridTracking, OnlyItsOwnThreadInstallsATrackingProcedure) {
    const TrackCase& c = GetParam();
    GridTrackProcs procs[2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    procs[c.pair].install = trackproc;
    tracked = 0;
    EXPECT_EQ(sendacross(w, c.msg, reinterpret_cast<LPARAM>(procs)), 0u) << c.what;
    EXPECT_EQ(tracked, 0u) << "not from another thread";
    PostMessageW(w, c.msg, 0, reinterpret_cast<LPARAM>(procs));
    pumppending(0);
    EXPECT_EQ(tracked, 0u) << "not posted";
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), grid_wndproc);
    EXPECT_EQ(SendMessageW(w, c.msg, 0, reinterpret_cast<LPARAM>(procs)), 7) << "the installed procedure answers";
    EXPECT_EQ(tracked, c.msg);
    EXPECT_EQ(procs[c.pair].previous, grid_wndproc);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), trackproc);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procs[c.pair].previous));
}
INSTANTIATE_TEST_SUITE_P(Cases, GridTracking, testing::ValuesIn(trackcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, AFocusMoveAcrossItsEdgeAsksForAFrameRedraw) {
    run(U"'F.E'⎕WC'Edit'('Posn' 250 300)('Size' 20 60)");
    HWND outside = windowof("F.E");
    MSG q;
    while (PeekMessageW(&q, w, WM_USER, WM_USER, PM_REMOVE)) {}
    DockFocus across{w, outside, nullptr}, within{w, w, nullptr};
    EXPECT_EQ(sendacross(w, GWM_FOCUSMOVED, reinterpret_cast<LPARAM>(&across)), 0u);
    EXPECT_FALSE(PeekMessageW(&q, w, WM_USER, WM_USER, PM_REMOVE)) << "not from another thread";
    SendMessageW(w, GWM_FOCUSMOVED, 1, reinterpret_cast<LPARAM>(&within));
    EXPECT_FALSE(PeekMessageW(&q, w, WM_USER, WM_USER, PM_REMOVE)) << "both sides inside";
    SendMessageW(w, GWM_FOCUSMOVED, 1, reinterpret_cast<LPARAM>(&across));
    EXPECT_TRUE(PeekMessageW(&q, w, WM_USER, WM_USER, PM_REMOVE));
}

struct CommandCase {
    const char* what;
    WORD code;
    bool marked, last;
};
const CommandCase commandcases[] = {
    {"an edit change", EN_CHANGE, true, true},
    {"a combo edit change", CBN_EDITCHANGE, true, true},
    {"a click", BN_CLICKED, true, true},
    {"the value changed", 99, true, false},
    {"a scroll", 100, true, false},
    {"a focus notification", EN_SETFOCUS, false, false},
};
class GridEditorCommands : public GridWindows, public testing::WithParamInterface<CommandCase> {};

TEST_P(GridEditorCommands, ACellEditorsNotificationMarksItChanged) {
    const CommandCase& c = GetParam();
    run(U"'F.G.E'⎕WC'Edit'('Posn' 30 120)('Size' 20 80)");
    int32_t e = objectnamed("F.G.E");
    HWND ew = windowof("F.G.E");
    recsetflags(guirec(e), recflags(guirec(e)) & ~GRF_EDITCHANGED);
    grid_lastchanged = 0;
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ew), c.code), LPARAM(ew));
    EXPECT_EQ((recflags(guirec(e)) & GRF_EDITCHANGED) != 0, c.marked) << c.what;
    EXPECT_EQ(grid_lastchanged == e, c.last) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, GridEditorCommands, testing::ValuesIn(commandcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, ACellEditorGetsItsOwnColours) {
    run(U"'F.G.E'⎕WC'Edit'('Posn' 30 120)('Size' 20 80)('BCol' 0 0 255)('FCol' 0 255 0)");
    HWND ew = windowof("F.G.E");
    HDC dc = GetDC(ew);
    auto b = reinterpret_cast<HBRUSH>(SendMessageW(w, WM_CTLCOLOREDIT, WPARAM(dc), LPARAM(ew)));
    ASSERT_NE(b, nullptr);
    LOGBRUSH lb{};
    GetObjectW(b, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 255, 0));
    ReleaseDC(ew, dc);
}

// An Edit of two lines "ab" and "cd" (6 characters with the line break).
struct EdgeCase {
    const char* what;
    int start, end;
    UINT vk;
    int inside;
};
const EdgeCase edgecases[] = {
    {"up from the first line leaves", 0, 0, VK_UP, 0},
    {"page up from the second line stays", 4, 4, VK_PRIOR, 1},
    {"down from the first line stays", 1, 1, VK_DOWN, 1},
    {"down from the last line leaves", 4, 5, VK_NEXT, 0},
    {"right before the end stays", 5, 5, VK_RIGHT, 1},
    {"end at the end leaves", 3, 6, VK_END, 0},
    {"left at the start leaves", 0, 2, VK_LEFT, 0},
    {"home after the start stays", 1, 1, VK_HOME, 1},
    {"tab always leaves", 1, 1, VK_TAB, 0},
};
class GridEditorEdge : public GridWindows, public testing::WithParamInterface<EdgeCase> {};

TEST_P(GridEditorEdge, AKeyMovesTheCaretUntilItReachesTheEdge) {
    const EdgeCase& c = GetParam();
    run(U"'F.G.E'⎕WC'Edit'('Posn' 30 120)('Size' 40 80)('Style' 'Multi')('Text' ('ab' 'cd'))");
    HWND ew = windowof("F.G.E");
    ASSERT_EQ(GetWindowTextLengthW(ew), 6);
    SendMessageW(ew, EM_SETSEL, c.start, c.end);
    EXPECT_EQ(grid_editoredge(ew, c.vk), c.inside) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, GridEditorEdge, testing::ValuesIn(edgecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, OnlyAnEditorThatTakesTheCaretHasEdges) {
    run(U"'F.G.B'⎕WC'Button'('Posn' 30 120)('Size' 20 80)");
    EXPECT_EQ(grid_editoredge(windowof("F.G.B"), VK_RIGHT), 0);
}

struct CaptureCase {
    const char* what;
    uint16_t select;   // CellSelect's bits: 1 Any, 256 Multi
    int x;             // of the pointer in the editor
    int handed;
};
const CaptureCase capturecases[] = {
    {"leaving the editor hands the drag to the grid", 1, 120, 1},
    {"inside the editor it stays", 1, 10, 0},
    {"a grid of single cells keeps no drag", 0, 120, 0},
    {"multiple ranges drag too", 256, -5, 1},
};
class GridEditorCapture : public GridWindows, public testing::WithParamInterface<CaptureCase> {};

TEST_P(GridEditorCapture, ADragOutOfAnEditorBecomesTheGrids) {
    const CaptureCase& c = GetParam();
    recset<uint16_t>(guirec(g), GRB_CELLSELECT, c.select);
    run(U"'F.G.E'⎕WC'Edit'('Posn' 30 120)('Size' 20 80)");
    HWND ew = windowof("F.G.E");
    SetCapture(ew);
    EXPECT_EQ(grid_editorcapture(objectnamed("F.G.E"), MK_LBUTTON, MAKELPARAM(c.x, 5)), c.handed) << c.what;
    EXPECT_EQ(GetCapture(), c.handed ? w : ew);
    ReleaseCapture();
}
INSTANTIATE_TEST_SUITE_P(Cases, GridEditorCapture, testing::ValuesIn(capturecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, ADateEditorsChangeMarksItAndGoesOnToTheParent) {
    run(U"'F.G.D'⎕WC'DateTimePicker'('Posn' 30 120)('Size' 20 100)");
    int32_t d = objectnamed("F.G.D");
    HWND dw = windowof("F.G.D");
    recsetflags(guirec(d), recflags(guirec(d)) & ~GRF_EDITCHANGED);
    NMHDR h{dw, UINT_PTR(GetDlgCtrlID(dw)), UINT(DTN_DATETIMECHANGE)};
    SendMessageW(w, WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
    EXPECT_TRUE(recflags(guirec(d)) & GRF_EDITCHANGED);
    HBITMAP snap = grid_editorsnapshot(dw);
    EXPECT_NE(snap, nullptr) << "a date editor keeps its image while the grid paints";
    grid_editorrestore(dw, snap);
    DeleteObject(snap);
    run(U"'F.G.E'⎕WC'Edit'('Posn' 60 120)('Size' 20 80)");
    EXPECT_EQ(grid_editorsnapshot(windowof("F.G.E")), nullptr);
}

TEST_F(GridWindows, ThePointerRepaintsTheTitleStripsItEntersAndLeaves) {
    showform("F");
    int32_t th = grid_titleheight(g), tw = grid_titlewidth(g);
    auto hover = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(w, &p);
        SetCursorPos(p.x, p.y);
        ValidateRect(w, nullptr);
        grid_titlehover(g, w);
    };
    hover(tw + 50, th + 30);
    hover(tw / 2, th + 30);
    EXPECT_TRUE(pending(tw / 2, th + 40)) << "into the row titles";
    EXPECT_FALSE(pending(tw + 50, th / 2)) << "the column titles not";
    hover(tw / 2, th + 35);
    EXPECT_TRUE(pending(tw / 2, th + 40)) << "within them";
    hover(tw + 50, th + 30);
    EXPECT_TRUE(pending(tw / 2, th + 40)) << "out of them once more";
    hover(tw + 60, th + 30);
    EXPECT_FALSE(pending(tw / 2, th + 40)) << "and then no more";
}

// The messages a grid window receives, noted on the way to its procedure.
UINT seen[8];
int nseen;
LRESULT CALLBACK noting(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST && nseen < 8) seen[nseen++] = m;
    return grid_wndproc(w, m, wp, lp);
}

struct ChildMouseCase {
    const char* what;
    UINT msg;
    int dx;     // pixels from the grid's last release
    UINT got;   // what the grid receives, 0 nothing
};
const ChildMouseCase childmousecases[] = {
    {"a release close to the last one is a double click", WM_LBUTTONUP, 4, WM_LBUTTONDBLCLK},
    {"a release further away is a release", WM_LBUTTONUP, 5, WM_LBUTTONUP},
    {"a right release is dropped", WM_RBUTTONUP, 0, 0},
    {"a press is passed on", WM_LBUTTONDOWN, 0, WM_LBUTTONDOWN},
};
class GridChildMouse : public GridWindows, public testing::WithParamInterface<ChildMouseCase> {};

TEST_P(GridChildMouse, AnEditorsMouseReachesTheGrid) {
    const ChildMouseCase& c = GetParam();
    run(U"'F.G.E'⎕WC'Edit'('Posn' 30 120)('Size' 20 80)");
    HWND ew = windowof("F.G.E");
    POINT at{130, 40};
    SendMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    MapWindowPoints(w, ew, &at, 1);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(noting));
    nseen = 0;
    grid_childmouse(ew, c.msg, MAKELPARAM(at.x + c.dx, at.y));
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(grid_wndproc));
    ASSERT_EQ(nseen, c.got ? 1 : 0) << c.what;
    if (c.got) EXPECT_EQ(seen[0], c.got) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, GridChildMouse, testing::ValuesIn(childmousecases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

struct TrackLineCase {
    const char* what;
    bool cols;
    int32_t pos, minimum, origin;
    POINT on, off;   // a pixel on the line, one beside it
};
const TrackLineCase tracklines[] = {
    {"a column border at the pointer", true, 30, 0, 0, {30, 10}, {31, 10}},
    {"a column border held at its minimum", true, 30, 40, 5, {35, 25}, {25, 25}},
    {"a column line stops two pixels short", true, 30, 0, 0, {30, 47}, {30, 48}},
    {"a row border across", false, 20, 0, 0, {50, 20}, {50, 21}},
    {"a row line starts two pixels in", false, 20, 0, 0, {2, 20}, {1, 20}},
};
class GridTrackLine : public testing::TestWithParam<TrackLineCase> {};

TEST_P(GridTrackLine, TheLineOfABorderDragLiesWhereItsBorderWillBe) {
    const TrackLineCase& c = GetParam();
    HDC mem = CreateCompatibleDC(nullptr);
    BITMAPINFO bi{{sizeof(BITMAPINFOHEADER), 100, -50, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
    void* bits;
    HBITMAP b = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ was = SelectObject(mem, b);
    RECT all{0, 0, 100, 50};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    grid_drawtrackline(mem, c.cols, c.pos, c.minimum, c.origin, 100, 50);
    EXPECT_EQ(GetPixel(mem, c.on.x, c.on.y), RGB(0, 0, 0)) << c.what;
    EXPECT_EQ(GetPixel(mem, c.off.x, c.off.y), RGB(255, 255, 255)) << c.what;
    SelectObject(mem, was);
    DeleteObject(b);
    DeleteDC(mem);
}
INSTANTIATE_TEST_SUITE_P(Cases, GridTrackLine, testing::ValuesIn(tracklines),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST_F(GridWindows, AGridSavedWithFewerSlotsIsUpgradedWhenRealised) {
    run(U"'F.H'⎕WC'Grid'");
    DestroyWindow(w);
    ASSERT_EQ(windowof("F.G"), nullptr);
    grid_makeolder(g, 30);
    ASSERT_EQ(guiobj_at(g)[GO_NSLOTS], 30);
    GuiCreateResult made = guirealize(g, 0);
    EXPECT_EQ(made.error, 0);
    EXPECT_EQ(guiobj_at(g)[GO_NSLOTS], GRID_SLOTS);
    w = windowof("F.G");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(win_objectof(w), g);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), grid_wndproc);
    EXPECT_EQ(recget<int32_t>(guirec(g), GRB_ROWTREESTYLE), 3) << "the tree style of that time";
    EXPECT_TRUE(holds(U"(3 4⍴0)≡'F.G'⎕WG'Values'"));
    EXPECT_TRUE(holds(U"'F.G' 'F.H'≡⎕WN'F'"));
}

}  // namespace
