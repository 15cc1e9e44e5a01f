// Properties at run time: reading a property calls its get function and
// assigning it its set function, each in the namespace that holds the
// property, under the view of the class that declares it.  An accessor that
// takes an argument receives a PropertyArguments namespace (Name, and
// NewValue for a set).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The operator word of a property call record {the accessor's method
// record (code 183), 148, the property type}, and the subkind of the marker
// under which an accessor taking an argument runs.
constexpr W CODE_PROPCALL = 148;
constexpr uint32_t MK_PROPCALL = 148;

// Reading the property member node: 2 with, in *out, what the executor calls
// where the name stands (oonilmethod / oonilcall).  owner is the class whose
// part holds node (null: found from the part's own table).  SYNTAX ERROR
// without a get function; NONCE ERROR for a KEYED property (read without an
// index) and for a NUMBERED one (its element references are not served).
int oopropread(W* node, W* owner, W* out);

// The member symbol of a property in the left-argument register is assigned
// the right-argument register: the set function runs with NewValue; the
// assignment goes on when it has returned.
[[noreturn]] void oopropassign();

// The property call record in *slot, whose accessor takes an argument:
// call the accessor at once with a new PropertyArguments namespace.  The
// slot ends empty.
[[noreturn]] void oopropcall(W* slot);

// Row 148 of the operator table: an accessor has returned.
void oopropresume(int resume, W code);
