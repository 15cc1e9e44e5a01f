#include "tools/dock_win32.h"

#include <windowsx.h>

#include <cstdlib>
#include <cwchar>

#include "controls/glyphs_win32.h"
#include "controls/splitbar_win32.h"
#include "tools/dpi_win32.h"
#include "winshell/winapp.h"
#include "winshell/winprops.h"
#include "winshell/winsession.h"

namespace {

DockPane* registry = nullptr;
HFONT fonts[4];            // normal, bold; each horizontal and rotated
int32_t buttonw = 16, buttonh = 16, toolborder = 2, captionheight = 0;

// The drag in progress: one at a time.
struct DragState {
    int state;             // 1 tracking, 0 ended, 2 cancelled
    HWND pane;
    uint32_t key;
    int32_t context;
    POINT offset;
    DockPlacement place;   // its rectangle is the outline
    WNDPROC old;
    HDC dc;
    HBRUSH brush;
    HHOOK hook;
} drag;

DockPane* paneof(HWND w) { return reinterpret_cast<DockPane*>(window_prop_get(w, WP_DOCKPANE)); }
DockContainer* containerof(HWND w) { return reinterpret_cast<DockContainer*>(window_prop_get(w, WP_DOCKCONTAINER)); }
WNDPROC oldpaneproc(HWND w) { return reinterpret_cast<WNDPROC>(window_prop_get(w, WP_DOCKPANEPROC)); }

DockRect dockrect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT winrect(const DockRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The framework's messages that carry pointers or handles: they act only
// when sent from this thread; a repaint of the caption acts whoever asks.
bool guarded(UINT msg) {
    return msg == DM_AREA || (msg >= 3124 && msg <= 3129) || (msg >= 5120 && msg <= 5200);
}
bool refused(UINT msg) { return guarded(msg) && msg != DM_PAINTCAPTION && !privatemessageallowed(); }

bool docked(const DockPane* p) { return p->flags & PF_DOCKED; }
bool drawscaption(HWND w, const DockPane* p) {
    return !(p->flags & PF_NOCAPTION) && is_childwindow(w) && docked(p);
}
int32_t thickness(const DockPane* p) {
    if (p->flags & PF_HIDECAPTION) return 0;
    return p->captionsize < 0 ? GetSystemMetrics(-p->captionsize) : p->captionsize;
}

// The caption strip in window coordinates: the band beside the client area.
bool captionstrip(HWND w, const DockPane* p, RECT* strip) {
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&cr), 2);
    OffsetRect(&cr, -wr.left, -wr.top);
    int32_t t = thickness(p);
    *strip = cr;
    switch (dock_captionside(p->flags)) {
    case CS_TOP: strip->bottom = cr.top, strip->top = cr.top - t; break;
    case CS_LEFT: strip->right = cr.left, strip->left = cr.left - t; break;
    case CS_BOTTOM: strip->top = cr.bottom, strip->bottom = cr.bottom + t; break;
    default: strip->left = cr.right, strip->right = cr.right + t; break;
    }
    return !IsRectEmpty(strip);
}

HFONT captionfont(HWND w, const DockPane* p, bool focus) {
    auto own = reinterpret_cast<HFONT>(SendMessageW(w, 5137, p->flags, focus));
    if (own) return own;
    if (!fonts[0]) dock_makefonts();
    return fonts[(focus ? 1 : 0) + (p->flags & PF_VERTCAPTION ? 2 : 0)];
}

bool focusinside(HWND w) {
    HWND f = GetFocus();
    return f && (f == w || IsChild(w, f) || IsChild(f, w));
}

int32_t measure(const char16_t* s, size_t n, void* data) {
    SIZE z{};
    GetTextExtentPoint32W(static_cast<HDC>(data), reinterpret_cast<const wchar_t*>(s), int(n), &z);
    return z.cx;
}

// The caption's text fitted into the strip's text area on dc (its font
// selected): the characters kept, with "..." after them when cut.
size_t fitcaption(HWND w, const DockPane* p, HDC dc, const RECT& text, wchar_t* out, size_t cap) {
    wchar_t t[256];
    int n = GetWindowTextW(w, t, 256);
    bool vert = p->flags & PF_VERTCAPTION, dots = false;
    int32_t room = vert ? text.bottom - text.top : text.right - text.left;
    size_t k = dock_fittext(reinterpret_cast<const char16_t*>(t), size_t(n < 0 ? 0 : n), room, measure, dc, &dots);
    size_t m = 0;
    for (size_t i = 0; i < k && m + 1 < cap; i++) out[m++] = t[i];
    for (int i = 0; dots && i < 3 && m + 1 < cap; i++) out[m++] = L'.';
    if (cap) out[m] = 0;
    return m;
}

// The strip less its buttons and the 2 pixels of its inner edge, inset 10
// at both ends: where the caption's text goes.
RECT textarea(const DockPane* p, RECT strip, int32_t kinds[3], DockRect at[3], int32_t* nbuttons) {
    DockRect rest;
    *nbuttons = dock_buttons(dockrect(strip), p->flags, buttonw, buttonh, kinds, at, &rest);
    RECT t = winrect(rest);
    if (p->flags & PF_VERTCAPTION) InflateRect(&t, 0, -10);
    else InflateRect(&t, -10, 0);
    return t;
}

// The pane's split state word, refreshed from its container.
uint32_t splitstate(HWND w, DockPane* p) {
    HWND parent = GetParent(w);
    uint32_t state = 0;
    if (parent && sendprivate(parent, SM_PANEFLAGS, WPARAM(w), LPARAM(&state))) p->state = int32_t(state);
    return uint32_t(p->state);
}

