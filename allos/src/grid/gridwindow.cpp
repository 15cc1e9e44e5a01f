// The Grid's window-independent helpers: clipped cells, locked axes, the
// editor's changed mark, the painting settings and the upgrade of an older
// object pocket.
#include "grid/gridwindow.h"

#include <cstdlib>

#include "grid/gridcommit.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/stack.h"

int32_t grid_lastchanged;

int grid_clipfits(int32_t n) {
    if (!(recflags(guirec(n)) & GRF_NOCLIP)) return 0;
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    PixRect area;
    grid_cellarea(n, &area);
    return (area.right >= grid_colx(n, cols) ? 1 : 0) | (area.bottom >= grid_rowy(n, rows) ? 2 : 0);
}

bool grid_haslockedrows(int32_t n) { return grid_lockcount(n, false) > 0; }
bool grid_haslockedcols(int32_t n) { return grid_lockcount(n, true) > 0; }

void grid_markchanged(int32_t e, bool remember) {
    grid_setmodified(e, 1);
    if (remember) grid_lastchanged = e;
}

int grid_settingvalue(const char16_t* text, int absent) {
    if (!text || !*text) return absent;
    char digits[24];
    int k = 0;
    for (; k < 23 && text[k] && text[k] < 128; k++) digits[k] = char(text[k]);
    digits[k] = 0;
    return int(std::strtol(digits, nullptr, 10));
}

namespace {

int cachedsetting(int* cache, const char16_t* name, int absent) {
    if (*cache == -1) *cache = grid_settingvalue(get_setting(name, 23), absent);
    return *cache;
}

// Word w of the object vector's entry for n.
W* tableentry(int32_t n) { return &P(P(rootarea[RW_GUITABLE])[GUIVEC_ITEMS + GT_OBJECTS])[GUIVEC_ITEMS + n - 1]; }

// The place of object o among its parent's children, -1 when it is not on the list.
int64_t siblingplace(W* o) {
    if (!isref(o[GO_PARENT])) return -1;
    int64_t k = 0;
    for (W c = P(o[GO_PARENT])[GO_CHILD]; isref(c); c = P(c)[GO_NEXT], k++)
        if (P(c) == o) return k;
    return -1;
}

}  // namespace

int grid_invertselection() {
    static int value = -1;
    return cachedsetting(&value, u"GridInvertSelection", 0);
}

int grid_doublebuffering() {
    static int value = -1;
    return cachedsetting(&value, u"GridDoubleBuffering", 1);
}

void grid_repocket(int32_t n, bool (*remake)(W* slot)) {
    W* o = grid_obj(n);
    int64_t place = siblingplace(o);
    // the links to its siblings go with it and come back at the same place
    if (place >= 0) guiunlink(o);
    ProtectedLocal held;
    protpush(&held, si_ref(A(o)));
    remake(&held.pocket);
    W* g = P(held.pocket);
    W* entry = tableentry(n);
    _relpref(entry);
    *entry = held.pocket;   // the reference moves
    held.pocket = 0;
    protdrop(&held);
    // the record cache answers from the vector until it is made again
    guirc.count = 0;
    if (W* ns = isref(g[GO_NS]) ? nsderef(P(g[GO_NS])) : nullptr; ns && isnamespace(ns)) gui_bindns(ns, g);
    for (W c = g[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) {
        W* child = P(c);
        W old = child[GO_PARENT];
        child[GO_PARENT] = si_ref(A(g));
        if (isref(old)) _relpref(&old);
    }
    if (place >= 0) guichild_insert(g, place);
}

void grid_upgrade(int32_t n) {
    if (grid_obj(n)[GO_NSLOTS] != GRID_SLOTS) grid_repocket(n, grid_upgradepocket);
}
