// The Grid's key handler.
#include "grid/gridkeys.h"

#include <algorithm>
#include <cstdlib>

#include "grid/celleditor.h"
#include "grid/gridclip.h"
#include "grid/gridcursor.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
#include "grid/gridselect.h"
#include "guiobj/guitable.h"

namespace {

enum : int { VK_TAB_ = 9, VK_RETURN_ = 13, VK_ESCAPE_ = 27, VK_SPACE_ = 32, VK_PRIOR_ = 33, VK_NEXT_ = 34, VK_END_ = 35,
             VK_HOME_ = 36, VK_LEFT_ = 37, VK_UP_ = 38, VK_RIGHT_ = 39, VK_DOWN_ = 40, VK_DELETE_ = 46 };

// Whole-line marks of a range's flags word.
constexpr int32_t WHOLE_ROWS = 1, WHOLE_COLS = 2;

// The first visitable display position of an axis from from towards to
// (inclusive) across the other axis's position at; -1 when none.
int64_t visitable(int32_t n, bool cols, int64_t at, int64_t from, int64_t to) {
    int step = to < from ? -1 : 1;
    for (int64_t p = from;; p += step) {
        if (cols ? grid_canenterat(n, p, at) : grid_canenterat(n, at, p)) return p;
        if (p == to) return -1;
    }
}

// The target of PageUp, PageDown, End or Home (with Ctrl across the other
// axis) from display position (*c, *r): false when there is none.
bool navtarget(int32_t n, int vk, bool ctrl, int64_t* c, int64_t* r) {
    int64_t rows, cols, vc, vr;
    grid_shape(n, &rows, &cols);
    if (!rows || !cols) return false;
    grid_visiblecounts(n, nullptr, &vc, &vr);
    int64_t lastc = cols - 1, lastr = rows - 1;
    if (vk == VK_PRIOR_ || vk == VK_NEXT_) {
        bool across = ctrl;   // Ctrl pages the columns
        int64_t& p = across ? *c : *r;
        int64_t page = std::max<int64_t>((across ? vc : vr) - 1, 0), last = across ? lastc : lastr;
        int64_t at = across ? *r : *c;
        if (vk == VK_PRIOR_) {
            int64_t t = visitable(n, across, at, std::max<int64_t>(p - page, 0), last);
            if (t < 0) return false;
            p = t;
        } else {
            int64_t from = std::min(p + page, last), t = from > 0 ? visitable(n, across, at, from, 1) : -1;
            p = t < 0 ? 0 : t;   // the search ends at 0, which is taken as it is
        }
        return true;
    }
    bool end = vk == VK_END_;
    if (ctrl) {
        for (int64_t row = end ? lastr : 0; end ? row >= 0 : row <= lastr; row += end ? -1 : 1) {
            int64_t col = visitable(n, true, row, end ? lastc : 0, end ? 0 : lastc);
            if (col >= 0) {
                *c = col;
                *r = row;
                return true;
            }
        }
        return false;
    }
    int64_t col = visitable(n, true, *r, end ? lastc : 0, end ? 0 : lastc);
    if (col < 0) return false;
    *c = col;
    return true;
}

// Whether the effective mode leaves moving key vk to the editor: InCell,
// or AutoEdit while the caret can still move that way in the editor's text.
bool incell(int32_t n, int vk) {
    int mode = grid_getmode(n);
    if (mode == GIM_AUTOEDIT) return gridkeysvc.caretmoves && gridkeysvc.caretmoves(n, vk);
    return mode == GIM_INCELL;
}

bool dropped() { return gridkeysvc.dropped && gridkeysvc.dropped(); }
void closedropdown() {
    if (gridkeysvc.closedropdown && dropped()) gridkeysvc.closedropdown();
}

// Delete over a selection of more than one cell: the cells deleted (GridDelete).
bool deleteblocks(int32_t n) {
    const SelectionRecord* first = grid_wndrec(n);
    if (!first || (!first->next && first->startcol == first->endcol && first->startrow == first->endrow)) return false;
    closedropdown();
    int count;
    GridBlock* b = grid_selblocks(n, &count);
    if (b) grid_cut(n, b, count, false);
    std::free(b);
    return true;
}

// The keys an open drop-down list leaves to the grid: the others move in the list.
bool passesdropdown(int vk) {
    switch (vk) {
    case VK_TAB_: case VK_RETURN_: case VK_ESCAPE_: case VK_PRIOR_: case VK_NEXT_: case VK_END_: case VK_HOME_:
        return true;
    default: return false;
    }
}

// InputModeKey: the editor shows the plain text (unless the grid only
// scrolls), then InCell and Scroll swap, or AutoEdit puts the caret at the
// end of what is selected.
void inputmodekey(int32_t n) {
    int mode = grid_inputmode(n);
    if (mode != GIM_ALWAYSSCROLL && gridkeysvc.plaintext) gridkeysvc.plaintext(n);
    if (mode == GIM_INCELL || mode == GIM_ALWAYSINCELL) grid_setmode(n, GIM_SCROLL);
    else if (mode == GIM_AUTOEDIT) {
        if (gridkeysvc.caretatend) gridkeysvc.caretatend(n);
    } else grid_setmode(n, GIM_INCELL);
}

// Any other key: dropped while the editor holds a first line only, else
// the editor's, with the current cell brought into view.
int otherkey(int32_t n) {
    if (grid_getmode(n) == GIM_HELD) return GKA_HELD;
    grid_showcurrent(n);
    return GKA_EDITOR;
}

// Space in Scroll mode: the newest range becomes whole rows (Shift), whole
// columns (Ctrl) or both; false when neither is held.
bool wholelines(int32_t n, bool shift, bool ctrl) {
    SelectionRecord* last = grid_lastrange(n);
    if (!last || (!shift && !ctrl)) return false;
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    last->drag = 0;
    if (shift) {
        last->startcol = 0;
        last->endcol = int32_t(std::max<int64_t>(cols - 1, 0));
        last->drag |= WHOLE_ROWS;
        last->lastcol = last->lastrow = last->anchorcol = last->anchorrow = -1;
    }
    if (ctrl) {
        last->startrow = last->anchorrow = 0;
        last->endrow = last->lastrow = int32_t(std::max<int64_t>(rows - 1, 0));
        last->drag |= WHOLE_COLS;
    }
    grid_repaintrange(n, last);
    return true;
}

}  // namespace

