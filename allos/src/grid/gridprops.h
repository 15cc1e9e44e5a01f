// The Grid's properties of its model and layout as ⎕WC, ⎕WS and ⎕WG see
// them: the checks of a value given, the slot it is staged for, and what
// setting it does.  Sizes are kept in pixels and given in pixels (the
// conversion from other coordinate units comes with the grid's cell
// coordinates).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Check and stage the value in val for property prop of a grid being made
// or changed: false for a property that is not handled here.  RANK ERROR
// for a Values that is no matrix; DOMAIN or RANK ERROR for sizes that are
// not simple numbers of rank 0 or 1; RANK ERROR for line widths or types
// above rank 1.
bool grid_stageprop(int prop, W* val);
// Apply the staged value of property prop to grid n: false for a property
// not handled here.  VScroll and HScroll cannot be set (NONCE ERROR).
bool grid_setprop(int32_t n, int prop);
// A grid just made with the values given: its state made when it has Values.
void grid_created(int32_t n);
