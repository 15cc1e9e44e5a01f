// CoolBars as rebar controls and CoolBands as their bands: bands inserted
// from their records, band children attached and fitted, bands moved and
// shown, and the CoolBar's child list kept in band order.
#include "controls/coolbar_win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <iterator>

#include "controls/items.h"
#include "controls/textpropop.h"
#include "controls/toolbar_win32.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guiplace.h"
#include "guiobj/guitable.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/picture_win32.h"
#include "winshell/wincontrols.h"
#include "winshell/winctlproc.h"
#include "winshell/winformproc.h"
#include "guiobj/guidock.h"
#include "guiobj/guidock_win32.h"
#include "tools/dock_win32.h"
#include "winshell/winapp.h"
#include "winshell/winprops.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winutil.h"

namespace {

// The band style of a new band: a new line, a fixed background bitmap,
// a variable height, the gripper always.
constexpr UINT BAND_DEFAULTSTYLE = RBBS_BREAK | RBBS_FIXEDBMP | RBBS_VARIABLEHEIGHT | RBBS_GRIPPERALWAYS;
// A band without a Size gets this minimum child height.
constexpr UINT BAND_MINHEIGHT = 40;
constexpr float NOTGIVEN = 32765;
// A live band's caption is cut to this.
constexpr int CAPTIONMAX = 255;

// The record layout of the comctl32 in use: the version 6 one with visual styles.
REBARBANDINFOW bandinfo(UINT mask) {
    REBARBANDINFOW b{};
    static_assert(sizeof b == 128);
    b.cbSize = win_comctl >= 600 ? sizeof b : 112;
    b.fMask = mask;
    return b;
}

HWND barof(int32_t band) { return win_ofobject(guiparent(band)); }

bool isband(int32_t n) { return guirec_class(n) == GC_COOLBAND; }

// A colour cell as the rebar takes it: the default stays the rebar's.
COLORREF bandcolour(const uint8_t* cell) {
    COLORREF c;
    return cellcolour(cell, &c) ? c : CLR_DEFAULT;
}

// The band's given width and height in pixels (0 and false when not given).
struct BandSize {
    int cx, cy;
    bool width, height;
};
BandSize bandsize(int32_t band, HWND bar) {
    const uint8_t* r = guirec(band);
    PosnSize ps;
    std::memcpy(&ps, r + WR_POSN, sizeof ps);
    RECT c;
    GetClientRect(bar, &c);
    PixRect out{};
    gui_posrect(band, PixRect{c.left, c.top, c.right, c.bottom}, &out);
    return {out.right - out.left, out.bottom - out.top, ps.w < NOTGIVEN, ps.h < NOTGIVEN};
}

// The rebar takes the height (on a vertical bar the width) its bands need.
void barfit(HWND bar) {
    bar_refit(bar, int32_t(SendMessageW(bar, RB_GETBARHEIGHT, 0, 0)), GetWindowLongPtrW(bar, GWL_STYLE) & CCS_VERT);
}

// Band index of bar read into b (its mask set); false when there is none.
bool readband(HWND bar, int index, REBARBANDINFOW* b) {
    return index >= 0 && SendMessageW(bar, RB_GETBANDINFOW, WPARAM(index), reinterpret_cast<LPARAM>(b));
}

// Move object n to the front of its parent's child list.
void tofront(int32_t n) {
    W* o = guiobj_at(n);
    if (!o || !isref(o[GO_PARENT])) return;
    guiunlink(o);
    guichild_insert(o, 0);
}

// The CoolBand creation routine: a band at its Index (origin ⎕IO) or at the end.
void create_band(GuiCreateResult* res, int32_t n, int) {
    HWND bar = barof(n);
    if (!bar) {
        *res = gui_notcreated(n);
        return;
    }
    int32_t index = recget<int32_t>(guirec(n), CB_INDEX);
    *res = coolband_insert(n, index == CB_NOINDEX ? -1 : index);
    if (!res->error && !(recflags(guirec(n)) & GF_VISIBLE)) coolband_show(n, false);
}

// The window routine that makes a CoolBar's rebar; the CoolBar then takes
// its colours, its ImageList children going first.
GuiCreateFn makerebar;
void create_coolbar(GuiCreateResult* res, int32_t n, int flag) {
    makerebar(res, n, flag);
    if (res->error) return;
    coolbar_setcolours(n);
    coolbar_reorder(n);
    coolbar_setimagelist(n);
}

void bandimages(int32_t n) {
    if (isband(n)) coolband_setimage(n);
    else coolbar_setimagelist(n);
}

bool bandcaption_set(int32_t n, W*) {
    coolband_setcaption(n);
    return true;
}

int32_t bandindex(int32_t n) {
    HWND bar = barof(n);
    return bar ? coolband_index(bar, n) : -1;
}

}  // namespace

