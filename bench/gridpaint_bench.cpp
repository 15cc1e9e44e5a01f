// The lookups a grid's repaint makes, without a device context: the visible
// cells that meet the window (layout sums, display maps), each cell's text
// made and placed, the titles walked and their texts made, the current
// cell's editor rectangle.  A visible window of 40 rows by 15 columns of a
// 10^6 × 100 Values against the same window of a 40 × 15 Values, each with
// and without a locked row; a repaint after scrolling one page against the
// repaint alone; and a plain loop formatting the same 600 numbers.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "guiws.h"

#include "grid/gridlayout.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "grid/gridvisit.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/symtab.h"

namespace {

constexpr int ROWS = 40, COLS = 15, CELLW = 60, CELLH = 20, TITLEW = 50, TITLEH = 20;
constexpr int64_t HUGEROWS = 1000000;

void madegrid(GuiCreateResult* r, int32_t n, int) { *r = gui_created(n); }
bool clientsize(int32_t, int32_t* w, int32_t* h) {
    *w = TITLEW + COLS * CELLW;
    *h = TITLEH + ROWS * CELLH;
    return true;
}
bool textextent(int32_t, int32_t, const char16_t*, int32_t* h, int32_t* w) {
    *h = 13, *w = 8;
    return true;
}

// The namespace of name in the namespace whose tree is tree, null for none.
W* heldns(W* tree, const char16_t* name, UW len) {
    W* node = find_symbol_in(tree, name, len, ET_WCHAR16, 1);
    return node ? gui_heldns(node) : nullptr;
}
// Grid F.name.
int32_t gridnamed(const char16_t* name, UW len) {
    W* form = heldns(P(rootns()[NS_TREE]), u"F", 1);
    W* ns = form ? heldns(P(form[NS_TREE]), name, len) : nullptr;
    return ns ? guins_obj(ns) : 0;
}

int32_t small, large, smalllocked, largelocked;

void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    guiworkspace();
    guisvc.create[GC_FORM] = madegrid;
    guisvc.create[GC_GRID] = madegrid;
    guisvc.clientsize = clientsize;
    guisvc.textextent = textextent;
    const char32_t* lines[] = {
        U"'F'⎕WC'Form'",
        U"S←('CellWidths' 60)('CellHeights' 20)('TitleWidth' 50)('TitleHeight' 20)",
        U"V←40 15⍴⍳1000 ⋄ 'F.GS'⎕WC'Grid'('Values'V),S ⋄ 'F.GSL'⎕WC'Grid'('Values'V),S",
        U"V←1000000 100⍴⍳1000 ⋄ 'F.GL'⎕WC'Grid'('Values'V),S ⋄ 'F.GLL'⎕WC'Grid'('Values'V),S",
    };
    for (const char32_t* l : lines)
        if (runsession(l)) std::abort();
    small = gridnamed(u"GS", 2);
    smalllocked = gridnamed(u"GSL", 3);
    large = gridnamed(u"GL", 2);
    largelocked = gridnamed(u"GLL", 3);
    if (!small || !smalllocked || !large || !largelocked) std::abort();
    // the huge grids show a window from their middle; the locked ones keep
    // their last row at the top
    for (int32_t n : {large, largelocked}) {
        grid_setstateword(n, GST_TOPROW, int32_t(HUGEROWS / 2));
        grid_setstateword(n, GST_LEFTCOL, 40);
        grid_setstateword(n, GST_CURROW, int32_t(HUGEROWS / 2 + 3));
        grid_setstateword(n, GST_CURCOL, 42);
    }
    grid_setstateword(small, GST_CURROW, 3);
    grid_setstateword(smalllocked, GST_CURROW, 3);
    grid_lockline(smalllocked, ROWS - 1, 0, false);
    grid_lockline(largelocked, HUGEROWS - 1, HUGEROWS / 2, false);
}

int32_t sevenwide(void*, const char16_t*, UW len) { return int32_t(7 * len); }

struct Pass {
    TextMeasure measure;
    CellTextStyle style;
    int64_t sum;
};

void cell(void* ctx, int32_t n, const CellVisit* v) {
    Pass* p = static_cast<Pass*>(ctx);
    CellText t = grid_textonly([&](W* slot) { return grid_painttext(n, v->col, v->row, slot); });
    CellRect r = v->rect;
    bool numeric = t.flags & CT_NUMERIC;
    uint32_t f = grid_celltextformat(&r, grid_cellalign(false, 0, numeric), t.flags & CT_MULTILINE);
    f = grid_placecelltext(&r, const_cast<char16_t*>(t.text), t.length, f, numeric, v->alignwidth, v->left, &p->style,
                           &p->measure);
    p->sum += t.length + f + r.right;
}
void column(void* ctx, int32_t n, int64_t col, bool* left, int32_t* alignwidth) {
    *left = grid_colleft(n, col);
    *alignwidth = grid_columnalignwidth(n, col, *left, &static_cast<Pass*>(ctx)->measure);
}
int title(void* ctx, int32_t n, bool cols, const TitleCell* t) {
    CellText text = grid_textonly([&](W* slot) { return grid_titletext(n, cols, t->entry, slot); });
    static_cast<Pass*>(ctx)->sum += text.length + t->rect.left;
    return 0;
}

