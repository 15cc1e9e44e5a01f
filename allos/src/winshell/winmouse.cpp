// The mouse, the wheel, scroll bars, dropped files, help and context menus
// of GUI objects' windows as events.
#include "winshell/winmouse.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "controls/items_win32.h"
#include "controls/tray_win32.h"
#include "controls/tipwin_win32.h"
#include "grid/gridcellobjs_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guievents.h"
#include "guiobj/guinow.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guistage.h"
#include "guiobj/guistatus.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/itemvector.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"
#include "winshell/winapp.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/winkeyboard.h"
#include "winshell/winkeys.h"
#include "winshell/winmenu.h"
#include "winshell/winutil.h"

namespace {

enum : int { EV_MOUSEMOVE = 3, EV_MOUSEENTER = 6, EV_MOUSELEAVE = 7, EV_MOUSEWHEEL = 8, EV_SCROLL = 37,
             EV_VSCROLL = 38, EV_HSCROLL = 39, EV_HELP = 400, EV_CONTEXTMENU = 410, EV_FRAMECONTEXTMENU = 411,
             EV_THUMBDRAG = 440, EV_VTHUMBDRAG = 441, EV_HTHUMBDRAG = 442, EV_DROPFILES = 450, EV_DROPOBJECTS = 455 };
constexpr uint32_t GF_ACCEPTFILES = 0x40000000;

// The last MouseMove posted: its object and packed point.
struct {
    int32_t object;
    LPARAM point;
} lastmove;

// While a button is pressed from the keyboard its made clicks are no mouse events.
bool pressing;

// The window the mouse is over, as the message loop saw it last, and
// whether Windows is to tell when it leaves that window's client area or
// its frame.
HWND mousewindow;
bool tracking, trackingframe;


bool handles(int32_t n, int event) { return gui_eventaction(n, event) != EA_DEFAULT; }

bool acceptsfiles(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && (recflags(r) & GF_ACCEPTFILES) && handles(n, EV_DROPFILES);
}

// The shift state of a mouse message's key flags; Alt as the keyboard has it.
int mouseshift(WPARAM keys) {
    return (keys & MK_SHIFT ? 1 : 0) | (keys & MK_CONTROL ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// The mouse event of a button or move message; 0 for another.
int mouseeventof(UINT m) {
    switch (m) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: return 1;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: return 2;
    case WM_MOUSEMOVE: return EV_MOUSEMOVE;
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: return 5;
    default: return 0;
    }
}

// Object n's wheel: posted when it handles MouseWheel, else passed on for
// the window's own scrolling (a cell editor's to its grid).
void mousewheel(HWND w, int32_t n, WPARAM wp, LPARAM lp) {
    POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
    ScreenToClient(w, &p);
    if (!gui_inputblocked(n) && handles(n, EV_MOUSEWHEEL)) {
        gui_postevent(EV_MOUSEWHEEL, n, GET_WHEEL_DELTA_WPARAM(wp), p.y, mouseshift(GET_KEYSTATE_WPARAM(wp)), p.x,
                      GET_KEYSTATE_WPARAM(wp), nullptr);
        return;
    }
    // a cell editor's wheel scrolls its grid
    if (int32_t g = grid_editorgrid(n))
        if (HWND gw = win_ofobject(g); gw && gw != w) {
            SendMessageW(gw, WM_MOUSEWHEEL, wp, lp);
            return;
        }
    HWND target = w;
    if (guirec_class(n) == GC_COMBOEX)
        if (HWND c = GetWindow(w, GW_CHILD)) target = c;
    SendMessageW(target, WM_GUIWHEEL, wp, lp);
}

// The scroll state of a Scroll object or of a window's own bar.
struct ScrollState {
    int kind;   // SB_CTL, SB_VERT, SB_HORZ
    SCROLLINFO info;
};
ScrollState scrollstate(HWND w, bool ownbar, bool vertical) {
    ScrollState s{ownbar ? (vertical ? SB_VERT : SB_HORZ) : SB_CTL, {}};
    s.info.cbSize = sizeof s.info;
    s.info.fMask = SIF_ALL;
    GetScrollInfo(w, s.kind, &s.info);
    return s;
}

// The event code of a scroll code; 99 for one that moves nothing.
int scrollcode(UINT code) {
    switch (code) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return 1;
    case SB_PAGEUP: return -2;
    case SB_PAGEDOWN: return 2;
    case SB_THUMBPOSITION: return 0;
    case SB_TOP: return -3;
    case SB_BOTTOM: return 3;
    default: return 99;
    }
}

// The position event code ev moves a bar in state i to (thumb: the
// position the thumb was dropped at), inside the bar's range.
int steppos(const SCROLLINFO& i, int ev, int thumb) {
    int line = 1, page = std::max<int>(1, int(i.nPage));
    int pos = i.nPos;
    int top = i.nMax - std::max<int>(int(i.nPage) - 1, 0);
    switch (ev) {
    case -1: pos -= line; break;
    case 1: pos += line; break;
    case -2: pos -= page; break;
    case 2: pos += page; break;
    case 0: pos = thumb; break;
    case -3: pos = i.nMin; break;
    case 3: pos = top; break;
    default: break;
    }
    return std::clamp(pos, i.nMin, std::max(i.nMin, top));
}

// Offer scroll event event of object s, code *ev to position *pos: run at
// once when s calls a function for it (the user's scroll waits on its
// answer), else posted.  False when a callback refused the scroll; a
// callback that answers a message with another code and position (items 2
// and 3) changes them.
bool scrollnow(int event, int32_t s, int* ev, int* pos) {
    ProtectedLocal got;
    protpush(&got);
    bool go = gui_eventnow(event, s, 0, *ev, *pos, GetTickCount(), 0, nullptr, &got.pocket) != 0;
    W* r = isref(got.pocket) ? P(got.pocket) : nullptr;
    if (go && r && pkind(r) == PK_NESTED && pocketcount(r) > 3) {
        const W* items = static_cast<const W*>(pdata(r));
        W* c = P(items[2]);
        W* p = P(items[3]);
        if (isarray(c) && isarray(p) && pocketcount(c) == 1 && pocketcount(p) == 1 && pkind(c) == PK_SIMPLE &&
            pkind(p) == PK_SIMPLE && (typeinfo[ptype(c)].flags & TF_NUMERIC) &&
            (typeinfo[ptype(p)].flags & TF_NUMERIC)) {
            *ev = int(val_int(c));
            *pos = int(val_int(p));
        }
    }
    protdrop(&got);
    return go;
}

// A scroll message of object n's window (bar: the Scroll or TrackBar's
// window, null for the window's own bars).
void scrollevent(HWND w, int32_t n, UINT m, WPARAM wp, HWND bar) {
    if (guirec_class(n) == GC_MDICLIENT) return;
    int32_t s = bar ? win_objectof(bar) : n;
    if (!s || guirec_class(s) == GC_UPDOWN) return;
    int cls = guirec_class(s);
    bool control = cls == GC_SCROLL || cls == GC_TRACKBAR;
    bool vertical = m == WM_VSCROLL;
    int event = control ? EV_SCROLL : vertical ? EV_VSCROLL : EV_HSCROLL;
    int thumb = control ? EV_THUMBDRAG : vertical ? EV_VTHUMBDRAG : EV_HTHUMBDRAG;
    UINT code = LOWORD(wp);
    if (code == SB_THUMBTRACK) {
        // the thumb dragged: run at once for a window's bars and a Scroll, queued for a TrackBar
        if (cls == GC_FORM || cls == GC_SUBFORM || cls == GC_SCROLL)
            gui_eventnow(thumb, s, 0, short(HIWORD(wp)), 0, 0, 0);
        else if (cls == GC_TRACKBAR)
            gui_postevent(thumb, s, 0, short(HIWORD(wp)), 0, 0, 0, nullptr);
        return;
    }
    int ev = scrollcode(code);
    if (ev == 99) return;
    // what scrolls in a ToolBar, StatusBar or TabBar is only posted
    int rc = guirec_class(n);
    bool offer = rc != GC_TOOLBAR && rc != GC_STATUSBAR && rc != GC_TABBAR;
    if (cls == GC_TRACKBAR) {
        int pos = int(SendMessageW(bar, 0x400 /* TBM_GETPOS */, 0, 0));
        if (offer) scrollnow(event, s, &ev, &pos);
        else gui_postevent(event, s, 0, ev, pos, GetTickCount(), 0, nullptr);
        return;
    }
    HWND target = bar ? bar : w;
    ScrollState st = scrollstate(target, !bar, vertical);
    int pos = steppos(st.info, ev, short(HIWORD(wp)));
    if (!offer) {
        gui_postevent(event, s, 0, ev, pos, GetTickCount(), 0, nullptr);
    } else {
        if (!scrollnow(event, s, &ev, &pos)) return;
        // the code given back moves the bar: by its step, or to the position for 0
        pos = steppos(st.info, ev, pos);
        // the callback may have taken the window away
        if (!IsWindow(target)) return;
    }
    if (pos != st.info.nPos) SetScrollPos(target, st.kind, pos, TRUE);
    if (cls == GC_SCROLL && guirec_try(s)) recset<int32_t>(guirec(s), WR_THUMB, pos);
}

// A help request: posted to the object under the point (or with the focus).
int helpevent(int32_t n, const HELPINFO* h) {
    if (n != 1 && guiparent(n) != 1) return 0;
    bool bykey = GetKeyState(VK_F1) < 0 || GetKeyState(VK_HELP) < 0;
    if (h->iContextType != HELPINFO_WINDOW) return 1;
    HWND hw = static_cast<HWND>(h->hItemHandle);
    int32_t t = win_guiancestor(hw);
    if (!t) return 1;
    POINT p = h->MousePos;
    ScreenToClient(hw, &p);
    gui_postevent(EV_HELP, t, 0, p.y, p.x, bykey, 0, nullptr);
    return 1;
}

// A file's name read whole: its length asked first.
W dropname(HDROP drop, UINT i) {
    UINT len = DragQueryFileW(drop, i, nullptr, 0);
    ProtectedLocal buf;
    protpush(&buf, A(getarray(ET_WCHAR16, 1, len + 1)));
    DragQueryFileW(drop, i, static_cast<wchar_t*>(pdata(P(buf.pocket))), len + 1);
    W* z = getarray(ET_WCHAR16, 1, len);
    std::memcpy(pdata(z), pdata(P(buf.pocket)), len * sizeof(char16_t));
    protdrop(&buf);
    return A(z);
}

// Objects dropped through a file mapping: the drop record holds the screen
// point at byte 12; DropObjects goes to the object under it.
int dropobjects(HWND w, int32_t n, HANDLE mapping) {
    void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (!view || !n) {
        if (view) UnmapViewOfFile(view);
        return 0;
    }
    POINT p;
    std::memcpy(&p, static_cast<const uint8_t*>(view) + 12, sizeof p);
    UnmapViewOfFile(view);
    ScreenToClient(w, &p);
    return gui_postevent(EV_DROPOBJECTS, n, 0, -1, mouseshift(0), p.y, p.x, nullptr);
}

}  // namespace

