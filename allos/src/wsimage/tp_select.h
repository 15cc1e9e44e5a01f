// Choice of the bit-matrix transpose kernel by the matrix's shape, and the
// masks that the small kernels read.
#pragma once

#include <cstdint>

#include "structural/trkernels.h"

// The kernel for an a-row, b-column bit matrix (inplace: a square matrix
// transposed inside its own storage), or null when b is not a multiple of 8
// and the matrix is neither small nor narrow (the caller pads the columns).
TrKernel tp_select(UW a, UW b, int inplace);

// Prepare the masks for a shorter side of n (1 to 15) and return the small
// kernel: small when the matrix fits in 64 bits, tall when rows exceed columns.
TrKernel tp_smallsetup(unsigned n, bool small, bool tall);

// What tp_smallsetup leaves for the small kernels.  With bit deposit only the
// deposit mask (bits 0, n, 2n, ... below 64) is used; without it, c = ceil(64/n)
// bits are spread n places apart in rounds halving steps: round i shifts by
// s - w (s = n 2^(rounds-1-i), w = 2^(rounds-1-i)) and keeps step[i].
struct TpSmallMasks {
    unsigned n, c;
    uint64_t deposit;
    int rounds;
    unsigned start;     // the shift of the first round
    uint64_t step[6];
    uint64_t low;       // the low c bits
};
extern TpSmallMasks tpmasks;

// Bit t of x (t < c) to bit t n, and back, by the prepared rounds.
inline uint64_t tp_spread(uint64_t x) {
    unsigned s = tpmasks.n << (tpmasks.rounds - 1), w = 1u << (tpmasks.rounds - 1);
    for (int i = 0; i < tpmasks.rounds; i++, s >>= 1, w >>= 1) x = (x | (x << (s - w))) & tpmasks.step[i];
    return x;
}
inline uint64_t tp_gather(uint64_t x) {
    x &= tpmasks.deposit;
    for (int i = tpmasks.rounds - 1; i >= 0; i--) {
        unsigned w = 1u << (tpmasks.rounds - 1 - i), s = tpmasks.n * w;
        uint64_t before = i ? tpmasks.step[i - 1] : tpmasks.low;
        x = (x & before & tpmasks.step[i]) | ((x >> (s - w)) & before & ~tpmasks.step[i]);
    }
    return x;
}