void paintcaption(HWND w, DockPane* p) {
    RECT strip;
    if (!captionstrip(w, p, &strip)) return;
    HDC dc = GetWindowDC(w);
    bool focus = focusinside(w);
    FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
    if (p->flags & PF_HIDECAPTION) {
        ReleaseDC(w, dc);
        return;
    }
    if (!(p->flags & PF_NOETCH)) {
        bool vert = p->flags & PF_VERTCAPTION;
        RECT line = strip;
        if (vert) line.right = line.left + 2;
        else line.bottom = line.top + 2;
        DrawEdge(dc, &line, EDGE_ETCHED, vert ? BF_LEFT : BF_TOP);
    }
    uint32_t state = splitstate(w, p);
    int32_t kinds[3], n;
    DockRect at[3];
    RECT t = textarea(p, strip, kinds, at, &n);
    // the glyphs point along the split: 2 for neither bit, 1 for the orientation, 0 for a second child
    bool second = state & 0x20000, across = state & 1;
    int32_t turns = across ? (second ? 3 : 1) : (second ? 0 : 2);
    bool own = state & (second ? 0x100 : 0x80), sibling = state & (second ? 0x80 : 0x100);
    HGDIOBJ oldpen = GetCurrentObject(dc, OBJ_PEN);
    HPEN pen = glyph_pen(dc);
    for (int i = 0; i < n; i++) {
        RECT b = winrect(at[i]);
        FillRect(dc, &b, GetSysColorBrush(COLOR_BTNFACE));
        int32_t kind = (kinds[i] == 1 && own) || (kinds[i] == 2 && sibling) ? 4 : kinds[i];
        drawglyph(dc, kind, turns, b);
    }
    SelectObject(dc, oldpen);
    DeleteObject(pen);
    HGDIOBJ was = SelectObject(dc, captionfont(w, p, focus));
    wchar_t shown[259];
    size_t m = fitcaption(w, p, dc, t, shown, 259);
    SIZE z{};
    if (m) {
        GetTextExtentPoint32W(dc, shown, int(m), &z);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        if (p->flags & PF_VERTCAPTION)
            TextOutW(dc, t.left + (t.right - t.left - z.cy) / 2, t.bottom, shown, int(m));
        else
            TextOutW(dc, t.left, t.top + (t.bottom - t.top - z.cy) / 2, shown, int(m));
    }
    SelectObject(dc, was);
    // the gripper: a stippled band beyond the text
    static const WORD rows[8] = {0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH stipple = CreatePatternBrush(bits);
    RECT g = strip;
    int32_t band = 5;
    if (p->flags & PF_VERTCAPTION) {
        g.bottom = t.bottom - (m ? z.cx + 14 : 0);
        g.top = t.top;
        g.left = strip.left + (strip.right - strip.left - band) / 2, g.right = g.left + band;
    } else {
        g.left = t.left + (m ? z.cx + 10 : 0);
        g.right = t.right;
        g.top = strip.top + (strip.bottom - strip.top - band) / 2, g.bottom = g.top + band;
    }
    if (g.right > g.left && g.bottom > g.top) {
        SetBrushOrgEx(dc, g.left, g.top, nullptr);
        SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
        SetBkColor(dc, GetSysColor(COLOR_BTNSHADOW));
        FillRect(dc, &g, stipple);
    }
    DeleteObject(stipple);
    DeleteObject(bits);
    ReleaseDC(w, dc);
}

LRESULT hittest(HWND w, DockPane* p, POINT screen) {
    RECT strip, wr;
    if (!captionstrip(w, p, &strip)) return HTNOWHERE;
    GetWindowRect(w, &wr);
    POINT at{screen.x - wr.left, screen.y - wr.top};
    if (!PtInRect(&strip, at)) return HTNOWHERE;
    int32_t kinds[3], n;
    DockRect b[3];
    textarea(p, strip, kinds, b, &n);
    static const LRESULT codes[4] = {HTCAPTION, HTMINBUTTON, HTMAXBUTTON, HTCLOSE};
    for (int i = 0; i < n; i++) {
        RECT r = winrect(b[i]);
        if (PtInRect(&r, at)) return codes[kinds[i]];
    }
    return HTCAPTION;
}

void sendtree(HWND w, UINT msg) {
    SendMessageW(w, msg, 0, 0);
    EnumChildWindows(
        w, [](HWND c, LPARAM m) { return SendMessageW(c, UINT(m), 0, 0), TRUE; }, LPARAM(msg));
}

// Stand-in until the GUI objects keep the panes' saved placements: nothing saved.
bool dock_savedplacement_standin(const DockPane*, DockPlacement*) { return false; }

// A pane's window closed unless it asks to stay.
void closepane(HWND w, int32_t context) {
    if (SendMessageW(w, DM_KEEPOPEN, WPARAM(context), 0)) return;
    DestroyWindow(w);
}

HWND makewindow(HWND cur, DockPane* rec, HWND parent, uint32_t style, DockPlacement* pl) {
    DockCreateParams cp{};
    const RECT& r = pl->rect;
    cp.x = r.left, cp.y = r.top;
    bool chosen = r.left == DOCK_DEFAULTPOS;
    cp.width = chosen ? DOCK_DEFAULTPOS : r.right - r.left;
    cp.height = chosen ? DOCK_DEFAULTPOS : r.bottom - r.top;
    cp.parent = parent;
    cp.style = style & ~WS_MINIMIZE;
    cp.context = rec->context;
    cp.cursor = pl->cursor;
    DockContainer* c = parent ? containerof(parent) : nullptr;
    cp.containerflags = c ? c->flags : 0;
    cp.placement = pl;
    HMENU menu = rec->menu;
    HWND made = cur ? reinterpret_cast<HWND>(SendMessageW(cur, DM_USEWINDOW, 0, LPARAM(&cp))) : nullptr;
    if (!made && rec->create) made = rec->create(rec->key, &cp);
    if (made && made != HWND(-1) && paneof(made)) paneof(made)->menu = menu;
    return made;
}

void showpane(HWND w, DockPane* rec, DockPlacement* pl, bool show) {
    SendMessageW(w, DM_BEFORESHOW, WPARAM(pl), rec->context);
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(w, !show ? SW_HIDE : rec->flags & PF_NOACTIVATE ? SW_SHOWNA : SW_SHOW);
    SendMessageW(w, DM_AFTERSHOW, WPARAM(pl), rec->context);
}

void insertpane(HWND container, HWND w, DockPane* rec, const DockPlacement* pl) {
    dockhostinit(container);
    DockInsert q = dock_insertfor(pl->edge, dockrect(pl->rect));
    SplitRequest r{};
    r.flags = q.flags;
    r.barwidth = -2;
    r.first = q.panesecond ? SPLIT_ATPOINT : reinterpret_cast<SplitWin>(w);
    r.second = q.panesecond ? reinterpret_cast<SplitWin>(w) : SPLIT_ATPOINT;
    r.x = q.x, r.y = q.y;
    r.id = int32_t(rec->key);
    sendprivate(container, SM_INSERT, 0, LPARAM(&r));
}

// Place the pane: docked in container, or floating when it is null.  The
// window, null, or (HWND)-1.
HWND place(HWND cur, HWND container, DockPlacement* pl, DockPane* rec, bool insert) {
    HWND parent = nullptr;
    uint32_t style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (container) {
        if (container != GetDesktopWindow())
            MapWindowPoints(HWND_DESKTOP, container, reinterpret_cast<POINT*>(&pl->rect), 2);
        rec->flags |= PF_DOCKED;
        style |= WS_CHILD;
        parent = container;
    } else {
        rec->flags &= ~PF_DOCKED;
        style |= WS_OVERLAPPEDWINDOW;
        if (rec->flags & PF_ABOVESESSION) parent = sessionwindow;
    }
    if (cur) sendtree(cur, DM_SAVEPLACE);
    if (pl->edge >= 0) rec->flags = (rec->flags & ~PF_VERTCAPTION) | dock_edgeflag(pl->edge);
    style |= uint32_t(pl->style);
    bool kept = cur && GetParent(cur) == parent && (style & WS_CHILD);
    HWND w = kept ? cur : makewindow(cur, rec, parent, style, pl);
    if (!w || w == HWND(-1)) return w;
    if (DockPane* own = paneof(w)) rec = own;
    *rec->slot = w;
    if (!kept) {
        dock_attach(w, rec);
        if (cur) {
            SendMessageW(w, DM_RECREATED, WPARAM(cur), LPARAM(w));
            closepane(cur, rec->context);
        }
    }
    DockContainer* c = container ? containerof(container) : nullptr;
    if (container && insert && !(c && (c->flags & 1))) {
        if (kept) sendprivate(container, SM_REMOVEPANE, 0, LPARAM(w));
        if (!sendprivate(container, SM_BAROF, 0, LPARAM(w))) insertpane(container, w, rec, pl);
        if (kept) SendMessageW(w, DM_REDOCKED, 0, 0);
    }
    showpane(w, rec, pl, true);
    if (IsWindowVisible(w) && !(rec->flags & PF_NOACTIVATE) && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
        SetFocus(w);
    return w;
}

void detach(HWND w) {
    DockPane* p = paneof(w);
    if (WNDPROC old = oldpaneproc(w)) SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(old));
    window_prop_delete(w, WP_DOCKPANEPROC);
    window_prop_delete(w, WP_DOCKPANE);
    // a registered window's record goes with it, unless a new window holds it
    if (p && (p->flags & PF_REGISTERED) && (!*p->slot || *p->slot == w)) dock_unregister(p->key);
}

// The pane's window made again in the same place with its current style:
// the new window, or null.
HWND recreate(HWND w, DockPane* p) {
    HWND parent = GetParent(w);
    DockPlacement pl{};
    pl.edge = p->edge;
    GetWindowRect(w, &pl.rect);
    if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&pl.rect), 2);
    HWND made = makewindow(w, p, parent, uint32_t(GetWindowLongPtrW(w, GWL_STYLE)), &pl);
    if (!made || made == HWND(-1)) return nullptr;
    if (parent) sendprivate(parent, SM_PANEWINDOW, WPARAM(w), LPARAM(made));
    if (DockPane* own = paneof(made)) p = own;
    *p->slot = made;
    dock_attach(made, p);
    SendMessageW(made, DM_RECREATED, WPARAM(w), LPARAM(made));
    showpane(made, p, &pl, true);
    closepane(w, p->context);
    return made;
}

