// Title spans, tree rows and the places of their glyphs and lines.
#include "grid/gridtitles.h"

#include <algorithm>
#include <cmath>

#include "memory/pockutil.h"
#include "state/aplerror.h"

namespace {

constexpr int32_t MSG_WORDS = 92;   // "%ls%ls"

[[noreturn]] void deptherror() {
    aplerror(ERR_DOMAIN, MSG_WORDS, 0, __FILE_NAME__, __LINE__, u"Title Depths must begin with a 0, and has a depth limit of",
             u" 255");
}

// The x of the vertical tree line of level j (1 up): the centre of the glyph
// of a row one level up.
int32_t levelx(const CellRect* cell, int32_t gw, int32_t j) { return cell->left + 4 + gw / 2 + (j - 1) * (gw + 4); }

}  // namespace

void grid_checkdepths(W* v) {
    if (!isarray(v)) deptherror();
    if (prank(v) > 1) APLERR(ERR_RANK);
    UW n = pocketcount(v);
    if (n == 0) return;
    if (pkind(v) != PK_SIMPLE || !(typeinfo[ptype(v)].flags & TF_NUMERIC)) deptherror();
    for (UW i = 0; i < n; i++) {
        double d = pock_realat(v, i, -1);
        // a negative level would be kept as a deep one
        if (d != std::floor(d) || d < 0 || d > 255 || (i == 0 && d != 0)) deptherror();
    }
}

void grid_titlestarts(const uint8_t* depth, UW n, int32_t* starts) {
    int32_t count = 0;
    for (UW i = 0; i < n; i++) {
        starts[i] = count;
        if (i + 1 == n || depth[i] >= depth[i + 1]) count++;
    }
}

int32_t grid_titlestart(const int32_t* starts, UW n, int32_t entry) {
    if (n == 0 || entry < 0) return entry;
    return UW(entry) < n ? starts[entry] : starts[n - 1] + (entry - int32_t(n - 1));
}

int32_t grid_titleentry(const int32_t* starts, UW n, int32_t line, int mode) {
    if (n == 0 || line < 0) return line;
    if (line > starts[n - 1]) return int32_t(n - 1) + (line - starts[n - 1]);
    const int32_t* e = mode < 0 ? std::lower_bound(starts, starts + n, line) : std::upper_bound(starts, starts + n, line) - 1;
    return int32_t(e - starts);
}

void grid_titlespan(const uint8_t* depth, const int32_t* starts, UW n, int32_t entry, int32_t* first, int32_t* end) {
    *first = grid_titlestart(starts, n, entry);
    *end = *first + 1;
    if (n == 0 || entry < 0 || UW(entry) >= n) return;
    int32_t leaves = 0;
    for (UW k = UW(entry); k < n && (k == UW(entry) || depth[k] > depth[entry]); k++)
        if (k + 1 == n || depth[k] >= depth[k + 1]) leaves++;
    *end = *first + leaves;
}

TitleEntries grid_visibletitles(const uint8_t* depth, const int32_t* starts, UW n, int32_t first, int32_t count) {
    int32_t outer = grid_titleentry(starts, n, first, -1);
    int32_t top = outer;
    if (n) {
        if (UW(top) >= n) top = int32_t(n - 1);
        while (top > 0 && depth[top] != 0) top--;
        if (UW(outer) >= n) top = outer;
    }
    return {top, grid_titleentry(starts, n, first, 1) + count};
}

bool grid_isleaf(const uint8_t* depth, UW n, UW row) { return row + 1 >= n || depth[row + 1] <= depth[row]; }

void grid_showdepth(const uint8_t* depth, int8_t* hidden, UW n, int32_t shown) {
    for (UW i = 0; i < n; i++) hidden[i] = int8_t(std::max(int32_t(depth[i]) - shown, 0));
}

bool grid_collapsed(const uint8_t* depth, const int8_t* hidden, UW n, UW row) {
    // counters run to 255 in their bytes: compared unsigned
    return !grid_isleaf(depth, n, row) && uint8_t(hidden[row + 1]) > uint8_t(hidden[row]);
}

