// The columns of an editor or tracer window, left to right: the gutter
// columns (line numbers, function line numbers, stop/trace/monitor marks,
// outline fold boxes, bytecode-check marks), the text and the right-hand
// line marker.  Bit n of an edit type's column set shows the column with id
// n; the text column is always shown.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Column ids.
enum : int32_t {
    GC_MARKS = 1, GC_LINENUMBERS = 2, GC_OUTLINE = 3, GC_TEXT = 4, GC_RIGHTMARK = 5,
    GC_FNLINENUMBERS = 6, GC_BYTECODE = 7,
};
// Separator bits: a broken line at the column's right and left edges.
constexpr uint64_t GS_RIGHT = 4, GS_LEFT = 16;

struct GutterColumn {
    int32_t id;             // 0 ends the table
    uint64_t separators;
    uint8_t colour;         // colour class of the blanks the line builder puts there
    W (*width)(W* ref);     // characters wide for the window; null: 0
};
// In display order, ended by a row whose id is 0.  The marks column's width
// handler is the shell's (it depends on the font), null until the shell sets it.
extern GutterColumn guttercolumns[];

// Whether column id is shown for the window's edit type.
bool gutter_shown(W* ref, int32_t id);
// The width of a shown column (0 when it is not shown or has no handler).
W gutter_colwidth(W* ref, const GutterColumn* c);
// Total width of the shown columns left of the text, and right of it.
W gutter_width(W* ref);
W gutter_rightwidth(W* ref);
