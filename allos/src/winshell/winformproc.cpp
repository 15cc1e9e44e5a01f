// The form and container window procedure.
#include "winshell/winformproc.h"

#include <windowsx.h>

#include <cstring>
#include <initializer_list>

#include "controls/btndraw_win32.h"
#include "controls/frames_win32.h"
#include "controls/tabs_win32.h"
#include "controls/statusbar_win32.h"
#include "controls/themes_win32.h"
#include "controls/toolbar_win32.h"
#include "graphics/grafxkids.h"
#include "graphics/grafxwin32.h"
#include "grid/gridnote_win32.h"
#include "grid/objimage_win32.h"
#include "tools/dock_win32.h"
#include "tools/guitools_win32.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinow.h"
#include "guiobj/guiplace.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/wininput.h"
#include "winshell/winmenu.h"
#include "winshell/winmouse.h"
#include "winshell/winnotify.h"
#include "winshell/winpaint.h"
#include "guiobj/guidock.h"
#include "guiobj/guidock_win32.h"
#include "winshell/winprops.h"
#include "winshell/winsessobj.h"
#include "winshell/winsizing.h"

namespace {

enum Event : int {
    EV_EXPOSE = 32, EV_CLOSE = 33, EV_STATECHANGE = 35, EV_GOTFOCUS = 40, EV_LOSTFOCUS = 41,
    EV_MDIACTIVATE = 42, EV_MDIDEACTIVATE = 43, EV_CUSTOM1 = 95,
};
// Where the focus was when the form was deactivated.
constexpr int32_t WP_LASTFOCUS = 55;
WNDPROC mdiclientbase;

bool ismdichild(HWND w) { return GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD; }

// The MDI client inside object n's window, null when none.
HWND mdiclientof(HWND w) {
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (const uint8_t* r = guirec_try(win_objectof(c)); r && r[RB_CLASS] == GC_MDICLIENT) return c;
    return nullptr;
}

LRESULT formdefault(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    if (base) return CallWindowProcW(base, w, m, wp, lp);
    if (ismdichild(w)) return DefMDIChildProcW(w, m, wp, lp);
    if (HWND client = mdiclientof(w)) return DefFrameProcW(w, client, m, wp, lp);
    return DefWindowProcW(w, m, wp, lp);
}

// The object of the window or of its nearest ancestor that has one.
int32_t nearestobject(HWND w) {
    for (; w; w = GetParent(w))
        if (int32_t n = win_objectof(w)) return n;
    return 0;
}

// The user's sizing or moving loop with its pending change code: Configure
// may refuse each step of it.
LRESULT userloop(int32_t n, HWND w, int code, WPARAM wp, LPARAM lp, WNDPROC base) {
    UpdateWindow(w);
    int32_t was = win_sizingloop;
    win_sizingloop = n;
    int before = setshowstate(w, code);
    LRESULT r = formdefault(w, WM_SYSCOMMAND, wp, lp, base);
    if (IsWindow(w)) {
        setshowstate(w, before);
        UpdateWindow(w);
    }
    win_sizingloop = was;
    return r;
}

// A change of state through the system menu: StateChange first, and when
// nothing took it the state at once.
void statecommand(int32_t n, HWND w, int state) {
    if (gui_postevent(EV_STATECHANGE, n, 0, state, 0, 0, 0, nullptr)) return;
    ShowWindow(w, state == 1 ? SW_MINIMIZE : SW_MAXIMIZE);
}

// The Configure check of a window about to move or change size.
void poschanging(int32_t n, HWND w, WINDOWPOS* pos) {
    const uint8_t* r = guirec(n);
    if (r[RB_CLASS] == GC_GROUP) {
        saveclientrect(n);
        return;
    }
    if (IsIconic(w)) return;
    RECT now;
    GetWindowRect(w, &now);
    if (pos->cx == now.right - now.left && pos->cy == now.bottom - now.top) pos->flags |= SWP_NOSIZE;
    if ((pos->flags & SWP_NOSIZE) && (pos->flags & SWP_NOMOVE)) return;
    int code = showstate(w);
    if (code != CH_NONE && !configuresuppressed(n)) {
        PixRect k, ref;
        objplace(n, &k, &ref);
        if (!(pos->flags & SWP_NOMOVE)) k = {pos->x, pos->y, pos->x + (k.right - k.left), pos->y + (k.bottom - k.top)};
        if (!(pos->flags & SWP_NOSIZE)) k.right = k.left + pos->cx, k.bottom = k.top + pos->cy;
        int refused = gui_onconfigure(n, code, &k, ref);
        if (!guiobj_at(n)) return;
        if (!refused) {
            pos->x = k.left, pos->y = k.top, pos->cx = k.right - k.left, pos->cy = k.bottom - k.top;
        } else if (code == CH_SIZING || code == CH_MOVING || code == 7 || code == 8) {
            // the user's change does not happen; the system's own does
            pos->flags |= SWP_NOSIZE | SWP_NOMOVE;
        }
    }
    if (code != 4 && code != 9) saveclientrect(n);
}

// The record's new geometry applied to the window (lParam the rectangle or null).
void setgeometry(int32_t n, HWND w, WPARAM mode, const RECT* to) {
    bool was = win_programgeometry;
    win_programgeometry = true;
    if (to) {
        int before = setshowstate(w, CH_NONE);
        bool child = ismdichild(w);
        switch (mode) {
        case 1: break;
        case 2:
        case 9:
            if (child) SendMessageW(GetParent(w), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(w), 0);
            else ShowWindow(w, SW_SHOWMAXIMIZED);
            break;
        case 3:
            if (guirec(n)[RB_CLASS] == GC_GROUP) break;
            [[fallthrough]];
        default:
            if (mode != 3 && mode != 6 && (IsIconic(w) || IsZoomed(w)) && IsWindowVisible(w)) {
                if (child) SendMessageW(GetParent(w), WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
                else ShowWindow(w, SW_RESTORE);
            }
            MoveWindow(w, to->left, to->top, to->right - to->left, to->bottom - to->top, TRUE);
            break;
        }
        if (guiobj_at(n)) {
            gui_recalcgeom(n);
            win_recordstate(n, IsZoomed(w) ? 2 : IsIconic(w) ? 1 : 0);
        }
        setshowstate(w, before);
    }
    win_programgeometry = was;
}

// The private messages every GUI object window answers alike; -1 for the others.
}  // namespace

LRESULT commonprivate(int32_t n, HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case PM_OBJECT: return n;
    case PM_POINTOK: {
        if (!privatemessageallowed() || !lp) return 0;
        const auto* p = reinterpret_cast<const int32_t*>(lp);
        return p[0] >= 0 && p[1] >= 0;
    }
    case PM_SETFOCUS:
        if (GetFocus() != w && !IsChild(w, GetFocus())) SetFocus(w);
        return 0;
    case PM_COLOURS:
        invalidatewin(w, nullptr, true);
        return 0;
    case PM_SYSCOLORS: return 0;
    case PM_GETTEXT:
        if (!privatemessageallowed() || !lp) return 0;
        GetWindowTextW(w, reinterpret_cast<wchar_t*>(lp), int(wp));
        return 1;
    default: return -1;
    }
}

