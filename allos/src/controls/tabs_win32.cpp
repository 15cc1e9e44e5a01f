// Tab sets on their windows: TabControl and TabButton, TabBar and TabBtn.
#include "controls/tabs_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "controls/ctlbitmaps_win32.h"
#include "controls/items.h"
#include "controls/frames.h"
#include "controls/tablayout.h"
#include "graphics/fonts_win32.h"
#include "graphics/imageobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidock_win32.h"
#include "guiobj/guilayout.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guitab.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "guiobj/tablinks.h"
#include "ole/ctlid.h"
#include "tools/dock_win32.h"
#include "winshell/winapp.h"
#include "winshell/winbars.h"
#include "winshell/wincontrols.h"
#include "winshell/wincreate.h"
#include "winshell/winctlproc.h"
#include "winshell/winpaint.h"
#include "winshell/winutil.h"

namespace {

// A TabBtn's rectangle on its TabBar in pixels (four int32), and its hit
// region in the handle slot of its record.
constexpr int TBTN_RECT = 70;
// The room a TabBtn's caption takes beside its text, and its height on a bar without one.
constexpr int TBTN_PAD = 6, TBTN_HEIGHT = 20;
// At most this many children of a tab set are stepped over.
constexpr int TAB_MAXKIDS = 1024;

int classof(int32_t n) { return guirec_class(n); }

HWND windowof(int32_t n) { return win_ofobject(n); }

// The TabControl of TabButton b (0 when its parent is none).
int32_t controlof(int32_t b) {
    int32_t p = guiparent(b);
    return classof(p) == GC_TABCONTROL ? p : 0;
}

// ---- TabControl and TabButton ----------------------------------------------------------------

int32_t buttonat(HWND control, int i) {
    if (i < 0) return 0;
    TCITEMW it{};
    it.mask = TCIF_PARAM;
    if (!SendMessageW(control, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it))) return 0;
    return guictlidfind(int32_t(it.lParam));
}

int32_t selectedbutton(int32_t n) {
    HWND w = windowof(n);
    return w ? buttonat(w, int(SendMessageW(w, TCM_GETCURSEL, 0, 0))) : 0;
}

// Button b's item: its caption (translated when asked) and image.
void itemof(int32_t b, TCITEMW* it, wchar_t* text) {
    captionof(b, text);
    it->mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    it->pszText = text;
    it->iImage = imageindex_of(b);
    it->lParam = guictlid(b);
}

// Insert button b's item at position: its index, -1 when it failed.
int insertbutton(int32_t b, int position) {
    HWND w = windowof(controlof(b));
    if (!w) return -1;
    TCITEMW it{};
    wchar_t text[GUI_NAMEMAX + 1];
    itemof(b, &it, text);
    int i = int(SendMessageW(w, TCM_INSERTITEMW, WPARAM(position), reinterpret_cast<LPARAM>(&it)));
    tabcontrol_layout(controlof(b));
    return i;
}

