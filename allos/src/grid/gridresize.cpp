// Row and column resizing and fitting of a Grid.
#include "grid/gridresize.h"

#include <algorithm>
#include <cstdlib>

#include "grid/celleditor.h"
#include "grid/celltext.h"
#include "grid/gridcomments.h"
#include "grid/gridcursor.h"
#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridtitles.h"
#include "grid/gridvalues.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "state/stack.h"
#include "state/util.h"

namespace {

int64_t linecount(int32_t n, bool cols) {
    int64_t rows, columns;
    grid_shape(n, &rows, &columns);
    return cols ? columns : rows;
}

// Element i of a per-line flag value: one value for every line, else 0 past its end.
bool lineflag(W* v, int64_t i) {
    if (!v || !pocketcount(v)) return false;
    if (pocketcount(v) == 1) return pock_intat(v, 0, 0) != 0;
    return UW(i) < pocketcount(v) && pock_intat(v, UW(i), 0) != 0;
}

// Real line index's first pixel (a column's left edge, a row's top) and its
// size with its grid line.
int32_t lineedge(int32_t n, int64_t index, bool cols) {
    int64_t d = index;
    grid_todisplay(n, &d, cols);
    return int32_t(cols ? grid_colx(n, d) : grid_rowy(n, d));
}
int32_t linesize(int32_t n, int64_t index, bool cols) {
    return cols ? grid_realcolwidth(n, index) : grid_realrowheight(n, index);
}

// The title size across the drag: TitleHeight for a column, TitleWidth for a row.
int32_t acrosstitle(int32_t n, bool cols) { return cols ? grid_titleheight(n) : grid_titlewidth(n); }
// The title size the drag of index -1 changes.
int32_t alongtitle(int32_t n, bool cols) { return cols ? grid_titlewidth(n) : grid_titleheight(n); }

// The part of the line width that lies before the pointer's place on it.
int32_t halfline(int32_t lw) { return (lw < 2 ? 0 : lw - 1) >> 1; }

// A line's size as its CellWidths or CellHeights element says (the width less
// the grid line's, plus 1).
int32_t currentsize(const GridSizeTrack* t) {
    if (t->index < 0) return alongtitle(t->grid, t->cols);
    return linesize(t->grid, t->index, t->cols) - t->linewidth + 1;
}

// Where the line's far border stands: the size plus the line's half.
int32_t farborder(const GridSizeTrack* t) {
    if (t->index < 0) return 0;
    return lineedge(t->grid, t->index, t->cols) + currentsize(t) + halfline(t->linewidth);
}

// The text extent of len units of text (at most TEXTCAP) in the grid's font.
constexpr UW TEXTCAP = 255;
bool extent(int32_t n, const char16_t* text, UW len, int32_t* w, int32_t* h) {
    char16_t buf[TEXTCAP + 1];
    len = std::min(len, TEXTCAP);
    std::copy(text, text + len, buf);
    buf[len] = 0;
    *w = *h = 0;
    return guisvc.textextent && guisvc.textextent(n, 0, buf, h, w);
}

struct WidthCtx {
    int32_t grid;
};
int32_t textwidth(void* ctx, const char16_t* text, UW len) {
    int32_t w, h;
    extent(static_cast<WidthCtx*>(ctx)->grid, text, len, &w, &h);
    return w;
}

uint32_t packsize(int32_t w, int32_t h) { return uint32_t(std::clamp(h, 0, 0xFFFF)) << 16 | uint32_t(std::clamp(w, 0, 0xFFFF)); }

// The text of title entry e as given (a number or nothing has none): its
// units into buf, their count.
UW titletext(int32_t n, bool cols, int64_t e, char16_t* buf) {
    W* t = grid_slot(n, cols ? GSL_COLTITLES : GSL_ROWTITLES);
    if (!t || !isarray(t)) return 0;
    if (pkind(t) == PK_NESTED) t = UW(e) < pocketcount(t) ? P(static_cast<W*>(pdata(t))[e]) : nullptr;
    else if (e != 0) t = nullptr;
    if (!t || pkind(t) != PK_SIMPLE || !(typeinfo[ptype(t)].flags & TF_CHAR)) return 0;
    char32_t wide[TEXTCAP + 1];
    UW k = arrtostr32(t, wide, TEXTCAP);
    for (UW i = 0; i < k; i++) buf[i] = wide[i] > 0xFFFF ? u'?' : char16_t(wide[i]);
    return k;
}

// The title depths of an axis, the count of entries and their first lines.
struct TitleDepths {
    const uint8_t* depth;
    const int32_t* starts;
    UW count;
};
TitleDepths titledepths(int32_t n, bool cols) {
    W* d = grid_slot(n, cols ? GSL_COLTITLEDEPTH : GSL_ROWTITLEDEPTH);
    W* s = grid_slot(n, cols ? GSL_COLTITLESTARTS : GSL_ROWTITLESTARTS);
    if (!d || !s || pocketcount(d) != pocketcount(s)) return {nullptr, nullptr, 0};
    return {static_cast<const uint8_t*>(pdata(d)), static_cast<const int32_t*>(pdata(s)), pocketcount(d)};
}

// What a title strip needs across: for each group of titles from a top-level
// entry, its levels times its tallest (widest, for row titles) text plus 6.
int32_t titlestripsize(int32_t n, bool cols) {
    // no allocation from here on: the depths stay where they are
    TitleDepths td = titledepths(n, cols);
    UW entries = td.count ? td.count : UW(linecount(n, cols));
    int32_t most = 0, levels = 1, largest = 0;
    for (UW e = 0; e <= entries; e++) {
        bool groupend = e == entries || !td.count || td.depth[e] == 0;
        if (groupend && e > 0) {
            most = std::max(most, levels * std::max(largest + 6, 6));
            levels = 1;
            largest = 0;
        }
        if (e == entries) break;
        if (td.count) levels = std::max(levels, int32_t(td.depth[e]) + 1);
        char16_t buf[TEXTCAP + 1];
        int32_t w, h;
        UW k = titletext(n, cols, int64_t(e), buf);
        if (k && extent(n, buf, k, &w, &h)) largest = std::max(largest, cols ? h : w);
    }
    return most;
}

void postsize(int32_t n, bool cols, int64_t index, int32_t size, bool user, int* posted) {
    int64_t line = index < 0 ? index : index + curio();
    *posted = gui_postevent(cols ? EV_SETCOLSIZE : EV_SETROWSIZE, n, 0, line, size, user, 0, nullptr);
}

}  // namespace

