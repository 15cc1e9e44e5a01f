// The session drop target's decisions: the effect a drag reports and where
// its caret goes on the character grid.  No window needed, so tested
// natively; the OLE object is in droptarget_win32.
#pragma once

#include <cstdint>

// The effects as OLE numbers them.
constexpr uint32_t DROP_NONE = 0, DROP_COPY = 1, DROP_MOVE = 2;

// The effect of a drag over the window: none unless the text was accepted
// and no APL code runs; a copy with Ctrl held, else a move.
uint32_t droptarget_effect(bool accepted, bool busy, bool ctrl);

// The caret's client position for client point (x, y): each coordinate
// rounded down to its cell of cw x lh pixels.
struct DropCaret {
    int32_t x, y;
    bool operator==(const DropCaret&) const = default;
};
DropCaret droptarget_caret(int32_t x, int32_t y, int32_t cw, int32_t lh);
// The column and row of that cell (0 for a side with no cell size).
DropCaret droptarget_cell(int32_t x, int32_t y, int32_t cw, int32_t lh);
