// The Grid's window procedure.  What it does not handle itself goes to the
// control procedure of GUI objects (events of the mouse, keys and focus,
// the binding of the window to its object), over the default procedure.
#include "grid/gridwnd_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "controls/btndraw_win32.h"
#include "controls/frames_win32.h"
#include "graphics/namedbitmaps_win32.h"
#include "grid/celleditor_win32.h"
#include "grid/celltext.h"
#include "grid/gridbuffer_win32.h"
#include "grid/gridclip.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridhit.h"
#include "grid/gridkeys.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridnote_win32.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridresize.h"
#include "grid/gridscroll.h"
#include "grid/gridselect.h"
#include "grid/gridtrack_win32.h"
#include "grid/gridtree.h"
#include "grid/gridvisit.h"
#include "grid/gridwindow.h"
#include "grid/objimage_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guitable.h"
#include "memory/fatal.h"
#include "ole/ctlid.h"
#include "session/selrec.h"
#include "tools/dock_win32.h"
#include "tools/guitools_win32.h"
#include "winshell/winapp.h"
#include "winshell/winctlproc.h"
#include "winshell/winformproc.h"
#include "winshell/wincreate.h"
#include "winshell/winmouse.h"
#include "winshell/winnotify.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"
#include "winshell/winutil.h"

namespace {

HCURSOR cursors[GCU_COUNT];

// The grid's last left-button release: where on the screen and when, for
// the double-click its editor's release may complete.
POINT lastup;
LONG lastuptime;

// The CellSelect bits that select more than one cell: Any, Partial, Multi, MultiPartial.
constexpr uint16_t CS_RANGES = 1 | 16 | 256 | 4096;

// The command notifications that mark a cell editor changed.
enum : int { CN_CLICKED = 0, CN_SELCHANGE = 1, CN_EDITCHANGE = 5, CN_DROPDOWN = 7, CN_CLOSEUP = 8,
             CN_VALUECHANGED = 99, CN_SCROLLED = 100, CN_CHANGE = 768 };

void loadcursors() {
    if (cursors[0]) return;
    static constexpr struct {
        const char16_t* name;
        int x, y;
    } rows[GCU_COUNT] = {{u"GRIDSIZENS", 16, 16}, {u"GRIDSIZEEW", 16, 16}, {u"GRIDMOVE", 12, 8}, {u"GRIDDRAG", 16, 16}};
    for (int k = 0; k < GCU_COUNT; k++) cursors[k] = makecursor(rows[k].name, rows[k].x, rows[k].y);
}

LRESULT deflt(HWND w, UINT m, WPARAM wp, LPARAM lp) { return ctlproc(w, m, wp, lp, DefWindowProcW); }

RECT clientrect(HWND w) {
    RECT c;
    GetClientRect(w, &c);
    return c;
}

// A resize of a grid whose cells are not clipped: only what gained or lost
// cells is painted again.
void partialrepaint(int32_t n, HWND w) {
    PixRect a;
    grid_cellsfill(n, &a);
    RECT now{0, 0, a.right, a.bottom};
    auto* kept = reinterpret_cast<RECT*>(window_prop_get(w, GWK_EXTENT));
    if (!kept) {
        auto* r = static_cast<RECT*>(std::malloc(sizeof(RECT)));
        if (!r) return;
        *r = now;
        window_prop_setptr(w, GWK_EXTENT, r);
        grid_invalidatecells(n, w);
        return;
    }
    RECT common{0, 0, std::min(now.right, kept->right), std::min(now.bottom, kept->bottom)};
    RECT c = clientrect(w);
    HRGN all = CreateRectRgnIndirect(&c), same = CreateRectRgnIndirect(&common);
    CombineRgn(all, all, same, RGN_DIFF);
    InvalidateRgn(w, all, TRUE);
    DeleteObject(all);
    DeleteObject(same);
    *kept = now;
}

// Title strips given by lParam of a coalesced message m, and those of the
// same messages queued for the window after it, which are dropped.
void coalescedtitles(int32_t n, HWND w, UINT m, LPARAM lp) {
    int parts = int(lp);
    MSG q;
    while (PeekMessageW(&q, w, m, m, PM_REMOVE)) parts |= int(q.lParam);
    grid_invalidatetitles(n, parts);
}

// A tracking start: the record's procedure becomes the window's, the one it
// replaces kept in the record, and the message goes to the new one.
LRESULT starttracking(HWND w, UINT m, WPARAM wp, GridTrackProcs* procs, LPARAM lp) {
    procs->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procs->install)));
    return SendMessageW(w, m, wp, lp);
}

