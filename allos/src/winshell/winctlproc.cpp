// The control window procedure.
#include "winshell/winctlproc.h"

#include <commctrl.h>

#include "controls/animation_win32.h"
#include "controls/fieldtype_win32.h"
#include "grid/gridedit_win32.h"
#include "grid/objimage_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "tools/guitools_win32.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/winlayout.h"
#include "winshell/winmouse.h"
#include "winshell/winnotify.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"
#include "winshell/winutil.h"

namespace {

enum Event : int { EV_EXPOSE = 32, EV_CHANGE = 36, EV_GOTFOCUS = 40, EV_LOSTFOCUS = 41 };
// The UpDown's coordinates (lParam) and the re-sent notification.
constexpr UINT PM_UPDOWN = 2200, PM_PRESSSTATE = 2162;

// Set while a Change callback runs, which may move the focus again.
bool inmodified;

int32_t nearestobject(HWND w) {
    for (; w; w = GetParent(w))
        if (int32_t n = win_objectof(w)) return n;
    return 0;
}

bool haschildren(int32_t n) {
    W* o = guiobj_at(n);
    return o && guilink_live(o[GO_CHILD]);
}

// The control's base procedure with the command notifications it sends meanwhile not turned into events.
LRESULT quietly(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    return withflag(notify_suppressed, [&] { return CallWindowProcW(base, w, m, wp, lp); });
}

void ctlsetfocus(int32_t n, HWND w, WPARAM wp) {
    auto lost = reinterpret_cast<HWND>(wp);
    if (win_programgeometry) return;
    if (lost && IsChild(w, lost)) return;
    fieldfocus_gained(n);
    gui_postevent(EV_GOTFOCUS, n, nearestobject(lost), reinterpret_cast<intptr_t>(lost), 0, 0, 0, nullptr);
}

void ctlkillfocus(int32_t n, HWND w, WPARAM wp) {
    auto to = reinterpret_cast<HWND>(wp);
    if (win_programgeometry || (to && IsChild(w, to))) return;
    int32_t other = nearestobject(to);
    // a typed field's text that is no value gets BadValue instead of Change
    if (fieldfocus_lost(n)) postmodified(n, other);
    gui_postevent(EV_LOSTFOCUS, n, other, reinterpret_cast<intptr_t>(to), 0, 0, 0, nullptr);
}

// The background of a control (WM_ERASEBKGND, 2165): the standard class
// paints its own where the object has no colour of its own.
LRESULT ctlbackground(int32_t n, HWND w, HDC dc, const RECT* box, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    window_prop_delete(w, WP_ERASE);
    const uint8_t* r = guirec(n);
    int cls = r[RB_CLASS];
    if ((cls == GC_BUTTON && r[RB_STYLE] == ST_PUSH) || cls == GC_COMBO) return 1;
    HBRUSH b = objbrush(n);
    if (!b) return m == WM_ERASEBKGND ? CallWindowProcW(base, w, m, wp, lp) : 1;
    RECT all;
    if (!box) GetClientRect(w, &all), box = &all;
    FillRect(dc, box, b);
    DeleteObject(b);
    return 1;
}

}  // namespace

int postmodified(int32_t n, int32_t other) {
    const uint8_t* r = guirec_try(n);
    if (!r || inmodified) return 0;
    int cls = r[RB_CLASS];
    if (cls != GC_EDIT && cls != GC_COMBO && cls != GC_RICHEDIT && cls != GC_COMBOEX) return 0;
    if (gui_pendingchange != n) return 0;
    inmodified = true;
    gui_pendingchange = 0;
    gui_postevent(EV_CHANGE, n, other, 0, 0, 0, 0, nullptr);
    inmodified = false;
    return 0;
}

