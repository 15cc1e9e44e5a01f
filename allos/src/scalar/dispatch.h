// Dispatch blocks, function records and function descriptors of the dyadic
// scalar functions.
//
// Every vector kernel of the scalar functions is reached through two blocks of
// routine pointers.  Callers never name a kernel: they compute a slot from the
// function, the element types and the argument arrangement.
//
// Type indexes in the slot formulas: a left operand L is 0 boolean, 1 int8,
// 2 int16, 3 int32, 4 float64; a right operand, scalar S or array A is 0 int8,
// 1 int16, 2 int32, 3 float64.  Relations < <= = >= > != (codes 19 to 24) have
// the index code - 19.  Arithmetic ops of block A: 0 +, 1 -, 2 x, 3 reversed -
// (right - left), 4 max, 5 min.
//
// Block A (132 slots):
//   0-119    arithmetic array with array, result in the right operand's type,
//            may report overflow: 20 op + 4 L + R (only type(L) <= type(R))
//   120-123  boolean ! array (bit 1: the element, else 1), by array type
//            int8 .. float64
//   124-127  boolean array selecting between two values of one type
//            (bit 0: first value, bit 1: second), by value type int8 .. float64
//   128-131  square root into float64, by array type int8 .. float64
// Block B (1054 slots):
//   0-215    first-hit comparisons: 36 rel + k; k 0-19 array with array
//            (4 L + R), k 20-35 scalar with array (20 + 4 S + A)
//   216-218  ~ of an int8, int16 or int32 array into bits; 219 empty
//   220-435  comparisons into bits, same layout as 0-215 based at 220
//   436-439  boolean x array (bit 1: the element, else 0), by array type
//   440-455  max (440-447) and min (448-455) with one scalar: k 0-3 scalar and
//            array of one type int8 .. float64; k 4-6 float64 scalar with an
//            int8, int16, int32 array into float64; k 7 empty
//   456-551  +, - (scalar on the left) and x with one scalar:
//            456 + 32 op + 8 S + 2 A + w; w 0 result in the wider type, may
//            report overflow; w 1 result one type wider, never overflows
//   552-599  / into float64: 552 array/array, 568 scalar/array, 584
//            array/scalar; + 4 (left type) + (right type), types int8 .. float64
//   600-607  narrowest-type checks: 600 int8, 601 int16, 602 int32, 603
//            float64, 605 2-byte chars, 606 4-byte chars (604, 607 empty)
//   608-655  widening arithmetic array with array (+ - x reversed-),
//            608 + 12 op + 3 L + R, L boolean .. int32, R int8 .. int32
//   656      the function records of the float representation in force
//   657      the descriptor array of the float representation in force
//   658-1053 the decimal descriptor array (99 descriptors of 4 slots)
// After block B: the 25 float records, the 25 decimal records and the float
// descriptor array (101 descriptors).
//
// Word rule of every kernel: the count is rounded up to whole 8-byte words of
// the RESULT type; the padding lanes of the last word are computed (and count
// in the overflow verdict), nothing outside the words holding elements 0 to
// count-1 is touched.  Array data is padded to whole words, so reading the
// operands' spare bytes is harmless.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// The pointer a slot holds; callers cast it to the convention of its group.
using AnyKernel = void (*)();