void mouse_reset() {
    lastmove = {0, 0};
    mousewindow = nullptr;
    tracking = false;
}

namespace {

// Tell window to (of this thread) that the mouse crossed from or into window.
void crossing(HWND to, UINT m, HWND window, HWND other) {
    if (!to || GetWindowThreadProcessId(to, nullptr) != GetCurrentThreadId()) return;
    MouseCrossing c{window, other, win_relation(window, other)};
    SendMessageW(to, m, 0, reinterpret_cast<LPARAM>(&c));
}

// Whether window o lies inside object n's own window w: a combo's or a
// spinner's parts, which the mouse crosses without leaving the object.
bool ownpart(int32_t n, HWND w, HWND o) {
    if (!o) return false;
    if (win_objectof(o) == n) return true;
    int c = guirec_class(n);
    return GetParent(o) == w && (c == GC_COMBO || c == GC_COMBOEX || c == GC_SPINNER);
}

// The MouseEnter or MouseLeave of object n's window w that crossing c tells of.
void crossevent(HWND w, int32_t n, UINT m, const MouseCrossing* c) {
    if (ownpart(n, w, c->other)) return;
    int32_t other = c->other ? win_objectof(c->other) : 0;
    gui_postevent(m == WM_GUIENTERED ? EV_MOUSEENTER : EV_MOUSELEAVE, n, other, c->relation, 0, 0, 0, nullptr);
}

}  // namespace

