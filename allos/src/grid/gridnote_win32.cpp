// Note windows of cell comments, their pointers and corner marks, and the
// hover timer that opens a note while the pointer rests on its cell.
#include "grid/gridnote_win32.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "controls/richedit.h"
#include "controls/shadow_win32.h"
#include "grid/gridcomments.h"
#include "grid/gridhit.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridvisit.h"
#include "grid/gridwnd_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "state/stack.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winprops.h"

namespace {

// The one hover timer of the process and the cell it waits on.
struct Hover {
    int32_t n;
    int64_t col, row;
    UINT_PTR id;
} hover;

// The cell whose note is being created (its WM_CREATE finds the record by it).
struct NoteCell {
    int32_t n;
    int64_t col, row;
};
NoteCell creating;

constexpr int RICHID = 1;

W windowword(HWND w) { return W(reinterpret_cast<uintptr_t>(w)); }
HWND noteof(const W* r) { return reinterpret_cast<HWND>(uintptr_t(r[CMW_WINDOW])); }

// The grid, column and row of note window w: false when it shows none.
bool cellofnote(HWND w, NoteCell* c) {
    int32_t n = win_objectof(GetParent(w));
    if (!n || guirec_class(n) != GC_GRID) return false;
    struct Find {
        W window;
        NoteCell* c;
    } f{windowword(w), c};
    return comment_foreach(
               n,
               [](int32_t g, W* r, void* d) {
                   auto* f = static_cast<Find*>(d);
                   if (r[CMW_WINDOW] != f->window) return false;
                   *f->c = NoteCell{g, int32_t(r[CMW_COL]), int32_t(r[CMW_ROW])};
                   return true;
               },
               &f) != nullptr;
}

W* recordof(const NoteCell& c) { return comment_find(c.n, c.col, c.row); }

// A title's rectangle found among the visible titles.
struct TitleFind {
    int64_t line;
    CellRect rect;
};
int titlematch(void* ctx, int32_t, bool, const TitleCell* t) {
    auto* f = static_cast<TitleFind*>(ctx);
    if (t->entry != f->line) return 0;
    f->rect = t->rect;
    return 1;
}

RECT asrect(const PixRect& p) { return RECT{p.left, p.top, p.right, p.bottom}; }

// The note window's rectangle in its grid's client coordinates.
RECT noterect(HWND note) {
    RECT r;
    GetWindowRect(note, &r);
    MapWindowPoints(nullptr, GetParent(note), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The pointer of an open note: false when its cell is not shown.
bool pointerof(int32_t n, const W* r, NotePointer* p) {
    HWND note = noteof(r);
    int64_t col = int32_t(r[CMW_COL]), row = int32_t(r[CMW_ROW]);
    PixRect cell, placed;
    if (!note || !comment_cellrect(n, col, row, &cell)) return false;
    int side = comment_place(n, col, row, &placed);
    RECT at = noterect(note);
    comment_pointer(side == 2 ? at.right : at.left, at.top, cell.right, cell.top, p);
    return true;
}

void drawpointer(HDC dc, const NotePointer& p) {
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN)), brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    MoveToEx(dc, p.notex, p.notey, nullptr);
    LineTo(dc, p.cellx, p.celly);
    const POINT head[3] = {{p.cellx, p.celly}, {p.x1, p.y1}, {p.x2, p.y2}};
    Polygon(dc, head, 3);
    SelectObject(dc, brush);
    SelectObject(dc, pen);
}

// The pointers of the open notes from the head of the list down to the
// record stop (all of them when null), drawn on the grid's own device
// context over its child windows.
void redrawpointers(int32_t n, const W* stop) {
    HWND g = grid_window(n);
    HDC dc = GetDCEx(g, nullptr, DCX_CACHE);
    if (!dc) return;
    struct Draw {
        HDC dc;
        const W* stop;
    } d{dc, stop};
    comment_foreach(
        n,
        [](int32_t g, W* r, void* ctx) {
            auto* d = static_cast<Draw*>(ctx);
            NotePointer p;
            if (pointerof(g, r, &p)) drawpointer(d->dc, p);
            return r == d->stop;
        },
        &d);
    ReleaseDC(g, dc);
}

// The pointer of the open note of record r invalidated on the grid, in every
// open note and in every visible child of the grid, each updated at once.
void invalidatepointer(int32_t n, const NotePointer& p) {
    HWND g = grid_window(n);
    RECT b = asrect(p.bounds);
    InvalidateRect(g, &b, FALSE);
    for (HWND c = GetWindow(g, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        RECT at = noterect(c), cross;
        if (!IntersectRect(&cross, &at, &b)) continue;
        OffsetRect(&cross, -at.left, -at.top);
        InvalidateRect(c, &cross, FALSE);
        UpdateWindow(c);
    }
}

// The status-bar font of the system, made once.
HFONT notefont() {
    static HFONT font;
    if (!font) {
        NONCLIENTMETRICSW m{};
        m.cbSize = sizeof m;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) font = CreateFontIndirectW(&m.lfStatusFont);
    }
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A note's background: an RGB colour cell, a system colour in complement
// form, black for 0 and 2.
COLORREF notecolour(W cell) {
    auto* b = reinterpret_cast<const uint8_t*>(&cell);
    if (b[0] == 1) return RGB(b[1], b[2], b[3]);
    if (b[0] == 0 || b[0] == 2) return 0;
    return GetSysColor(uint8_t(~b[0]));
}

// Rich text rendered from note w's rich-edit child into box less 2 pixels.
void paintrich(HWND w, HDC dc, RECT box) {
    HWND rich = GetDlgItem(w, RICHID);
    if (!rich) return;
    InflateRect(&box, -2, -2);
    int dx = GetDeviceCaps(dc, LOGPIXELSX), dy = GetDeviceCaps(dc, LOGPIXELSY);
    FORMATRANGE fr{};
    fr.hdc = fr.hdcTarget = dc;
    fr.rc = RECT{MulDiv(box.left, 1440, dx), MulDiv(box.top, 1440, dy), MulDiv(box.right, 1440, dx),
                 MulDiv(box.bottom, 1440, dy)};
    fr.rcPage = fr.rc;
    fr.chrg.cpMin = 0;
    fr.chrg.cpMax = -1;
    int mode = SetBkMode(dc, TRANSPARENT);
    SendMessageW(rich, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr));
    SendMessageW(rich, EM_FORMATRANGE, FALSE, 0);
    SetBkMode(dc, mode);
}

void paintnote(HWND w, HDC dc) {
    NoteCell c;
    if (!cellofnote(w, &c)) return;
    W* r = recordof(c);
    RECT box;
    GetClientRect(w, &box);
    // the rich-edit child stays hidden: the note paints its own text
    HBRUSH fill = CreateSolidBrush(notecolour(r[CMW_BCOL]));
    FillRect(dc, &box, fill);
    DeleteObject(fill);
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (r[CMW_FLAGS] & CMF_RICH) {
        paintrich(w, dc, box);
        return;
    }
    if (!isref(r[CMW_DISPLAY])) return;
    W* text = P(r[CMW_DISPLAY]);
    int len = int(pocketcount(text)) - 1;
    if (len <= 0) return;
    InflateRect(&box, -2, -2);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF was = SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    HGDIOBJ font = SelectObject(dc, notefont());
    // drawing allocates nothing in the workspace: the text stays where it is
    DrawTextW(dc, static_cast<const wchar_t*>(pdata(text)), len, &box, DT_EDITCONTROL | DT_WORDBREAK);
    SelectObject(dc, font);
    SetTextColor(dc, was);
    SetBkMode(dc, mode);
}

// After note w painted itself: the pointers that cross it drawn again.
void pointersover(HWND w) {
    NoteCell c;
    if (!cellofnote(w, &c)) return;
    RECT at = noterect(w);
    InflateRect(&at, -1, -1);
    struct Cross {
        RECT at;
        const W* last;
    } x{at, nullptr};
    comment_foreach(
        c.n,
        [](int32_t g, W* r, void* ctx) {
            auto* x = static_cast<Cross*>(ctx);
            NotePointer p;
            RECT b, meet;
            if (pointerof(g, r, &p) && (b = asrect(p.bounds), IntersectRect(&meet, &b, &x->at))) x->last = r;
            return false;
        },
        &x);
    if (x.last) redrawpointers(c.n, x.last);
}

// An event of the grid for a cell queued and not yet handled, or being handled now.
struct Pending {
    int32_t n;
    int event;
    int64_t col, row;
    bool seen;
};
void matchpending(EventDesc* d, void* a) {
    auto* p = static_cast<Pending*>(a);
    p->seen |= (d->flags & EVR_LIVE) && d->object == p->n && d->event == p->event && d->arg[0] == p->row &&
               d->arg[1] == p->col;
}
bool pending(int32_t n, int event, int64_t col, int64_t row) {
    Pending want{n, event, col, row, false};
    if (W cur = qdq_curframe(); isref(cur)) matchpending(evrec_desc(P(cur)), &want);
    if (!want.seen) evq_eachdesc(matchpending, &want);
    return want.seen;
}

// The pointer left the cell of a transient note: HideComment posted, and
// the note closed at once unless a callback takes it.
void comment_leave(const NoteCell& c) {
    if (pending(c.n, EV_HIDECOMMENT, c.col, c.row)) return;
    if (!gui_postevent(EV_HIDECOMMENT, c.n, 0, c.row, c.col, 0, 0, nullptr)) grid_hidecomment(c.n, c.col, c.row);
}

// The note made to stay: it no longer follows the pointer.
void staynote(int32_t n, int64_t col, int64_t row) {
    W* r = comment_find(n, col, row);
    if (!r || !noteof(r)) return;
    r[CMW_FLAGS] &= ~CMF_TRANSIENT;
    HWND w = noteof(r);
    window_prop_delete(w, NWK_CELL);
    if (GetCapture() == w) ReleaseCapture();
}

DWORD CALLBACK rtfin(DWORD_PTR cookie, LPBYTE bytes, LONG cb, LONG* done) {
    *done = richstream_move(reinterpret_cast<RichStreamBuf*>(cookie), bytes, cb, false, true);
    return 0;
}

// Rich text (UTF-16 units narrowed to bytes) streamed into note w's rich-edit
// child; none when no room can be had for the bytes.
void streamrich(HWND w, const char16_t* text, UW len) {
    auto* bytes = static_cast<uint8_t*>(std::malloc(len + 1));
    if (!bytes) return;
    for (UW i = 0; i < len; i++) bytes[i] = uint8_t(text[i]);
    bytes[len] = 0;
    RichStreamBuf b{bytes, int64_t(len)};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&b), 0, rtfin};
    SendMessageW(w, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es));
    std::free(bytes);
}