namespace {

// The form procedure's own private messages; -1 for the others.
LRESULT formprivate(int32_t n, HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    switch (m) {
    case PM_DEFAULTBUTTON: return win_defaultbutton(n);
    case PM_SETGEOMETRY:
        // the rectangle comes by pointer: only from this thread's own calls
        if (privatemessageallowed()) setgeometry(n, w, wp, reinterpret_cast<const RECT*>(lp));
        return 0;
    case PM_SETSTATE:
        if (wp == 0) restorewindow(n);
        else if (wp <= 2) ShowWindow(w, wp == 1 ? SW_MINIMIZE : SW_MAXIMIZE);
        return 0;
    case PM_MOVECURSOR: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(w, &p);
        SetCursorPos(p.x, p.y);
        return formdefault(w, WM_MOUSEMOVE, wp, lp, base);
    }
    case PM_BACKGROUND: {
        // the device context and rectangle are the sender's: only this thread's own calls
        if (!privatemessageallowed() || !wp) return 0;
        RECT box;
        if (lp) box = *reinterpret_cast<const RECT*>(lp);
        else GetClientRect(w, &box);
        paintobjback(n, reinterpret_cast<HDC>(wp), box);
        return 0;
    }
    case PM_MDIMENU:
        if (!privatemessageallowed()) return 0;
        if (HWND client = mdiclientof(w)) {
            SendMessageW(client, WM_MDISETMENU, wp, lp);
            DrawMenuBar(w);
        }
        return 0;
    case PM_FRAME:
        if (privatemessageallowed() && IsWindow(reinterpret_cast<HWND>(wp)))
            SetWindowPos(reinterpret_cast<HWND>(wp), nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case PM_OWNAREA: return 0;
    case PM_CONTEXTMENU:
    case PM_FRAMECONTEXTMENU: return mouse_owncontextmenu(w, wp, lp, formdefault, base);
    case PM_SHOW: {
        if (!privatemessageallowed()) return 0;
        uint8_t* r = guirec(n);
        recsetflags(r, recflags(r) | GF_VISIBLE);
        if (wp) {
            uint16_t bits;
            std::memcpy(&bits, reinterpret_cast<const void*>(wp), sizeof bits);
            recset<uint32_t>(r, WR_FLAGS2, (recget<uint32_t>(r, WR_FLAGS2) & ~0x7FFFu) | (bits & 0x7FFFu));
        }
        return 0;
    }
    case PM_MENUBAR:
        if (!privatemessageallowed()) return 1;
        if (lp && IsMenu(reinterpret_cast<HMENU>(lp)) && !mdiclientof(w)) SetMenu(w, reinterpret_cast<HMENU>(lp));
        return 1;
    case PM_SAVEPLACEMENT: return gui_savewinplacement(n, w, 0);
    case PM_PLACEMENT: return placementinto(n, lp);
    case PM_COLORCHOSEN:
    case PM_COLORDROPDOWN: return colorbtnnotify(w, m, wp, lp);
    default: return commonprivate(n, w, m, wp, lp);
    }
}

// A press in a StatusBar's size grip sizes the bar's parent from its
// bottom-right corner.
void grippress(int32_t n, HWND w, LPARAM lp) {
    if (!statusbar_ingrip(n, GET_X_LPARAM(lp), GET_Y_LPARAM(lp))) return;
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(w, &p);
    SendMessageW(GetParent(w), WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(p.x, p.y));
}

// Re-posted input after its event: the default processing of the message it stands for.
bool isrepost(UINT m) { return m == 2144 || m == 2146 || m == 2148 || m == 2160; }

LRESULT CALLBACK mdiclientproc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return formproc(w, m, wp, lp, mdiclientbase); }

}  // namespace