// A focus change: WM_USER to the grid when exactly one side is inside it.
void focusmoved(HWND w, const DockFocus* f) {
    auto inside = [w](HWND h) { return h && (h == w || IsChild(w, h)); };
    if (inside(f->gaining) != inside(f->losing)) PostMessageW(w, WM_USER, 0, 0);
}

// A command notification of a cell editor child: the grid's answer, or -1 for the default.
LRESULT editorcommand(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (notify_suppressed) return -1;
    int code = m == WM_COMMAND ? HIWORD(wp) : 0;
    int32_t e = m == WM_COMMAND ? win_objectof(reinterpret_cast<HWND>(lp)) : 0;
    switch (code) {
    case CN_CLICKED:
    case CN_SELCHANGE:
        if (!e) break;
        grid_markchanged(e, true);
        gui_onselect(m, e);
        break;
    case CN_EDITCHANGE:
    case CN_CHANGE:
        if (e) grid_markchanged(e, true);
        break;
    case CN_VALUECHANGED:
    case CN_SCROLLED:
        if (e) grid_markchanged(e, false);
        break;
    case CN_DROPDOWN:
    case CN_CLOSEUP: return SendMessageW(GetParent(w), m, wp, lp);
    default: break;
    }
    return -1;
}

// The thumb of the grid's own bar: the message's 16 bits, or where the
// pointer lies along the bar's track when the range does not fit in them.
int64_t thumbof(HWND w, bool vertical, WPARAM wp) {
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(w, vertical ? SB_VERT : SB_HORZ, &si);
    int64_t range = int64_t(si.nMax) - si.nMin;
    if (range <= 65535) return HIWORD(wp);
    SCROLLBARINFO bi{};
    bi.cbSize = sizeof bi;
    POINT p;
    if (!GetScrollBarInfo(w, vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &bi) || !GetCursorPos(&p)) return HIWORD(wp);
    int32_t arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    int32_t length = vertical ? bi.rcScrollBar.bottom - bi.rcScrollBar.top : bi.rcScrollBar.right - bi.rcScrollBar.left;
    int32_t track = std::max(length - 3 * arrow, 1);
    int32_t along = (vertical ? p.y - bi.rcScrollBar.top : p.x - bi.rcScrollBar.left) - arrow;
    return si.nMin + std::clamp<int64_t>(int64_t(along) * range / track, 0, range);
}

}  // namespace

int grid_keyshift() {
    return (GetKeyState(VK_SHIFT) < 0 ? GKS_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? GKS_CTRL : 0) |
           (GetKeyState(VK_MENU) < 0 ? GKS_ALT : 0);
}

int grid_editorkey(int32_t n, UINT m, int vk, int shift) {
    GridCellRange block;
    return grid_key(n, m, vk, shift, grid_firstblock(n, &block) ? &block : nullptr);
}

bool grid_firstblock(int32_t n, GridCellRange* b) {
    const SelectionRecord* first = grid_wndrec(n);
    if (!first || selempty(first)) return false;
    int64_t l = first->startcol, t = first->startrow, rr = first->endcol, bb = first->endrow;
    grid_todisplay(n, &l, true);
    grid_todisplay(n, &rr, true);
    grid_todisplay(n, &t, false);
    grid_todisplay(n, &bb, false);
    *b = GridCellRange{std::min(l, rr), std::min(t, bb), std::max(l, rr), std::max(t, bb)};
    return true;
}

