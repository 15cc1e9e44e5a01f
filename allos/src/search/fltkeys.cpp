#include "search/fltkeys.h"

#include <initializer_list>

namespace {

bool isprime(UW n) {
    auto mulmod = [](UW a, UW b, UW m) { return UW((unsigned __int128)a * b % m); };
    auto powmod = [&](UW a, UW e, UW m) {
        UW r = 1;
        for (a %= m; e; e >>= 1, a = mulmod(a, a, m))
            if (e & 1) r = mulmod(r, a, m);
        return r;
    };
    if (n < 2 || n % 2 == 0) return n == 2;
    UW d = n - 1;
    int s = 0;
    while (d % 2 == 0) d /= 2, s++;
    for (UW a : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
        if (a % n == 0) continue;
        UW x = powmod(a, d, n);
        if (x == 1 || x == n - 1) continue;
        bool composite = true;
        for (int i = 1; i < s && composite; i++) {
            x = mulmod(x, x, n);
            composite = x != n - 1;
        }
        if (composite) return false;
    }
    return true;
}

}  // namespace

UW tablesize(UW n) {
    // Entry k of the table, made once.
    static UW sizes[62];
    int k = n == 0 ? 0 : 65 - __builtin_clzll(n);
    if (k < 10) k = 10;
    if (k > 61) k = 61;
    if (!sizes[k]) {
        UW p = (UW(1) << k) + 1;
        while (!isprime(p)) p += 2;
        sizes[k] = p;
    }
    return sizes[k];
}

uint64_t tolbytemask(double x, double d) {
    uint64_t e1 = ~(fltbits(x + d) ^ fltbits(x)), e2 = ~(fltbits(x - d) ^ fltbits(x));
    uint64_t high = 0;
    uint32_t a, b;
    if ((e1 >> 32) == 0xFFFFFFFFu || (e2 >> 32) == 0xFFFFFFFFu) {
        high = 0xFFFFFFFF00000000ull;
        a = uint32_t(e1);
        b = uint32_t(e2);
    } else {
        a = uint32_t(e1 >> 32);
        b = uint32_t(e2 >> 32);
    }
    uint32_t r = 0;
    for (uint32_t m : {0xFF000000u, 0x00FF0000u}) {
        if ((a & m) == m) r |= m;
        else a = 0;
        if ((b & m) == m) r |= m;
        else b = 0;
    }
    if ((a & 0xFF00u) == 0xFF00u || (b & 0xFF00u) == 0xFF00u) r |= 0xFF00u;
    uint64_t out = high ? high | r : uint64_t(r) << 32;
    return out == 0xFF00000000000000ull ? 0 : out;
}
