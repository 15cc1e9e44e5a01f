// The current cell, CellMove, the keyboard's next-cell search and scrolling.
#include "grid/gridcursor.h"

#include <algorithm>

#include "grid/celleditor.h"
#include "grid/gridcellobjs.h"
#include "grid/gridcommit.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridscroll.h"
#include "grid/gridselect.h"
#include "grid/gridwindow.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidq.h"
#include "guiobj/guimethods.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/stack.h"
#include "state/util.h"

bool (*grid_celleditorok)(int32_t n, int64_t c, int64_t r) = grid_celltakesinput;
void (*grid_clickhook)(int32_t n);
bool (*grid_firstlineshown)(int32_t n);
void (*grid_pointeragain)(int32_t n);

namespace {

int64_t clampto(int64_t v, int64_t count) { return std::max<int64_t>(0, std::min(v, count - 1)); }

int64_t todisplay(int32_t n, int64_t i, bool cols) {
    grid_todisplay(n, &i, cols);
    return i;
}
int64_t toreal(int32_t n, int64_t p, bool cols) {
    grid_toreal(n, &p, cols);
    return p;
}

uint32_t flags(int32_t n) { return recflags(guirec(n)); }

// Whether a CellMove of grid n for real cell (c, r) waits in the queue or is being handled.
struct MoveWanted {
    int32_t n;
    int64_t c, r;
    bool found;
};
bool samemove(const EventDesc* d, const MoveWanted* w) {
    return d->event == EV_CELLMOVE && d->object == w->n && d->arg[0] == w->r && d->arg[1] == w->c;
}
bool movepending(int32_t n, int64_t c, int64_t r) {
    MoveWanted want{n, c, r, false};
    evq_eachdesc(
        [](EventDesc* d, void* arg) {
            MoveWanted* w = static_cast<MoveWanted*>(arg);
            if ((d->flags & EVR_LIVE) && samemove(d, w)) w->found = true;
        },
        &want);
    W rec = qdq_curframe();
    return want.found || (isref(rec) && samemove(evrec_desc(P(rec)), &want));
}

}  // namespace

// ---- entering cells -------------------------------------------------------------------------------

bool grid_editorok(int32_t n, int64_t c, int64_t r) {
    return (flags(n) & GRF_ENTERREADONLY) || !grid_celleditorok || grid_celleditorok(n, c, r);
}

bool grid_canenter(int32_t n, int64_t c, int64_t r) {
    return grid_realcolwidth(n, c) != 0 && grid_realrowheight(n, r) != 0 && grid_editorok(n, c, r);
}

bool grid_canenterat(int32_t n, int64_t c, int64_t r) {
    return grid_canenter(n, toreal(n, c, true), toreal(n, r, false));
}

int grid_inputmode(int32_t n) { return guirec(n)[GRB_INPUTMODE]; }

int grid_getmode(int32_t n) {
    if (grid_firstlineshown && grid_firstlineshown(n)) return GIM_HELD;
    int m = grid_inputmode(n);
    return m == GIM_ALWAYSSCROLL ? GIM_SCROLL : m == GIM_ALWAYSINCELL ? GIM_INCELL : m;
}

int grid_setmode(int32_t n, int mode) {
    int old = grid_inputmode(n);
    if (old == GIM_ALWAYSSCROLL || old == GIM_ALWAYSINCELL || old == GIM_AUTOEDIT || old == mode) return old;
    guirec(n)[GRB_INPUTMODE] = uint8_t(mode);
    if (grid_pointeragain) grid_pointeragain(n);
    return old;
}

// ---- moving the current cell --------------------------------------------------------------------

