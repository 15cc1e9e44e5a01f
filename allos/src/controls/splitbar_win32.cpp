// Dock host windows and splitter bar windows: the host's subclass, the bars'
// painting, cursor and drag, and the window operations of the split tree.
#include "controls/splitbar_win32.h"

#include <cstdlib>

#include "memory/fatal.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winkeys.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"

namespace {

HWND hwnd(SplitWin w) { return static_cast<HWND>(w); }
RECT rect(const SplitRect& r) { return {r.left, r.top, r.right, r.bottom}; }
SplitRect splitrect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// ---- the tree's operations ----

intptr_t opsend(SplitWin w, uint32_t msg, uintptr_t wp, intptr_t lp) { return sendprivate(hwnd(w), msg, wp, lp); }
void oppost(SplitWin w, uint32_t msg, uintptr_t wp, intptr_t lp) { PostMessageW(hwnd(w), msg, wp, lp); }
void opclient(SplitWin w, SplitRect* r) {
    RECT c{};
    GetClientRect(hwnd(w), &c);
    *r = splitrect(c);
}
void opwindow(SplitWin w, SplitRect* r) {
    RECT c{};
    GetWindowRect(hwnd(w), &c);
    *r = splitrect(c);
}
void opclientof(SplitWin host, SplitRect* r) {
    RECT c = rect(*r);
    SendMessageW(hwnd(host), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&c));
    *r = splitrect(c);
}
void opplace(SplitWin w, const SplitRect& r, bool nozorder, bool bar) {
    SetWindowPos(hwnd(w), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | (nozorder ? SWP_NOZORDER : 0));
    if (bar) InvalidateRect(hwnd(w), nullptr, TRUE);
    UpdateWindow(hwnd(w));
}
int32_t opframe() { return GetSystemMetrics(SM_CXFRAME); }

void showbar(HWND bar, uint32_t flags) {
    ShowWindow(bar, flags & SN_HIDDEN ? SW_HIDE : SW_SHOWNORMAL);
    EnableWindow(bar, !(flags & SN_DISABLED));
}

SplitWin opmakebar(DockHost* h, SplitNode* n) {
    HWND bar = CreateWindowExW(0, classname(L"QuorelSplitter"), L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                               hwnd(h->window), reinterpret_cast<HMENU>(intptr_t(uint16_t(n->id))), shellinstance,
                               nullptr);
    if (!bar) return nullptr;
    window_prop_set(bar, WP_SPLITNODE, reinterpret_cast<intptr_t>(n), nullptr);
    showbar(bar, n->flags);
    return bar;
}
void opdestroybar(SplitWin bar) { DestroyWindow(hwnd(bar)); }
void oprebind(SplitWin bar, SplitNode* n) {
    window_prop_set(hwnd(bar), WP_SPLITNODE, reinterpret_cast<intptr_t>(n), nullptr);
}
void opshowbar(SplitWin bar, uint32_t flags) { showbar(hwnd(bar), flags); }
void opbarplace(SplitWin host, SplitWin bar, SplitRect* r) {
    RECT b{};
    GetWindowRect(hwnd(bar), &b);
    MapWindowPoints(HWND_DESKTOP, hwnd(host), reinterpret_cast<POINT*>(&b), 2);
    *r = splitrect(b);
}
SplitWin opchildat(SplitWin host, int32_t x, int32_t y, SplitWin other) {
    HWND c = ChildWindowFromPointEx(hwnd(host), POINT{x, y}, CWP_SKIPINVISIBLE);
    if (!c || c == hwnd(host)) return nullptr;
    int rel = other ? win_relation(c, hwnd(other)) : 0;
    return rel == 1 || rel == 3 || rel == 6 ? nullptr : c;
}
// Stands in for the docking frames' maker of a saved pane's window (the
// docked tool window a saved identity names, made again at r) until the
// docking framework puts its own in (dock_install): every named pane of a
// restored layout gets no window, so split_restore takes it out and its
// neighbours fill its place.
SplitWin dockframes_windowfor_standin(SplitWin, intptr_t, const SplitRect&, uint32_t) { return nullptr; }
void* opalloc(size_t n) { return std::calloc(1, n ? n : 1); }
void oprelease(void* p) { std::free(p); }

void freehost(intptr_t h) { dockhost_delete(reinterpret_cast<DockHost*>(h)); }

// ---- the drag ----

// One drag at a time in the process.
struct DragState {
    SplitNode* node;
    HWND bar;
    DockHost* host;
    int32_t startpos;
    POINT last;
    RECT outline;   // in the host's client coordinates
    HDC dc;
};
DragState drag;

bool fulldrag() {
    BOOL full = FALSE;
    SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    return full;
}

