// Window state of GUI object windows: pending change codes, restoring,
// laying children out on a new size, and Configure.
#include "winshell/winsizing.h"

#include <cstring>

#include "appshell/sessform.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincontrols.h"
#include "winshell/wincursor.h"
#include "winshell/winlayout.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

int32_t win_changing;
bool win_programgeometry;
int32_t win_sizingloop;
bool rootmoving;

namespace {

// The splitter's messages and events.
constexpr UINT PM_SPLITAREA = 3031, PM_SPLITSTART = 3037, PM_SPLITMOVE = 3043, PM_SPLITCURSOR = 3050;
constexpr int EV_STARTSPLIT = 280, EV_SPLITTING = 281, EV_ENDSPLIT = 282;

PixRect pix(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The window a window is placed in (null: the screen).
HWND placedin(HWND w) {
    HWND p = GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD ? GetParent(w) : nullptr;
    return p == parentwindow ? nullptr : p;
}

}  // namespace

int setshowstate(HWND window, int code) {
    int before = showstate(window);
    if (code == CH_NONE) window_prop_delete(window, WP_SHOWSTATE);
    else window_prop_set(window, WP_SHOWSTATE, code + 1, nullptr);
    return before;
}

int showstate(HWND window) { return int(window_prop_get(window, WP_SHOWSTATE)) - 1; }

void mdi_activationstates(HWND now, HWND before) {
    if (!before) {
        if (now) setshowstate(now, 0);
        return;
    }
    if (IsIconic(before)) return;
    bool wasmax = IsZoomed(before);
    setshowstate(before, wasmax ? 5 : 0);
    if (!now) return;
    int code = IsIconic(now) ? (wasmax ? 9 : 4) : IsZoomed(now) ? (wasmax ? CH_NONE : 5) : (wasmax ? 2 : 0);
    setshowstate(now, code);
}

void objplace(int32_t n, PixRect* r, PixRect* ref) {
    HWND w = win_ofobject(n);
    RECT k, area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    GetWindowRect(w, &k);
    if (HWND p = placedin(w)) {
        MapWindowPoints(HWND_DESKTOP, p, reinterpret_cast<POINT*>(&k), 2);
        GetClientRect(p, &area);
    }
    *r = pix(k);
    *ref = pix(area);
}

void gui_recalcgeom(int32_t n) {
    HWND w = win_ofobject(n);
    if (!w || IsIconic(w) || window_prop_get(w, WP_INLAYOUT)) return;
    PixRect k, ref;
    objplace(n, &k, &ref);
    uint8_t* rec = guirec(n);
    PosnSize ps;
    std::memcpy(&ps, rec + WR_POSN, sizeof ps);
    rect_topos(&ps, k, gui_coordsystem(n), ref, gui_ranges(guiparent(n)));
    std::memcpy(guirec(n) + WR_POSN, &ps, sizeof ps);
}

void win_recordstate(int32_t n, int state) {
    uint8_t* r = guirec(n);
    recsetflags(r, sessstateflags(recflags(r), state, GF_MINIMISED, GF_MAXIMISED));
}

bool onsize(int32_t n, WPARAM type) {
    HWND w = win_ofobject(n);
    if (!w) return guiobj_at(n) != nullptr;
    if (type == SIZE_MINIMIZED) {
        win_recordstate(n, 1);
        return true;
    }
    if (type != SIZE_RESTORED && type != SIZE_MAXIMIZED) return true;
    win_recordstate(n, type == SIZE_MAXIMIZED ? 2 : 0);
    // the children follow from the client area recorded before the change
    RECT old;
    if (savedclientrect(w, &old)) win_layoutchildren(n, old);
    if (!guiobj_at(n)) return false;
    gui_recalcgeom(n);
    return true;
}

int restorewindow(int32_t n) {
    HWND w = win_ofobject(n);
    if (!w) return CH_NONE;
    int32_t was = win_sizingloop;
    win_sizingloop = 1;
    int before = setshowstate(w, IsZoomed(w) ? 5 : 4);
    win_recordstate(n, 0);
    if (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD)
        SendMessageW(GetParent(w), WM_MDIRESTORE, reinterpret_cast<WPARAM>(w), 0);
    else
        ShowWindow(w, SW_RESTORE);
    setshowstate(w, CH_NONE);
    win_sizingloop = was;
    return before;
}

bool configuresuppressed(int32_t n) {
    // a programmatic change of state, and the object the program changes itself
    if (win_sizingloop == 1 || n == win_changing) return true;
    return false;
}

LRESULT sendguarded(int32_t n, UINT msg, WPARAM wp, LPARAM lp) {
    HWND w = win_ofobject(n);
    if (!w) return 0;
    uint32_t was = recflags(guirec(n)) & GF_NOINPUT;
    recsetflags(guirec(n), recflags(guirec(n)) | GF_NOINPUT);
    LRESULT r = SendMessageW(w, msg, wp, lp);
    if (uint8_t* rec = guirec_try(n)) recsetflags(rec, (recflags(rec) & ~GF_NOINPUT) | was);
    return r;
}

// The Splitter object a host notification names, or 0.
int32_t splitterobject(WPARAM id) {
    const uint8_t* r = id <= 0x7FFFFFFF ? guirec_try(int32_t(id)) : nullptr;
    return r && r[RB_CLASS] == GC_SPLITTER ? int32_t(id) : 0;
}

LRESULT splittermessage(int32_t n, HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case PM_SPLITAREA:
        // the area is written through a pointer: only for this thread's own calls
        if (privatemessageallowed() && lp) win_splitarea(window, n, reinterpret_cast<RECT*>(lp));
        return -1;
    case PM_SPLITSTART:
        if (int32_t s = splitterobject(wp)) gui_postevent(EV_STARTSPLIT, s, 0, 0, 0, 0, 0, nullptr);
        return 0;
    case PM_SPLITCURSOR:
        // a Splitter with a Cursor of its own shows it over its bar
        if (int32_t s = splitterobject(wp))
            if (HCURSOR c = win_cursor(s, HTCLIENT)) {
                SetCursor(c);
                return 1;
            }
        return 0;
    case PM_SPLITMOVE: {
        if (!privatemessageallowed() || !lp) return -1;
        const auto* note = reinterpret_cast<const SplitNotify*>(lp);
        int32_t s = splitterobject(wp);
        if (!s) return -1;
        win_splittermoved(s, note->bar);
        gui_postevent(note->mode == SPLIT_LIVE ? EV_SPLITTING : EV_ENDSPLIT, s, 0, 0, 0, 0, 0, nullptr);
        return -1;
    }
    default: return -1;
    }
}

void parkrootwindow(HWND root) {
    if (!root) return;
    rootmoving = true;
    SetWindowPos(root, nullptr, -GetSystemMetrics(SM_CXSCREEN) - 200, -GetSystemMetrics(SM_CYSCREEN) - 200, 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    rootmoving = false;
}