// The note of (col, row) refreshed: its text (rich text when it begins with
// "{", else plain in the status-bar font) and its size.
void comment_refresh(int32_t n, int64_t col, int64_t row) {
    W* r = comment_find(n, col, row);
    HWND w = r ? noteof(r) : nullptr;
    if (!w) return;
    // neither setting the text nor streaming it allocates in the workspace
    W* shown = isref(r[CMW_DISPLAY]) ? P(r[CMW_DISPLAY]) : nullptr;
    const auto* text = shown ? static_cast<const char16_t*>(pdata(shown)) : u"";
    UW len = shown && pocketcount(shown) ? pocketcount(shown) - 1 : 0;
    bool rich = len && text[0] == u'{' && GetDlgItem(w, RICHID);
    r[CMW_FLAGS] = rich ? r[CMW_FLAGS] | CMF_RICH : r[CMW_FLAGS] & ~CMF_RICH;
    if (rich) {
        SendMessageW(w, WM_SETFONT, 0, FALSE);
        streamrich(w, text, len);
    } else {
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(notefont()), FALSE);
        SetWindowTextW(w, reinterpret_cast<const wchar_t*>(text));
    }
    r = comment_find(n, col, row);
    RECT c;
    GetClientRect(w, &c);
    int32_t width = int32_t(r[CMW_WIDTH]), height = int32_t(r[CMW_HEIGHT]);
    if (c.right != width || c.bottom != height)
        SetWindowPos(w, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(w, nullptr, FALSE);
}