// Arithmetic array with array (A 0-119, B 608-655) and with one scalar
// (B 440-551, the scalar first, as a pointer to its value): nonzero when every
// element was computed, 0 when an integer result overflowed its type.  A
// boolean left operand is bit data.  Widening kernels never return 0.
using ArithKernel = uint8_t (*)(void* z, const void* l, const void* r, UW n);
// Comparisons into bits (B 220-435): 8 results a byte, first element in the
// high bit, whole bytes written; always nonzero.  The tolerant ones read
// tolinuse (exact when 0).
using CmpKernel = uint8_t (*)(void* z, const void* l, const void* r, UW n);
// / into float64 (B 552-599): div is the division mode, read once on the
// interpreter thread before the run (0/0 gives 1 under mode 0, x/0 gives 0
// under mode 1); any other division by zero raises the floating-point
// divide-by-zero status.
using DivKernel = void (*)(double* z, const void* l, const void* r, UW n, int div);
// Square root (A 128-131): 0 when a negative element was met.
using SqrtKernel = uint8_t (*)(double* z, const void* a, UW n);
// Boolean x array, boolean ! array (B 436-439, A 120-123): nonzero.
using BoolArrKernel = uint8_t (*)(void* z, const uint8_t* bits, const void* a, UW n);
// Boolean selection (A 124-127): two values of the type at vals; nonzero.
using BoolSelKernel = uint8_t (*)(void* z, const uint8_t* bits, const void* vals, UW n);
// ~ into bits (B 216-218): 0 when an element is neither 0 nor 1.
using NotKernel = uint8_t (*)(uint8_t* z, const void* a, UW n);
// Narrowest-type check (B 600-606): the element type code of the narrowest
// type that holds every element; may zero the spare bytes of the last word.
using NarrowKernel = int (*)(void* data, UW n);

constexpr int BLOCKA_SLOTS = 132;
constexpr int BLOCKB_KERNELS = 656;
constexpr int BLOCKB_SLOTS = 1054;
// The plain C++ kernel table: slot i of block A at i, slot j (< 656) of block
// B at BLOCKA_SLOTS + j; the first-hit area (B 0-215) comes from firsthitslots.
constexpr int PLAIN_SLOTS = BLOCKA_SLOTS + BLOCKB_SLOTS;
// Defined in kernels/plainkern.cpp; null entries are cases the drivers run
// through their own element-wise loops.
extern const AnyKernel* const plainkernels;

// ---- slot formulas ------------------------------------------------------------------------
// Type index of an element type: boolean -1 .. float64 3 (left operands add 1).
constexpr int tix(uint32_t t) { return int(t) - int(ET_INT8); }
constexpr int slot_arith_aa(int op, uint32_t lt, uint32_t rt) { return 20 * op + 4 * (tix(lt) + 1) + tix(rt); }
constexpr int SLOT_BANG = 120, SLOT_BOOLSEL = 124, SLOT_SQRT = 128;
constexpr int SLOT_NOT = 216, SLOT_CMP = 220, SLOT_BOOLTIMES = 436, SLOT_MAXMIN = 440;
constexpr int slot_cmp_aa(int rel, uint32_t lt, uint32_t rt) { return 220 + 36 * rel + 4 * (tix(lt) + 1) + tix(rt); }
constexpr int slot_cmp_sa(int rel, uint32_t st, uint32_t at) { return 220 + 36 * rel + 20 + 4 * tix(st) + tix(at); }
// op' 0 max, 1 min; k as in the table above.
constexpr int slot_maxmin_s(int opm, int k) { return 440 + 8 * opm + k; }
// op 0 +, 1 - (scalar on the left), 2 x.
constexpr int slot_arith_sa(int op, uint32_t st, uint32_t at, int widen) {
    return 456 + 32 * op + 8 * tix(st) + 2 * tix(at) + widen;
}
constexpr int SLOT_DIV_AA = 552, SLOT_DIV_SA = 568, SLOT_DIV_AS = 584;
constexpr int slot_div(int base, uint32_t lt, uint32_t rt) { return base + 4 * tix(lt) + tix(rt); }
constexpr int SLOT_NARROW = 600;
constexpr int slot_widen_aa(int op, uint32_t lt, uint32_t rt) { return 608 + 12 * op + 3 * (tix(lt) + 1) + tix(rt); }

// ---- function descriptors and records ---------------------------------------------------------
using ElemLoop = void (*)(UW n);
using WholeLoop = void (*)();
using FinishCheck = void (*)();

