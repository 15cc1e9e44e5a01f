// Object creation: an object is built from the staged values of its
// property list, bound to its namespace, and realised by the creation
// routine of its class (the services table), which makes its live part.
#pragma once

#include <cstdint>

#include "guiobj/guisvc.h"
#include "memory/pocket.h"

// Make and fill the object that propstage and stagevals describe, numbered,
// with its parent link; not realised.  Its number.
int32_t guiobj_build();
// The explicit style pairs of window object n (bits and mask of the window
// style, the extended style and the control's own), null when none were
// given; valid until the heap moves.
const int32_t* gui_stylepairs(int32_t n);
// The switches of pending pairs sb (those with a mask) replace those object
// n keeps.
void gui_keepstylebits(int32_t n, const uint32_t sb[6]);
// Realise object n: its class's creation routine, then (with link) its place
// in its parent's child list.
GuiCreateResult guirealize(int32_t n, int link);
// Create the staged object for the namespace held in nsslot (a relocated
// word): the namespace and the object are bound, the object realised.  A
// creation that fails or that an error unwinds leaves no object; the name
// node, when given, is erased with it unless keepns (the namespace was there
// before the creation).
GuiCreateResult guicreate_named(W* nsslot, W* node, bool keepns);
// Create the staged object without a name: made, realised and dropped again.
GuiCreateResult guicreate_unnamed();

// Install the creation routines of the classes that make no window.
void guicreate_init();