bool comment_raise(int32_t n, int64_t col, int64_t row, bool redraw) {
    bool moved = comment_tohead(n, col, row);
    W* r = comment_find(n, col, row);
    HWND w = r ? noteof(r) : nullptr;
    if (!w) return moved;
    constexpr UINT KEEP = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, KEEP);
    for (int32_t key : {WP_SHADOWRIGHT, WP_SHADOWBOTTOM})
        if (auto s = reinterpret_cast<HWND>(window_prop_get(w, key))) SetWindowPos(s, HWND_TOP, 0, 0, 0, 0, KEEP);
    if (!redraw) return moved;
    RECT at = noterect(w);
    struct Into {
        HWND note;
        RECT at;
    } into{w, at};
    comment_foreach(
        n,
        [](int32_t g, W* rec, void* ctx) {
            auto* i = static_cast<Into*>(ctx);
            NotePointer p;
            if (!pointerof(g, rec, &p)) return false;
            RECT b = asrect(p.bounds);
            OffsetRect(&b, -i->at.left, -i->at.top);
            InvalidateRect(i->note, &b, FALSE);
            return false;
        },
        &into);
    HWND g = grid_window(n);
    NotePointer p;
    if (pointerof(n, comment_find(n, col, row), &p)) {
        RECT b = asrect(p.bounds);
        InvalidateRect(g, &b, FALSE);
    }
    UpdateWindow(g);
    UpdateWindow(w);
    return moved;
}