bool grid_colresizable(int32_t n, int64_t col) {
    if (col < 0) return guirec(n)[GRB_RESIZECOLTITLES] != 0;
    return lineflag(grid_lineitem(n, GLI_RESIZECOLS), col);
}

bool grid_rowresizable(int32_t n, int64_t row) {
    if (row < 0) return guirec(n)[GRB_RESIZEROWTITLES] != 0;
    return lineflag(grid_lineitem(n, GLI_RESIZEROWS), row);
}

int grid_resizehit(int32_t n, int32_t x, int32_t y, int64_t* index) {
    int32_t tw = grid_titlewidth(n), th = grid_titleheight(n);
    *index = -1;
    bool inrowtitles = x + 1 < tw, incoltitles = y + 1 < th;
    if (inrowtitles && std::abs(y + 1 - th) <= 3) return grid_colresizable(n, -1) ? GRH_ROW : GRH_NONE;
    if (incoltitles && std::abs(x + 1 - tw) <= 3) return grid_rowresizable(n, -1) ? GRH_COL : GRH_NONE;
    if (!inrowtitles && !incoltitles) return GRH_NONE;
    bool cols = !inrowtitles;
    int32_t at = cols ? x + 1 : y + 1;
    int64_t vcols, vrows;
    grid_visiblecounts(n, nullptr, &vcols, &vrows);
    int64_t first = grid_stateword(n, cols ? GST_LEFTCOL : GST_TOPROW), count = cols ? vcols : vrows;
    // from the last visible line back, so that the later of two borders in reach is taken
    for (int64_t d = first + count - 1; d >= first; d--) {
        int64_t real = d;
        grid_toreal(n, &real, cols);
        if (!(cols ? grid_colresizable(n, real) : grid_rowresizable(n, real))) continue;
        int32_t edge = int32_t((cols ? grid_colx(n, d) : grid_rowy(n, d)) + (cols ? grid_colwidth(n, d) : grid_rowheight(n, d)));
        int32_t lw = grid_linewidth(n, real, cols);
        if (edge - lw - 3 <= at && at <= edge + 3) {
            *index = real;
            return cols ? GRH_COL : GRH_ROW;
        }
    }
    return GRH_NONE;
}