// Dock into target (0: float at the placement's rectangle): 1 moved, 0
// nothing to do, 2 refused by the target.
LRESULT dockinto(HWND w, DockPane* p, HWND target, DockPlacement* pl) {
    if (target) {
        if (sendprivate(target, DM_PREVIEW, WPARAM(w), LPARAM(pl)) == -1) return 2;
    } else if (!docked(p)) {
        return 0;
    }
    DockPlacement copy = *pl;
    HWND r = place(w, target, &copy, p, true);
    return r && r != HWND(-1) ? 1 : 0;
}

void layoutclient(HWND w, DockPane* p) {
    if (!p->client || !IsWindow(p->client)) return;
    RECT r;
    GetClientRect(w, &r);
    MoveWindow(p->client, 0, 0, r.right, r.bottom, TRUE);
}

// The deepest visible window under pt of this thread, skipping the dragged
// pane and its relatives.
HWND windowunder(POINT pt, HWND pane) {
    HWND top = GetAncestor(pane, GA_ROOT);
    HWND best = nullptr;
    struct Walk {
        POINT pt;
        HWND pane, top, *best;
    } walk{pt, pane, top, &best};
    auto skip = [](HWND c, const Walk* k) {
        wchar_t cls[64];
        GetClassNameW(c, cls, 64);
        return !IsWindowVisible(c) || c == k->pane || IsChild(k->pane, c) || IsChild(c, k->pane) ||
               !wcscmp(cls, L"CompatWindowDesktopReplacement");
    };
    auto inside = [](HWND c, POINT p) {
        RECT r;
        return GetWindowRect(c, &r) && PtInRect(&r, p);
    };
    for (HWND t = GetTopWindow(nullptr); t; t = GetWindow(t, GW_HWNDNEXT)) {
        if ((t == top && top == pane) || !IsWindowVisible(t) || !inside(t, pt)) continue;
        if (t != top && skip(t, &walk)) continue;
        HWND deepest = t == top && IsChild(t, pane) ? nullptr : t;
        for (HWND at = t;;) {
            HWND next = nullptr;
            for (HWND c = GetWindow(at, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (!skip(c, &walk) && inside(c, pt)) {
                    next = c;
                    break;
                }
            if (!next) break;
            deepest = at = next;
        }
        if (deepest) best = deepest;
        break;
    }
    return best && GetWindowThreadProcessId(best, nullptr) == GetCurrentThreadId() ? best : nullptr;
}

bool ctrlheld() { return GetKeyState(VK_CONTROL) < 0; }

void drawoutline() {
    const RECT& r = drag.place.rect;
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    SetBrushOrgEx(drag.dc, r.left, r.top, nullptr);
    HGDIOBJ was = SelectObject(drag.dc, drag.brush);
    int w = r.right - r.left, h = r.bottom - r.top;
    PatBlt(drag.dc, r.left, r.top, w, fy, PATINVERT);
    PatBlt(drag.dc, r.left, r.bottom - fy, w, fy, PATINVERT);
    PatBlt(drag.dc, r.left, r.top + fy, fx, h - 2 * fy, PATINVERT);
    PatBlt(drag.dc, r.right - fx, r.top + fy, fx, h - 2 * fy, PATINVERT);
    SelectObject(drag.dc, was);
}

void trackmove() {
    POINT pt;
    GetCursorPos(&pt);
    RECT before = drag.place.rect;
    drag.place.edge = DE_NOEDGE;
    drag.place.cursor = pt;
    RECT& o = drag.place.rect;
    OffsetRect(&o, pt.x - drag.offset.x - o.left, pt.y - drag.offset.y - o.top);
    if (!ctrlheld()) {
        bool found = false;
        for (HWND t = windowunder(pt, drag.pane); t && !found; t = GetParent(t)) {
            DockPlacement trial = drag.place;
            if (sendprivate(t, DM_ACCEPTS, drag.key, drag.context) == 1 &&
                sendprivate(t, DM_PREVIEW, WPARAM(drag.pane), LPARAM(&trial)) == 1) {
                drag.place = trial;
                found = true;
            }
        }
        DockPlacement saved{};
        if (!found && sendprivate(drag.pane, DM_FLOATPLACE, drag.context, LPARAM(&saved))) {
            RECT& s = saved.rect;
            o = winrect(dock_floatoutline(pt.x, pt.y, drag.offset.x, drag.offset.y, s.right - s.left, s.bottom - s.top));
        }
    }
    if (!EqualRect(&before, &o)) {
        RECT now = o;
        drag.place.rect = before;
        drawoutline();
        drag.place.rect = now;
        drawoutline();
    }
}

LRESULT CALLBACK trackproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEMOVE: trackmove(); return 0;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: drag.state = 0; return 0;
    case WM_CANCELMODE:
        drag.state = 2;
        PostMessageW(w, WM_NULL, 0, 0);
        return 0;
    default:
        if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCXBUTTONDBLCLK))
            return 0;
        return CallWindowProcW(drag.old, w, msg, wp, lp);
    }
}

