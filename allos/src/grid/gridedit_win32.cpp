// The Grid's edit window, the placing of cell editors and the cell cursor.
#include "grid/gridedit_win32.h"

#include <algorithm>

#include "grid/gridcursor.h"
#include "grid/gridlayout.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridwnd_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

HWND editwindowof(HWND grid) { return reinterpret_cast<HWND>(window_prop_get(grid, GWK_EDITWINDOW)); }

// The grid whose window is w's parent: 0 when w is no child or its parent no grid.
int32_t gridofchild(HWND w) {
    if (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) return 0;
    int32_t n = win_objectof(GetParent(w));
    return guirec_class(n) == GC_GRID ? n : 0;
}

// One line of text, centred from top to bottom, as the formatting rectangle.
void centreline(HWND w) {
    RECT c;
    GetClientRect(w, &c);
    HDC dc = GetDC(w);
    HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, was);
    ReleaseDC(w, dc);
    int32_t top = std::max<int32_t>((c.bottom - tm.tmHeight) / 2, 0);
    RECT line{c.left, top, c.right, std::min<LONG>(top + tm.tmHeight, c.bottom)};
    SendMessageW(w, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&line));
}

// The grid (window g) hides its editors' frames now that the focus is in
// another top-level window than w's.
bool framehidden(HWND g, HWND w) { return (GetWindowLongPtrW(g, GWL_STYLE) & GRS_EDITFRAMES) && !grid_focusintop(w); }

}  // namespace

bool grid_focusintop(HWND w) {
    HWND f = GetFocus();
    return f && w && GetAncestor(f, GA_ROOT) == GetAncestor(w, GA_ROOT);
}

HWND grid_editcreate(int32_t n, bool right) {
    HWND g = win_ofobject(n);
    if (!g) return nullptr;
    if (HWND old = editwindowof(g)) {
        window_prop_delete(g, GWK_EDITWINDOW);
        DestroyWindow(old);
    }
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | (right ? ES_RIGHT : 0);
    HWND e = CreateWindowExW(0, classname(L"QuorelGridEdit"), L"", style, 0, 0, 10, 10, g, nullptr, shellinstance,
                             nullptr);
    if (e) window_prop_set(g, GWK_EDITWINDOW, reinterpret_cast<intptr_t>(e), nullptr);
    return e;
}

HWND grid_editwindow(int32_t n, bool right) {
    HWND g = win_ofobject(n);
    HWND e = g ? editwindowof(g) : nullptr;
    if (!e) return grid_editcreate(n, right);
    if (((GetWindowLongPtrW(e, GWL_STYLE) & ES_RIGHT) != 0) == right) return e;
    auto font = SendMessageW(e, WM_GETFONT, 0, 0);
    e = grid_editcreate(n, right);
    if (e) SendMessageW(e, WM_SETFONT, WPARAM(font), FALSE);
    return e;
}

LRESULT grid_editproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC edit) {
    switch (m) {
    case WM_SIZE:
    case WM_SETFONT: {
        LRESULT r = CallWindowProcW(edit, w, m, wp, lp);
        centreline(w);
        return r;
    }
    case WM_NCCALCSIZE: {
        LRESULT r = DefWindowProcW(w, m, wp, lp);
        RECT* c = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<RECT*>(lp);
        InflateRect(c, -1, -1);
        return r;
    }
    case WM_NCPAINT: {
        RECT r;
        GetWindowRect(w, &r);
        OffsetRect(&r, -r.left, -r.top);
        HWND g = GetParent(w);
        HDC dc = GetWindowDC(w);
        FrameRect(dc, &r, GetSysColorBrush(g && framehidden(g, w) ? COLOR_WINDOW : COLOR_WINDOWFRAME));
        ReleaseDC(w, dc);
        return 1;
    }
    default: break;
    }
    return CallWindowProcW(edit, w, m, wp, lp);
}

int grid_editorframe(int32_t e) {
    int32_t g = guiparent(e);
    if (guirec_class(g) != GC_GRID) return 0;
    HWND gw = win_ofobject(g), ew = win_ofobject(e);
    if (!gw || !ew || !framehidden(gw, ew)) return 0;
    RECT all, client;
    GetWindowRect(ew, &all);
    GetClientRect(ew, &client);
    MapWindowPoints(ew, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -all.left, -all.top);
    OffsetRect(&all, -all.left, -all.top);
    HDC dc = GetWindowDC(ew);
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    HBRUSH own = objbrush(e);
    FillRect(dc, &all, own ? own : GetSysColorBrush(COLOR_WINDOW));
    if (own) DeleteObject(own);
    ReleaseDC(ew, dc);
    return 1;
}

void grid_redraw(int32_t n, int titles, bool erase) {
    HWND g = win_ofobject(n);
    if (!g) return;
    PixRect a;
    grid_cellarea(n, &a);
    RECT r{a.left, a.top, a.right, a.bottom};
    invalidatewin(g, &r, erase);
    if (titles & GTP_ALL) grid_invalidatetitles(n, titles & GTP_ALL);
    if (titles & 8) window_prop_delete(g, GWK_ALIGNCACHE);
}

void gridedit_install() {}