void opennote(int32_t n, int64_t col, int64_t row) {
    HWND g = grid_window(n);
    PixRect at;
    if (!g || comment_place(n, col, row, &at) < 0) return;
    creating = NoteCell{n, col, row};
    CreateWindowExW(WS_EX_NOPARENTNOTIFY, classname(L"QuorelComment"), nullptr,
                    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, at.left, at.top, at.right - at.left,
                    at.bottom - at.top, g, nullptr, shellinstance, g);
    creating = NoteCell{};
    W* r = comment_find(n, col, row);
    NotePointer p;
    if (r && pointerof(n, r, &p)) {
        RECT b = asrect(p.bounds);
        InvalidateRect(g, &b, FALSE);
    }
    UpdateWindow(g);
}

void closenote(int32_t n, int64_t col, int64_t row) {
    if (W* r = comment_find(n, col, row); r && noteof(r)) DestroyWindow(noteof(r));
}

void markcell(int32_t n, int64_t col, int64_t row) {
    PixRect cell;
    HWND g = grid_window(n);
    if (!g || !comment_cellrect(n, col, row, &cell)) return;
    RECT square{cell.right - 7, cell.top, cell.right, cell.top + 7};
    InvalidateRect(g, &square, TRUE);
    // the current cell's editor shows the mark too
    if (col != grid_stateword(n, GST_CURCOL) || row != grid_stateword(n, GST_CURROW)) return;
    for (HWND e = GetWindow(g, GW_CHILD); e; e = GetWindow(e, GW_HWNDNEXT))
        if (window_prop_get(e, NWK_EDITORPROC) && IsWindowVisible(e))
            RedrawWindow(e, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

// ---- the note window's messages -------------------------------------------------------------------

LRESULT created(HWND w) {
    NoteCell c = creating;
    W* r = c.n ? recordof(c) : nullptr;
    if (!r) return -1;
    CreateWindowExW(WS_EX_NOPARENTNOTIFY, L"RICHEDIT", nullptr, WS_CHILD | ES_MULTILINE, 0, 0, 0, 0, w,
                    reinterpret_cast<HMENU>(intptr_t(RICHID)), shellinstance, nullptr);
    HWND grid = GetParent(w);
    r = recordof(c);
    if (r[CMW_FLAGS] & CMF_SHADOW) shadowcreate(w, grid);
    r[CMW_WINDOW] = windowword(w);
    if (r[CMW_FLAGS] & CMF_TRANSIENT) {
        PixRect cell;
        auto* keep = static_cast<RECT*>(std::malloc(sizeof(RECT)));
        if (keep && comment_cellrect(c.n, c.col, c.row, &cell)) {
            *keep = RECT{cell.left, cell.top, cell.right + 1, cell.bottom + 1};
            window_prop_setptr(w, NWK_CELL, keep);
            SetCapture(w);
        } else {
            std::free(keep);
            r[CMW_FLAGS] &= ~CMF_TRANSIENT;
        }
    }
    comment_refresh(c.n, c.col, c.row);
    comment_raise(c.n, c.col, c.row, false);
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    for (int32_t key : {WP_SHADOWRIGHT, WP_SHADOWBOTTOM})
        if (auto s = reinterpret_cast<HWND>(window_prop_get(w, key))) ShowWindow(s, SW_SHOWNA);
    return 0;
}

void destroyed(HWND w) {
    NoteCell c;
    if (!cellofnote(w, &c)) return;
    ShowWindow(w, SW_HIDE);
    window_prop_delete(w, WP_SHADOWRIGHT);
    window_prop_delete(w, WP_SHADOWBOTTOM);
    NotePointer p;
    bool had = pointerof(c.n, recordof(c), &p);
    recordof(c)[CMW_WINDOW] = 0;
    if (had) invalidatepointer(c.n, p);
    if (!comment_bulk) UpdateWindow(GetParent(w));
    window_prop_delete(w, NWK_CELL);
    if (GetCapture() == w) ReleaseCapture();
}

void moved(HWND w) {
    shadowmove(w);
    NoteCell c;
    PixRect placed, cell;
    if (!cellofnote(w, &c) || comment_place(c.n, c.col, c.row, &placed) < 0 ||
        !comment_cellrect(c.n, c.col, c.row, &cell))
        return;
    RECT at = noterect(w);
    if (at.left == placed.left && at.top == placed.top) return;
    // the pointer as it was drawn from the placed note
    NotePointer old;
    comment_pointer(comment_place(c.n, c.col, c.row, &placed) == 2 ? placed.right : placed.left, placed.top,
                    cell.right, cell.top, &old);
    invalidatepointer(c.n, old);
    W* r = recordof(c);
    r[CMW_XOFF] = W(int32_t(at.left - cell.right));
    r[CMW_YOFF] = W(int32_t(at.top - cell.top));
}

void sized(HWND w, LPARAM lp) {
    shadowmove(w);
    int32_t width = LOWORD(lp), height = HIWORD(lp);
    if (HWND rich = GetDlgItem(w, RICHID)) MoveWindow(rich, 2, 2, width - 4, height - 4, FALSE);
    NoteCell c;
    if (!cellofnote(w, &c)) return;
    W* r = recordof(c);
    r[CMW_WIDTH] = W(width);
    r[CMW_HEIGHT] = W(height);
}

int shiftstate() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// A mouse message outside the note's client area (the note holds the
// capture) sent to the window under the pointer, its point converted.
void passon(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    POINT s{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(w, &s);
    HWND under = WindowFromPoint(s);
    if (!under || under == w) return;
    POINT at = s;
    ScreenToClient(under, &at);
    SendMessageW(under, m, wp, MAKELPARAM(at.x, at.y));
}

bool inclient(HWND w, LPARAM lp) {
    RECT c;
    GetClientRect(w, &c);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    return PtInRect(&c, p);
}

void pressed(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (!inclient(w, lp)) {
        passon(w, m, wp, lp);
        return;
    }
    NoteCell c;
    if (!cellofnote(w, &c)) return;
    int button = m == WM_LBUTTONDOWN ? 1 : m == WM_RBUTTONDOWN ? 2 : 4;
    if (!gui_postevent(EV_CLICKCOMMENT, c.n, 0, c.row, c.col, button, shiftstate(), nullptr))
        comment_raise(c.n, c.col, c.row, true);
}

void pointermoved(HWND w, LPARAM lp) {
    NoteCell c;
    if (!cellofnote(w, &c) || !(recordof(c)[CMW_FLAGS] & CMF_TRANSIENT)) return;
    auto* keep = reinterpret_cast<const RECT*>(window_prop_get(w, NWK_CELL));
    if (!keep) return;
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    MapWindowPoints(w, GetParent(w), &p, 1);
    if (!PtInRect(keep, p)) comment_leave(c);
}

// The hover timer: the note opens when the pointer still rests on the cell.
void CALLBACK hovertimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Hover h = hover;
    if (id != h.id) return;
    hover = Hover{};
    if (syserr_entries || !guirec_try(h.n) || guirec_class(h.n) != GC_GRID) return;
    HWND g = grid_window(h.n);
    W* r = g ? comment_find(h.n, h.col, h.row) : nullptr;
    PixRect cell, at;
    if (!r || noteof(r) || !comment_cellrect(h.n, h.col, h.row, &cell)) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(g, &p);
    if (p.x < cell.left || p.x >= cell.right || p.y < cell.top || p.y >= cell.bottom) return;
    // the note opens only where some of it shows, and not twice
    RECT client, note, meet;
    GetClientRect(g, &client);
    if (comment_place(h.n, h.col, h.row, &at) < 0) return;
    note = asrect(at);
    if (!IntersectRect(&meet, &note, &client) || pending(h.n, EV_SHOWCOMMENT, h.col, h.row)) return;
    r = comment_find(h.n, h.col, h.row);
    ProtectedLocal text;
    protpush(&text, si_ref(r[CMW_TEXT]));
    int posted = gui_postevent(EV_SHOWCOMMENT, h.n, 1, h.row, h.col, int32_t(r[CMW_HEIGHT]), int32_t(r[CMW_WIDTH]),
                               &text.pocket);
    protdrop(&text);
    if (!posted) grid_showcomment(h.n, h.col, h.row, true, -1, -1, nullptr);
}

void killhover() {
    if (hover.id) KillTimer(nullptr, hover.id);
    hover = Hover{};
}

// Every open note placed again at its cell after the cells moved (its old
// pointer invalidated); the note of a cell that collapsed to a pixel or
// less, or that is no longer shown, is left as the pointer leaves it.
void follownotes(int32_t n) {
    comment_foreach(
        n,
        [](int32_t g, W* r, void*) {
            HWND note = noteof(r);
            if (!note) return false;
            NoteCell c{g, int32_t(r[CMW_COL]), int32_t(r[CMW_ROW])};
            NotePointer old;
            if (pointerof(g, r, &old)) invalidatepointer(g, old);
            PixRect cell, at;
            if (!comment_cellrect(g, c.col, c.row, &cell) || cell.right - cell.left <= 1 ||
                cell.bottom - cell.top <= 1 || comment_place(g, c.col, c.row, &at) < 0) {
                comment_leave(c);
                return false;
            }
            SetWindowPos(note, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateWindow(note);
            return false;
        },
        nullptr);
    UpdateWindow(grid_window(n));
}

void updategrid(int32_t n) {
    if (HWND g = grid_window(n)) UpdateWindow(g);
}

// The subclass of a cell editor window.
LRESULT CALLBACK editorproc(HWND e, UINT m, WPARAM wp, LPARAM lp) {
    auto before = reinterpret_cast<WNDPROC>(window_prop_get(e, NWK_EDITORPROC));
    if (!before) return DefWindowProcW(e, m, wp, lp);
    if (m == WM_NCDESTROY) {
        SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(before));
        window_prop_delete(e, NWK_EDITORPROC);
        return CallWindowProcW(before, e, m, wp, lp);
    }
    LRESULT res = CallWindowProcW(before, e, m, wp, lp);
    HWND g = GetParent(e);
    int32_t n = win_objectof(g);
    if (syserr_entries || !n || guirec_class(n) != GC_GRID) return res;
    switch (m) {
    case WM_PAINT:
    case WM_NCPAINT: {
        RECT r;
        GetWindowRect(e, &r);
        if (HDC dc = GetWindowDC(e)) {
            comment_editormark(n, dc, r.right - r.left);
            ReleaseDC(e, dc);
        }
        break;
    }
    case WM_MOUSEMOVE:
        // an editor that holds the mouse passes a drag on to the grid
        if (GetCapture() == e) {
            if (int32_t o = win_objectof(e); o && (wp & MK_LBUTTON)) grid_editorcapture(o, wp, lp);
            break;
        }
        {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            MapWindowPoints(e, g, &p, 1);
            comment_hovercheck(n, p.x, p.y);
        }
        break;
    default: break;
    }
    return res;
}

}  // namespace

bool comment_register() {
    return registerclass(L"QuorelComment", CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS, comment_wndproc, 0, nullptr,
                         nullptr, nullptr, nullptr, true);
}

void gridnote_install() { gridnotes = GridNoteOps{opennote, closenote, comment_refresh, comment_raise, staynote, markcell, follownotes, updategrid}; }

bool comment_cellrect(int32_t n, int64_t col, int64_t row, PixRect* out) {
    if (col < 0 && row < 0) return false;
    if (col < 0 || row < 0) {
        bool cols = row < 0;
        TitleFind f{cols ? col : row, {}};
        if (!grid_foreachtitle(n, cols, titlematch, &f)) return false;
        *out = PixRect{f.rect.left, f.rect.top, f.rect.right, f.rect.bottom};
        return true;
    }
    int64_t x, y;
    if (!grid_visiblecellxy(n, col, row, &x, &y)) return false;
    int64_t c = col, r = row;
    grid_todisplay(n, &c, true);
    grid_todisplay(n, &r, false);
    if (!grid_cellrect(n, c, r, out)) return false;
    // the inner rectangle: less the line widths beyond one pixel
    PixRect lines;
    grid_celllinewidths(n, col, row, &lines);
    out->right -= std::max(lines.right - 1, 0);
    out->bottom -= std::max(lines.bottom - 1, 0);
    return true;
}

int comment_place(int32_t n, int64_t col, int64_t row, PixRect* out) {
    W* r = comment_find(n, col, row);
    PixRect cell;
    HWND g = grid_window(n);
    if (!r || !g || !comment_cellrect(n, col, row, &cell)) return -1;
    RECT c;
    GetClientRect(g, &c);
    PixRect client{c.left, c.top, c.right, c.bottom};
    return comment_placerect(&cell, &client, int32_t(r[CMW_XOFF]), int32_t(r[CMW_YOFF]), int32_t(r[CMW_WIDTH]),
                             int32_t(r[CMW_HEIGHT]), out);
}

void comment_drawmark(HDC dc, int32_t right, int32_t top) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ wp = SelectObject(dc, pen), wb = SelectObject(dc, brush);
    const POINT corner[3] = {{right - 5, top}, {right, top}, {right, top + 5}};
    Polygon(dc, corner, 3);
    SelectObject(dc, wb);
    SelectObject(dc, wp);
    DeleteObject(brush);
    DeleteObject(pen);
}