LRESULT CALLBACK escapehook(int code, WPARAM wp, LPARAM lp) {
    if (code == HC_ACTION && wp == VK_ESCAPE && drag.state == 1) {
        drag.state = 2;
        return 1;
    }
    return CallNextHookEx(drag.hook, code, wp, lp);
}

LRESULT paneprivate(HWND w, DockPane* p, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case DM_DOCKINTO: return dockinto(w, p, reinterpret_cast<HWND>(wp), reinterpret_cast<DockPlacement*>(lp));
    case DM_DRAGFLOAT: {
        auto* r = reinterpret_cast<const RECT*>(lp);
        if (!r) return 0;
        if (is_childwindow(w) && !(p->flags & PF_MDICHILD)) return 0;
        RECT to = *r;
        if (HWND parent = GetParent(w); parent && (p->flags & PF_MDICHILD))
            MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&to), 2);
        MoveWindow(w, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
        return 1;
    }
    case DM_KEY: return LRESULT(p->key);
    case DM_RECREATE: return LRESULT(recreate(w, p));
    case DM_SPLITTURNED: {
        uint32_t state = splitstate(w, p);
        p->flags = (p->flags & ~PF_VERTCAPTION) | (state & 1 ? uint32_t(PF_VERTCAPTION) : 0u);
        SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 1;
    }
    case DM_LAYOUT: layoutclient(w, p); return 1;
    case DM_PAINTCAPTION:
        if (drawscaption(w, p)) paintcaption(w, p);
        return 1;
    case DM_CONTAINER: return docked(p) ? LRESULT(GetParent(w)) : 0;
    case DM_SETCLIENT:
        p->client = reinterpret_cast<HWND>(wp);
        if (lp) layoutclient(w, p);
        return 1;
    case DM_FLOATPLACE:
        if (auto* pl = reinterpret_cast<DockPlacement*>(lp)) {
            if (!dock_savedplacement_standin(p, pl)) pl->rect = winrect(DOCK_FLOATDEFAULT);
            return 1;
        }
        return 0;
    case DM_MENU: return LRESULT(p->menu);
    case DM_SHOWCAPTION:
        p->flags = lp ? p->flags & ~PF_HIDECAPTION : p->flags | PF_HIDECAPTION;
        SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 1;
    case DM_SETDOCKABLE:
        p->flags = lp ? p->flags | PF_DOCKABLE : p->flags & ~PF_DOCKABLE;
        return 1;
    case DM_DETACH: detach(w); return 1;
    default: return 0;
    }
}

