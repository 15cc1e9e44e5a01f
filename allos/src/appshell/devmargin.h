// The arithmetic of the editor's margin columns: the trace/stop/monitor
// column's width, sub-columns and hit test, the marks' squares, the
// pointer tracking of a click on a mark, the compiler-error tooltip, the
// long-line arrow and where the line pop-up stands.
#pragma once

#include <cstdint>

#include "appshell/devwin.h"
#include "guiobj/coords.h"

// The margin columns of a window, left to right: line numbers, function
// line numbers, trace/stop/monitor, outline, compiler errors, the text, the
// long-line marker; each shown while its bit is in DevWindowInfo::columns
// and it has a width.  Widths in characters: the line-number columns the
// window's linenumberwidth, tsmchars and compilechars those the columns give,
// the outline 2, the long-line marker 1 at the right edge; the text takes
// the rest of a client area clientwidth pixels wide.
struct MarginColumn {
    int32_t kind;          // MC_ kind, 0 none
    int32_t left, right;   // its pixels
};
// The column under x, 0 past them all.
MarginColumn margincolumnat(const DevWindowInfo& i, int32_t tsmchars, int32_t compilechars, int32_t clientwidth,
                            int32_t x);
// The place of a column of kind; kind 0 when it is not shown.
MarginColumn margincolumn(const DevWindowInfo& i, int32_t tsmchars, int32_t compilechars, int32_t clientwidth,
                          int32_t kind);

// The process-wide mask of the sub-columns shown: the trace, stop and
// monitor bits (LF_TRACE, LF_STOP, LF_MONITOR), in that order.  Read from
// the setting TraceStopMonitor on first use; all three when it is absent.
uint32_t tsmmask();
// Flip one bit of the mask (61584 trace, 61585 stop, 61586 monitor) and
// write the setting: the mask, or 0 for any other command.
uint32_t tsmflip(int32_t command);
// Forget the mask read (tests).
void tsmreset();

// The column's width in characters: (k·(w + 2) + w - 1) / w for k
// sub-columns shown and character width w, 0 with none or in a limited
// process.
int32_t tsmwidthof(uint32_t mask, int32_t charwidth, bool limited);
// The width of one sub-column in a column width pixels wide.
int32_t tsmsubwidthof(int32_t colwidth, uint32_t mask);
// The bit of the n-th sub-column shown, 0 past them.
uint32_t tsmnthbit(uint32_t mask, int32_t n);
// The mark under a point x pixels right of the column's left edge on a line
// of the kind (LK_ bits), in a tracer or not, which shows the whole script:
// LF_TRACE, LF_STOP, LF_MONITOR or 0.
uint32_t tsmhitof(uint32_t mask, int32_t x, int32_t subwidth, uint32_t linekind, bool tracer, bool wholescript);
// Where sub-column bit starts, in pixels from the column's left edge; -1
// when it is not shown.
int32_t tsmsubleft(uint32_t mask, uint32_t bit, int32_t subwidth);

// The square a mark is drawn in, centred in the cell, its side the
// character width plus one pixel; empty when the width is below 2.
PixRect tsmmarksquare(const PixRect& cell, int32_t charwidth);
// The clock hands of the monitor mark in its square: three points.
void tsmhands(const PixRect& square, int32_t charwidth, int32_t cellwidth, int32_t xy[6]);

// The outline column, two characters wide, for a character width w and row
// height r (rows counted from the window's top).  Its pens: thin, thick (the
// node under the pointer) and the inset of the strokes in the box.
struct OutlinePens {
    int32_t thin, thick, inset;
};
OutlinePens outlinepens(int32_t w);
// A node's box on its first row: a square of side w.
PixRect outlinebox(int32_t w, int32_t r, int32_t row);
// The line of an unfolded node from its box down to its last row and to the
// right: three points.
void outlineline(int32_t w, int32_t r, int32_t row, int32_t lastrow, int32_t inset, int32_t xy[6]);

// The pending state of a mark being clicked: it flips as the pointer
// leaves or re-enters its cell; the line takes it on release only when it
// differs from the mark the line had.
struct MarkPress {
    uint32_t marks;   // the line's marks when pressed (LF_MARKS)
    uint32_t bit;     // the mark clicked
    bool pending;     // the state the cell shows
};
MarkPress markpress(uint32_t flags, uint32_t bit);
void markcross(MarkPress& p);
// The new marks on release, or -1 for no change.
int64_t markrelease(const MarkPress& p);

// The compiler-error column: whether the line shows the mark, and its
// tooltip text into out (cap units with the 0): the status byte, 0 for a
// line that takes no marks.
bool compilemarked(const DevLine& line);
int32_t compiletiptext(const DevLine& line, char16_t* out, int32_t cap);

// The strokes of the long-line arrow at the right edge: n strokes, stroke i
// at x = right - 2 - i from y0[i] to y1[i] (exclusive); the count.
int32_t longlinestrokes(int32_t right, int32_t rowtop, int32_t rowheight, int32_t charwidth, int32_t x[], int32_t y0[],
                        int32_t y1[], int32_t cap);

// The character cells that fit on a screen.
int64_t screencharsof(int32_t screenw, int32_t screenh, int32_t charwidth, int32_t rowheight);

// Where the line pop-up stands and how big it is, for a line of n cells in
// all (prefix, text and 2), a window whose left edge is at winleft, the
// monitor's work area from workleft to workright.
struct PopupPlace {
    int32_t x, y, width, height, rows, perrow;
};
PopupPlace linepopupplace(int32_t n, int32_t charwidth, int32_t rowheight, int32_t winleft, int32_t wintop, int32_t row,
                          int32_t workleft, int32_t workright);
// The prefix of the pop-up's text: "[" the line number "]" padded with
// blanks to width characters, into out (room for width + 16): its length.
int32_t linepopupprefix(int32_t line, int32_t width, char16_t* out);
