// The array handlers of the monadic scalar functions: result types chosen
// from the argument, its extremes and the float representation, the
// narrowest flag, and reuse of an unshared argument.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "exec/aplio.h"
#include "memory/squeeze.h"
#include "scalar/scalm.h"
#include "scalarfixture.h"

namespace {

class MonArrays : public ScalarWs {
protected:
    // A vector of element type t (complex: re with the matching im).
    static W* vec(uint32_t t, const std::vector<double>& re, const std::vector<double>& im = {}) {
        UW n = re.size();
        W* p = getarray(t, 1, n);
        void* d = pdata(p);
        for (UW i = 0; i < n; i++) {
            double v = re[i];
            switch (t) {
            case ET_BOOL:
                if (i % 8 == 0) static_cast<uint8_t*>(d)[i / 8] = 0;
                static_cast<uint8_t*>(d)[i / 8] |= uint8_t(int(v) << (7 - i % 8));
                break;
            case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(v); break;
            case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(v); break;
            case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(v); break;
            case ET_FLOAT: static_cast<double*>(d)[i] = v; break;
            case ET_CMPX:
                static_cast<double*>(d)[2 * i] = v;
                static_cast<double*>(d)[2 * i + 1] = im.empty() ? 0 : im[i];
                break;
            default: static_cast<BID_UINT128*>(d)[i] = binary64_to_bid128(v, BID_ROUNDING_TO_NEAREST, decstatus());
            }
        }
        return p;
    }
    // Element i of the result as a double (the real part of a complex one).
    static double at(UW i) {
        void* d = pdata(result());
        switch (rtype()) {
        case ET_BOOL: return (static_cast<uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
        case ET_INT8: return static_cast<int8_t*>(d)[i];
        case ET_INT16: return static_cast<int16_t*>(d)[i];
        case ET_INT32: return static_cast<int32_t*>(d)[i];
        case ET_FLOAT: return static_cast<double*>(d)[i];
        case ET_CMPX: return static_cast<double*>(d)[2 * i];
        default: return bid128_to_binary64(static_cast<BID_UINT128*>(d)[i], BID_ROUNDING_TO_NEAREST, decstatus());
        }
    }
    static double imat(UW i) { return rtype() == ET_CMPX ? static_cast<double*>(pdata(result()))[2 * i + 1] : 0; }
    static bool narrowestflag() { return kindword(result()) & KW_NARROWEST; }
    static void setdiv(int d) { setsv(SV_DIV, mkint(d)); }
};

struct Case {
    const char* name;
    void (*f)();
    uint32_t t;
    std::vector<double> x, xi;
    int fr;
    uint32_t want;
    std::vector<double> z, zi;
    int narrowest;   // -1: not looked at
};

// The argument carries the narrowest flag where the case looks at the result's.
TEST_F(MonArrays, ResultTypesAndValues) {
    const double e = std::numbers::e, pi = std::numbers::pi;
    const Case cases[] = {
        {"negate int8 minimum widens", negatefn, ET_INT8, {-128, 5}, {}, 645, ET_INT16, {128, -5}, {}, 1},
        {"negate int8", negatefn, ET_INT8, {-1, 0, 1}, {}, 645, ET_INT8, {1, 0, -1}, {}, 0},
        {"negate boolean", negatefn, ET_BOOL, {1, 0, 1}, {}, 645, ET_INT8, {-1, 0, -1}, {}, -1},
        {"negate int32 minimum", negatefn, ET_INT32, {-2147483648.0, 1}, {}, 645, ET_FLOAT, {2147483648.0, -1}, {}, 1},
        {"negate int32 minimum decimal", negatefn, ET_INT32, {-2147483648.0, 1}, {}, 1287, ET_DECF_BID,
         {2147483648.0, -1}, {}, 1},
        {"negate float decimal", negatefn, ET_FLOAT, {1.5, 2.5}, {}, 1287, ET_DECF_BID, {-1.5, -2.5}, {}, -1},
        {"negate decimal binary", negatefn, ET_DECF_BID, {1.5, -2.5}, {}, 645, ET_FLOAT, {-1.5, 2.5}, {}, -1},
        {"negate complex", negatefn, ET_CMPX, {1, -3}, {2, -4}, 645, ET_CMPX, {-1, 3}, {-2, 4}, -1},
        {"magnitude int16 minimum", magnitudefn, ET_INT16, {-32768, 3}, {}, 645, ET_INT32, {32768, 3}, {}, 1},
        {"magnitude complex", magnitudefn, ET_CMPX, {3, 5}, {4, 12}, 645, ET_FLOAT, {5, 13}, {}, -1},
        {"magnitude complex decimal", magnitudefn, ET_CMPX, {3, 5}, {4, 12}, 1287, ET_DECF_BID, {5, 13}, {}, -1},
        {"magnitude decimal", magnitudefn, ET_DECF_BID, {-1.5, 2}, {}, 1287, ET_DECF_BID, {1.5, 2}, {}, -1},
        {"floor to int8", floorfn, ET_FLOAT, {1.5, -1.5}, {}, 645, ET_INT8, {1, -2}, {}, 0},
        {"ceiling to int8", ceilingfn, ET_FLOAT, {1.5, -1.5}, {}, 645, ET_INT8, {2, -1}, {}, 0},
        {"round to int8", [] { scalarmonadic(15); }, ET_FLOAT, {1.5, -1.5}, {}, 645, ET_INT8, {2, -1}, {}, 0},
        {"floor to int16", floorfn, ET_FLOAT, {127.5, 128.2}, {}, 645, ET_INT16, {127, 128}, {}, 1},
        {"floor of -129 to int16", floorfn, ET_FLOAT, {-128.5, 0}, {}, 645, ET_INT16, {-129, 0}, {}, 1},
        {"floor to int32", floorfn, ET_FLOAT, {-32768.5, 0}, {}, 645, ET_INT32, {-32769, 0}, {}, 1},
        {"floor beyond int32", floorfn, ET_FLOAT, {3e9, 1.5}, {}, 645, ET_FLOAT, {3e9, 1}, {}, 1},
        {"floor beyond int32 decimal", floorfn, ET_FLOAT, {3e9, 1.5}, {}, 1287, ET_DECF_BID, {3e9, 1}, {}, 1},
        {"floor complex", floorfn, ET_CMPX, {1.5, 1.2}, {2.5, 1.3}, 645, ET_CMPX, {2, 1}, {2, 1}, -1},
        {"floor decimal binary", floorfn, ET_DECF_BID, {2.5, -2.5}, {}, 645, ET_FLOAT, {2, -3}, {}, -1},
        {"ceiling decimal", ceilingfn, ET_DECF_BID, {2.5, -2.5}, {}, 1287, ET_DECF_BID, {3, -2}, {}, -1},
        {"direction int8", directionfn, ET_INT8, {5, -7, 0}, {}, 645, ET_INT8, {1, -1, 0}, {}, 1},
        {"direction all positive", directionfn, ET_INT16, {5, 7}, {}, 645, ET_BOOL, {1, 1}, {}, -1},
        {"direction of one positive", directionfn, ET_INT32, {5}, {}, 645, ET_INT8, {1}, {}, -1},
        {"direction float", directionfn, ET_FLOAT, {2.5, -0.5, 0}, {}, 645, ET_INT8, {1, -1, 0}, {}, 0},
        {"direction decimal", directionfn, ET_DECF_BID, {2.5, -0.5, 0}, {}, 1287, ET_INT8, {1, -1, 0}, {}, 0},
        {"direction complex", directionfn, ET_CMPX, {3, 0}, {4, 0}, 645, ET_CMPX, {0.6, 0}, {0.8, 0}, -1},
        {"reciprocal int8", reciprocalfn, ET_INT8, {2, 4}, {}, 645, ET_FLOAT, {0.5, 0.25}, {}, -1},
        {"reciprocal squeezed", reciprocalfn, ET_FLOAT, {0.5, 0.25}, {}, 645, ET_INT8, {2, 4}, {}, -1},
        {"reciprocal decimal", reciprocalfn, ET_INT16, {4, -8}, {}, 1287, ET_DECF_BID, {0.25, -0.125}, {}, -1},
        {"reciprocal decimal binary", reciprocalfn, ET_DECF_BID, {4, 3}, {}, 645, ET_FLOAT, {0.25, 1 / 3.0}, {}, -1},
        {"reciprocal complex", reciprocalfn, ET_CMPX, {0, 1}, {1, 1}, 645, ET_CMPX, {0, 0.5}, {-1, -0.5}, -1},
        {"reciprocal complex squeezed", reciprocalfn, ET_CMPX, {2, 4}, {0, 0}, 645, ET_FLOAT, {0.5, 0.25}, {}, -1},
        {"not int32", notfn, ET_INT32, {0, 1, 1}, {}, 645, ET_BOOL, {1, 0, 0}, {}, 1},
        {"not float within 1e-14", notfn, ET_FLOAT, {1.00000000000001, 0}, {}, 645, ET_BOOL, {0, 1}, {}, 1},
        {"not one float", notfn, ET_FLOAT, {0}, {}, 645, ET_INT8, {1}, {}, -1},
        {"not complex", notfn, ET_CMPX, {1, 0}, {1e-20, 0}, 645, ET_BOOL, {0, 1}, {}, 1},
        {"not decimal", notfn, ET_DECF_BID, {1, 0, 1}, {}, 1287, ET_BOOL, {0, 1, 0}, {}, 1},
        {"exp boolean", expfn, ET_BOOL, {0, 1}, {}, 645, ET_FLOAT, {1, e}, {}, -1},
        {"exp boolean decimal", expfn, ET_BOOL, {0, 1}, {}, 1287, ET_DECF_BID, {1, e}, {}, -1},
        {"exp underflow", expfn, ET_INT16, {-800, 0}, {}, 645, ET_FLOAT, {0, 1}, {}, -1},
        {"exp complex", expfn, ET_CMPX, {0, 1}, {pi, 0.5}, 645, ET_CMPX, {-1, e * std::cos(0.5)}, {0, e * std::sin(0.5)}, -1},
        {"ln boolean", lnfn, ET_BOOL, {1, 1}, {}, 645, ET_BOOL, {0, 0}, {}, -1},
        {"ln negative", lnfn, ET_INT8, {-1, 1}, {}, 645, ET_CMPX, {0, 0}, {pi, 0}, -1},
        {"ln float", lnfn, ET_FLOAT, {1, e}, {}, 645, ET_FLOAT, {0, 1}, {}, -1},
        {"ln decimal binary", lnfn, ET_DECF_BID, {1, 2}, {}, 645, ET_FLOAT, {0, std::log(2.0)}, {}, -1},
        {"ln negative decimal", lnfn, ET_DECF_BID, {-1, 1}, {}, 1287, ET_CMPX, {0, 0}, {pi, 0}, -1},
        {"ln huge complex", lnfn, ET_CMPX, {1e300}, {1e300}, 645, ET_CMPX,
         {std::log(1e300) + std::log(2.0) / 2}, {pi / 4}, -1},
        {"pi times int8", pitimesfn, ET_INT8, {1, 2}, {}, 645, ET_FLOAT, {pi, 2 * pi}, {}, 1},
        {"pi times decimal", pitimesfn, ET_INT8, {1, 2}, {}, 1287, ET_DECF_BID, {pi, 2 * pi}, {}, 1},
        {"pi times boolean", pitimesfn, ET_BOOL, {0, 1}, {}, 645, ET_FLOAT, {0, pi}, {}, -1},
        {"pi times complex", pitimesfn, ET_CMPX, {1, 2}, {1, 0.5}, 645, ET_CMPX, {pi, 2 * pi}, {pi, pi / 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setfr(c.fr);
        clr();
        setr(vec(c.t, c.x, c.xi));
        W* a = P(reg(REG_RIGHT).pocket);
        if (c.narrowest >= 0 && c.t != ET_BOOL) kindword(a) |= KW_NARROWEST;
        if (squeezable(a)) kindword(a) &= ~KW_NARROWEST;   // only a true flag
        ASSERT_EQ(call(c.f), 0u);
        EXPECT_EQ(rtype(), c.want);
        ASSERT_EQ(pocketcount(result()), c.z.size());
        for (UW i = 0; i < c.z.size(); i++) {
            EXPECT_NEAR(at(i), c.z[i], 1e-15 * std::fabs(c.z[i])) << i;
            EXPECT_NEAR(imat(i), c.zi.empty() ? 0 : c.zi[i], 1e-15) << i;
        }
        if (c.narrowest >= 0) EXPECT_EQ(narrowestflag(), c.narrowest == 1);
        clearregs();
    }
}

// (function, argument type, values, float mode): the unshared argument is
// the result itself, and a shared one is left as it was.
TEST_F(MonArrays, SameTypeResultsReuseAnUnsharedArgument) {
    struct Reuse { const char* name; void (*f)(); uint32_t t; std::vector<double> x; };
    const Reuse cases[] = {
        {"negate float", negatefn, ET_FLOAT, {1.5, -2}},
        {"magnitude float", magnitudefn, ET_FLOAT, {1.5, -2}},
        {"magnitude boolean", magnitudefn, ET_BOOL, {0, 1, 0}},
        {"negate int16", negatefn, ET_INT16, {300, -5}},
        {"floor int16", floorfn, ET_INT16, {300, -5}},
        {"ceiling beyond int32", ceilingfn, ET_FLOAT, {3e9, 1.5}},
        {"direction boolean", directionfn, ET_BOOL, {1, 0}},
        {"reciprocal of ones", reciprocalfn, ET_BOOL, {1, 1}},
        {"reciprocal float", reciprocalfn, ET_FLOAT, {3, 7}},
        {"not int32", notfn, ET_INT32, {0, 1, 1, 0}},
        {"pi times float", pitimesfn, ET_FLOAT, {1.5, 2}},
    };
    for (const Reuse& c : cases) {
        SCOPED_TRACE(c.name);
        clr();
        W* p = vec(c.t, c.x);
        setr(p);
        ASSERT_EQ(call(c.f), 0u);
        EXPECT_EQ(result(), p);
        EXPECT_EQ(reg(REG_RIGHT).pocket, 0);
        clearregs();
        // Shared: a second reference in the left register.
        p = vec(c.t, c.x);
        setl(p);
        pcount(p)++;
        setr(p);
        const UW bytes = c.t == ET_BOOL ? 1 : c.x.size() * typeinfo[c.t].bytes;
        std::vector<uint8_t> before(static_cast<uint8_t*>(pdata(p)), static_cast<uint8_t*>(pdata(p)) + bytes);
        uint32_t kind = kindword(p);
        ASSERT_EQ(call(c.f), 0u);
        p = P(reg(REG_LEFT).pocket);
        EXPECT_EQ(kindword(p), kind);
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(pdata(p)), static_cast<uint8_t*>(pdata(p)) + bytes), before);
        clearregs();
    }
}

TEST_F(MonArrays, NotOfAnIntegerArrayGivesBackTheSpareWords) {
    clr();
    std::vector<double> x(100, 1);
    x[3] = 0;
    W* p = vec(ET_INT32, x);
    W words = pwords(p);
    setr(p);
    ASSERT_EQ(call(notfn), 0u);
    ASSERT_EQ(result(), p);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_LT(pwords(p), words);
    EXPECT_EQ(at(3), 1);
    EXPECT_EQ(at(4), 0);
}

TEST_F(MonArrays, Errors) {
    struct Err { const char* name; void (*f)(); uint32_t t; std::vector<double> x, xi; int fr, div; uint32_t err; int msg; };
    const Err cases[] = {
        {"reciprocal of boolean zero", reciprocalfn, ET_BOOL, {1, 0}, {}, 645, 0, ERR_DOMAIN, 1},
        {"reciprocal of zero", reciprocalfn, ET_INT8, {2, 0}, {}, 645, 0, ERR_DOMAIN, 1},
        {"reciprocal of decimal zero", reciprocalfn, ET_INT8, {2, 0}, {}, 1287, 0, ERR_DOMAIN, 1},
        {"reciprocal of complex zero", reciprocalfn, ET_CMPX, {0, 1}, {0, 1}, 645, 0, ERR_DOMAIN, 0},
        {"not of 2", notfn, ET_INT8, {0, 2}, {}, 645, 0, ERR_DOMAIN, 0},
        {"not of 0.5", notfn, ET_FLOAT, {0.5, 1}, {}, 645, 0, ERR_DOMAIN, 0},
        {"not of complex", notfn, ET_CMPX, {1, 0}, {0.5, 0}, 645, 0, ERR_DOMAIN, 0},
        {"exp beyond float64", expfn, ET_INT16, {710, 0}, {}, 645, 0, ERR_DOMAIN, 0},
        {"exp beyond decimal", expfn, ET_INT16, {1, 20000}, {}, 1287, 0, ERR_DOMAIN, 0},
        {"exp huge imaginary", expfn, ET_CMPX, {0, 1}, {1e20, 1}, 645, 0, ERR_DOMAIN, 0},
        {"ln of zero", lnfn, ET_INT8, {3, 0}, {}, 645, 0, ERR_DOMAIN, 0},
        {"ln of float zero", lnfn, ET_FLOAT, {0, 0.5}, {}, 645, 0, ERR_DOMAIN, 0},
        {"ln of boolean zero", lnfn, ET_BOOL, {1, 0}, {}, 645, 0, ERR_DOMAIN, 0},
        {"ln of complex zero", lnfn, ET_INT8, {-1, 0}, {}, 645, 0, ERR_DOMAIN, 0},
        {"ln of decimal zero", lnfn, ET_INT8, {2, 0}, {}, 1287, 0, ERR_DOMAIN, 0},
        {"pi times overflow", pitimesfn, ET_FLOAT, {1e308, 1}, {}, 645, 0, ERR_DOMAIN, 0},
        {"pi times complex overflow decimal", pitimesfn, ET_CMPX, {1e308, 1}, {1, 1}, 1287, 0, ERR_DOMAIN, 0},
        {"magnitude overflow", magnitudefn, ET_CMPX, {1.5e308, 1}, {1.5e308, 1}, 645, 0, ERR_DOMAIN, 0},
    };
    for (const Err& c : cases) {
        SCOPED_TRACE(c.name);
        setfr(c.fr);
        setdiv(c.div);
        clr();
        setr(vec(c.t, c.x, c.xi));
        EXPECT_EQ(call(c.f), c.err);
        if (c.err) EXPECT_EQ(lasterr.msgno, c.msg);
        clearregs();
    }
}

TEST_F(MonArrays, DivisionModeOneGivesZeros) {
    setdiv(1);
    for (int fr : {645, 1287}) {
        setfr(fr);
        clr();
        W* p = vec(ET_BOOL, {1, 0});
        setr(p);
        ASSERT_EQ(call(reciprocalfn), 0u);
        EXPECT_EQ(result(), p);
        clearregs();
        setr(vec(ET_INT16, {0, 2}));
        ASSERT_EQ(call(reciprocalfn), 0u);
        EXPECT_EQ(at(0), 0);
        EXPECT_EQ(at(1), 0.5);
        clearregs();
        setr(vec(ET_CMPX, {0, 0}, {0, 1}));
        ASSERT_EQ(call(reciprocalfn), 0u);
        EXPECT_EQ(at(0), 0);
        EXPECT_EQ(imat(1), -1);
        clearregs();
    }
}

TEST_F(MonArrays, LogarithmRefusesComplexResultsWhenAskedTo) {
    int saved = complexv12;
    complexv12 = 1;
    clr();
    setr(vec(ET_INT8, {-1, 1}));
    EXPECT_EQ(call(lnfn), uint32_t(ERR_DOMAIN));
    clearregs();
    setr(vec(ET_INT8, {2, 1}));
    EXPECT_EQ(call(lnfn), 0u);
    complexv12 = saved;
}

// e to the π times: exact on the multiples of i/2.
TEST_F(MonArrays, ExpPiTimes) {
    struct E { std::vector<double> re, im; uint32_t want; std::vector<double> z, zi; };
    const E cases[] = {
        {{0, 0}, {1, 2}, ET_INT8, {-1, 1}, {}},
        {{0, 0}, {0.5, -0.5}, ET_CMPX, {0, 0}, {1, -1}},
        {{1, 0}, {0, 3}, ET_FLOAT, {std::exp(std::numbers::pi), -1}, {}},
    };
    for (const E& c : cases) {
        clr();
        setr(vec(ET_CMPX, c.re, c.im));
        ASSERT_EQ(call([] { scalarmonadic(13); }), 0u);
        EXPECT_EQ(rtype(), c.want);
        for (UW i = 0; i < c.z.size(); i++) {
            EXPECT_NEAR(at(i), c.z[i], 1e-15 * std::fabs(c.z[i]));
            EXPECT_EQ(imat(i), c.zi.empty() ? 0 : c.zi[i]);
        }
        clearregs();
    }
}

}  // namespace
