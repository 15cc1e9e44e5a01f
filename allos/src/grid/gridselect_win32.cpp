// The Grid's selection record in its window's store, and the selection
// painted over the cells.
#include "grid/gridselect_win32.h"

#include <algorithm>

#include "controls/textpropop.h"
#include "grid/gridcoords.h"
#include "grid/gridedit_win32.h"
#include "grid/gridlayout.h"
#include "grid/gridmodel.h"
#include "grid/gridpaint_win32.h"
#include "grid/gridselect.h"
#include "grid/gridwindow.h"
#include "guiobj/guiclass.h"
#include "memory/pockutil.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

SelectionRecord* get(int32_t n) {
    HWND w = win_ofobject(n);
    return w ? reinterpret_cast<SelectionRecord*>(window_prop_get(w, SEL_PROPKEY)) : nullptr;
}

// The list is not the store's: the selection code frees it.
void set(int32_t n, SelectionRecord* list) {
    if (HWND w = win_ofobject(n)) window_prop_set(w, SEL_PROPKEY, reinterpret_cast<intptr_t>(list), nullptr);
}

void remove(int32_t n) {
    if (HWND w = win_ofobject(n)) window_prop_delete(w, SEL_PROPKEY);
}

bool hasfocus(int32_t n) {
    HWND w = win_ofobject(n), f = GetFocus();
    return w && f && (f == w || IsChild(w, f));
}

bool hidesel(int32_t n) {
    HWND w = win_ofobject(n);
    return w && (GetWindowLongPtrW(w, GWL_STYLE) & GRS_HIDESEL);
}

// The selection colour: SelectionColor as RGB, a negative system colour, or
// the highlight colour by default; false for None (an empty value).
bool selcolour(int32_t n, COLORREF* c) {
    W* v = grid_slot(n, GSL_SELECTIONCOLOR);
    UW k = v ? pocketcount(v) : 1;
    int32_t first = pock_intat(v, 0, 0);
    if (!k) return false;
    if (k >= 3) *c = RGB(pock_intat(v, 0, 0), pock_intat(v, 1, 0), pock_intat(v, 2, 0));
    else if (first < 0) *c = GetSysColor(-first - 1);
    else *c = GetSysColor(COLOR_HIGHLIGHT);
    return true;
}

}  // namespace

void gridselect_install() {
    gridselsvc.get = get;
    gridselsvc.set = set;
    gridselsvc.remove = remove;
    gridselsvc.invalidate = grid_invalidate;
    gridselsvc.update = grid_update;
    gridselsvc.hasfocus = hasfocus;
    gridselsvc.hidesel = hidesel;
    // a SelItems given to ⎕WC is applied once the window exists
    textoptable[textoprow(GC_GRID)][TO_SETSEL] = grid_selrealized;
}

void grid_selborder(int32_t n, HDC dc, const SelectionRecord* list, RECT* r) {
    int32_t bw = grid_selborderwidth(n);
    if (!bw) return;
    if (list->next) {
        InflateRect(r, -1, -1);
        return;
    }
    HPEN pen = CreatePen(PS_INSIDEFRAME, bw, RGB(0, 0, 0));
    HGDIOBJ oldpen = SelectObject(dc, pen), oldbrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    int rop = SetROP2(dc, R2_NOT);
    Rectangle(dc, r->left, r->top, r->right, r->bottom);
    SetROP2(dc, rop);
    SelectObject(dc, oldbrush);
    SelectObject(dc, oldpen);
    DeleteObject(pen);
    InflateRect(r, -(bw + 1), -(bw + 1));
}

void grid_shadesel(int32_t n, HDC dc, const SelectionRecord* list, RECT* r, int32_t alpha) {
    if (alpha <= 0) return;
    // the client area, its right and bottom grown past the border
    int32_t grow = grid_selborderwidth(n) + 1;
    PixRect client;
    grid_cellarea(n, &client);
    r->right = std::min<LONG>(r->right, client.right + grow);
    r->bottom = std::min<LONG>(r->bottom, client.bottom + grow);
    r->left = std::max<LONG>(r->left, 0);
    r->top = std::max<LONG>(r->top, 0);
    if (list) grid_selborder(n, dc, list, r);
    int w = r->right - r->left, h = r->bottom - r->top;
    if (w <= 0 || h <= 0) return;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bm);
    COLORREF c;
    RECT all{0, 0, w, h};
    // no colour leaves the bitmap black: the selection darkens the cells
    if (selcolour(n, &c)) {
        HBRUSH brush = CreateSolidBrush(c);
        FillRect(mem, &all, brush);
        DeleteObject(brush);
    } else {
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    BLENDFUNCTION bf{AC_SRC_OVER, 0, BYTE(std::min(alpha, 255)), 0};
    AlphaBlend(dc, r->left, r->top, w, h, mem, 0, 0, w, h, bf);
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
}

void grid_paintselection(int32_t n, const SelectionRecord* list, HDC dc) {
    if (!list) return;
    PixRect area;
    grid_cellarea(n, &area);
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    // locked lines shown away from their place are never shaded
    grid_lockregion(n, 3, false, [](const PixRect& r, void* dc) {
        ExcludeClipRect(static_cast<HDC>(dc), r.left, r.top, r.right, r.bottom);
    }, dc);
    int32_t alpha = grid_selalpha(n);
    bool invert = grid_invertselection() != 0;
    for (const SelectionRecord* s = list; s; s = s->next) {
        PixRect p = area;
        if (selempty(s) || !grid_rangerect(n, s, &p, false)) continue;
        RECT r{p.left, p.top, p.right, p.bottom};
        if (invert) InvertRect(dc, &r);
        else grid_shadesel(n, dc, list, &r, alpha);
    }
    RestoreDC(dc, saved);
}
