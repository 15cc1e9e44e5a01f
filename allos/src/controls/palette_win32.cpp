// The colour palette pop-up.
#include "controls/palette_win32.h"

#include <commdlg.h>

#include <cstdlib>
#include <cstring>

#include "controls/palette.h"
#include "guiobj/coords.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/winprops.h"

HWND palettewindow;

namespace {

constexpr int32_t WP_PALETTE = 22;   // the pop-up's state in the window property store
constexpr int OTHERBUTTON = 1;
constexpr DWORD WANTSOTHER = 2;

struct PaletteState {
    PaletteGrid grid;
    int current;
    COLORREF* colours;   // the pop-up's own copy
    COLORREF* custom;
    bool other;
};

// The result, process-wide: one pop-up at a time.
COLORREF chosencolour;
bool chosen;

PaletteState* stateof(HWND w) { return reinterpret_cast<PaletteState*>(window_prop_get(w, WP_PALETTE)); }

void freestate(intptr_t v) {
    auto* s = reinterpret_cast<PaletteState*>(v);
    std::free(s->colours);
    std::free(s);
}

RECT widened(const PaletteGrid& g, int i) {
    PaletteRect r = palette_cellrect(g, i);
    return {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

void select(HWND w, PaletteState* s, int i) {
    if (i < 0 || i >= s->grid.count) return;
    RECT old = widened(s->grid, s->current), now = widened(s->grid, i);
    s->current = i;
    InvalidateRect(w, &old, FALSE);
    InvalidateRect(w, &now, FALSE);
}

void choose(HWND w, COLORREF c) {
    chosencolour = c;
    chosen = true;
    DestroyWindow(w);
}

void choosecurrent(HWND w, PaletteState* s) {
    if (s->current >= 0 && s->current < s->grid.count) choose(w, s->colours[s->current]);
}

void edge(HDC dc, RECT r, bool raised) {
    DrawEdge(dc, &r, raised ? BDR_RAISEDOUTER | BDR_RAISEDINNER : BDR_SUNKENOUTER | BDR_SUNKENINNER, BF_RECT);
}

void paint(HWND w, PaletteState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT client;
    GetClientRect(w, &client);
    edge(dc, client, true);
    for (int i = 0; i < s->grid.count; i++) {
        PaletteRect p = palette_cellrect(s->grid, i);
        if (p.right > client.right || p.bottom > client.bottom) continue;
        RECT r{p.left - 1, p.top - 1, p.right + 1, p.bottom + 1};
        if (i == s->current) {
            // two rings: dark outside, light inside
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FrameRect(dc, &in, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        } else {
            edge(dc, r, false);
        }
        RECT fill{p.left + 1, p.top + 1, p.right - 1, p.bottom - 1};
        HBRUSH b = CreateSolidBrush(s->colours[i]);
        FillRect(dc, &fill, b);
        DeleteObject(b);
    }
    if (s->other) {
        int y = client.bottom - coord_scalepx(32);
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HGDIOBJ was = SelectObject(dc, shadow);
        MoveToEx(dc, s->grid.gap, y, nullptr);
        LineTo(dc, client.right - s->grid.gap, y);
        SelectObject(dc, light);
        MoveToEx(dc, s->grid.gap, y + 1, nullptr);
        LineTo(dc, client.right - s->grid.gap, y + 1);
        SelectObject(dc, was);
        DeleteObject(shadow);
        DeleteObject(light);
    }
    EndPaint(w, &ps);
}

// The colour dialog over the pop-up: its OK chooses that colour.
BOOL palette_other(HWND popup, PaletteState* s) {
    HWND top = GetAncestor(GetWindow(popup, GW_OWNER), GA_ROOT);
    if (top) EnableWindow(top, FALSE);
    static COLORREF nocustom[16];
    CHOOSECOLORW c{};
    c.lStructSize = sizeof c;
    c.hwndOwner = popup;
    c.rgbResult = s->current >= 0 && s->current < s->grid.count ? s->colours[s->current] : 0;
    c.lpCustColors = s->custom ? s->custom : nocustom;
    c.Flags = CC_RGBINIT | CC_SOLIDCOLOR;
    BOOL ok = ChooseColorW(&c);
    if (ok) SendMessageW(popup, PM_PALCHOOSE, 0, LPARAM(c.rgbResult));
    if (top) EnableWindow(top, TRUE);
    return ok;
}

LRESULT CALLBACK palette_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    PaletteState* s = stateof(w);
    switch (msg) {
    case WM_CREATE: {
        auto* n = static_cast<PaletteState*>(std::calloc(1, sizeof(PaletteState)));
        if (!n) return -1;
        n->grid.width = n->grid.height = 16;
        n->grid.gap = 2;
        window_prop_set(w, WP_PALETTE, intptr_t(n), freestate);
        chosen = false;
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s) select(w, s, palette_hittest(s->grid, short(LOWORD(lp)), short(HIWORD(lp))));
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
        ClientToScreen(w, &p);
        HWND under = WindowFromPoint(p);
        if (under && under != w && GetParent(under) == w) {
            SendMessageW(w, WM_COMMAND, WPARAM(GetDlgCtrlID(under)), LPARAM(under));
        } else if (under == w && s) {
            int i = palette_hittest(s->grid, short(LOWORD(lp)), short(HIWORD(lp)));
            select(w, s, i);
            if (i >= 0 && i < s->grid.count) choosecurrent(w, s);
        } else {
            DestroyWindow(w);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        if (!s) return 0;
        bool shift = GetKeyState(VK_SHIFT) < 0;
        switch (wp) {
        case VK_RETURN: choosecurrent(w, s); return 0;
        case VK_ESCAPE: DestroyWindow(w); return 0;
        case VK_LEFT: select(w, s, palette_move(s->grid, s->current, PK_LEFT, shift)); return 0;
        case VK_RIGHT: select(w, s, palette_move(s->grid, s->current, PK_RIGHT, shift)); return 0;
        case VK_UP: select(w, s, palette_move(s->grid, s->current, PK_UP, shift)); return 0;
        case VK_DOWN: select(w, s, palette_move(s->grid, s->current, PK_DOWN, shift)); return 0;
        default: return 0;
        }
    }
    case WM_SYSKEYDOWN:
        if (s && wp == VK_UP) {
            choosecurrent(w, s);
            return 0;
        }
        if (wp == 'O') {
            PostMessageW(w, WM_COMMAND, OTHERBUTTON, 0);
            return 0;
        }
        break;
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        if (LOWORD(wp) == OTHERBUTTON && s) {
            ReleaseCapture();
            if (!palette_other(w, s) && IsWindow(w)) SetCapture(w);
        }
        return 0;
    case WM_PAINT:
        if (s) paint(w, s);
        else ValidateRect(w, nullptr);
        return 0;
    case WM_DESTROY:
        window_prop_clear(w);
        if (GetCapture() == w) ReleaseCapture();
        if (palettewindow == w) palettewindow = nullptr;
        return 0;
    case PM_PALCOLOURS:
        // a pointer from another thread or a post is not followed
        if (!s || !privatemessageallowed() || !lp) return 0;
        if (COLORREF* copy = static_cast<COLORREF*>(std::malloc((wp ? wp : 1) * sizeof(COLORREF)))) {
            std::memcpy(copy, reinterpret_cast<const COLORREF*>(lp), wp * sizeof(COLORREF));
            std::free(s->colours);
            s->colours = copy;
            s->grid.count = int(wp);
        }
        return 0;
    case PM_PALGRID:
        if (s) s->grid.columns = int(wp), s->grid.rows = int(lp);
        return 0;
    case PM_PALGAP:
        if (s) s->grid.gap = int(lp);
        return 0;
    case PM_PALSIZE:
        if (s) s->grid.width = int(wp), s->grid.height = int(lp);
        return 0;
    case PM_PALCHOOSE:
        choose(w, COLORREF(lp));
        return 0;
    case PM_PALCURRENT:
        if (!s) return 0;
        for (int i = 0; i < s->grid.count; i++)
            if ((s->colours[i] & 0xFFFFFF) == (COLORREF(lp) & 0xFFFFFF)) {
                select(w, s, i);
                break;
            }
        return 0;
    case PM_PALCUSTOM:
        if (s && privatemessageallowed()) s->custom = reinterpret_cast<COLORREF*>(lp);
        return 0;
    default: break;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

bool registered() {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), classname(L"QuorelPalette"), &c)) return true;
    return registerclass(L"QuorelPalette", CS_DBLCLKS, palette_proc, 0, nullptr, nullptr,
                         reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr, true);
}

}  // namespace

int palette_popup(PaletteRequest* r) {
    if (!registered() || r->count <= 0 || r->columns <= 0 || !r->colours) return 0;
    int rows = palette_rows(r->count, r->columns, r->rows);
    bool other = r->style & WANTSOTHER;
    RECT rc{r->x, r->y, r->x + r->columns * (r->width + r->gap), r->y + rows * (r->height + r->gap)};
    if (other) rc.bottom += coord_scalepx(32);
    DWORD style = r->style & ~WANTSOTHER;
    AdjustWindowRectEx(&rc, style, FALSE, 0);
    rc.right += 3, rc.bottom += 3;
    // kept on the monitor's work area
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (GetMonitorInfoW(MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi)) {
        int dx = rc.right > mi.rcWork.right ? mi.rcWork.right - rc.right : rc.left < mi.rcWork.left ? mi.rcWork.left - rc.left : 0;
        int dy = rc.bottom > mi.rcWork.bottom ? mi.rcWork.bottom - rc.bottom : rc.top < mi.rcWork.top ? mi.rcWork.top - rc.top : 0;
        OffsetRect(&rc, dx, dy);
    }
    HWND w = CreateWindowExW(0, classname(L"QuorelPalette"), L"", style | WS_CLIPCHILDREN, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, r->owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!w) return 0;
    palettewindow = w;
    WPARAM font = r->owner ? WPARAM(SendMessageW(r->owner, WM_GETFONT, 0, 0)) : 0;
    SendMessageW(w, WM_SETFONT, font, FALSE);
    if (other) {
        RECT client;
        GetClientRect(w, &client);
        HWND b = CreateWindowExW(0, L"BUTTON", L"&Other...", WS_CHILD | WS_VISIBLE, r->gap,
                                 client.bottom - coord_scalepx(25), coord_scalepx(50), coord_scalepx(20), w,
                                 reinterpret_cast<HMENU>(OTHERBUTTON), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(b, WM_SETFONT, font, FALSE);
        if (PaletteState* s = stateof(w)) s->other = true;
    }
    SendMessageW(w, PM_PALCOLOURS, WPARAM(r->count), reinterpret_cast<LPARAM>(r->colours));
    SendMessageW(w, PM_PALGAP, 0, r->gap);
    SendMessageW(w, PM_PALSIZE, WPARAM(r->width), r->height);
    SendMessageW(w, PM_PALGRID, WPARAM(r->columns), rows);
    SendMessageW(w, PM_PALCURRENT, 0, LPARAM(r->colour));
    SendMessageW(w, PM_PALCUSTOM, 0, reinterpret_cast<LPARAM>(r->custom));
    ShowWindow(w, SW_SHOWNORMAL);
    SetCapture(w);
    while (IsWindow(w)) pumpmessage(nullptr);
    if (chosen) r->colour = chosencolour;
    return chosen;
}
