// The Grid window's modal mouse drags and the timer of a drag across cells.
#include "grid/gridtrack_win32.h"

#include <windowsx.h>

#include <algorithm>

#include "grid/gridcursor.h"
#include "grid/griddrag.h"
#include "grid/gridhit.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridresize.h"
#include "grid/gridscroll.h"
#include "grid/gridselect.h"
#include "grid/gridselect_win32.h"
#include "grid/gridwnd_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "ole/comhost.h"
#include "winshell/winapp.h"
#include "winshell/wincreate.h"

namespace {

// Which drag runs (one in the process: each is modal).
enum Drag : int { DR_NONE, DR_SIZE, DR_TITLES, DR_BLOCK };
Drag running = DR_NONE;

// The mouse's keys as the cell mouse events take them.
static_assert(GMK_SHIFT == MK_SHIFT && GMK_CONTROL == MK_CONTROL);
uint32_t mousekeys(WPARAM wp) { return uint32_t(wp & (MK_SHIFT | MK_CONTROL)); }

POINT pointer(HWND w) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(w, &p);
    return p;
}

// A drag begins: its procedures' record sent through the window
// procedure, which installs the record's procedure and sends it again.
LRESULT begin(int32_t n, UINT start, LPARAM record) {
    HWND w = grid_window(n);
    if (running != DR_NONE || !w) return 0;
    return sendprivate(w, start, 0, record);
}

// The drag's own start message: the mouse (and the focus) taken.
void takeover(HWND w, Drag kind, bool focus) {
    // hosted controls see UserMode false while the grid tracks the mouse
    if (running == DR_NONE) mousetrack_count++;
    running = kind;
    SetCapture(w);
    if (focus) SetFocus(w);
}

// The drag is over: the capture let go and the procedure it replaced put back.
void giveback(HWND w, const GridTrackProcs& procs) {
    if (running != DR_NONE) mousetrack_count--;
    running = DR_NONE;
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procs.previous));
    if (GetCapture() == w) ReleaseCapture();
}

void pumpwhile(const bool* active) {
    while (*active) pumpmessage(nullptr);
}

// Messages that end a drag as a cancel: the capture taken away, the mode
// cancelled or the window going.  A drag that lost its release would
// otherwise pump for ever.
bool lost(HWND w, UINT m, LPARAM lp) {
    return m == WM_CANCELMODE || m == WM_DESTROY || (m == WM_CAPTURECHANGED && HWND(lp) != w);
}

bool keymessage(UINT m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_CHAR || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP ||
           m == WM_SYSCHAR;
}

// ---- a border --------------------------------------------------------------------------------
struct SizeDrag {
    GridTrackProcs procs;
    GridSizeTrack t;
    HWND w;
    HDC dc;
    HPEN pen;
    HGDIOBJ oldpen;
    int32_t width, height;   // the title strip the line is drawn in
};
SizeDrag sizing;

// The line drawn, or (drawn again: it inverts) erased.
void sizeline() {
    grid_drawtrackline(sizing.dc, sizing.t.cols, sizing.t.pointer, sizing.t.border, sizing.t.offset, sizing.width,
                       sizing.height);
}

LRESULT sizestart(HWND w, const SizeDrag* rec) {
    sizing = *rec;
    takeover(w, DR_SIZE, true);
    GridSizeTrack& t = sizing.t;
    POINT p = pointer(w);
    grid_trackbegin(&t, t.grid, t.index, t.cols, t.cols ? p.x : p.y);
    RECT c;
    GetClientRect(w, &c);
    sizing.width = t.cols ? c.right : t.titlesize;
    sizing.height = t.cols ? t.titlesize : c.bottom;
    sizing.dc = GetDC(w);
    SetROP2(sizing.dc, R2_NOT);
    sizing.pen = CreatePen(PS_SOLID, std::max(t.linewidth, 1), RGB(0, 0, 0));
    sizing.oldpen = SelectObject(sizing.dc, sizing.pen);
    IntersectClipRect(sizing.dc, 0, 0, sizing.width, sizing.height);
    sizeline();
    pumpwhile(&t.active);
    if (!t.committed) return 0;
    if (IsWindow(w)) SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), GN_SIZED), LPARAM(w));
    return 1;
}

void sizeend(HWND w, bool commit) {
    if (running != DR_SIZE) return;
    sizeline();
    SelectObject(sizing.dc, sizing.oldpen);
    DeleteObject(sizing.pen);
    ReleaseDC(w, sizing.dc);
    giveback(w, sizing.procs);
    // the size applied last: the window is its own again whatever the change does
    grid_trackend(&sizing.t, commit);
}

