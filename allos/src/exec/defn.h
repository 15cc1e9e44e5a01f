// Defining and representing functions: ⎕FX and the fixers bind a new
// definition to its name (replacing an old one wherever it is still in use);
// ⎕NR, ⎕CR, ⎕VR and ⎕OR give a function's representations.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Install the handlers of ⎕FX ⎕NR ⎕CR ⎕VR ⎕OR.
void defn_init();

// Define the function in the right-argument register: a definition's text
// (any form ⎕FX takes) is fixed first.  The result register receives the
// name as a character vector; ⎕IO when the name is in use by something
// other than a function or operator (nothing changes); the number of the
// first faulty line when the text does not fix.
void fixdefn(int options);
// Called by fixdefn with the symbol a definition was bound to (the class
// system gives a function of an included namespace to the classes that include it).
extern void (*fnfixed_hook)(W* node);

// Follow a linked name (class 13) to the symbol it stands for.
W* unlinked(W* node);

// The symbol that names a function (a traditional function's name in its
// symbol vector, a dfn record's naming symbol), followed through linked
// names; null when it has none.
W* fnnamesym(W fn);

// The syntax bits of a function value (the header flags of a traditional
// function; 0x63D for a dfn function, 0x6BD and 0x7BD for dfn operators of
// one and two operands; a derived function's from its operator, 0x6BD when
// it has no left operand; 0 for anything else).  0x80 marks an operator.
uint32_t fnsyntax(W v);

// The right-argument register must hold a simple character scalar or vector
// (DOMAIN ERROR, RANK ERROR): it is replaced by the symbol it names, or
// emptied when there is none.  1 when a symbol was found.
int findnamearg(int qualified);

// Leave in the right-argument register a function that may be shown: a
// traditional function, dfn or derived function as given, or the value of
// the function or operator named by a text; anything else, and a function
// locked against display, empties the register.
void fnarg(int qualified);
