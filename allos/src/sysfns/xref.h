// I-beam 20: the workspace heap as memory: an image of every block in use
// and the graph of which block points to which.
#pragma once

#include <cstdint>

// ⍵ the shared ⍬ (modes 0 0) or two numbers: the header mode (0 the whole
// block, ¯3 its kind word, ¯2 its size, count and kind words, ¯1 those and
// an array's shape) and the graph form (0 a boolean matrix, 1 a vector of
// lists of block numbers, ¯1 none: ⎕NULL).  Block 0 is the root area, the
// blocks in use follow in address order; each image is a boolean matrix of
// one 64-bit row per word.  In whole-block images the words that point at
// a block hold its number plus ⎕IO.
void ibeam20(int32_t number);