GridKeyServices gridkeysvc;

int grid_key(int32_t n, uint32_t msg, int vk, int shift, const GridCellRange* block) {
    if (shift & GKS_ALT) return GKA_EDITOR;
    if (dropped() && !passesdropdown(vk)) return GKA_EDITOR;
    bool keydown = msg == GKM_KEYDOWN || msg == GKM_PRIVATEKEYDOWN;
    const uint8_t* rec = guirec(n);
    if (keydown && vk == rec[GRB_INPUTMODEKEY] && shift == rec[GRB_INPUTMODEKEY + 1]) {
        inputmodekey(n);
        return GKA_USED;
    }
    if (!keydown) return otherkey(n);
    bool back = shift & GKS_SHIFT, ctrl = shift & GKS_CTRL;
    switch (vk) {
    case VK_TAB_:
    case VK_RETURN_: {
        closedropdown();
        bool vertical = vk == VK_RETURN_;
        if (block) grid_selstep(n, block, vertical, back);
        else grid_keystep(n, vertical ? 0 : (back ? -1 : 1), vertical ? (back ? -1 : 1) : 0, true);
        return GKA_USED;
    }
    case VK_ESCAPE_:
        // what was typed is dropped; the editor sees Esc too
        closedropdown();
        if (grideditsvc.place) grideditsvc.place(n, false, 0, true);
        grid_selectcell(n, grid_stateword(n, GST_CURCOL), grid_stateword(n, GST_CURROW), false);
        grid_setmode(n, GIM_SCROLL);
        return GKA_EDITOR;
    case VK_SPACE_: return grid_getmode(n) == GIM_SCROLL && wholelines(n, back, ctrl) ? GKA_USED : GKA_EDITOR;
    case VK_DELETE_:
        if (!shift && deleteblocks(n)) return GKA_USED;
        grid_showcurrent(n);
        return GKA_EDITOR;
    case VK_PRIOR_:
    case VK_NEXT_:
    case VK_END_:
    case VK_HOME_: {
        if (incell(n, vk)) return GKA_EDITOR;
        closedropdown();
        int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
        grid_todisplay(n, &c, true);
        grid_todisplay(n, &r, false);
        if (navtarget(n, vk, ctrl, &c, &r)) {
            grid_toreal(n, &c, true);
            grid_toreal(n, &r, false);
            grid_requestmove(n, c, r, 3, back, -1);
        }
        return GKA_USED;
    }
    case VK_LEFT_:
    case VK_RIGHT_:
    case VK_UP_:
    case VK_DOWN_:
        if (incell(n, vk)) return GKA_EDITOR;
        if (back) grid_keyextend(n, vk);
        else grid_keystep(n, vk == VK_LEFT_ ? -1 : vk == VK_RIGHT_ ? 1 : 0, vk == VK_UP_ ? -1 : vk == VK_DOWN_ ? 1 : 0, false);
        return GKA_USED;
    default: return otherkey(n);
    }
}

void grid_keyextend(int32_t n, int vk) {
    SelectionRecord* last = grid_lastrange(n);
    if (!last) return;
    const SelectionRecord was = *last;
    bool across = vk == VK_LEFT_ || vk == VK_RIGHT_, back = vk == VK_LEFT_ || vk == VK_UP_;
    if (!(last->drag & (across ? WHOLE_ROWS : WHOLE_COLS))) {
        int64_t rows, cols;
        grid_shape(n, &rows, &cols);
        int32_t& moving = across ? last->lastcol : last->lastrow;
        int32_t& lo = across ? last->startcol : last->startrow;
        int32_t& hi = across ? last->endcol : last->endrow;
        int32_t& start = back ? lo : hi;
        if (moving == -1) moving = start;
        int64_t top = std::max<int64_t>((across ? cols : rows) - 1, 0);
        int32_t v = int32_t(back ? std::max<int64_t>(moving - 1, 0) : std::min<int64_t>(moving + 1, top));
        (moving == start ? start : back ? hi : lo) = v;
        moving = v;
        grid_scrollintoview(n, across ? v : grid_stateword(n, GST_CURCOL), across ? grid_stateword(n, GST_CURROW) : v,
                            across ? 1 : 2, true);
    }
    grid_reselect(n, &was, last);
}
