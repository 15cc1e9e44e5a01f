// Painting helpers of GUI object windows and the deferred frees.
#include "winshell/winpaint.h"

#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "controls/coolbar_win32.h"
#include "controls/frames_win32.h"
#include "controls/toolbar_win32.h"
#include "graphics/picture.h"
#include "graphics/picture_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

// A brush given to Windows as a message's answer is in use after the
// message: it goes when this many newer ones have.
constexpr int NDEFERRED = 20;
HGDIOBJ deferred[NDEFERRED];
int ndeferred;

HFONT sharedmenufont;

bool sameface(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

BOOL CALLBACK tellfont(HWND w, LPARAM font) {
    wchar_t cls[128];
    if (GetClassNameW(w, cls, 128) && ownclassname(cls)) SendMessageW(w, PM_MENUFONT, 0, font);
    EnumChildWindows(w, tellfont, font);
    return TRUE;
}

int32_t syscolorchild(int32_t c, void*) {
    // the parts of bars that are no windows follow the new colours too
    if (guirec_kind(c) == GC_TOOLBUTTON) toolbutton_setpicture(c);
    if (guirec_class(c) == GC_COOLBAND) coolband_setcolours(c);
    syscolorbroadcast(c);
    return 0;
}

}  // namespace

void deferfree(HGDIOBJ handle) {
    if (!handle) return;
    if (ndeferred == NDEFERRED) {
        DeleteObject(deferred[0]);
        std::memmove(deferred, deferred + 1, sizeof deferred - sizeof deferred[0]);
        ndeferred--;
    }
    deferred[ndeferred++] = handle;
}

void deferfree_flush() {
    while (ndeferred) DeleteObject(deferred[--ndeferred]);
}

int deferfree_count() { return ndeferred; }

void invalidatewin(HWND window, const RECT* rect, bool erase) {
    if (!window) return;
    if (erase) window_prop_set(window, WP_ERASE, 1, nullptr);
    else erase = window_prop_get(window, WP_ERASE) != 0;
    InvalidateRect(window, rect, erase);
}

HRGN getupdatergn(HWND window) {
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    if (r) GetUpdateRgn(window, r, FALSE);
    return r;
}

HBRUSH selectbrush(HDC dc, HBRUSH brush) {
    UnrealizeObject(brush);
    auto old = static_cast<HBRUSH>(SelectObject(dc, brush));
    SetBrushOrgEx(dc, 0, 0, nullptr);
    return old;
}

void saveclientrect(int32_t n) {
    HWND w = win_ofobject(n);
    if (!w) return;
    RECT r;
    switch (guirec(n)[RB_CLASS]) {
    case GC_FORM:
    case GC_STATIC:
    case GC_GROUP:
    case GC_SESSION:
    case GC_SUBFORM:
        // a minimised window's client area is the one it had
        if (IsIconic(w)) {
            WINDOWPLACEMENT wp{};
            wp.length = sizeof wp;
            GetWindowPlacement(w, &wp);
            r = wp.rcNormalPosition;
            OffsetRect(&r, -r.left, -r.top);
        } else {
            GetClientRect(w, &r);
        }
        break;
    default:
        GetWindowRect(w, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        break;
    }
    if (IsRectEmpty(&r)) return;
    window_prop_set(w, WP_CLIENTLEFT, r.left, nullptr);
    window_prop_set(w, WP_CLIENTRIGHT, r.right, nullptr);
    window_prop_set(w, WP_CLIENTTOP, r.top, nullptr);
    window_prop_set(w, WP_CLIENTBOTTOM, r.bottom, nullptr);
}

bool savedclientrect(HWND w, RECT* out) {
    *out = {LONG(window_prop_get(w, WP_CLIENTLEFT)), LONG(window_prop_get(w, WP_CLIENTTOP)),
            LONG(window_prop_get(w, WP_CLIENTRIGHT)), LONG(window_prop_get(w, WP_CLIENTBOTTOM))};
    return !IsRectEmpty(out);
}

void forgetclientrect(HWND w) {
    for (int32_t k : {WP_CLIENTLEFT, WP_CLIENTRIGHT, WP_CLIENTTOP, WP_CLIENTBOTTOM}) window_prop_delete(w, k);
}

bool needsfullredraw(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r) return false;
    switch (r[RB_CLASS]) {
    case GC_FORM:
    case GC_STATIC:
    case GC_LABEL:
    case GC_GROUP:
    case GC_MDICLIENT:
    case GC_STATUSBAR:
    case GC_TABBAR:
    case GC_SUBFORM:
        // a background that is one colour stays right where it was; a
        // centred or scaled Picture moves
        if (objpicture(n)) {
            int style = picturestyle_of(recget<uint32_t>(r, WR_FLAGS2));
            if (style == PS_CENTRE || style == PS_SCALE) return true;
        }
        return r[RB_CLASS] == GC_LABEL;
    default: return false;
    }
}