int grid_movecell(int32_t n, int64_t c, int64_t r, int scroll, bool, bool forwardclick, int focus, bool commit) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    c = clampto(c, cols);
    r = clampto(r, rows);
    int64_t oldc = grid_stateword(n, GST_CURCOL), oldr = grid_stateword(n, GST_CURROW);
    if (commit && oldc < cols && oldr < rows && !grid_commitedit(n, c, r, n)) return 0;
    int hadfocus = grideditsvc.showcurrent ? grideditsvc.showcurrent(n, 0) : 0;
    grid_setstateword(n, GST_CURCOL, int32_t(c));
    grid_setstateword(n, GST_CURROW, int32_t(r));
    if (scroll) grid_scrollintoview(n, c, r, 3, true);
    grid_setmode(n, GIM_SCROLL);
    grid_markgridtext(grid_celltype(n, c, r));
    if (grideditsvc.place && grideditsvc.place(n, true, focus < 0 ? hadfocus : focus, true) && forwardclick &&
        grid_clickhook)
        grid_clickhook(n);
    return 1;
}

int grid_requestmove(int32_t n, int64_t c, int64_t r, int scroll, bool extend, int focus) {
    if (!grid_canenter(n, c, r)) return 0;
    if (c == grid_stateword(n, GST_CURCOL) && r == grid_stateword(n, GST_CURROW)) return 0;
    if (movepending(n, c, r)) return 0;
    // what the old cell's editor holds travels with the event (the click flag in the extra word)
    grid_readeditor(n);
    ProtectedLocal value;
    protpush(&value, grid_takepending());
    int queued = gui_postevent(EV_CELLMOVE, n, scroll == 0, r, c, scroll != 0, extend, &value.pocket);
    protdrop(&value);
    if (queued) return 0;
    return grid_movecell(n, c, r, scroll, false, scroll == 0, focus, true);
}

void grid_cellmovedefault(int32_t n, bool method) {
    int io = curio();
    int64_t r = int64_t(msg_int(2, io)) - io, c = int64_t(msg_int(3, io)) - io;
    int scroll = msg_int(4, 1), extend = msg_int(5, 0), click = msg_int(6, 0);
    bool commit = msg_count() < 8 || (msg_int(7, 0) != 0 && msg_count() > 8);
    // a value APL code gives is stored as it is; what the user left in the
    // editor is read again and judged by the editor's field type, as
    // without a callback
    if (commit && method && msg_count() > 8) grid_setpending(si_ref(msg_item(8)));
    grid_movecell(n, c, r, scroll ? 3 : 0, extend != 0, click != 0, method ? -1 : 1, commit);
    grid_droppending();
}

int32_t grid_cursormethod(int32_t n, int32_t ev, int perform, int fromapl) {
    if (ev != EV_CELLMOVE || guirec(n)[RB_CLASS] != GC_GRID) return GUI_NOTMINE;
    if (perform) grid_cellmovedefault(n, fromapl != 0);
    return 1;
}

// ---- the keyboard's steps -------------------------------------------------------------------------

namespace {

// The view follows the search to display position (c, r) from the start
// (sc, sr): a locked line out of its own place, reached from one that is
// not, scrolls one line on; anything else is scrolled into view.
void follow(int32_t n, int64_t c, int64_t r, int64_t sc, int64_t sr, int step) {
    int64_t rc = toreal(n, c, true), rr = toreal(n, r, false);
    if (grid_lockedaway(n, rr, false) && !grid_lockedaway(n, toreal(n, sr, false), false))
        grid_scrollby(n, 0, step, false, false);
    else
        grid_scrollintoview(n, rc, rr, 2, false);
    if (grid_lockedaway(n, rc, true) && !grid_lockedaway(n, toreal(n, sc, true), true))
        grid_scrollby(n, step, 0, false, false);
    else
        grid_scrollintoview(n, rc, rr, 1, false);
}

}  // namespace