GuiCreateResult coolband_insert(int32_t band, int position) {
    HWND bar = barof(band);
    const uint8_t* r = guirec(band);
    REBARBANDINFOW b = bandinfo(RBBIM_STYLE | RBBIM_COLORS | RBBIM_TEXT | RBBIM_IMAGE | RBBIM_CHILDSIZE |
                                RBBIM_BACKGROUND | RBBIM_ID);
    b.fStyle = recget<uint32_t>(r, CB_STYLE);
    b.clrFore = bandcolour(r + WR_FCOL);
    b.clrBack = bandcolour(r + WR_BCOL);
    b.iImage = imageindex_of(band);
    b.hbmBack = objpicturebitmap(band);
    b.wID = UINT(band);
    BandSize s = bandsize(band, bar);
    if (s.width) {
        b.fMask |= RBBIM_SIZE;
        b.cx = UINT(s.cx);
    }
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(band, caption);
    b.lpText = caption;
    b.cxMinChild = 0;
    b.cyMinChild = s.height ? UINT(s.cy) : BAND_MINHEIGHT;
    if (s.height) b.cyChild = b.cyMaxChild = UINT(s.cy);
    int count = int(SendMessageW(bar, RB_GETBANDCOUNT, 0, 0));
    int at = position < 0 || position > count ? count : position;
    if (!SendMessageW(bar, RB_INSERTBANDW, WPARAM(at), reinterpret_cast<LPARAM>(&b))) {
        if (b.hbmBack) DeleteObject(b.hbmBack);
        return gui_notcreated(band);
    }
    barfit(bar);
    return gui_created(band);
}

int32_t coolband_id(HWND bar, int index) {
    REBARBANDINFOW b = bandinfo(RBBIM_ID);
    return readband(bar, index, &b) ? int32_t(b.wID) : 0;
}

int coolband_index(HWND bar, int32_t band) {
    for (int i = int(SendMessageW(bar, RB_GETBANDCOUNT, 0, 0)) - 1; i >= 0; i--)
        if (coolband_id(bar, i) == band) return i;
    return -1;
}

int coolband_of(HWND child) {
    HWND bar = child ? GetParent(child) : nullptr;
    if (!bar || guirec_class(win_objectof(bar)) != GC_COOLBAR) return -1;
    int count = int(SendMessageW(bar, RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
        REBARBANDINFOW b = bandinfo(RBBIM_CHILD);
        if (readband(bar, i, &b) && b.hwndChild == child) return i;
    }
    return -1;
}

bool coolbandfit(HWND child) {
    static bool fitting;
    if (fitting) return false;
    int i = coolband_of(child);
    if (i < 0) return false;
    withflag_kept(fitting, [child, i] {
        HWND bar = GetParent(child);
        wchar_t text[512];
        REBARBANDINFOW b = bandinfo(RBBIM_STYLE | RBBIM_TEXT | RBBIM_CHILDSIZE);
        b.lpText = text;
        b.cch = UINT(std::size(text));
        if (readband(bar, i, &b) && (b.fStyle & RBBS_VARIABLEHEIGHT)) {
            RECT c;
            GetWindowRect(child, &c);
            int size;
            if (GetWindowLongPtrW(bar, GWL_STYLE) & CCS_VERT) {
                // the band is as wide as its caption at least
                HDC dc = GetDC(bar);
                HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(bar, WM_GETFONT, 0, 0)));
                SIZE e{};
                GetTextExtentPoint32W(dc, text, int(std::wcslen(text)), &e);
                SelectObject(dc, was);
                ReleaseDC(bar, dc);
                size = std::max(int(c.right - c.left), int(e.cx) + 2);
            } else {
                // a tool bar that lost all its buttons takes no height
                bool empty = c.right == c.left && guirec_class(win_objectof(child)) == GC_TOOLCONTROL;
                size = empty ? 0 : c.bottom - c.top;
            }
            b.fMask = RBBIM_CHILDSIZE;
            b.cyMinChild = b.cyMaxChild = UINT(size);
            SendMessageW(bar, RB_SETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&b));
        }
        barfit(bar);
    });
    return true;
}

