// Roll on arrays: one scan of the argument's extremes checks it and chooses
// the narrowest result type that holds every possible result; the elements
// are then drawn from the current generator in ravel order.
#include <cmath>
#include <cstring>

#include "memory/memory.h"
#include "numeric/rand.h"
#include "scalar/rollfact.h"
#include "scalar/scalm.h"
#include "state/aplerror.h"
#include "structural/match.h"

namespace {

constexpr int MSG_ROLL = 17, MSG_RANGE = 20;
constexpr double TWO63 = 9223372036854775808.0;

[[noreturn]] void rollerror(int msg, int line) { aplerror(ERR_DOMAIN, msg, 0, "scalm", line); }

// The common value of a uniform argument.
uint64_t rollk;

// x rounded to the integer it must be (within 1E¯14 of its magnitude).
int64_t floatarg(double x) {
    if (x >= TWO63) rollerror(MSG_RANGE, 641);
    double a = std::trunc(x + 0.5);
    if (!(std::fabs(a - x) < 1e-14 * std::fabs(x)) && a != x) rollerror(MSG_ROLL, 214);
    return int64_t(a);
}

template <class A>
int64_t argat(const A* s, UW i) {
    if constexpr (std::is_same_v<A, double>) return floatarg(s[i]);
    else return s[i];
}

template <class A, class Z>
int rollloop(void* z, const void* x, UW n) {
    Z* d = static_cast<Z*>(z);
    const A* s = static_cast<const A*>(x);
    for (UW i = 0; i < n; i++) d[i] = Z(int64_t(rand_draw(uint64_t(argat(s, i)))) + randwork.io);
    return 1;
}

template <class Z>
int uniformloop(void* z, const void*, UW n) {
    Z* d = static_cast<Z*>(z);
    const uint64_t k = rollk;
    const int io = randwork.io;
    if constexpr (std::is_same_v<Z, Decimal128>) {
        for (UW i = 0; i < n; i++) d[i] = k ? bid128_from_int64(int64_t(rand_draw(k)) + io) : rollrealdec();
    } else if constexpr (std::is_same_v<Z, double>) {
        for (UW i = 0; i < n; i++) d[i] = k ? double(int64_t(rand_draw(k)) + io) : rand_real();
    } else {
        for (UW i = 0; i < n; i++) d[i] = Z(int64_t(rand_draw(k)) + io);
    }
    return 1;
}

// Mixed arguments into float64 or decimal: 0 a real draw, k a roll of k.
uint32_t argtype;

int64_t elementat(const void* x, UW i) {
    switch (argtype) {
    case ET_BOOL: return (static_cast<const uint8_t*>(x)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(x)[i];
    case ET_INT16: return static_cast<const int16_t*>(x)[i];
    case ET_INT32: return static_cast<const int32_t*>(x)[i];
    case ET_FLOAT: return floatarg(static_cast<const double*>(x)[i]);
    case ET_CMPX: {
        const double* c = static_cast<const double*>(x) + 2 * i;
        if (c[1] != 0) rollerror(MSG_ROLL, 214);
        return floatarg(c[0]);
    }
    default: {
        Decimal128 v = static_cast<const Decimal128*>(x)[i];
        _IDEC_flags* f = decstatus();
        if (!bid128_isFinite(v) || !bid128_quiet_equal(v, bid128_round_integral_negative(v, f), f))
            rollerror(MSG_ROLL, 214);
        if (bid128_quiet_greater_equal(v, binary64_to_bid128(TWO63, BID_ROUNDING_TO_NEAREST, f), f))
            rollerror(MSG_RANGE, 641);
        return bid128_to_int64_int(v, f);
    }
    }
}

template <class Z>
int mixedloop(void* z, const void* x, UW n) {
    Z* d = static_cast<Z*>(z);
    for (UW i = 0; i < n; i++) {
        int64_t e = elementat(x, i);
        if constexpr (std::is_same_v<Z, Decimal128>) d[i] = e == 0 ? rollrealdec() : bid128_from_int64(roll1(e));
        else d[i] = e == 0 ? rand_real() : double(roll1(e));
    }
    return 1;
}

int bitsloop(void* z, const void*, UW n) {
    rollbits(static_cast<uint8_t*>(z), n);
    return 1;
}

template <class Z>
MonLoop intloop(uint32_t t) {
    switch (t) {
    case ET_INT8: return rollloop<int8_t, Z>;
    case ET_INT16: return rollloop<int16_t, Z>;
    case ET_INT32: return rollloop<int32_t, Z>;
    case ET_FLOAT: return rollloop<double, Z>;
    default: return rollloop<int8_t, Z>;   // booleans are uniform or mixed
    }
}

void takeright() {
    RegisterSlot& r = reg(REG_RIGHT);
    r.data = r.cursor = 0;
    reg(REG_RESULT).pocket = r.pocket;
    r.pocket = 0;
}

}  // namespace

void rollarr(UW n, bool dec, uint32_t t, uint32_t) {
    const int io = randwork.io;
    const void* x = pdata(P(reg(REG_RIGHT).pocket));
    int64_t lo, hi;
    switch (t) {
    case ET_BOOL: {
        const uint8_t* b = static_cast<const uint8_t*>(x);
        bool any0 = false, any1 = false;
        for (UW i = 0; i < n && !(any0 && any1); i++) ((b[i / 8] >> (7 - i % 8)) & 1 ? any1 : any0) = true;
        if (!any0) return io ? takeright() : zerosof(n);
        lo = any0 ? 0 : 1;
        hi = any1 ? 1 : 0;
        break;
    }
    case ET_INT8:
    case ET_INT16:
    case ET_INT32:
        lo = intmin(t, n, x);
        hi = intmax(t, n, x);
        break;
    case ET_FLOAT: {
        double dlo = dblmin(x, n), dhi = dblmax(x, n);
        if (dlo <= -1e-14) rollerror(MSG_ROLL, 640);
        if (dhi >= TWO63) rollerror(MSG_RANGE, 641);
        lo = int64_t(dlo + 0.5);
        hi = int64_t(dhi + 0.5);
        if (lo == hi && (std::fabs(dlo - double(lo)) > 1e-14 * std::fabs(dlo) ||
                         std::fabs(dhi - double(hi)) > 1e-14 * std::fabs(dhi)))
            rollerror(MSG_ROLL, 647);
        break;
    }
    default:   // complex and decimal: every element is checked as it is rolled
        lo = 0;
        hi = INT64_MAX;
        break;
    }
    if (lo < 0) rollerror(MSG_ROLL, 656);
    if (uint64_t(hi) > rand_limit()) rollerror(MSG_RANGE, 657);
    if (lo == 2 && hi == 2 && io == 0) {
        monres(ET_BOOL, t, n, false, bitsloop);
        return bool1fix(n);
    }
    rollk = uint64_t(hi);
    argtype = t;
    bool uniform = lo == hi && t != ET_CMPX && t != ET_DECF_BID && t != ET_DECF_DPD;
    int64_t m = hi - 1 + io;
    uint32_t z;
    MonLoop loop;
    if (lo != 0 && m <= INT32_MAX) {
        if (m <= INT8_MAX) {
            z = ET_INT8;
            loop = uniform ? uniformloop<int8_t> : intloop<int8_t>(t);
        } else if (m <= INT16_MAX) {
            z = ET_INT16;
            loop = uniform ? uniformloop<int16_t> : intloop<int16_t>(t);
        } else {
            z = ET_INT32;
            loop = uniform ? uniformloop<int32_t> : intloop<int32_t>(t);
        }
    } else if (dec) {
        z = ET_DECF_BID;
        loop = uniform ? uniformloop<Decimal128> : mixedloop<Decimal128>;
    } else {
        z = ET_FLOAT;
        loop = uniform ? uniformloop<double> : mixedloop<double>;
    }
    monres(z, t, n, false, loop);
}

void rollfn() {
    rand_setup();
    scalarmonadic(1);
    rand_storeback();
}
