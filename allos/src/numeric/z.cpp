// Element routines on complex numbers.
#include "numeric/z.h"

#include <cfloat>
#include <cmath>

#include "state/aplerror.h"
#include "numeric/fpround.h"

bool cmpxeq(const double* a, const double* b, double ct) {
    if (a[0] == b[0] && a[1] == b[1]) return true;
    // Both parts on opposite sides of zero: no tolerance can join them.
    if ((a[0] < 0) != (b[0] < 0) && (a[1] < 0) != (b[1] < 0)) return false;
    double dr = std::fabs(a[0] - b[0]), di = std::fabs(a[1] - b[1]);
    if (dr > DBL_MAX || di > DBL_MAX) {
        fpcheck();   // the overflow of the difference is not an error
        return false;
    }
    double big = std::fmax(std::fmax(std::fabs(a[0]), std::fabs(a[1])), std::fmax(std::fabs(b[0]), std::fabs(b[1])));
    if (std::fmax(dr, di) > ct * 1.4142135623730951 * big) return false;
    double d = std::hypot(a[0] - b[0], a[1] - b[1]);
    double mb = std::hypot(b[0], b[1]);
    double ma = std::hypot(a[0], a[1]);
    if (std::isinf(d) || std::isinf(mb) || std::isinf(ma)) aplerror(ERR_DOMAIN, 0, 0, "z", 246);
    return d <= ct * std::fmax(ma, mb);
}