void coolband_attach(int32_t band, HWND child) {
    HWND bar = barof(band);
    int i = bar ? coolband_index(bar, band) : -1;
    if (i < 0 || coolband_of(child) >= 0) return;
    REBARBANDINFOW b = bandinfo(RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE);
    if (!readband(bar, i, &b)) return;
    RECT c;
    GetWindowRect(child, &c);
    b.hwndChild = child;
    b.cyMinChild = b.cyMaxChild = UINT(c.bottom - c.top);
    SendMessageW(bar, RB_SETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&b));
    if (b.fStyle & RBBS_HIDDEN) coolband_show(band, false);
    barfit(bar);
}

void coolband_attachchild(int32_t n, HWND w) {
    int32_t p = guiparent(n);
    if (w && isband(p)) coolband_attach(p, w);
}

bool coolband_show(int32_t band, bool show) {
    HWND bar = barof(band);
    int i = bar ? coolband_index(bar, band) : -1;
    if (i < 0 || !SendMessageW(bar, RB_SHOWBAND, WPARAM(i), show)) return false;
    REBARBANDINFOW b = bandinfo(RBBIM_CHILD);
    if (readband(bar, i, &b) && b.hwndChild)
        if (uint8_t* r = guirec_try(win_objectof(b.hwndChild)))
            recsetflags(r, show ? recflags(r) | GF_VISIBLE : recflags(r) & ~GF_VISIBLE);
    return true;
}

bool coolband_move(int32_t band, int index) {
    HWND bar = barof(band);
    int from = bar ? coolband_index(bar, band) : -1;
    if (from < 0) return false;
    int count = int(SendMessageW(bar, RB_GETBANDCOUNT, 0, 0));
    int to = index < 0 ? 0 : index >= count ? count - 1 : index;
    if (to == from) return false;
    // hidden while it moves, so that the bar lays out once
    SendMessageW(bar, RB_SHOWBAND, WPARAM(from), FALSE);
    SendMessageW(bar, RB_MOVEBAND, WPARAM(from), WPARAM(to));
    SendMessageW(bar, RB_SHOWBAND, WPARAM(to), TRUE);
    coolbar_reorder(guiparent(band));
    return true;
}

void coolbar_reorder(int32_t coolbar) {
    HWND bar = win_ofobject(coolbar);
    if (!bar) return;
    for (int i = int(SendMessageW(bar, RB_GETBANDCOUNT, 0, 0)) - 1; i >= 0; i--) {
        int32_t k = coolband_id(bar, i);
        if (guiparent(k) == coolbar && isband(k)) tofront(k);
    }
    // then the ImageLists, from the last, so that they keep their order
    W c = guiobj_at(coolbar)[GO_CHILD];
    for (W k = c; isref(k); k = P(k)[GO_NEXT]) c = k;
    while (isref(c)) {
        W before = P(c)[GO_PREV];
        if (int32_t k = guilink_number(c); guirec_class(k) == GC_IMAGELIST) tofront(k);
        c = before;
    }
}

bool coolband_rect(int32_t band, RECT* out) {
    HWND bar = barof(band);
    int i = bar ? coolband_index(bar, band) : -1;
    return i >= 0 && SendMessageW(bar, RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(out));
}

namespace {

// Write the fields of mask (already filled in b) to band's band.
void writeband(int32_t band, REBARBANDINFOW* b) {
    HWND bar = barof(band);
    int i = bar ? coolband_index(bar, band) : -1;
    if (i >= 0) SendMessageW(bar, RB_SETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(b));
}

}  // namespace

void coolband_setcaption(int32_t band) {
    wchar_t caption[GUI_NAMEMAX + 1];
    captionof(band, caption);
    caption[CAPTIONMAX] = 0;
    REBARBANDINFOW b = bandinfo(RBBIM_TEXT);
    b.lpText = caption;
    writeband(band, &b);
}