void grid_paintcomments(int32_t n, HDC dc) {
    W* list = grid_slot(n, GSL_COMMENTS);
    if (!list) return;
    int saved = SaveDC(dc);
    int32_t tw = grid_titlewidth(n), th = grid_titleheight(n);
    if (tw && th) ExcludeClipRect(dc, 0, 0, tw, th);
    comment_foreach(
        n,
        [](int32_t g, W* r, void* ctx) {
            HDC dc = static_cast<HDC>(ctx);
            int64_t col = int32_t(r[CMW_COL]), row = int32_t(r[CMW_ROW]);
            PixRect cell;
            if (!comment_cellrect(g, col, row, &cell)) return false;
            bool title = col < 0 || row < 0;
            int inner = SaveDC(dc);
            IntersectClipRect(dc, cell.left + 1, cell.top, cell.right, cell.bottom - 1);
            comment_drawmark(dc, title ? cell.right - 1 : cell.right - 2, title ? cell.top : cell.top + 1);
            RestoreDC(dc, inner);
            return false;
        },
        dc);
    comment_foreach(
        n,
        [](int32_t g, W* r, void* ctx) {
            NotePointer p;
            if (pointerof(g, r, &p)) drawpointer(static_cast<HDC>(ctx), p);
            return false;
        },
        dc);
    RestoreDC(dc, saved);
}

