// Scalar functions, match and grade on references to .NET objects, through
// the bridge.  References without a .NET object are settled by identity
// elsewhere (the dyadic frame, match).
#pragma once

#include "memory/pocket.h"

// Dyadic function code on the left and right registers when either holds a
// .NET object: true with the result in the result register; false when
// neither does.
bool refdyadic(int code);
// Match of the values in two slots: 0 unless a .NET object takes part and the
// bridge's equality holds.
int refmatch(W* left, W* right);
// The monadic function of code on the .NET object in the right register
// (DOMAIN ERROR for any other value); the answer in the result register.
void refmonadic(int code);
// Every item of the right argument is a namespace with a .NET object.
bool allnetobjects();
// Grade of the vector of .NET objects in the right register, into the vector
// in the result register.
void refgrade(bool descending);