// ---- a run of titles ----------------------------------------------------------------------------
struct TitleDrag {
    GridTrackProcs procs;
    int32_t grid;
    bool cols;
    int64_t anchor, last;
    int result;
    bool active;
    POINT at;
};
TitleDrag titling;

SelectionRecord* newest(int32_t n) {
    SelectionRecord* s = grid_wndrec(n);
    while (s && s->next) s = s->next;
    return s;
}

void titlesmove(HWND w, int32_t x, int32_t y) {
    if (x == titling.at.x && y == titling.at.y) return;
    titling.at = POINT{x, y};
    int32_t n = titling.grid;
    bool cols = titling.cols;
    int64_t c, r, rows, columns;
    int allowed = grid_autoscroll(n, &x, &y, &c, &r, cols ? 1 : 2, nullptr);
    grid_shape(n, &rows, &columns);
    int64_t line = cols ? c : r;
    if (line >= (cols ? columns : rows) || !(allowed & (cols ? 1 : 2))) return;
    line = std::max<int64_t>(line, 0);
    SelectionRecord* range = newest(n);
    if (line == titling.last || !range) return;
    titling.last = line;
    SelectionRecord was = *range;
    int32_t from = int32_t(std::min(titling.anchor, line)), to = int32_t(std::max(titling.anchor, line));
    if (cols) range->startcol = from, range->endcol = to;
    else range->startrow = from, range->endrow = to;
    SelectionRecord now = *range;
    was.next = now.next = nullptr;
    grid_reselect(n, &was, &now);
    UpdateWindow(w);
}

void titlesend(HWND w) {
    if (running != DR_TITLES) return;
    titling.active = false;
    titling.result = titling.last != titling.anchor;
    giveback(w, titling.procs);
    // the run the drag made is reported as a drag across cells reports its range
    if (titling.result) grid_postselect(titling.grid);
}

// ---- a block ---------------------------------------------------------------------------------
struct BlockDrag {
    GridTrackProcs unused;   // where a border or title drag keeps its procedures
    GridTrackProcs procs;
    GridBlockDrag d;
    int32_t grid;
    bool active, committed;
    HDC dc;
};
BlockDrag moving;

// The moving block's outline drawn or (drawn again: it inverts) erased,
// when it is more than one cell and in view.
void blockoutline() {
    const GridBlock& b = moving.d.moving;
    if (grid_singlecell(b)) return;
    SelectionRecord s{};
    s.startcol = b.left, s.startrow = b.top, s.endcol = b.right, s.endrow = b.bottom;
    PixRect p;
    if (!grid_rangerect(moving.grid, &s, &p, false)) return;
    RECT r{p.left, p.top, p.right, p.bottom};
    grid_selborder(moving.grid, moving.dc, &s, &r);
}

void blockmove(int32_t x, int32_t y) {
    int64_t c, r;
    grid_cellfrompoint(moving.grid, x, y, &c, &r);
    if (c == moving.d.lastcol && r == moving.d.lastrow) return;
    blockoutline();
    grid_dragto(moving.grid, &moving.d, c, r);
    blockoutline();
}

void blockend(HWND w, bool commit) {
    if (running != DR_BLOCK) return;
    blockoutline();
    moving.active = false;
    ReleaseDC(w, moving.dc);
    moving.committed = commit;
    giveback(w, moving.procs);
    if (commit) grid_dropsel(moving.grid, &moving.d, grid_keyshift());
}

}  // namespace

bool grid_tracking() { return running != DR_NONE; }

int grid_startresize(int32_t n, int64_t index, bool cols) {
    SizeDrag rec{};
    rec.procs.install = grid_sizetrackproc;
    rec.t.grid = n;
    rec.t.cols = cols;
    rec.t.index = index;
    return int(begin(n, GWM_TRACKSIZE, LPARAM(&rec)));
}

LRESULT CALLBACK grid_sizetrackproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case GWM_TRACKSIZE:
        if (running != DR_NONE || !lp || !privatemessageallowed()) return 0;
        return sizestart(w, reinterpret_cast<const SizeDrag*>(lp));
    case GWM_TRACKSIZEEND:
        sizeend(w, wp != VK_ESCAPE);
        return 0;
    case WM_MOUSEMOVE:
        if (running != DR_SIZE) break;
        sizeline();
        grid_trackmove(&sizing.t, sizing.t.cols ? GET_X_LPARAM(lp) : GET_Y_LPARAM(lp));
        sizeline();
        return 0;
    case WM_LBUTTONUP: SendMessageW(w, GWM_TRACKSIZEEND, 0, 0); return 0;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) SendMessageW(w, GWM_TRACKSIZEEND, VK_ESCAPE, 0);
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return 0;
    default:
        if (lost(w, m, lp)) sizeend(w, false);
        break;
    }
    return CallWindowProcW(sizing.procs.previous, w, m, wp, lp);
}