namespace {

// The key flags of the grid's mouse events from a mouse message's.
uint32_t mousekeys(WPARAM wp) {
    return (wp & MK_SHIFT ? GMK_SHIFT : 0) | (wp & MK_CONTROL ? GMK_CONTROL : 0) | (GetKeyState(VK_MENU) < 0 ? GMK_ALT : 0);
}

// The one selected block's visible rectangle: false unless the selection
// is a single range of more than one cell in view.
bool selectedblock(int32_t n, PixRect* r) {
    const SelectionRecord* first = grid_wndrec(n);
    return first && !first->next && !selempty(first) && grid_rangerect(n, first, r, false);
}

// Whether the newest range is real line line whole (cols: a column), as a
// press on the title of that one line makes it.
bool wholeline(int32_t n, int64_t line, bool cols) {
    const SelectionRecord* s = grid_wndrec(n);
    while (s && s->next) s = s->next;
    int64_t rows, columns;
    grid_shape(n, &rows, &columns);
    if (!s) return false;
    if (cols) return s->startcol == line && s->endcol == line && s->startrow == 0 && s->endrow == rows - 1;
    return s->startrow == line && s->endrow == line && s->startcol == 0 && s->endcol == columns - 1;
}

// A left press on the grid: the selection the press makes, then CellDown
// (whose default processing asks to move the current cell), then the drag
// the press begins on a border or a title.  True when a drag ran (the
// release is gone with it).
bool leftpress(int32_t n, WPARAM wp, int32_t x, int32_t y) {
    PixRect block;
    if (selectedblock(n, &block) && grid_movehit(n, x, y, &block)) {
        grid_startdragmove(n, x, y);
        return true;
    }
    int64_t c = -1, r = -1, line;
    int border = grid_resizehit(n, x, y, &line);
    bool title = false;
    if (border == GRH_NONE && grid_cellfrompoint(n, x, y, &c, &r)) {
        bool ctrl = wp & MK_CONTROL;
        if (!grid_titlelike(n, c, r))
            grid_selectcell(n, c, r, ctrl && (grid_cellselect(n) & (GCS_MULTI | GCS_MULTIPARTIAL)));
        else if (c < 0 && r < 0) grid_selectall(n);
        else if (int64_t row = c < 0 ? grid_treehit(n, x, y) : -1; row >= 0) grid_togglerow(n, row);
        else if (c < 0 || r < 0) {
            grid_titlesel(n, int32_t(grid_titleunder(n, r < 0 ? c : r, r < 0)), r < 0, ctrl);
            title = true;
        }
    }
    grid_mouseevent(n, EV_CELLDOWN, GMM_LDOWN, mousekeys(wp), x, y);
    if (border != GRH_NONE) {
        grid_startresize(n, line, border == GRH_COL);
        return true;
    }
    // a title of one line, the button still down: the drag across titles
    bool cols = r < 0;
    if (title && GetKeyState(VK_LBUTTON) < 0 && wholeline(n, cols ? c : r, cols)) {
        grid_startdragsel(n, cols, cols ? c : r);
        return true;
    }
    return false;
}

// The hovered cell follows the pointer: the displayed cell under (x, y), or
// none over a title, the corner or past the last line.
void hovermove(int32_t n, int32_t x, int32_t y) {
    int64_t c, r;
    if (!grid_cellfrompoint(n, x, y, &c, &r) || c < 0 || r < 0) c = r = -1;
    else {
        grid_todisplay(n, &c, true);
        grid_todisplay(n, &r, false);
    }
    grid_sethover(n, c, r);
}

// The pointer moved with the left button held after a press on the grid:
// the newest range stretched to the cell under it, scrolling at the edges,
// and the timer started that goes on doing so while the pointer rests.
// False when the pointer is over no cell.
bool dragselect(int32_t n, HWND w, int32_t x, int32_t y) {
    int64_t c, r;
    grid_cellfrompoint(n, x, y, &c, &r);
    if (c < 0 || r < 0) return false;
    if (GetCapture() != w) SetCapture(w);
    grid_startdragtimer(w);
    SetCursor(grid_cursor(GCU_DRAG));
    grid_dragextend(n, x, y, 3);
    return true;
}

// A change of the style bits the grid reads while it paints: the selection
// shaded or not without the focus, the editor's frame hidden or not.
void stylechanged(int32_t n, const STYLESTRUCT* s) {
    DWORD changed = s->styleOld ^ s->styleNew;
    if (changed & GRS_HIDESEL) grid_invalidateall(n, grid_wndrec(n));
    if (changed & GRS_EDITFRAMES)
        if (HWND e = grid_editorwindow(n)) win_framechanged(e);
}

void forgetplace(HWND w) {
    if (!window_prop_get(w, WP_INLAYOUT)) window_prop_delete(w, WP_RECT);
}

void printgrid(int32_t n, HWND w, HDC dc) {
    int saved = SaveDC(dc);
    RECT r;
    GetWindowRect(w, &r);
    OffsetRect(&r, -r.left, -r.top);
    if (int edge = childedge(n)) draw3dedge(dc, &r, edge, 1, 0);
    if ((recflags(guirec(n)) >> 2) & 3) drawrectoutline(dc, &r, GetSysColor(COLOR_WINDOWFRAME));
    grid_painttitles(n, dc, GTP_ALL);
    RestoreDC(dc, saved);
}

void printclient(int32_t n, HDC dc) {
    PixRect a;
    grid_cellarea(n, &a);
    RECT cells{a.left, a.top, a.right, a.bottom};
    grid_paintbackground(n, dc, &cells);
    grid_paintcells(n, dc, &cells);
    grid_painttitles(n, dc, GTP_ALL);
    grid_paintcomments(n, dc);
}

}  // namespace