// What one repaint of the whole window looks up: the lines' positions, the
// cells, the titles and the editor's place.
int64_t repaint(int32_t n) {
    Pass p{{sevenwide, nullptr}, {0, 0, u'.', CELLH}, 0};
    int64_t vc, vr;
    grid_visiblecounts(n, nullptr, &vc, &vr);
    int64_t x = grid_titlewidth(n);
    for (int64_t c = 0; c < vc; c++) x += grid_colwidth(n, grid_stateword(n, GST_LEFTCOL) + c);
    CellRect all{0, 0, TITLEW + COLS * CELLW, TITLEH + ROWS * CELLH};
    CellPainter painter{cell, column, &p};
    int64_t cells = grid_forcells(n, &all, &painter);
    grid_foreachtitle(n, true, title, &p);
    grid_foreachtitle(n, false, title, &p);
    PixRect editor;
    grid_editorrect(n, &editor);
    return cells + p.sum + x + editor.left;
}

void checkwindow(benchmark::State& state, int32_t n) {
    Pass p{{sevenwide, nullptr}, {0, 0, u'.', CELLH}, 0};
    CellRect all{0, 0, TITLEW + COLS * CELLW, TITLEH + ROWS * CELLH};
    CellPainter painter{cell, column, &p};
    if (grid_forcells(n, &all, &painter) != ROWS * COLS) state.SkipWithError("not a window of 40 by 15 cells");
}

void paintonly(benchmark::State& state, int32_t& which) {
    setup();
    int32_t n = which;
    checkwindow(state, n);
    repaint(n);   // the display map is made once
    for (auto _ : state) benchmark::DoNotOptimize(repaint(n));
}

// Each repaint after scrolling down one page (and back to the start near the end).
void scrollpage(benchmark::State& state, int32_t& which) {
    setup();
    int32_t n = which;
    int64_t rows, cols;
    grid_shape(n, &rows, &cols);
    int32_t start = grid_stateword(n, GST_TOPROW);
    for (auto _ : state) {
        int32_t top = grid_stateword(n, GST_TOPROW);
        int32_t next = top + 2 * ROWS > rows ? 0 : top + ROWS;
        grid_scrolllocks(n, 0, next - top);
        grid_setstateword(n, GST_TOPROW, next);
        benchmark::DoNotOptimize(repaint(n));
    }
    grid_scrolllocks(n, 0, start - grid_stateword(n, GST_TOPROW));
    grid_setstateword(n, GST_TOPROW, start);
}

void BM_GridRepaintSmall(benchmark::State& s) { paintonly(s, small); }
void BM_GridRepaintHuge(benchmark::State& s) { paintonly(s, large); }
void BM_GridRepaintSmallLocked(benchmark::State& s) { paintonly(s, smalllocked); }
void BM_GridRepaintHugeLocked(benchmark::State& s) { paintonly(s, largelocked); }
void BM_GridScrollPageHuge(benchmark::State& s) { scrollpage(s, large); }
void BM_GridScrollPageHugeLocked(benchmark::State& s) { scrollpage(s, largelocked); }
BENCHMARK(BM_GridRepaintSmall);
BENCHMARK(BM_GridRepaintHuge);
BENCHMARK(BM_GridRepaintSmallLocked);
BENCHMARK(BM_GridRepaintHugeLocked);
BENCHMARK(BM_GridScrollPageHuge);
BENCHMARK(BM_GridScrollPageHugeLocked);

// The same 600 numbers formatted by snprintf and widened into a text buffer.
void BM_GridPlainFormatLoop(benchmark::State& state) {
    char16_t out[32];
    for (auto _ : state) {
        int64_t sum = 0;
        for (int r = 0; r < ROWS; r++)
            for (int c = 0; c < COLS; c++) {
                char digits[16];
                int k = std::snprintf(digits, sizeof digits, "%d", 1 + (r * 100 + c) % 1000);
                for (int i = 0; i < k; i++) out[i] = char16_t(digits[i]);
                sum += k + out[0];
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GridPlainFormatLoop);

}  // namespace
