// Kernel test hooks among the I-beams 9001 to 9503: each runs one loop
// shape of an internal kernel on its arguments, so that APL code can check
// it against the primitive and time the variants against each other.  A
// hook reads ⍺ and ⍵ from the argument registers (⍺ empty when absent),
// checks only what its kernel needs and leaves its result, in the element
// type it names and not narrowed, in the result register.  Errors carry no
// message, the object name "ibeamx" and one line number per check.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The first element of simple array p as an integer: boolean, int8, int16
// or int32; DOMAIN ERROR for any other type.  The rank is not checked.
int32_t ibx_scalarint(W* p);

// ~⍵ of a boolean array: into a new array, or in place (⍺ present and not
// the shared 0) on ⍵ made private first.
void ibeam9013();
// +\⍵ of a boolean vector by the bit-expansion table, in the narrowest
// integer type for ≢⍵ (float64 beyond int32).
void ibeam9014();
// ⌽⍵ of a vector of 1-byte elements, four at a time by word swaps.
void ibeam9016();
// +/⍵≥⊃⍵ (switch ⍺: one counter, or two elements per step).
void ibeam9017();
// +/⍺>⍵ of two int32 vectors: eight lanes a step (9020), or two
// counters (9021).
void ibeam9020();
void ibeam9021();
// ⍉⍵ of a matrix: scattered (⍺ 0) or gathered (⍺ 1).
void ibeam9023();
// +/⍵ and +\⍵ of a float64 vector in a fixed order: forward (⍺ 0) or
// backward from the last element (⍺ 1).
void ibeam9024();
void ibeam9025();
// ≠⍵ of an int8 or int16 vector through a table of the values present.
void ibeam9116();
// ⍺⍳⍵ of a boolean vector and the shared 0 or 1: by words (9006) or by
// bytes (9007), in the index origin.
void ibeam9006();
void ibeam9007();
// ⍺∊⍵ of an int8 0 or 1 and a boolean vector: the shared 0 or 1.
void ibeam9027();
// ⍺∊⍵ of int16 arrays through a table of the 65,536 values.
void ibeam9015();
// ⍺⍳⍵ with ⍺ a vector of 1- or 2-byte integers or characters: through a
// cleared table of positions (variant 0), an uncleared one whose hits are
// checked against ⍺ (1, I-beam 9031) or by linear search (2, I-beam 9030).
void ibeam9029();
void ibeam9030();
void ibeam9031();
// ⍺∊⍵ of int32 vectors through a table over the range of both.
void ibeam9104();
// ⍺∧.=⍵ of integer or character arrays of 1, 2 or 4 bytes an element, row
// against column to the first difference; no value for other types.
void ibeam9001();
// ⍺+.≤⍵, ⍺+.=⍵, ⍺∨.≤⍵ and ⍺∨.=⍵ of int32 matrices whose right one has a
// multiple of 8 columns, a row of ⍵ at a time.
void ibeam9065();
void ibeam9066();
void ibeam9067();
void ibeam9068();
// ⍺+.×⍵ of float64 matrices, each element summed in increasing k.
void ibeam9026();
// ⍺[⍵;…] (major cells) and ⍺[…;⍵] (last-axis positions) by an index
// array of 1-, 2- or 4-byte integers in the index origin, one straight loop
// per index width and cell width: 9003 and 9005 for simple non-boolean ⍺
// (9005 in origin 0 only), 9008 and 9009 for boolean ⍺.
void ibeam9003();
void ibeam9005();
void ibeam9008();
void ibeam9009();
// A copy of the boolean target with f bits from position h replaced by
// the source's bits from position g: ⍵ is (target, source, h g f).
void ibeam9004();
// ⍵'s cells of rank b enclosed, b being ⍺ (a 1-byte integer other than 0
// and 1) or, for a negative ⍺, the rank plus ⍺, bounded to 0 … rank.
void ibeam9078();
// ⍺∧.=⍵ as 9001 below 41 rows or 41 columns; otherwise by numbering the
// rows of ⍺ and the columns of ⍵ in the side with fewer (higher ranks
// flattened to matrices) and comparing the numbers, a repeated row of ⍺
// copied from its first occurrence.
void ibeam9002();
