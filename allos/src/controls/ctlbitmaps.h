// The control bitmaps the program draws from when it draws check boxes,
// radio buttons, tabs and the scroller strip of bars itself: the table of
// which glyph is which, the 13-by-13 navigation glyphs as the program
// generates them, and the layout of a check box's glyph and caption, of
// the scroller strip's cells and of a tab's two outline runs.
#pragma once

#include <cstdint>

#include "controls/frames.h"

// Entries 0-15 of the control bitmap table: the navigation glyphs.
constexpr int NNAVGLYPHS = 16, NCTLBITMAPS = 17;
constexpr int CTLBMP_CHECKBOXES = 16;   // the system's check-box bitmap
constexpr int NAVGLYPH = 13;            // pixels each way
// The resource identifier of each navigation glyph, by entry: vertical
// enabled (to top, up, down, to bottom), vertical disabled, horizontal
// enabled (to first, previous, next, to last), horizontal disabled.
extern const int32_t navglyph_resource[NNAVGLYPHS];
// The glyph's pixels by colour role: face, black ink, grey ink, white relief.
enum GlyphInk : uint8_t { INK_FACE, INK_BLACK, INK_GREY, INK_WHITE };
void navglyph_make(int entry, uint8_t out[NAVGLYPH][NAVGLYPH]);
// The entry of the glyph for a strip cell (0-3) as the strip is drawn.
constexpr int navglyph_entry(bool horizontal, bool enabled, int cell) {
    return (horizontal ? 8 : 0) + (enabled ? 0 : 4) + cell;
}

// A check box's caption starts here for a text w pixels wide (empty: w 0
// and 'empty' set) between left and right, by Align code.
int32_t checktext_left(int32_t align, int32_t left, int32_t right, int32_t w, bool empty);
// Its glyph's left edge for a glyph g pixels wide.
int32_t checkglyph_left(int32_t align, int32_t left, int32_t right, int32_t g, int32_t textleft);
// The glyph's cell in the check-box bitmap: column checked + 2 when it is
// read-only, pushed or inactive; row 0 check box, 1 radio button.
constexpr int32_t checkglyph_column(bool checked, bool greyed) { return (checked ? 1 : 0) + (greyed ? 2 : 0); }

// The cells of a scroller strip: each (length + 3) / 4 - 1 pixels along
// the strip, neighbours sharing their border line; cell i's outline.
FrameBox navstrip_cell(FrameBox strip, bool horizontal, int i);

// The two runs of a tab's six-point outline traced in the highlight and
// shadow pens, by alignment index: first point and number of points.
struct TabRun {
    int8_t first, count;
};
extern const TabRun tabruns[7][2];