int grid_parentcursor(int32_t n, HWND w, int hit) {
    for (int32_t k = guiparent(n); k > 1 && k != n; k = guiparent(k)) {
        if (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) || !(w = GetParent(w))) return 0;
        if (gui_setcursor(k, hit)) return 1;
    }
    return 0;
}

void grid_titlehover(int32_t n, HWND w) {
    static POINT last{-1, -1};
    static bool inrows, incols;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(w, &p);
    if (p.x == last.x && p.y == last.y) return;
    int32_t th = grid_titleheight(n), tw = grid_titlewidth(n);
    bool rows = p.y >= th && p.x < tw, cols = p.y < th;
    if (rows || inrows) grid_invalidatetitles(n, GTP_ROWTITLES);
    if (cols || incols) grid_invalidatetitles(n, GTP_COLTITLES);
    last = p;
    inrows = rows;
    incols = cols;
}

HCURSOR grid_cursor(int which) { return which >= 0 && which < GCU_COUNT ? cursors[which] : nullptr; }

void grid_invalidatecells(int32_t n, HWND w) {
    PixRect a;
    grid_cellarea(n, &a);
    RECT r{a.left, a.top, a.right, a.bottom};
    invalidatewin(w, &r, true);
}

namespace {

// Cut, copy or paste of the selection's blocks.
LRESULT clipcommand(int32_t n, UINT m) {
    int count;
    GridBlock* b = grid_selblocks(n, &count);
    if (!b) return 0;
    int r = m == WM_PASTE ? grid_pastecmd(n, b, count) : m == WM_COPY ? grid_copy(n, b, count) : grid_cut(n, b, count, true);
    std::free(b);
    return r;
}

}  // namespace

void grid_plainpaint(int32_t n, HWND w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    // the cells paint no background of their own, and an update need not have been erased
    grid_paintbackground(n, dc, &ps.rcPaint);
    grid_paintcells(n, dc, &ps.rcPaint);
    grid_painttitles(n, dc, GTP_ALL);
    grid_paintcomments(n, dc);
    EndPaint(w, &ps);
    gui_refreshimageview(w);
}