void win_mousemove(HWND w, UINT m) {
    // the pointer over a tip is still over the window the tip is for
    if (istipwindow(w)) return;
    bool frame = m == WM_NCMOUSEMOVE;
    if (m == WM_MOUSELEAVE || m == WM_NCMOUSELEAVE) {
        if (w != mousewindow) return;
        tracking = false;
        // over a window of this thread a move follows and tells the crossing itself
        POINT p;
        GetCursorPos(&p);
        HWND under = WindowFromPoint(p);
        if (under && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId()) return;
        w = nullptr;
    } else if (m != WM_MOUSEMOVE && !frame) {
        return;
    }
    if (w != mousewindow) {
        HWND left = mousewindow, held = GetCapture();
        mousewindow = w;
        tracking = false;
        if (left && IsWindow(left)) crossing(held ? held : left, WM_GUILEFT, left, w);
        if (w) crossing(held ? held : w, WM_GUIENTERED, w, left);
    }
    if (w && IsWindow(w) && (!tracking || trackingframe != frame)) {
        TRACKMOUSEEVENT t{sizeof t, DWORD(TME_LEAVE | (frame ? TME_NONCLIENT : 0)), w, 0};
        tracking = TrackMouseEvent(&t);
        trackingframe = frame;
    }
}