// Re-entry guard of a pane's commands: a command sent back to the pane
// while one is handled gets the default handling.
struct CommandGuard {
    HWND w;
    bool entered;
    explicit CommandGuard(HWND pane) : w(pane), entered(window_prop_get(pane, WP_DOCKGUARD) != 0) {
        if (!entered) window_prop_set(w, WP_DOCKGUARD, 1, nullptr);
    }
    ~CommandGuard() {
        if (!entered) window_prop_delete(w, WP_DOCKGUARD);
    }
};

}  // namespace

int dock_collapse(HWND w, int32_t first, int32_t second, UINT command) {
    HWND parent = GetParent(w);
    uint32_t state = 0;
    if (!parent || !is_childwindow(w) || !sendprivate(parent, SM_PANEFLAGS, WPARAM(w), LPARAM(&state))) {
        DefWindowProcW(w, WM_SYSCOMMAND, command, 0);
        return 0;
    }
    bool secondchild = state & 0x20000;
    uint32_t s = uint32_t(secondchild ? second : first);
    if ((state & 0x180) == s) return 1;
    if ((s == 0x80 && !secondchild) || (s == 0x100 && secondchild && focusinside(w))) SetFocus(parent);
    auto bar = reinterpret_cast<HWND>(sendprivate(parent, SM_BAROF, 0, LPARAM(w)));
    if (!bar) return 0;
    uint32_t flags = uint32_t(sendprivate(bar, SM_GETFLAGS, 0, 0));
    sendprivate(bar, SM_SETFLAGS, 0, LPARAM((flags & ~0x180u) | s));
    return 1;
}

int dock_syscommand(HWND w, UINT command) {
    DockPane* p = paneof(w);
    if (!p) return 0;
    CommandGuard guard(w);
    if (guard.entered) return 0;
    switch (command) {
    case SC_MINIMIZE: dock_collapse(w, 0x80, 0x100, command); return 1;
    case SC_MAXIMIZE: dock_collapse(w, 0x100, 0x80, command); return 1;
    case SC_RESTORE: dock_collapse(w, 0, 0, command); return 1;
    case SC_CLOSE: SendMessageW(w, WM_CLOSE, 0, 0); return 1;
    case DC_DOCKABLE: p->flags ^= PF_DOCKABLE; return 1;
    case DC_ABOVESESSION: {
        p->flags ^= PF_ABOVESESSION;
        if (!docked(p)) {
            RECT r;
            GetWindowRect(w, &r);
            dock_show(nullptr, p->key, &r);
        }
        return 1;
    }
    case DC_CAPTION: SendMessageW(w, DM_SHOWCAPTION, 0, (p->flags & PF_HIDECAPTION) != 0); return 1;
    case DC_UNDOCK: dock_undock(nullptr, p->key); return 1;
    default: return 0;
    }
}

bool is_childwindow(HWND w) { return (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD) && GetParent(w); }

int dock_define(HWND* slot, const wchar_t* name, DockCreate create, uint32_t key, uint32_t flags, int32_t edge) {
    if (DockPane* p = dock_findkey(key)) {
        p->context = -1;
        return 1;
    }
    auto* p = static_cast<DockPane*>(calloc(1, sizeof(DockPane)));
    if (!p) return 0;
    p->flags = flags | dock_edgeflag(edge);
    p->edge = edge;
    p->key = key;
    p->create = create;
    p->slot = slot ? slot : &p->window;
    p->name = name ? _wcsdup(name) : nullptr;
    p->captionsize = -SM_CYCAPTION;
    p->context = -1;
    p->next = registry;
    registry = p;
    return 1;
}

DockPane* dock_register(HWND window, DockCreate create, uint32_t key, uint32_t flags) {
    DockPane* p = dock_findkey(key);
    if (!p) {
        if (!dock_define(nullptr, nullptr, create, key, flags | PF_REGISTERED, 0)) return nullptr;
        p = registry;
    }
    p->context = -1;
    p->window = window;
    *p->slot = window;
    dock_attach(window, p);
    SendMessageW(window, DM_SAVEPLACE, 0, 0);
    return p;
}

void dock_unregister(uint32_t key) {
    for (DockPane** at = &registry; *at; at = &(*at)->next)
        if ((*at)->key == key) {
            DockPane* p = *at;
            *at = p->next;
            free(p->name);
            free(p);
            return;
        }
}