void comment_hovercheck(int32_t n, int32_t x, int32_t y) {
    HWND g = grid_window(n);
    RECT client;
    if (!g || !GetClientRect(g, &client) || x < 0 || y < 0 || x >= client.right || y >= client.bottom) return;
    int32_t tw = grid_titlewidth(n), th = grid_titleheight(n);
    if (x < tw && y < th) return;
    int64_t col, row;
    grid_cellfrompoint(n, x, y, &col, &row);
    if (col < 0) row = grid_titlefrompoint(n, x, y, false);
    else if (row < 0) col = grid_titlefrompoint(n, x, y, true);
    if (col < 0 && row < 0) return;
    W* r = comment_find(n, col, row);
    if (!r || noteof(r)) return;
    killhover();
    if (UINT_PTR id = SetTimer(nullptr, 0, 100, hovertimer)) hover = Hover{n, col, row, id};
}

void comment_killtimer(int32_t n) {
    if (hover.id && hover.n == n) killhover();
}

void comment_dropcapture() {
    HWND w = GetCapture();
    wchar_t name[64];
    if (!w || !GetClassNameW(w, name, 64) || std::wcscmp(name, classname(L"QuorelComment")) != 0) return;
    NoteCell c;
    if (cellofnote(w, &c)) comment_leave(c);
}

