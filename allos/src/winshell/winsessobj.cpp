// The Session object and the session form it stands for.
#include "winshell/winsessobj.h"

#include <windows.h>

#include "appshell/sessform.h"
#include "appshell/w3task.h"
#include "guiobj/guicheck.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiquad.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/settings.h"
#include "state/space.h"
#include "winshell/winapp.h"
#include "winshell/winclass.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winsessform.h"
#include "winshell/winsession.h"

namespace {

constexpr uint32_t GF_SIZEABLE = 0x2;

// A visible window station, and a process that may show boxes: once asked.
bool interactive_station() {
    static int visible = -1;
    if (visible < 0) {
        USEROBJECTFLAGS f{};
        HWINSTA s = GetProcessWindowStation();
        visible = s && GetUserObjectInformationW(s, UOI_FLAGS, &f, sizeof f, nullptr) && (f.dwFlags & WSF_VISIBLE);
    }
    return visible && !(optionword & OW_NOTINTERACTIVE);
}

// No new window: the session form is the object's.
void create_session(GuiCreateResult* res, int32_t n, int) {
    if (!sessionform) {
        *res = gui_notcreated(n);
        return;
    }
    uint8_t* r = guirec(n);
    uint32_t f = recflags(r) | GF_SIZEABLE | GF_SYSTEM;
    // the form shows when the session is first needed, not when its object
    // is made, in the state the process was started in
    if (!IsWindowVisible(sessionform)) {
        int show = startshowcommand();
        f &= ~(GF_VISIBLE | GF_STATEBITS);
        if (show == SW_SHOWMAXIMIZED) f |= GF_MAXIMISED;
        else if (sessminmaxshow(show)) f |= GF_MINIMISED;
    }
    recsetflags(r, f);
    win_bindobject(sessionform, n);
    // the area its bars are laid out from
    saveclientrect(n);
    *res = gui_created(n);
}

// The object the form is bound to, when it is a live Session object.
int32_t boundsession() {
    int32_t n = sessionform ? win_objectof(sessionform) : 0;
    return guirec_class(n) == GC_SESSION ? n : 0;
}

}  // namespace

void session_init(int flag) {
    if (!sessionform && !flag) return;
    gui_makesession();
    // whether the Session object's properties, events and methods are names of ⎕SE
    if (W* se = sessionns()) {
        bool expose = setting_int(u"PropertyExposeSE", 0) != 0;
        se[NS_FLAGS] = (se[NS_FLAGS] & ~NSF_EXPOSE) | (expose ? NSF_EXPOSE : 0);
    }
    // the default menu bar, unless the form takes it otherwise or has one
    if (sessionform && interactive_station() && !GetMenu(sessionform))
        if (HMENU menu = LoadMenuW(shellinstance, L"SessionMenu"))
            if (!SendMessageW(sessionform, SFM_OFFERMENU, 0, reinterpret_cast<LPARAM>(&menu))) SetMenu(sessionform, menu);
    // a Session object that was there already (a loaded session) takes the form too
    if (int32_t n = gui_sessionobj(); n && sessionform) win_bindobject(sessionform, n);
    // the session window takes the room its bars leave
    sessionrelayout();
}

void sessionobj_check(bool make) {
    if (!sessionform || boundsession()) return;
    window_prop_delete(sessionform, WP_OBJECT);
    if (make) session_init(0);
}

bool win_destroysession(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r || r[RB_CLASS] != GC_SESSION) return false;
    HWND w = recget<HWND>(r, WR_WINDOW);
    if (w && win_objectof(w) == n) window_prop_delete(w, WP_OBJECT);
    recset<HWND>(r, WR_WINDOW, nullptr);
    return true;
}

void sessionchild_changed(int32_t n) {
    // posted: the object system links a new child, or unlinks one going, after its window
    if (sessionform && guirec_class(guiparent(n)) == GC_SESSION) PostMessageW(sessionform, SFM_RELAYOUT, 0, 0);
}

void winsessobj_install() { guisvc.create[GC_SESSION] = create_session; }