struct FunctionDescriptor {
    ElemLoop loop;       // slot 0: element loop over the cursors
    WholeLoop whole;     // slot 1: whole-array routine over the run globals; null for none
    FinishCheck check;   // slot 2: finishing check; status flags are cleared before a run
    uint8_t optype;      // both arguments are read as this element type
    uint8_t restype;     // result element type
    uint8_t identity;    // reduction identity: 0 zero, 1 one, 2/3 +/- largest float64,
                         // 4/5 +/- largest decimal128, other: none
    uint8_t zero;
    uint8_t link;        // 0 chain start for the per-type bytes; 1 reached by widening;
                         // 2 as 1, preferred by the operator cores for long reductions
    uint8_t tol;         // the routines need the comparison tolerances
    uint8_t abort;       // a routine may give up (kernelabort)
    uint8_t code;        // in the image: 1 continues the chain; after start-up the function code
};
static_assert(sizeof(FunctionDescriptor) == 32);

// Selector of scalardyadic: 0 use the per-type bytes, k > 0 the descriptor k
// places before the chain's last one.  The element types are in the cursors.
using Selector = int (*)(int code);
// Selector of the operator cores: 1 the cores must not use the descriptors,
// 0 the per-type bytes, k > 1 the descriptor k places before the last one
// (6 from the mixed-class selector: the entry for element type 6).
using OpSelector = int (*)(int code, int lt, int rt);
// Fast path of a reduction that yields one value: true when it produced it.
using ReduceFast = bool (*)();

struct FunctionRecord {
    UW last;             // 0 for codes that are not scalar; else the last descriptor of the chain
    Selector sel;
    OpSelector opsel;
    ReduceFast redfast;
    uint16_t zero;
    uint8_t pertype[15];  // per element type 0-14: the descriptor to use
    uint8_t pad[15];
};
static_assert(sizeof(FunctionRecord) == 64);

constexpr int NRECORDS = 25, NFLOATDESC = 101, NDECDESC = 99;

struct DispatchBlockB {
    AnyKernel k[BLOCKB_KERNELS];
    FunctionRecord* records;      // slot 656
    FunctionDescriptor* descs;    // slot 657
    FunctionDescriptor decdescs[NDECDESC];
};
static_assert(offsetof(DispatchBlockB, decdescs) == 658 * 8);
static_assert(sizeof(DispatchBlockB) == BLOCKB_SLOTS * 8);

// Both blocks and what follows them, in this order.
struct ScalarTables {
    AnyKernel a[BLOCKA_SLOTS];
    DispatchBlockB b;
    FunctionRecord floatrec[NRECORDS];
    FunctionRecord decrec[NRECORDS];
    FunctionDescriptor floatdescs[NFLOATDESC];
};
extern ScalarTables scaltables;

inline AnyKernel blocka(int slot) { return scaltables.a[slot]; }
inline AnyKernel blockb(int slot) { return scaltables.b.k[slot]; }
inline FunctionRecord* currecords() { return scaltables.b.records; }
inline FunctionDescriptor* curdescs() { return scaltables.b.descs; }

// Start-up: the kernels into the blocks (plain kernels, the first-hit
// kernels), the selectors into the records, then the per-type bytes of both
// record sets.  Once per process, before any scalar function runs.
void scalar_tablesinit();
// The 256-bit kernels over every slot they fill; scalar_tablesinit calls it
// when has_avx2() and the switch that keeps the 128-bit set is off.
void installavx2();
// The selectors and reduction fast paths of the records (scalar/selectors.cpp).
void selinstall(FunctionRecord* floatrec, FunctionRecord* decrec);
// The per-type bytes of one record set from the chains of its descriptor array.
void tablebuild(FunctionRecord* rec, FunctionDescriptor* desc, int ndesc);
// Point slots 656 and 657 at the float (645) or decimal (1287) set; only while
// the main workspace's space is current.
void setfr(int value);
