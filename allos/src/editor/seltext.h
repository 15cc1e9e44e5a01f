// Text taken from development windows: a window's selection copied, with
// its colours, as a chain of line records, and such a chain back to a
// nested vector of texts.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "session/selrec.h"

// Root slot of the chain the last selection copy made.  Each record is an
// EditLine whose text and colours are the segment's and whose cache slot
// links to the next record.
constexpr int SE_SELCOPY = 14;

// The columns of text row row (rowlen characters) that a selection covers:
// from the start to the end column on the first row (to the row's end when
// a stream goes on below it), from column 0 on the last row of a stream,
// whole rows between; a block the same columns on every row.  Both clamped
// into the row.
struct SelSegment {
    int32_t from, to;
};
SelSegment jwm_selsegment(const SelectionRecord* s, int32_t row, int32_t rowlen);

// Copy the selection of the window into the chain in root slot 14 (the old
// chain released first): 1 when it has a non-empty selection, else 0 with
// the slot empty.
int32_t jwm_selectedtext(W hwnd);
// The selection of window w in the mouse selection's selected-text slot:
// an editor's or tracer's copied through the chain above, the session's
// through its own line reader.  The number of lines, 0 without a selection.
int32_t jwm_seltoslot(SelWindow w);
// A one-item vector of a new line record that takes over the text in slot
// (the slot is emptied).
W* jwm_oneline(W* slot);
// Replace the chain of line records in slot by a nested vector of their
// texts (4-byte characters), first record first.
void jwm_fromlines(W* slot);
// Replace the nested vector of texts in slot by a vector of new line
// records of those texts as 4-byte characters (a scalar a one-character
// text); an empty vector gives one record of the empty text.
void jwm_tolines(W* slot);