// R2_NOT: drawn twice, the outline is gone.
void drawoutline(const SplitNode* n) {
    if (fulldrag() || !drag.dc) return;
    RECT r = drag.outline;
    if (n->flags & SN_VERT) r.top++, r.bottom--;
    else r.left++, r.right--;
    HGDIOBJ was = SelectObject(drag.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(drag.dc, r.left, r.top, r.right, r.bottom);
    SelectObject(drag.dc, was);
}

// The position the outline stands for.
int32_t outlinepos(const SplitNode* n) {
    int32_t nearedge = n->flags & SN_VERT ? drag.outline.left : drag.outline.top;
    return nearedge + split_barwidth(n) / 2;
}

LRESULT startdrag(HWND bar) {
    SplitNode* n = splitbar_node(bar);
    DockHost* h = dockhost_of(GetParent(bar));
    if (drag.node || !n || !h) return 0;
    drag = {n, bar, h, n->pos, {}, {}, nullptr};
    POINT c;
    GetCursorPos(&c);
    RECT own;
    GetClientRect(bar, &own);
    POINT in = c;
    ScreenToClient(bar, &in);
    if (!PtInRect(&own, in)) {
        in.x = in.x < own.left ? own.left : in.x >= own.right ? own.right - 1 : in.x;
        in.y = in.y < own.top ? own.top : in.y >= own.bottom ? own.bottom - 1 : in.y;
        ClientToScreen(bar, &in);
        SetCursorPos(in.x, in.y);
    }
    SetCapture(bar);
    GetCursorPos(&drag.last);
    SplitRect b;
    split_barrect(h, n, &b);
    drag.outline = rect(b);
    drag.dc = GetDCEx(hwnd(h->window), nullptr, DCX_CACHE);
    if (drag.dc) SetROP2(drag.dc, R2_NOT);
    sendprivate(hwnd(h->window), SM_OUTLINE, WPARAM(uint32_t(n->id)), reinterpret_cast<LPARAM>(&drag.outline));
    drawoutline(n);
    return reinterpret_cast<LRESULT>(n);
}

void dragto(HWND bar, LPARAM lp) {
    SplitNode* n = drag.node;
    HWND host = hwnd(drag.host->window);
    n->flags &= ~SN_PINNED;
    POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
    MapWindowPoints(bar, host, &p, 1);
    SplitRect u;
    dockhost_usablerect(drag.host, &u);
    p.x = p.x < u.left ? u.left : p.x >= u.right ? u.right - 1 : p.x;
    p.y = p.y < u.top ? u.top : p.y >= u.bottom ? u.bottom - 1 : p.y;
    ClientToScreen(host, &p);
    bool vert = n->flags & SN_VERT;
    int32_t moved = vert ? p.x - drag.last.x : p.y - drag.last.y;
    if (!moved) return;
    drawoutline(n);
    if (vert) OffsetRect(&drag.outline, moved, 0);
    else OffsetRect(&drag.outline, 0, moved);
    sendprivate(host, SM_OUTLINE, WPARAM(uint32_t(n->id)), reinterpret_cast<LPARAM>(&drag.outline));
    if (fulldrag()) split_moveto(drag.host, n, outlinepos(n), SPLIT_LIVE, SN_PUSHED);
    else drawoutline(n);
    drag.last = p;
}

LRESULT enddrag() {
    SplitNode* n = drag.node;
    if (!n) return 0;
    drag.node = nullptr;
    drawoutline(n);
    if (drag.dc) ReleaseDC(hwnd(drag.host->window), drag.dc);
    drag.dc = nullptr;
    ReleaseCapture();
    ClipCursor(nullptr);
    split_moveto(drag.host, n, outlinepos(n), SPLIT_FINAL, SN_PUSHED);
    // pinned at a limit: it goes back where it stood when room allows
    if (n->flags & SN_PINNED) n->pos = drag.startpos;
    return 1;
}

void paintbar(HWND bar, HDC dc, const SplitNode* n) {
    if (!split_barwidth(n)) return;
    RECT r;
    GetClientRect(bar, &r);
    if (n->flags & SN_COLOUR) {
        HBRUSH b = CreateSolidBrush(n->colour);
        FillRect(dc, &r, b);
        DeleteObject(b);
    } else {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// Messages of hosts and bars that only read or lay out again act whoever
// sent them (the host posts itself SM_REREAD); the others only when sent
// from this thread.
bool harmless(UINT msg) {
    return msg == SM_RELAYOUT || msg == SM_COUNTNODES || msg == SM_COUNTBARS || msg == SM_REREAD || msg == SM_GETID;
}

LRESULT CALLBACK dockhost_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto old = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_DOCKPROC));
    auto pass = [&] { return old ? CallWindowProcW(old, w, msg, wp, lp) : 0; };
    if (syserr_entries) return DefWindowProcW(w, msg, wp, lp);
    DockHost* h = dockhost_of(w);
    if (!h) return pass();
    switch (msg) {
    case WM_DESTROY: {
        sendprivate(w, SM_HOSTGOING, 0, 0);
        dockhost_free(w);
        return old ? CallWindowProcW(old, w, msg, wp, lp) : 0;
    }
    case WM_SIZE: {
        LRESULT r = pass();
        if (!IsIconic(w)) {
            split_relayout(h);
            RECT now;
            GetWindowRect(w, &now);
            h->saved = splitrect(now);
        }
        return r;
    }
    case WM_WININICHANGE:
        sendprivate(w, SM_RELAYOUT, 0, 0);
        return pass();
    case WM_WINDOWPOSCHANGING: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        if (pos && !(pos->flags & SWP_NOSIZE) && !IsIconic(w)) {
            RECT now;
            GetWindowRect(w, &now);
            h->saved = splitrect(now);
        }
        h->iconic = IsIconic(w);
        return pass();
    }
    case WM_PARENTNOTIFY:
        if (wp == 1) PostMessageW(w, SM_REREAD, 0, 0);
        return pass();
    case SM_HITTEST: {
        if (!privatemessageallowed() || !lp) return 0;
        auto* t = reinterpret_cast<DockHitTest*>(lp);
        POINT screen{t->x, t->y}, p = screen;
        ScreenToClient(w, &p);
        t->x = p.x, t->y = p.y;
        bool found = split_hittest(h, reinterpret_cast<SplitWin>(wp), t);
        t->x = screen.x, t->y = screen.y;
        // the hidden parent window's rectangle is given as it is
        if (t->zone != DZ_NONE && w != parentwindow) {
            RECT r = rect(t->target);
            MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
            t->target = splitrect(r);
        }
        return found;
    }
    default: break;
    }
    if (!dockhost_answers(msg)) return pass();
    intptr_t out = 0;
    // refused by the same-thread rule: answered 0
    if (harmless(msg) || privatemessageallowed()) dockhost_message(h, msg, wp, lp, &out);
    return out;
}

}  // namespace

