// for the system check-mark bitmap
#define OEMRESOURCE
#include "tools/dock_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "controls/dockhost.h"
#include "controls/glyphs_win32.h"
#include "controls/shadow_win32.h"
#include "controls/splitbar_win32.h"
#include "controls/splittree.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiplace.h"
#include "appshell/devwin.h"
#include "appshell/w3task.h"
#include "tools/devframe.h"
#include "editor/editframe_win32.h"
#include "tools/debugger_win32.h"
#include "tools/devframe_win32.h"
#include "tools/dpi.h"
#include "tools/dpi_win32.h"
#include "tools/explorer_win32.h"
#include "tools/langbar_win32.h"
#include "tools/spyview_win32.h"
#include "tools/statuswin_win32.h"
#include "winshell/winapp.h"
#include "winshell/winbox.h"
#include "winshell/wincells.h"
#include "winshell/wincreate.h"
#include "winshell/winicons.h"
#include "winshell/winprops.h"
#include "winshell/winsession.h"

namespace {

DockPane* registry = nullptr;
HFONT fonts[4];            // normal, bold; each horizontal and rotated
int32_t buttonw = 16, buttonh = 16, toolborder = 2, captionheight = 0;
HHOOK cbthook, keyhook;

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
// A floating pane whose whole frame the framework draws: a thin border and a
// caption along the top.
bool toolframe(HWND w, const DockPane* p) {
    return (p->flags & PF_TOOLFRAME) && !(p->flags & PF_NOCAPTION) && !docked(p) && !is_childwindow(w);
}
bool framed(HWND w, const DockPane* p) { return drawscaption(w, p) || toolframe(w, p); }
// The flags the caption is laid out by: a tool frame's is always shown, along the top.
uint32_t captionflags(HWND w, const DockPane* p) {
    return toolframe(w, p) ? p->flags & ~(PF_VERTCAPTION | PF_FARCAPTION | PF_HIDECAPTION) : p->flags;
}
int32_t cycaption() { return captionheight ? captionheight : GetSystemMetrics(SM_CYCAPTION); }
int32_t thickness(const DockPane* p) {
    if (p->flags & PF_HIDECAPTION) return 0;
    return p->captionsize < 0 ? GetSystemMetrics(-p->captionsize) : p->captionsize;
}

// The client area in window coordinates with the framework's own edge
// round it, when it draws one.
RECT framedclient(HWND w, const DockPane* p) {
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    MapWindowPoints(w, HWND_DESKTOP, reinterpret_cast<POINT*>(&cr), 2);
    OffsetRect(&cr, -wr.left, -wr.top);
    if (p->flags & PF_OWNEDGE) InflateRect(&cr, 2, 2);
    return cr;
}

// The caption strip in window coordinates: the band beside the client area
// (outside its own edge), along it and its scroll bar.
bool captionstrip(HWND w, const DockPane* p, RECT* strip) {
    if (toolframe(w, p)) {
        // a maximised tool frame has no frame at all
        RECT wr;
        GetWindowRect(w, &wr);
        *strip = {toolborder, toolborder, wr.right - wr.left - toolborder, toolborder + cycaption()};
        return !IsZoomed(w) && !IsRectEmpty(strip);
    }
    RECT cr = framedclient(w, p);
    auto style = GetWindowLongPtrW(w, GWL_STYLE);
    if (p->flags & PF_VERTCAPTION) {
        if (style & WS_HSCROLL) cr.bottom += GetSystemMetrics(SM_CYHSCROLL);
    } else if (style & WS_VSCROLL) {
        cr.right += GetSystemMetrics(SM_CXVSCROLL);
    }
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

HFONT captionfont(HWND w, uint32_t flags, bool focus) {
    auto own = reinterpret_cast<HFONT>(SendMessageW(w, 5137, flags, focus));
    if (own) return own;
    if (!fonts[0]) dock_makefonts();
    return fonts[(focus ? 1 : 0) + (flags & PF_VERTCAPTION ? 2 : 0)];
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
size_t fitcaption(HWND w, uint32_t flags, HDC dc, const RECT& text, wchar_t* out, size_t cap) {
    wchar_t t[256];
    int n = GetWindowTextW(w, t, 256);
    bool vert = flags & PF_VERTCAPTION, dots = false;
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
RECT textarea(uint32_t flags, RECT strip, int32_t kinds[3], DockRect at[3], int32_t* nbuttons) {
    DockRect rest;
    *nbuttons = dock_buttons(dockrect(strip), flags, buttonw, buttonh, kinds, at, &rest);
    RECT t = winrect(rest);
    if (flags & PF_VERTCAPTION) InflateRect(&t, 0, -10);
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

// Which of the minimise and maximise buttons show restore, and which way
// the glyphs point: along the split for a docked pane (2 for neither bit, 1
// for the orientation, 0 for a second child); a tool frame's by its window.
int32_t buttonstates(HWND w, DockPane* p, bool* minrestores, bool* maxrestores) {
    if (toolframe(w, p)) {
        *minrestores = IsIconic(w), *maxrestores = false;
        return 0;
    }
    uint32_t state = splitstate(w, p);
    *minrestores = dock_ownside(state), *maxrestores = dock_otherside(state);
    bool second = state & 0x20000, across = state & 1;
    return across ? (second ? 3 : 1) : (second ? 0 : 2);
}

void paintcaption(HWND w, DockPane* p) {
    RECT strip;
    if (!captionstrip(w, p, &strip)) return;
    uint32_t flags = captionflags(w, p);
    HDC dc = GetWindowDC(w);
    bool focus = focusinside(w);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &strip, face);
    if (toolframe(w, p)) {
        RECT wr;
        GetWindowRect(w, &wr);
        int32_t cx = wr.right - wr.left, cy = wr.bottom - wr.top, b = toolborder;
        const RECT border[4] = {{0, 0, cx, b}, {0, cy - b, cx, cy}, {0, b, b, cy - b}, {cx - b, b, cx, cy - b}};
        for (const RECT& r : border) FillRect(dc, &r, face);
    }
    if (flags & PF_HIDECAPTION) {
        ReleaseDC(w, dc);
        return;
    }
    if (!(flags & PF_NOETCH)) {
        bool vert = flags & PF_VERTCAPTION;
        RECT line = strip;
        if (vert) line.right = line.left + 2;
        else line.bottom = line.top + 2;
        DrawEdge(dc, &line, EDGE_ETCHED, vert ? BF_LEFT : BF_TOP);
    }
    bool own, sibling;
    int32_t turns = buttonstates(w, p, &own, &sibling);
    int32_t kinds[3], n;
    DockRect at[3];
    RECT t = textarea(flags, strip, kinds, at, &n);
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
    HGDIOBJ was = SelectObject(dc, captionfont(w, flags, focus));
    wchar_t shown[259];
    size_t m = fitcaption(w, flags, dc, t, shown, 259);
    SIZE z{};
    if (m) {
        GetTextExtentPoint32W(dc, shown, int(m), &z);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        if (flags & PF_VERTCAPTION)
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
    if (flags & PF_VERTCAPTION) {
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

// The framework's own sunken edge round the client area and its scroll bars.
void paintedge(HWND w, const DockPane* p) {
    RECT r = framedclient(w, p);
    auto style = GetWindowLongPtrW(w, GWL_STYLE);
    if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    HDC dc = GetWindowDC(w);
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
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
    textarea(captionflags(w, p), strip, kinds, b, &n);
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

// Focus notifications up the chain from start, until a window answers.
void notifyfocus(HWND start, WPARAM gained, DockFocus* rec) {
    for (HWND at = start; at && GetWindowThreadProcessId(at, nullptr) == GetCurrentThreadId();
         at = is_childwindow(at) ? GetParent(at) : nullptr)
        if (sendprivate(at, DM_FOCUS, gained, LPARAM(rec))) return;
}

// The focus moving from losing to gaining, told to both chains: the
// gaining one first, so that its menu is the one the frame shows.
void announcefocus(HWND gaining, HWND losing) {
    DockFocus f{gaining, losing, nullptr};
    notifyfocus(gaining, 1, &f);
    f.menu = nullptr;
    notifyfocus(losing, 0, &f);
}

// The frame menus again after a menu changed: the focus window's chain
// tells its frame which menu to show.
void refreshmenus() {
    HWND focus = GetFocus();
    DockFocus f{focus, nullptr, nullptr};
    notifyfocus(focus, 1, &f);
}

// The pane's saved floating placement, with its maximised or minimised
// state as the placement's style word: false when none was saved.
bool savedplacement(const DockPane* p, DockPlacement* pl) {
    DockSaved s;
    if (!dock_savedfind(p->key, &s) || !s.placed) return false;
    pl->rect = winrect(s.rect);
    pl->style = s.state == 1 ? int32_t(WS_MAXIMIZE) : s.state == 2 ? int32_t(WS_MINIMIZE) : 0;
    return true;
}

// A floating pane's normal rectangle and state kept under its key, unless
// its window asks not to be.
void saveplacement(HWND w, const DockPane* p) {
    if (docked(p) || is_childwindow(w) || SendMessageW(w, DM_NOSAVEPLACE, 0, 0)) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    RECT r;
    if (IsIconic(w) || IsZoomed(w)) {
        if (!GetWindowPlacement(w, &wp)) return;
        r = wp.rcNormalPosition;
    } else {
        GetWindowRect(w, &r);
    }
    dock_saveplacement(p->key, dockrect(r), IsZoomed(w) ? 1 : IsIconic(w) ? 2 : 0);
}

// The size limits the pane's window asks for, given to its split.
void sendlimits(HWND w, const DockPane* p) {
    HWND parent = GetParent(w);
    if (!docked(p) || !parent || !is_childwindow(w)) return;
    RECT wr, cr;
    GetWindowRect(w, &wr);
    GetClientRect(w, &cr);
    int32_t ncx = (wr.right - wr.left) - cr.right, ncy = (wr.bottom - wr.top) - cr.bottom;
    WNDPROC old = oldpaneproc(w);
    static const UINT asks[2][2] = {{DM_MINSIZE, SM_PANEMIN}, {DM_MAXSIZE, SM_PANEMAX}};
    for (const auto& a : asks) {
        SIZE z{0, 0};
        bool given = old && CallWindowProcW(old, w, a[0], p->flags, LPARAM(&z));
        int32_t v = given ? dock_limit(z.cx, z.cy, ncx, ncy, a[0] == DM_MINSIZE, p->flags) : -1;
        sendprivate(parent, a[1], WPARAM(w), v);
    }
}

// The caption's tooltips: one tool per button, remade as the caption comes
// and goes; none while it is hidden.
void maketips(HWND w, const DockPane* p) {
    if (p->flags & PF_NOCAPTION) return;
    auto tip = reinterpret_cast<HWND>(window_prop_get(w, WP_DOCKTIP));
    if (!tip) {
        tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, w, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!tip) return;
        window_prop_set(w, WP_DOCKTIP, intptr_t(tip), [](intptr_t t) { DestroyWindow(reinterpret_cast<HWND>(t)); });
    }
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = w;
    for (UINT_PTR kind = 1; kind <= 3; kind++) {
        ti.uId = kind;
        SendMessageW(tip, TTM_DELTOOLW, 0, LPARAM(&ti));
    }
    RECT strip;
    if ((p->flags & PF_HIDECAPTION) || !drawscaption(w, p) || !captionstrip(w, p, &strip)) return;
    int32_t kinds[3], n;
    DockRect at[3];
    textarea(captionflags(w, p), strip, kinds, at, &n);
    // the buttons are placed in window coordinates; the tools want the client's
    RECT wr;
    GetWindowRect(w, &wr);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    for (int i = 0; i < n; i++) {
        ti.uFlags = TTF_SUBCLASS;
        ti.uId = UINT_PTR(kinds[i]);
        ti.rect = winrect(at[i]);
        OffsetRect(&ti.rect, wr.left - origin.x, wr.top - origin.y);
        ti.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tip, TTM_ADDTOOLW, 0, LPARAM(&ti));
    }
}

// The pane's frame drawn again after its caption flags changed, with the
// size limits and tooltips that follow from them.
void reframe(HWND w, const DockPane* p) {
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    sendlimits(w, p);
    maketips(w, p);
}

// The text of the tooltip of button kind into out (80 characters).
void tiptext(HWND w, DockPane* p, int32_t kind, wchar_t* out) {
    wchar_t name[80] = {};
    WNDPROC old = oldpaneproc(w);
    if (!(old && CallWindowProcW(old, w, DM_TIPNAME, 80, LPARAM(name))) && p->name) wcsncpy(name, p->name, 79);
    name[79] = 0;
    bool minrestores, maxrestores;
    buttonstates(w, p, &minrestores, &maxrestores);
    bool restore = kind == 1 ? minrestores : kind == 2 && maxrestores;
    dock_tiptext(kind, restore, reinterpret_cast<const char16_t*>(name), wcslen(name), reinterpret_cast<char16_t*>(out));
}

// A pane's window closed unless it asks to stay.
void closepane(HWND w, int32_t context) {
    if (SendMessageW(w, DM_KEEPOPEN, WPARAM(context), 0)) return;
    HWND parent = GetParent(w);
    wchar_t cls[16] = {};
    if (parent) GetClassNameW(parent, cls, 16);
    // an MDI child goes through its client, which then activates the next
    if (!_wcsicmp(cls, L"MDICLIENT")) SendMessageW(parent, WM_MDIDESTROY, WPARAM(w), 0);
    else DestroyWindow(w);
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
    // a free-standing pane's place is the framework's, not its frame's setting
    if (!parent && rec->name) {
        char16_t setting[64];
        frame_rectsetting(reinterpret_cast<const char16_t*>(rec->name), setting, 64);
        frame_store(setting, u"");
    }
    if (pl->edge >= 0) rec->flags = (rec->flags & ~PF_VERTCAPTION) | dock_edgeflag(pl->edge);
    style |= uint32_t(pl->style);
    bool kept = cur && GetParent(cur) == parent && (style & WS_CHILD);
    HWND w = kept ? cur : makewindow(cur, rec, parent, style, pl);
    if (!w || w == HWND(-1)) return w;
    if (DockPane* own = paneof(w)) rec = own;
    *rec->slot = w;
    if (!kept) {
        rec->flags &= ~PF_OWNEDGE;   // a new window's own style says whether it gets one
        dock_attach(w, rec);
        if (cur) {
            // the old window's chain loses the focus, the new one's gains it
            DockFocus f{w, cur, nullptr};
            notifyfocus(cur, 0, &f);
            f.menu = nullptr;
            notifyfocus(w, 1, &f);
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
    // only while ours is still the outermost: a procedure put on later (or one
    // that took itself off beneath ours) keeps the chain it made
    WNDPROC now = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    if (WNDPROC old = oldpaneproc(w); old && now == dock_paneproc) SetWindowLongPtrW(w, GWLP_WNDPROC, LONG_PTR(old));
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
    p->flags &= ~PF_OWNEDGE;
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
               c == overlay_window() || !wcscmp(cls, L"CompatWindowDesktopReplacement");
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

HMENU loaddockermenu() { return LoadMenuW(GetModuleHandleW(nullptr), L"DockerMenu"); }

bool hasdockeritems(HMENU m) { return GetMenuState(m, DC_UNDOCK, MF_BYCOMMAND) != UINT(-1); }

// The docker items of menu m checked, named and enabled for pane w.
void setupmenu(HWND w, DockPane* p, HMENU m) {
    if (!hasdockeritems(m)) return;
    CheckMenuItem(m, DC_DOCKABLE, MF_BYCOMMAND | (p->flags & PF_DOCKABLE ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(m, DC_ABOVESESSION, MF_BYCOMMAND | (p->flags & PF_ABOVESESSION ? MF_CHECKED : MF_UNCHECKED));
    bool isdocked = docked(p) && is_childwindow(w);
    UINT enabled = MF_BYCOMMAND | (isdocked ? MF_ENABLED : MF_GRAYED);
    if (p->flags & PF_MDICHILD)
        DeleteMenu(m, DC_CAPTION, MF_BYCOMMAND);
    else if (GetMenuState(m, DC_CAPTION, MF_BYCOMMAND) != UINT(-1))
        ModifyMenuW(m, DC_CAPTION, enabled | MF_STRING, DC_CAPTION,
                    p->flags & PF_HIDECAPTION ? L"S&how Caption" : L"&Hide Caption");
    EnableMenuItem(m, DC_UNDOCK, enabled);
    uint32_t state = 0;
    bool known = isdocked && sendprivate(GetParent(w), SM_PANEFLAGS, WPARAM(w), LPARAM(&state));
    bool restore = known ? (state & 0x180) != 0 : IsZoomed(w) || IsIconic(w);
    bool minimise = known ? !dock_ownside(state) : !IsIconic(w);
    bool maximise = known ? !dock_otherside(state) : !IsZoomed(w);
    EnableMenuItem(m, SC_RESTORE, MF_BYCOMMAND | (restore ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(m, SC_MINIMIZE, MF_BYCOMMAND | (minimise ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(m, SC_MAXIMIZE, MF_BYCOMMAND | (maximise ? MF_ENABLED : MF_GRAYED));
}

// A request for the docker menu: the pane may choose a context or cancel.
void requestmenu(HWND w, DockPane* p, bool keyboard) {
    int32_t context = -1;
    POINT pt;
    GetCursorPos(&pt);
    if (SendMessageW(w, DM_CHOOSECONTEXT, WPARAM(&context), MAKELPARAM(pt.x, pt.y)) == -1) return;
    DockMenuRequest q{keyboard, int32_t(p->flags), context};
    SendMessageW(w, DM_CONTEXTMENU, 0, LPARAM(&q));
}

// A top-level window's menu bar becomes menu when it differs; a pane
// without a menu leaves the bar as it is.
LRESULT setmenubar(HWND w, HMENU menu) {
    if (is_childwindow(w) || !menu) return 0;
    if (GetMenu(w) != menu) {
        SetMenu(w, menu);
        DrawMenuBar(w);
    }
    return 1;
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
        sendlimits(w, p);
        return 1;
    }
    case DM_LAYOUT: layoutclient(w, p); return 1;
    case DM_PAINTCAPTION:
    case DM_BUTTONS:
        if (framed(w, p)) paintcaption(w, p);
        return 1;
    case DM_PANEOFMENU:
        if (lp && reinterpret_cast<HMENU>(wp) == p->menu) *reinterpret_cast<HWND*>(lp) = w;
        return 1;
    case DM_TOCONTAINER: return docked(p) && is_childwindow(w) ? sendprivate(GetParent(w), SM_PANESIZE, wp, lp) : 0;
    case DM_CONTAINER: return docked(p) ? LRESULT(GetParent(w)) : 0;
    case DM_SETCLIENT:
        p->client = reinterpret_cast<HWND>(wp);
        if (lp) layoutclient(w, p);
        return 1;
    case DM_FLOATPLACE:
        if (auto* pl = reinterpret_cast<DockPlacement*>(lp)) {
            if (!savedplacement(p, pl)) pl->rect = winrect(DOCK_FLOATDEFAULT);
            return 1;
        }
        return 0;
    case DM_MENU: return LRESULT(p->menu);
    case DM_SHOWCAPTION:
        p->flags = lp ? p->flags & ~PF_HIDECAPTION : p->flags | PF_HIDECAPTION;
        reframe(w, p);
        return 1;
    case DM_BEFORESHOW:
        // the pane's own commands in its system menu, once
        if (GetWindowLongPtrW(w, GWL_STYLE) & WS_SYSMENU)
            if (HMENU sys = GetSystemMenu(w, FALSE); sys && !hasdockeritems(sys)) dock_addmenuitems(w, sys);
        if (docked(p) && is_childwindow(w)) {
            // the framework draws the client edge itself, inside the caption
            LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
            if (!(p->flags & PF_NOCAPTION) && (ex & WS_EX_CLIENTEDGE)) {
                SetWindowLongPtrW(w, GWL_EXSTYLE, ex & ~LONG_PTR(WS_EX_CLIENTEDGE));
                p->flags |= PF_OWNEDGE;
                SetWindowPos(w, nullptr, 0, 0, 0, 0,
                             SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            sendlimits(w, p);
            maketips(w, p);
        }
        return 0;
    case DM_LIMITS: sendlimits(w, p); return 1;
    case DM_SAVEPLACE:
        saveplacement(w, p);
        dock_saveflags(p->key, p->flags);
        return 1;
    case DM_SAVENOW: saveplacement(w, p); return 1;
    case DM_STOREFLAGS:
    case DM_STOREFLAGS2: dock_saveflags(uint32_t(lp), uint32_t(wp)); return 1;
    case DM_OWNEDGE: return p->flags & PF_OWNEDGE;
    case DM_ADDITEMS: return dock_addmenuitems(w, reinterpret_cast<HMENU>(wp));
    case DM_REMOVEITEMS: dock_removemenuitems(reinterpret_cast<HMENU>(wp), p->flags); return 1;
    case DM_CONTEXTMENU:
        if ((p->flags & PF_NOMENU) || !lp) return 0;
        return dock_contextmenu(w, reinterpret_cast<const DockMenuRequest*>(lp));
    case DM_RESTORE: {
        if ((p->flags & PF_MDICHILD) && IsIconic(w)) {
            SendMessageW(GetParent(w), WM_MDIRESTORE, WPARAM(w), 0);
            return 0;
        }
        uint32_t state = splitstate(w, p);
        uint32_t own = dock_ownside(state);
        if (own) dock_collapse(w, 0, 0, SC_RESTORE);
        return own;
    }
    case DM_ACTIVATE:
        SendMessageW(w, DM_RESTORE, 0, 0);
        SetFocus(w);
        return 1;
    case DM_FOCUS: {
        auto* f = reinterpret_cast<DockFocus*>(lp);
        if (!f) return 0;
        if (!f->menu) f->menu = p->menu;
        if (wp && !docked(p)) SendMessageW(w, DM_MENUBAR, 0, LPARAM(f->menu));
        auto within = [w](HWND x) { return x && (x == w || IsChild(w, x)); };
        if (within(f->gaining) != within(f->losing)) PostMessageW(w, DM_PAINTCAPTION, 0, 0);
        return 0;
    }
    case DM_MENUBAR: return setmenubar(w, reinterpret_cast<HMENU>(lp));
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

// The window that owns the frame's menu bar above container: from the
// focus up to its top-level window, the first whose menu that bar is; null
// when there is none or it is the container itself.
HWND menuowner(HWND container) {
    HMENU bar = GetMenu(GetAncestor(container, GA_ROOT));
    if (!bar) return nullptr;
    for (HWND at = GetFocus(); at; at = is_childwindow(at) ? GetParent(at) : nullptr)
        if (reinterpret_cast<HMENU>(sendprivate(at, DM_MENU, 0, 0)) == bar) return at == container ? nullptr : at;
    return nullptr;
}

// Set while a menu message is forwarded: a pane that hands it on to its
// parent does not get it back.
bool forwarding;

LRESULT forwardmenu(HWND owner, UINT msg, WPARAM wp, LPARAM lp) {
    forwarding = true;
    LRESULT r = SendMessageW(owner, msg, wp, lp);
    forwarding = false;
    return r;
}

bool windowlistid(UINT id) { return id >= DC_WINDOWLIST && id <= DC_WINDOWLISTEND; }

// The pane an owner-drawn window-list item shows (its item data), or null.
HWND listedpane(ULONG_PTR data) {
    auto w = reinterpret_cast<HWND>(data);
    return w && IsWindow(w) && paneof(w) ? w : nullptr;
}

// An owner-drawn item's text in the session's APL font on dc: its size.
SIZE listtext(HDC dc, HWND pane, wchar_t* text, int cap) {
    GetWindowTextW(pane, text, cap);
    SIZE z{};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &z);
    return z;
}

bool measurelisted(HWND w, MEASUREITEMSTRUCT* mi) {
    HWND pane = mi && mi->CtlType == ODT_MENU && windowlistid(mi->itemID) ? listedpane(mi->itemData) : nullptr;
    if (!pane) return false;
    HDC dc = GetDC(w);
    HGDIOBJ was = aplfonts[0] ? SelectObject(dc, aplfonts[0]) : nullptr;
    wchar_t text[256];
    SIZE z = listtext(dc, pane, text, 256);
    if (was) SelectObject(dc, was);
    ReleaseDC(w, dc);
    mi->itemWidth = UINT(z.cx + 24);
    mi->itemHeight = UINT(z.cy);
    return true;
}

// The item in the highlight colours when selected, else the menu's; its
// text from dpi(20) pixels, the check mark a quarter of its width in.
bool drawlisted(const DRAWITEMSTRUCT* di) {
    HWND pane = di && di->CtlType == ODT_MENU && windowlistid(di->itemID) ? listedpane(di->itemData) : nullptr;
    if (!pane) return false;
    bool selected = di->itemState & ODS_SELECTED;
    HDC dc = di->hDC;
    RECT r = di->rcItem;
    COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF ink = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    HGDIOBJ was = aplfonts[0] ? SelectObject(dc, aplfonts[0]) : nullptr;
    wchar_t text[256];
    listtext(dc, pane, text, 256);
    int oldmode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldink = SetTextColor(dc, ink), oldback = SetBkColor(dc, back);
    RECT t = r;
    t.left += dpi_scale(20);
    DrawTextW(dc, text, -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (di->itemState & ODS_CHECKED)
        if (HBITMAP check = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_CHECK))) {
            BITMAP bm{};
            GetObjectW(check, sizeof bm, &bm);
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, check);
            // a monochrome mark: its set bits take the background, its clear ones the ink
            BitBlt(dc, r.left + bm.bmWidth / 4, r.top + (r.bottom - r.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight,
                   mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
            DeleteObject(check);
        }
    SetBkColor(dc, oldback);
    SetTextColor(dc, oldink);
    SetBkMode(dc, oldmode);
    if (was) SelectObject(dc, was);
    return true;
}

// Alt+=: the docker menu of the pane that holds the focus, asked for by
// post so that it opens once the menu bar's loop has ended.
bool keyboardmenu() {
    HWND at = GetFocus();
    while (at && !paneof(at)) at = is_childwindow(at) ? GetParent(at) : nullptr;
    if (!at) return false;
    auto* q = static_cast<DockMenuRequest*>(malloc(sizeof(DockMenuRequest)));
    if (!q) return false;
    *q = {1, int32_t(paneof(at)->flags), -1};
    uintptr_t number = requestadd(RQ_DOCKMENU, q);
    if (number && PostMessageW(at, DM_CONTEXTMENU, DM_BYNUMBER, LPARAM(number))) return true;
    if (number) requesttake(RQ_DOCKMENU, number);
    free(q);
    return false;
}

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

void dock_reminder(HWND w) {
    ConfirmRecord remember{L"SaveSessionReminder", nullptr, nullptr, false, 0};
    gui_msgbox(w, L"You must save your session file for this change to be remembered.", L"Quorel Vessa-64", MB_OK,
               IDOK, &remember);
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
    case DC_DOCKABLE:
        p->flags ^= PF_DOCKABLE;
        dock_saveflags(p->key, p->flags);
        dock_reminder(w);
        return 1;
    case DC_ABOVESESSION: {
        p->flags ^= PF_ABOVESESSION;
        dock_saveflags(p->key, p->flags);
        dock_reminder(w);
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
    p->flags = dock_savedflags(p->key, p->flags);
    DockPlacement pl{};
    if (container) {
        RECT c;
        GetClientRect(container, &c);
        pl.rect = winrect(dock_edgerect(dockrect(c), p->edge));
        if (container != GetDesktopWindow()) MapWindowPoints(container, HWND_DESKTOP, reinterpret_cast<POINT*>(&pl.rect), 2);
        pl.edge = p->edge;
    } else {
        pl.edge = DE_NOEDGE;
        if (!savedplacement(p, &pl)) pl.rect = winrect(DOCK_FLOATDEFAULT);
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
        collapsed = dock_ownside(s);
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
    return dock_ownside(s) != 0;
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

namespace {

// Focus tracking: the gaining window's chain hears it, then the losing one's.
// No window is activated while an object's window is being made: the
// object's code shows and activates it when it is complete.
LRESULT CALLBACK cbtproc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_SETFOCUS) announcefocus(reinterpret_cast<HWND>(wp), reinterpret_cast<HWND>(lp));
    if (code == HCBT_ACTIVATE && win_creatingwindow()) return 1;
    return CallNextHookEx(cbthook, code, wp, lp);
}

// Ctrl+Tab between docked panes, on a first key-down only.
LRESULT CALLBACK keyproc(int code, WPARAM wp, LPARAM lp) {
    bool first = !(lp & 0xC0000000);
    if (code == HC_ACTION && wp == VK_TAB && first && GetKeyState(VK_CONTROL) < 0 &&
        dock_ctrltab(GetFocus(), GetKeyState(VK_SHIFT) < 0))
        return 1;
    return CallNextHookEx(keyhook, code, wp, lp);
}

// The registry place of pane record p: the window-list item's offset.
int32_t registryplace(const DockPane* p) {
    int32_t n = 0;
    for (DockPane* at = registry; at; at = at->next, n++)
        if (at == p) return n;
    return -1;
}

struct ListWalk {
    HMENU menu;
    int32_t added;
};
intptr_t countlisted(HWND c, void* data) {
    if (!(paneof(c)->flags & PF_UNLISTED)) ++*static_cast<int32_t*>(data);
    return 0;
}
// One pane of a container's window list, its own listed panes in a submenu.
intptr_t listpane(HWND c, void* data) {
    auto* walk = static_cast<ListWalk*>(data);
    DockPane* p = paneof(c);
    wchar_t text[256];
    if (GetWindowTextW(c, text, 256) <= 0) return 0;
    int32_t inner = 0;
    dock_forchildren(c, countlisted, &inner);
    if (inner) {
        ListWalk sub{CreatePopupMenu(), 0};
        if (!sub.menu) return 0;
        dock_forchildren(c, listpane, &sub);
        AppendMenuW(walk->menu, MF_POPUP | MF_STRING, UINT_PTR(sub.menu), text);
        walk->added++;
        return 0;
    }
    if (p->flags & PF_UNLISTED) return 0;
    UINT id = UINT(int32_t(DC_WINDOWLIST) + registryplace(p));
    UINT checked = focusinside(c) ? MF_CHECKED : MF_UNCHECKED;
    if (p->flags & PF_OWNERDRAWN) AppendMenuW(walk->menu, MF_OWNERDRAW | checked, id, reinterpret_cast<LPCWSTR>(c));
    else AppendMenuW(walk->menu, MF_STRING | checked, id, text);
    walk->added++;
    return 0;
}

}  // namespace

void dock_init() {
    buttonw = buttonh = dpi_scale_always(16);
    toolborder = dpi_scale(2);
    captionheight = GetSystemMetrics(SM_CYCAPTION);
    if (!cbthook) cbthook = SetWindowsHookExW(WH_CBT, cbtproc, nullptr, GetCurrentThreadId());
    if (!keyhook) keyhook = SetWindowsHookExW(WH_KEYBOARD, keyproc, nullptr, GetCurrentThreadId());
}

namespace {

HWND createstatus(uint32_t, const DockCreateParams* p) {
    return status_create(p->x, p->y, p->width, p->height, p->parent, p->style);
}

HWND createspy(uint32_t, const DockCreateParams* p) {
    return spy_create(p->x, p->y, p->width, p->height, p->parent, p->style);
}

// A menu from the resource library, or null without one.
HMENU librarymenu(const wchar_t* name) { return reslibrary ? LoadMenuW(reslibrary, name) : nullptr; }

}  // namespace

void dock_definepanes() {
    struct Row {
        uint32_t key;
        const wchar_t* name;
        int32_t edge;
        uint32_t flags;
        DockCreate create;
        const wchar_t* menu;   // in the resource library; the Explorer's is the executable's 1203
    } rows[] = {
        {PANE_LANGUAGEBAR, L"LanguageBar", 0, 0x0080104E, langbar_create, nullptr},
        {PANE_EXPLORER, L"Explorer", 0, 0x0000007E, explorer_create, MAKEINTRESOURCEW(1203)},
        {PANE_DEBUGGER, L"Debugger", 9, 0x0040007E, debugger_pane, L"DebuggerMenu"},
        {PANE_SISTACK, L"SIstack", 6, 0x0000007F, sistack_pane, nullptr},
        {PANE_THREADS, L"Threads", 12, 0x0000007F, threads_pane, nullptr},
        {PANE_TOKENPOOL, L"Token Pool", 12, 0x0000007F, tpool_pane, nullptr},
        {PANE_EDITOR, L"Editor", 12, 0x0000007F, editor_dockcreate, nullptr},
        {PANE_STATUS, L"Status", 0, 0x0040007E, createstatus, L"StatusMenu"},
        {PANE_SPY, L"Spy", 0, 0x0000007E, createspy, L"SpyMenu"},
    };
    for (const Row& r : rows) {
        bool fresh = !dock_findkey(r.key);
        if (!dock_define(nullptr, r.name, r.create, r.key, r.flags, r.edge) || !fresh || !r.menu) continue;
        dock_findkey(r.key)->menu =
            r.key == PANE_EXPLORER ? LoadMenuW(GetModuleHandleW(nullptr), r.menu) : librarymenu(r.menu);
    }
}

namespace {

bool readplacement(void* window, int32_t rect[4], int32_t* state) {
    auto w = static_cast<HWND>(window);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    if (!w || is_childwindow(w) || !GetWindowPlacement(w, &wp)) return false;
    const RECT& r = wp.rcNormalPosition;
    rect[0] = r.left, rect[1] = r.top, rect[2] = r.right, rect[3] = r.bottom;
    LONG style = GetWindowLongW(w, GWL_STYLE);
    *state = (style & WS_MAXIMIZE ? 1 : 0) + (style & WS_MINIMIZE ? 2 : 0);
    return true;
}

size_t getlayout(void* window, uint8_t** bytes) {
    DockHost* h = dockhost_of(static_cast<HWND>(window));
    uint8_t* blob = nullptr;
    size_t n = h ? split_save(h, &blob) : 0;
    *bytes = n ? static_cast<uint8_t*>(std::malloc(n)) : nullptr;
    if (*bytes) std::memcpy(*bytes, blob, n);
    if (blob) splitops.release(blob);
    return *bytes ? n : 0;
}

void setlayout(void* window, const uint8_t* bytes, size_t n) {
    if (DockHost* h = dockhost_of(static_cast<HWND>(window))) split_restore(h, bytes, n);
}

void reapplypane(uint32_t key, uint32_t bits) {
    DockPane* p = dock_findkey(key);
    if (!p) return;
    p->flags = (p->flags & ~uint32_t(PIF_SESSIONBITS)) | (bits & PIF_SESSIONBITS);
    if (*p->slot) reframe(*p->slot, p);
}

// The keys of the panes lying directly in w that are no live GUI object's
// number, added to keys (room for cap) after the n there.
size_t strayedpanes(HWND w, uint32_t* keys, size_t n, size_t cap) {
    for (HWND c = w ? GetWindow(w, GW_CHILD) : nullptr; c && n < cap; c = GetWindow(c, GW_HWNDNEXT))
        if (DockPane* p = paneof(c); p && !dock_isobject(p->key)) keys[n++] = p->key;
    return n;
}

// The window of the pane a restored layout names by its key, placed at r
// (the host's client coordinates; flags 4 side by side).
SplitWin windowfor(SplitWin host, intptr_t identity, const SplitRect& r, uint32_t flags) {
    const RECT at{r.left, r.top, r.right, r.bottom};
    return dock_placeat(static_cast<HWND>(host), uint32_t(identity), &at, int32_t(flags));
}

}  // namespace

void dock_install() {
    placesvc = {readplacement, getlayout, setlayout, reapplypane};
    splitops.windowfor = windowfor;
}

void dock_resetdocking() {
    // gathered first: floating a pane closes its docked window
    uint32_t keys[64];
    size_t n = strayedpanes(sessionform, keys, 0, 64);
    if (sessionwindow != sessionform) n = strayedpanes(sessionwindow, keys, n, 64);
    for (size_t i = 0; i < n; i++) dock_show(nullptr, keys[i], nullptr);
    regdelwindowrects();
    dock_savedreset();
}

void dock_start() {
    dock_init();
    dock_makefonts();
    dock_definepanes();
    std::atexit(dock_exit);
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
    HHOOK* hooks[2] = {&cbthook, &keyhook};
    for (HHOOK* h : hooks)
        if (*h) UnhookWindowsHookEx(*h), *h = nullptr;
}

int dock_contextmenu(HWND w, const DockMenuRequest* q) {
    DockPane* p = paneof(w);
    if (!p || !q || devpreviewprocess()) return 0;
    p->context = q->context;
    HMENU bar = loaddockermenu();
    HMENU m = bar ? GetSubMenu(bar, 0) : nullptr;
    if (!m) {
        if (bar) DestroyMenu(bar);
        return 0;
    }
    if (p->flags & PF_NOHIDEITEM) DeleteMenu(m, DC_CAPTION, MF_BYCOMMAND);
    if (p->flags & PF_NOABOVEITEM) DeleteMenu(m, DC_ABOVESESSION, MF_BYCOMMAND);
    POINT at;
    RECT r;
    if (q->keyboard && GetWindowRect(w, &r)) at = {r.left, r.top};
    else GetCursorPos(&at);
    UINT flags = TPM_RIGHTBUTTON;
    SendMessageW(w, DM_MENUFLAGS, WPARAM(&flags), LPARAM(m));
    setupmenu(w, p, m);
    // the choice comes back here: the pane's own command numbers may mean other things
    UINT chosen = UINT(TrackPopupMenu(m, flags | TPM_RETURNCMD, at.x, at.y, 0, w, nullptr));
    DestroyMenu(bar);
    if (chosen >= DC_DOCKABLE && chosen <= DC_UNDOCK) SendMessageW(w, WM_COMMAND, chosen, 0);
    else if (chosen) SendMessageW(w, WM_SYSCOMMAND, chosen, 0);
    return 1;
}

int dock_addmenuitems(HWND w, HMENU menu) {
    DockPane* p = paneof(w);
    HMENU bar = p && menu ? loaddockermenu() : nullptr;
    HMENU m = bar ? GetSubMenu(bar, 0) : nullptr;
    int added = 0;
    bool past = false;   // the pane part follows the submenu's separator
    for (int i = 0, n = m ? GetMenuItemCount(m) : 0; i < n; i++) {
        UINT id = GetMenuItemID(m, i);
        if (!past) {
            past = GetMenuState(m, UINT(i), MF_BYPOSITION) & MF_SEPARATOR;
            continue;
        }
        if ((id == DC_CAPTION && (p->flags & PF_NOHIDEITEM)) || (id == DC_ABOVESESSION && (p->flags & PF_NOABOVEITEM)))
            continue;
        if (!added) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr), added++;
        wchar_t text[64];
        GetMenuStringW(m, UINT(i), text, 64, MF_BYPOSITION);
        AppendMenuW(menu, MF_STRING, id, text);
        added++;
    }
    if (bar) DestroyMenu(bar);
    return added;
}

void dock_removemenuitems(HMENU menu, uint32_t flags) {
    for (int32_t k = dock_menuitemcount(flags); k > 0 && GetMenuItemCount(menu) > 0; k--)
        DeleteMenu(menu, UINT(GetMenuItemCount(menu) - 1), MF_BYPOSITION);
}

bool dock_ctrltab(HWND focus, bool backwards) {
    for (HWND at = focus; at; at = is_childwindow(at) ? GetParent(at) : nullptr) {
        DockPane* p = paneof(at);
        if (!p || !docked(p) || !is_childwindow(at)) continue;
        if (SendMessageW(at, DM_OWNCTRLTAB, 0, 0)) return false;
        HWND container = GetParent(at);
        auto next = reinterpret_cast<HWND>(sendprivate(container, SM_PREVWINDOW, backwards, LPARAM(at)));
        if (!next || next == container || !IsWindow(next)) return false;
        SetFocus(next);
        return true;
    }
    return false;
}

void dock_windowmenu(HWND container, HMENU menu) {
    for (int i = GetMenuItemCount(menu); i-- > 0;) {
        UINT id = GetMenuItemID(menu, i);
        if (id != UINT(-1) && (id < DC_WINDOWLIST || id > DC_WINDOWLISTEND)) break;
        DeleteMenu(menu, UINT(i), MF_BYPOSITION);
    }
    int before = GetMenuItemCount(menu);
    AppendMenuW(menu, MF_SEPARATOR, DC_WINDOWLIST, nullptr);
    ListWalk walk{menu, 0};
    dock_forchildren(container, listpane, &walk);
    if (!walk.added) DeleteMenu(menu, UINT(before), MF_BYPOSITION);
}

size_t dock_captiontext(HWND w, wchar_t* out, size_t cap) {
    DockPane* p = paneof(w);
    RECT strip;
    if (cap) *out = 0;
    if (!p || !framed(w, p) || !captionstrip(w, p, &strip)) return 0;
    int32_t kinds[3], n;
    DockRect at[3];
    RECT t = textarea(captionflags(w, p), strip, kinds, at, &n);
    HDC dc = GetWindowDC(w);
    HGDIOBJ was = SelectObject(dc, captionfont(w, captionflags(w, p), focusinside(w)));
    size_t m = fitcaption(w, captionflags(w, p), dc, t, out, cap);
    SelectObject(dc, was);
    ReleaseDC(w, dc);
    return m;
}

void dock_drag(HWND w, uint32_t key, int32_t context) {
    if (drag.state == 1 || SendMessageW(w, DM_DRAGSTART, WPARAM(context), LPARAM(key)) == -1) return;
    // the outline is drawn on the screen, or over a composed desktop on the overlay
    HDC dc = overlay_getdc();
    if (!dc) return;
    drag = {};
    drag.dc = dc;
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
    overlay_releasedc(drag.dc);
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
    if (p && msg == DM_CONTEXTMENU && wp == DM_BYNUMBER) {
        // a posted request carries the number of its record, whichever loop
        // dispatches it: never read as a pointer
        auto* q = static_cast<DockMenuRequest*>(requesttake(RQ_DOCKMENU, uintptr_t(lp)));
        if (!q) return pass();
        DockMenuRequest copy = *q;
        free(q);
        return sendprivate(w, DM_CONTEXTMENU, 0, LPARAM(&copy));
    }
    if (!p || refused(msg)) return pass();
    switch (msg) {
    case WM_NCCALCSIZE: {
        if (toolframe(w, p)) {
            // the whole frame is ours: a thin border, the caption above the client
            RECT* c = !lp ? nullptr : wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc : reinterpret_cast<RECT*>(lp);
            if (c && !IsZoomed(w)) {
                InflateRect(c, -toolborder, -toolborder);
                c->top = std::min(c->top + cycaption(), c->bottom);
                c->right = std::max(c->right, c->left);
            }
            return 0;
        }
        LRESULT r = pass();
        if (drawscaption(w, p) && lp) {
            RECT* c = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc : reinterpret_cast<RECT*>(lp);
            *c = winrect(dock_lesscaption(dockrect(*c), p->flags, thickness(p)));
            if (p->flags & PF_OWNEDGE) InflateRect(c, -2, -2);
        }
        return r;
    }
    case WM_NCPAINT: {
        // the default would draw a window frame over a tool frame's own
        LRESULT r = toolframe(w, p) ? 0 : pass();
        if (framed(w, p)) {
            paintcaption(w, p);
            if (p->flags & PF_OWNEDGE) paintedge(w, p);
        }
        return r;
    }
    case WM_NCHITTEST:
        if (framed(w, p)) {
            LRESULT h = hittest(w, p, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (h != HTNOWHERE) return h;
        }
        return pass();
    case WM_NCLBUTTONDOWN:
        if (!framed(w, p)) return pass();
        if (wp == HTCAPTION && (p->flags & PF_DOCKABLE) && !IsIconic(w) && !IsZoomed(w)) {
            // a tool frame that did not start a drag moves as any window does,
            // unless the button already came up: the click is over
            if (dock_dragcaption(w) == 1 || drawscaption(w, p) || GetKeyState(VK_LBUTTON) >= 0) return 0;
        }
        if (wp == HTCLOSE || wp == HTMINBUTTON || wp == HTMAXBUTTON) return 0;
        return pass();
    case WM_NCLBUTTONUP:
        if (framed(w, p) && (wp == HTCLOSE || wp == HTMINBUTTON || wp == HTMAXBUTTON)) {
            bool own, sibling;
            buttonstates(w, p, &own, &sibling);
            if (toolframe(w, p)) sibling = IsZoomed(w);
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
    case WM_WINDOWPOSCHANGING: {
        LRESULT r = pass();
        auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
        if (pos && toolframe(w, p) && IsZoomed(w)) {
            // a maximised tool frame fills its parent's client area
            RECT area;
            GetClientRect(GetAncestor(w, GA_PARENT), &area);
            pos->x = pos->y = 0, pos->cx = area.right, pos->cy = area.bottom;
        }
        return r;
    }
    case WM_NCACTIVATE: {
        if (!toolframe(w, p) || !IsWindowVisible(w)) return pass();
        // the default draws a window caption of its own: it is held back
        // (pending painting done first, as suspending drops it), then ours is drawn
        UpdateWindow(w);
        SendMessageW(w, WM_SETREDRAW, FALSE, 0);
        LRESULT r = pass();
        SendMessageW(w, WM_SETREDRAW, TRUE, 0);
        paintcaption(w, p);
        return r;
    }
    case WM_SIZE: {
        LRESULT r = pass();
        layoutclient(w, p);
        saveplacement(w, p);
        return r;
    }
    case WM_MOVE: {
        LRESULT r = pass();
        saveplacement(w, p);
        return r;
    }
    case DM_SAVENOW: saveplacement(w, p); return pass();
    case DM_SETMENU:
        if (!lp || !privatemessageallowed()) return pass();
        p->menu = *reinterpret_cast<HMENU*>(lp);
        refreshmenus();
        return 0;
    case DM_CAPTIONSHARE: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r || !privatemessageallowed()) return pass();
        if (drawscaption(w, p)) {
            // the caption's side and thickness, as the client area loses them
            DockRect unit = dock_lesscaption({0, 0, 0, 0}, p->flags, thickness(p));
            r->left -= unit.left, r->top -= unit.top, r->right -= unit.right, r->bottom -= unit.bottom;
        }
        return docked(p) && is_childwindow(w);
    }
    case DM_FRAMEMENUS: {
        bool isdocked = docked(p) && is_childwindow(w);
        if (isdocked) refreshmenus();
        return isdocked;
    }
    case WM_MOUSEACTIVATE: {
        // a click into the pane shows its menu before the focus moves; a
        // nested pane's own notice comes last, after its outer pane's
        LRESULT r = pass();
        announcefocus(w, GetFocus());
        return r;
    }
    case WM_NOTIFY: {
        auto* di = reinterpret_cast<NMTTDISPINFOW*>(lp);
        auto tip = reinterpret_cast<HWND>(window_prop_get(w, WP_DOCKTIP));
        if (!di || !tip || di->hdr.hwndFrom != tip || di->hdr.code != TTN_GETDISPINFOW) return pass();
        tiptext(w, p, int32_t(di->hdr.idFrom), di->szText);
        di->lpszText = di->szText;
        return 0;
    }
    case WM_NCRBUTTONDOWN:
        // a right click inside a nested pane is that pane's
        if (!drawscaption(w, p)) return pass();
        requestmenu(w, p, false);
        return 0;
    case WM_CONTEXTMENU: {
        if (HWND from = reinterpret_cast<HWND>(wp); from != w && paneof(from)) return pass();
        LRESULT r = pass();
        if (!r) requestmenu(w, p, lp == -1);
        return r;
    }
    case DM_MENUREQUEST:
    case DM_MENUREQUEST2: requestmenu(w, p, false); return 0;
    case WM_INITMENUPOPUP: {
        LRESULT r = pass();
        // the system menu of a docked window is its own
        if (!(HIWORD(lp) && docked(p))) setupmenu(w, p, reinterpret_cast<HMENU>(wp));
        return r;
    }
    case WM_DESTROY: {
        if (*p->slot == w) *p->slot = nullptr;
        HWND parent = GetParent(w);
        if (parent && docked(p)) {
            sendprivate(parent, SM_REMOVEPANE, 0, LPARAM(w));
            sendprivate(parent, DM_LAYOUT, 0, 0);
        }
        window_prop_delete(w, WP_DOCKTIP);   // the tooltip window goes with its entry
        LRESULT r = pass();
        detach(w);
        return r;
    }
    default: break;
    }
    if (!guarded(msg) && msg != DM_SPLITTURNED && msg != DM_BUTTONS) return pass();
    // the window's own answer stands; the framework acts when it gives 0
    LRESULT own = pass();
    return own ? own : paneprivate(w, p, msg, wp, lp);
}

// The GUI object a container keeps its split layout on: its window's or its
// nearest ancestor's, else the Session object; and the key it keeps it
// under (0 for the session's own window).
int32_t layouthost(HWND w) {
    for (HWND a = w; a; a = GetParent(a))
        if (int32_t n = win_objectof(a)) return n;
    return gui_sessionobj();
}
int32_t layoutkey(HWND w, const DockContainer* c) { return w && (w == sessionwindow || w == sessionform) ? 0 : c->key; }

LRESULT dock_preview(HWND w, HWND pane, DockPlacement* pl) {
    const DockContainer* c = containerof(w);
    if (!c) return -1;
    POINT outline{pl->rect.left, pl->rect.top};
    pl->edge = DE_NOEDGE;
    if (dock_ismdichild(pane)) {
        // an MDI child keeps its size where the outline is, and only where its kind may dock
        if (!(c->flags & 8)) return -1;
        RECT now;
        GetWindowRect(pane, &now);
        pl->rect = {outline.x, outline.y, outline.x + now.right - now.left, outline.y + now.bottom - now.top};
        return 1;
    }
    if (!sendprivate(w, SM_HITTEST, WPARAM(pane), LPARAM(pl))) return -1;
    pl->rect = winrect(dock_edgerect(dockrect(pl->rect), pl->edge));
    SendMessageW(pane, DM_ADJUSTPREVIEW, WPARAM(pl->edge), LPARAM(&pl->rect));
    return 1;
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
        return r || !pl ? r : dock_preview(w, reinterpret_cast<HWND>(wp), pl);
    }
    case DM_CLIENT:
    case DM_CLIENT2: return LRESULT(c->client);
    case DM_SETCLIENT:
        c->client = reinterpret_cast<HWND>(wp);
        if (lp) sendprivate(w, SM_RELAYOUT, 0, 0);
        return 1;
    case DM_RELATIVES: return c->flags & 2 ? 1 : 0;
    case DM_RESTORELAYOUT: {
        LRESULT r = pass();
        if (!r) gui_loaddocklayout(layouthost(w), w, layoutkey(w, c));
        return r;
    }
    case SM_HOSTGOING:
    case DM_SAVEPLACE: {
        LRESULT r = pass();
        if (r) return r;
        gui_savedocklayout(layouthost(w), w, layoutkey(w, c));
        return 1;
    }
    case WM_COMMAND: {
        UINT id = LOWORD(wp);
        if (!is_childwindow(w) && windowlistid(id)) {
            DockPane* p = registry;
            for (UINT n = id - DC_WINDOWLIST; p && n; n--) p = p->next;
            if (p && *p->slot) sendprivate(*p->slot, DM_ACTIVATE, 0, 0);
            return 0;
        }
        // a menu or accelerator command outside the docker's own range is the
        // menu bar's owner's
        HWND owner = !lp && !forwarding && (id < 62490 || id > 62744) ? menuowner(w) : nullptr;
        return owner ? forwardmenu(owner, msg, wp, lp) : pass();
    }
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_ENTERIDLE: {
        HWND owner = forwarding || (msg == WM_INITMENUPOPUP && paneof(w)) ? nullptr : menuowner(w);
        return owner ? forwardmenu(owner, msg, wp, lp) : pass();
    }
    case WM_MEASUREITEM: return measurelisted(w, reinterpret_cast<MEASUREITEMSTRUCT*>(lp)) ? TRUE : pass();
    case WM_DRAWITEM: return drawlisted(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)) ? TRUE : pass();
    case WM_MENUCHAR:
        if (LOWORD(wp) == L'=' && keyboardmenu()) return MAKELRESULT(0, MNC_CLOSE);
        return pass();
    case WM_ACTIVATEAPP:
        // leaving the application: the focused pane's caption no longer shows the focus
        if (!wp)
            if (HWND focus = GetFocus()) {
                DockFocus f{nullptr, focus, nullptr};
                notifyfocus(focus, 0, &f);
            }
        return pass();
    case DM_FOCUS: {
        LRESULT r = pass();
        auto* f = reinterpret_cast<DockFocus*>(lp);
        if (r || !f) return r;
        if (!f->menu) f->menu = c->menu;
        if (wp && !is_childwindow(w)) SendMessageW(w, DM_MENUBAR, 0, LPARAM(f->menu));
        return 0;
    }
    case DM_MENUBAR: {
        LRESULT r = pass();
        return r ? r : setmenubar(w, reinterpret_cast<HMENU>(lp));
    }
    case DM_SETMENU:
        if (!lp || !privatemessageallowed()) return pass();
        c->menu = *reinterpret_cast<HMENU*>(lp);
        refreshmenus();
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