DockPane* dock_findkey(uint32_t key) {
    for (DockPane* p = registry; p; p = p->next)
        if (p->key == key) return p;
    return nullptr;
}

DockPane* dock_find(const wchar_t* name) {
    for (DockPane* p = registry; p; p = p->next)
        if (p->name && name && !_wcsicmp(p->name, name)) return p;
    return nullptr;
}

void dock_attach(HWND w, DockPane* rec) {
    if (paneof(w)) return;
    window_prop_set(w, WP_DOCKPANEPROC, GetWindowLongPtrW(w, GWLP_WNDPROC), nullptr);
    window_prop_set(w, WP_DOCKPANE, intptr_t(rec), nullptr);   // the registry owns it
    SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(dock_paneproc));
}

HWND dock_show(HWND container, uint32_t key, const RECT* rect) {
    DockPane* p = dock_findkey(key);
    if (!p) return nullptr;
    DockPlacement pl{};
    if (container) {
        RECT c;
        GetClientRect(container, &c);
        pl.rect = winrect(dock_edgerect(dockrect(c), p->edge));
        if (container != GetDesktopWindow()) MapWindowPoints(container, HWND_DESKTOP, reinterpret_cast<POINT*>(&pl.rect), 2);
        pl.edge = p->edge;
    } else {
        pl.edge = DE_NOEDGE;
        if (!dock_savedplacement_standin(p, &pl)) pl.rect = winrect(DOCK_FLOATDEFAULT);
        fitonmonitor(POINT{pl.rect.left, pl.rect.top}, &pl.rect, 0);
    }
    if (rect) pl.rect = *rect;
    HWND w = place(*p->slot, container, &pl, p, true);
    return w == HWND(-1) ? nullptr : w;
}

HWND dock_undock(HWND container, uint32_t key) {
    DockPane* p = dock_findkey(key);
    if (!p) return nullptr;
    return dock_show(docked(p) ? container : nullptr, key, nullptr);
}

HWND dock_placeat(HWND container, uint32_t key, const RECT* rect, int32_t edge) {
    DockPane* p = dock_findkey(key);
    if (!p || !container || !rect) return nullptr;
    DockPlacement pl{};
    pl.edge = edge;
    pl.rect = *rect;
    if (container != GetDesktopWindow()) MapWindowPoints(container, HWND_DESKTOP, reinterpret_cast<POINT*>(&pl.rect), 2);
    HWND w = place(*p->slot, container, &pl, p, false);
    return w == HWND(-1) ? nullptr : w;
}

bool dock_beside(const wchar_t* pane, const wchar_t* target, int32_t flags, int32_t size, int32_t state) {
    DockPane* p = dock_find(pane);
    if (!p) return false;
    DockPane* t = target ? dock_find(target) : nullptr;
    if (*p->slot) DestroyWindow(*p->slot);
    HWND container = t && *t->slot ? *t->slot : sessionwindow;
    if (!container) return false;
    bool collapsed = false;
    if (t && *t->slot) {
        uint32_t s = splitstate(*t->slot, t);
        collapsed = s & ((s & 0x20000) ? 0x100 : 0x80);
        if (collapsed) dock_collapse(*t->slot, 0, 0, SC_RESTORE);
    }
    RECT c;
    GetClientRect(container, &c);
    DockPlacement pl{};
    pl.edge = flags;
    pl.rect = winrect(dock_sizerect(dockrect(c), flags, size));
    if (container != GetDesktopWindow()) MapWindowPoints(container, HWND_DESKTOP, reinterpret_cast<POINT*>(&pl.rect), 2);
    HWND w = place(nullptr, container, &pl, p, true);
    if (!w || w == HWND(-1)) return false;
    if (state & 0x80) dock_collapse(w, 0x80, 0x100, SC_MINIMIZE);
    else if (state & 0x100) dock_collapse(w, 0x100, 0x80, SC_MAXIMIZE);
    if (collapsed) dock_collapse(*t->slot, 0x80, 0x100, SC_MINIMIZE);
    return true;
}

bool dock_query() {
    DockPane* p = dock_findkey(0x80000020u);
    if (!p || !*p->slot || !is_childwindow(*p->slot)) return false;
    uint32_t s = 0;
    if (!sendprivate(GetParent(*p->slot), SM_PANEFLAGS, WPARAM(*p->slot), LPARAM(&s))) return false;
    return (s & 0x20000) ? (s & 0x100) != 0 : (s & 0x80) != 0;
}

intptr_t dock_forchildren(HWND w, intptr_t (*visit)(HWND child, void* data), void* data) {
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (paneof(c))
            if (intptr_t r = visit(c, data)) return r;
    return 0;
}

bool dock_ismdichild(HWND w) {
    DockPane* p = paneof(w);
    return p && (p->flags & PF_MDICHILD);
}

bool colourbox_subclass(HWND w, int32_t key, int32_t mask, HWND client, HMENU menu, int32_t flags) {
    if (!containerof(w)) {
        auto* c = static_cast<DockContainer*>(calloc(1, sizeof(DockContainer)));
        if (!c) return false;
        *c = {mask, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC)), client, menu, key, flags};
        window_prop_setptr(w, WP_DOCKCONTAINER, c);
        SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(dockhost_proc));
        dockhostinit(w);
        sendprivate(w, DM_RESTORELAYOUT, 0, 0);
    }
    return containerof(w) != nullptr;
}

void dock_init() {
    buttonw = buttonh = 16;
    toolborder = 2;
    captionheight = GetSystemMetrics(SM_CYCAPTION);
}