void mouse_click(HWND w) {
    bool was = pressing;
    pressing = true;
    SendMessageW(w, BM_CLICK, 0, 0);
    pressing = was;
}

bool mouseevent(int32_t n, int event, WPARAM keys, LPARAM lp, UINT msg) {
    if (event == EV_MOUSEMOVE) {
        if (lastmove.object == n && lastmove.point == lp) return true;
        // the pointer over another object shows that object's hint and tip
        if (lastmove.object != n) {
            gui_showhint(n);
            tip_hover(n, win_ofobject(n));
        }
        lastmove = {n, lp};
    }
    int y = short(HIWORD(lp)), x = short(LOWORD(lp));
    return gui_postevent(event, n, mouseshift(keys), msg, y, x, int64_t(keys), nullptr);
}

int dropfiles(int32_t n, HDROP drop) {
    if (!n) return 0;
    // a child that takes no files hands them to its container
    int32_t t = n;
    while (t && t != 1 && !acceptsfiles(t)) t = guiparent(t);
    if (!t || t == 1) t = n;
    UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    ProtectedLocal names;
    protpush(&names, itemvector(count, [&](UW i) { return dropname(drop, UINT(i)); }));
    int shift = (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
                (GetKeyState(VK_MENU) < 0 ? 4 : 0);
    gui_postevent(EV_DROPFILES, t, 0, -1, shift, 0, 0, &names.pocket);
    protdrop(&names);
    DragFinish(drop);
    return 1;
}

namespace {
// Set while a window shows its own context menu: the request it passes on
// to its parents is no event.
bool owncontextmenu;
}  // namespace

LRESULT mouse_owncontextmenu(HWND w, WPARAM wp, LPARAM lp, DefaultProc deflt, WNDPROC base) {
    return withflag(owncontextmenu, [&] { return deflt(w, WM_CONTEXTMENU, wp, lp, base); });
}

int contextevent(int32_t n, HWND w, LPARAM lp) {
    if (!n || owncontextmenu) return 0;
    POINT p;
    bool bykey = lp == -1;
    if (bykey) GetCursorPos(&p);
    else p = {short(LOWORD(lp)), short(HIWORD(lp))};
    int event = EV_CONTEXTMENU;
    if (!bykey && SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) > HTCLIENT) event = EV_FRAMECONTEXTMENU;
    ScreenToClient(w, &p);
    int a = gui_eventaction(n, event);
    if (a != EA_RETURN && a != EA_CALL && a != EA_EXECUTE && a != EA_THREAD) return 0;
    gui_postevent(event, n, 0, p.y, p.x, 0, 0, nullptr);
    return 1;
}

bool mouse_isreplay(UINT m) { return (m >= 2137 && m <= 2143) || (m >= 2172 && m <= 2174); }

