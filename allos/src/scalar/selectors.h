// Selectors of the function records: what may replace the choice of
// descriptor by element type.
#pragma once

#include "memory/pocket.h"

// A simple complex array in slot whose imaginary parts are all exactly 0
// becomes float64: in place when it is unshared, not mapped and not kept to
// its type, else as a new array that replaces it in the slot.
void cmpxdemote(W* slot);