int dockhostinit(HWND window) {
    if (window_prop_get(window, WP_DOCKPROC)) return 0;
    DockHost* h = dockhost_new(window);
    if (!h) return 1;
    window_prop_set(window, WP_DOCKHOST, reinterpret_cast<intptr_t>(h), freehost);
    auto old = SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dockhost_proc));
    window_prop_set(window, WP_DOCKPROC, old, nullptr);
    return 1;
}

void dockhost_free(HWND window) {
    auto old = window_prop_get(window, WP_DOCKPROC);
    if (!old) return;
    window_prop_delete(window, WP_DOCKHOST);
    window_prop_delete(window, WP_DOCKPROC);
    SetWindowLongPtrW(window, GWLP_WNDPROC, old);
}

DockHost* dockhost_of(HWND window) { return reinterpret_cast<DockHost*>(window_prop_get(window, WP_DOCKHOST)); }

SplitNode* splitbar_node(HWND bar) { return reinterpret_cast<SplitNode*>(window_prop_get(bar, WP_SPLITNODE)); }

LRESULT CALLBACK splitbar_proc(HWND bar, UINT msg, WPARAM wp, LPARAM lp) {
    SplitNode* n = splitbar_node(bar);
    DockHost* h = n ? dockhost_of(GetParent(bar)) : nullptr;
    switch (msg) {
    case WM_ERASEBKGND:
        if (n) paintbar(bar, reinterpret_cast<HDC>(wp), n);
        return 0;
    case WM_SETCURSOR:
        if (!n || !h) break;
        if (!sendprivate(GetParent(bar), SM_CURSOR, WPARAM(uint32_t(n->id)), reinterpret_cast<LPARAM>(n)))
            SetCursor(LoadCursorW(nullptr, n->flags & SN_VERT ? IDC_SIZEWE : IDC_SIZENS));
        return 1;
    case WM_LBUTTONDOWN:
        if (n && h && !sendprivate(GetParent(bar), SM_PRESSED, WPARAM(uint32_t(n->id)), reinterpret_cast<LPARAM>(n)))
            sendprivate(bar, SM_STARTDRAG, WPARAM(uint32_t(n->id)), reinterpret_cast<LPARAM>(n));
        return 0;
    case WM_MOUSEMOVE:
        if (drag.node && drag.bar == bar) dragto(bar, lp);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (drag.node && drag.bar == bar) sendprivate(bar, SM_ENDDRAG, 0, 0);
        return 0;
    case WM_DESTROY:
        if (drag.node && drag.bar == bar) {
            // the node goes with the bar: the drag ends without a move
            if (drag.dc) ReleaseDC(hwnd(drag.host->window), drag.dc);
            drag = {};
        }
        window_prop_delete(bar, WP_SPLITNODE);
        return 0;
    case SM_ENDDRAG: return privatemessageallowed() ? enddrag() : 0;
    case SM_STARTDRAG: return privatemessageallowed() ? startdrag(bar) : 0;
    default: break;
    }
    if (msg >= SM_REMOVEBAR && msg <= SM_GETPANES) {
        if (msg == SM_GETID && !n) return -1;
        intptr_t out = 0;
        if (!n || !h || !(harmless(msg) || privatemessageallowed())) return 0;
        if (splitbar_message(h, n, msg, wp, lp, &out)) {
            if (msg == SM_SETCOLOUR) InvalidateRect(bar, nullptr, TRUE);
            return out;
        }
        return 0;
    }
    return DefWindowProcW(bar, msg, wp, lp);
}

void splitbar_install() {
    splitops = {opsend,    oppost,       opclient,   opwindow,     opclientof,
                opplace,   opframe,      opmakebar,  opdestroybar, oprebind,
                opshowbar, opbarplace,   opchildat,  dockframes_windowfor_standin,
                opalloc,   oprelease};
}