LRESULT ctl_setgeometry(int32_t n, HWND w, LPARAM lp) {
    // the rectangle comes by pointer: only from this thread's own calls
    if (privatemessageallowed() && lp && win_programgeometry) {
        const RECT& to = *reinterpret_cast<const RECT*>(lp);
        MoveWindow(w, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
        gui_recalcgeom(n);
    }
    return 0;
}

void ctlproc_install() {
    gui_postchange = [](int32_t n) { postmodified(n, 0); };
}

LRESULT ctlproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    int32_t n;
    LRESULT res;
    switch (objwindow_first(w, m, wp, lp, &n, &res)) {
    case OBJ_GONE: return CallWindowProcW(base, w, m, wp, lp);
    case OBJ_DONE: return res;
    }
    const uint8_t* rec = guirec_try(n);
    if (!rec) return CallWindowProcW(base, w, m, wp, lp);
    if (objdrag_message(n, w, m, lp)) return 0;
    rec = guirec(n);
    int cls = rec[RB_CLASS];
    switch (m) {
    case WM_PASTE:
        // a typed field swallows a paste that would not keep its text a possible value
        if (cls == GC_EDIT && !fieldcheckpaste_object(n, w)) return 0;
        break;
    case WM_MOVE: {
        if (win_changing == n || win_programgeometry) return 0;
        PixRect k, ref;
        objplace(n, &k, &ref);
        if (gui_onconfigure(n, CH_SIZING, &k, ref)) return 0;
        break;
    }
    case WM_SIZE:
        if (needsfullredraw(n)) invalidatewin(w, nullptr, true);
        if (haschildren(n) && win_changing != n && !onsize(n, wp)) return 0;
        break;
    case WM_SETFOCUS: {
        LRESULT r = quietly(w, m, wp, lp, base);
        if (guiobj_at(n)) {
            ctlsetfocus(n, w, wp);
            grid_editorfocusnote(n);
        }
        return r;
    }
    case WM_KILLFOCUS:
        ctlkillfocus(n, w, wp);
        if (!guiobj_at(n)) return 0;
        grid_editorfocusnote(n);
        if (cls == GC_BUTTON) return quietly(w, m, wp, lp, base);
        break;
    case WM_ENABLE:
        if (cls == GC_LABEL) {
            invalidatewin(w, nullptr, true);
            return 0;
        }
        break;
    case WM_PAINT: {
        RECT box;
        if (GetUpdateRect(w, &box, FALSE) && !IsRectEmpty(&box))
            gui_postevent(EV_EXPOSE, n, 0, box.top, box.left, box.bottom - box.top, box.right - box.left, nullptr);
        LRESULT r = CallWindowProcW(base, w, m, wp, lp);
        gui_refreshimageview(w);
        return r;
    }
    case WM_NCPAINT: {
        // a cell editor shows no frame while its window is inactive
        if (grid_editorframe(n)) return 0;
        // Buttons, Edits and Lists get their border on the parent as the parent paints
        LRESULT r = CallWindowProcW(base, w, m, wp, lp);
        if (cls != GC_BUTTON && cls != GC_EDIT && cls != GC_LIST) drawownborder(n, w);
        return r;
    }
    case WM_ERASEBKGND: return ctlbackground(n, w, reinterpret_cast<HDC>(wp), nullptr, m, wp, lp, base);
    case WM_SETCURSOR:
        if (gui_setcursor(n, int16_t(LOWORD(lp)))) return 1;
        break;
    case WM_WINDOWPOSCHANGING:
        if (cls == GC_ANIMATION && anim_openresize(n, reinterpret_cast<WINDOWPOS*>(lp))) return 0;
        saveclientrect(n);
        break;
    case WM_HELP: return SendMessageW(GetParent(w), m, wp, lp);
    case WM_NCHITTEST:
        if (cls == GC_STATIC || cls == GC_LABEL) return HTCLIENT;
        break;
    case WM_NOTIFY: {
        LRESULT k = objnotify(n, w, wp, reinterpret_cast<NMHDR*>(lp));
        if (k != -1) return k;
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (HBRUSH b = objbrush(n)) {
            auto dc = reinterpret_cast<HDC>(wp);
            SetTextColor(dc, objforeground(n, GetSysColor(COLOR_WINDOWTEXT)));
            selectbrush(dc, b);
            deferfree(b);
            return reinterpret_cast<LRESULT>(b);
        }
        break;
    case 2144:
    case 2146:
    case 2148:
    case 2160: return CallWindowProcW(base, w, gui_msgxlate(m), wp, lp);
    case PM_SETGEOMETRY: return ctl_setgeometry(n, w, lp);
    case PM_PRESSSTATE: return CallWindowProcW(base, w, BM_SETSTATE, wp, 0);
    case PM_BACKGROUND:
        if (!privatemessageallowed() || !wp) return 0;
        return ctlbackground(n, w, reinterpret_cast<HDC>(wp), reinterpret_cast<const RECT*>(lp), m, wp, lp, base);
    case PM_CONTEXTMENU:
    case PM_FRAMECONTEXTMENU:
        return mouse_owncontextmenu(w, wp, lp, [](HWND c, UINT k, WPARAM cw, LPARAM cl, WNDPROC b) {
            return CallWindowProcW(b, c, k, cw, cl);
        }, base);
    case PM_UPDOWN:
        // an UpDown's coordinates come by pointer: only from this thread's own calls (no UpDown yet)
        if (!privatemessageallowed()) return 0;
        break;
    default:
        // a mouse message back from its event's default processing
        if (mouse_isreplay(m)) return CallWindowProcW(base, w, gui_msgxlate(m), wp, lp);
        if (m >= WM_USER) {
            LRESULT k = commonprivate(n, w, m, wp, lp);
            if (k != -1) return k;
        }
        break;
    }
    return CallWindowProcW(base, w, m, wp, lp);
}
