// The key operator ⌸: ⍺ ⍺⍺⌸ ⍵ applies ⍺⍺ to each distinct major cell of ⍺
// (in order of first occurrence) and the major cells of ⍵ that carry it;
// ⍺⍺⌸ ⍵ to each distinct cell of ⍵ and the indices where it stands.  The
// meaning is an APL-coded definition; the operands that programs use most
// (counting, distinct counts, reductions, index groups, ⊣) are recognised and
// computed directly, and every direct path gives the definition's result.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr W CODE_KEY = 89;

// The largest count, position or table offset that the recognised paths
// hold in 32 bits (2^31-1); beyond it they take 8-byte tables or leave the
// call to the definition.  Tests lower it to reach those layouts with small
// arrays.
extern UW keycountmax;

// The derived function ⍺⍺⌸ in the function register applied to ⍵ (right
// register) and ⍺ (left register, when given): the result in the result
// register and the three registers released, or an APL-coded definition takes
// over (it does not return then).
void keyop();

// The group of every major cell of the keys in the left register, numbered
// 0, 1, 2 ... in order of first occurrence under the tolerance in force,
// into the result register as an int32 vector (int64 from 2^31 keys); the
// number of groups.  The argument registers hold what they held on entry.
W keygroups();
// The same for float64 keys whose cells are single numbers under a nonzero
// ⎕CT: each new group takes its tolerantly equal neighbours in sorted order.
// wide is the group type when the grade is float64.
W keygroups_tol(uint32_t wide);

// Form of a recognised operand: 0 f⍵, 1 ⍺,f⍵, 2 or 3 ⍺(f⍵).
enum KeyOperandForm : int { KF_PLAIN = 0, KF_CATENATED = 1, KF_STRANDED = 2, KF_STRANDEDTALLY = 3 };

// The direct paths: 1 when the result is in the result register, 0 when the
// case is not theirs (nothing changed); a path may hand over to a definition
// of its own (no return then).
int keytally(int form);
int keydistinct(int form);
int keyindices();
int keypairs();
// f is the primitive's function code (+ ⌈ ⌊ ∨ ∧ = ≠).
int keyreduce(int form, int f);

// The place of every key's group in the result, for the reduction kernels:
// with 1- or 2-byte key cells (kb) a direct table of 256 or 65536 entries,
// all -1, which the kernel fills with each value's place as it meets it
// (the answer is then the most items the result can need), else the group
// vector (the answer m x rc), into the work register.
UW keyoffsets(UW n, UW rc, UW kb);

// The keys' cell: (element count, bytes) with booleans of a row length not
// divisible by 8 taking 0 bytes.
struct KeyCell {
    UW n, items, bytes;
};
KeyCell keycell(W* keys);
// Read key cell i of b bytes (1, 2 or 4) as an unsigned number.
inline uint32_t keycellvalue(const uint8_t* d, UW i, UW b) {
    const uint8_t* p = d + i * b;
    return b == 1 ? p[0] : b == 2 ? uint32_t(p[0] | p[1] << 8) : uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}