int grid_startdragsel(int32_t n, bool cols, int64_t index) {
    TitleDrag rec{};
    rec.procs.install = grid_dragselproc;
    rec.grid = n;
    rec.cols = cols;
    rec.anchor = rec.last = index;
    return int(begin(n, GWM_TRACKTITLES, LPARAM(&rec)));
}

LRESULT CALLBACK grid_dragselproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case GWM_TRACKTITLES:
        if (running != DR_NONE || !lp || !privatemessageallowed()) return 0;
        titling = *reinterpret_cast<const TitleDrag*>(lp);
        titling.active = true;
        takeover(w, DR_TITLES, false);
        titling.at = pointer(w);
        pumpwhile(&titling.active);
        return titling.result;
    case GWM_TRACKTITLESEND: titlesend(w); return 0;
    case WM_MOUSEMOVE:
        if (running == DR_TITLES) titlesmove(w, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP:
        grid_mouseevent(titling.grid, EV_CELLUP, GMM_LUP, mousekeys(wp), GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        SendMessageW(w, GWM_TRACKTITLESEND, 0, 0);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return 0;
    default:
        if (lost(w, m, lp)) titlesend(w);
        break;
    }
    return CallWindowProcW(titling.procs.previous, w, m, wp, lp);
}

int grid_startdragmove(int32_t n, int32_t x, int32_t y) {
    int64_t c, r;
    const SelectionRecord* first = grid_wndrec(n);
    if (!first || !grid_cellfrompoint(n, x, y, &c, &r)) return 0;
    BlockDrag rec{};
    rec.procs.install = grid_dragmoveproc;
    rec.grid = n;
    GridBlock b{std::min(first->startcol, first->endcol), std::min(first->startrow, first->endrow),
                std::max(first->startcol, first->endcol), std::max(first->startrow, first->endrow)};
    rec.d = grid_dragbegin(b, c, r);
    return int(begin(n, GWM_TRACKBLOCK, LPARAM(&rec)));
}

LRESULT CALLBACK grid_dragmoveproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case GWM_TRACKBLOCK:
        if (running != DR_NONE || !lp || !privatemessageallowed()) return 0;
        moving = *reinterpret_cast<const BlockDrag*>(lp);
        moving.active = true;
        takeover(w, DR_BLOCK, true);
        moving.dc = GetDC(w);
        blockoutline();
        pumpwhile(&moving.active);
        return moving.committed;
    case GWM_TRACKBLOCKEND: blockend(w, wp != VK_ESCAPE); return 0;
    case WM_MOUSEMOVE:
        if (running == DR_BLOCK) blockmove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP: SendMessageW(w, GWM_TRACKBLOCKEND, 0, 0); return 0;
    default:
        if (m == WM_KEYDOWN && wp == VK_ESCAPE) SendMessageW(w, GWM_TRACKBLOCKEND, VK_ESCAPE, 0);
        if (keymessage(m)) return 0;
        if (lost(w, m, lp)) blockend(w, false);
        break;
    }
    return CallWindowProcW(moving.procs.previous, w, m, wp, lp);
}

// ---- the drag across cells ----------------------------------------------------------------------
namespace {
HWND timerwindow;   // the one window whose drag timer runs
}

void grid_startdragtimer(HWND w) {
    if (timerwindow == w) return;
    if (timerwindow) KillTimer(timerwindow, GRID_DRAGTIMER);
    timerwindow = SetTimer(w, GRID_DRAGTIMER, 100, grid_autoscrolltick) ? w : nullptr;
}

void grid_stopdragtimer(HWND w) {
    KillTimer(w, GRID_DRAGTIMER);
    if (timerwindow == w) timerwindow = nullptr;
}

void grid_dragextend(int32_t n, int32_t x, int32_t y, int mode) {
    GridCellRange sel;
    int64_t c, r, rows, cols;
    int flags = grid_autoscroll(n, &x, &y, &c, &r, mode, grid_firstblock(n, &sel) ? &sel : nullptr);
    grid_shape(n, &rows, &cols);
    // past the last line the pointer stands for the last
    if (flags && rows > 0 && cols > 0) grid_extendrange(n, std::min(c, cols - 1), std::min(r, rows - 1), flags);
}

void CALLBACK grid_autoscrolltick(HWND w, UINT, UINT_PTR, DWORD) {
    int32_t n = win_objectof(w);
    if (!n || guirec_class(n) != GC_GRID) {
        grid_stopdragtimer(w);
        return;
    }
    POINT p = pointer(w);
    grid_dragextend(n, p.x, p.y, 7);
}
