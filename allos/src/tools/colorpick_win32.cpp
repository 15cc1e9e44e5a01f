#include "tools/colorpick_win32.h"

#include <commctrl.h>
#include <cwchar>

#include "controls/palette_win32.h"
#include "controls/themes_win32.h"
#include "winshell/winapp.h"
#include "winshell/windevshow.h"
#include "winshell/winmouse.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

WNDPROC prevof(HWND w) { return reinterpret_cast<WNDPROC>(window_prop_get(w, WP_COLORPICKPARENT)); }

int arrowwidth() {
    static int width;
    if (!width) {
        BITMAP b{};
        if (HBITMAP h = LoadBitmapW(nullptr, MAKEINTRESOURCEW(32738 /* OBM_COMBO */))) {
            GetObjectW(h, sizeof b, &b);
            DeleteObject(h);
        }
        width = b.bmWidth > 0 ? b.bmWidth : GetSystemMetrics(SM_CXVSCROLL);
    }
    return width;
}

bool mousehot(HWND w) {
    POINT p;
    RECT r;
    GetCursorPos(&p);
    GetWindowRect(w, &r);
    return PtInRect(&r, p) && GetKeyState(VK_LBUTTON) >= 0;
}

void click(HWND button, ColorPick* rec) {
    RECT r;
    GetWindowRect(button, &r);
    HWND parent = GetParent(button);
    WPARAM id = WPARAM(GetDlgCtrlID(button));
    SendMessageW(parent, CPN_OPENING, id, 0);
    // the record may be replaced while the parent is told: look again
    rec = colorpick_record(button);
    if (!rec) return;
    PaletteRequest q{};
    q.owner = button;
    q.style = 0x80000001 | (rec->flags & CP_NOOTHER ? 0 : 2);
    q.colours = reinterpret_cast<const COLORREF*>(rec->palette);
    q.count = rec->palettecount;
    q.custom = reinterpret_cast<COLORREF*>(rec->custom);
    q.columns = rec->columns;
    q.rows = rec->rows;
    q.width = q.height = dpiscaled(button, 16);
    q.gap = dpiscaled(button, 3);
    q.x = r.left;
    q.y = r.bottom;
    q.colour = rec->colour;
    if (!palette_popup(&q)) return;
    COLORREF chosen = q.colour;
    // the click comes while a posted mouse message is dispatched: this send is the thread's own
    if (!sendprivate(parent, CPN_CHOSEN, id, reinterpret_cast<LPARAM>(&chosen))) colorpick_set(button, chosen);
}

LRESULT CALLBACK parentproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    WNDPROC prev = prevof(w);
    switch (m) {
    case WM_DRAWITEM: {
        auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (ColorPick* rec = d ? colorpick_record(d->hwndItem) : nullptr) {
            colorpick_draw(d->hDC, d->hwndItem, d->itemAction, &d->rcItem, rec->colour, mousehot(d->hwndItem));
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        if (ColorPick* rec = colorpick_record(reinterpret_cast<HWND>(lp))) {
            if (HIWORD(wp) == BN_CLICKED) {
                click(reinterpret_cast<HWND>(lp), rec);
                safesetfocus_standin(reinterpret_cast<HWND>(lp));
            }
            return 0;
        }
        break;
    case CPN_CHOSEN:
        // its lParam is an address: only this thread's own sends reach the parent
        if (!privatemessageallowed()) return DefWindowProcW(w, m, wp, lp);
        break;
    case WM_DESTROY: {
        LRESULT r = prev ? CallWindowProcW(prev, w, m, wp, lp) : 0;
        if (prev) SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
        window_prop_delete(w, WP_COLORPICKPARENT);
        return r;
    }
    }
    return prev ? CallWindowProcW(prev, w, m, wp, lp) : DefWindowProcW(w, m, wp, lp);
}

LRESULT CALLBACK buttonproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    ColorPick* rec = colorpick_record(w);
    WNDPROC prev = rec ? reinterpret_cast<WNDPROC>(rec->prevproc) : nullptr;
    switch (m) {
    case WM_DESTROY:
        if (rec) {
            SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prev));
            window_prop_delete(w, WP_COLORPICK);
            colorpick_free(rec);
        }
        break;
    case WM_GUIENTERED:
    case WM_GUILEFT:
        InvalidateRect(w, nullptr, TRUE);
        return 0;
    }
    return prev ? CallWindowProcW(prev, w, m, wp, lp) : DefWindowProcW(w, m, wp, lp);
}

void line(HDC dc, int x0, int y0, int x1, int y1, int syscolour) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(syscolour));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void arrowglyph(HDC dc, const RECT& a) {
    int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2, h = (a.right - a.left) / 4 + 1;
    POINT p[3] = {{cx - h, cy - h / 2}, {cx + h, cy - h / 2}, {cx, cy + h / 2}};
    HBRUSH b = GetSysColorBrush(COLOR_BTNTEXT);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, p, 3);
    SelectObject(dc, ob);
    SelectObject(dc, op);
}

}  // namespace

