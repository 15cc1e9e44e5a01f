// Elementary functions of 128-bit decimal floats.
#include "numeric/decelem.h"

#include <cerrno>
#include <cstdint>

namespace {

using D = Decimal128;
constexpr int RN = BID_ROUNDING_TO_NEAREST;

D dec(const char* s) { return bid128_from_string(const_cast<char*>(s), RN, decstatus()); }
D di(int64_t v) { return bid128_from_int64(v); }
D add(D a, D b) { return bid128_add(a, b, RN, decstatus()); }
D sub(D a, D b) { return bid128_sub(a, b, RN, decstatus()); }
D mul(D a, D b) { return bid128_mul(a, b, RN, decstatus()); }
D dvd(D a, D b) { return bid128_div(a, b, RN, decstatus()); }
D neg(D a) { return bid128_negate(a); }
D scale(D a, int n) { return bid128_scalbn(a, n, RN, decstatus()); }
bool lt(D a, D b) { return bid128_quiet_less(a, b, decstatus()); }
bool gt(D a, D b) { return bid128_quiet_greater(a, b, decstatus()); }
bool le(D a, D b) { return bid128_quiet_less_equal(a, b, decstatus()); }
bool ge(D a, D b) { return bid128_quiet_greater_equal(a, b, decstatus()); }
bool eq(D a, D b) { return bid128_quiet_equal(a, b, decstatus()); }
bool negative(D a) { return bid128_isSigned(a); }
bool finite(D a) { return bid128_isFinite(a); }
int ilogb(D a) { return bid128_ilogb(a, decstatus()); }

D quietnan() {
    D r;
    r.w[1] = 0x7C00000000000000u;
    r.w[0] = 0;
    return r;
}
// The quiet NaN of a domain error, errno set to code.
D domainnan(int code) {
    errno = code;
    return quietnan();
}

// √v; a negative non-zero radicand is a domain error (EDOM).
D root(D v) {
    if (negative(v) && !bid128_isZero(v)) return domainnan(EDOM);
    return bid128_sqrt(v, RN, decstatus());
}

// The exact decimal c × 10^e (c below 10^34).
D fromcoeff(unsigned __int128 c, int e) {
    D r;
    r.w[1] = uint64_t(e + 6176) << 49 | uint64_t(c >> 64);
    r.w[0] = uint64_t(c);
    return r;
}

// 10^k for k = 0 … 38.
struct Powers {
    unsigned __int128 p[39];
    constexpr Powers() : p{} {
        p[0] = 1;
        for (int k = 1; k < 39; k++) p[k] = p[k - 1] * 10;
    }
};
constexpr Powers POW10;

// A Fixed37 written as its decimal digits (the value times 10^37).
constexpr Fixed37 fx(const char* s) {
    Fixed37 v = 0;
    bool minus = *s == '-';
    for (s += minus; *s; s++) v = v * 10 + (*s - '0');
    return minus ? -v : v;
}

constexpr Fixed37 ONE = fx("10000000000000000000000000000000000000");
constexpr Fixed37 TWO = 2 * ONE;
constexpr Fixed37 NEGHALFLN5 = fx("-8047189562170501873003796666130938198");
constexpr Fixed37 NEGHALFLN10 = fx("-11512925464970228420089957273421821038");
// The reciprocal of the schedule's scale factor, the product of √(1 − 4^−i)
// over all 128 steps, to the last place: one place short of it, e^0 would
// come out as 0.999…9 and every exponential one unit low in its 34th digit.
constexpr Fixed37 GAIN = fx("13942975142373869529821657538482225394");

// atanh(2^−i) × 10^37 rounded, for i = 1 … 123 (entry 0 unused).
constexpr Fixed37 ATANH[124] = {
    0,
    fx("5493061443340548456976226184612628523"), fx("2554128118829953416027570481518309674"),
    fx("1256572141404530388425688652009358398"), fx("625815714770030071267650238622065957"),
    fx("312601784906669947640122451726488970"), fx("156262717520522113792017787516375527"),
    fx("78126589515404209103234712760401727"), fx("39062698683968260531275633697077859"),
    fx("19531274835325499986507708868541753"), fx("9765628104410358409644500298853263"),
    fx("4882812888051128267610066262711604"), fx("2441406298506385829279722521024437"),
    fx("1220703131063298066029630787370894"), fx("610351563257912253171506097278910"),
    fx("305175781344739031487619584021427"), fx("152587890636842378930989364323233"),
    fx("76293945313980297366218574175518"), fx("38146972656435037170772475010538"),
    fx("19073486328148129646346407915023"), fx("9536743164065391205793296256212"),
    fx("4768371582031611400724161884115"), fx("2384185791015670175090520230892"),
    fx("1192092895507818146886315028717"), fx("596046447753906955860789378585"),
    fx("298023223876953213232598672323"), fx("149011611938476573529074834040"),
    fx("74505805969238282628634354255"), fx("37252902984619140797329294282"),
    fx("18626451492309570334041161785"), fx("9313225746154785158942645223"),
    fx("4656612873077392578461580653"), fx("2328306436538696289104572582"),
    fx("1164153218269348144536509073"), fx("582076609134674072266282384"),
    fx("291038304567337036132894673"), fx("145519152283668518066416522"),
    fx("72759576141834259033204409"), fx("36379788070917129516601723"),
    fx("18189894035458564758300801"), fx("9094947017729282379150393"),
    fx("4547473508864641189575196"), fx("2273736754432320594787598"),
    fx("1136868377216160297393799"), fx("568434188608080148696899"), fx("284217094304040074348450"),
    fx("142108547152020037174225"), fx("71054273576010018587112"), fx("35527136788005009293556"),
    fx("17763568394002504646778"), fx("8881784197001252323389"), fx("4440892098500626161695"),
    fx("2220446049250313080847"), fx("1110223024625156540424"), fx("555111512312578270212"),
    fx("277555756156289135106"), fx("138777878078144567553"), fx("69388939039072283776"),
    fx("34694469519536141888"), fx("17347234759768070944"), fx("8673617379884035472"),
    fx("4336808689942017736"), fx("2168404344971008868"), fx("1084202172485504434"),
    fx("542101086242752217"), fx("271050543121376109"), fx("135525271560688054"),
    fx("67762635780344027"), fx("33881317890172014"), fx("16940658945086007"),
    fx("8470329472543003"), fx("4235164736271502"), fx("2117582368135751"), fx("1058791184067875"),
    fx("529395592033938"), fx("264697796016969"), fx("132348898008484"), fx("66174449004242"),
    fx("33087224502121"), fx("16543612251061"), fx("8271806125530"), fx("4135903062765"),
    fx("2067951531383"), fx("1033975765691"), fx("516987882846"), fx("258493941423"),
    fx("129246970711"), fx("64623485356"), fx("32311742678"), fx("16155871339"), fx("8077935669"),
    fx("4038967835"), fx("2019483917"), fx("1009741959"), fx("504870979"), fx("252435490"),
    fx("126217745"), fx("63108872"), fx("31554436"), fx("15777218"), fx("7888609"), fx("3944305"),
    fx("1972152"), fx("986076"), fx("493038"), fx("246519"), fx("123260"), fx("61630"), fx("30815"),
    fx("15407"), fx("7704"), fx("3852"), fx("1926"), fx("963"), fx("481"), fx("241"), fx("120"),
    fx("60"), fx("30"), fx("15"), fx("8"), fx("4"), fx("2"), fx("1"),
};

// The 128 steps: indices 1 … 123 in order, with 1, 4, 13, 40 and 121 (k → 3k + 1)
// done twice; a repeated step makes the iteration converge.
struct Schedule {
    uint8_t step[128];
    constexpr Schedule() : step{} {
        int k = 0, repeat = 1;
        for (int i = 1; i <= 123; i++) {
            step[k++] = uint8_t(i);
            if (i == repeat) {
                step[k++] = uint8_t(i);
                repeat = 3 * repeat + 1;
            }
        }
    }
};
constexpr Schedule SCHEDULE;
static_assert(SCHEDULE.step[127] == 123 && SCHEDULE.step[1] == 1 && SCHEDULE.step[125] == 121);

const D ZERO = di(0), UNIT = di(1), HALF = dec("0.5");
const D LOG10E = dec("0.4342944819032518276511289189166051");
const D LN10 = dec("2.302585092994045684017991454684364");
const D LN10HI = dec("2.302585092994045684017991454");
const D LN10LO = dec("6.843642076011014886287729760E-28");
const D LN2 = dec("0.6931471805599453094172321214581766");
const D PI = dec("3.141592653589793238462643383279503");
const D TWOPI = dec("6.283185307179586476925286766559006");
const D INV2PI = dec("0.1591549430918953357688837633725144");
const D HALFPI = dec("1.570796326794896619231321691639751");
const D PI3_4 = dec("2.356194490192344928846982537459627");
const D PI_4 = dec("0.7853981633974483096156608458198757");
const D ROOTHALF = dec("0.7071067811865475244008443621048490");
const D T0_001 = dec("0.001"), T0_01 = dec("0.01"), T0_1 = dec("0.1"), T0_25 = dec("0.25");
const D T0_99 = dec("0.99"), T1_01 = dec("1.01"), T5 = di(5), T100 = di(100), T15000 = di(15000);
const D TINY20 = dec("1E-20"), BIG20 = dec("1E20");

// e^x, x between about −ln10/2 and ln10/2, times c, scaled by 10^n: the
// reduction x = n ln10 + r with ln 10 in two parts, then e^r by CORDIC.
D expreduced(D x, const D* c) {
    D n = bid128_round_integral_nearest_even(mul(x, LOG10E), decstatus());
    D r = sub(sub(x, mul(n, LN10HI)), mul(n, LN10LO));
    D e = fixtodec(cordic_exp(dectofix(r)));
    if (c) e = mul(e, *c);
    // beyond 10^±20000 every result overflows or vanishes: the scaling says
    // which, where a power outside 32 bits would read as 0
    static const D LIMIT = di(20000);
    if (gt(bid128_abs(n), LIMIT)) n = bid128_copySign(LIMIT, n);
    return scale(e, bid128_to_int32_int(n, decstatus()));
}

// Σ of the alternating terms t·q/((k−1)k), t·q/((k+1)(k+2)), …, from s and t:
// the sine from (x, x, x², 3), the cosine from (1, 1, x², 2).
D trigseries(D s, D t, D q, int64_t k) {
    for (;; k += 4) {
        t = mul(dvd(t, di((k - 1) * k)), q);
        D next = sub(s, t);
        if (eq(next, s)) return s;
        s = next;
        t = mul(dvd(t, di((k + 1) * (k + 2))), q);
        next = add(s, t);
        if (eq(next, s)) return s;
        s = next;
    }
}
D sinseries(D x) { return trigseries(x, x, mul(x, x), 3); }
D cosseries(D x) { return trigseries(UNIT, UNIT, mul(x, x), 2); }

// x reduced into [−π, π].
D reduce2pi(D x) {
    while (gt(bid128_abs(x), PI))
        x = sub(x, mul(bid128_round_integral_nearest_even(mul(x, INV2PI), decstatus()), TWOPI));
    return x;
}

// arcsin by its series, for |x| ≤ 1/√2 (about a hundred terms at worst).
D asinseries(D x) {
    if (lt(x, neg(UNIT)) || gt(x, UNIT)) return domainnan(ERANGE);
    D s = x, t = x, q = mul(x, x);
    for (int64_t k = 0;; k++) {
        int64_t f = 2 * k + 2;
        t = mul(t, dvd(mul(q, di((f - 1) * (f - 1))), di((f + 1) * f)));
        D next = add(s, t);
        if (!finite(next) || eq(next, s)) return next;
        s = next;
    }
}

// 2 atanh((w − 1) ÷ (w + 1)) + 2 z0 = ln w + 2 z0, for w from 1/2 to 5.
D lncordic(D w, Fixed37 z0) {
    Fixed37 f = dectofix(w);
    Cordic c{f + ONE, f - ONE, z0};
    cordic_vector(c);
    return fixtodec(2 * c.z);
}

D applysign(D r, bool minus) { return minus ? neg(r) : r; }

}  // namespace