int grid_nextcell(int32_t n, const GridCellRange* g, bool vertical, bool backwards, int wrap, int64_t* c,
                  int64_t* r) {
    int64_t x = *c, y = *r;
    if (x < g->left || x > g->right || y < g->top || y > g->bottom) x = g->left, y = g->top;
    int64_t sx = x, sy = y;
    int step = backwards ? -1 : 1;
    // along and across the direction of the search
    int64_t& along = vertical ? y : x;
    int64_t& across = vertical ? x : y;
    int64_t alo = vertical ? g->top : g->left, ahi = vertical ? g->bottom : g->right;
    int64_t clo = vertical ? g->left : g->top, chi = vertical ? g->right : g->bottom;
    int code = 0;
    for (;;) {
        along += step;
        if (x == sx && y == sy) break;
        if (along < alo || along > ahi) {
            int bit = vertical ? (backwards ? GWR_UP : GWR_DOWN) : (backwards ? GWR_LEFT : GWR_RIGHT);
            if (!(wrap & bit)) {
                code = vertical ? (backwards ? GNC_ABOVE : GNC_BELOW) : (backwards ? GNC_LEFT : GNC_RIGHT);
                break;
            }
            if (backwards && ahi < alo) {
                code = vertical ? GNC_ABOVE : GNC_LEFT;
                break;
            }
            along = backwards ? ahi : alo;
            across += step;
            if (across < clo || across > chi) across = backwards ? chi : clo;
            if (x == sx && y == sy) break;
        }
        if (grid_canenterat(n, x, y)) {
            code = 1;
            break;
        }
    }
    if (code != GNC_ABOVE && code != GNC_BELOW && code != GNC_LEFT && code != GNC_RIGHT) {
        code = grid_canenterat(n, x, y) ? 1 : 0;
        if (code) follow(n, x, y, sx, sy, step);
    }
    *c = x;
    *r = y;
    return code;
}

int grid_expand(int32_t n, int64_t pos, int size, bool rows) {
    gui_postevent(rows ? EV_ADDROW : EV_ADDCOL, n, 0, pos, 0, size, 0, nullptr);
    return 0;
}

namespace {

// The insertion place past the last line of an axis, above locked trailing lines.
int64_t expandpos(int32_t n, bool cols) {
    int64_t pos = grid_linecount(n, cols);
    while (pos > 0 && grid_lockat(n, pos - 1, cols)) pos--;
    return pos;
}

}  // namespace

int grid_keystep(int32_t n, int columns, int rows, bool wrap) {
    int64_t nr, nc;
    grid_shape(n, &nr, &nc);
    GridCellRange all{0, 0, nc - 1, nr - 1};
    uint32_t f = flags(n);
    int bits = wrap ? GWR_LEFT | GWR_UP | (f & GRF_EXPANDROWS ? 0 : GWR_DOWN) | (f & GRF_EXPANDCOLS ? 0 : GWR_RIGHT) : 0;
    // into display positions once, here; back to real indices once, below
    int64_t c = todisplay(n, grid_stateword(n, GST_CURCOL), true), r = todisplay(n, grid_stateword(n, GST_CURROW), false);
    int code = grid_nextcell(n, &all, rows != 0, columns < 0 || rows < 0, bits, &c, &r);
    c = std::min(c, nc - 1);
    r = std::min(r, nr - 1);
    if (code == GNC_BELOW || code == GNC_RIGHT) {
        bool down = code == GNC_BELOW;
        if (!(f & (down ? GRF_EXPANDROWS : GRF_EXPANDCOLS))) return 0;
        int64_t before = grid_linecount(n, !down);
        grid_expand(n, expandpos(n, !down), down ? -2 : -1, down);
        (down ? r : c) += grid_linecount(n, !down) - before;
        if (grid_linecount(n, !down) == before) return 1;
    } else if (code != 1) {
        return 0;
    }
    c = std::max<int64_t>(c, 0);
    r = std::max<int64_t>(r, 0);
    int64_t rc = toreal(n, c, true), rr = toreal(n, r, false);
    if (rc == grid_stateword(n, GST_CURCOL) && rr == grid_stateword(n, GST_CURROW)) return 1;
    int64_t urows, ucols;
    grid_unlockedvisible(n, &urows, &ucols);
    int scroll = (ucols > 0 ? 1 : 0) + (urows > 0 ? 2 : 0);
    if (grid_requestmove(n, rc, rr, scroll, false, -1)) grid_setmode(n, GIM_SCROLL);
    return 1;
}

int grid_selstep(int32_t n, const GridCellRange* range, bool vertical, bool backwards) {
    int64_t c = todisplay(n, grid_stateword(n, GST_CURCOL), true), r = todisplay(n, grid_stateword(n, GST_CURROW), false);
    if (grid_nextcell(n, range, vertical, backwards, GWR_ALL, &c, &r) != 1) return 0;
    return grid_movecell(n, toreal(n, c, true), toreal(n, r, false), 3, true, false, -1, true);
}

