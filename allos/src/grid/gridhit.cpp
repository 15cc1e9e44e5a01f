// Hit tests over the Grid's layout.
#include "grid/gridhit.h"

#include <cstdlib>
#include <initializer_list>

#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridtitles.h"
#include "grid/gridvalues.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"

namespace {

// The display position under pixel at of an axis counted from its first
// shown line (the title strip's edge); with near, before it backwards.
// The line count when the lines run out.
int64_t lineunder(int32_t n, int64_t at, bool cols, bool near) {
    int64_t p = grid_firstshown(n, cols), count = grid_linecount(n, cols);
    int64_t edge = cols ? grid_titlewidth(n) : grid_titleheight(n);
    if (near && at < edge) {
        while (p > 0 && at < edge) edge -= grid_shownsize(n, --p, cols);
        return at < edge ? -1 : p;
    }
    for (; p < count; p++) {
        edge += grid_shownsize(n, p, cols);
        if (at < edge) return p;
    }
    return count;
}

int64_t toreal(int32_t n, int64_t p, bool cols) {
    if (p >= 0) grid_toreal(n, &p, cols);
    return p;
}

}  // namespace

bool grid_cellfrompoint(int32_t n, int32_t x, int32_t y, int64_t* c, int64_t* r) {
    *r = y < grid_titleheight(n) ? -1 : toreal(n, lineunder(n, y, false, false), false);
    *c = x < grid_titlewidth(n) ? -1 : toreal(n, lineunder(n, x, true, false), true);
    return *c < grid_linecount(n, true) && *r < grid_linecount(n, false);
}

void grid_cellnearpoint(int32_t n, int32_t x, int32_t y, int64_t* c, int64_t* r) {
    for (bool cols : {true, false}) {
        int64_t p = lineunder(n, cols ? x : y, cols, true);
        *(cols ? c : r) = p < 0 || p >= grid_linecount(n, cols) ? -1 : toreal(n, p, cols);
    }
}

bool grid_titlelike(int32_t n, int64_t c, int64_t r) {
    if (c < 0 || r < 0) return true;
    if (grid_editorok(n, c, r)) return false;
    return grid_lockfind(n, c, true) || grid_lockfind(n, r, false);
}

bool grid_movehit(int32_t, int32_t x, int32_t y, const PixRect* b) {
    if (!b || x < b->left || x >= b->right || y < b->top || y >= b->bottom) return false;
    return x < b->left + 3 || x >= b->right - 3 || y < b->top + 3 || y >= b->bottom - 3;
}

namespace {

// CellSelect bits that let Ctrl add to the selection.
constexpr uint16_t CS_MULTI = 0x100, CS_MULTIPARTIAL = 0x1000;

}  // namespace

int64_t grid_titleunder(int32_t n, int64_t line, bool cols) {
    W* starts = grid_slot(n, cols ? GSL_COLTITLESTARTS : GSL_ROWTITLESTARTS);
    if (line < 0 || !starts || !pocketcount(starts) || ptype(starts) != ET_INT32) return line;
    return grid_titleentry(static_cast<const int32_t*>(pdata(starts)), pocketcount(starts), int32_t(line), 1);
}

int grid_mouseevent(int32_t n, int event, uint32_t msg, uint32_t keys, int32_t x, int32_t y) {
    int64_t c, r;
    bool inside = grid_cellfrompoint(n, x, y, &c, &r);
    // the column title wins where both strips meet
    int64_t title = r < 0 ? grid_titleunder(n, c, true) : c < 0 ? grid_titleunder(n, r, false) : -1;
    if (inside) {
        // a press on a title ends the edit first, so the event's callback sees the stored value
        if (title >= 0 && msg != GMM_MOVE)
            grid_commitedit(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW), n);
        int shift = (keys & GMK_SHIFT ? 1 : 0) | (keys & GMK_CONTROL ? 2 : 0) | (keys & GMK_ALT ? 4 : 0);
        int64_t at = (int64_t(uint16_t(y)) << 16) | uint16_t(x);
        int64_t cell = (int64_t(int32_t(r)) << 32) | uint32_t(int32_t(c));
        if (gui_postevent(event, n, int32_t(keys), int64_t(shift) * 65536 + msg, at, title, cell, nullptr)) return 0;
    }
    return grid_mousepress(n, msg, keys, inside && c >= 0 && r >= 0, c, r);
}

int grid_mousepress(int32_t n, uint32_t msg, uint32_t keys, bool onvalues, int64_t c, int64_t r) {
    if (!onvalues) return 1;
    if (msg == GMM_LDOWN) {
        uint16_t select = recget<uint16_t>(guirec(n), GRB_CELLSELECT);
        bool extend = (keys & GMK_CONTROL) && (select & (CS_MULTI | CS_MULTIPARTIAL));
        grid_requestmove(n, c, r, 0, extend, 1);
    } else if (msg == GMM_LDBLCLK && c == grid_stateword(n, GST_CURCOL) && r == grid_stateword(n, GST_CURROW)) {
        grid_setmode(n, GIM_INCELL);
    }
    return 1;
}