bool cellcolour(const uint8_t* cell, COLORREF* c) {
    int kind = int8_t(cell[0]);
    if (kind == 1) *c = RGB(cell[1], cell[2], cell[3]);
    else if (kind < 0) *c = GetSysColor(-kind - 1);
    else return false;
    return true;
}

namespace {

// Object n's FCol or BCol cell: a window's, or a menu object's (null for none).
const uint8_t* colourcellof(int32_t n, bool fore) {
    const uint8_t* r = guirec_try(n);
    if (!r) return nullptr;
    // a StatusField keeps the cells of a window record
    if (r[RB_KIND] == SK_WINDOW || r[RB_KIND] == GC_STATUSFIELD) return r + (fore ? WR_FCOL : WR_BCOL);
    if (ismenukind(r[RB_KIND])) return r + menucolourat(r[RB_KIND], fore);
    return nullptr;
}

}  // namespace

HBRUSH objbrush(int32_t n) {
    const uint8_t* cell = colourcellof(n, false);
    COLORREF c;
    return cell && cellcolour(cell, &c) ? CreateSolidBrush(c) : nullptr;
}

COLORREF objforeground(int32_t n, COLORREF dflt) {
    const uint8_t* cell = colourcellof(n, true);
    COLORREF c;
    return cell && cellcolour(cell, &c) ? c : dflt;
}

void paintobjback(int32_t n, HDC dc, const RECT& box) {
    const uint8_t* r = guirec_try(n);
    if (!r || r[RB_KIND] != SK_WINDOW) return;
    COLORREF c;
    if (!cellcolour(r + WR_BCOL, &c)) c = GetSysColor(COLOR_BTNFACE);
    HBRUSH b = r[WR_BCOL] == 2 ? nullptr : CreateSolidBrush(c);
    if (!paintpicture(n, dc, box, b) && b) FillRect(dc, &box, b);
    if (b) DeleteObject(b);
}

LRESULT ctlcolor(int32_t n, HWND window, UINT msg, HDC dc, HWND ctl) {
    int32_t c = win_objectof(ctl);
    const uint8_t* r = guirec_try(c);
    if (!r) return -1;
    int cls = r[RB_CLASS];
    // rich text colours itself
    if (cls == GC_RICHEDIT) return -1;
    // a combo box with an edit field takes its container's background
    const uint8_t* from = cls == GC_COMBO && r[RB_STYLE] != ST_DROP && guirec_try(n) ? guirec(n) : r;
    COLORREF bg, fg;
    bool ownfg = cellcolour(r + WR_FCOL, &fg);
    if (from[RB_KIND] != SK_WINDOW || !cellcolour(from + WR_BCOL, &bg)) {
        // the system's colours, with the object's text colour
        LRESULT d = DefWindowProcW(window, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl));
        if (ownfg) SetTextColor(dc, fg);
        return d;
    }
    HBRUSH b = CreateSolidBrush(bg);
    selectbrush(dc, b);
    deferfree(b);
    SetTextColor(dc, ownfg ? fg : GetSysColor(COLOR_WINDOWTEXT));
    if (cls == GC_EDIT) SetBkColor(dc, bg);
    else SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(b);
}

void menufont_update() {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) return;
    if (sharedmenufont) {
        LOGFONTW now{};
        GetObjectW(sharedmenufont, sizeof now, &now);
        if (sameface(now, m.lfMenuFont)) return;
        DeleteObject(sharedmenufont);
    }
    sharedmenufont = CreateFontIndirectW(&m.lfMenuFont);
    EnumThreadWindows(GetCurrentThreadId(), tellfont, reinterpret_cast<LPARAM>(sharedmenufont));
}

HFONT menufont() { return sharedmenufont; }

void menufont_free() {
    if (sharedmenufont) DeleteObject(sharedmenufont);
    sharedmenufont = nullptr;
}

void syscolorbroadcast(int32_t n) {
    if (HWND w = win_ofobject(n)) SendMessageW(w, PM_SYSCOLORS, 0, 0);
    guichild_find(n, syscolorchild, nullptr);
}

void paintchildborders(HWND w) {
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        int32_t k = win_objectof(c);
        int cls = guirec_class(k);
        if (cls == GC_TOOLBAR || cls == GC_STATUSBAR || cls == GC_SUBFORM || cls == GC_GROUP) continue;
        drawownborder(k, c);
    }
}

void drawownborder(int32_t n, HWND w) {
    if (int edge = childedge(n); edge && IsWindowVisible(w)) drawchildborder(GetParent(w), w, edge);
}

void borderstrip_follow(int32_t n, HWND w, UINT m, LPARAM lp) {
    constexpr UINT STILL = SWP_NOMOVE | SWP_NOSIZE;
    bool moves = false;
    if (m == WM_WINDOWPOSCHANGING || m == WM_WINDOWPOSCHANGED) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        moves = (pos->flags & STILL) != STILL || (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
    }
    if (n && (moves || m == WM_DESTROY) && IsWindowVisible(w)) invalidateborder(n);
}
