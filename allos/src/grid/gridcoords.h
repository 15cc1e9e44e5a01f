// The Grid's coordinates: the "Cell" coordinate system its children may be
// placed in (a cell coordinate is a display position plus a fraction of
// that line), sizes converted between the grid's coordinate units (Coord)
// and the pixels the model keeps, the rectangle of all cells, and a
// selection built from start and end cells (SelItems and the range
// arguments of the clipboard methods).
//
// Every routine takes the grid's object number first; a columns (or
// horizontal) flag chooses the x axis, clear the y axis.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"
#include "session/selrec.h"

// Cell coordinate x (a real index and a fraction of the line) as a pixel
// offset from the first cell, and a pixel offset as a cell coordinate in
// display positions.
double grid_celltopixel(int32_t n, double x, bool cols);
double grid_pixeltocell(int32_t n, double p, bool cols);
// A size of k cells from cell coordinate start (sx for columns, sy for
// rows) in pixels, and a size in pixels (less 1) from pixel px or py in cells.
double grid_cellspantopixels(int32_t n, double k, bool cols, double sx, double sy);
double grid_pixelspantocells(int32_t n, double p, bool cols, double px, double py);

// A size in the grid's coordinate units as device pixels (rounded), and back.
int32_t grid_unitstopixels(int32_t n, double size, bool horizontal);
double grid_pixelstounits(int32_t n, int32_t pixels, bool horizontal);
// The numeric vector in the relocated word slot converted element by
// element: to pixels an int32 vector, to units a float64 vector, each
// replacing the value in slot.
void grid_sizestopixels(int32_t n, W* slot, bool horizontal);
void grid_sizestounits(int32_t n, W* slot, bool horizontal);

// The pixel rectangle from the first cell to the end of the last one; an
// empty rectangle at the cell origin without Values.
void grid_cellsrect(int32_t n, PixRect* out);

// ---- cell editors' values ------------------------------------------------------------------
// The check of an InputProperties value against the Input objects (input:
// a staged Input value, or null for the grid's own): a vector (RANK ERROR)
// of nested items (DOMAIN ERROR), one per Input object (LENGTH ERROR), each
// a vector (RANK ERROR) naming one property or, nested, several (character
// vectors: DOMAIN ERROR, RANK ERROR).  An empty item names none.
void grid_checkinputprops(int32_t n, W* value, W* input);

// ---- selections from specifications --------------------------------------------------
// A new list of ranges from start and end cells (relocated words; 0 for
// none): each a (row column) pair or a matrix of pairs in ⎕IO, paired in
// order, each range moved inside Values keeping its size.  Neither given:
// a copy of the current selection.  DOMAIN ERROR with only one, for
// numbers that are not whole, or for a range that does not fit; LENGTH
// ERROR for differing counts or a last axis not 2; RANK ERROR for differing
// ranks or a rank not 1 or 2.  Nothing is left allocated when it fails.
SelectionRecord* grid_selfromspec(int32_t n, W* start, W* end);
// The list becomes grid n's selection (the old one repainted away and freed).
void grid_setselection(int32_t n, SelectionRecord* list);
// SelItems: a 2-item vector (start cells, end cells): DOMAIN ERROR for a
// simple character vector, RANK ERROR above rank 1, LENGTH ERROR for other
// than 2 items.  Checked only, and set: the selection replaced and the value
// kept in slot 15.  Nothing changes when it fails.
void grid_checkselitems(W* value);
void grid_setselitems(int32_t n, W* slot);
// SelItems read: the current selection in ⎕IO, also kept in slot 15.  A
// new reference.
W grid_getselitems(int32_t n);
// Once grid n's window is made (its Values in place, whatever the order of
// its property list): the SelItems last set or read, else the one given
// when it was made, becomes its selection.  The grid's text operation for
// a stored selection (TO_SETSEL); true.
bool grid_selrealized(int32_t n, W* out);
