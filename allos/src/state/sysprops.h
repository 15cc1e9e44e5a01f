// The property names of the diagnostic record: which property a name stands
// for, and defining a property in the namespace that shows a record (⎕DMX,
// or the namespace a ⎕SIGNAL specification builds).
#pragma once

#include "memory/pocket.h"

// The number (0 to 10) of the property whose name is exactly the characters
// of simple character array v; -1 when v names none.  The empty name is
// property 0, which no namespace shows.
int dmxprop_lookup(W v);

// Define property id as a variable of the current namespace whose value is
// computed from diagnostic record r.  DOMAIN ERROR for a number outside 1 to
// 10, or when the name already has a value.
void dmxprop_define(int id, W* r);
// The same with the value given in slot (the variable takes one more
// reference).
void dmxprop_defineval(int id, W* slot);