Fixed37 dectofix(Decimal128 v) {
    uint64_t hi = v.w[1];
    // infinities, NaNs and non-canonical encodings read as zero
    if ((hi & 0x6000000000000000u) == 0x6000000000000000u) return 0;
    unsigned __int128 c = (unsigned __int128)(hi & 0x1FFFFFFFFFFFFu) << 64 | v.w[0];
    if (c >= POW10.p[34]) return 0;
    int s = int(hi >> 49 & 0x3FFF) - 6176 + 37;
    if (s <= -39) c = 0;
    else if (s < 0) c /= POW10.p[-s];
    else c *= POW10.p[s < 38 ? s : 38];   // callers keep |v| below 17
    return hi >> 63 ? -Fixed37(c) : Fixed37(c);
}

Decimal128 fixtodec(Fixed37 f) {
    bool minus = f < 0;
    unsigned __int128 u = minus ? -(unsigned __int128)f : (unsigned __int128)f;
    unsigned __int128 q = u / 1000000000u, r = u % 1000000000u;
    return applysign(add(fromcoeff(q, -28), fromcoeff(r, -37)), minus);
}

Fixed37 cordic_exp(Fixed37 f) {
    Fixed37 v = GAIN, z = f;
    for (int i : SCHEDULE.step) {
        if (z >= 0) {
            v += v >> i;
            z -= ATANH[i];
        } else {
            v -= v >> i;
            z += ATANH[i];
        }
    }
    return v;
}

