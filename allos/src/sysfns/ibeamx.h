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
// The tagged 64-bit word of each element of ⍵ (a NaN pattern naming the
// element type for all but floats): as bits (⍺ absent or 0) or floats (⍺ 1).
void ibeam9010();
// The array whose tagged words ⍵ holds; words that stood for items are refused.
void ibeam9011();
// A million-element float vector: ⍵'s first million words, or one word repeated.
void ibeam9012();
// A 1-byte-integer array narrowed to boolean by byte tests (⍺ 0) or word
// lookups (⍺ 1); an int8 copy when some element is neither 0 nor 1.
void ibeam9033();
// Bits ⍵ (1- or 2-byte integers) set in the boolean vector ⍺ where it lies.
void ibeam9028();
// ⍳⍨⍵ of int32 from 0 through a table over ⍵'s range, by method ⍺ (0-2).
void ibeam9110();
// The open-addressing hash table of the int32 vector ⍵ (⍺ entries, or the default size).
void ibeam9111();
// ⍺∊⍵ of int32 vectors through a hash table of ⍵ filled only as far as needed.
void ibeam9115();
// Hash table variants on an int32 vector: ⍳⍨ from 0, first occurrences,
// the distinct count and the distinct items (⍺ 0-3; 10-13 test empty slots by sign).
void ibeam9062();
// ⍺[⍵] of a boolean vector by int32 positions from 0, eight at a time, by
// three ways of extracting and placing each bit.
void ibeam9035();
void ibeam9036();
void ibeam9037();
void ibeam9038();
// ⍺[⍵]←0 or 1 where ⍺ lies, origin 0: through a table of the positions
// (9070, 9071), position by position after checking all (9072, 9073), or by
// three mask methods (9080-9085).
void ibeam9070();
void ibeam9071();
void ibeam9072();
void ibeam9073();
void ibeam9080();
void ibeam9081();
void ibeam9082();
void ibeam9083();
void ibeam9084();
void ibeam9085();
// +/⍺[⍵] of a boolean vector at int32 positions from 0 (AND, or shift).
void ibeam9076();
void ibeam9077();
// +/⍺/⍵ of an int8 vector, a float scalar, by masks of eight items.
void ibeam9079();
// The least and greatest item of a vector: two passes, one, or pairs (⍺ 0-2).
void ibeam9057();
// ⌈/⍵ (⍺ the shared 0) or the OR of the items (1 or 2) of an int32 vector.
void ibeam9058();
// ⌊/⍵ of int8 or int16 by a loop, or (⍺ 1) by a table of the values present.
void ibeam9059();
// ⌊/⍵ of int8 by 16-byte vectors past 15 items.
void ibeam9060();
// The least and greatest item of an array by the range scan.
void ibeam9090();
// ⍺⌈⍵ of arrays of one shape and mixed types, in the wider type.
void ibeam9501();
// ⍺×⍵ of a boolean vector and a number vector by nibbles of the mask.
void ibeam9056();
// ⍺×⍵ of a boolean array and an int32 or float array, either side.
void ibeam9503();
// ⍺+⍵ of two boolean arrays as int8, four items a table entry.
void ibeam9502();
// Sums of sixteen int32 items from start ⍺ (0: the first 64-byte boundary).
void ibeam9045();
// 2×⍵ of int32, wrapping: ⍵+⍵ (⍺ 0) or a shift (⍺ 1).
void ibeam9048();
// ⍺⍳⍵ from 0 of two ascending integer vectors by one merging walk.
void ibeam9018();
// The count of each value ⎕IO … ⎕IO+⍺-1 in ⍵.
void ibeam9032();
// The distinct items of a vector of 1- or 2-byte items, by a table.
void ibeam9034();
// Each key of ⍺ (unsigned) and the number of distinct values of ⍵ with it,
// a byte (9053) or a bit (9054) a value.
void ibeam9053();
void ibeam9054();
// ⍵ sorted, and its grade in the origin, by counting over its range.
void ibeam9086();
void ibeam9087();
// The counts of each int8 value, and a vector of 256 counts back to values.
void ibeam9112();
void ibeam9113();
// The items of the int32 vector ⍺ other than ⍵.
void ibeam9114();
// The number of positions where two int32 vectors agree: by index (9120-9125)
// or by moving pointers (9130-9135).
void ibeam9120();
void ibeam9130();
// ⍵[⍺;…] from 0, each index tested as read (9100), by its range first
// (9101), or the range only (9102).
void ibeam9100();
void ibeam9101();
void ibeam9102();
// ⍺⍴⍵ of a scalar: by words (9074) or bytes (9075).
void ibeam9074();
void ibeam9075();
// The items or sub-arrays of ⍵ at the coordinate rows of ⍺, in the origin.
void ibeam9041();
// A boolean array times a scalar by indexing (0,x).
void ibeam9043();
// ⍵'s data bytes as int8 by copy method ⍺.
void ibeam9040();
// A vector of ⍵[0] items of a repeated byte pattern, by store width ⍺.
void ibeam9064();
// The windows of length ⍺ of a vector, one a row.
void ibeam9049();
// The int32 matrix whose column k is item k of ⍵.
void ibeam9022();
// The element types among ⍵'s items: 16 flags (⍺ 0) or a bit set (⍺ 1).
void ibeam9052();
// No result when the items of ⍵ share rank and trailing shape; NONCE ERROR else.
void ibeam9061();
// ⍺≡⍵ of one element type by shape and raw data.
void ibeam9069();
// ⍵ narrowed where it lies, by squeezing (⍺ 0) or the int32-to-int8 test (⍺ 1).
void ibeam9042();
