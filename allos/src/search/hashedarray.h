// Hashed arrays (I-beam 1500): an array marked for repeated searching.  It
// stands for the array it wraps wherever its value is used; the search
// functions keep the table their first search built in it (words 4 and 5) and
// use it again in later searches.
#pragma once

#include <cstdint>

#include "exec/vref.h"

// Words of a hashed array past the wrapped value: the kept table and the
// number of the strategy that built it.
constexpr int HA_TABLE = 4, HA_STRATEGY = 5;

inline bool ishashed(W v) { return isvref(v) && vrefkind(P(v)) == VR_HASHED; }

// The array a selection or a modified assignment works on: a hashed
// array's wrapped array, any other value itself.
inline W hashedvalue(W v) { return ishashed(v) ? P(v)[VR_VALUE] : v; }

// 1500⌶: ⍺ 0 (or none) marks ⍵, 1 asks 0 plain, 1 marked, 2 marked with a
// kept table, 2 unmarks.
void hashedarray(int32_t number);

// X,←Y and X⍪←Y through append(firstaxis), which answers 0 when it cannot
// grow X where it lies.  When X names a hashed array, the wrapped array
// grows (in place, or by a new catenation) and stays wrapped; the kept table
// takes the new items, or is dropped when it cannot.
int hashedcat(int (*append)(int), int firstaxis);

// Before the items from n1 on are dropped in place from the end of the
// array that hashed array h wraps (h and the array unshared): the kept
// table loses their entries, or is dropped when it cannot.
void hashedtruncate(W* h, UW n1);

// Before the drop idiom shortens the hashed array that the symbol in *slot
// (a register) holds: the name's hashed array, its wrapped array and its
// kept table made its own (a new wrapper of private copies when any is
// shared, so that other names keep theirs).  Answers the wrapper.
W* hashedsplit(const W* slot);

// Before any other in-place change of the hashed array that a name holds
// (the name's symbol at word `word` of the pocket in *holder, a register):
// the name's hashed array made its own (a new one when it is shared, so
// that other names keep theirs) and its kept table dropped.  Answers the
// wrapped array, which the change may then write where it lies.
W hashedown(const W* holder, int word);
