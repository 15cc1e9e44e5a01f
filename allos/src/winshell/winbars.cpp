// Scroll bars at creation and the marks of the bars' scroll buttons.
#include "winshell/winbars.h"

#include <algorithm>
#include <initializer_list>

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "winshell/winprops.h"

namespace {

// The first word of the scroll state a Form, MDIClient or bar keeps after
// its user ranges: per direction (horizontal first) six numbers: the range,
// the line and page steps, the thumb, the page size and one spare.
constexpr int PS_SCROLLSTATE = PS_RANGES + 4;
enum : int { SS_RANGE = 0, SS_THUMB = 3, SS_PAGESIZE = 4, SS_DIRECTION = 6 };

bool isbar(const uint8_t* r) {
    int c = r[RB_CLASS];
    return r[RB_KIND] == SK_WINDOW && (c == GC_TOOLBAR || c == GC_STATUSBAR || c == GC_TABBAR);
}

int32_t setting(const uint8_t* r, bool horizontal) {
    int32_t v = recget<int32_t>(r, horizontal ? WR_HSCROLL : WR_VSCROLL);
    return v == -99 ? 0 : v;   // not given
}

HWND windowof(const uint8_t* r) { return recget<HWND>(r, WR_WINDOW); }

void reframe(HWND w) {
    SetWindowPos(w, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool hasscrollstate(int cls) {
    return cls == GC_FORM || cls == GC_MDICLIENT || cls == GC_TOOLBAR || cls == GC_STATUSBAR || cls == GC_TABBAR ||
           cls == GC_SUBFORM;
}

}  // namespace

void win_setscrollinfo(HWND w, int bar, int32_t page, int32_t position, int32_t maximum) {
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 1, maximum, UINT(page), position, 0};
    SetScrollInfo(w, bar, &si, FALSE);
}

bool bar_setshown(int32_t n, bool horizontal, bool shown) {
    const uint8_t* r = guirec(n);
    HWND w = windowof(r);
    if (!w) return false;
    int32_t key = horizontal ? WP_HBARSCROLL : WP_VBARSCROLL;
    bool was = window_prop_get(w, key) != 0;
    if (shown) window_prop_set(w, key, 1, nullptr);
    else window_prop_delete(w, key);
    if (was != shown) reframe(w);
    return was;
}

bool bar_isshown(int32_t n, bool horizontal) {
    const uint8_t* r = guirec_try(n);
    if (!r || !isbar(r) || setting(r, horizontal) >= 0 || !windowof(r)) return false;
    return window_prop_get(windowof(r), horizontal ? WP_HBARSCROLL : WP_VBARSCROLL) != 0;
}

bool bar_hasscroll(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && isbar(r) && (setting(r, true) == -2 || setting(r, false) == -2);
}

int bar_buttonsize(int32_t n) {
    // an edge other than None, a window's Recess and Default counting as None
    int edge = int((recflags(guirec(n)) >> GF_EDGESHIFT) & 15);
    int m = edge != 0 && edge != 2 && edge != 6 ? 1 : 0;
    return 2 * m + 65;
}

void win_initscroll(int32_t n) {
    const uint8_t* r = guirec(n);
    HWND w = windowof(r);
    if (!w) return;
    for (bool horizontal : {true, false}) {
        if (setting(r, horizontal) != -1) continue;
        if (isbar(r)) {
            bar_setshown(n, horizontal, true);
            continue;
        }
        // the buttons of a bar it sits in scroll it instead
        if (bar_isshown(guiparent(n), horizontal)) continue;
        if (!hasscrollstate(r[RB_CLASS])) continue;
        const int32_t* st = reinterpret_cast<const int32_t*>(P(guiobj_at(n)[GO_STORE]) + PS_SCROLLSTATE) +
                            (horizontal ? 0 : SS_DIRECTION);
        // positions count from 1: an empty state is a bar of one position
        win_setscrollinfo(w, horizontal ? SB_HORZ : SB_VERT, st[SS_PAGESIZE], std::max(st[SS_THUMB], 1),
                          std::max(st[SS_RANGE], 1));
    }
}
