// Squad and major-cell selection.
#pragma once

#include "memory/pocket.h"

// Monadic ⌷: ⍵ itself; a selection reference gets its positions first.
void squadmonadic();

// Major cells of A (left register, rank >= 1, at least two major cells of
// cellsize elements) chosen by the boolean array B (right register): a 0
// picks the first, a 1 the second.  The result, of shape (⍴B),1↓⍴A, goes to
// the result register; major cells after the second are never read.
void indexmajor(UW cellsize);

// ---- bracket indexing, squad, choose, reach and pick ----------------------------------
struct ProtectedLocal;

// An index-list frame: the index item of one further axis of A[I;J;...]
// (0 for an elided axis) in word 4; the frame nearest the head holds the
// second axis.
constexpr uint32_t TAG_INDEXLIST = 0x7005;
constexpr int IL_ITEM = 4;

// What the index core makes: the selected elements, or (for an assignment)
// the int64 1-based ravel positions of the selected elements.
constexpr int IX_SELECT = 0, IX_POSITIONS = 1;

// A (left register) indexed by the n items (index arrays, or 0 for an elided
// axis) held in the protected locals items[0 .. n-1], with index origin
// origin.  The result goes to the result register; A and the items stay.
void indexcore(ProtectedLocal* items, int n, int mode, UW origin);
// A[I;J;...]: A in the left register (a name's symbol node or a selection
// reference for an indexed assignment, whose reference then becomes the
// result with the selected positions), I in the right register (0 elided),
// the further items in index-list frames.
void bracketindex();
// The prototype of the array in the left register, as a new reference.
W leftproto();
// Dyadic ⌷, with a bracket axis in the axis register.
void squad();
// A[I;;...] for an integer array I (right register) and index origin origin
// (0 or 1), whatever ⎕IO is.
void squadio(int origin);
// A[I] with I nested (right register): choose indexing, each item of I a
// point of A; 0 when I is not a choose index.  indexreach: each item a path
// of points down the nesting of A.
int indexchoose(int mode);
void indexreach(int mode);
// Dyadic ⊃.
void pick();
// The elements of the array in a at the 1-based ravel positions of the int64
// array in positions (each within a), shaped like positions, into the result
// register.
void gatherpos(ProtectedLocal* a, ProtectedLocal* positions);