// ---- scrolling --------------------------------------------------------------------------------------

namespace {

// Whether every line of an axis from display position from on fits the cell area.
bool restfits(int32_t n, int64_t from, bool cols) {
    PixRect a;
    grid_cellarea(n, &a);
    int64_t room = cols ? a.right - a.left : a.bottom - a.top, used = 0;
    for (int64_t p = from, k = grid_linecount(n, cols); p < k && used <= room; p++) used += grid_shownsize(n, p, cols);
    return used <= room;
}

// Pixels between display positions from and to of an axis, at most limit.
int64_t span(int32_t n, int64_t from, int64_t to, bool cols, int64_t limit) {
    int64_t lo = std::min(from, to), hi = std::max(from, to), px = 0;
    for (int64_t p = lo; p < hi && px < limit; p++) px += grid_shownsize(n, p, cols);
    return px;
}

// With IndexChanged of grid n queued, its origin becomes the new one: true.
bool renotify(int32_t n, int64_t top, int64_t left) {
    struct Origin {
        int32_t n;
        int64_t top, left;
        bool done;
    } o{n, top, left, false};
    evq_eachdesc(
        [](EventDesc* d, void* arg) {
            Origin* o = static_cast<Origin*>(arg);
            if (o->done || d->event != EV_INDEXCHANGED || d->object != o->n || !(d->flags & EVR_LIVE)) return;
            d->arg[0] = o->top;
            d->arg[1] = o->left;
            o->done = true;
        },
        &o);
    return o.done;
}

void repaint(int32_t n, int64_t dx, int64_t dy, const PixRect* before) {
    if (!gridwin.invalidate) return;
    int32_t w = 0, h = 0;
    if (!guisvc.clientsize || !guisvc.clientsize(n, &w, &h)) return;
    PixRect after;
    grid_cellsfill(n, &after);
    if (flags(n) & GRF_NOCLIP) {
        // the blank strips beyond the last cells, as they were or are now
        PixRect right{std::min(before->right, after.right), after.top, w, h};
        PixRect below{after.left, std::min(before->bottom, after.bottom), w, h};
        if (dx) gridwin.invalidate(n, &right);
        if (dy) gridwin.invalidate(n, &below);
    }
    // locked lines in view stay where they are: the rest is painted again,
    // all of it where the lines' sizes or a selection's shading may change
    const int parts = (dx ? 1 : 0) | (dy ? 2 : 0);
    bool locked = false;
    grid_lockregion(n, parts, true, [](const PixRect&, void* any) { *static_cast<bool*>(any) = true; }, &locked);
    if (locked) {
        const SelectionRecord* s = grid_wndrec(n);
        const bool multicell = s && (s->startcol != s->endcol || s->startrow != s->endrow);
        auto several = [&](int slot) { W* v = grid_slot(n, slot); return v && pocketcount(v) > 1; };
        const bool perline = (dx && several(GSL_CELLWIDTHS)) || (dy && several(GSL_CELLHEIGHTS));
        if (several(GSL_GRIDLINEWIDTH) || multicell || perline || !gridwin.invalidateunlocked) {
            gridwin.invalidate(n, nullptr);
        } else {
            PixRect cells;
            grid_cellarea(n, &cells);
            gridwin.invalidateunlocked(n, parts, &cells);
        }
        return;
    }
    if ((dx && dy) || !gridwin.scroll) {
        gridwin.invalidate(n, nullptr);
        return;
    }
    // the title strip across the scroll stays; the one along it moves with the cells
    PixRect moved = dy ? PixRect{0, grid_titleheight(n), w, h} : PixRect{grid_titlewidth(n), 0, w, h};
    gridwin.scroll(n, int32_t(dx), int32_t(dy), &moved);
}

}  // namespace

