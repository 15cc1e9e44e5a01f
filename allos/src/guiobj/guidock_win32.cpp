// Docking of GUI objects, the window side: registering a window with the
// docking framework, and the completion of a dock or undock that the
// framework hands over.
#include "guiobj/guidock_win32.h"

#include "appshell/docklayout.h"
#include "controls/coolbar_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidock.h"
#include "guiobj/guilayout.h"
#include "guiobj/guitable.h"
#include "state/guard.h"
#include "winshell/wincreate.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

namespace {

constexpr uint32_t PANE_BARFLAGS = 0x100200, PANE_FORMFLAGS = 24702;
constexpr uint32_t DOCKOPT_STAY = 4;   // the request's option: the window is not moved afterwards

// The host's client area in screen pixels (the screen for the Root).
RECT hostarea(int32_t host, HWND hw) {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (host != 1 && hw) {
        GetClientRect(hw, &r);
        MapWindowPoints(hw, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

// The drop as the events show it: the pointer in the host's client pixels,
// the rectangle as y x height width in the host's coordinates.
DockDrop dropof(int32_t host, const RECT& area, const DockPlacement* pl) {
    DockDrop d{pl ? pl->edge : 0, {0, 0, 0, 0}, 0, 0, false};
    if (!pl) return d;
    d.x = pl->cursor.x - area.left, d.y = pl->cursor.y - area.top;
    const RECT& r = pl->rect;
    PosnSize ps{0, 0, 0, 0};
    PixRect ref{0, 0, area.right - area.left, area.bottom - area.top};
    rect_topos(&ps, PixRect{r.left - area.left, r.top - area.top, r.right - area.left, r.bottom - area.top},
               gui_coordsystem(host), ref, gui_ranges(host));
    d.rect[0] = ps.y, d.rect[1] = ps.x, d.rect[2] = ps.h, d.rect[3] = ps.w;
    return d;
}

// The rectangle a callback gave, back in pixels of the host's client area;
// false when it names none.
bool dropback(int32_t host, const RECT& area, const DockDrop& d, PixRect* out) {
    PixRect ref{0, 0, area.right - area.left, area.bottom - area.top};
    return rect_frompos(out, PosnSize{float(d.rect[1]), float(d.rect[0]), float(d.rect[3]), float(d.rect[2])},
                        gui_coordsystem(host), ref, gui_ranges(host));
}

DockPane* paneof(HWND w) { return reinterpret_cast<DockPane*>(window_prop_get(w, WP_DOCKPANE)); }

bool inSession(int32_t n) {
    for (int32_t k = n; k > 1; k = guiparent(k))
        if (guirec_class(k) == GC_SESSION) return true;
    return false;
}

// Where object n lies now: its window, a CoolBand's its CoolBar's.
HWND placewindow(int32_t n) {
    HWND w = win_ofobject(n);
    return !w && guirec_class(n) == GC_COOLBAND ? win_ofobject(guiparent(n)) : w;
}

// A Form or SubForm with DockChildren becomes a docking container (once):
// its panes are laid out in its split tree under layout key 0.
void formcontainer(HWND w, int32_t n) {
    int cls = guirec_class(n);
    W list = guiaux_get(n, 1);
    if ((cls == GC_FORM || cls == GC_SUBFORM) && isref(list) && pocketcount(P(list)) && !window_prop_get(w, WP_DOCKCONTAINER))
        colourbox_subclass(w, 0, 0, nullptr, nullptr, 0);
}

}  // namespace

HWND gui_dockdone(uint32_t key, const DockCreateParams* p) {
    int32_t n = p->context == -1 ? int32_t(key) : p->context;
    if (!guiobj_at(n)) return HWND(-1);
    HWND hw = p->parent;
    DockPlacement* pl = p->placement;
    DockPlacement local{};
    local.cursor = p->cursor;
    if (!pl) pl = &local;
    bool docking = hw != nullptr;
    // an undock that does not go to the Root stays in the host's parent window
    if (!hw && !(recget<uint32_t>(guirec(n), WR_FLAGS2) & DK_UNDOCKSTOROOT)) {
        if (HWND cur = placewindow(n)) hw = GetParent(cur);
        pl->edge = -1;
    }
    int32_t host = 1;
    if (hw) {
        host = win_objectof(hw);
        if (!host) return nullptr;
    } else if (inSession(n)) {
        host = guiparent(n);
    }
    RECT area = hostarea(host, hw);
    DockDrop d = dropof(host, area, pl);
    if (gui_dockevent(host, n, EV_DOCKREQUEST, &d) < 0 || gui_dockevent(host, n, EV_DOCKACCEPT, &d) < 0)
        return HWND(-1);
    // the window's rectangle in the host's client area: an undock's is on the screen
    PixRect r{p->x, p->y, p->x + p->width, p->y + p->height};
    if (!p->parent && p->x != DOCK_DEFAULTPOS)
        r = PixRect{p->x - area.left, p->y - area.top, p->x - area.left + p->width, p->y - area.top + p->height};
    if (PixRect given; d.rectchanged && dropback(host, area, d, &given)) {
        r = given;
        pl->rect = RECT{given.left + area.left, given.top + area.top, given.right + area.left, given.bottom + area.top};
    }
    // the framework goes on with the old window's record: it outlives the
    // window until the new one shows whether it has a record of its own
    HWND cur = win_ofobject(n);
    DockPane* old = cur ? paneof(cur) : nullptr;
    uint32_t oldkey = old ? old->key : 0;
    if (old) old->flags &= ~PF_REGISTERED;
    pl->edge = d.edge;
    // an error (no room) stops here: the framework's caller is the system's
    int32_t k = -1;
    PixRect ref{0, 0, area.right - area.left, area.bottom - area.top};
    // a band goes in front of the band it is let go on, after them all when none is there
    bool intobar = docking && d.edge != -1 && guirec_class(host) == GC_COOLBAR;
    int32_t on = intobar ? coolbar_bandat(hw, pl->cursor, nullptr) : 0;
    int32_t at = on ? coolband_index(hw, on) : -1;
    bool moved = guarded([&] { k = gui_dockmove(n, host, docking && d.edge != -1, d.edge, r, ref, at); }) && k >= 0;
    if (moved && intobar) coolbar_reorder(host);
    HWND w = moved ? win_ofobject(k) : nullptr;
    if (moved && !w) w = win_containerwindow(k);
    // a new window without a record of its own takes the old one, which then goes with it
    if (DockPane* mine = w ? paneof(w) : nullptr; old && mine && mine != old) dock_unregister(oldkey);
    else if (old) old->flags |= PF_REGISTERED;
    if (!moved) return HWND(-1);
    // a band has no window of its own to move: its bar is the host's
    if (w && w != hw && !(uint32_t(p->containerflags) & DOCKOPT_STAY) && p->x != DOCK_DEFAULTPOS) {
        RECT to{r.left, r.top, r.right, r.bottom};
        // a top-level window is placed on the screen, a child in its parent
        if (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) OffsetRect(&to, area.left, area.top);
        else if (HWND wp = GetParent(w); wp && wp != hw && hw) MapWindowPoints(hw, wp, reinterpret_cast<POINT*>(&to), 2);
        SetWindowPos(w, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return w;
}

LRESULT gui_dockpreview(HWND w, HWND pane, DockPlacement* pl) {
    if (!win_objectof(w) || !window_prop_get(w, WP_DOCKCONTAINER)) return 0;
    return gui_dockmoved(w, pane, pl, dock_preview(w, pane, pl));
}

LRESULT gui_dockmoved(HWND w, HWND pane, DockPlacement* pl, LRESULT own) {
    int32_t host = win_objectof(w);
    // where no drop position was found the callback hears None and cannot make one
    if (own < 0) pl->edge = -1;
    RECT area = hostarea(host, w);
    DockDrop d = dropof(host, area, pl);
    int answer = -1;
    // on every move of the drag: no room for the event refuses this step only
    if (!guarded([&] { answer = gui_dockevent(host, pane ? win_objectof(pane) : 0, EV_DOCKMOVE, &d); })) answer = -1;
    if (own < 0 || answer < 0) return -1;
    if (answer > 0) {
        pl->edge = d.edge;
        if (PixRect r; d.rectchanged && dropback(host, area, d, &r))
            pl->rect = RECT{r.left + area.left, r.top + area.top, r.right + area.left, r.bottom + area.top};
    }
    return 1;
}

LRESULT gui_dockaccepts(HWND w, WPARAM key, LPARAM context) {
    if (!window_prop_get(w, WP_DOCKCONTAINER)) return 0;
    int32_t host = win_objectof(w);
    int32_t obj = int32_t(context) >= 1 ? int32_t(context) : int32_t(key);
    return host && guiobj_at(obj) && guinamelistmatch(host, obj) ? 1 : 0;
}

LRESULT gui_dockband(HWND bar, HWND target, DockPlacement* pl) {
    DockPane* pane = paneof(bar);
    int32_t band = pane ? pane->context : -1;
    if (band < 1 || guiparent(band) != win_objectof(bar) || !pl) return 0;
    if (!target) {
        // let go over its own bar: it takes the place of the band it is on
        RECT own;
        GetWindowRect(bar, &own);
        if (PtInRect(&own, pl->cursor)) {
            int32_t on = coolbar_bandat(bar, pl->cursor, nullptr);
            if (on && on != band) coolband_move(band, coolband_index(bar, on));
            return 1;
        }
    } else if (SendMessageW(target, DM_PREVIEW, WPARAM(bar), LPARAM(pl)) == -1) {
        return 2;
    }
    RECT r = pl->rect;
    if (target) MapWindowPoints(HWND_DESKTOP, target, reinterpret_cast<POINT*>(&r), 2);
    DockCreateParams p{};
    p.x = r.left, p.y = r.top, p.width = r.right - r.left, p.height = r.bottom - r.top;
    p.parent = target;
    p.context = band;
    p.cursor = pl->cursor;
    p.placement = pl;
    // moved, or refused and left where it was: either way the drop is done
    gui_dockdone(pane->key, &p);
    return 1;
}

LRESULT gui_registerdock(HWND w, WPARAM object) {
    int32_t n = object ? int32_t(object) : win_objectof(w);
    if (!n || !guiobj_at(n)) return 0;
    int cls = guirec_class(n);
    bool underbar = guirec_class(guiparent(n)) == GC_COOLBAR;
    uint32_t flags = !underbar && (cls == GC_FORM || cls == GC_SUBFORM) ? PANE_FORMFLAGS : PANE_BARFLAGS;
    return dock_register(w, gui_dockdone, uint32_t(n), flags) != nullptr;
}

void gui_dockcreated(HWND w) {
    int32_t n = win_objectof(w);
    if (n) formcontainer(w, n);
    int on = n && propvalid(GP_DOCKABLE, guirec_class(n)) ? gui_dockable(n) : DOCK_NEVER;
    if (on != DOCK_NEVER && SendMessageW(w, DM_REGISTERDOCK, 0, 0))
        SendMessageW(w, DM_SETDOCKABLE, 0, on == DOCK_ALWAYS);
}

void guidock_install() {
    // a CoolBand's window is its CoolBar's, which registers it
    docksvc.registerwin = [](int32_t n) {
        HWND w = win_ofobject(n);
        if (guirec_class(n) == GC_COOLBAND) w = win_ofobject(guiparent(n));
        return w && SendMessageW(w, DM_REGISTERDOCK, WPARAM(n), 0) != 0;
    };
    docksvc.enable = [](int32_t n, bool on) {
        if (HWND w = win_ofobject(n)) SendMessageW(w, DM_SETDOCKABLE, 0, on);
    };
    docksvc.accepting = [](int32_t n) {
        if (HWND w = win_ofobject(n)) formcontainer(w, n);
    };
    docksvc.detach = [](int32_t n) {
        HWND w = win_ofobject(n);
        if (!w) return;
        // the record goes with the window's detachment
        if (DockPane* pane = paneof(w)) pane->flags |= PF_REGISTERED;
        SendMessageW(w, DM_DETACH, 0, 0);
    };
}
