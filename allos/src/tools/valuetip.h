// Value tips' decisions: whether a mouse at rest over a development window
// may show a tip, the character cell under a point, whether a name found
// there gets one, and where a name stands in its line.  No window needed,
// so tested natively; the timer, the hook and the tip in valuetip_win32.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The timer that a mouse move arms on its window.
constexpr uintptr_t VALUETIP_TIMER = 500;

// What the timer finds when it expires.
struct TipMoment {
    bool fatal;              // a fatal error is being reported
    const uint8_t* keys;     // the 256 entries of the keyboard state
    bool sameframe;          // the focus is in the window's own top-level frame
    bool moved;              // the cursor is not where the last check found it
    bool over;               // the cursor is over this window's client area
};
// Why no tip shows, in the order checked; TIP_LOOK when the name under the
// cursor is to be looked up.
enum TipVerdict : int32_t { TIP_LOOK, TIP_FATAL, TIP_KEYHELD, TIP_OTHERFRAME, TIP_STILL, TIP_NOTOVER };
TipVerdict valuetip_verdict(const TipMoment* m);

// A name whose name class is nameclass (0 none, 15 a system name) and whose
// edit-window byte is editing gets a tip: a class, and not open in an editor.
bool valuetip_wanted(int32_t nameclass, int32_t editing);

// The character cell (column, row) under client point (x, y) of cells
// cw x lh pixels.
struct TipCell {
    int32_t col, row;
    bool operator==(const TipCell&) const = default;
};
TipCell valuetip_cell(int32_t x, int32_t y, int32_t cw, int32_t lh);

// Where name (0-ended, one leading blank skipped) stands in the n characters
// of line, searched from column col less its length (0 when that is not
// past the start): the first place where it fits whole.  true with *start and
// *end (exclusive) set; false leaves them unchanged.
bool vtip_findname(const char32_t* line, UW n, const char16_t* name, UW col, UW* start, UW* end);
