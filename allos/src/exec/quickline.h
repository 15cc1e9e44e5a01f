// Lines of a traditional function that hold one simple statement run without
// the token executor: s←a f b and s f←b, where a and b are variables or
// constants holding simple real scalars and f is + - × ⌈ or ⌊ (the body of a
// :For loop such as s←s+i or s+←i, a count i←i+1); s←a, a variable holding a
// simple array; A[i] f←b on one element of a simple real vector that only A
// holds; and the branches →x and →(a f b)/x, f a comparison of such
// scalars and x a label, variable or constant holding a whole number (a
// loop's test).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Run line number line, whose last token byte is b[end] (b the line pocket's
// bytes), when it is such a statement and nothing can go wrong in it: the
// line to run next when it has run (the name assigned, nothing shown; the
// function's line count when the branch leaves it), 0 when the executor must
// read it.  The result is the one the executor would give, narrowed alike.
W quickline(uint8_t* b, W end, W line);

// Whether primitive code c is one of those and a c w, for values a and w,
// cannot fail: both simple real scalars, and a float result finite.
bool quickpair(W c, W a, W w);
// Such a pair in the left and right registers: the result into the result
// register, the argument registers emptied.  An argument's scalar that
// nothing else holds takes the result, so nothing is allocated.
void quickapply(W c);
// < ≤ = ≥ > ≠ (codes 19 to 24) on a and w, both simple real scalars, which
// cannot fail; and such a pair in the argument registers: the shared 0 or 1
// into the result register, the argument registers emptied.
bool quickcompare(W c, W a, W w);
void quickcompareapply(W c);
// Whether a c w holds for such a pair (1 or 0), each value's type read once:
// whole numbers compared exactly, as the comparisons' kernels compare them; a
// float by the handler, under the comparison tolerance (the registers must
// be empty).  -1 when c is no comparison or a or w no such scalar (either
// may be 0).
int quicktest(W c, W a, W w);