void cordic_rotate(Cordic& c) {
    Fixed37 x = GAIN, y = 0, z = c.z;
    for (int i : SCHEDULE.step) {
        Fixed37 dx = y >> i, dy = x >> i;
        if (z < 0) {
            x -= dx;
            y -= dy;
            z += ATANH[i];
        } else {
            x += dx;
            y += dy;
            z -= ATANH[i];
        }
    }
    c = {x, y, z};
}

void cordic_vector(Cordic& c) {
    Fixed37 x = c.x, y = c.y, z = c.z;
    for (int i : SCHEDULE.step) {
        Fixed37 dx = y >> i, dy = x >> i;
        if (y < 0) {
            x += dx;
            y += dy;
            z -= ATANH[i];
        } else {
            x -= dx;
            y -= dy;
            z += ATANH[i];
        }
    }
    c = {x, y, z};
}

Decimal128 decexpseries(Decimal128 x) {
    D s = add(UNIT, x), prev = UNIT, t = x;
    for (int64_t k = 2; !eq(s, prev); k++) {
        prev = s;
        t = mul(dvd(t, di(k)), x);
        s = add(s, t);
    }
    return s;
}

Decimal128 declog1pseries(Decimal128 u) {
    D s = u, p = u;
    for (int64_t k = 2;; k += 2) {
        p = mul(p, u);
        D next = sub(s, dvd(p, di(k)));
        if (eq(next, s)) return s;
        s = next;
        p = mul(p, u);
        next = add(s, dvd(p, di(k + 1)));
        if (eq(next, s)) return s;
        s = next;
    }
}

