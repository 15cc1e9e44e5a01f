// SelText of multi-line edit fields: a selection end as a line and a place
// in that line, both from 1, to and from an offset into the field's text.
// Lines are the text's own (a line end is CR LF, or a CR or LF alone),
// never the rows a field wraps them into; a line end counts eolw offset
// units: two in an edit control, one in a rich edit control.
#pragma once

#include <cstdint>

struct SelPlace {
    int64_t line, place;
};

// Where offset at (from 0) of text t of len units lies; an offset past the
// text is its end.
SelPlace seltext_place(const char16_t* t, uint64_t len, int64_t at, int eolw);

// The offset (from 0) of line l and place c of text t, each limited to the
// text: a line below 1 is the first and one past the last is the last, a
// place below 1 is the line's start, and a place past the line's characters
// is after its line end (the next line's start, the text's end on the last
// line) so that no offset falls between a CR and its LF.
int64_t seltext_offset(const char16_t* t, uint64_t len, int64_t l, int64_t c, int eolw);