// Its item's state (pressed 1, highlighted 2) from its State.
void setstate(int32_t b) {
    HWND w = windowof(controlof(b));
    int i = w ? tabcontrol_itemof(w, b) : -1;
    if (i < 0) return;
    TCITEMW it{};
    it.mask = TCIF_STATE;
    it.dwState = (recflags(guirec(b)) >> 16) & 3;
    it.dwStateMask = DWORD(-1);
    SendMessageW(w, TCM_SETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
}

void create_tabbutton(GuiCreateResult* res, int32_t n, int) {
    if (!win_comctlfor(res, n, 471)) return;
    HWND w = windowof(controlof(n));
    if (!w) {
        *res = gui_notcreated(n);
        return;
    }
    int at = int(SendMessageW(w, TCM_GETITEMCOUNT, 0, 0));
    recset<int32_t>(guirec(n), TB_ITEMINDEX, at);
    // a hidden button has no tab until it is shown, at the place it was made for
    if ((recflags(guirec(n)) & GF_VISIBLE) && insertbutton(n, at) < 0) {
        *res = gui_notcreated(n, 1, int32_t(GetLastError()));
        return;
    }
    setstate(n);
    *res = gui_created(n);
}

void setvisible(int32_t b) {
    HWND w = windowof(controlof(b));
    if (!w) return;
    int i = tabcontrol_itemof(w, b);
    bool visible = recflags(guirec(b)) & GF_VISIBLE;
    if (visible && i < 0) {
        insertbutton(b, recget<int32_t>(guirec(b), TB_ITEMINDEX));
        setstate(b);
    } else if (!visible && i >= 0) {
        SendMessageW(w, TCM_DELETEITEM, WPARAM(i), 0);
        tabcontrol_layout(controlof(b));
    }
}

void setcaption(int32_t b) {
    HWND w = windowof(controlof(b));
    int i = w ? tabcontrol_itemof(w, b) : -1;
    if (i < 0) return;
    TCITEMW it{};
    wchar_t text[GUI_NAMEMAX + 1];
    itemof(b, &it, text);
    it.mask = TCIF_TEXT;
    SendMessageW(w, TCM_SETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
    tabcontrol_layout(controlof(b));
}

PixRect pixof(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The fixed tab size of TabControl n given to its control in pixels, or
// tabs as wide as their text when either number is -1.
void settabsize(int32_t n) {
    HWND w = windowof(n);
    if (!w) return;
    const uint8_t* r = guirec(n);
    double tw = recget<double>(r, TC_TABWIDTH), th = recget<double>(r, TC_TABHEIGHT);
    LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    if (tw == -1 || th == -1) {
        SetWindowLongPtrW(w, GWL_STYLE, style & ~LONG_PTR(TCS_FIXEDWIDTH));
    } else {
        RECT client{};
        GetClientRect(GetParent(w), &client);
        PixRect px{};
        PosnSize ps{0, 0, float(tw), float(th)};
        if (!rect_frompos(&px, ps, gui_coordsystem(n), pixof(client), gui_ranges(guiparent(n)))) return;
        SetWindowLongPtrW(w, GWL_STYLE, style | TCS_FIXEDWIDTH);
        SendMessageW(w, TCM_SETITEMSIZE, 0, MAKELPARAM(px.right - px.left, px.bottom - px.top));
    }
    tabcontrol_layout(n);
    InvalidateRect(w, nullptr, TRUE);
}

// A fixed width is the control's: the first tab's size, in the control's units.
void gettabsize(int32_t n) {
    HWND w = windowof(n);
    if (!w || !(GetWindowLongPtrW(w, GWL_STYLE) & TCS_FIXEDWIDTH) || !SendMessageW(w, TCM_GETITEMCOUNT, 0, 0)) return;
    RECT item{}, client{};
    if (!SendMessageW(w, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item))) return;
    GetClientRect(GetParent(w), &client);
    PosnSize ps{};
    OffsetRect(&item, -item.left, -item.top);
    rect_topos(&ps, pixof(item), gui_coordsystem(n), pixof(client), gui_ranges(guiparent(n)));
    uint8_t* r = guirec(n);
    recset<double>(r, TC_TABWIDTH, ps.w);
    recset<double>(r, TC_TABHEIGHT, ps.h);
}

void tabsize(int32_t n, bool set) { set ? settabsize(n) : gettabsize(n); }

// Whether window w lies inside window outer (or is it).
bool within(HWND w, HWND outer) { return w && (w == outer || IsChild(outer, w)); }

// The pages of control n: its SubForm children, shown only when they are sub.
struct PageWalk {
    HWND control;
    int32_t show;
};
int32_t hideother(int32_t c, void* arg) {
    auto* walk = static_cast<PageWalk*>(arg);
    int32_t page = classof(c) == GC_SUBFORM ? c : classof(c) == GC_TABBUTTON ? tabsubform_of(c) : 0;
    HWND w = page && page != walk->show ? windowof(page) : nullptr;
    if (w && within(w, walk->control)) ShowWindow(w, SW_HIDE);
    return 0;
}

void showpage(int32_t n, int32_t sf) {
    HWND control = windowof(n), page = windowof(sf);
    if (!control || !page) return;
    if (!within(page, control)) {
        SetWindowPos(page, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    PageWalk walk{control, sf};
    guichild_find(n, hideother, &walk);
    ShowWindow(page, SW_SHOWNORMAL);
}

struct LayoutWalk {
    RECT area;
};
int32_t placepage(int32_t c, void* arg) {
    HWND w = classof(c) == GC_SUBFORM ? windowof(c) : nullptr;
    if (!w) return 0;
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = static_cast<LayoutWalk*>(arg)->area;
    SendMessageW(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&p.rgrc[0]));
    const RECT& r = p.rgrc[0];
    MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    return 0;
}

// The page area of control window w for its client rectangle.
RECT pagearea(HWND w, RECT client) {
    RECT adjusted = client;
    SendMessageW(w, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&adjusted));
    uint32_t style = uint32_t(GetWindowLongPtrW(w, GWL_STYLE));
    int side = tabcontrol_side(style);
    if (side == TAB_TOP) return adjusted;
    int count = int(SendMessageW(w, TCM_GETITEMCOUNT, 0, 0));
    // every row counts on a control of several rows (or none); else the first tab
    int take = (style & TCS_MULTILINE) || !count ? count : 1;
    take = std::min(take, 256);
    PixRect items[256];
    for (int i = 0; i < take; i++) {
        RECT t{};
        SendMessageW(w, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&t));
        items[i] = pixof(t);
    }
    PixRect a = tabcontrol_pagearea(side, pixof(client), pixof(adjusted), items, take);
    return {a.left, a.top, a.right, a.bottom};
}

// Focus into page sf after its tab was selected on control n (window w),
// unless the control had the focus before.
void focuspage(HWND w, int32_t sf, bool hadfocus) {
    bool never = GetWindowLongPtrW(w, GWL_STYLE) & TCS_FOCUSNEVER;
    if (hadfocus && !never) return;
    HWND page = windowof(sf), target = nullptr;
    // the first object of the page in tab order that takes the focus
    if (HWND c = windowof(gui_tabwalk(sf, false, gui_istabstop, 1)); c && IsChild(page, c)) target = c;
    if (!target) target = never ? (IsWindowEnabled(page) ? page : nullptr) : w;
    if (target && IsWindowEnabled(target) && IsWindowVisible(target)) SetFocus(target);
}

// A programmatic change of the selected tab shows its page.
LRESULT setcursel(int32_t n, HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    // the old page, hidden, may hand its focus to the control
    bool hadfocus = GetFocus() == w;
    LRESULT k = ctlproc(w, m, wp, lp, base);
    int32_t sf = tabsubform_of(buttonat(w, int(wp)));
    if (sf) showpage(n, sf);
    tabcontrol_layout(n);
    if (sf) focuspage(w, sf, hadfocus);
    return k;
}

// The page area, in screen coordinates, as the preview of a docking move.
// Its placement travels by pointer: only from this thread's own calls.
LRESULT dockarea(HWND w, LPARAM lp) {
    auto* pl = reinterpret_cast<DockPlacement*>(lp);
    if (!pl || !privatemessageallowed()) return 0;
    GetWindowRect(w, &pl->rect);
    SendMessageW(w, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pl->rect));
    return 1;
}