Decimal128 decexp(Decimal128 x) {
    if (gt(x, T0_001)) {
        if (gt(x, T15000)) return dvd(UNIT, ZERO);   // +∞, with the division's status
    } else if (gt(x, neg(T0_001))) {
        return decexpseries(x);
    } else if (bid128_isNaN(x) || le(x, neg(T15000))) {
        return finite(x) ? ZERO : x;
    }
    return expreduced(x, nullptr);
}

Decimal128 declog(Decimal128 x) {
    if (bid128_isNaN(x) || le(x, ZERO)) return domainnan(ERANGE);
    if (bid128_isInf(x)) return x;
    if (gt(x, T0_99) && le(x, T1_01)) return declog1pseries(sub(x, UNIT));
    int m = ilogb(x);
    D w = scale(x, -m);
    bool big = gt(w, T5);
    if (big) w = mul(w, HALF);
    if (gt(x, T0_1) && le(x, T0_99))
        // ln 10 (or ln 5) folded into the rotation: no cancellation near 1
        return lncordic(w, big ? NEGHALFLN5 : NEGHALFLN10);
    D f = mul(di(m), LN10);
    if (big) f = add(f, LN2);
    return add(lncordic(w, 0), f);
}

Decimal128 decpowlog(Decimal128 x, Decimal128 y) {
    if (bid128_isZero(y)) return UNIT;
    if (bid128_isZero(x)) return negative(y) ? dvd(UNIT, ZERO) : ZERO;
    return decexp(mul(y, declog(x)));
}

