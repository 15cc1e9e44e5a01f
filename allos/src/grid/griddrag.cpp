// Dragging a selected block of Grid cells: the moving block and the drop.
#include "grid/griddrag.h"

#include <algorithm>

#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "guiobj/guiqueue.h"
#include "memory/memory.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

constexpr int32_t DROP_FLAG = 0x10000;

// The span first..last kept within count lines at its length.
void clampspan(int32_t* first, int32_t* last, int64_t count) {
    int64_t len = int64_t(*last) - *first;
    if (*first < 0) {
        *first = 0;
        *last = int32_t(len);
    }
    if (*last >= count) {
        *last = int32_t(count - 1);
        *first = int32_t(std::max<int64_t>(count - 1 - len, 0));
    }
}

}  // namespace

bool grid_clamprange(int32_t n, GridBlock* b) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    clampspan(&b->left, &b->right, cols);
    clampspan(&b->top, &b->bottom, rows);
    return b->right >= b->left && b->bottom >= b->top;
}

GridBlockDrag grid_dragbegin(const GridBlock& b, int64_t c, int64_t r) { return GridBlockDrag{b, b, c, r}; }

bool grid_dragto(int32_t n, GridBlockDrag* d, int64_t c, int64_t r) {
    if (c == d->lastcol && r == d->lastrow) return false;
    if (!grid_lockfind(n, c, true)) {
        int32_t dc = int32_t(c - d->lastcol);
        d->moving.left += dc;
        d->moving.right += dc;
        d->lastcol = c;
    }
    if (!grid_lockfind(n, r, false)) {
        int32_t dr = int32_t(r - d->lastrow);
        d->moving.top += dr;
        d->moving.bottom += dr;
        d->lastrow = r;
    }
    grid_clamprange(n, &d->moving);
    return true;
}

int grid_dropsel(int32_t n, const GridBlockDrag* d, int32_t shift) {
    ProtectedLocal data, ev;
    protpush(&data, grid_selectiondata(n, &d->source, 1, true));
    protpush(&ev, si_ref(data.pocket));
    int32_t io = curio();
    int code = 0;
    if (!gui_postevent(EV_GRIDDROPSEL, n, shift | DROP_FLAG, d->moving.top + io, d->moving.left + io,
                       d->source.top + io, d->source.left + io, &ev.pocket) &&
        isref(data.pocket))
        code = grid_dropdata(n, d->source, d->moving, &data.pocket, shift);
    protdrop(&ev);
    protdrop(&data);
    return code;
}