// ---- TabBar and TabBtn -----------------------------------------------------------------------

bool istabbtn(int32_t n) { return classof(n) == GC_TABBTN && guirec(n)[RB_KIND] == GC_TABBTN; }

HRGN regionof(int32_t n) { return istabbtn(n) ? recget<HRGN>(guirec(n), WR_WINDOW) : nullptr; }

void setrect(int32_t n, const RECT& r) {
    uint8_t* rec = guirec(n);
    const int32_t v[4] = {r.left, r.top, r.right, r.bottom};
    std::memcpy(rec + TBTN_RECT, v, sizeof v);
}

// Its region made again for its rectangle.
void makeregion(int32_t n) {
    if (HRGN old = regionof(n)) DeleteObject(old);
    RECT r = tabbtn_rect(n);
    TabPoint p[6];
    tabshape_regionpoints(p, r.left, r.top, r.right, r.bottom, guirec(n)[RB_ALIGN]);
    POINT q[6];
    for (int i = 0; i < 6; i++) q[i] = {p[i].x, p[i].y};
    recset<HRGN>(guirec(n), WR_WINDOW, CreatePolygonRgn(q, 6, WINDING));
}

// The right edge of the TabBtns before n on its bar.
struct AfterWalk {
    int32_t n, right;
    bool done;
};
int32_t rightof(int32_t c, void* arg) {
    auto* walk = static_cast<AfterWalk*>(arg);
    if (c == walk->n) return 1;
    if (istabbtn(c)) walk->right = std::max(walk->right, int32_t(tabbtn_rect(c).right));
    return 0;
}