void coolband_setcolours(int32_t band) {
    const uint8_t* r = guirec(band);
    REBARBANDINFOW b = bandinfo(RBBIM_COLORS);
    b.clrFore = bandcolour(r + WR_FCOL);
    b.clrBack = bandcolour(r + WR_BCOL);
    writeband(band, &b);
}

void coolband_setpicture(int32_t band) {
    HWND bar = barof(band);
    int i = bar ? coolband_index(bar, band) : -1;
    if (i < 0) return;
    // the bitmap the band showed goes with the one that replaces it
    REBARBANDINFOW old = bandinfo(RBBIM_BACKGROUND);
    readband(bar, i, &old);
    REBARBANDINFOW b = bandinfo(RBBIM_BACKGROUND);
    b.hbmBack = objpicturebitmap(band);
    SendMessageW(bar, RB_SETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&b));
    if (old.hbmBack && old.hbmBack != b.hbmBack) DeleteObject(old.hbmBack);
    InvalidateRect(bar, nullptr, TRUE);
}

void coolband_setimage(int32_t band) {
    REBARBANDINFOW b = bandinfo(RBBIM_IMAGE);
    b.iImage = imageindex_of(band);
    writeband(band, &b);
}

void coolbar_setimagelist(int32_t coolbar) {
    HWND bar = win_ofobject(coolbar);
    if (!bar || guirec_class(coolbar) != GC_COOLBAR) return;
    REBARINFO info{};
    static_assert(sizeof info == 16);
    info.cbSize = sizeof info;
    info.fMask = RBIM_IMAGELIST;
    info.himl = imagelist_named(imagelists_of(coolbar), 0);
    SendMessageW(bar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
    barfit(bar);
    InvalidateRect(bar, nullptr, TRUE);
}

void coolband_follow(int32_t band, int prop) {
    switch (prop) {
    case GP_FCOL:
    case GP_BCOL: coolband_setcolours(band); break;
    case GP_NEWLINE:
    case GP_CHILDEDGE:
    case GP_GRIPPERMODE: {
        REBARBANDINFOW b = bandinfo(RBBIM_STYLE);
        b.fStyle = recget<uint32_t>(guirec(band), CB_STYLE);
        writeband(band, &b);
        break;
    }
    case GP_SIZE: {
        HWND bar = barof(band);
        if (!bar) break;
        BandSize s = bandsize(band, bar);
        REBARBANDINFOW b = bandinfo(RBBIM_SIZE | RBBIM_CHILDSIZE);
        int i = coolband_index(bar, band);
        if (!readband(bar, i, &b)) break;
        if (s.width) b.cx = UINT(s.cx);
        if (s.height) b.cyMinChild = b.cyChild = b.cyMaxChild = UINT(s.cy);
        writeband(band, &b);
        barfit(bar);
        break;
    }
    case GP_VISIBLE: coolband_show(band, recflags(guirec(band)) & GF_VISIBLE); break;
    default: break;
    }
}

bool coolband_remove(int32_t n) {
    if (!isband(n)) return false;
    HWND bar = barof(n);
    int i = bar ? coolband_index(bar, n) : -1;
    if (i < 0) return true;
    REBARBANDINFOW b = bandinfo(RBBIM_BACKGROUND);
    readband(bar, i, &b);
    SendMessageW(bar, RB_DELETEBAND, WPARAM(i), 0);
    if (b.hbmBack) DeleteObject(b.hbmBack);
    barfit(bar);
    return true;
}

void coolbar_setcolours(int32_t coolbar) {
    HWND bar = win_ofobject(coolbar);
    if (!bar) return;
    const uint8_t* r = guirec(coolbar);
    SendMessageW(bar, RB_SETTEXTCOLOR, 0, LPARAM(bandcolour(r + WR_FCOL)));
    SendMessageW(bar, RB_SETBKCOLOR, 0, LPARAM(bandcolour(r + WR_BCOL)));
    InvalidateRect(bar, nullptr, TRUE);
}

void coolbar_setstyle(int32_t coolbar) {
    HWND bar = win_ofobject(coolbar);
    if (!bar) return;
    auto style = uint32_t(GetWindowLongPtrW(bar, GWL_STYLE)), ex = uint32_t(GetWindowLongPtrW(bar, GWL_EXSTYLE));
    win_explicitstyles(coolbar, &style, &ex);
    SetWindowLongPtrW(bar, GWL_STYLE, LONG_PTR(style));
    SetWindowPos(bar, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(bar, nullptr, TRUE);
}

void coolband_capture(int32_t band) {
    HWND bar = barof(band);
    int i = bar ? coolband_index(bar, band) : -1;
    REBARBANDINFOW b = bandinfo(RBBIM_STYLE | RBBIM_SIZE);
    if (!readband(bar, i, &b)) return;
    uint8_t* r = guirec(band);
    recset<uint32_t>(r, CB_STYLE, b.fStyle);
    // the width in the band's own numbers, against the rebar as its Size is read
    RECT c;
    GetClientRect(bar, &c);
    PosnSize ps, now;
    std::memcpy(&ps, r + WR_POSN, sizeof ps);
    now = ps;
    rect_topos(&now, PixRect{c.left, c.top, c.left + int32_t(b.cx), c.top}, gui_coordsystem(band),
               PixRect{c.left, c.top, c.right, c.bottom}, gui_ranges(guiparent(band)));
    ps.w = now.w;
    std::memcpy(r + WR_POSN, &ps, sizeof ps);
}

int32_t coolbar_bandat(HWND bar, POINT screen, UINT* hit) {
    RBHITTESTINFO h{};
    h.pt = screen;
    if (!bar || !ScreenToClient(bar, &h.pt)) return 0;
    int i = int(SendMessageW(bar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&h)));
    if (hit) *hit = h.flags;
    return i >= 0 ? coolband_id(bar, i) : 0;
}

namespace {

// The screen rectangle of band's band in bar, or of bar's client area when
// band has none there.
void bandscreenrect(HWND bar, int32_t band, RECT* out) {
    int i = band > 0 ? coolband_index(bar, band) : -1;
    if (i < 0 || !SendMessageW(bar, RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(out))) GetClientRect(bar, out);
    MapWindowPoints(bar, HWND_DESKTOP, reinterpret_cast<POINT*>(out), 2);
}

// The docking framework's questions to a CoolBar, which is both the pane
// its Dockable bands are dragged in (each drag's context a band) and a
// container that takes docked objects as bands.  Records given by pointer
// are read only from this thread's own calls.  True when m is one of them.
bool dockmessage(HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* res) {
    int32_t bar = win_objectof(w);
    switch (m) {
    case DM_REGISTERDOCK:
        // a band that becomes Dockable is dragged with its bar's registration
        *res = gui_registerdock(w, 0);
        return true;
    case DM_ACCEPTS:
        *res = gui_dockaccepts(w, wp, lp) ? 1 : window_prop_get(w, WP_DOCKCONTAINER) ? -1 : 0;
        return true;
    case DM_PREVIEW: {
        auto* pl = reinterpret_cast<DockPlacement*>(lp);
        if (!pl || !privatemessageallowed() || !window_prop_get(w, WP_DOCKCONTAINER)) {
            *res = -1;
            return true;
        }
        // the drop lands on the band under the pointer, or on the bar when none is there
        bandscreenrect(w, coolbar_bandat(w, pl->cursor, nullptr), &pl->rect);
        pl->edge = DE_NONE;
        *res = gui_dockmoved(w, reinterpret_cast<HWND>(wp), pl, 1);
        return true;
    }
    case DM_DOCKINTO:
        *res = lp && privatemessageallowed() ? gui_dockband(w, reinterpret_cast<HWND>(wp), reinterpret_cast<DockPlacement*>(lp)) : 0;
        return true;
    case DM_DRAGSTART: {
        int32_t band = int32_t(wp);
        *res = gui_dockstart(band >= 1 && guiparent(band) == bar ? band : bar) < 0 ? -1 : 0;
        return true;
    }
    case DM_USEWINDOW: {
        // the bar itself is never made again: only its bands move
        auto* p = reinterpret_cast<const DockCreateParams*>(lp);
        *res = p && privatemessageallowed() && p->context == -1 ? -1 : 0;
        return true;
    }
    case DM_DRAGOUTLINE:
        if (lp && privatemessageallowed()) bandscreenrect(w, int32_t(wp), reinterpret_cast<RECT*>(lp));
        *res = 1;
        return true;
    case DM_CHOOSECONTEXT: {
        // a drag on a Dockable band's caption or gripper drags that band
        auto* out = reinterpret_cast<int32_t*>(wp);
        if (!out || !privatemessageallowed()) {
            *res = -1;
            return true;
        }
        UINT hit = 0;
        int32_t band = coolbar_bandat(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &hit);
        bool drags = band && (hit & (RBHT_CAPTION | RBHT_GRABBER)) && gui_dockable(band) == DOCK_ALWAYS;
        *out = drags ? band : -1;
        *res = drags ? 1 : -1;
        return true;
    }
    case PM_TOOLDRAGPOINT: {
        // a drag may start on a band's caption or gripper, not while Ctrl is down
        UINT hit = 0;
        bool handle = coolbar_bandat(w, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, &hit) && (hit & (RBHT_CAPTION | RBHT_GRABBER));
        *res = handle && GetKeyState(VK_CONTROL) >= 0 ? 1 : -1;
        return true;
    }
    case PM_SAVEPLACEMENT: *res = gui_savewinplacement(bar, w, 0); return true;
    case PM_PLACEMENT:
        // saved or not, the record holds the placement to float at
        placementinto(bar, lp);
        *res = lp && privatemessageallowed();
        return true;
    // no split layout to keep or give back (its bands are its layout), never closed, no caption
    case DM_RESTORELAYOUT:
    case DM_SAVEPLACE:
    case DM_KEEPOPEN:
    case DM_SHOWCAPTION: *res = 1; return true;
    default: return false;
    }
}

}  // namespace

LRESULT coolbar_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    if (LRESULT r; dockmessage(w, m, wp, lp, &r)) return r;
    if (m == WM_CREATE) {
        LRESULT r = ctlproc(w, m, wp, lp, base);
        // a container whose panes are its bands, not split panes (1), that
        // answers for its relatives (2) and places what docks itself (4)
        if (r != -1 && colourbox_subclass(w, 0, 0, nullptr, nullptr, 7)) SendMessageW(w, DM_REGISTERDOCK, 0, 0);
        return r;
    }
    if (m == WM_DESTROY) {
        // the bands' background bitmaps are the CoolBands', which may go
        // after their rebar: they go with it, before the destroy's events
        // (an error there jumps past anything held here)
        for (int i = int(SendMessageW(w, RB_GETBANDCOUNT, 0, 0)) - 1; i >= 0; i--) {
            REBARBANDINFOW b = bandinfo(RBBIM_BACKGROUND);
            if (!readband(w, i, &b) || !b.hbmBack) continue;
            HBITMAP gone = b.hbmBack;
            b.hbmBack = nullptr;
            SendMessageW(w, RB_SETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&b));
            DeleteObject(gone);
        }
    }
    return ctlproc(w, m, wp, lp, base);
}

