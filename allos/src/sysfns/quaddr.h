// ⎕DR: how an array is held; with a left argument its bits read as another
// type, or its values converted to another type.
#pragma once

#include "memory/pocket.h"

// The representation code of a value's element type (11 boolean, 83 163 323
// 643 integers, 645 float, 1289 complex, 1287 decimal, 80 160 320 characters,
// 82 characters of the older set), 326 for a value that is not simple.
int drmonadic(W v);

// ⎕DR ⍵: the code of ⍵ once narrowed to its smallest type.
void quaddr();

// Install the handler.
void quaddr_init();
