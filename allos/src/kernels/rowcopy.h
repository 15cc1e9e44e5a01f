// The row-copy engine behind take, drop and the widening of boolean rows.
//
// The caller describes a copy as a small program of loop levels, one RowStep
// per axis it touches, outermost first, and runs the outermost level once.
// Each level runs the next level's two routines per pass: the data action
// (rows_repeat over the next level, or rows_copy at the innermost) and the gap
// action (rows_fill, rows_skipsrc or rows_skipdst); the data action stands
// first when the gap follows the data along that axis.  Three cursors are
// walked: the source, the destination and the fill value.  Nothing here
// allocates or signals an error (the installed copier and filler may: a
// conversion that fails raises through them).
#pragma once

#include <cstdint>

#include "memory/acc.h"

struct RowStep;
using RowFn = void (*)(RowStep* level);

struct RowStep {
    RowFn first;
    RowFn second;
    UW count;   // passes of rows_repeat and the fast paths; elements of rows_copy
    W length;   // elements of rows_fill, rows_skipsrc and rows_skipdst
};

// The cursors and routines of one run, set up by the caller.  The source and
// destination are cursors the caller has opened (their cur, start, type and,
// for booleans, mask are used); the fill value is rows_fillc.value, already in
// the destination's type.
extern AccCursor* rows_src;
extern AccCursor* rows_dst;
extern AccCursor rows_fillc;
extern AccMove rows_copier;   // (destination, source, n), converting where types differ
extern AccFill rows_filler;   // (destination, value, n)

// Move a cursor on by n elements of its type without touching the data.
void rows_advance(AccCursor* c, UW n);

void rows_repeat(RowStep* level);
void rows_copy(RowStep* level);
void rows_fill(RowStep* level);
void rows_skipsrc(RowStep* level);
void rows_skipdst(RowStep* level);

// Boolean rows widened 64 bits at a time: true when the level (its count the
// bits copied per row, its length the gap bits) can be served; then
// bitrows_copy takes the place of rows_repeat in the level above it.
bool bitrows_plan(RowStep* inner);
void bitrows_copy(RowStep* level);

// Rows of at most 16 bytes moved by byte shuffles: true when the level can be
// served; then byterows_copy takes the place of rows_repeat above it.
bool byterows_plan(RowStep* inner);
void byterows_copy(RowStep* level);

// The state the planners leave for the copy steps (read by the tests too).
struct BitRowsPlan {
    unsigned k, s, n;    // bits copied, gap bits, destination row bits
    unsigned rows;       // rows per 64-bit group
    unsigned levels;     // cascade levels of the spread without bit deposit
    unsigned shift;      // final shift: the gap's bits below the copied ones
    uint64_t masks[6];   // cascade masks
    uint64_t operand;    // the deposit mask, or the mask of rows x k input bits
    uint64_t (*kernel)(const BitRowsPlan& p, uint64_t x);
};
struct ByteRowsPlan {
    alignas(16) uint8_t control[16];
    unsigned inbytes, outbytes;
};
extern BitRowsPlan bitplan;
extern ByteRowsPlan byteplan;

// One parallel bit deposit of x under mask (BMI2 only).
uint64_t pdepword(uint64_t x, uint64_t mask);
// The same spreading by the shift-and-mask cascade of a plan.
uint64_t bitspread(const BitRowsPlan& p, uint64_t x);
// Plan the spreading of up to r rows of k bits, the low r x k bits of a word
// with the first row highest, into fields of k + s bits with the copied bits
// shift places above the low end of their field: one bit deposit with BMI2,
// a shift-and-mask cascade otherwise.
void spreadplan(BitRowsPlan& p, unsigned k, unsigned s, unsigned r, unsigned shift);
inline uint64_t spreadrows(const BitRowsPlan& p, uint64_t x) { return p.kernel(p, x); }
