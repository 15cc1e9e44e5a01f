// Cursors of GUI objects.
#include "winshell/wincursor.h"

#include <iterator>

#include "controls/frames_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "winshell/winutil.h"

namespace {


// The object's own cursor; *hourglass set for cursor number 1, which shows
// wherever the pointer is.
HCURSOR owncursor(int32_t n, bool* hourglass) {
    *hourglass = false;
    W* o = guiobj_at(n);
    if (!o) return nullptr;
    W v = P(o[GO_STORE])[PS_CURSOR];
    if (!isref(v)) return nullptr;
    // a Cursor object keeps its handle in its record; a name was looked up when it was set
    W* ns = gui_nsvalue(v);
    if (ns || gui_isnamedref(v)) {
        const uint8_t* r = guirec_try(ns ? guins_obj(ns) : gui_namedrefobj(v));
        return r && r[RB_CLASS] == GC_CURSOR ? recget<HCURSOR>(r, 11) : nullptr;
    }
    // a number was checked when it was stored; anything else names no cursor
    int32_t k = pock_intat(P(v), 0, -1);
    *hourglass = k == 1;
    int id = win_cursorid(k);
    return id ? LoadCursorW(nullptr, MAKEINTRESOURCEW(id)) : nullptr;
}

}  // namespace

int win_cursorid(int32_t k) {
    static constexpr int ids[] = {32512, 32514, 32515, 32513, 32640, 32643, 32645, 32642,
                                  32644, 32516, 32641, 32646, 32648, 32650, 32649, 32512};
    return k >= 0 && k < int32_t(std::size(ids)) ? ids[k] : 0;
}

HCURSOR win_cursor(int32_t n, int hit) {
    if (n != 1)
        if (HCURSOR root = win_cursor(1, 1)) return root;
    bool hourglass;
    HCURSOR c = owncursor(n, &hourglass);
    if (hourglass) return c;
    const uint8_t* r = guirec_try(n);
    int cls = r ? r[RB_CLASS] : -1;
    if (cls == GC_STATUSBAR && hit == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(win_ofobject(n), &p);
        if (statusbar_ingrip(n, p.x, p.y)) return LoadCursorW(nullptr, IDC_SIZENWSE);
    }
    const uint8_t* pr = guirec_try(guiparent(n));
    bool framed = cls == GC_FORM || cls == GC_PROPERTYPAGE || (cls == GC_SUBFORM && pr && pr[RB_CLASS] == GC_MDICLIENT);
    if (framed && n != 1 && hit != 1 && hit != -2) return nullptr;
    return c;
}
