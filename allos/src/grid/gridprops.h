// The Grid's properties of its model and layout as ⎕WC, ⎕WS and ⎕WG see
// them: the checks of a value given, the slot it is staged for, and what
// setting it does.  Sizes are kept in pixels and given in pixels (the
// conversion from other coordinate units comes with the grid's cell
// coordinates).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Check and stage the value in val for property prop of a grid being made
// or changed: false for a property that is not handled here.  A refused
// value is an APL error before anything is kept: RANK ERROR for a Values
// that is no matrix; DOMAIN or RANK ERROR for sizes that are not simple
// numbers of rank 0 or 1; DOMAIN ERROR "Invalid grid selection type: " or
// "Invalid Tree Style: " and the word for an unknown CellSelect or
// RowTreeStyle word; the title depths' own DOMAIN ERROR; for InputModeKey
// LENGTH ERROR unless two numbers, DOMAIN ERROR for a key above 255 or a
// modifier above 7.
bool grid_stageprop(int prop, W* val);
// Apply the staged value of property prop to grid n: false for a property
// not handled here.  VScroll and HScroll cannot be set (NONCE ERROR).
bool grid_setprop(int32_t n, int prop);
// A grid just made with the values given: the values its building left
// staged moved to their places, the record fields given or their initial
// values (CellSelect "Any", InputModeKey F2, RowTreeStyle
// "ImagesAndLines"), what follows the depths, and its state made when it
// has Values.
void grid_created(int32_t n);
// Property prop of grid n as ⎕WG reads it, for the properties set here;
// 0 for others.  A new reference.
W grid_propvalue(int32_t n, int prop);
