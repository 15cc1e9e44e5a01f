// Unique (monadic ∪), union (dyadic ∪) and without (dyadic ~): the set
// functions whose result is made of items of their arguments, appended one by
// one as the search driver reports them absent.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

void unique();      // monadic ∪
void setunion();    // dyadic ∪
void without();     // dyadic ~

// The search driver's callback of these functions: lookup item j (of the
// right register, read through acc_right in the result's type) becomes the
// next result item.
void appendprobe(UW j);
// Its callback for an item found: nothing is written.
void foundprobe(UW j, UW pos);
// The right register opened for reading as type t, and a vector of t with
// room for capacity items allocated in the result register through
// acc_result; no item written yet.
void openresult(uint32_t t, UW capacity);

// The table side (left register, a items) and the lookup side (right
// register, b items) answered through membership or one scalar comparison
// and a compress, when the larger side has 32 items or more, nothing is
// nested, and the smaller side has one item or either is boolean: mode 0
// without, 1 intersection, 2 union.  1 when it made the result, else 0
// (nothing changed).
int setviamember(int mode, UW a, UW b);

// The routes of unique.
void uniquebool();   // a boolean vector of 2 items or more
void uniquetol();    // tolerant: a float64 array of rank 1 or more, or a complex one of rank 2 or more
// The first-occurrence mask of the argument's major cells under the
// tolerance in force, into the result register: 1, or 0 when the argument is
// not float64 or complex or the tolerance is 0.
int tolnubsieve();
// Within the group of count cells (their indices from ⎕IO in list, of index
// type it, or cells 0 … count-1 when it is 0) of L elements of type et:
// clear the mask of every cell tolerantly equal to an earlier kept cell.
void nubcheck(double t, uint32_t it, const void* list, UW count, UW L, uint32_t et, const void* cells,
              int8_t* mask);