BranchChange grid_expandrow(const uint8_t* depth, int8_t* hidden, UW n, UW row, bool expand, int64_t current) {
    // A branch expanded (collapsed) twice would leave its rows' counters
    // off by one for good: the second time changes nothing.
    if (grid_isleaf(depth, n, row) || grid_collapsed(depth, hidden, n, row) != expand) return {row + 1, -1};
    UW end = row + 1;
    while (end < n && depth[end] > depth[row]) {
        hidden[end] = int8_t(hidden[end] + (expand ? -1 : 1));
        end++;
    }
    bool moves = !expand && current > int64_t(row) && current < int64_t(end) && hidden[current] != 0;
    return {end, moves ? int64_t(row) : -1};
}

int grid_toggleaction(const uint8_t* depth, const int8_t* hidden, UW n, UW row, UW next) {
    if (grid_isleaf(depth, n, row) || next >= n) return 0;
    return hidden[next] ? 1 : -1;
}

int grid_glyphkind(const uint8_t* depth, const int8_t* hidden, UW n, UW row) {
    if (grid_isleaf(depth, n, row)) return TG_LEAF;
    return hidden[row + 1] ? TG_CLOSED : TG_OPEN;
}

CellRect grid_glyphrect(const CellRect* cell, int32_t gw, int32_t gh, int32_t d, int32_t rowline) {
    int32_t left = cell->left + 4 + d * (gw + 4);
    int32_t top = cell->top + (cell->bottom - cell->top - rowline - gh) / 2;
    return {left, top, left + gw, top + gh};
}

void grid_treelevels(const uint8_t* depth, UW n, UW row, uint8_t* state) {
    int32_t open = depth[row];   // the deepest level not yet decided
    for (int32_t j = 1; j <= open; j++) state[j] = TL_NONE;
    // A level is decided by the first later row at most that deep: a row of
    // the level goes on, a shallower one ends it.
    for (UW k = row + 1; k < n && open >= 1; k++) {
        int32_t e = depth[k];
        if (e > open) continue;
        if (e >= 1) state[e] = TL_FULL;
        open = e - 1;
    }
    if (state[depth[row]] == TL_NONE && depth[row] >= 1) state[depth[row]] = TL_HALF;
}

bool grid_treedeep(const uint8_t* depth, UW n) {
    return std::any_of(depth, depth + n, [](uint8_t d) { return d != 0; });
}

int32_t grid_treepart(const uint8_t* depth, const int8_t* hidden, UW n, UW row, bool deep, const CellRect* cell,
                      int32_t gw, int32_t gh, int32_t rowline, uint32_t style, TreeGlyph* glyph, TreeLineFn line,
                      void* ctx) {
    glyph->drawn = false;
    if (!(style & TS_LEAFGLYPHS) && !deep) return 0;
    int32_t d = depth[row];
    bool leaf = grid_isleaf(depth, n, row);
    glyph->kind = grid_glyphkind(depth, hidden, n, row);
    glyph->rect = grid_glyphrect(cell, gw, gh, d, rowline);
    glyph->drawn = (style & (leaf ? TS_LEAFGLYPHS : TS_PARENTGLYPHS)) != 0;
    const CellRect& g = glyph->rect;
    int32_t mid = g.top + gh / 2;
    if (style & TS_LINES) {
        if (d > 0) line(ctx, glyph->drawn ? g.left : g.right, mid, levelx(cell, gw, d), mid);
        uint8_t state[256];
        grid_treelevels(depth, n, row, state);
        for (int32_t j = 1; j <= d; j++)
            if (state[j] != TL_NONE)
                line(ctx, levelx(cell, gw, j), cell->top, levelx(cell, gw, j), state[j] == TL_FULL ? cell->bottom : mid);
        if (!leaf && hidden[row + 1] == 0)
            line(ctx, g.left + gw / 2, glyph->drawn ? g.bottom : mid + 1, g.left + gw / 2, cell->bottom);
    }
    return g.right - cell->left + 4;
}

int32_t grid_sortstate(const int8_t* states, UW n, UW col) { return col < n ? states[col] : 0; }

CellRect grid_sortglyphrect(const CellRect* cell, int32_t gw, int32_t gh) {
    int32_t x = std::max(cell->right - gw - 5, cell->left);
    int32_t y = cell->top + (cell->bottom - cell->top - gh) / 2;
    return {x, y, x + gw, y + gh};
}

bool grid_titlehighlighted(int32_t first, int32_t current, bool themed, const LineRange* ranges, UW nranges) {
    if (themed && first == current) return true;
    for (UW i = 0; i < nranges; i++)
        if (!ranges[i].single && ranges[i].lo <= first && first <= ranges[i].hi) return true;
    return false;
}
