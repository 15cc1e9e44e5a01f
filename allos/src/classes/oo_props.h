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
// The marker under which a NUMBERED property is read element by element.
constexpr uint32_t MK_PROPNUM = 156;

// Reading the property member node: 2 with, in *out, what the executor calls
// where the name stands (oonilmethod / oonilcall).  owner is the class whose
// part holds node (null: found from the part's own table); here the
// instance it is read in (null: the current namespace).  SYNTAX ERROR
// without a get function.
int oopropread(W* node, W* owner, W* out, W* here = nullptr);

// The member symbol of a property in the left-argument register is assigned
// the right-argument register: the set function runs with NewValue; the
// assignment goes on when it has returned.
[[noreturn]] void oopropassign();

// Whether a name of (A B C)←V holds a property, set then by oopropstrand;
// NONCE ERROR for a KEYED or NUMBERED one.
bool oopropstrandable(W* node);
// (A B C)←V with properties among the names (left register; V in the
// right): each name takes its item in turn, a property through its set
// function, which runs through the executor; the assignment then ends as
// its handler's would.
[[noreturn]] void oopropstrand();

// P f← B: the property's symbol in the left register, B in the right and
// the modified assignment's record in the function register.  Its get
// function gives the value, f applied to that and B the new value, which
// its set function takes; B is the expression's value.  NONCE ERROR for a
// KEYED or NUMBERED property.
[[noreturn]] void oopropmodify();

// The property call record in *slot, whose accessor takes an argument:
// call the accessor at once with a new PropertyArguments namespace.  A KEYED
// or NUMBERED property takes the indexes of the bracket to its right as
// Indexers (NONCE ERROR without one).  The slot ends empty.
[[noreturn]] void oopropcall(W* slot);

// A bracket pending right of the value or assignment target in the result
// register: a KEYED or NUMBERED property's symbol (a target), or an instance
// (or a name holding one, a target) whose class has a default property, is
// indexed through the accessor, which gets the indexes as Indexers (never
// returns then).  Anything else returns, nothing changed.
void oopropindex();

// Row 156 of the operator table: the shape function or the get function of
// a NUMBERED property read has returned; the next element is read, or the
// values arrive where the property stood.
void oopropnumresume(int resume, W code);

// Row 148 of the operator table: an accessor has returned.
void oopropresume(int resume, W code);
