// Live windows following Posn, Size, Caption and the user ranges.
#include "winshell/winlayout.h"

#include <cstring>
#include <utility>

#include "controls/buttonedit_win32.h"
#include "controls/calendar_win32.h"
#include "controls/coolbar_win32.h"
#include "controls/htmlrender_win32.h"
#include "controls/richedit.h"
#include "controls/statusbar_win32.h"
#include "controls/tabs_win32.h"
#include "controls/textpropop.h"
#include "controls/toolbar_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"
#include "winshell/winstate.h"
#include "winshell/winutil.h"

namespace {

PixRect pix(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT rect(const PixRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The window a window is placed in: its parent when it is a child (not the
// hidden parent window, whose children keep screen coordinates).
HWND placedin(HWND w) {
    HWND p = GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD ? GetParent(w) : nullptr;
    return p == parentwindow ? nullptr : p;
}

// Where a window is, in the client coordinates it is placed by.
RECT placeof(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    if (HWND p = placedin(w)) MapWindowPoints(HWND_DESKTOP, p, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The rectangle a window's numbers are measured against: its parent's
// client area, or the screen.
RECT referenceof(HWND w) {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND p = placedin(w)) GetClientRect(p, &r);
    return r;
}

void movewindow(HWND w, const RECT& r) {
    RECT now = placeof(w);
    if (!EqualRect(&now, &r)) MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// A window's attached edges placed against its container's new client area.
struct EdgesArg {
    HWND window;
    SIZE now;
};
void windowedges(void* arg, PixRect* k, int32_t, int32_t) {
    auto* a = static_cast<EdgesArg*>(arg);
    RECT r = rect(*k);
    attachapply(a->window, &r, a->now);
    *k = pix(r);
}

// ---- Posn and Size --------------------------------------------------------------------------

// Object n's window at its numbers, a number not given keeping the window's
// own; a container's children follow its new client area.
void followplace(int32_t n, HWND w) {
    float ps[4];
    std::memcpy(ps, guirec(n) + WR_POSN, sizeof ps);
    PixRect to;
    if (!gui_posrect(n, pix(referenceof(w)), &to)) return;
    RECT at = placeof(w), client;
    GetClientRect(w, &client);
    LONG want[4] = {ps[0] < POSN_NONE ? to.left : at.left, ps[1] < POSN_NONE ? to.top : at.top,
                    ps[2] < POSN_NONE ? to.right - to.left : at.right - at.left,
                    ps[3] < POSN_NONE ? to.bottom - to.top : at.bottom - at.top};
    // a combo box's window holds its drop-down list below the height asked
    int cls = guirec(n)[RB_CLASS];
    bool combo = cls == GC_COMBO || cls == GC_COMBOEX;
    if (combo) want[3] += win_combodropheight(n);
    // the window procedure leaves the layout to this change
    int32_t was = win_changing;
    win_changing = n;
    movewindow(w, {want[0], want[1], want[0] + want[2], want[1] + want[3]});
    win_changing = was;
    if (combo) win_setcomborows(n, want[3]);
    // a window on a tool bar sits over its placeholder, which takes its new width
    toolbar_childresized(w);
    win_layoutchildren(n, client);
}

// The minimised icon placed where the IconPosn just staged says, in the
// object's coordinates against the reference its window is placed by; the
// record keeps the pixels.
void followiconposn(int32_t n, HWND w) {
    const double* yx = propstage.iconposn;
    PixRect at;
    PosnSize ps{float(yx[1]), float(yx[0]), 0, 0};
    if (!rect_frompos(&at, ps, gui_coordsystem(n), pix(referenceof(w)), gui_ranges(guiparent(n)))) return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(w, &wp);
    wp.flags |= WPF_SETMINPOSITION;
    wp.ptMinPosition = {at.left, at.top};
    wp.showCmd = IsWindowVisible(w) ? SW_SHOWNA : SW_HIDE;
    SetWindowPlacement(w, &wp);
    uint8_t* r = guirec(n);
    recset<int32_t>(r, WR_ICONY, at.top);
    recset<int32_t>(r, WR_ICONX, at.left);
}

// ---- user ranges ----------------------------------------------------------------------------

bool userchild(int32_t c) {
    const uint8_t* r = guirec_try(c);
    return r && (r[RB_KIND] == SK_WINDOW || r[RB_KIND] == GC_STATUSFIELD || r[RB_KIND] == GC_TABBTN);
}

int32_t notuser(int32_t c, void*) { return userchild(c) && gui_coordsystem(c) != CO_USER; }

struct RangesWalk {
    PixRect client;
    bool shift;       // only the origin moved: every child moves by dx, dy
    int32_t dx, dy;
    HDWP batch;
};

// A windowed child in User coordinates goes where its numbers now say, or
// by the shift.
int32_t moveuserchild(int32_t c, void* arg) {
    auto* walk = static_cast<RangesWalk*>(arg);
    HWND w = win_ofobject(c);
    if (!w || guirec(c)[RB_CLASS] == GC_FORM || gui_coordsystem(c) != CO_USER) return 0;
    PixRect k;
    if (walk->shift) {
        RECT r = placeof(w);
        OffsetRect(&r, walk->dx, walk->dy);
        k = pix(r);
    } else if (!gui_posrect(c, walk->client, &k)) {
        return 0;
    }
    if (k.right < k.left) std::swap(k.left, k.right);
    if (k.bottom < k.top) std::swap(k.top, k.bottom);
    if (walk->batch)
        walk->batch = DeferWindowPos(walk->batch, w, nullptr, k.left, k.top, k.right - k.left, k.bottom - k.top,
                                     SWP_NOACTIVATE | SWP_NOZORDER);
    else
        MoveWindow(w, k.left, k.top, k.right - k.left, k.bottom - k.top, FALSE);
    return 0;
}

// The children of container n after its ranges went from old: when they
// all use User coordinates and only the origin moved, the contents scroll
// and the children move by as much; else each User child goes to its
// numbers' new place.  All move in one batch.
void followranges(int32_t n, HWND w, const CoordRanges& old) {
    RECT client;
    GetClientRect(w, &client);
    RangesWalk walk{pix(client), false, 0, 0, nullptr};
    walk.shift = !guichild_find(n, notuser, nullptr) && gui_rangesshift(old, gui_ranges(n), walk.client, &walk.dx, &walk.dy);
    if (walk.shift) ScrollWindowEx(w, walk.dx, walk.dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_ERASE);
    walk.batch = BeginDeferWindowPos(32);
    guichild_find(n, moveuserchild, &walk);
    if (!walk.batch) return;
    bool clipped = win_addstyle(w, WS_CLIPCHILDREN);
    EndDeferWindowPos(walk.batch);
    if (!clipped) win_delstyle(w, WS_CLIPCHILDREN);
}

void follow(int32_t n, int prop, const CoordRanges* old) {
    if (tabs_follow(n, prop)) return;
    if (guirec_class(n) == GC_STATUSFIELD) return statusfield_changed(n, prop);
    if (guirec_class(n) == GC_COOLBAND) return coolband_follow(n, prop);
    if (guirec_class(n) == GC_COOLBAR && (prop == GP_FCOL || prop == GP_BCOL)) return coolbar_setcolours(n);
    HWND w = win_ofobject(n);
    if (!w || htmlwin_follow(n, prop)) return;
    switch (prop) {
    case GP_POSN:
    case GP_SIZE:
        followplace(n, w);
        // a band's child: the band takes its new size
        coolbandfit(w);
        break;
    case GP_XRANGE:
    case GP_YRANGE: followranges(n, w, *old); break;
    case GP_ICONPOSN: followiconposn(n, w); break;
    case GP_VISIBLE: win_setvisible(n, w); break;
    case GP_STATE: win_setstate(n, w); break;
    case GP_ACTIVE: win_setactive(n, w); break;
    case GP_CAPTION:
    case GP_TEXT: textpropop(n, TO_SETTEXT); break;
    case GP_SELDATE: calendarsetsel(n); break;
    case GP_DATETIME: datetimeset(n); break;
    case GP_MAXDATE:
    case GP_MINDATE:
    case GP_TODAY:
    case GP_MONTHDELTA:
    case GP_FIRSTDAY:
    case GP_MAXSELCOUNT:
    case GP_CALENDARCOLS:
    case GP_HASTODAY:
    case GP_CIRCLETODAY:
    case GP_WEEKNUMBERS: calendar_apply(n, prop); break;
    case GP_DATEFIELD: datetimesetformat(n); break;
    case GP_CUSTOMFORMAT: datetimesetcustom(n); break;
    case GP_IMAGELISTOBJ: buttonedit_setimagelists(n); break;
    case GP_IMAGEINDEX2: buttonedit_setimage(n); break;
    default: break;
    }
}

struct LayoutWalk {
    RECT old, now;
};

int32_t layoutchild(int32_t c, void* arg) {
    auto* walk = static_cast<LayoutWalk*>(arg);
    if (HWND w = win_ofobject(c)) movewindow(w, win_attachrect(c, walk->old, walk->now));
    return 0;
}

}  // namespace

RECT win_attachrect(int32_t n, const RECT& old, const RECT& now) {
    HWND w = win_ofobject(n);
    uint8_t* r = guirec(n);
    int sys = gui_coordsystem(n);
    AttachChild c{};
    gui_posrect(n, pix(now), &c.k);
    c.box = w ? pix(placeof(w)) : c.k;
    std::memcpy(c.attach, r + WR_ATTACH, 4);
    c.scales = sys == CO_SCALED || sys == CO_REAL;
    c.flips = recflags(r) & (GF_FLIPH | GF_FLIPV);
    EdgesArg edges{w, {now.right - now.left, now.bottom - now.top}};
    gui_attachrect(&c, pix(old), pix(now), w ? windowedges : nullptr, &edges);
    recsetflags(r, (recflags(r) & ~(GF_FLIPH | GF_FLIPV)) | c.flips);
    return rect(c.k);
}

void win_layoutchildren(int32_t n, const RECT& old) {
    HWND w = win_ofobject(n);
    if (!w) return;
    LayoutWalk walk{old, {}};
    GetClientRect(w, &walk.now);
    if (!EqualRect(&walk.old, &walk.now)) guichild_find(n, layoutchild, &walk);
}

void winlayout_install() {
    guisvc.follow = follow;
    textprop_install();
    richedit_install();
}