LRESULT placementinto(int32_t n, LPARAM lp) {
    // the record comes by pointer: only from this thread's own calls
    if (!privatemessageallowed() || !lp) return 0;
    auto* pl = reinterpret_cast<DockPlacement*>(lp);
    GuiPlacement p{0, 0, 0, 0, uint32_t(pl->style)};
    int found = gui_savedplacement(n, 0, &p);
    pl->rect = {p.left, p.top, p.right, p.bottom};
    pl->style = int32_t(p.style);
    return found;
}

void custommessage(int32_t n, WPARAM wp, LPARAM lp) {
    gui_postevent(EV_CUSTOM1, n, 0, int64_t(wp), int64_t(lp), 0, 0, nullptr);
    if (parentwindow) PostMessageW(parentwindow, PM_WAKE, 0, 0);
}

void mdiclient_subclass(HWND client) {
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mdiclientproc)));
    if (old != mdiclientproc) mdiclientbase = old;
}

int objwindow_first(HWND w, UINT m, WPARAM wp, LPARAM lp, int32_t* n, LRESULT* res) {
    if (m == WM_NCCREATE) win_bindcreating(w);
    *n = win_objectof(w);
    borderstrip_follow(*n, w, m, lp);
    if (m == WM_NCDESTROY) {
        win_unbind(w);
        return OBJ_GONE;
    }
    if (wm_custom1 && m == wm_custom1 && *n) {
        custommessage(*n, wp, lp);
        *res = 1;
        return OBJ_DONE;
    }
    bool done = false;
    *res = wininput_message(w, *n, m, wp, lp, &done);
    return done ? OBJ_DONE : OBJ_GOON;
}