namespace {

// The default processing of a mouse record the event loop has finished
// with: its message re-sent to the window under its private number.  A
// press whose button has been let go meanwhile is followed by its release,
// so that the control does not stay pressed; a message APL code gave has no
// message of the window behind it.
void mousedefault(int32_t n) {
    W rec = qdq_curframe();
    if (!isref(rec)) return;
    const EventDesc* d = evrec_desc(P(rec));
    // a tray item's press goes to its hidden window, which shows the popup
    HWND w = win_ofobject(n);
    if (!w) w = tray_window(n);
    UINT m = UINT(d->arg[0]), replay = gui_msgxlate(m);
    if ((d->flags & EVR_SUPPLIED) || !w || !replay) return;
    WPARAM keys = WPARAM(d->arg[3]);
    LPARAM at = MAKELPARAM(int(d->arg[2]), int(d->arg[1]));
    SendMessageW(w, replay, keys, at);
    struct Press {
        UINT down, dblclk, up;
        int vk;
        WPARAM key;
    };
    static const Press presses[] = {{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, VK_LBUTTON, MK_LBUTTON},
                                    {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP, VK_RBUTTON, MK_RBUTTON},
                                    {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP, VK_MBUTTON, MK_MBUTTON}};
    for (const Press& p : presses)
        if ((m == p.down || m == p.dblclk) && GetKeyState(p.vk) >= 0 && IsWindow(w))
            SendMessageW(w, gui_msgxlate(p.up), keys & ~p.key, at);
}

// The window's own context menu at client point x, y (the Root's window
// takes screen points).
void contextmenu(int32_t n, bool frame, int32_t x, int32_t y) {
    HWND w = win_ofobject(n);
    if (!w) return;
    POINT p{x, y};
    if (n != 1) ClientToScreen(w, &p);
    SendMessageW(w, frame ? PM_FRAMECONTEXTMENU : PM_CONTEXTMENU, WPARAM(w), MAKELPARAM(p.x, p.y));
}

}  // namespace

bool mouse_message(HWND w, int32_t n, UINT m, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    if (int event = mouseeventof(m)) {
        // a queued event comes first: the window's own handling of a form's or
        // control's message waits for its default processing
        if (pressing) return false;
        // a button on a tree's or list view's item raises its item event first
        int c = guirec_class(n);
        if ((c == GC_TREEVIEW || c == GC_LISTVIEW) && event != EV_MOUSEMOVE) itemevent_post(n, w, m, lp);
        if (c == GC_CALENDAR) calendar_mouseevent(n, w, m, lp);
        if (!mouseevent(n, event, wp, lp, m)) return false;
        return n != 1 && c != GC_SM;
    }
    switch (m) {
    case WM_MOUSEWHEEL:
        mousewheel(w, n, wp, lp);
        return true;
    case WM_GUIWHEEL:
        win_wheelscroll(w, wp);
        return true;
    case WM_VSCROLL:
    case WM_HSCROLL:
        scrollevent(w, n, m, wp, reinterpret_cast<HWND>(lp));
        return false;
    case WM_DROPFILES:
        return dropfiles(n, reinterpret_cast<HDROP>(wp));
    case WM_GUIENTERED:
    case WM_GUILEFT:
        // the crossing comes by pointer: only from this thread's own calls
        if (!privatemessageallowed()) return false;
        crossevent(w, n, m, reinterpret_cast<const MouseCrossing*>(lp));
        *result = 1;
        return true;
    case WM_GUIDROPOBJECTS:
        // a mapping's handle acts only when this thread sent it
        *result = privatemessageallowed() ? dropobjects(w, n, reinterpret_cast<HANDLE>(wp)) : 0;
        return true;
    case WM_HELP:
        // its record is read only when this thread sent it
        if (!privatemessageallowed()) return false;
        *result = helpevent(n, reinterpret_cast<const HELPINFO*>(lp));
        return *result != 0;
    case WM_CONTEXTMENU:
        return contextevent(n, w, lp);
    case WM_CREATE:
        if (guirec_try(n) && (recflags(guirec_try(n)) & GF_ACCEPTFILES)) DragAcceptFiles(w, TRUE);
        if ((guirec_class(n) == GC_FORM || guirec_class(n) == GC_SUBFORM) && (GetWindowLongPtrW(w, GWL_STYLE) & WS_SYSMENU))
            trimsysmenu(w, n);
        return false;
    default: return false;
    }
}

void winmouse_install() {
    guisvc.mousedefault = mousedefault;
    guisvc.contextmenu = contextmenu;
}
