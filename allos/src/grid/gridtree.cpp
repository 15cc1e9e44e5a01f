// A Grid's tree of rows and sorted columns.
#include "grid/gridtree.h"

#include <algorithm>
#include <cstring>

#include "grid/celleditor.h"
#include "grid/gridcursor.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
#include "grid/gridtitles.h"
#include "grid/gridvisit.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"

namespace {

constexpr int INVALIDATE_COLTITLES = 1, INVALIDATE_ROWTITLES = 2;

// Slot w as an 8-bit vector of the grid's own, to be written in place (a
// copy when it is shared); null when it holds no simple numbers.
int8_t* ownbytes(int32_t n, int w, UW* count) {
    if (!grid_byteslot(n, w, count)) return nullptr;
    if (pcount(grid_slot(n, w)) > 1) {
        W* z = getarray(ET_INT8, 1, *count);
        kindword(z) |= KW_KEEPTYPE;
        std::memcpy(pdata(z), pdata(grid_slot(n, w)), *count);
        grid_setslot(n, w, A(z));
    }
    return static_cast<int8_t*>(pdata(grid_slot(n, w)));
}

// The tree changed: what shows it made again.
void treechanged(int32_t n) {
    if (grideditsvc.redraw) grideditsvc.redraw(n, INVALIDATE_ROWTITLES, true);
    grid_setscroll(n);
}

struct Hit {
    int32_t x, y;
    int64_t row;
};
int glyphat(void* ctx, int32_t n, bool, const TitleCell* t) {
    auto* h = static_cast<Hit*>(ctx);
    // fetched for each title: the walk between them may move the depths
    GridTree tree = grid_tree(n);
    if (!t->leaf || t->line < 0 || UW(t->line) >= tree.rows) return 0;
    CellRect g = grid_glyphrect(&t->rect, GRID_TREEGLYPH, GRID_TREEGLYPH, tree.depth[t->line],
                                grid_linewidth(n, t->line, false));
    // a pixel of slack round a glyph this small
    if (h->x < g.left - 1 || h->x > g.right || h->y < g.top - 1 || h->y > g.bottom) return 0;
    h->row = t->line;
    return 1;
}

}  // namespace

GridTree grid_tree(int32_t n) {
    UW rows, counters;
    // the depths made 8-bit first: making the counters so may move them, not the other way
    grid_byteslot(n, GSL_ROWTREEDEPTH, &rows);
    int8_t* hidden = ownbytes(n, GSL_ROWHIDDENDEPTH, &counters);
    const auto* depth = reinterpret_cast<const uint8_t*>(grid_byteslot(n, GSL_ROWTREEDEPTH, &rows));
    if (!depth || !hidden || counters < rows) return {nullptr, nullptr, 0};
    return {depth, hidden, rows};
}

void grid_expandrow(int32_t n, bool expand, int64_t row) {
    GridTree t = grid_tree(n);
    if (!t.depth || row < 0 || UW(row) >= t.rows) return;
    BranchChange b = grid_expandrow(t.depth, t.hidden, t.rows, UW(row), expand, grid_stateword(n, GST_CURROW));
    if (b.end == UW(row) + 1) return;
    if (b.moveto >= 0) grid_movecell(n, grid_stateword(n, GST_CURCOL), b.moveto, 3, false, false, 0, false);
    treechanged(n);
}

int grid_togglerow(int32_t n, int64_t row) {
    GridTree t = grid_tree(n);
    if (!t.depth || row < 0 || UW(row) >= t.rows) return 0;
    int64_t next = row;
    grid_todisplay(n, &next, false);
    next++;
    grid_toreal(n, &next, false);
    int action = next < 0 ? 0 : grid_toggleaction(t.depth, t.hidden, t.rows, UW(row), UW(next));
    if (!action) return 0;
    if (!gui_postevent(action > 0 ? EV_EXPANDING : EV_RETRACTING, n, 0, row, 0, 0, 0, nullptr))
        grid_expandrow(n, action > 0, row);
    return 1;
}

int64_t grid_treehit(int32_t n, int32_t x, int32_t y) {
    uint32_t style = uint32_t(recget<int32_t>(guirec(n), GRB_ROWTREESTYLE));
    if (!(style & (TS_PARENTGLYPHS | TS_LEAFGLYPHS)) || !grid_titlewidth(n)) return -1;
    if (!grid_tree(n).depth) return -1;
    Hit h{x, y, -1};
    grid_foreachtitle(n, false, glyphat, &h);
    return h.row;
}

int grid_setvisibledepth(int32_t n, int32_t shown) {
    GridTree t = grid_tree(n);
    if (!t.depth || shown < 0) return 0;
    grid_showdepth(t.depth, t.hidden, t.rows, shown);
    // the current row stays shown: it goes up to its shown ancestor
    int64_t r = grid_stateword(n, GST_CURROW);
    if (r >= 0 && UW(r) < t.rows && t.hidden[r]) {
        int64_t up = r;
        while (up > 0 && (t.hidden[up] || t.depth[up] > t.depth[r])) up--;
        grid_movecell(n, grid_stateword(n, GST_CURCOL), up, 3, false, false, 0, false);
    }
    treechanged(n);
    return 1;
}

int grid_setsortstate(int32_t n, int64_t col, int32_t state) {
    if (col < 0 || state < -1 || state > 1) return 0;
    UW k;
    int8_t* states = ownbytes(n, GSL_SORTSTATE, &k);
    if (!states || UW(col) >= k) {
        W* z = getarray(ET_INT8, 1, std::max<UW>(k, UW(col) + 1));
        kindword(z) |= KW_KEEPTYPE;
        std::memset(pdata(z), 0, pocketcount(z));
        // the old states fetched again: making the vector may have moved them
        if (W* old = grid_slot(n, GSL_SORTSTATE); old && states) std::memcpy(pdata(z), pdata(old), k);
        grid_setslot(n, GSL_SORTSTATE, A(z));
        states = static_cast<int8_t*>(pdata(z));
    }
    states[col] = int8_t(state);
    if (grideditsvc.redraw) grideditsvc.redraw(n, INVALIDATE_COLTITLES, false);
    return 1;
}