// A TabBtn's rectangle on its bar: where its Posn and Size say, a size not
// given taken from its caption and the bar, a place not given after the
// tabs before it.
RECT layouttab(int32_t n, HWND bar) {
    RECT client{};
    GetClientRect(bar, &client);
    PixRect k{};
    gui_posrect(n, pixof(client), &k);
    float ps[4];
    std::memcpy(ps, guirec(n) + WR_POSN, sizeof ps);
    wchar_t text[GUI_NAMEMAX + 1];
    captionof(n, text);
    if (ps[2] >= POSN_NONE) k.right = k.left + win_textextent(bar, text, objfont(n)).cx + 2 * TBTN_PAD;
    if (ps[3] >= POSN_NONE) k.bottom = k.top + (client.bottom > 0 ? client.bottom : TBTN_HEIGHT);
    if (ps[0] >= POSN_NONE) {
        AfterWalk walk{n, 0, false};
        guichild_find(guiparent(n), rightof, &walk);
        OffsetRect(reinterpret_cast<RECT*>(&k), walk.right - k.left, 0);
    }
    return {k.left, k.top, k.right, k.bottom};
}

void create_tabbtn(GuiCreateResult* res, int32_t n, int) {
    // a record loaded with its workspace holds the region of another process
    recset<HRGN>(guirec(n), WR_WINDOW, nullptr);
    int32_t bar = guiparent(n);
    HWND w = windowof(bar);
    if (!w || classof(bar) != GC_TABBAR) {
        *res = gui_notcreated(n);
        return;
    }
    guictlid(n);
    setrect(n, layouttab(n, w));
    makeregion(n);
    // the first tab of a bar is its selected one
    if (!tabbuttonof(bar)) tabset_keepselected(bar, n);
    InvalidateRect(w, nullptr, TRUE);
    *res = gui_created(n);
}

// The brush of a colour cell (null for the default).
HBRUSH cellbrush(const uint8_t* cell) {
    COLORREF c;
    return cellcolour(cell, &c) ? CreateSolidBrush(c) : nullptr;
}

int edgeof(int32_t n) { return int((recflags(guirec(n)) >> GF_EDGESHIFT) & 15); }

