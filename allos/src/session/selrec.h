// Text selection records of the session, editor and tracer windows and of
// the grid: a stream (from one text position to another, through the lines
// between) or a block (a rectangle of rows and columns), kept per window
// under property key 26.  Positions are (column, row) in the window's text,
// row 0 the top line (for the session the oldest line of the log).
//
// The record operations are plain procedures on the records; those that
// take a window reach it through `selsvc`, which the window side fills (the
// tests fill it with a recorder).  An empty table entry does nothing and a
// window without a record has no selection.
#pragma once

#include <cstdint>

struct SelectionRecord {
    int32_t startcol, startrow;
    int32_t endcol, endrow;
    int32_t block;                  // 0 a stream, other values a block
    int32_t lastcol, lastrow;       // reached by the previous extension
    int32_t anchorcol, anchorrow;   // where the selection was started
    int32_t drag;                   // 1 while a press inside it drags it
    SelectionRecord* next;          // the next range of a chain, or null
    uint64_t extra;                 // copied with the record, the grid's own
};

// The property key of a window's selection chain.
constexpr int32_t SEL_PROPKEY = 26;
// The end column of a selection whose end line was deleted: the line's end.
constexpr int32_t SEL_LINEEND = 32767;

using SelWindow = void*;

struct SelWindowServices {
    // The window's key-26 value; store one (a destructor registered for the
    // old value runs on it, the new entry has none); remove the key.
    SelectionRecord* (*get)(SelWindow w);
    void (*set)(SelWindow w, SelectionRecord* chain);
    void (*remove)(SelWindow w);
    // The character cell in pixels.
    void (*cellsize)(SelWindow w, int32_t* width, int32_t* height);
    // A screen cell to the text position it shows, the row clipped into the
    // text (below the last line is the last line), and back.
    void (*cell2pos)(SelWindow w, int32_t col, int32_t row, int32_t* tcol, int32_t* trow);
    void (*pos2cell)(SelWindow w, int32_t tcol, int32_t trow, int32_t* col, int32_t* row);
    // The number of lines of the window's text.
    int32_t (*linecount)(SelWindow w);
    // Invalidate the screen rows of text rows from to to (inclusive).
    void (*invalidaterows)(SelWindow w, int32_t from, int32_t to);
    // Invalidate a pixel rectangle without erasing it.
    void (*invalidaterect)(SelWindow w, int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Repaint what is invalid at once.
    void (*update)(SelWindow w);
    // A client point to screen coordinates (left alone for the main window).
    void (*toscreen)(SelWindow w, int32_t* x, int32_t* y);
};
extern SelWindowServices selsvc;

// ---- records ----------------------------------------------------------------------------
// A new empty record, zero-filled; null when memory is exhausted.
SelectionRecord* selnew();
// Free the records behind r and empty r (a zero stream).  Null is ignored.
void selclear(SelectionRecord* r);
// Free every record of the chain.
void selfree(SelectionRecord* chain);
// Copy r (a single record) into the chain's last record, or into a new one
// linked behind it when that one is not empty: the record written, null
// when memory is exhausted.
SelectionRecord* selappend(SelectionRecord* chain, const SelectionRecord* r);
// An independent copy of the chain (null for null, and when memory is
// exhausted).
SelectionRecord* selclone(const SelectionRecord* chain);
// Every coordinate at least 0, the start row not after the end row, on one
// row the start column not after the end column.
void selnormalise(SelectionRecord* r);
// Whether start and end are the same position.
bool selempty(const SelectionRecord* r);
// 1 when (col, row) lies inside a non-empty selection, else 0 (also for
// null).  A stream holds its start and not its end; a block holds both.
int selhit(const SelectionRecord* r, int32_t col, int32_t row);
// Keep r in step with the deletion of text row `row`: 1, or 0 for null.
int seladjust(SelectionRecord* r, int32_t row);
// The text position of a screen cell of the session window: `count` lines,
// a window of `height` rows at view origin `origin`, `firstcol` the first
// text column shown on that screen row.
void selsessionpos(int32_t col, int32_t row, int32_t count, int32_t height, int32_t origin,
                   int32_t firstcol, int32_t* tcol, int32_t* trow);

// ---- windows ----------------------------------------------------------------------------
// The window's character cell in pixels (each at least 1).
void selcellsize(SelWindow w, int32_t* width, int32_t* height);
// Give the window a new empty record, or free its whole chain and the key.
void selattach(SelWindow w);
void seldetach(SelWindow w);
// Make chain the window's selection: chain.
SelectionRecord* selreplace(SelWindow w, SelectionRecord* chain);
// The window's record when it is not empty, else null (also for null w).
SelectionRecord* selget(SelWindow w);
bool selnonempty(SelWindow w);
// Select from (startcol, startrow) to (endcol, endrow), a block when block
// is not 0; the anchor is the start.  The old selection's rows are
// invalidated, with repaint the new one's too.
void selset(SelWindow w, int32_t startrow, int32_t startcol, int32_t endrow, int32_t endcol,
            int32_t block, bool repaint);
// Extend the selection from its anchor to the text position under the
// client pixel point (x, y), with repaint invalidating what changed and
// updating the window: 0.
int selextend(SelWindow w, int32_t x, int32_t y, bool repaint);
// The same to text position (col, row), the row clipped into the text.
int selextendpos(SelWindow w, int32_t col, int32_t row, bool repaint);
// Select the whole line (with its line end) under the y in the high 16 bits
// of a mouse message's position.
void selline(SelWindow w, uint32_t position);
// Clear the selection; with repaint its rows are invalidated, with update
// also repainted at once.
void seldeselect(SelWindow w, bool repaint, bool update);
// The pixel rectangle of a non-empty selection (in screen coordinates but
// for the main window): 1, else 0 with the rectangle untouched.
int selrect(SelWindow w, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
// Snap the client pixel point (*x, *y) to a text position (stored when tcol
// and trow are given; one row below the last line when the point is below
// it) and replace it by that position's screen cell.
void selpoint(SelWindow w, int32_t* x, int32_t* y, int32_t* tcol, int32_t* trow);
