// The window side of text selections.
#include "winshell/winselrec.h"

#include <windows.h>

#include "session/selrec.h"
#include "winshell/winprops.h"

namespace {

HWND hwnd(SelWindow w) { return static_cast<HWND>(w); }

SelectionRecord* get(SelWindow w) { return reinterpret_cast<SelectionRecord*>(window_prop_get(hwnd(w), SEL_PROPKEY)); }

// The chain is not the store's: the selection code frees it.
void set(SelWindow w, SelectionRecord* chain) {
    window_prop_set(hwnd(w), SEL_PROPKEY, reinterpret_cast<intptr_t>(chain), nullptr);
}

void remove(SelWindow w) { window_prop_delete(hwnd(w), SEL_PROPKEY); }

// The band of whole client rows that shows text rows from to to.
void invalidaterows(SelWindow w, int32_t from, int32_t to) {
    int32_t cw, ch, col, top, bottom;
    selcellsize(w, &cw, &ch);
    if (selsvc.pos2cell) {
        selsvc.pos2cell(w, 0, from, &col, &top);
        selsvc.pos2cell(w, 0, to, &col, &bottom);
    } else {
        top = from, bottom = to;
    }
    RECT c;
    GetClientRect(hwnd(w), &c);
    RECT r{0, LONG(top) * ch, c.right, (LONG(bottom) + 1) * ch};
    InvalidateRect(hwnd(w), &r, TRUE);
}

void invalidaterect(SelWindow w, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RECT r{left, top, right, bottom};
    InvalidateRect(hwnd(w), &r, FALSE);
}

void update(SelWindow w) { UpdateWindow(hwnd(w)); }

void toscreen(SelWindow w, int32_t* x, int32_t* y) {
    POINT p{*x, *y};
    ClientToScreen(hwnd(w), &p);
    *x = p.x, *y = p.y;
}

}   // namespace

void winselrec_install() {
    selsvc.get = get;
    selsvc.set = set;
    selsvc.remove = remove;
    selsvc.invalidaterows = invalidaterows;
    selsvc.invalidaterect = invalidaterect;
    selsvc.update = update;
    selsvc.toscreen = toscreen;
}