void dock_makefonts() {
    for (HFONT& f : fonts)
        if (f) DeleteObject(f), f = nullptr;
    for (int i = 0; i < 4; i++) {
        LOGFONTW lf{};
        lf.lfHeight = -16;
        lf.lfWeight = i & 1 ? FW_BOLD : FW_NORMAL;
        lf.lfEscapement = lf.lfOrientation = i & 2 ? 900 : 0;
        wcscpy(lf.lfFaceName, L"Segoe UI");
        fonts[i] = CreateFontIndirectW(&lf);
    }
}

void dock_exit() {
    for (HFONT& f : fonts)
        if (f) DeleteObject(f), f = nullptr;
}

size_t dock_captiontext(HWND w, wchar_t* out, size_t cap) {
    DockPane* p = paneof(w);
    RECT strip;
    if (cap) *out = 0;
    if (!p || !drawscaption(w, p) || !captionstrip(w, p, &strip)) return 0;
    int32_t kinds[3], n;
    DockRect at[3];
    RECT t = textarea(p, strip, kinds, at, &n);
    HDC dc = GetWindowDC(w);
    HGDIOBJ was = SelectObject(dc, captionfont(w, p, focusinside(w)));
    size_t m = fitcaption(w, p, dc, t, out, cap);
    SelectObject(dc, was);
    ReleaseDC(w, dc);
    return m;
}

void dock_drag(HWND w, uint32_t key, int32_t context) {
    if (drag.state == 1 || SendMessageW(w, DM_DRAGSTART, WPARAM(context), LPARAM(key)) == -1) return;
    drag = {};
    drag.pane = w, drag.key = key, drag.context = context;
    GetWindowRect(w, &drag.place.rect);
    SendMessageW(w, DM_DRAGOUTLINE, WPARAM(context), LPARAM(&drag.place.rect));
    POINT pt;
    GetCursorPos(&pt);
    drag.place.cursor = pt;
    drag.place.edge = DE_NOEDGE;
    drag.offset = {pt.x - drag.place.rect.left, pt.y - drag.place.rect.top};
    SetActiveWindow(GetAncestor(w, GA_ROOT));
    SetCapture(w);
    drag.dc = GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    static const WORD grey[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, grey);
    drag.brush = CreatePatternBrush(bits);
    DeleteObject(bits);
    drawoutline();
    drag.old = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(trackproc)));
    drag.hook = SetWindowsHookExW(WH_KEYBOARD, escapehook, nullptr, GetCurrentThreadId());
    drag.state = 1;
    MSG m;
    while (drag.state == 1 && GetCapture() == w) pumpmessage(&m);
    if (drag.state == 1) drag.state = 2;   // the capture went elsewhere
    UnhookWindowsHookEx(drag.hook);
    drawoutline();
    ReleaseDC(nullptr, drag.dc);
    ReleaseCapture();
    DeleteObject(drag.brush);
    SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(drag.old));
    int state = drag.state;
    drag.state = 0;
    if (state == 2) {
        SendMessageW(w, DM_DRAGCANCELLED, 0, 0);
        return;
    }
    DockPlacement pl = drag.place;
    LRESULT r = -1;
    if (!ctrlheld())
        for (HWND t = windowunder(pl.cursor, w); t && r == -1; t = GetParent(t))
            if (sendprivate(t, DM_ACCEPTS, key, context) == 1) {
                LRESULT a = sendprivate(w, DM_DOCKINTO, WPARAM(t), LPARAM(&pl));
                if (a != 2) r = a;
            }
    if (r == -1) r = is_childwindow(w) ? sendprivate(w, DM_DOCKINTO, 0, LPARAM(&pl)) : 0;
    if (r == 0 && IsWindow(w)) sendprivate(w, DM_DRAGFLOAT, 0, LPARAM(&pl.rect));
}

int dock_dragcaption(HWND w) {
    DockPane* p = paneof(w);
    if (!p) return -1;
    p->context = -1;
    POINT pt;
    GetCursorPos(&pt);
    int32_t context = -1;
    int result = -1;
    if (SendMessageW(w, 5188, WPARAM(&context), MAKELPARAM(pt.x, pt.y)) != -1) {
        p->context = context;
        if (!DragDetect(w, pt)) {
            if (!focusinside(w)) SetFocus(w);
        } else {
            dock_drag(w, p->key, context);
            result = 1;
        }
    }
    if ((p = paneof(w))) p->context = -1;
    return result;
}

