// Typed element access: cursors and the reader, writer, fill and move tables.
//
// Code never indexes array data by element type by hand.  It opens a cursor on
// an array held in a register slot (or protected local), chooses the type it
// wants once per array, and steps the cursor: one indirect call per element,
// with the conversion folded into the routine chosen from the tables.  A
// one-element or empty array gets a no-op step, so scalar extension costs
// nothing per element.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Wanted codes beyond the element types (reading only; never in a kind word).
enum AccWant : int32_t {
    AW_UINT64 = 15,   // non-negative 64-bit integer; negative is DOMAIN ERROR
    AW_SINT64 = 16,   // signed 64-bit integer (counts of take, drop, ...)
    AW_INDEX64 = 17,  // non-negative 64-bit index; negative is INDEX ERROR
};
constexpr int NWANTS = 18;

struct AccCursor;
using AccStep = void (*)(AccCursor* c);
using AccFill = void (*)(AccCursor* dst, const void* value, UW n);
using AccMove = void (*)(AccCursor* dst, AccCursor* src, UW n);

// The element last read, or the value to write next, by type code.
union AccValue {
    uint8_t b[16];    // char8, boolean (0/1), wchar8
    int8_t i8;        // int8
    int16_t i16;      // int16
    uint16_t u16;     // wchar16
    int32_t i32;      // int32
    uint32_t u32;     // wchar32
    double d;         // float64
    double c[2];      // cmpx: real, imaginary
    W p;              // nested: a pocket address (borrowed when read)
    int64_t i64;      // int64, sint64
    uint64_t u64;     // uint64, index64
    UW dec[2];        // decimals: 128-bit binary-integer encoding, low word first
};
static_assert(sizeof(AccValue) == 16);

// Field order is fixed: the collector relocates cur and start of registered
// cursors, and treats value as a held reference when want is nested.
struct AccCursor {
    AccValue value;
    uint8_t* cur;      // next element (for booleans: the byte holding it)
    uint8_t* start;    // first element of the data
    AccStep step;      // reader, writer or no-op
    int32_t want;      // wanted type (reading) or value type (writing)
    int32_t type;      // the array's element type
    int32_t rank;
    int32_t msg;       // message number attached to reader errors; 0 none
    UW count;          // element count
    uint8_t mask;      // bit of the next boolean element within *cur: 128 .. 1
    UW shape[15];
};
static_assert(offsetof(AccCursor, value) == 0);
static_assert(offsetof(AccCursor, cur) == 16);
static_assert(offsetof(AccCursor, start) == 24);
static_assert(offsetof(AccCursor, step) == 32);
static_assert(offsetof(AccCursor, want) == 40);

// The cursors that primitive handlers share: the left argument (register slot
// 2), the right argument (slot 3) and the result (slot 4).
extern AccCursor acc_left, acc_right, acc_result;

// readers[array type][wanted code], writers[result type][value type].
extern const AccStep acc_readers[NTYPES][NWANTS];
extern const AccStep acc_writers[NTYPES][NTYPES];
// fills[value type][destination type], moves[source type][destination type].
extern const AccFill acc_fills[NTYPES][NTYPES];
extern const AccMove acc_moves[NTYPES][NTYPES];
extern const AccMove acc_movechk[NTYPES][NTYPES];
// The error that moving elements of type s into an array of type d raises
// (DOMAIN or NONCE ERROR), or 0 when the move is allowed.
uint32_t acc_moveerror(uint32_t s, uint32_t d);

// The step of a one-element or empty array: the element stays in value.
void acc_noop(AccCursor* c);

// Open a read cursor on the pocket in slot (three words: pocket, data, cursor)
// and register it there.  DOMAIN ERROR (with msg) for what is not an array.
void acc_open(AccCursor* c, W* slot, int32_t msg);
// Choose the wanted type and rewind; a one-element array is read at once and
// an empty one yields its prototype.
void acc_as(AccCursor* c, W* slot, int32_t wanted, int32_t msg);
void acc_openas(AccCursor* c, W* slot, int32_t wanted);
void acc_openas_msg(AccCursor* c, W* slot, int32_t wanted, int32_t msg);
// A source cursor for the block moves (acc_moves) on the array in slot, at its
// first element with nothing read: acc_as reads a one-element array at once
// and leaves its cursor past the element.
void acc_openmove(AccCursor* c, W* slot);
// Allocate the result described by c's type, want, rank, count and shape into
// the (empty) slot, register c there and return the first data element.
void* acc_alloc(AccCursor* c, W* slot);
// Element i (ravel order) of pocket as a new reference in *out; nothing when
// pocket is null.  Making the element may allocate: out must not lie inside a
// pocket (use a register, protected local or root word).
void acc_item(W* out, W* pocket, UW i);

// Raise en through the element-access source, with the cursor's message number.
[[noreturn]] void accerror(uint32_t en, AccCursor* c);

// Step a cursor (pocket data advances by one element; booleans by one bit).
inline void acc_step(AccCursor* c) { c->step(c); }

// ---- element conversions ------------------------------------------------------
// Tolerant conversions from float64 and decimals (fixed tolerance 1e-14, not
// the comparison tolerance); failures go through accerror with c (may be null).
int32_t dtoi32(double x, AccCursor* c);
int64_t dtoi64(double x, AccCursor* c);
// 0 and the value in *out, or 11 (not whole) / 3 (negative or too large).
int dtou64(double x, uint64_t* out);
int64_t dtoi64m(double x, AccCursor* c);
// Exact conversion: x as a 32-bit integer in *out when it is a whole number in
// range; false otherwise (a NaN too).  The range is checked before the
// conversion, which would be undefined for a number beyond it.
inline bool dblint32(double x, int32_t* out) {
    if (!(x >= -2147483648.0 && x <= 2147483647.0)) return false;
    int32_t v = static_cast<int32_t>(x);
    if (static_cast<double>(v) != x) return false;
    *out = v;
    return true;
}
// The decimal rules (dectoi64, dectou64) are declared with the decimal type in
// memory/movs.h.

// Services of the executor that cursors use once it installs them.
struct AccHooks {
    // Resolve the value reference held in slot in place (it may leave it there).
    void (*vrefget)(W* slot, int flags, int use);
    // Non-zero when the function being applied accepts namespaces as arguments.
    int (*reftaker)();
    // Non-zero while a line is being executed: only then do errors carry the
    // cursor's message number.
    int (*executing)();
};
extern AccHooks acchooks;
