// The Grid's scroll bars, worked out from the layout.
#include "grid/gridscroll.h"

#include <algorithm>
#include <initializer_list>

#include "grid/gridcursor.h"
#include "grid/gridhit.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridwindow.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"

GridWindowOps gridwin;
int grid_inscrollupdate;

namespace {

constexpr int MODE_ASNEEDED = -1, MODE_ALWAYS = -3;
constexpr int MASK_VALUES = 7, MASK_KEEP = 15;

// One bar, mode mode, over count lines of which visible are visible from first.
GridBar barfor(int mode, int64_t count, int64_t first, int64_t visible) {
    GridBar b{GBA_LEAVE, 0, 0, 0, 0, false};
    if (mode == MODE_ALWAYS) {
        b.action = GBA_WRITE;
        b.mask = MASK_KEEP;
    } else if (mode == MODE_ASNEEDED && count >= first + visible) {
        if (count < 2 || count - visible <= 0) {
            b.action = GBA_DROP;
        } else {
            b.action = GBA_WRITE;
            b.mask = MASK_VALUES;
            b.needed = true;
        }
    }
    return b;
}

}  // namespace

int64_t grid_countshown(int32_t n, int64_t from, int64_t to) {
    int64_t k = 0;
    for (int64_t p = std::max<int64_t>(from, 0); p < to; p++) k += grid_rowheight(n, p) != 0;
    return k;
}

void grid_barvalues(int32_t n, bool hbar, bool vbar, int32_t hsize, int32_t vsize, GridBar* horz, GridBar* vert) {
    const uint8_t* rec = guirec(n);
    int hmode = recget<int32_t>(rec, WR_HSCROLL), vmode = recget<int32_t>(rec, WR_VSCROLL);
    int64_t rows, cols, vc, vr;
    grid_shape(n, &rows, &cols);
    PixRect area;
    grid_cellarea(n, &area);
    grid_visiblecounts(n, nullptr, &vc, &vr);
    // the area as it would be without bars
    if (hbar) area.bottom += hsize;
    if (vbar) area.right += vsize;
    int64_t left = grid_firstshown(n, true), top = grid_firstshown(n, false);
    // a last column only partly shown leaves the page one smaller
    if (cols > 0 && left + vc == cols && grid_colx(n, cols - 1) + grid_colwidth(n, cols - 1) > area.right + 1)
        vc = std::max<int64_t>(vc - 1, 0);
    *horz = barfor(hmode, cols, left, vc);
    horz->max = int32_t(cols < 2 ? 0 : cols - 1);
    horz->page = int32_t(vc);
    horz->pos = int32_t(left);
    if (horz->needed || hmode == MODE_ALWAYS) area.bottom -= hsize;
    if (rows > 0 && top + vr == rows && grid_rowy(n, rows - 1) + grid_rowheight(n, rows - 1) > area.bottom + 1)
        vr = std::max<int64_t>(vr - 1, 0);
    *vert = barfor(vmode, rows, top, vr);
    // the vertical bar counts shown rows only
    int64_t shown = grid_countshown(n, 0, rows);
    vert->max = int32_t(shown < 2 ? 0 : shown - 1);
    vert->page = int32_t(grid_countshown(n, top, top + vr));
    vert->pos = int32_t(grid_countshown(n, 0, top));
}

int grid_setscroll(int32_t n) {
    bool hbar, vbar;
    int32_t hsize, vsize;
    if (!gridwin.bars || !gridwin.bars(n, &hbar, &vbar, &hsize, &vsize)) return 1;
    GridBar b[2];
    grid_barvalues(n, hbar, vbar, hsize, vsize, &b[0], &b[1]);
    grid_inscrollupdate = 1;
    for (int i = 0; i < 2; i++) {
        if (b[i].action == GBA_DROP && gridwin.dropbar) gridwin.dropbar(n, i == 0);
        if (b[i].action == GBA_WRITE && gridwin.writebar) gridwin.writebar(n, i == 0, b[i].mask, b[i].max, b[i].page, b[i].pos);
    }
    grid_inscrollupdate = 0;
    int32_t w = 0, h = 0;
    if (!gridwin.invalidate || !guisvc.clientsize || !guisvc.clientsize(n, &w, &h)) return 1;
    // a bar that came or went moves the end of the title strip beside it
    if (b[0].needed != hbar) {
        PixRect strip{0, 0, w, grid_titleheight(n)};
        gridwin.invalidate(n, &strip);
    }
    if (b[1].needed != vbar) {
        PixRect strip{0, 0, grid_titlewidth(n), h};
        gridwin.invalidate(n, &strip);
    }
    return 1;
}