LRESULT CALLBACK grid_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // no grid code while a fatal error is being reported
    if (syserr_entries) return DefWindowProcW(w, m, wp, lp);
    if (m == WM_DRAWITEM || m == WM_MEASUREITEM || m == WM_COMMAND || m == WM_MENUCOMMAND)
        if (reflectforeign(win_objectof(w), w, m, wp, lp)) return 0;
    if (m == WM_NCCREATE) {
        LRESULT r = deflt(w, m, wp, lp);
        if (int32_t n = win_objectof(w)) {
            selattach(w);
            grid_rowdefault(n);
            loadcursors();
        }
        return r;
    }
    int32_t n = win_objectof(w);
    if (!n || !guirec_try(n)) return deflt(w, m, wp, lp);
    switch (m) {
    case WM_CREATE: {
        LRESULT r = deflt(w, m, wp, lp);
        comment_reopen(n, w);
        return r;
    }
    case WM_DESTROY:
        comment_griddestroyed(n, w);
        window_prop_delete(w, GWK_EXTENT);
        seldetach(w);
        if (auto e = reinterpret_cast<HWND>(window_prop_get(w, GWK_EDITWINDOW))) DestroyWindow(e);
        if (GetCapture() == w) ReleaseCapture();
        grid_stopdragtimer(w);
        // no later paint of another grid may take this one's hovered cell
        if (grid_hover.grid == n) grid_hover = GridHover{0, -1, -1};
        // the painters' long texts are held for the next paint of any grid
        grid_textbuf(0);
        break;
    case WM_MOVE:
        forgetplace(w);
        dropdownfollow(w);
        break;
    case WM_SIZE: {
        forgetplace(w);
        LRESULT r = deflt(w, m, wp, lp);
        grid_setscroll(n);
        if (grid_clipfits(n)) partialrepaint(n, w);
        return r;
    }
    case WM_PAINT:
        // an erase kept for later invalidations is done with
        window_prop_delete(w, WP_ERASE);
        if (grid_doublebuffering()) grid_bufferedpaint(n, w);
        else grid_plainpaint(n, w);
        return 1;
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wp);
        if (grid_doublebuffering() && WindowFromDC(dc) == w) return 1;
        RECT box;
        GetClipBox(dc, &box);
        grid_paintbackground(n, dc, &box);
        return 1;
    }
    case WM_PRINT:
        printgrid(n, w, reinterpret_cast<HDC>(wp));
        return 0;
    case WM_PRINTCLIENT:
        printclient(n, reinterpret_cast<HDC>(wp));
        return 0;
    case WM_ENABLE: grid_invalidatetitles(n, GTP_ALL); break;
    case WM_SETFONT:
        window_prop_delete(w, GWK_ALIGNCACHE);
        grid_rowdefault(n);
        grid_placeeditor(n, false, 0, false);
        grid_setscroll(n);
        grid_invalidatecells(n, w);
        return 0;
    case WM_SETFOCUS: {
        LRESULT r = deflt(w, m, wp, lp);
        draghandle_attach(n);
        grid_focuseditor(n);
        // the grid is no button: the form's Default button is drawn as the default again
        if (int32_t form = gui_ownerform(n)) gui_setdefaultbtn(form, n);
        return r;
    }
    case WM_STYLECHANGED:
        if (wp == WPARAM(GWL_STYLE) && lp) stylechanged(n, reinterpret_cast<const STYLESTRUCT*>(lp));
        break;
    case WM_MOUSEACTIVATE:
        return GetForegroundWindow() == GetAncestor(w, GA_ROOT) ? MA_ACTIVATE : MA_ACTIVATEANDEAT;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETCURSOR: {
        int hit = int16_t(LOWORD(lp));
        if (grid_parentcursor(n, w, hit)) return 1;
        if (hit != HTCLIENT) break;
        grid_titlehover(n, w);
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(w, &p);
        PixRect block;
        if (selectedblock(n, &block) && grid_movehit(n, p.x, p.y, &block)) {
            SetCursor(grid_cursor(GCU_MOVE));
            return 1;
        }
        int64_t line;
        if (int border = grid_resizehit(n, p.x, p.y, &line); border != GRH_NONE) {
            SetCursor(grid_cursor(border == GRH_ROW ? GCU_SIZENS : GCU_SIZEEW));
            return 1;
        }
        if (gui_setcursor(n, hit) || grid_setcellcursor(n, w)) return 1;
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        // the click that ended a popup menu of the running callback
        if (m == WM_LBUTTONDOWN && gui_popupshown()) break;
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(w, &p);
        if (droppedcombo && WindowFromPoint(p) == w) SendMessageW(droppedcombo, CB_SHOWDROPDOWN, FALSE, 0);
        bool dragged = false;
        if (m == WM_LBUTTONDOWN) dragged = leftpress(n, wp, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        else grid_mouseevent(n, EV_CELLDOWN, m, mousekeys(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        if (!droppedcombo && !dragged) window_prop_set(w, GWK_PRESS, intptr_t(m), nullptr);
        break;
    }
    case WM_MOUSEMOVE: {
        if (droppedcombo || grid_inscrollupdate) break;
        int32_t x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        bool pressed = window_prop_get(w, GWK_PRESS) == intptr_t(WM_LBUTTONDOWN) ||
                       GetCapture() == w;
        if (!((wp & MK_LBUTTON) && pressed && dragselect(n, w, x, y))) {
            grid_mouseevent(n, EV_CELLOVER, m, mousekeys(wp), x, y);
            if (!wp) comment_hovercheck(n, x, y);
        }
        hovermove(n, x, y);
        break;
    }
    case WM_LBUTTONUP:
        lastup = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(w, &lastup);
        lastuptime = GetMessageTime();
        if (GetCapture() == w) {
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            ReleaseCapture();
            grid_postselect(n);
        }
        [[fallthrough]];
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        grid_stopdragtimer(w);
        grid_mouseevent(n, EV_CELLUP, m, mousekeys(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        window_prop_delete(w, GWK_PRESS);
        break;
    case WM_LBUTTONDBLCLK:
        if (grid_resizedblclick(n, GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) break;
        [[fallthrough]];
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        grid_mouseevent(n, EV_CELLDBLCLICK, m, mousekeys(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        break;
    case WM_CANCELMODE:
        if (GetCapture() == w) ReleaseCapture();
        grid_stopdragtimer(w);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // a scroll-bar child's move marks it changed
        if (lp) {
            deflt(w, m, wp, lp);
            SendMessageW(w, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(reinterpret_cast<HWND>(lp)), CN_SCROLLED), lp);
            return 0;
        }
        {
            bool vertical = m == WM_VSCROLL;
            int64_t thumb = thumbof(w, vertical, wp);
            deflt(w, m, wp, 0);
            grid_scrollcode(n, vertical, LOWORD(wp), thumb);
        }
        return 0;
    case 2144:
    case 2146:
    case 2148:
        // a key a cell editor passes on
        grid_editorkey(n, m == 2144 ? WM_CHAR : m == 2146 ? WM_SYSCHAR : WM_KEYDOWN, int(wp), grid_keyshift());
        return 0;
    case WM_COMMAND:
    case WM_MENUCOMMAND: {
        LRESULT r = editorcommand(w, m, wp, lp);
        if (r != -1) return r;
        break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // a cell editor in its own colours
        LRESULT r = ctlcolor(n, w, m, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        if (r != -1) return r;
        break;
    }
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE: return clipcommand(n, m);
    case WM_NOTIFY: return grid_childnotify(n, w, wp, reinterpret_cast<NMHDR*>(lp));
    case WM_PARENTNOTIFY:
        if (LOWORD(wp) == WM_CREATE && lp) celleditor_subclass(reinterpret_cast<HWND>(lp));
        break;
    case WM_DRAWITEM: {
        LRESULT r = deflt(w, m, wp, lp);
        // an owner-drawn cell editor shows the current cell's comment mark
        if (auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp); d && d->CtlType != ODT_MENU && guictlidfind(int32_t(d->CtlID)))
            comment_editormark(n, d->hDC, d->rcItem.right);
        return r;
    }
    case WM_SYSCOMMAND:
        switch (wp & 0xFFF0) {
        case SC_MOVE:
        case SC_MAXIMIZE:
        case SC_RESTORE: return 0;
        default: break;
        }
        break;
    case PM_SETGEOMETRY: return ctl_setgeometry(n, w, lp);
    case GWM_CELLAREA: grid_invalidatecells(n, w); return 0;
    case GWM_TRACKSIZE:
    case GWM_TRACKTITLES:
    case GWM_TRACKBLOCK: {
        // the record's procedure becomes the window's: only from this thread's own calls
        if (!privatemessageallowed() || !lp) return 0;
        auto* procs = reinterpret_cast<GridTrackProcs*>(lp) + (m == GWM_TRACKBLOCK);
        return starttracking(w, m, wp, procs, lp);
    }
    case WM_GUILEFT:
        grid_titlehover(n, w);
        grid_sethover(n, -1, -1);
        break;
    case GWM_ISGRID: return 1;
    case GWM_TITLES: grid_invalidatetitles(n, int(wp & 0xFF)); return 0;
    case GWM_TITLESSOON:
    case GWM_TITLESSOON + 1:
    case GWM_TITLESSOONLAST: coalescedtitles(n, w, m, lp); return 1;
    case GWM_FOCUSMOVED:
        // the record comes by pointer: only from this thread's own calls
        if (privatemessageallowed() && lp) focusmoved(w, reinterpret_cast<const DockFocus*>(lp));
        return 0;
    case PM_COLORCHOSEN: {
        // the colour comes by pointer: only from this thread's own calls
        if (!privatemessageallowed() || !lp) return 0;
        LRESULT r = colorbtnnotify(w, m, wp, lp);
        if (int32_t e = guictlidfind(int32_t(wp))) grid_markchanged(e, true);
        return r;
    }
    case PM_COLORDROPDOWN: return colorbtnnotify(w, m, wp, lp);
    case GWM_EDITTEXT: grid_edittext(n, true); return 0;
    case WM_USER: grid_editorfocusmoved(n); return 0;
    default: break;
    }
    return deflt(w, m, wp, lp);
}

void grid_childmouse(HWND editor, UINT m, LPARAM point) {
    HWND grid = GetParent(editor);
    // an editor's own window, or the grid's edit window that has no object
    if (!win_objectof(editor) && editor != reinterpret_cast<HWND>(window_prop_get(grid, GWK_EDITWINDOW))) return;
    if (guirec_class(win_objectof(grid)) != GC_GRID) return;
    WPARAM keys = 0;
    if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
    if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
    if (GetKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
    POINT p{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    MapWindowPoints(editor, grid, &p, 1);
    LPARAM at = MAKELPARAM(p.x, p.y);
    if (m == WM_RBUTTONUP) return;
    if (m == WM_LBUTTONUP) {
        POINT s = p;
        ClientToScreen(grid, &s);
        LONG t = GetMessageTime();
        if (lastuptime && std::abs(s.x - lastup.x) < 5 && std::abs(s.y - lastup.y) < 5 &&
            UINT(t - lastuptime) <= GetDoubleClickTime()) {
            lastuptime = 0;
            SendMessageW(grid, WM_LBUTTONDBLCLK, keys, at);
            return;
        }
    }
    SendMessageW(grid, m, keys, at);
}

int grid_editorcapture(int32_t e, WPARAM, LPARAM lp) {
    int32_t g = guiparent(e);
    const uint8_t* gr = guirec_try(g);
    if (!gr || gr[RB_CLASS] != GC_GRID || !(recget<uint16_t>(gr, GRB_CELLSELECT) & CS_RANGES)) return 0;
    HWND ew = recget<HWND>(guirec(e), WR_WINDOW);
    RECT c;
    GetClientRect(ew, &c);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (PtInRect(&c, p)) return 0;
    switch (guirec_class(e)) {
    case GC_BUTTON: SendMessageW(ew, 2162, 0, 0); break;
    case GC_EDIT: break;
    case GC_COMBO:
    case GC_DATETIMEPICKER:
    case GC_COMBOEX: {
        COMBOBOXINFO ci{};
        ci.cbSize = sizeof ci;
        bool down = SendMessageW(ew, CB_GETDROPPEDSTATE, 0, 0) && GetComboBoxInfo(ew, &ci);
        POINT s = p;
        ClientToScreen(ew, &s);
        RECT list{};
        if (down) GetWindowRect(ci.hwndList, &list);
        if (!down || !PtInRect(&list, s)) SendMessageW(ew, CB_SHOWDROPDOWN, FALSE, 0);
        break;
    }
    default: SendMessageW(ew, WM_LBUTTONUP, 0, lp); break;
    }
    ReleaseCapture();
    SetCapture(GetParent(ew));
    return 1;
}

HWND grid_editorfield(HWND e) {
    switch (guirec_class(win_objectof(e))) {
    case GC_EDIT:
    case GC_SPINNER: return e;
    case GC_COMBO: return FindWindowExW(e, nullptr, L"Edit", nullptr);
    case GC_COMBOEX: return reinterpret_cast<HWND>(SendMessageW(e, CBEM_GETEDITCONTROL, 0, 0));
    default: return nullptr;
    }
}

int grid_editoredge(HWND e, UINT vk) {
    HWND field = e ? grid_editorfield(e) : nullptr;
    if (!field) return 0;
    DWORD start = 0, end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    switch (vk) {
    case VK_PRIOR:
    case VK_UP: return SendMessageW(field, EM_LINEFROMCHAR, start, 0) > 0;
    case VK_NEXT:
    case VK_DOWN: return SendMessageW(field, EM_LINEFROMCHAR, end, 0) < SendMessageW(field, EM_GETLINECOUNT, 0, 0) - 1;
    case VK_END:
    case VK_RIGHT: return LRESULT(end) < GetWindowTextLengthW(field);
    case VK_HOME:
    case VK_LEFT: return start != 0;
    default: return 0;
    }
}

void grid_drawtrackline(HDC dc, bool cols, int32_t pos, int32_t minimum, int32_t origin, int32_t width,
                        int32_t height) {
    int32_t at = std::max(pos, minimum) - origin;
    if (cols) {
        MoveToEx(dc, at, 2, nullptr);
        LineTo(dc, at, height - 2);
    } else {
        MoveToEx(dc, 2, at, nullptr);
        LineTo(dc, width - 2, at);
    }
}
