// The colour button's record and arithmetic: its colour, the palette it
// drops and the custom colours of the "Other" dialog, and where its swatch,
// arrow and separator stand.
#pragma once

#include <cstdint>

// Flags given at creation: no drop-down arrow, no "&Other..." button.
constexpr uint32_t CP_NOARROW = 1, CP_NOOTHER = 2;

struct ColorPick {
    void* prevproc;        // the button's previous window procedure
    uint32_t colour;       // red in the low byte
    uint32_t* palette;
    int32_t palettecount;
    uint32_t* custom;
    int32_t customcount;
    int32_t columns, rows;
    uint32_t flags;
};

extern const uint32_t colorpick_defaultpalette[16];

// A record with the default palette, 16 black custom colours and a 4 by 4
// grid; null when memory runs out.  Freed with its lists.
ColorPick* colorpick_new(uint32_t flags);
void colorpick_free(ColorPick* r);
// List which (0 palette, 1 custom colours) replaced by a copy of count
// colours, or by its default when colours is null: the new array, null
// (the old list kept) when memory runs out or count is not positive.  The
// custom colours' array holds at least 16 (the rest black).
uint32_t* colorpick_setlist(ColorPick* r, int which, const uint32_t* colours, int32_t count);
// List which copied into buffer when given: for the palette rows << 16 |
// columns, for the custom colours 1 << 16 | count; 0 without a record.
uint32_t colorpick_getlist(const ColorPick* r, int which, uint32_t* buffer);

struct PickRect {
    int32_t left, top, right, bottom;
};
// The parts of a button's face: the swatch, and unless the record has no
// arrow the arrow's area and the separator's column; arrowwidth the
// system's combo arrow width, lengths scaled to dpi.
struct PickLayout {
    PickRect swatch, arrow;
    bool hasarrow;
    int32_t separatorx, separatortop, separatorbottom;
};
PickLayout colorpick_layout(PickRect item, uint32_t flags, int32_t arrowwidth, int32_t dpi);
