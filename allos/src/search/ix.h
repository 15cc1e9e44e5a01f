// Search kernels on 4-byte keys: when every major cell of the table
// argument occupies exactly four bytes (int32 vectors, int16 matrices of two
// columns, character or int8 matrices of four, boolean matrices of 32), a
// cell is one 32-bit key, looked up through a direct table over the keys'
// range or an open-addressing hash table.  Each kernel answers 1 when it made
// the result and 0, with nothing changed, when the call is not for it.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// What the range decision found out about a call.
struct Keys4 {
    UW c;          // table cells
    UW n;          // probe cells (c when both registers hold the same array)
    UW q;          // planned hash slots: a power of two, or all ones when unlimited
    int pw;        // bytes a probe key is read from: 4, or 1 or 2 for narrower probes of an int32 table
    bool self;     // both registers hold the same array
    int32_t min, max;   // the key range last computed
};

// The strategy for the table in slot tk and the probes in slot pk (mode 1
// index-of, 0 membership): 0 not applicable, 1 a direct table over
// k->min … k->max, otherwise the sentinel for a hash table of keys
// (INT32_MIN or INT32_MAX, a value no table key has) or -1 when both extremes
// occur and the table must hold cell indices.
int64_t ix_range4(int mode, int tk, int pk, Keys4* k);
// Index-of with the table in the left register and the probes in the right
// one, into the result that index-of allocated (any index type).
int ix_iota4();
// Membership with the table in the left register and the probes in the right
// one (membership's registers after its exchange), into the zeroed boolean
// result.
int ix_memb4();
// Unique of the major cells of the argument in the right register, after
// ix_range4(0, right, right) chose the bit table (1) or the hash table with
// its code: the cells in order of first occurrence, into the result register.
int ix_uniq4_bits(const Keys4& k);
int ix_uniq4_hash(const Keys4& k, int64_t code);

// A vector of count items of type t in the work register (whatever it held
// is released), flagged never to be narrowed.
void worktable(uint32_t t, UW count);

// The boolean result's bits from found(i) for i below n, eight items a byte,
// the first in the high bit; the result's address is read here, after any
// allocation of the caller.
template <class F>
void resultbits(UW n, F found) {
    uint8_t* z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    for (UW i = 0; i < n; i += 8) {
        unsigned b = 0;
        UW m = n - i < 8 ? n - i : 8;
        for (UW j = 0; j < m; j++) b |= unsigned(found(i + j)) << (7 - j);
        z[i / 8] = uint8_t(b);
    }
}

// f(Z{}) for an index result's element type: int8, int16, int32 or float64.
template <class F>
void byindextype(uint32_t t, F f) {
    switch (t) {
    case ET_INT8: return f(int8_t{});
    case ET_INT16: return f(int16_t{});
    case ET_INT32: return f(int32_t{});
    default: return f(double{});
    }
}

// 9174⌶: the table that index-of or membership would build of the right
// argument's 4-byte cells (entered only when both registers hold the same
// array): a bit table (a 0 bit for each value present) or a hash table of
// keys or cell indices; 0, with no result, when the cells are not 4-byte keys.
int ix_table4();