ColorPick* colorpick_record(HWND button) {
    return button ? reinterpret_cast<ColorPick*>(window_prop_get(button, WP_COLORPICK)) : nullptr;
}

HWND colorpick_create(DWORD exstyle, const wchar_t* text, DWORD style, int x, int y, int width, int height,
                      HWND parent, int id, uint32_t flags) {
    HWND b = CreateWindowExW(exstyle, L"BUTTON", text, style | BS_OWNERDRAW, x, y, width, height, parent,
                             reinterpret_cast<HMENU>(intptr_t(id)), GetModuleHandleW(nullptr), nullptr);
    if (!b) return nullptr;
    if (parent && !window_prop_get(parent, WP_COLORPICKPARENT)) {
        LONG_PTR prev = SetWindowLongPtrW(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parentproc));
        window_prop_set(parent, WP_COLORPICKPARENT, intptr_t(prev), nullptr);
    }
    ColorPick* rec = colorpick_new(flags);
    // without a record it stays a plain owner-drawn button
    if (!rec) return b;
    window_prop_set(b, WP_COLORPICK, reinterpret_cast<intptr_t>(rec), nullptr);
    rec->prevproc = reinterpret_cast<void*>(SetWindowLongPtrW(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonproc)));
    return b;
}

void colorpick_set(HWND button, COLORREF colour) {
    ColorPick* rec = colorpick_record(button);
    if (!rec) return;
    rec->colour = colour;
    RECT r;
    GetClientRect(button, &r);
    PickLayout l = colorpick_layout({r.left, r.top, r.right, r.bottom}, rec->flags, arrowwidth(),
                                    dpiscaled(button, 96));
    RECT s = {l.swatch.left, l.swatch.top, l.swatch.right, l.swatch.bottom};
    InvalidateRect(button, &s, FALSE);
}

uint32_t* colorpick_setpalette(HWND button, const COLORREF* colours, int count) {
    ColorPick* rec = colorpick_record(button);
    return rec ? colorpick_setlist(rec, 0, reinterpret_cast<const uint32_t*>(colours), count) : nullptr;
}

uint32_t colorpick_getlist(HWND button, int which, COLORREF* buffer) {
    return colorpick_getlist(colorpick_record(button), which, reinterpret_cast<uint32_t*>(buffer));
}

void colorpick_draw(HDC dc, HWND button, UINT action, const RECT* item, COLORREF colour, bool hot) {
    ColorPick* rec = colorpick_record(button);
    uint32_t flags = rec ? rec->flags : 0;
    bool themed = false;
    if (action & ODA_DRAWENTIRE) {
        themed = themepushbutton(button, dc, hot ? 2 : 1, item, nullptr, nullptr, false) != 0;
        if (!themed) FillRect(dc, item, GetSysColorBrush(COLOR_BTNFACE));
    }
    if (IsWindowEnabled(button)) {
        PickLayout l = colorpick_layout({item->left, item->top, item->right, item->bottom}, flags, arrowwidth(),
                                        dpiscaled(button, 96));
        if (l.hasarrow) {
            RECT a = {l.arrow.left, l.arrow.top, l.arrow.right, l.arrow.bottom};
            if (!themecombobutton_draw(button, dc, &a, true, hot)) arrowglyph(dc, a);
            line(dc, l.separatorx, l.separatortop, l.separatorx, l.separatorbottom, COLOR_BTNSHADOW);
        }
        RECT s = {l.swatch.left, l.swatch.top, l.swatch.right, l.swatch.bottom};
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(dc, &s, b);
        DeleteObject(b);
        FrameRect(dc, &s, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    if ((action & ODA_DRAWENTIRE) && !themed) {
        line(dc, item->right - 1, item->top, item->right - 1, item->bottom, COLOR_BTNSHADOW);
        line(dc, item->left, item->bottom - 1, item->right, item->bottom - 1, COLOR_BTNSHADOW);
    }
    if ((action & ODA_FOCUS) && GetFocus() == button) {
        RECT f = *item;
        int s3 = dpiscaled(button, 3);
        InflateRect(&f, -s3, -s3);
        DrawFocusRect(dc, &f);
    }
}

namespace {

bool isextended(HWND w) {
    wchar_t cls[64];
    return GetClassNameW(w, cls, 64) && std::wcsstr(cls, L"ComboEx");
}

}  // namespace

HWND comboex_child(HWND control) {
    if (!isextended(control)) return GetDlgItem(control, 1001);
    if (HWND e = reinterpret_cast<HWND>(SendMessageW(control, CBEM_GETEDITCONTROL, 0, 0))) return e;
    return GetDlgItem(reinterpret_cast<HWND>(SendMessageW(control, CBEM_GETCOMBOCONTROL, 0, 0)), 1001);
}

HWND combo_edit(HWND control) {
    return GetDlgItem(isextended(control) ? GetWindow(control, GW_CHILD) : control, 1000);
}