void drawcaption(HDC dc, RECT r, int32_t tab, int align, bool focus, int kind) {
    wchar_t text[GUI_NAMEMAX + 1];
    captionof(tab, text);
    int32_t page = tabsubform_of(tab);
    if (!text[0] && page) GetWindowTextW(windowof(page), text, GUI_NAMEMAX + 1);
    int len = int(std::wcslen(text));
    if (!len) return;
    int saved = SaveDC(dc);
    bool active = tab_isactive(tab);
    COLORREF fore = GetSysColor(kind ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
    const uint8_t* fc = guirec(tab) + WR_FCOL;
    if (active && int8_t(fc[0]) == 1) fore = RGB(fc[1], fc[2], fc[3]);
    SetTextColor(dc, fore);
    HFONT font = objfont(tab);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SIZE cell{};
    GetTextExtentPoint32W(dc, L"W", 1, &cell);
    LOGFONTW lf{};
    if (font && GetObjectW(font, sizeof lf, &lf) && lf.lfEscapement) {
        // turned about the tab's centre by the font's escapement (tenths of a degree)
        SIZE e{};
        GetTextExtentPoint32W(dc, text, len, &e);
        double angle = lf.lfEscapement / 3600.0 * 2 * 3.14159265358979323846;
        TabPoint o = tabcaption_rotorigin((r.left + r.right) / 2, (r.top + r.bottom) / 2, e.cx, e.cy, angle);
        if (active) TextOutW(dc, o.x, o.y, text, len);
        else GrayStringW(dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, LPARAM(text), len, o.x, o.y, 0, 0);
        RestoreDC(dc, saved);
        return;
    }
    auto line = [&](const wchar_t* t, int count, RECT at, UINT format) {
        if (active) DrawTextW(dc, t, count, &at, format);
        else if (kind) embossedtext(dc, t, count, at, format, false);
        else graytext(dc, t, count, &at, format);
    };
    RECT textrect{};
    if (align == TAB_LEFT || align == TAB_RIGHT) {
        int32_t y0 = 0;
        int32_t shown = tabcaption_stack(r.top, r.bottom, cell.cy, len, &y0);
        for (int32_t i = 0; i < shown; i++) {
            RECT at{r.left, y0 + i * int32_t(cell.cy), r.right, y0 + (i + 1) * int32_t(cell.cy)};
            line(text + i, 1, at, DT_NOCLIP | DT_SINGLELINE | DT_CENTER);
        }
        textrect = {r.left, y0, r.right, y0 + shown * int32_t(cell.cy)};
    } else {
        textrect = {r.left + 2, r.top + 5, r.right - 2, r.top + 5 + cell.cy};
        line(text, len, textrect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    if (focus) {
        SIZE e{};
        GetTextExtentPoint32W(dc, text, len, &e);
        PixRect f = tabcaption_focusrect(pixof(textrect), e.cx, pixof(r));
        RECT fr{f.left, f.top, f.right, f.bottom};
        DrawFocusRect(dc, &fr);
    }
    RestoreDC(dc, saved);
}

void painttab(int32_t tab, HDC dc, int32_t selected) {
    if (!(recflags(guirec(tab)) & GF_VISIBLE)) return;
    int saved = SaveDC(dc);
    SetPolyFillMode(dc, WINDING);
    RECT r = tabbtn_rect(tab);
    // the selected tab stays on top of the others
    if (selected && selected != tab)
        if (HRGN s = regionof(selected)) ExtSelectClipRgn(dc, s, RGN_DIFF);
    int32_t page = tabsubform_of(tab);
    int32_t from = page ? page : tab;
    int kind = edgestyle_eff(edgeof(from), classof(from), true);
    if (kind == EDGE_DEFAULT) kind = 0;
    HBRUSH brush = cellbrush(guirec(from) + WR_BCOL);
    if (!brush) brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    bool focus = page && within(GetFocus(), windowof(page));
    int align = guirec(tab)[RB_ALIGN];
    RECT shape = r;
    if (align == TAB_TOP || align == TAB_LEFT || align == TAB_RIGHT) shape.bottom--;
    tabshape_draw(dc, shape.left, shape.top, shape.right, shape.bottom, kind, tab == selected, brush, align);
    drawcaption(dc, r, tab, align, focus, kind);
    DeleteObject(brush);
    RestoreDC(dc, saved);
}

struct PaintWalk {
    HDC dc;
    int32_t selected;
};
int32_t paintone(int32_t c, void* arg) {
    auto* walk = static_cast<PaintWalk*>(arg);
    if (istabbtn(c) && c != walk->selected) painttab(c, walk->dc, walk->selected);
    return 0;
}

// The tab's command to its set: as an accelerator's, so that a tab whose
// identifier is IDOK or IDCANCEL is not taken for the Enter or Esc key.
void sendtab(int32_t set, int32_t tab) {
    if (HWND w = windowof(set)) SendMessageW(w, WM_COMMAND, MAKEWPARAM(guictlid(tab), 1), 0);
}

// A page's frame drawn again; on a TabControl the pages are laid out and
// only the selected tab's shows.
void reframe(int32_t n) {
    HWND w = windowof(n);
    if (!w) return;
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    int32_t control = guiparent(n);
    if (classof(control) != GC_TABCONTROL) return;
    tabcontrol_layout(control);
    int32_t shown = tabsubform_of(tabbuttonof(control));
    if (shown) showpage(control, shown);
    else ShowWindow(w, SW_HIDE);
}

// The selected tab of set becomes tab: the old one's page goes to the
// bottom, and the bar is drawn again.
void selecttab(int32_t set, int32_t tab, bool repaint) {
    int32_t old = tabbuttonof(set);
    if (classof(set) == GC_TABCONTROL) {
        HWND w = windowof(set);
        int i = w && tab ? tabcontrol_itemof(w, tab) : -1;
        if (i >= 0) SendMessageW(w, TCM_SETCURSEL, WPARAM(i), 0);
        return;
    }
    tabset_keepselected(set, tab);
    if (old && old != tab)
        if (HWND page = windowof(tabsubform_of(old)))
            SetWindowPos(page, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (old == tab && !repaint) return;
    // the joining strips move: the pages' frames and the bar's are drawn again
    for (int32_t n : {tabsubform_of(old), tabsubform_of(tab), set}) reframe(n);
    if (HWND w = windowof(set)) InvalidateRect(w, nullptr, TRUE);
}

int32_t shifttab(int32_t c, void* arg) {
    if (!istabbtn(c)) return 0;
    const POINT* d = static_cast<const POINT*>(arg);
    RECT r = tabbtn_rect(c);
    OffsetRect(&r, d->x, d->y);
    setrect(c, r);
    makeregion(c);
    return 0;
}

int32_t boundtab(int32_t c, void* arg) {
    if (!istabbtn(c)) return 0;
    RECT r = tabbtn_rect(c);
    auto* out = static_cast<RECT*>(arg);
    if (IsRectEmpty(out)) *out = r;
    else UnionRect(out, out, &r);
    return 0;
}

// The bar's contents scrolled so that tab is in view; a bar that scrolls
// with buttons of its own keeps where its contents now start.
void scrollto(int32_t bar, int32_t tab) {
    HWND w = windowof(bar);
    RECT client{};
    if (!w || !GetClientRect(w, &client)) return;
    TabShift d = tabbar_scrolldelta(pixof(client), pixof(tabbtn_rect(tab)));
    if (!d.dx && !d.dy) return;
    ScrollWindowEx(w, d.dx, d.dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    tabbar_shifttabs(bar, d.dx, d.dy);
    bar_contentsmoved(bar, d.dx, d.dy);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
}

// Tab's page to the top and the focus into it, unless it is there already.
int32_t raisepage(int32_t tab) {
    int32_t p = tabsubform_of(tab);
    HWND w = windowof(p);
    if (!w) return 0;
    bool current = tabsubform_of(tabbuttonof(guiparent(tab))) == p;
    if (!current && IsWindowEnabled(w))
        SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (IsWindowEnabled(w) && !within(GetFocus(), w)) SetFocus(w);
    return p;
}

bool steppable(int32_t i, void* arg) {
    int32_t c = static_cast<int32_t*>(arg)[i];
    if (classof(c) == GC_TABBUTTON) return true;
    return istabbtn(c) && (recflags(guirec(c)) & GF_VISIBLE) && tab_isactive(c);
}

struct Kids {
    int32_t list[TAB_MAXKIDS];
    int32_t count;
};
int32_t collect(int32_t c, void* arg) {
    auto* k = static_cast<Kids*>(arg);
    if (k->count < TAB_MAXKIDS) k->list[k->count++] = c;
    return 0;
}

}  // namespace

// ---- services --------------------------------------------------------------------------------

int tabcontrol_itemof(HWND control, int32_t b) {
    int32_t id = guictlid(b);
    for (int i = int(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0)) - 1; i >= 0; i--) {
        TCITEMW it{};
        it.mask = TCIF_PARAM;
        if (SendMessageW(control, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it)) && it.lParam == id) return i;
    }
    return -1;
}

void tabcontrol_layout(int32_t n) {
    HWND w = windowof(n);
    RECT client{};
    if (!w || !GetClientRect(w, &client) || IsRectEmpty(&client)) return;
    LayoutWalk walk{pagearea(w, client)};
    guichild_find(n, placepage, &walk);
}

namespace {
// A TabControl's first ImageList of ImageListObj, or a TabButton's image.
void tabimages(int32_t n) {
    if (classof(n) == GC_TABCONTROL) {
        if (HWND w = windowof(n)) TabCtrl_SetImageList(w, imagelist_named(imagelists_of(n), 0));
        return;
    }
    HWND w = windowof(controlof(n));
    int i = w ? tabcontrol_itemof(w, n) : -1;
    if (i < 0) return;
    TCITEMW it{};
    it.mask = TCIF_IMAGE;
    it.iImage = imageindex_of(n);
    SendMessageW(w, TCM_SETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&it));
}
}  // namespace

void tabcontrol_created(int32_t n, HWND w) {
    uint32_t style = 0, ex = 0, ctl = 0;
    win_explicitstyles(n, &style, &ex, &ctl);
    if (ctl) SendMessageW(w, TCM_SETEXTENDEDSTYLE, 0, ctl);
    settabsize(n);
    tabimages(n);
    // a container of pages from its making, whose dropped objects it places itself
    colourbox_subclass(w, 0, 0, nullptr, nullptr, 5);
}

bool tabcontrol_applystyle(int32_t n, int prop) {
    if (classof(n) != GC_TABCONTROL || !(propvalid(prop, GC_TABCONTROL) & PV_STYLE)) return false;
    HWND w = windowof(n);
    if (!w) return true;
    uint32_t style = uint32_t(GetWindowLongPtrW(w, GWL_STYLE)), ex = 0;
    uint32_t ctl = uint32_t(SendMessageW(w, TCM_GETEXTENDEDSTYLE, 0, 0));
    win_explicitstyles(n, &style, &ex, &ctl);
    SetWindowLongPtrW(w, GWL_STYLE, LONG_PTR(style));
    SendMessageW(w, TCM_SETEXTENDEDSTYLE, 0, ctl);
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // the fixed width, the page area and the drawing follow
    settabsize(n);
    return true;
}

int32_t tabcontrol_tipbutton(HWND tooltip, UINT_PTR id) {
    // the tips are owned by the control or by the window it lies in
    HWND owner = tooltip ? GetWindow(tooltip, GW_OWNER) : nullptr;
    for (HWND c = owner; c; c = c == owner ? GetWindow(owner, GW_CHILD) : GetWindow(c, GW_HWNDNEXT))
        if (classof(win_objectof(c)) == GC_TABCONTROL &&
            reinterpret_cast<HWND>(SendMessageW(c, TCM_GETTOOLTIPS, 0, 0)) == tooltip)
            return buttonat(c, int(id));
    return 0;
}

bool tabcontrol_pagehidden(int32_t n) {
    int32_t tab = classof(n) == GC_SUBFORM ? tabbuttonof(n) : 0;
    return classof(tab) == GC_TABBUTTON && classof(guiparent(n)) == GC_TABCONTROL &&
           tabbuttonof(guiparent(n)) != tab;
}

LRESULT tabcontrol_proc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    int32_t n = win_objectof(w);
    switch (m) {
    case WM_SIZE: {
        LRESULT k = ctlproc(w, m, wp, lp, base);
        if (n && guiobj_at(n)) tabcontrol_layout(n);
        return k;
    }
    case TCM_SETCURSEL:
        if (n) return setcursel(n, w, m, wp, lp, base);
        break;
    // what its DockChildren name docks as a page, in the page area
    case DM_ACCEPTS: return gui_dockaccepts(w, wp, lp);
    case DM_PREVIEW: return dockarea(w, lp);
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        // the pages' commands are their form's
        if (HWND parent = GetParent(w)) SendMessageW(parent, m, wp, lp);
        break;
    default: break;
    }
    return ctlproc(w, m, wp, lp, base);
}