void comment_griddestroyed(int32_t n, HWND w) {
    comment_killtimer(n);
    // a note of a window made in this one's place is not this one's
    comment_foreach(
        n,
        [](int32_t g, W* r, void* ctx) {
            HWND note = noteof(r);
            if (note && GetParent(note) == static_cast<HWND>(ctx))
                grid_hidecomment(g, int32_t(r[CMW_COL]), int32_t(r[CMW_ROW]));
            return false;
        },
        w);
}

void comment_reopen(int32_t n, HWND w) {
    comment_foreach(
        n,
        [](int32_t, W* r, void* ctx) {
            HWND note = noteof(r);
            if (note && GetParent(note) != static_cast<HWND>(ctx)) r[CMW_FLAGS] |= CMF_REOPEN;
            return false;
        },
        w);
    comment_reopenmarked(n);
}

void celleditor_subclass(HWND e) {
    if (window_prop_get(e, NWK_EDITORPROC)) return;
    auto before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(e, GWLP_WNDPROC));
    if (!before || before == editorproc) return;
    window_prop_set(e, NWK_EDITORPROC, reinterpret_cast<intptr_t>(before), nullptr);
    SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editorproc));
}

void comment_editormark(int32_t n, HDC dc, int32_t width) {
    int64_t col = grid_stateword(n, GST_CURCOL), row = grid_stateword(n, GST_CURROW);
    if (comment_find(n, col, row)) comment_drawmark(dc, width - 1, 0);
}