int grid_scrollto(int32_t n, int64_t left, int64_t top, bool update, bool notify, bool nolimit, bool placeeditor) {
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    int64_t oldleft = grid_firstshown(n, true), oldtop = grid_firstshown(n, false);
    top = clampto(top, rows);
    left = clampto(left, cols);
    if (!nolimit) {
        if (left > oldleft && restfits(n, oldleft, true)) left = oldleft;
        if (top > oldtop && restfits(n, oldtop, false)) top = oldtop;
    }
    if (left == oldleft && top == oldtop) return 0;
    PixRect before;
    grid_cellsfill(n, &before);
    PixRect area;
    grid_cellarea(n, &area);
    int64_t dx = span(n, oldleft, left, true, area.right), dy = span(n, oldtop, top, false, area.bottom);
    if (left > oldleft) dx = -dx;
    if (top > oldtop) dy = -dy;
    grid_scrolllocks(n, left - oldleft, top - oldtop);
    grid_setstateword(n, GST_LEFTCOL, int32_t(left));
    grid_setstateword(n, GST_TOPROW, int32_t(top));
    repaint(n, dx, dy, &before);
    if (placeeditor && grideditsvc.place) grideditsvc.place(n, false, 0, false);
    // drawn children placed in cells move with them
    grid_resetcellobjs(n);
    if (update && gridwin.update) gridwin.update(n);
    grid_setscroll(n);
    if (notify && !renotify(n, top, left)) gui_postevent(EV_INDEXCHANGED, n, 0, top, left, 0, 0, nullptr);
    return 1;
}

namespace {

// The first line of an axis that shows display position p wholly, from
// first on, advancing one unlocked line at a time.
int64_t intoview(int32_t n, int64_t p, int64_t first, bool cols) {
    if (p < first) return p;
    PixRect a;
    grid_cellarea(n, &a);
    int64_t start = cols ? a.left : a.top, end = cols ? a.right : a.bottom, count = grid_linecount(n, cols);
    int64_t rows, columns;
    grid_unlockedvisible(n, &rows, &columns);
    bool several = (cols ? columns : rows) > 1;
    auto near = [&](int64_t f) { return start + (p >= f ? span(n, f, p, cols, INT64_MAX) : -span(n, p, f, cols, INT64_MAX)); };
    while (first < count - 1 && first < p) {
        int64_t lo = near(first), hi = lo + grid_shownsize(n, p, cols);
        if (several ? hi <= end || hi < 1 : lo < end) break;
        int64_t next = grid_firstfree(n, first + 1, cols, false);
        if (next <= first) break;
        first = next;
    }
    return first;
}

}  // namespace

int grid_scrollintoview(int32_t n, int64_t c, int64_t r, int directions, bool update) {
    int64_t dc = todisplay(n, c, true), dr = todisplay(n, r, false);
    int64_t left = grid_firstshown(n, true), top = grid_firstshown(n, false);
    int64_t nl = directions & 1 ? intoview(n, dc, left, true) : left;
    int64_t nt = directions & 2 ? intoview(n, dr, top, false) : top;
    if (nl == left && nt == top) return 0;
    return grid_scrollto(n, nl, nt, update, true, false, true);
}

int grid_scrollby(int32_t n, int64_t columns, int64_t rows, bool placeeditor, bool skiphidden) {
    int64_t nr, nc;
    grid_shape(n, &nr, &nc);
    int64_t top = clampto(grid_firstshown(n, false) + rows, nr), left = clampto(grid_firstshown(n, true) + columns, nc);
    PixRect a;
    grid_cellarea(n, &a);
    // no blank space beyond the last line: back while the line before still fits
    auto back = [&](int64_t& first, bool cols, int64_t room) {
        int64_t used = span(n, first, cols ? nc : nr, cols, room + 1);
        if (used > room) return;
        while (first > 0 && used + grid_shownsize(n, first - 1, cols) <= room) used += grid_shownsize(n, --first, cols);
    };
    if (columns) back(left, true, a.right - a.left);
    if (rows) {
        if (skiphidden && top > 0) {
            int step = rows < 0 ? -1 : 1;
            while (top > 0 && top < nr - 1 && grid_rowheight(n, top) == 0) top += step;
        }
        back(top, false, a.bottom - a.top);
    }
    int moved = grid_scrollto(n, left, top, false, true, false, false);
    if (placeeditor && grideditsvc.place) grideditsvc.place(n, false, 0, false);
    return moved;
}