bool tabs_destroy(int32_t n) {
    int cls = classof(n);
    if (cls == GC_TABBUTTON) {
        HWND w = windowof(controlof(n));
        int i = w ? tabcontrol_itemof(w, n) : -1;
        if (i >= 0) {
            SendMessageW(w, TCM_DELETEITEM, WPARAM(i), 0);
            tabcontrol_layout(controlof(n));
        }
        return true;
    }
    if (!istabbtn(n)) return false;
    if (HRGN r = regionof(n)) DeleteObject(r);
    recset<HRGN>(guirec(n), WR_WINDOW, nullptr);
    if (HWND bar = windowof(guiparent(n))) InvalidateRect(bar, nullptr, TRUE);
    return true;
}

bool tabs_follow(int32_t n, int prop) {
    int cls = classof(n);
    if (cls == GC_TABBUTTON) {
        if (prop == GP_VISIBLE) setvisible(n);
        if (prop == GP_CAPTION) setcaption(n);
        if (prop == GP_STATE) setstate(n);
        return true;
    }
    if (!istabbtn(n)) return false;
    HWND bar = windowof(guiparent(n));
    if (!bar) return true;
    if (prop == GP_POSN || prop == GP_SIZE || prop == GP_CAPTION || prop == GP_ALIGN) {
        setrect(n, layouttab(n, bar));
        makeregion(n);
    }
    InvalidateRect(bar, nullptr, TRUE);
    return true;
}