LRESULT coolbar_notify(int32_t bar, const NMHDR* h) {
    if (guirec_class(bar) != GC_COOLBAR) return -1;
    switch (h->code) {
    case RBN_HEIGHTCHANGE:
        barfit(h->hwndFrom);
        return 0;
    case RBN_LAYOUTCHANGED:
        // the user moved bands: the child list follows the band order, the
        // records the bands' new lines and widths
        for (int i = int(SendMessageW(h->hwndFrom, RB_GETBANDCOUNT, 0, 0)) - 1; i >= 0; i--)
            if (int32_t k = coolband_id(h->hwndFrom, i); isband(k)) coolband_capture(k);
        coolbar_reorder(bar);
        UpdateWindow(h->hwndFrom);
        return 0;
    default: return -1;
    }
}

void coolbar_install() {
    guisvc.create[GC_COOLBAND] = create_band;
    if (guisvc.create[GC_COOLBAR] != create_coolbar) makerebar = guisvc.create[GC_COOLBAR];
    guisvc.create[GC_COOLBAR] = create_coolbar;
    textoptable[textoprow(GC_COOLBAND)][TO_SETTEXT] = bandcaption_set;
    guisvc.bandindex = bandindex;
    guisvc.bandimages = bandimages;
    guisvc.bandmove = [](int32_t n, int32_t index) { coolband_move(n, index); };
}
