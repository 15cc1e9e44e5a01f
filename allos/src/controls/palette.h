// The colour palette pop-up's grid of swatches: how many rows a count of
// colours takes, where each swatch lies, which one a point hits and where
// the arrow keys move the current one.
#pragma once

#include <cstdint>

struct PaletteGrid {
    int count;           // swatches
    int columns, rows;   // swatches per row; rows of them
    int width, height;   // of a swatch, in pixels
    int gap;             // pixels between swatches and around them
};

// The rows a count of swatches takes in columns per row; rows given (not
// negative) are kept.
int palette_rows(int count, int columns, int rows);

struct PaletteRect {
    int left, top, right, bottom;
};
// Swatch i's rectangle in the client area.
PaletteRect palette_cellrect(const PaletteGrid& g, int i);
// The swatch area's width and height (the client area less the button's strip).
int palette_areawidth(const PaletteGrid& g);
int palette_areaheight(const PaletteGrid& g);
// The index a client point hits (-1: outside the swatch area); it may be
// count or more when the last row is short.
int palette_hittest(const PaletteGrid& g, int x, int y);

enum PaletteKey : int { PK_LEFT, PK_RIGHT, PK_UP, PK_DOWN };
// The swatch an arrow key moves the current one to (with shift the other
// way); a move that would leave the swatches leaves it where it is.
int palette_move(const PaletteGrid& g, int current, PaletteKey key, bool shift);