int64_t grid_scrolllines(int code, int64_t visible, int64_t locked) {
    int64_t free = visible - locked;
    switch (code) {
    case GSC_LINEUP: return -1;
    case GSC_LINEDOWN: return 1;
    case GSC_PAGEUP: return free < 2 ? -1 : -(free - 1);
    case GSC_PAGEDOWN: return std::max<int64_t>(free - 1, 1);
    default: return 0;
    }
}

int64_t grid_thumbrow(int32_t n, int64_t pos) {
    int64_t rows, cols, r = 0;
    grid_shape(n, &rows, &cols);
    for (int64_t skipped = 0; r < rows - 1 && (skipped < pos || grid_rowheight(n, r) == 0); r++)
        skipped += grid_rowheight(n, r) != 0;
    return r;
}

void grid_scrollcode(int32_t n, bool vertical, int code, int64_t thumb) {
    int64_t rows, cols, vc, vr;
    grid_shape(n, &rows, &cols);
    int64_t left = grid_firstshown(n, true), top = grid_firstshown(n, false);
    switch (code) {
    case GSC_THUMBPOSITION:
    case GSC_THUMBTRACK:
        grid_scrollto(n, vertical ? left : thumb, vertical ? grid_thumbrow(n, thumb) : top, true, true, false, true);
        return;
    case GSC_TOP:
    case GSC_BOTTOM: {
        int64_t to = code == GSC_TOP ? 0 : (vertical ? rows : cols) - 1;
        grid_scrollto(n, vertical ? left : to, vertical ? to : top, false, true, false, true);
        if (code == GSC_TOP) return;
        code = GSC_LINEUP;
        break;
    }
    default: break;
    }
    grid_visiblecounts(n, nullptr, &vc, &vr);
    int64_t lines = grid_scrolllines(code, vertical ? vr : vc, grid_lockcount(n, !vertical));
    if (!lines) return;
    // with locked lines one line a call, so that each keeps its place
    bool locked = vertical ? grid_haslockedrows(n) : grid_haslockedcols(n);
    int64_t calls = locked ? std::abs(lines) : 1, each = locked ? (lines < 0 ? -1 : 1) : lines;
    for (int64_t i = 0; i < calls; i++)
        grid_scrollby(n, vertical ? 0 : each, vertical ? each : 0, i == calls - 1, vertical);
    if (gridwin.update) gridwin.update(n);
}

void grid_showcurrent(int32_t n) {
    int64_t c = grid_stateword(n, GST_CURCOL), r = grid_stateword(n, GST_CURROW);
    int64_t dc = c, dr = r, x, y;
    grid_todisplay(n, &dc, true);
    grid_todisplay(n, &dr, false);
    PixRect area;
    grid_cellarea(n, &area);
    if (grid_cellxy(n, dc, dr, &x, &y)) {
        int32_t w, h;
        grid_cellsize(n, dc, dr, &w, &h);
        bool fitsx = x + w <= area.right + 1, fitsy = y + h <= area.bottom + 1;
        // display positions against the top-left cell: locked lines count where they are shown
        bool leftcol = dc == grid_firstshown(n, true), toprow = dr == grid_firstshown(n, false);
        if ((x == 0 && fitsy) || (y == 0 && fitsx) || ((fitsx || leftcol) && (fitsy || toprow))) return;
    }
    grid_scrollintoview(n, c, r, 3, false);
}

int grid_autoscroll(int32_t n, int32_t* x, int32_t* y, int64_t* c, int64_t* r, int mode, const GridCellRange* sel) {
    int64_t col = -1, row = -1;
    grid_cellfrompoint(n, *x, *y, &col, &row);
    int64_t dc = col, dr = row;
    if (dc >= 0) grid_todisplay(n, &dc, true);
    if (dr >= 0) grid_todisplay(n, &dr, false);
    int32_t w = 0, h = 0;
    if (guisvc.clientsize) guisvc.clientsize(n, &w, &h);
    int result = 3;
    for (bool cols : {true, false}) {
        if (!(mode & (cols ? 1 : 2))) continue;
        int32_t* at = cols ? x : y;
        int32_t title = cols ? grid_titlewidth(n) : grid_titleheight(n), end = cols ? w : h;
        auto line = [&](int code) { grid_scrollcode(n, !cols, code, 0); };
        if (*at < title) {
            line(GSC_LINEUP);
            *at = 0;
        } else if (*at > end) {
            line(GSC_LINEDOWN);
            *at = end;
        }
        int64_t d = cols ? dc : dr, real = cols ? col : row;
        if (d < 0 || !grid_lockfind(n, real, cols)) continue;
        if (!(mode & 4) || !sel) {
            result &= ~(cols ? 1 : 2);
            continue;
        }
        if (d <= (cols ? sel->left : sel->top)) line(GSC_LINEUP);
        else if (d >= (cols ? sel->right : sel->bottom)) line(GSC_LINEDOWN);
    }
    *c = col;
    *r = row;
    return result;
}
