// The texts of the tokens of a scanned line, as the tokenise I-beam lists
// them.
#pragma once

#include "memory/pocket.h"

// The line lent in register slot 6 (its data pointer at the line's last token
// byte) with its symbol vector in slot 7, as the detokeniser reads it: one
// text per token and one per number of a numeric vector constant, nothing for
// idiom markers, member-access ends, blank runs and the line ends inside a
// dfn, "⋄" for a statement separator other than one that ends the line.
// Returns how many texts there are.  With fill (a register slot or protected
// local holding a nested vector of exactly that many items), also stores them
// there as character vectors, in the line's order.
UW tokensplit(W* fill);