void tabbar_shifttabs(int32_t bar, int dx, int dy) {
    POINT by{dx, dy};
    guichild_find(bar, shifttab, &by);
}

bool tabbar_tabsbounds(int32_t bar, RECT* out) {
    *out = RECT{};
    guichild_find(bar, boundtab, out);
    return !IsRectEmpty(out);
}

void tab_selected(int32_t n) {
    int32_t set = guiparent(n);
    if (classof(n) == GC_TABBUTTON) return selecttab(set, n, true);
    if (!istabbtn(n) || classof(set) != GC_TABBAR) return;
    raisepage(n);
    if (tabbuttonof(set) != n) selecttab(set, n, true);
    scrollto(set, n);
}

void tab_activate(int32_t sf) {
    int32_t a = tabbuttonof(sf), set = guiparent(a);
    if (!istabbtn(a)) return;
    if (tabbuttonof(set) != a) {
        selecttab(set, a, false);
        scrollto(set, a);
    }
    if (HWND bar = windowof(set)) InvalidateRect(bar, nullptr, TRUE);
}

bool tab_isactive(int32_t tab) {
    const uint8_t* r = guirec_try(tab);
    const uint8_t* s = guirec_try(guiparent(tab));
    if (!r || !s || !(recflags(r) & GF_ACTIVE) || !(recflags(s) & GF_ACTIVE)) return false;
    const uint8_t* p = guirec_try(tabsubform_of(tab));
    return !p || (recflags(p) & GF_ACTIVE);
}

