// The menus of GUI objects' windows.
#include "winshell/winmenu.h"

#include "guiobj/guitable.h"

namespace {

// Record flag bits of a form's frame and border buttons.
constexpr uint32_t GF_MOVEABLE = 1, GF_SIZEABLE = 2, GF_MINBUTTON = 0x400, GF_MAXBUTTON = 0x800;

}  // namespace

void trimsysmenu(HWND w, int32_t n) {
    const uint8_t* r = guirec_try(n);
    HMENU m = r ? GetSystemMenu(w, FALSE) : nullptr;
    if (!m) return;
    uint32_t f = recflags(r);
    int removed = 0;
    auto drop = [&](UINT command) { removed += RemoveMenu(m, command, MF_BYCOMMAND) != 0; };
    RemoveMenu(m, 7, MF_BYPOSITION);
    if (f & GF_MAXBUTTON) {
        if (!(f & GF_MINBUTTON)) drop(SC_MINIMIZE);
    } else {
        drop(SC_MAXIMIZE);
        if (!(f & GF_MINBUTTON)) {
            drop(SC_RESTORE);
            drop(SC_MINIMIZE);
        }
    }
    if (!(f & GF_MOVEABLE)) drop(SC_MOVE);
    if (!(f & GF_SIZEABLE)) drop(SC_SIZE);
    // the separator above Close goes with the items it parted
    if (removed > 3) RemoveMenu(m, UINT(5 - removed), MF_BYPOSITION);
    RemoveMenu(m, SC_TASKLIST, MF_BYCOMMAND);
}
