// The palette pop-up's swatch grid.
#include "controls/palette.h"

int palette_rows(int count, int columns, int rows) {
    if (rows >= 0) return rows;
    return columns > 0 ? (count + columns - 1) / columns : 0;
}

PaletteRect palette_cellrect(const PaletteGrid& g, int i) {
    int column = g.columns > 0 ? i % g.columns : 0, row = g.columns > 0 ? i / g.columns : 0;
    int left = g.gap + column * (g.width + g.gap), top = g.gap + row * (g.height + g.gap);
    return {left, top, left + g.width, top + g.height};
}

int palette_areawidth(const PaletteGrid& g) { return g.columns * (g.width + g.gap); }
int palette_areaheight(const PaletteGrid& g) { return g.rows * (g.height + g.gap); }

int palette_hittest(const PaletteGrid& g, int x, int y) {
    int w = palette_areawidth(g), h = palette_areaheight(g);
    if (x < 0 || y < 0 || x >= w || y >= h || w <= 0 || h <= 0) return -1;
    return x * g.columns / w + g.columns * (y * g.rows / h);
}

int palette_move(const PaletteGrid& g, int current, PaletteKey key, bool shift) {
    static constexpr int sign[] = {-1, 1, -1, 1};
    int step = (key == PK_UP || key == PK_DOWN ? g.columns : 1) * sign[key] * (shift ? -1 : 1);
    int next = current + step;
    return next >= 0 && next < g.count ? next : current;
}
