// Element rules that the monadic scalar kernels and the array loops share:
// floor, ceiling and round of one value, and the decimal constants.
#pragma once

#include "numeric/bid.h"
#include "numeric/z.h"
#include "scalar/tolfloor.h"

namespace monops {

inline BID_UINT128 decconst(const char* digits) {
    return bid128_from_string(const_cast<char*>(digits), BID_ROUNDING_TO_NEAREST, decstatus());
}

// π, e and one half as decimal128 (34 digits).
inline const BID_UINT128& decpi() {
    static const BID_UINT128 pi = decconst("3.141592653589793238462643383279503");
    return pi;
}
inline const BID_UINT128& dece() {
    static const BID_UINT128 e = decconst("2.718281828459045235360287471352662");
    return e;
}
inline const BID_UINT128& dechalf() {
    static const BID_UINT128 h = decconst("0.5");
    return h;
}

// Floor (Dir ¯1), ceiling (Dir 1) or round (Dir 0: the floor of x + 0.5)
// under the tolerance t (exact when t is 0).
template <int Dir>
struct Rounding {
    static double dbl(double x, double t) {
        if constexpr (Dir > 0) return tolceil_dbl(x, t);
        else return tolfloor_dbl(Dir == 0 ? x + 0.5 : x, t);
    }
    static BID_UINT128 dec(BID_UINT128 x, BID_UINT128 t) {
        BID_UINT128 r;
        if constexpr (Dir > 0) tolceil_dec(&r, x, t);
        else tolfloor_dec(&r, Dir == 0 ? bid128_add(x, dechalf(), BID_ROUNDING_TO_NEAREST, decstatus()) : x, t);
        return r;
    }
    static Cmpx cx(Cmpx z, double t) {
        if constexpr (Dir > 0) {
            Cmpx f = cmpxfloor({-z.re, -z.im}, t);
            return {-f.re, -f.im};
        } else {
            return cmpxfloor(Dir == 0 ? Cmpx{z.re + 0.5, z.im} : z, t);
        }
    }
};

}  // namespace monops
