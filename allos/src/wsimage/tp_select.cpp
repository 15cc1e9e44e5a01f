// Choice of the bit-matrix transpose kernel: small or narrow matrices go to
// the deposit kernels, the rest to the 8 x 8 block kernels chosen by the
// divisibility of the row count.
#include "wsimage/tp_select.h"

#include "numeric/cpufeat.h"

TpSmallMasks tpmasks;

TrKernel tp_smallsetup(unsigned n, bool small, bool tall) {
    unsigned c = (64 + n - 1) / n;
    uint64_t dep = 0;
    for (unsigned i = 0; i < 64; i += n) dep |= uint64_t{1} << i;
    tpmasks.n = n;
    tpmasks.c = c;
    tpmasks.deposit = dep;
    if (!has_bmi2()) {
        int rounds = 64 - __builtin_clzll((c - 1) | 1);   // the bits of c - 1
        unsigned s = n << (rounds - 1), w = 1u << (rounds - 1);
        tpmasks.rounds = rounds;
        tpmasks.start = s - w;
        uint64_t x = 1;
        for (int i = 0; i < rounds; i++, s >>= 1, w >>= 1) {
            x |= s < 64 ? x << s : 0;
            tpmasks.step[i] = (x << w) - x;
        }
        tpmasks.low = c >= 64 ? ~uint64_t{0} : (uint64_t{1} << c) - 1;
    }
    return transposekernels[TK_SMALL + small + 2 * tall + 4 * has_bmi2()];
}

TrKernel tp_select(UW a, UW b, int inplace) {
    if (a * b <= 64 || a < 8 || (a < 16 && b % 8) || (b < 16 && b != 8))
        return tp_smallsetup(unsigned(a < b ? a : b), a * b <= 64, a > b);
    if (b % 8) return nullptr;
    int cls = a % 8 == 0 ? 0 : a % 4 == 0 ? 3 : a % 2 ? 1 : 2;
    return transposekernels[TK_BITMAT + 3 * (cls + 4 * inplace) + (has_bmi2() ? 0 : 2)];
}
