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

// 1500⌶: ⍺ 0 (or none) marks ⍵, 1 asks 0 plain, 1 marked, 2 marked with a
// kept table, 2 unmarks.
void hashedarray(int32_t number);

// X,←Y and X⍪←Y through append(firstaxis), which answers 0 when it cannot
// grow X where it lies.  When X names a hashed array, the wrapped array
// grows (in place, or by a new catenation) and stays wrapped; the kept table
// takes the new items, or is dropped when it cannot.
int hashedcat(int (*append)(int), int firstaxis);