LRESULT CALLBACK dock_paneproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    DockPane* p = paneof(w);
    WNDPROC old = oldpaneproc(w);
    auto pass = [&] { return old ? CallWindowProcW(old, w, msg, wp, lp) : DefWindowProcW(w, msg, wp, lp); };
    if (!p || refused(msg)) return pass();
    switch (msg) {
    case WM_NCCALCSIZE: {
        LRESULT r = pass();
        if (drawscaption(w, p) && lp) {
            RECT* c = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc : reinterpret_cast<RECT*>(lp);
            *c = winrect(dock_lesscaption(dockrect(*c), p->flags, thickness(p)));
        }
        return r;
    }
    case WM_NCPAINT: {
        LRESULT r = pass();
        if (drawscaption(w, p)) paintcaption(w, p);
        return r;
    }
    case WM_NCHITTEST:
        if (drawscaption(w, p)) {
            LRESULT h = hittest(w, p, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (h != HTNOWHERE) return h;
        }
        return pass();
    case WM_NCLBUTTONDOWN:
        if (drawscaption(w, p) && wp == HTCAPTION && (p->flags & PF_DOCKABLE) && !IsIconic(w) && !IsZoomed(w)) {
            dock_dragcaption(w);
            return 0;
        }
        if (drawscaption(w, p) && (wp == HTCLOSE || wp == HTMINBUTTON || wp == HTMAXBUTTON)) return 0;
        return pass();
    case WM_NCLBUTTONUP:
        if (drawscaption(w, p) && (wp == HTCLOSE || wp == HTMINBUTTON || wp == HTMAXBUTTON)) {
            uint32_t state = splitstate(w, p);
            bool second = state & 0x20000;
            bool own = state & (second ? 0x100 : 0x80), sibling = state & (second ? 0x80 : 0x100);
            UINT c = wp == HTCLOSE ? SC_CLOSE : wp == HTMINBUTTON ? (own ? SC_RESTORE : SC_MINIMIZE)
                                                                  : (sibling ? SC_RESTORE : SC_MAXIMIZE);
            dock_syscommand(w, c);
            return 0;
        }
        return pass();
    case WM_NCLBUTTONDBLCLK:
        if (drawscaption(w, p) && wp == HTCAPTION && !IsIconic(w)) {
            dock_syscommand(w, splitstate(w, p) & 0x180 ? SC_RESTORE : SC_MAXIMIZE);
            return 0;
        }
        return pass();
    case WM_SYSCOMMAND:
    case WM_COMMAND: {
        UINT c = msg == WM_SYSCOMMAND ? UINT(wp & 0xFFF0) : LOWORD(wp);
        // a docked window's own system commands act on its split; a floating one's are Windows'
        bool ours = c >= DC_DOCKABLE && c <= DC_UNDOCK;
        if ((ours || (docked(p) && msg == WM_SYSCOMMAND && c != SC_MOVE)) && dock_syscommand(w, c)) {
            if (msg == WM_SYSCOMMAND) SendMessageW(w, 5186, wp, lp);
            return 0;
        }
        return pass();
    }
    case WM_LBUTTONDOWN:
        if ((p->flags & PF_HIDECAPTION) && dock_dragcaption(w) == 1) return 0;
        return pass();
    case WM_SETTEXT: {
        wchar_t now[256];
        GetWindowTextW(w, now, 256);
        const auto* t = reinterpret_cast<const wchar_t*>(lp);
        if (t && !wcscmp(now, t)) return TRUE;
        if (t && !docked(p) && !(p->flags & PF_PLAINTITLE)) {
            char16_t title[256];
            dock_floattitle(reinterpret_cast<const char16_t*>(t), wcslen(t), title);
            return CallWindowProcW(old, w, msg, wp, LPARAM(title));
        }
        LRESULT r = pass();
        if (drawscaption(w, p)) SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return r;
    }
    case WM_SIZE: {
        LRESULT r = pass();
        layoutclient(w, p);
        return r;
    }
    case WM_DESTROY: {
        if (*p->slot == w) *p->slot = nullptr;
        HWND parent = GetParent(w);
        if (parent && docked(p)) {
            sendprivate(parent, SM_REMOVEPANE, 0, LPARAM(w));
            sendprivate(parent, DM_LAYOUT, 0, 0);
        }
        LRESULT r = pass();
        detach(w);
        return r;
    }
    default: break;
    }
    if (!guarded(msg)) return pass();
    // the window's own answer stands; the framework acts when it gives 0
    LRESULT own = pass();
    return own ? own : paneprivate(w, p, msg, wp, lp);
}

LRESULT CALLBACK dockhost_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    DockContainer* c = containerof(w);
    if (!c) return DefWindowProcW(w, msg, wp, lp);
    WNDPROC old = c->old;
    auto pass = [&] { return CallWindowProcW(old, w, msg, wp, lp); };
    if (refused(msg)) return pass();
    switch (msg) {
    case WM_SIZE:
    case DM_LAYOUT: {
        LRESULT r = pass();
        RECT area{};
        GetClientRect(w, &area);
        if (c->client && !dockhost_of(w) && sendprivate(w, DM_AREA, 0, LPARAM(&area)) >= 0 && area.left != DOCK_DEFAULTPOS)
            MoveWindow(c->client, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
        return r;
    }
    case DM_ACCEPTS: {
        LRESULT r = pass();
        return r ? r : dock_accepts(uint32_t(wp), uint32_t(c->mask)) ? 1 : -1;
    }
    case DM_PREVIEW: {
        LRESULT r = pass();
        auto* pl = reinterpret_cast<DockPlacement*>(lp);
        if (r || !pl) return r;
        pl->edge = DE_NOEDGE;
        if (!sendprivate(w, SM_HITTEST, wp, lp)) return -1;
        pl->rect = winrect(dock_edgerect(dockrect(pl->rect), pl->edge));
        SendMessageW(reinterpret_cast<HWND>(wp), DM_ADJUSTPREVIEW, WPARAM(pl->edge), LPARAM(&pl->rect));
        return 1;
    }
    case DM_CLIENT:
    case DM_CLIENT2: return LRESULT(c->client);
    case DM_SETCLIENT:
        c->client = reinterpret_cast<HWND>(wp);
        if (lp) sendprivate(w, SM_RELAYOUT, 0, 0);
        return 1;
    case DM_RELATIVES: return c->flags & 2 ? 1 : 0;
    case 2221:
        if (lp) c->menu = *reinterpret_cast<HMENU*>(lp);
        return 0;
    case WM_DESTROY: {
        LRESULT r = pass();
        SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(old));
        window_prop_delete(w, WP_DOCKCONTAINER);   // freed with its entry
        return r;
    }
    default: return pass();
    }
}
