// Member positions: where each function and space of a script lies in it,
// kept with the script's source so that a member's own lines can be found
// again from its symbol (the tracer and the editor open a member there).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// A script's source record (a nested vector): its lines packed (or the file
// they came from), the member positions in order of their first lines, and the
// line-pragma records.
enum : int { SR_LINES, SR_MEMBERS, SR_PRAGMAS, SR_ITEMS = 6 };

// A member-position record (a nested vector): the member's symbol (or 0), its
// first and last line indexes, the keyword code that opens it (61 ∇, 27 dfn,
// 50 class, 52 interface, 54 namespace).
enum : int { MP_SYMBOL, MP_FIRST, MP_LAST, MP_CODE, MP_ITEMS };

// A new member-position record; sym (0 for none) gains a reference.
W* mkmemberpos(W sym, int64_t first, int64_t last, int32_t code);

// The source record of the script that defines the function of symbol sym,
// and the function's lines in it (*first, *count); 0 when the function comes
// from no script or the script has no position for it.  Borrowed.
W membersrc(W* sym, int64_t* first, int64_t* count);
