// Small interpreter services: file errors from errno, tolerant comparison of
// binary and decimal floats, the current namespace-scoped system variables,
// integer-to-text conversion, the floating-point status, a bit search and the
// name class of a value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"
#include "numeric/bid.h"
#include "platform/pintr.h"
#include "state/space.h"

// A copy of n UTF-16 units in process memory (malloc), 0-ended; null when
// the memory could not be had.
char16_t* text16_dup(const char16_t* s, size_t n);
// The units of a 0-ended UTF-16 text before its end (0 for null).
size_t text16_len(const char16_t* s);

// Raise FILE ERROR 100 + errno (the OS code in the high half of the OS word).
[[noreturn]] void raise_errno();

// Tolerant equality: b = 0 needs t > |a|; otherwise exact, or the difference
// within t times the larger magnitude.
bool tol_eq(double a, double b, double t);
// The same rule for decimal128 values.
bool dec_teq(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t);
// Tolerant order of two decimal128 values: -1, 0 (tolerantly equal) or 1.
int dec_tcmp(BID_UINT128 a, BID_UINT128 b, BID_UINT128 t);

// The namespace-scoped system variables of the current namespace.
// The slot of item k of their vector, or null.
inline W* svitemslot(int k) {
    W v = stateentry(SE_SYSVARS);
    // A vector: its length is its one shape word (⎕IO and ⎕FR are read here
    // by every index and every scalar sum of floats).
    if (!isref(v) || pkind(P(v)) != PK_NESTED || prank(P(v)) != 1 || pshape(P(v))[0] <= UW(k)) return nullptr;
    return static_cast<W*>(pdata(P(v))) + k;
}
// ⎕IO or ⎕DIV (item k) as 0 or 1.
int svbit(int k);
// ⎕IO: the shared 1 its slot usually holds is read without a call.
inline int curio() {
    W* s = svitemslot(SV_IO);
    return s && *s == rootarea[RW_ONE] ? 1 : svbit(SV_IO);
}
int curdiv();
// ⎕FR: 645 when unset; DOMAIN ERROR when marked invalid (the value 1).
int curfr();
// ⎕CT, or ⎕DCT as a double when ⎕FR is 1287.
double curct();
// ⎕DCT as a decimal128 (0 when unset).
BID_UINT128 curdct();

// Decimal text of v, 0-ended, in 4- or 2-byte units; the length.
int itou32(char32_t* buffer, int32_t v);
int itou16(char16_t* buffer, int32_t v);
// Append src to the 0-ended text in dst (size units), leaving it 0-ended; the new length.
UW wcsappend(char16_t* dst, const char16_t* src, UW size);

// The right argument (a scalar or vector of characters, or of character
// scalars) becomes a 4-byte character vector in the right register; RANK
// ERROR above rank 1, DOMAIN ERROR for what is not characters.
void convarg();

// The SSE fault flags (mask 0xD) or-ed with this thread's decimal flags, both cleared.
uint32_t fpstatus();

// Position of the first bit from start over n bits of packed boolean data
// (the first element the high bit of the first byte) that differs from value;
// n when none.
UW bitfind(const UW* bits, UW start, UW n, int value);

// The name class a value gives its name (0 none, 2 array, 3 function, 9 or
// 10 namespace); with flag, a function record not marked as a function counts
// as an array.
int objclass(W value, int flag);
int objclass_ns(W value);

// The value a newly localised system variable starts with (counted, 0 for
// none): ⎕TRAP an empty trap value (the error state's trap record packed
// first), ⎕SM the session's state pushed, ⎕DMX the running thread's record,
// any other its current value.
W quadvar_ref(int code);

// ---- floating-point traps -------------------------------------------------------------------
// On first use find out whether floating exceptions trap (a trap, or a check
// that cannot be made, is the fatal error 270); on every use clear the
// processor's fault flags.
void fpe_probe();
// The outcome of the first probe: -2 not yet probed, else as fpe_trapcheck.
extern int fpe_outcome;

// ---- interrupt requests --------------------------------------------------------------------
// A hard request raises the allocator's strong-interrupt request and asks the
// session to end at its next read.
void hardintr();
// Stop the interrupt timer, clear the interrupt, switch and cut-short flags
// and take the requests again.
void sig_restore();
// The time-slice timer's tick: sets the switch flag.
void sig_timerflag();

// ---- workspace images --------------------------------------------------------------------------
// The 7-byte conversion descriptor of an image's architecture byte: byte 0
// swap bytes, byte 2 widen words, byte 4 recode characters, byte 5 foreign
// GUI; all zero for this system's own byte 0xA4.
constexpr uint8_t ARCH_NATIVE = 0xA4;
void ws_archdesc(uint8_t out[7], uint8_t code);

// Order of two 0-ended 16-bit texts, unit by unit: -1, 0 or 1.
inline int u16cmp(const char16_t* a, const char16_t* b) {
    for (;; a++, b++) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

// Binary search of a table through a view (its n row numbers in sorted
// order): the row for which cmp(row) is 0, or -1.  cmp is negative when the
// key sorts before the row.
template <class Cmp>
int viewsearch(const uint8_t* view, int n, Cmp cmp) {
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = cmp(view[mid]);
        if (c == 0) return view[mid];
        if (c < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return -1;
}