LRESULT formproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base) {
    int32_t n;
    LRESULT r;
    switch (objwindow_first(w, m, wp, lp, &n, &r)) {
    case OBJ_GONE: return formdefault(w, m, wp, lp, base);
    case OBJ_DONE: return r;
    }
    if (winmenu_message(n, w, m, wp, lp, &r)) return r;
    if (ownerbutton_message(m, lp, &r)) return r;
    if (reflectforeign(n, w, m, wp, lp)) return 0;
    const uint8_t* rec = guirec_try(n);
    if (!rec) return formdefault(w, m, wp, lp, base);
    int cls = rec[RB_CLASS];
    if (grafx_dragmessage(n, w, m, lp) || objdrag_message(n, w, m, lp)) return 0;
    switch (m) {
    case WM_CREATE:
        SetScrollRange(w, SB_HORZ, 0, 0, FALSE);
        SetScrollRange(w, SB_VERT, 0, 0, FALSE);
        gui_dockcreated(w);
        break;
    case DM_REGISTERDOCK: return gui_registerdock(w, wp);
    case DM_DRAGSTART: return gui_dockstart(n) < 0 ? -1 : 0;
    case DM_ACCEPTS: return gui_dockaccepts(w, wp, lp);
    case PM_DOCKMOVE:
        // its answer -1 refuses (no private message's "not mine"); its record is
        // never read from another thread's message
        if (!privatemessageallowed() || !lp) return 0;
        return gui_dockpreview(w, reinterpret_cast<HWND>(wp), reinterpret_cast<DockPlacement*>(lp));
    case WM_MOVE:
        if (!win_sizingloop && !win_programgeometry && !IsIconic(w)) gui_recalcgeom(n);
        break;
    case WM_WINDOWPOSCHANGED: {
        // a bar of the Session object moved, sized, shown or hidden: the session window takes the rest
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        bool changed = (~pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) || (pos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
        if (changed) sessionchild_changed(n);
        break;
    }
    case WM_SIZE: {
        if (needsfullredraw(n)) invalidatewin(w, nullptr, true);
        if (win_changing != n && !onsize(n, wp)) return 0;
        if (wp != SIZE_MINIMIZED && LOWORD(lp) && HIWORD(lp)) forgetclientrect(w);
        // the drawn children are measured for the new client area now, not at the next paint
        if (wp != SIZE_MINIMIZED) grafx_parentchanged(n);
        if (mdiclientof(w)) return 0;
        break;
    }
    case WM_ACTIVATE: {
        if (mdiclientof(w)) return 0;
        if (LOWORD(wp) == WA_INACTIVE) {
            window_prop_set(w, WP_LASTFOCUS, reinterpret_cast<intptr_t>(GetFocus()), nullptr);
            return 0;
        }
        POINT p;
        GetCursorPos(&p);
        bool fromoutside = LOWORD(wp) == WA_CLICKACTIVE && WindowFromPoint(p) != w && !IsChild(w, WindowFromPoint(p));
        auto last = reinterpret_cast<HWND>(window_prop_get(w, WP_LASTFOCUS));
        if (!fromoutside && last && IsWindow(last) && (last == w || IsChild(w, last))) SetFocus(last);
        return 0;
    }
    case WM_SETFOCUS: {
        auto lost = reinterpret_cast<HWND>(wp);
        // a page that takes the focus brings its tab forward
        if (cls == GC_SUBFORM) tab_activate(n);
        if (lost != w && cls != GC_GROUP &&
            gui_postevent(EV_GOTFOCUS, n, nearestobject(lost), reinterpret_cast<intptr_t>(lost), 0, 0, 0, nullptr))
            return 0;
        break;
    }
    case WM_KILLFOCUS: {
        auto to = reinterpret_cast<HWND>(wp);
        if (cls != GC_GROUP && to && to != w)
            gui_postevent(EV_LOSTFOCUS, n, nearestobject(to), reinterpret_cast<intptr_t>(to), 0, 0, 0, nullptr);
        break;
    }
    case WM_CLOSE:
        if (!gui_postevent(EV_CLOSE, n, 0, 0, 0, 0, 0, nullptr)) gui_defaultnow(EV_CLOSE, n, 0);
        return 0;
    case WM_ERASEBKGND: {
        window_prop_delete(w, WP_ERASE);
        // a StatusBar's paint draws its background with everything else
        if (IsIconic(w) || cls == GC_STATUSBAR) return cls == GC_STATUSBAR;
        if (cls == GC_GROUP && base) {
            // the theme draws a Group as the standard one does; without it the program does
            if (theme_button(w)) break;
            int saved = SaveDC(reinterpret_cast<HDC>(wp));
            drawgroupframe(n, reinterpret_cast<HDC>(wp), nullptr);
            RestoreDC(reinterpret_cast<HDC>(wp), saved);
            return 1;
        }
        if (paintbuttons(reinterpret_cast<HDC>(wp), n)) return 1;
        RECT box;
        GetClientRect(w, &box);
        paintobjback(n, reinterpret_cast<HDC>(wp), box);
        return 1;
    }
    case WM_PAINT: {
        if (cls == GC_STATUSBAR) {
            window_prop_delete(w, WP_ERASE);
            statusbar_paint(n);
            return 0;
        }
        RECT box;
        if (GetUpdateRect(w, &box, FALSE) && !IsRectEmpty(&box))
            gui_postevent(EV_EXPOSE, n, 0, box.top, box.left, box.bottom - box.top, box.right - box.left, nullptr);
        window_prop_delete(w, WP_ERASE);
        LRESULT k = 0;
        // a themed Group's frame is its button class's to paint: its drawn children go over it
        bool group = cls == GC_GROUP && base, themed = group && theme_button(w);
        if (!(themed ? grafx_paintover(n, w, base) : grafx_paintwindow(n, w))) {
            if (group && !themed) {
                // the frame was drawn with the background: the standard Group would draw its own over it
                PAINTSTRUCT ps;
                BeginPaint(w, &ps);
                EndPaint(w, &ps);
            } else {
                k = formdefault(w, m, wp, lp, base);
            }
        }
        if (!guiobj_at(n)) return k;
        paintchildborders(w);
        if (cls == GC_TABBAR) {
            HDC dc = GetDC(w);
            tabbar_paint(n, dc);
            ReleaseDC(w, dc);
        }
        gui_refreshimageview(w);
        return k;
    }
    case WM_NCPAINT:
        if (cls == GC_STATIC) {
            LRESULT k = formdefault(w, m, wp, lp, base);
            drawownborder(n, w);
            return k;
        }
        if (cls == GC_SUBFORM || cls == GC_TABBAR) {
            // the page of a selected TabBtn, and its bar, are open towards it: the strip goes over the frame
            LRESULT k = formdefault(w, m, wp, lp, base);
            if (HDC dc = guiobj_at(n) ? GetWindowDC(w) : nullptr) {
                subform_tabstrip(dc, n);
                ReleaseDC(w, dc);
            }
            return k;
        }
        break;
    case WM_SYSCOLORCHANGE: syscolorbroadcast(n); break;
    case WM_SETCURSOR:
        if (gui_setcursor(n, int16_t(LOWORD(lp)))) return 1;
        break;
    case WM_SHOWWINDOW:
        if (!wp && ismdichild(w) &&
            reinterpret_cast<HWND>(SendMessageW(GetParent(w), WM_MDIGETACTIVE, 0, 0)) == w)
            SendMessageW(GetParent(w), WM_MDINEXT, 0, 0);
        break;
    case WM_NOTIFY: {
        LRESULT k = objnotify(n, w, wp, reinterpret_cast<NMHDR*>(lp));
        if (k != -1) return k;
        break;
    }
    case WM_COMMAND:
    case WM_MENUCOMMAND:
        if (!notify_suppressed && objcommand(n, w, m, wp, lp)) return 0;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        LRESULT b = ctlcolor(n, w, m, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp));
        if (b != -1) return b;
        break;
    }
    case WM_WINDOWPOSCHANGING:
        poschanging(n, w, reinterpret_cast<WINDOWPOS*>(lp));
        if (!guiobj_at(n)) return 0;
        break;
    case WM_SYSCOMMAND: {
        if (win_programgeometry || cls == GC_TOOLBAR || cls == GC_STATUSBAR || cls == GC_TABBAR) break;
        if (droppedcombo) SendMessageW(droppedcombo, CB_SHOWDROPDOWN, FALSE, 0);
        comment_dropcapture();
        switch (wp & 0xFFF0) {
        case SC_SIZE: return userloop(n, w, CH_SIZING, wp, lp, base);
        case SC_MOVE:
            if (!(recflags(guirec(n)) & GF_MOVEABLE)) return 0;
            return userloop(n, w, CH_MOVING, wp, lp, base);
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
            statecommand(n, w, (wp & 0xFFF0) == SC_MINIMIZE ? 1 : 2);
            return 0;
        case SC_KEYMENU:
            // without a menu of its own a form's menu key goes to its menu bars on tool bars (Space: the system menu)
            if (!GetMenu(w) && lp != L' ' && menubar_keyeach(n, wchar_t(lp))) return 0;
            break;
        case SC_RESTORE:
            if (!IsIconic(w) && !IsZoomed(w)) break;
            if (!gui_postevent(EV_STATECHANGE, n, 0, 0, 0, 0, 0, nullptr)) restorewindow(n);
            return 0;
        default: break;
        }
        break;
    }
    case WM_MDIACTIVATE:
        if (cls == GC_MDICLIENT) {
            // the children's Configure events say that an activation moves them
            auto now = reinterpret_cast<HWND>(wp);
            auto before = reinterpret_cast<HWND>(SendMessageW(w, WM_MDIGETACTIVE, 0, 0));
            mdi_activationstates(now, before == now ? nullptr : before);
            LRESULT k = formdefault(w, m, wp, lp, base);
            for (HWND c : {now, before})
                if (c && IsWindow(c)) setshowstate(c, CH_NONE);
            return k;
        }
        if (ismdichild(w)) {
            bool activated = reinterpret_cast<HWND>(lp) == w;
            HWND other = reinterpret_cast<HWND>(activated ? wp : lp);
            gui_postevent(activated ? EV_MDIACTIVATE : EV_MDIDEACTIVATE, n, win_objectof(other), 0, 0, 0, 0, nullptr);
            if (activated) menu_mdiactivated(n);
        }
        break;
    case WM_MDIMAXIMIZE:
        if (cls == GC_MDICLIENT) ShowScrollBar(w, SB_BOTH, FALSE);
        break;
    case WM_LBUTTONDOWN:
        if (cls == GC_STATUSBAR) grippress(n, w, lp);
        if (cls == GC_TABBAR) tabbar_click(n, lp);
        if (!guiobj_at(n)) return 0;
        break;
    default:
        if (isrepost(m) || mouse_isreplay(m)) {
            // the press's default processing after its MouseDown event
            if (cls == GC_STATUSBAR && gui_msgxlate(m) == WM_LBUTTONDOWN) grippress(n, w, lp);
            if (cls == GC_TABBAR && gui_msgxlate(m) == WM_LBUTTONDOWN) tabbar_click(n, lp);
            if (!guiobj_at(n)) return 0;
            return formdefault(w, gui_msgxlate(m), wp, lp, base);
        }
        if (m >= WM_USER) {
            LRESULT k = formprivate(n, w, m, wp, lp, base);
            if (k != -1) return k;
            k = splittermessage(n, w, m, wp, lp);
            if (k != -1) return k;
        }
        break;
    }
    return formdefault(w, m, wp, lp, base);
}