Decimal128 decsin(Decimal128 x) {
    if (!finite(x)) return quietnan();
    x = reduce2pi(x);
    if (negative(x)) {
        if (lt(x, neg(PI3_4))) return sinseries(sub(neg(PI), x));
        if (lt(x, neg(PI_4))) return neg(cosseries(add(x, HALFPI)));
        return sinseries(x);
    }
    if (gt(x, PI3_4)) return sinseries(sub(PI, x));
    if (gt(x, PI_4)) return cosseries(sub(x, HALFPI));
    return sinseries(x);
}

Decimal128 deccos(Decimal128 x) {
    if (!finite(x)) return quietnan();
    x = reduce2pi(x);
    if (negative(x)) {
        if (lt(x, neg(PI3_4))) return neg(cosseries(add(x, PI)));
        if (lt(x, neg(PI_4))) return sinseries(add(x, HALFPI));
        return cosseries(x);
    }
    if (gt(x, PI3_4)) return neg(cosseries(sub(x, PI)));
    if (gt(x, PI_4)) return sinseries(sub(HALFPI, x));
    return cosseries(x);
}

Decimal128 dectan(Decimal128 x) { return dvd(decsin(x), deccos(x)); }

Decimal128 decasin(Decimal128 x) {
    if (lt(x, neg(UNIT)) || gt(x, UNIT)) return domainnan(ERANGE);
    if (negative(x) || bid128_isZero(x)) {
        if (gt(x, neg(ROOTHALF))) return neg(asinseries(neg(x)));
        return sub(asinseries(root(sub(UNIT, mul(x, x)))), HALFPI);
    }
    if (lt(x, ROOTHALF)) return asinseries(x);
    return sub(HALFPI, asinseries(root(sub(UNIT, mul(x, x)))));
}

Decimal128 decacos(Decimal128 x) {
    if (lt(x, neg(UNIT)) || gt(x, UNIT)) return domainnan(ERANGE);
    return sub(HALFPI, decasin(x));
}

Decimal128 decatan(Decimal128 x) {
    if (!finite(x)) return x;
    D c = ZERO, d = UNIT;
    if (gt(bid128_abs(x), UNIT)) {
        x = dvd(UNIT, x);
        c = bid128_copySign(HALFPI, x);
        d = neg(UNIT);
    }
    // halve the angle until the series converges fast: tan θ → tan(θ/2)
    while (gt(bid128_abs(x), T0_25)) {
        D u = dvd(neg(UNIT), x), r = root(add(mul(u, u), UNIT));
        x = !negative(u) || bid128_isZero(u) ? sub(u, r) : add(u, r);
        d = add(d, d);
    }
    D s = x, p = x, q = neg(mul(x, x));
    for (int64_t k = 3;; k += 2) {
        p = mul(p, q);
        D next = add(s, dvd(p, di(k)));
        if (eq(next, s)) break;
        s = next;
    }
    return add(c, mul(d, s));
}

Decimal128 decsinh(Decimal128 x) {
    D a = bid128_abs(x);
    if (gt(a, T100)) return applysign(expreduced(a, &HALF), negative(x));
    if (gt(a, UNIT)) {
        D e = decexp(x);
        return mul(sub(e, dvd(UNIT, e)), HALF);
    }
    if (gt(a, T0_01)) {
        Cordic c{0, 0, dectofix(x)};
        cordic_rotate(c);
        return fixtodec(c.y);
    }
    D s = x, t = x, q = mul(x, x);
    for (int64_t k = 1;; k += 2) {
        t = mul(dvd(t, di((k + 2) * (k + 1))), q);
        D next = add(s, t);
        if (!finite(next) || eq(next, s)) return next;
        s = next;
    }
}