LRESULT CALLBACK comment_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (syserr_entries) return DefWindowProcW(w, m, wp, lp);
    HWND rich = GetDlgItem(w, RICHID);
    switch (m) {
    case WM_CREATE: return created(w);
    case WM_DESTROY: destroyed(w); break;
    case WM_MOVE: moved(w); break;
    case WM_SIZE: sized(w, lp); break;
    case WM_SETTEXT:
    case EM_STREAMIN: {
        if (!rich) break;
        LRESULT r = SendMessageW(rich, m, wp, lp);
        InvalidateRect(w, nullptr, FALSE);
        return r;
    }
    case WM_GETTEXT:
    case WM_SETFONT:
    case WM_GETFONT:
    case EM_STREAMOUT:
        if (!rich) break;
        return SendMessageW(rich, m, wp, lp);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        paintnote(w, dc);
        EndPaint(w, &ps);
        pointersover(w);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: paintnote(w, reinterpret_cast<HDC>(wp)); return 0;
    case WM_ERASEBKGND: return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_MOUSEMOVE: pointermoved(w, lp); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: pressed(w, m, wp, lp); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (!inclient(w, lp)) passon(w, m, wp, lp);
        return 0;
    case WM_CAPTURECHANGED: {
        NoteCell c;
        if (reinterpret_cast<HWND>(lp) != w && cellofnote(w, &c) && (recordof(c)[CMW_FLAGS] & CMF_TRANSIENT))
            comment_leave(c);
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}
