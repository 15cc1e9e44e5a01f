// The clipboard's blocks read into the program's own memory: a copy taken
// while the clipboard is open, freed again when an APL error leaves the work
// on it, and a format's block turned into a value by a reader that may fail.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"
#include "state/aplerror.h"

// A block of bytes made with malloc, freed when an APL error leaves the work on it.
struct HeldBytes {
    ErrorCleanup undo;
    uint8_t* p;
    size_t n, cap;
};
void holdbytes(HeldBytes* h);
void dropbytes(HeldBytes* h);
// n bytes at p added at the end: false when memory is short.
bool addbytes(HeldBytes* h, const void* p, size_t n);

// A copy of format f's block (with two zero bytes after it) into h: whether there was one.
bool takeblock(UINT f, HeldBytes* h);
// The value of format f's block as read, 0 when it has none, it does not
// parse (an APL error in read) or it is an empty array.
W readformat(UINT f, W (*read)(const HeldBytes* h));