void grid_trackbegin(GridSizeTrack* t, int32_t n, int64_t index, bool cols, int32_t pointer) {
    t->grid = n;
    t->cols = cols;
    t->index = index;
    t->titlesize = acrosstitle(n, cols);
    t->linewidth = index < 0 ? 1 : grid_linewidth(n, index, cols);
    int32_t start = index < 0 ? -alongtitle(n, cols) : lineedge(n, index, cols);
    t->border = start + t->linewidth / 2;
    t->pointer = pointer;
    t->offset = index < 0 ? 0 : pointer - farborder(t);
    t->active = true;
    t->committed = false;
}

int32_t grid_trackline(const GridSizeTrack* t) { return std::max(t->pointer, t->border) - t->offset; }

int32_t grid_trackmove(GridSizeTrack* t, int32_t pointer) {
    t->pointer = pointer;
    return grid_trackline(t);
}

int grid_trackend(GridSizeTrack* t, bool commit) {
    t->active = false;
    t->committed = commit;
    return commit ? grid_applysize(t, -1, true) : 0;
}

int grid_applysize(GridSizeTrack* t, int32_t size, bool user) {
    int32_t n = t->grid;
    int32_t now = currentsize(t);
    int32_t wanted = size;
    if (size == -1) {
        int32_t from = t->index < 0 ? 0 : lineedge(n, t->index, t->cols);
        wanted = t->pointer - from - t->offset - (t->index < 0 ? 0 : halfline(t->linewidth));
    }
    wanted = std::max(wanted, 0);
    if (wanted == now) return 0;
    int posted;
    postsize(n, t->cols, t->index, wanted, user, &posted);
    if (!posted) grid_setsize(n, t->index, t->cols, wanted, user);
    return posted;
}

int grid_setsize(int32_t n, int64_t index, bool cols, int32_t size, bool user) {
    if (index < 0) {
        int32_t v = size >= 0 ? size : cols ? grid_defaultwidth() : grid_defaultrowheight(n);
        grid_setslot(n, cols ? GSL_TITLEWIDTH : GSL_TITLEHEIGHT, A(mkint(v)));
        if (gridnotes.follow) gridnotes.follow(n);
        return 1;
    }
    int64_t last = linecount(n, cols) - 1;
    if (last < 0) return 0;
    index = std::min(index, last);
    grid_expandsizes(n, cols);
    int slot = cols ? GSL_CELLWIDTHS : GSL_CELLHEIGHTS;
    W* v = grid_slot(n, slot);
    if (!v || !isarray(v) || prank(v) != 1 || pocketcount(v) <= UW(index)) return 0;
    if (size == -1) size = cols ? grid_defaultwidth() : grid_defaultrowheight(n);
    size = std::max(size, 0);
    int32_t old = pock_intat(v, UW(index), -1);
    if (user)
        grid_pushundo(n, cols ? index : -1, cols ? -1 : index, old, 0, nullptr, nullptr,
                      cols ? EV_SETCOLSIZE : EV_SETROWSIZE, true);
    // a copy of its own: values sharing the vector keep theirs
    UW k = pocketcount(grid_slot(n, slot));
    W* z = getarray(ET_INT32, 1, k);
    v = grid_slot(n, slot);
    for (UW i = 0; i < k; i++) static_cast<int32_t*>(pdata(z))[i] = pock_intat(v, i, -1);
    static_cast<int32_t*>(pdata(z))[index] = size;
    squeeze_array(z);
    grid_setslot(n, slot, A(z));
    // the open notes stay beside their cells
    if (gridnotes.follow) gridnotes.follow(n);
    // an editor at or after the line moves or changes its size
    if (grid_stateword(n, cols ? GST_CURCOL : GST_CURROW) >= index && grideditsvc.place)
        grideditsvc.place(n, false, 0, false);
    return 1;
}

