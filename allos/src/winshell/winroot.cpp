// The root window procedure.
#include "winshell/winroot.h"

#include "controls/ctlbitmaps_win32.h"
#include "controls/fieldtype.h"
#include "controls/frames_win32.h"
#include "controls/themes_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "ole/ctlid.h"
#include "winshell/winapp.h"
#include "winshell/winclipview.h"
#include "winshell/wincreate.h"
#include "winshell/winformproc.h"
#include "winshell/wininput.h"
#include "winshell/winmenu.h"
#include "winshell/winpaint.h"
#include "winshell/winprops.h"
#include "winshell/winsizing.h"

namespace {

enum Event : int { EV_SELECT = 30, EV_CLIPCHANGE = 120, EV_TIMER = 140, EV_EXITAPP = 132, EV_WININICHANGE = 133, EV_SYSCOLORCHANGE = 134,
                   EV_DISPLAYCHANGE = 137, EV_ACTIVATEAPP = 139 };
constexpr int32_t ROOT = 1;

bool hasroot() { return guiobj_at(ROOT) != nullptr; }

void post(int ev, int64_t a1 = 0, int64_t a2 = 0, int64_t a3 = 0) {
    if (hasroot()) gui_postevent(ev, ROOT, 0, a1, a2, a3, 0, nullptr);
}

// A command's Select for the object of its identifier.
void select(UINT id, UINT msg) {
    if (int32_t d = guictlidfind(int32_t(id))) gui_postevent(EV_SELECT, d, 0, msg, 0, 0, 0, nullptr);
}

// Another program changed the clipboard: every Clipboard object hears of it.
void clipchanged() {
    for (int32_t n = 2; n <= int32_t(guiobj_count()); n++)
        if (guirec_class(n) == GC_CLIPBOARD) gui_postevent(EV_CLIPCHANGE, n, 0, 0, 0, 0, 0, nullptr);
}

// A Timer object's interval came: its timers run on this window under the
// object's number.  Only a live Timer hears of it; an inactive one waits.
void timertick(WPARAM id) {
    if (id > UINT_PTR(INT32_MAX) || guirec_class(int32_t(id)) != GC_TIMER) return;
    const uint8_t* r = guirec_try(int32_t(id));
    if (r && (recflags(r) & GF_ACTIVE)) gui_postevent(EV_TIMER, int32_t(id), 0, 0, 0, 0, 0, nullptr);
}

}  // namespace

LRESULT requestcarry(RequestKind kind, WPARAM wp, LPARAM lp) {
    auto* q = static_cast<RootRequest*>(requesttake(kind, uintptr_t(lp)));
    return q ? q->carry(q, wp) : 0;
}

LRESULT CALLBACK rootwndproc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_CREATE) window_prop_set(w, WP_OBJECT, ROOT, nullptr);
    // Other threads' requests first: the input handling would take a number
    // as the handle of objects dropped on this window, which is never shown.
    switch (m) {
    case RM_DROPOBJECTS:
    case RM_COMCALL:
    case RM_THREADS:
    case RM_SERVICE: return requestcarry(RQ_ROOT, wp, lp);
    default: break;
    }
    bool done = false;
    LRESULT r = wininput_message(w, win_objectof(w), m, wp, lp, &done);
    if (done) return r;
    // the popup menus that APL code shows belong to this window
    if (winmenu_message(ROOT, w, m, wp, lp, &r)) return r;
    switch (m) {
    case WM_CREATE:
        menufont_update();
        parkrootwindow(w);
        // the Root has its window: clipboard changes are reported from now on
        clipsuppress = false;
        break;
    case WM_DESTROY:
        stopclipboardviewer();
        deferfree_flush();
        menufont_free();
        window_prop_delete(w, WP_OBJECT);
        break;
    case WM_CLOSE:
        // the program is not closed from outside: the Root hears of it
        post(EV_EXITAPP);
        return 0;
    case WM_SYSCOLORCHANGE:
        syspens_free();
        syspens_make();
        ctlbitmaps_map();
        post(EV_SYSCOLORCHANGE);
        if (hasroot()) syscolorbroadcast(ROOT);
        break;
    case WM_THEMECHANGED: themes_close(); break;
    case WM_NCCALCSIZE: combobmp_load(); break;
    case WM_WININICHANGE:
        menufont_update();
        fieldlocale_load();
        post(EV_WININICHANGE);
        break;
    case WM_ACTIVATEAPP:
        post(EV_ACTIVATEAPP, int64_t(wp));
        if (!wp) PostMessageW(w, PM_WAKE, 0, 0);
        break;
    case WM_WINDOWPOSCHANGING:
        if (!rootmoving) reinterpret_cast<WINDOWPOS*>(lp)->flags |= SWP_NOMOVE;
        break;
    case WM_DISPLAYCHANGE:
        post(EV_DISPLAYCHANGE, HIWORD(lp), LOWORD(lp), int64_t(wp));
        parkrootwindow(w);
        break;
    case WM_COMMAND: select(LOWORD(wp), m); break;
    case WM_MENUCOMMAND: select(GetMenuItemID(reinterpret_cast<HMENU>(lp), int(wp)), m); break;
    case WM_TIMER: timertick(wp); return 0;
    case PM_WAKE: return 0;
    case RM_FLUSHFREES: deferfree_flush(); return 0;
    case RM_CLIPCHANGED:
        clipchanged();
        PostMessageW(w, PM_WAKE, 0, 0);
        break;
    default: break;
    }
    return DefWindowProcW(w, m, wp, lp);
}