Decimal128 deccosh(Decimal128 x) {
    D a = bid128_abs(x);
    if (gt(a, T100)) return expreduced(a, &HALF);
    D e = decexp(a);
    return mul(add(dvd(UNIT, e), e), HALF);
}

Decimal128 dectanh(Decimal128 x) {
    D a = bid128_abs(x);
    if (gt(a, T100)) return applysign(UNIT, negative(x));
    if (gt(a, UNIT)) {
        // from |x|, so that tanh −x is −tanh x to the last digit
        D e = decexp(add(a, a));
        return applysign(dvd(sub(e, UNIT), add(e, UNIT)), negative(x));
    }
    if (gt(a, T0_01)) {
        Cordic c{0, 0, dectofix(x)};
        cordic_rotate(c);
        return dvd(fixtodec(c.y), fixtodec(c.x));
    }
    // the Taylor coefficients of tanh, at most seven terms past x
    static constexpr int64_t N[7] = {1, 2, 17, 62, 1382, 21844, 929569};
    static constexpr int64_t DEN[7] = {3, 15, 315, 2835, 155925, 6081075, 638512875};
    D s = x, p = x, q = neg(mul(x, x));
    for (int j = 0; j < 7; j++) {
        p = mul(p, q);
        D next = add(s, dvd(mul(p, di(N[j])), di(DEN[j])));
        if (eq(next, s)) break;
        s = next;
    }
    return s;
}

Decimal128 decasinh(Decimal128 x) {
    D a = bid128_abs(x), r;
    if (ge(a, BIG20)) {
        r = add(declog(a), LN2);
    } else if (lt(a, TINY20)) {
        r = a;
    } else if (gt(a, UNIT)) {
        r = declog(add(a, root(add(mul(a, a), UNIT))));
    } else {
        // a + √(a² + 1) − 1 without the cancellation
        D a2 = mul(a, a), u = add(a, dvd(a2, add(UNIT, root(add(a2, UNIT)))));
        if (lt(a, T0_01)) {
            r = declog1pseries(u);
        } else {
            Fixed37 f = dectofix(u);
            Cordic c{f + TWO, f, 0};
            cordic_vector(c);
            r = fixtodec(2 * c.z);
        }
    }
    return applysign(r, negative(x));
}

Decimal128 decacosh(Decimal128 x) {
    if (bid128_isNaN(x) || ge(x, BIG20)) return add(declog(x), LN2);
    D a = mul(sub(x, UNIT), add(x, UNIT));
    if (negative(a) && !bid128_isZero(a)) return domainnan(ERANGE);
    return declog(add(x, root(a)));
}

Decimal128 decatanh(Decimal128 x) {
    if (le(x, neg(UNIT)) || ge(x, UNIT)) return domainnan(ERANGE);
    if (lt(bid128_abs(x), T0_01)) return mul(HALF, declog1pseries(dvd(add(x, x), sub(UNIT, x))));
    // ½ ln((1 + x) ÷ (1 − x)) from the mantissas P, Q and exponents M, G
    D p = add(UNIT, x), q = sub(UNIT, x);
    int m = ilogb(p), g = ilogb(q);
    p = scale(p, -m);
    q = scale(q, -g);
    if (gt(p, T5)) {
        p = scale(p, -1);
        m++;
    } else if (gt(q, T5)) {
        q = scale(q, -1);
        g++;
    }
    Fixed37 fp = dectofix(p), fq = dectofix(q);
    Cordic c{fp + fq, fp - fq, 0};
    cordic_vector(c);
    return add(fixtodec(c.z), mul(mul(HALF, di(m - g)), LN10));
}

Decimal128 dechypot(Decimal128 a, Decimal128 b) {
    if (lt(b, a)) {
        D r = dvd(b, a);
        return mul(a, root(add(UNIT, mul(r, r))));
    }
    if (bid128_isZero(b)) return ZERO;
    D r = dvd(a, b);
    return mul(b, root(add(UNIT, mul(r, r))));
}
