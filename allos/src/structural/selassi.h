// Selection references: what a name stands for while the selection expression
// of an indexed or selective assignment runs.
//
// A SelectionRef is a 7-word pocket of kind 4: word 3 the target (the name's
// symbol node, or what stands for it), word 4 the target's value (after a
// pick, the picked item), word 5 the positions (an int64 array of 1-based
// ravel positions of the target, 0 for a fill position), word 6 the pick path
// (an int64 vector of 1-based item numbers).  A selection primitive that meets
// one as ⍵ works on its positions and hands the reference on.
//
// After a selection through each the positions are nested instead: each item
// is a path from the target's whole value (an int64 vector, one item number
// per level, a 0 in it for a fill) or, where the operand selected several
// items of one item, a nested array of such paths (a selection within the
// item).  Word 4 then holds the whole value and there is no pick path.
#pragma once

#include <cstdint>

#include "memory/memory.h"
#include "memory/pocket.h"

constexpr int SR_TARGET = 3, SR_VALUE = 4, SR_POSITIONS = 5, SR_PATH = 6;
constexpr W SELREFWORDS = 7;
// Kind-word flags.
constexpr uint32_t SRF_ENCLOSE = 0x10;   // the value is enclosed before the store
constexpr uint32_t SRF_DEFPROP = 0x20;   // the store goes through a default property
constexpr uint32_t SRF_FINISHED = 0x40;  // word 5 holds the complete new value
constexpr uint32_t SRF_WHOLE = 0x80;     // kept whole by a selection of every item in order

inline bool isselref(W v) { return isref(v) && pkind(P(v)) == PK_FOURREF; }

// A new selection reference (count 1) to the target with its value: both
// references move into it from the protected locals.
W selrefnew(ProtectedLocal* target, ProtectedLocal* value);

// Give the reference in the right-argument register its positions array when
// it has none: 1 .. n in ravel order, shaped like its value.
void selassipositions();
// When ⍵ is a selection reference: make its positions, check that no context
// holds a saved left argument (SYNTAX ERROR), move the reference into rec
// (pushed on the protected-locals chain) and its positions into the right
// register; 1.  Otherwise 0 and nothing is pushed.  With whole set, a
// reference that still stands for its whole value (no positions yet, an
// array of rank 1 or more) gives its value to the right register instead
// (one added reference) and the answer is 2: the primitive then makes the
// positions of what it selects straight from the value's shape, so that
// (2↑A)←V costs the two positions, not A's; or selassiiota makes them all.
// A primitive that leaves the result register empty keeps the reference
// whole.
int selassibegin(ProtectedLocal* rec, int whole = 0);
// The array in the right register becomes its positions: 1 .. n in ravel
// order, shaped like it.
void selassiiota();
// The positions of a selection from the whole array in the right register,
// made from its shape alone: result axis j has len[j] items, item i at the
// element offset first[j] + i × step[j] or, on an axis with a table (bit j
// of tabled), at item i of its table (-1 a fill, position 0).
struct SelAxes {
    uint32_t m, tabled;
    UW len[15];
    int64_t first[15], step[15];
};
// selassimaps pushes the int64 vector of the tables (laid end to end, in
// axis order) on maps and gives its data, or null with nothing pushed when
// the element count of the positions overflows; selassiwalk, after the
// tables are filled (no allocation in between), leaves the positions in
// the result register and drops maps.
int64_t* selassimaps(ProtectedLocal* maps, const SelAxes& a);
void selassiwalk(ProtectedLocal* maps, const SelAxes& a);
// The axes of an array of rank m and that shape as they stand: its lengths
// and element steps, no tables.
void selassishape(SelAxes* a, uint32_t m, const UW* shape);
// The positions of the array in the right register seen in another shape of
// the same element count (ravel, table): 1 .. n shaped by shape.  No
// positions are made for an array seen in its own shape, nor for a simple
// one: the reference in rec stays whole, its value a stand-in of the new
// shape.
void selassiresh(ProtectedLocal* rec, uint32_t rank, const UW* shape);
// A reference kept whole (a ravel or transpose of a vector) and not picked
// from, in the slot: its positions, 1 .. n, before a store.
void selassiwhole(W* slot);
// The result register's value becomes the positions of the reference in rec,
// and the reference the result; rec is dropped.
void selassiend(ProtectedLocal* rec);
// Append item number n to the pick path of the reference in slot.
void selassipath(W* slot, W n);
// Record the pick of item n (1-based) and make that item the reference's
// value; n 0 is INDEX ERROR unless flag is set.
void selassipick(W* slot, W n, int flag);
// selassipick for each item number of the vector in the slot items (a
// register slot or protected local), in turn.
void selassipickvec(W* slot, W* items, int flag);
// Pick item k (0-based, ravel order) of the selection the reference in slot
// stands for: its position k when it has positions (a path or a selection
// within an item when they are nested), else item k + 1 of its value.
void selassipickitem(W* slot, UW k, int flag);
// The reference's positions become nested paths from the target's whole
// value: each simple position p becomes the pick path followed by p, and the
// pick path goes.  Nested positions are paths already.
void selassipaths(W* slot);
