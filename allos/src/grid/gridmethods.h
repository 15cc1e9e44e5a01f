// The Grid's methods and the default actions of its events that need no
// window: adding, deleting and duplicating rows and columns, replacing a
// line's values, cell types and CellSet marks, Undo, locks and cell
// comments.  Row and column arguments are given in ⎕IO, row first.
#pragma once

#include <cstdint>

// The handler of method (or event default) ev of object n when n is a Grid
// and ev one of these: its code (a method's integer result), else
// GUI_NOTMINE.
int32_t grid_method(int32_t n, int32_t ev, int perform, int fromapl);

// Undo count records from the head of grid n's undo list, the current cell
// and the view going back to where each record found them: 1 when every
// step found a record, else 0.
int grid_undo(int32_t n, int32_t count);