void tabbar_click(int32_t bar, LPARAM point) {
    POINT at{int16_t(LOWORD(point)), int16_t(HIWORD(point))};
    int32_t s = tabbuttonof(bar), hit = 0;
    // the selected tab overlaps its neighbours and wins
    if (HRGN r = regionof(s); r && PtInRegion(r, at.x, at.y)) {
        hit = s;
    } else {
        Kids kids{{}, 0};
        guichild_find(bar, collect, &kids);
        for (int32_t i = kids.count - 1; i >= 0 && !hit; i--) {
            int32_t c = kids.list[i];
            HRGN r = c != s && (recflags(guirec(c)) & GF_VISIBLE) ? regionof(c) : nullptr;
            if (r && PtInRegion(r, at.x, at.y)) hit = c;
        }
    }
    if (hit && tab_isactive(hit)) sendtab(bar, hit);
}

void tabbar_nexttab(int32_t tab, bool forward) {
    if (!tab_isactive(tab)) return;
    int32_t set = guiparent(tab);
    Kids kids{{}, 0};
    guichild_find(set, collect, &kids);
    int32_t from = int32_t(std::find(kids.list, kids.list + kids.count, tab) - kids.list);
    int32_t to = tabbar_stepfrom(kids.count, from, forward, steppable, kids.list);
    if (to >= 0) sendtab(set, kids.list[to]);
}

void tabbar_paint(int32_t bar, HDC dc) {
    int32_t selected = tabbuttonof(bar);
    PaintWalk walk{dc, istabbtn(selected) ? selected : 0};
    guichild_find(bar, paintone, &walk);
    if (walk.selected) painttab(walk.selected, dc, walk.selected);
}

bool subform_tabstrip(HDC dc, int32_t n) {
    int32_t a = tabbuttonof(n), bar = guiparent(a);
    HWND page = windowof(n), barw = windowof(bar);
    if (!istabbtn(a) || tabbuttonof(bar) != a || !page || !barw) return false;
    RECT s = tabbtn_rect(a), wr{};
    MapWindowPoints(barw, nullptr, reinterpret_cast<POINT*>(&s), 2);
    GetWindowRect(page, &wr);
    OffsetRect(&s, -wr.left, -wr.top);
    const uint8_t* pr = guirec(n);
    int border = int((recflags(pr) >> 2) & 3);
    int edge = edgestyle_eff(edgeof(n), GC_SUBFORM, true);
    int32_t m = tab_borderwidth(edge, border) + tab_borderwidth(edgestyle_eff(edgeof(bar), GC_TABBAR, true), 0);
    int side = guirec(a)[RB_ALIGN];
    TabStrip strip = tabstrip_place(pixof(s), m, side, wr.right - wr.left, wr.bottom - wr.top);
    HBRUSH brush = cellbrush(pr + WR_BCOL);
    if (!brush) brush = cellbrush(guirec(a) + WR_BCOL);
    if (!brush) brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    RECT fill{strip.strip.left, strip.strip.top, strip.strip.right, strip.strip.bottom};
    FillRect(dc, &fill, brush);
    DeleteObject(brush);
    TabPixel px[12];
    static constexpr int inks[] = {COLOR_BTNSHADOW, COLOR_WINDOWFRAME, COLOR_BTNHIGHLIGHT};
    for (int32_t i = 0, k = tabstrip_corners(px, strip, side, border, edge == EDGE_DEFAULT ? 0 : borderwidth(edge));
         i < k; i++)
        SetPixel(dc, px[i].x, px[i].y, GetSysColor(inks[px[i].ink]));
    return true;
}

RECT tabbtn_rect(int32_t n) {
    if (!istabbtn(n)) return {};
    int32_t v[4];
    std::memcpy(v, guirec(n) + TBTN_RECT, sizeof v);
    return {v[0], v[1], v[2], v[3]};
}

void tabs_install() {
    guisvc.create[GC_TABBUTTON] = create_tabbutton;
    guisvc.create[GC_TABBTN] = create_tabbtn;
    guisvc.tabselected = selectedbutton;
    guisvc.selectdefault = tab_selected;
    guisvc.tabselect = selecttab;
    guisvc.tabreframe = reframe;
    guisvc.tabsize = tabsize;
    guisvc.tabimages = tabimages;
    guitabhooks.hiddenpage = tabpage_hidden;
}