uint32_t grid_measurecell(int32_t n, int64_t col, int64_t row, AlignParts* parts) {
    ProtectedLocal v;
    protpush(&v, grid_cellvalue(n, col, row));
    int32_t type = 1;
    if (W* t = grid_slot(n, GSL_CELLTYPES); t && isarray(t) && prank(t) == 2) {
        int64_t cols = int64_t(pshape(t)[1]);
        if (row < int64_t(pshape(t)[0]) && col < cols) type = std::max(pock_intat(t, UW(row * cols + col), 1), 1);
    }
    W* format = grid_slot(n, GSL_FORMATSTRING);
    CellTextSource src{1, 0, 0, type, format ? A(format) : 0, 0, 0};
    CellText ct = isref(v.pocket) ? grid_celltext(&v.pocket, &src) : CellText{u"", 0, 0};
    protdrop(&v);
    if (!ct.length) return 0;
    int32_t w, h;
    extent(n, ct.text, ct.length, &w, &h);
    char16_t ac = char16_t(guirec(n)[GRB_ALIGNCHAR]);
    if (parts && ac) {
        WidthCtx ctx{n};
        TextMeasure m{textwidth, &ctx};
        parts->left = grid_alignpart(ct.text, ct.length, ac, true, &m);
        parts->right = grid_alignpart(ct.text, ct.length, ac, false, &m);
        parts->ch = textwidth(&ctx, &ac, 1);
    }
    return packsize(w + 10, h + ((ct.flags & CT_MULTILINE) ? 10 : 0));
}

uint32_t grid_measuretitle(int32_t n, int64_t col, int64_t row) {
    bool cols = col >= 0;
    int64_t at = cols ? col : row;
    int32_t widest = 0, tallest = 0;
    TitleDepths td = titledepths(n, cols);
    UW entries = td.count ? td.count : UW(at + 1);
    for (UW e = 0; e < entries; e++) {
        // the levels whose entries end at this line
        int32_t first = int32_t(e), end = int32_t(e) + 1;
        if (td.count) {
            td = titledepths(n, cols);
            grid_titlespan(td.depth, td.starts, td.count, int32_t(e), &first, &end);
        }
        if (end - 1 != at) continue;
        char16_t buf[TEXTCAP + 1];
        int32_t w, h;
        UW k = titletext(n, cols, int64_t(e), buf);
        if (k && extent(n, buf, k, &w, &h)) {
            widest = std::max(widest, w);
            tallest = std::max(tallest, h);
        }
    }
    return packsize(widest + 10, tallest + 2);
}

int32_t grid_autofit(int32_t n, int64_t index, bool cols, bool titles, bool user) {
    int32_t dflt = grid_rowdefault(n);
    int64_t lines = linecount(n, cols), across = linecount(n, !cols);
    if (index >= 0 && lines == 0) return 0;
    if (index >= 0) index = std::min(index, lines - 1);
    int32_t size = 0;
    if (index < 0) {
        size = titlestripsize(n, !cols);
    } else if (!cols) {
        if (titles) size = int32_t(grid_measuretitle(n, -1, index) >> 16);
        for (int64_t c = 0; c < across; c++) size = std::max(size, int32_t(grid_measurecell(n, c, index, nullptr) >> 16));
        size = std::max(size, dflt);
    } else {
        int32_t title = titles ? int32_t(grid_measuretitle(n, index, -1) & 0xFFFF) : 0;
        bool aligned = guirec(n)[GRB_ALIGNCHAR] != 0;
        AlignParts most{0, 0, 0};
        size = title;
        for (int64_t r = 0; r < across; r++) {
            AlignParts p{0, 0, 0};
            size = std::max(size, int32_t(grid_measurecell(n, index, r, aligned ? &p : nullptr) & 0xFFFF));
            most = {std::max(most.left, p.left), std::max(most.right, p.right), std::max(most.ch, p.ch)};
        }
        if (aligned) size = std::max(most.left + most.ch + most.right + 10, title);
    }
    GridSizeTrack t;
    grid_trackbegin(&t, n, index, cols, 0);
    t.active = false;
    grid_applysize(&t, size, user);
    return size;
}

int grid_resizedblclick(int32_t n, int32_t x, int32_t y) {
    int64_t index;
    int kind = grid_resizehit(n, x, y, &index);
    if (kind == GRH_NONE) return 0;
    bool cols = kind == GRH_COL;
    int posted;
    postsize(n, cols, index, -3, true, &posted);
    if (!posted) grid_autofit(n, index, cols, true, true);
    return 1;
}
