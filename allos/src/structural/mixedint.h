// Helpers shared by the sources of the shape and nesting primitives.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The error signal with this source's name.
[[noreturn]] void mixerr(uint32_t en, int msg, int line);

// Move ⍵ into the result register.
void takeright();
// Put v (one reference) into the result register.
void setresult(W v);
// Release the right-argument register.
void releaseright();
// Set an array's rank and shape words.
void setshape(W* p, uint32_t n, const UW* s);
// Bytes of count elements of a type.
UW databytes(uint32_t type, UW count);
// Zero the bits after the first bits of a boolean data area, up to its byte's end.
void clearpad(uint8_t* d, UW bits);
// One more reference on the items from .. to-1.
void addrefs(W* items, UW from, UW to);
// ⍵ as an array: a namespace or a class placeholder is wrapped in a nested
// scalar; DOMAIN ERROR for
// anything else that is not an array.
void rightarray();
// Replace the deferred items of the nested ⍵ by their values, inside ⍵ itself
// (made private first when unshare is set).
void resolveitems(int unshare);
