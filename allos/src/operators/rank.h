// The rank operator f⍤k: f applied to the cells of its arguments.  The
// general method encloses the cells, applies f¨ and mixes the results; a list
// of primitive and derived operands is computed on whole arrays instead.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The effective cell ranks of the application in progress: set by rankspec,
// read by the whole-array paths until the general method has enclosed the
// cells.
struct RankTriple {
    int32_t monadic, left, right;
};
extern RankTriple ranktriple;

// Apply f⍤k (resume 0); resume 1 finishes an application whose f¨ ran
// through the run loop.
void rankop(int resume);

// Read the rank specification k against the argument registers into
// ranktriple and check that the frames agree.
RankTriple* rankspec(W k);

// The right register's r-cells enclosed, into the result register (the whole
// argument enclosed when r is not below its rank).  Returns 1.
int rankcells(int32_t r);

// Compare count pairs of cells of cellbytes bytes each, one bit per pair (1
// equal, most significant bit first, the last byte padded with 0).  A side
// whose single flag is set has one cell, compared with every cell of the other.
void matchcells(UW count, UW cellbytes, int leftsingle, int rightsingle, const uint8_t* left,
                const uint8_t* right, uint8_t* bits);
