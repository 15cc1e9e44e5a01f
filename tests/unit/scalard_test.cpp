// The dyadic scalar functions on arrays: one table of cases, each run through
// every path that takes it (the vector driver, the descriptor path with its
// element loop and with its whole-array loop, the parallel chunks) under the
// float and division modes it names, with the same values, errors and types.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "kernels/firsthit.h"
#include "memory/memory.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "numeric/bid.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "operators/parallel.h"
#include "scalar/arith.h"
#include "scalar/scalfast.h"
#include "state/space.h"
#include "state/util.h"
#include "wsfixture.h"

// The vector driver (scalar/scald.cpp).
bool scaldyadic(int code);

namespace {

// An argument: element type, shape (empty: a scalar) and values (complex:
// real and imaginary in turn).
struct Arg {
    uint32_t type;
    std::vector<UW> shape;
    std::vector<double> v;
};
Arg S(uint32_t t, double x) { return {t, {}, {x}}; }
Arg M(uint32_t t, std::vector<UW> shape, std::vector<double> x) { return {t, shape, x}; }
Arg V(uint32_t t, std::vector<double> x) {
    UW n = t == ET_CMPX ? x.size() / 2 : x.size();
    return {t, {n}, x};
}

enum Modes { FR645 = 1, FR1287 = 2, DIV0 = 4, DIV1 = 8, ALL = 15 };

struct Case {
    const char* name;
    int code;
    Arg l, r;
    int modes;
    uint32_t err;                 // 0: the result below
    uint32_t type;                // 0: any
    std::vector<double> want;     // complex: pairs
};

const uint32_t B = ET_BOOL, I8 = ET_INT8, I16 = ET_INT16, I32 = ET_INT32, F = ET_FLOAT, C = ET_CMPX,
               D = ET_DECF_BID, CH = ET_WCHAR8;
const int F0 = FR645 | DIV0 | DIV1, F1 = FR1287 | DIV0 | DIV1;

const Case cases[] = {
    {"Int8PlusOverflowsIntoInt16", 2, V(I8, {100, 100}), V(I8, {100, 100}), ALL, 0, I16, {200, 200}},
    {"Int32PlusOverflowsIntoFloat", 2, V(I32, {2147483647, 1}), S(I32, 1), F0, 0, F, {2147483648.0, 2}},
    {"Int32PlusOverflowsIntoDecimal", 2, V(I32, {2147483647, 1}), S(I32, 1), F1, 0, D, {2147483648.0, 2}},
    {"MinusKeepsInt32", 3, S(I32, 10), V(I32, {1, 2, 3}), ALL, 0, I32, {9, 8, 7}},
    {"MinusOfMostNegative", 3, V(I32, {-2147483647, 5}), S(I32, 2), F0, 0, F, {-2147483649.0, 3}},
    {"TimesInt32Decimal", 4, V(I32, {2147483647, 2147483647}), S(I32, 2147483647), F1, 0, D,
     {4611686014132420609.0, 4611686014132420609.0}},
    {"TimesInt32Float", 4, V(I32, {2147483647, 2}), S(I32, 2147483647), F0, 0, F,
     {4611686014132420609.0, 4294967294.0}},
    {"TimesFloatOverflow", 4, V(F, {1e300, 1}), V(F, {1e300, 1}), F0, ERR_DOMAIN, 0, {}},
    {"BooleanTimes", 4, V(B, {1, 0, 1}), S(I8, 5), ALL, 0, 0, {5, 0, 5}},
    {"DivideExact", 5, V(I32, {6, -9}), S(I32, 3), ALL, 0, I32, {2, -3}},
    {"DivideMostNegativeByMinusOne", 5, V(I32, {5, -2147483648.0}), S(I32, -1), F0, 0, F, {-5, 2147483648.0}},
    {"DivideZeroByZero", 5, V(I8, {0, 9}), V(I8, {0, 4}), FR645 | DIV0, 0, F, {1, 2.25}},
    {"DivideZeroByZeroDiv1", 5, V(I8, {0, 9}), V(I8, {0, 4}), FR645 | DIV1, 0, F, {0, 2.25}},
    {"DivideByZero", 5, V(I8, {5, 0}), V(I8, {0, 0}), FR645 | FR1287 | DIV0, ERR_DOMAIN, 0, {}},
    {"DivideByZeroDiv1", 5, V(I8, {5, 0}), V(I8, {0, 0}), FR645 | FR1287 | DIV1, 0, I32, {0, 0}},
    {"DivideFloatByZero", 5, V(F, {1.5, 1}), V(F, {0, 1}), FR645 | DIV0, ERR_DOMAIN, 0, {}},
    {"DivideFloatByZeroDiv1", 5, V(F, {1.5, 1}), V(F, {0, 1}), FR645 | DIV1, 0, F, {0, 1}},
    {"DivideInexact", 5, V(I8, {7, 1}), S(I8, 2), FR645 | DIV0 | DIV1, 0, F, {3.5, 0.5}},
    {"DecimalDivide", 5, V(I8, {7, 1}), S(I8, 2), FR1287 | DIV0 | DIV1, 0, D, {3.5, 0.5}},
    {"DecimalDivideZeroByZero", 5, V(D, {0, 1}), V(D, {0, 4}), FR1287 | DIV0, 0, D, {1, 0.25}},
    {"DecimalDivideByZero", 5, V(D, {5, 1}), V(D, {0, 4}), FR1287 | DIV0, ERR_DOMAIN, 0, {}},
    {"DecimalDivideByZeroDiv1", 5, V(D, {5, 1}), V(D, {0, 4}), FR1287 | DIV1, 0, D, {0, 0.25}},
    {"BooleanMax", 6, V(B, {1, 0, 1}), S(I8, 3), ALL, 0, I8, {3, 3, 3}},
    {"FloatMin", 7, V(F, {1.5, -2}), V(I8, {1, 1}), F0, 0, F, {1, -2}},
    {"ResidueBoolean", 10, V(B, {1, 0, 1}), V(I8, {5, 6, 7}), ALL, 0, I8, {0, 6, 0}},
    {"ResidueNegative", 10, V(I8, {-3, 3, 0}), V(I8, {-7, -7, 5}), ALL, 0, I8, {-1, 2, 5}},
    {"ResidueMinusOne", 10, S(I8, -1), V(I32, {-2147483648.0, 7}), ALL, 0, I32, {0, 0}},
    {"ResidueTolerant", 10, S(F, 0.1), V(F, {0.3, -0.3}), F0, 0, F, {0, 0}},
    {"ResidueFloat", 10, S(F, 0.5), V(F, {1.75, -1.75}), F0, 0, F, {0.25, 0.25}},
    {"GcdIntegers", 15, V(I8, {0, 1, 12}), V(I8, {-5, -5, 18}), ALL, 0, I32, {5, 1, 6}},
    {"GcdFloats", 15, V(I8, {0, 1}), V(F, {2.5, 2.5}), F0, 0, F, {2.5, 0.5}},
    {"GcdHalves", 15, V(F, {0.5, 3}), V(F, {0.75, 1.5}), F0, 0, F, {0.25, 1.5}},
    {"LcmIntegers", 16, V(I8, {4, 0}), V(I8, {6, 5}), ALL, 0, I32, {12, 0}},
    {"LcmOverflowsIntoFloat", 16, V(I32, {65536, 2}), V(I32, {65537, 3}), ALL, 0, F, {4295032832.0, 6}},
    {"PowerIntegerExponent", 8, V(I8, {3, 4}), S(I8, 2), F0, 0, 0, {9, 16}},
    {"PowerNegativeExponentOfZero", 8, V(B, {0, 1}), S(I8, -1), F0, ERR_DOMAIN, 0, {}},
    {"CircleReal", 12, V(I8, {1, 2, 9, 10, 12}), V(F, {0.5, 0.5, -3, -3, -3}), F0, 0, F,
     {std::sin(0.5), std::cos(0.5), -3, 3, std::acos(-1.0)}},
    {"CircleHandsOverToComplex", 12, V(I8, {0, 1}), V(F, {2, 0.5}), F0, 0, C, {0, std::sqrt(3.0), std::sin(0.5), 0}},
    {"CircleOfComplex", 12, V(I8, {9, 11, -11}), V(C, {2, 3, 2, 3, 2, 3}), ALL, 0, C, {2, 0, 3, 0, -3, 2}},
    {"CircleOutOfRange", 12, V(I8, {9, 13}), V(F, {1, 1}), ALL, ERR_DOMAIN, 0, {}},
    {"CircleDecimalRoots", 12, V(I8, {4, -4, 9}), V(D, {0, 1, 0.5}), F1, 0, D, {1, 0, 0.5}},
    {"LogReal", 9, V(I8, {2, 10, 3}), V(F, {8, 1000, 3}), F0, 0, F,
     {std::log(8.0) / std::log(2.0), std::log(1000.0) / std::log(10.0), 1}},
    {"LogOfNegativeIsComplex", 9, V(I8, {2, 2}), V(I8, {-8, 8}), F0, 0, C,
     {std::log(8.0) / std::log(2.0), std::acos(-1.0) / std::log(2.0), std::log(8.0) / std::log(2.0), 0}},
    {"LogBaseOne", 9, V(I8, {2, 1}), V(I8, {4, 5}), F0, ERR_DOMAIN, 0, {}},
    {"LessInt", 19, V(I8, {1, 2, 3}), S(I8, 2), ALL, 0, B, {1, 0, 0}},
    {"EqualTolerant", 21, V(F, {1, 2, 3}), V(F, {1 + 1e-15, 2 + 2e-15, 3 + 3e-15}), F0, 0, B, {1, 1, 1}},
    {"EqualBooleanNumber", 21, V(B, {1, 0, 1}), S(I8, 2), ALL, 0, B, {0, 0, 0}},
    {"EqualCharsNumbers", 21, V(CH, {'a', 'b', 'c'}), V(I8, {1, 2, 3}), ALL, 0, B, {0, 0, 0}},
    {"NotEqualCharsNumbers", 24, V(I8, {1, 2, 3}), V(CH, {'a', 'b', 'c'}), ALL, 0, B, {1, 1, 1}},
    {"NotEqualChars", 24, V(CH, {'a', 'b', 'c'}), V(CH, {'a', 'b', 'd'}), ALL, 0, B, {0, 0, 1}},
    {"EqualComplex", 21, V(C, {1, 2, 1, 0}), V(C, {1, 2, 1, 1}), ALL, 0, B, {1, 0}},
    {"ComplexPlus", 2, V(C, {1, 1, 2, 2}), V(C, {1, 1, 1, -2}), ALL, 0, C, {2, 2, 3, 0}},
    {"ComplexTimes", 4, V(C, {1, 1, 2, 0.5}), V(C, {1, -1, 2, 2}), ALL, 0, C, {2, 0, 3, 5}},
    {"ComplexDivide", 5, V(C, {2, 2, 0, 1}), V(C, {1, 1, 1, 1}), ALL, 0, C, {2, 0, 0.5, 0.5}},
    {"ComplexZeroByZero", 5, V(C, {0, 0, 1, 0}), V(C, {0, 0, 1, 1}), FR645 | FR1287 | DIV0, 0, C, {1, 0, 0.5, -0.5}},
    {"ComplexDivideByZero", 5, V(C, {1, 1, 2, 2}), V(C, {0, 0, 1, 1}), FR645 | FR1287 | DIV0, ERR_DOMAIN, 0, {}},
    {"ComplexDivideByZeroDiv1", 5, V(C, {1, 1, 2, 2}), V(C, {0, 0, 1, 1}), FR645 | FR1287 | DIV1, 0, C,
     {0, 0, 2, 0}},
    {"ComplexResidue", 10, V(C, {1, 1, 2, 2, 0, 0}), V(C, {3, 1, 5, 5, 3, 1}), ALL, 0, C, {0, 0, 1, 1, 3, 1}},
    {"ComplexGcd", 15, V(C, {4, 2, 1.5, 0.5, 0, 0}), V(C, {6, 3, 0.5, 1.5, 0, 0}), ALL, 0, C,
     {2, 1, 0.5, 0.5, 0, 0}},
    {"ComplexGcdOutOfRange", 15, V(C, {1e300, 1e300}), V(C, {1, 0}), ALL, ERR_DOMAIN, 0, {}},
    {"ComplexLcm", 16, V(C, {2, 1, 1, 1}), V(C, {1, -2, 0, 0}), ALL, 0, C, {1, -2, 0, 0}},
    {"DecimalPlus", 2, V(D, {0.1, 1}), V(F, {0.2, 2}), F1, 0, D, {0.3, 3}},
    {"DecimalLessTolerant", 19, V(D, {1, 2}), V(D, {2, 2}), F1, 0, B, {1, 0}},
    {"GcdDecimal", 15, V(D, {0.5, 12}), V(D, {0.75, 18}), F1, 0, D, {0.25, 6}},
    {"NorOnBooleans", 17, V(B, {1, 0, 0}), V(B, {0, 0, 1}), ALL, 0, B, {0, 1, 0}},
    {"NorRefusesTwo", 17, V(I8, {1, 2}), V(B, {0, 0}), ALL, ERR_DOMAIN, 0, {}},
    {"CharPlusRefused", 2, V(CH, {'a', 'b'}), V(I8, {1, 1}), ALL, ERR_DOMAIN, 0, {}},
    {"MatrixExtendsItsOneElement", 2, V(I8, {1, 2, 3}), M(I8, {1, 1}, {10}), ALL, 0, I16, {11, 12, 13}},
    {"OneElementPlus", 2, V(I8, {100}), M(I8, {1, 1}, {100}), ALL, 0, 0, {200}},
    {"OneElementTimesIntoFloat", 4, V(I32, {2147483647}), V(I32, {2147483647}), F0, 0, F, {4611686014132420609.0}},
    {"OneElementTimesIntoDecimal", 4, V(I32, {2147483647}), V(I32, {2147483647}), F1, 0, D,
     {4611686014132420609.0}},
    {"OneElementDivideInexact", 5, V(I8, {7}), V(I8, {2}), F0, 0, F, {3.5}},
    {"OneElementDivideMostNegative", 5, V(I32, {-2147483648.0}), V(I8, {-1}), F0, 0, F, {2147483648.0}},
    {"OneElementDivideByZero", 5, V(I8, {5}), V(I8, {0}), FR645 | FR1287 | DIV0, ERR_DOMAIN, 0, {}},
    {"OneElementZeroByZero", 5, V(I8, {0}), V(B, {0}), FR645 | FR1287 | DIV0, 0, 0, {1}},
    {"OneElementDivideByZeroDiv1", 5, V(I8, {5}), V(I8, {0}), FR645 | FR1287 | DIV1, 0, 0, {0}},
    {"OneElementFloatByZero", 5, V(F, {1.5}), V(F, {0}), FR645 | DIV0, ERR_DOMAIN, 0, {}},
    {"OneElementTinyByZero", 5, V(F, {1e-20}), V(F, {0}), FR645 | DIV0, 0, 0, {1}},
    {"OneElementFloatOverflow", 4, V(F, {1e300}), V(F, {1e300}), F0, ERR_DOMAIN, 0, {}},
    {"OneElementResidue", 10, V(I8, {-3}), V(I8, {-7}), ALL, 0, 0, {-1}},
    {"OneElementResidueOfMostNegative", 10, V(I8, {-1}), V(I32, {-2147483648.0}), ALL, 0, 0, {0}},
    {"OneElementGcdOfMostNegatives", 15, V(I32, {-2147483648.0}), V(I32, {-2147483648.0}), F0, 0, F, {2147483648.0}},
    {"OneElementLcm", 16, V(I8, {4}), V(I8, {-6}), ALL, 0, 0, {-12}},
    {"OneElementMax", 6, V(F, {1.5}), V(I8, {2}), F0, 0, 0, {2}},
    {"OneElementEqualTolerant", 21, V(F, {1}), V(F, {1 + 1e-15}), F0, 0, 0, {1}},
    {"OneElementLessExact", 19, V(I32, {-5}), V(B, {1}), ALL, 0, 0, {1}},
    {"RankError", 2, M(I8, {2, 1}, {1, 2}), V(I8, {1, 2}), ALL, ERR_RANK, 0, {}},
    {"LengthError", 2, V(I8, {1, 2}), V(I8, {1, 2, 3}), ALL, ERR_LENGTH, 0, {}},
    // one number with an array: results that need no arithmetic (the
    // descriptor path's types may be wider; the driver's are in the rewrites)
    {"Int8MaxAboveItsRange", 6, V(I8, {1, -5}), S(I16, 200), ALL, 0, I16, {200, 200}},
    {"Int8MinAboveItsRange", 7, V(I8, {1, -5}), S(I16, 200), ALL, 0, 0, {1, -5}},
    {"Int16MaxBelowItsRange", 6, S(I32, -40000), V(I16, {300, -5}), ALL, 0, 0, {300, -5}},
    {"Int16MinBelowItsRange", 7, V(I16, {300, -5}), S(I32, -40000), ALL, 0, I32, {-40000, -40000}},
    {"Int8MaxAtItsLimit", 6, V(I8, {1, -128}), S(I8, 127), ALL, 0, I8, {127, 127}},
    {"Int8MaxInsideItsRange", 6, V(I8, {1, -128}), S(I16, 126), ALL, 0, I16, {126, 126}},
    {"Int8MinIntegralFloat", 7, V(I8, {1, -5}), S(F, -200), ALL, 0, 0, {-200, -200}},
    {"Int32MaxFloatBeyondItsRange", 6, V(I32, {70000, -5}), S(F, 1e10), ALL, 0, 0, {1e10, 1e10}},
    {"Int32MinFloatBeyondItsRange", 7, V(I32, {70000, -5}), S(F, 1e10), ALL, 0, 0, {70000, -5}},
    {"Int16PlusZero", 2, V(I16, {300, -5}), S(I8, 0), ALL, 0, 0, {300, -5}},
    {"ZeroPlusFloat", 2, S(I8, 0), V(F, {1.5, -2.5}), F0, 0, F, {1.5, -2.5}},
    {"FloatMinusZero", 3, V(F, {1.5, -2.5}), S(I8, 0), F0, 0, F, {1.5, -2.5}},
    {"ZeroMinusInt16Negates", 3, S(I8, 0), V(I16, {300, -5}), ALL, 0, 0, {-300, 5}},
    {"Int32TimesOne", 4, V(I32, {70000, -5}), S(I8, 1), ALL, 0, I32, {70000, -5}},
    {"FloatTimesZero", 4, V(F, {1.5, -2.5}), S(I8, 0), F0, 0, 0, {0, 0}},
    {"FloatOverOne", 5, V(F, {1.5, -2.5}), S(I8, 1), F0, 0, F, {1.5, -2.5}},
    {"OneOverInt16Divides", 5, S(I8, 1), V(I16, {4, -2}), F0, 0, F, {0.25, -0.5}},
};

// How a case is run.
enum Path { DRIVER, ELEMENT, WHOLE, PARALLEL };
const char* pathnames[] = {"driver", "element loop", "whole-array loop", "parallel chunks"};

class ScalarDyadic : public FreshWs {
protected:
    void SetUp() override {
        FreshWs::SetUp();
        if (!scaltables.b.records) scalar_tablesinit();
        savedthreads = par_threads;
        savedmin = par_minlen;
    }
    void TearDown() override {
        scald_declineall = 0;
        par_threads = savedthreads;
        par_minlen = savedmin;
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
        FreshWs::TearDown();
    }

    static void setsv(int k, W v) {
        W* slot = static_cast<W*>(pdata(P(stateentry(SE_SYSVARS)))) + k;
        W old = *slot;
        *slot = v;
        if (isref(old)) _relpref(&old);
    }

    // The argument, each element repeated rep times, into register slot.
    static void build(int slot, const Arg& a, UW rep) {
        UW n = a.type == ET_CMPX ? a.v.size() / 2 : a.v.size();
        if (n == 1) rep = 1;   // a one-element argument stays one
        bool scalar = a.shape.empty();
        uint32_t rank = uint32_t(a.shape.size());
        W* p = getarray(a.type, rank, scalar ? 1 : n * rep);
        reg(slot).pocket = A(p);
        for (uint32_t i = 0; i < rank; i++) pshape(p)[i] = a.shape[i] * (i ? 1 : rep);
        uint8_t* d = static_cast<uint8_t*>(pdata(p));
        for (UW k = 0; k < (scalar ? 1 : n * rep); k++) {
            UW i = k % n;
            double x = a.v[a.type == ET_CMPX ? 2 * i : i];
            switch (a.type) {
            case ET_BOOL:
                if (x != 0) d[k / 8] |= uint8_t(0x80 >> (k % 8));
                else d[k / 8] &= uint8_t(~(0x80 >> (k % 8)));
                break;
            case ET_INT8: reinterpret_cast<int8_t*>(d)[k] = int8_t(x); break;
            case ET_INT16: reinterpret_cast<int16_t*>(d)[k] = int16_t(x); break;
            case ET_INT32: reinterpret_cast<int32_t*>(d)[k] = int32_t(x); break;
            case ET_FLOAT: reinterpret_cast<double*>(d)[k] = x; break;
            case ET_WCHAR8: d[k] = uint8_t(x); break;
            case ET_CMPX:
                reinterpret_cast<double*>(d)[2 * k] = x;
                reinterpret_cast<double*>(d)[2 * k + 1] = a.v[2 * i + 1];
                break;
            case ET_DECF_BID: {
                Decimal128 v = dbltodec(x);
                std::memcpy(d + 16 * k, &v, 16);
                break;
            }
            }
        }
    }

    // Element k of the result as a double (complex: part part).
    static double element(W* z, UW k, int part) {
        const uint8_t* d = static_cast<const uint8_t*>(pdata(z));
        switch (ptype(z)) {
        case ET_BOOL: return (d[k / 8] >> (7 - k % 8)) & 1;
        case ET_INT8: return reinterpret_cast<const int8_t*>(d)[k];
        case ET_INT16: return reinterpret_cast<const int16_t*>(d)[k];
        case ET_INT32: return reinterpret_cast<const int32_t*>(d)[k];
        case ET_FLOAT: return reinterpret_cast<const double*>(d)[k];
        case ET_CMPX: return reinterpret_cast<const double*>(d)[2 * k + part];
        case ET_DECF_BID: {
            Decimal128 v;
            std::memcpy(&v, d + 16 * k, 16);
            return bid128_to_binary64(v, BID_ROUNDING_TO_NEAREST, decstatus());
        }
        }
        ADD_FAILURE() << "result type " << ptype(z);
        return 0;
    }

    void runcase(const Case& c, Path path, int fr, int div) {
        SCOPED_TRACE(std::string(c.name) + " by the " + pathnames[path] + ", FR " + std::to_string(fr) +
                     ", DIV " + std::to_string(div));
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
        setsv(SV_FR, A(mkint(fr)));
        setsv(SV_DIV, A(mkint(div)));
        setsv(SV_CT, A(mkfloat(1e-14)));
        UW rep = path >= WHOLE ? 8 : 1;
        build(REG_LEFT, c.l, rep);
        build(REG_RIGHT, c.r, rep);
        scald_declineall = path != DRIVER;
        par_threads = path == PARALLEL ? 4 : 1;
        par_minlen = path == PARALLEL ? 1 : 32768;
        uint32_t e = apl_catch([&] { scalardyadic(c.code); });
        scald_declineall = 0;
        ASSERT_EQ(e, c.err);
        if (e) return;
        W* z = P(reg(REG_RESULT).pocket);
        if (c.type) {
            EXPECT_EQ(ptype(z), c.type);
        }
        bool cx = ptype(z) == ET_CMPX;
        UW n = cx ? c.want.size() / 2 : c.want.size();
        ASSERT_EQ(pocketcount(z), n * rep);
        for (UW k = 0; k < n * rep; k++) {
            UW i = k % n;
            EXPECT_EQ(element(z, k, 0), c.want[cx ? 2 * i : i]) << "element " << k;
            if (cx) {
                EXPECT_EQ(element(z, k, 1), c.want[2 * i + 1]) << "element " << k;
            }
        }
    }

    int32_t savedthreads;
    uint64_t savedmin;
};

class ScalarDyadicCases : public ScalarDyadic, public testing::WithParamInterface<Case> {};

TEST_P(ScalarDyadicCases, SameOnEveryPath) {
    const Case& c = GetParam();
    // The whole-array paths repeat an argument of more than one element.
    auto many = [](const Arg& a) {
        UW n = 1;
        for (UW k : a.shape) n *= k;
        return n > 1;
    };
    bool extendable = many(c.l) || many(c.r);
    for (int fr : {645, 1287}) {
        if (!(c.modes & (fr == 645 ? FR645 : FR1287))) continue;
        for (int div : {0, 1}) {
            if (!(c.modes & (div ? DIV1 : DIV0))) continue;
            for (Path p : {DRIVER, ELEMENT, WHOLE, PARALLEL}) {
                if (p >= WHOLE && !extendable) continue;
                runcase(c, p, fr, div);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScalarDyadicCases, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });


// The vector driver's rewrites (a boolean array with one element of another
// type, comparisons with one scalar, small powers, a boolean with integers
// under ÷): the driver takes each case itself, and its values and errors are
// those of the descriptor path.  A shared side is the interpreter's shared
// boolean scalar of that value.
struct Rewrite {
    const char* name;
    int code;
    Arg l, r;
    int shared;   // 0 none, 1 the left, 2 the right is the shared scalar of its value
    int div;
    uint32_t type = 0;   // the driver's result type (0: any)
};

const Rewrite rewrites[] = {
    {"BooleanTimesScalar", 4, V(B, {1, 0, 1, 1}), S(I8, 5), 0, 0},
    {"ScalarTimesBoolean", 4, S(I16, 300), V(B, {1, 0, 1, 1}), 0, 0},
    {"BooleanMaxScalar", 6, V(B, {1, 0, 1}), S(I8, 3), 0, 0},
    {"BooleanMinNegative", 7, V(B, {1, 0, 1}), S(I8, -3), 0, 0},
    {"BooleanPlusComplex", 2, V(B, {1, 0, 1}), Arg{C, {}, {2, 1}}, 0, 0},
    {"BooleanPowerFraction", 8, V(B, {1, 0, 1}), S(F, 2.5), 0, 0},
    {"CircleOfBoolean", 12, S(I8, 2), V(B, {1, 0, 1}), 0, 0},
    {"BooleanLessScalar", 19, V(B, {1, 0, 1}), S(I8, 5), 0, 0},
    {"ZerosOverZero", 5, V(B, {0, 0, 0}), S(F, 0), 0, 0},
    {"OnesOverZeroIsAnError", 5, V(B, {0, 1, 0}), S(F, 0), 0, 0},
    {"Int8LessFloat", 19, V(I8, {1, 2, 3, -4}), S(F, 2.5), 0, 0},
    {"FloatAtLeastInt16", 22, S(F, 2.5), V(I16, {1000, 2, 3, -4}), 0, 0},
    {"Int32EqualInt8", 21, V(I32, {100000, 7, 7}), S(I8, 7), 0, 0},
    {"FloatEqualTolerant", 21, V(F, {1, 1 + 1e-15, 1.1}), S(F, 1), 0, 0},
    {"CharsNotEqual", 24, V(CH, {'a', 'b', 'c'}), S(CH, 'b'), 0, 0},
    {"CharNotEqualChars", 24, S(CH, 'b'), V(CH, {'a', 'b', 'c'}), 0, 0},
    {"PowerZero", 8, V(I8, {0, 2, -3}), S(I8, 0), 0, 0},
    {"PowerOne", 8, V(F, {0.5, 2, -3}), S(I8, 1), 0, 0},
    {"PowerTwo", 8, V(I16, {300, 2, -3}), S(I8, 2), 0, 0},
    {"PowerHalf", 8, V(I8, {0, 4, 9, 2}), S(F, 0.5), 0, 0},
    {"PowerMinusOne", 8, V(I8, {2, 4, -8}), S(I8, -1), 0, 0},
    {"PowerMinusHalf", 8, V(F, {4, 0.25}), S(F, -0.5), 0, 0},
    {"PowerMinusThree", 8, V(I8, {1, 2, -2}), S(I8, -3), 0, 0},
    {"BooleanPowerTwo", 8, V(B, {1, 0, 1}), S(I8, 2), 0, 0},
    {"BooleanPowerMinusOne", 8, V(B, {1, 1, 1}), S(I8, -1), 0, 0},
    {"BooleanZeroPowerMinusOne", 8, V(B, {1, 0, 1}), S(I8, -1), 0, 0},
    {"ZeroPowerMinusOne", 8, V(I8, {0, 2}), S(I8, -1), 0, 0},
    {"BooleanOverInt8", 5, V(B, {0, 1, 1}), V(I8, {0, 2, 4}), 0, 0},
    {"BooleanOverInt8Div1", 5, V(B, {0, 1, 1}), V(I8, {0, 2, 4}), 0, 1},
    {"OneOverZeroDivisor", 5, V(B, {1, 1, 0}), V(I8, {0, 2, 4}), 0, 0},
    {"OneOverZeroDivisorDiv1", 5, V(B, {1, 1, 0}), V(I32, {0, 2, 70000}), 0, 1},
    {"SharedOneOverInt16", 5, S(I8, 1), V(I16, {1000, 2, 4}), 1, 0},
    {"SharedZeroOverInt8", 5, S(I8, 0), V(I8, {0, 2, 4}), 1, 0},
    {"Int8OverBoolean", 5, V(I8, {2, 3, 0}), V(B, {1, 1, 0}), 0, 0},
    {"Int8OverBooleanZero", 5, V(I8, {2, 3, 4}), V(B, {1, 1, 0}), 0, 0},
    {"Int8OverBooleanDiv1", 5, V(I8, {2, 3, 4}), V(B, {1, 1, 0}), 0, 1},
    {"Int32OverSharedZero", 5, V(I32, {0, 0, 0}), S(I8, 0), 2, 0},
    {"Int32OverSharedOne", 5, V(I32, {70000, 0, -5}), S(I8, 1), 2, 0},
    {"Int8OverBooleanArray", 5, S(I8, 6), V(B, {1, 1, 1}), 0, 0},
    {"Int8OverBooleanZeroDivisor", 5, S(I8, 6), V(B, {1, 1, 0}), 0, 0},
    {"Int8OverBooleanZeroDivisorDiv1", 5, S(I8, 6), V(B, {1, 1, 0}), 0, 1},
    {"BooleanTimesInt16", 4, V(B, {1, 0, 1, 1}), V(I16, {300, -2, 7, 8}), 0, 0},
    {"SharedZeroTimesInt32", 4, S(I8, 0), V(I32, {70000, 2, 3}), 1, 0},
    {"Int16TimesSharedOne", 4, V(I16, {300, 2, 3}), S(I8, 1), 2, 0},
    {"BooleanAndScalar", 16, V(B, {1, 0, 1}), S(I8, -5), 0, 0},
    {"Int8AndBoolean", 16, V(I8, {-5, 6, 7, 8}), V(B, {1, 0, 1, 1}), 0, 0},
    {"BooleanMinAboveOne", 7, V(B, {1, 0, 1}), S(I16, 300), 0, 0},
    {"NegativeMaxBoolean", 6, S(I8, -3), V(B, {1, 0, 1}), 0, 0},
    {"NegativeMinBoolean", 7, S(I32, -70000), V(B, {1, 0, 1}), 0, 0},
    {"BooleanPowerInt8", 8, V(B, {1, 0, 1, 0}), V(I8, {-1, 0, 2, 3}), 0, 0},
    {"BooleanZeroPowerNegative", 8, V(B, {0, 1, 1}), V(I8, {-1, 2, 3}), 0, 0},
    {"SharedZeroPowerInt8", 8, S(I8, 0), V(I8, {0, 2, 3}), 1, 0},
    {"SharedZeroPowerNegative", 8, S(I8, 0), V(I8, {0, -2, 3}), 1, 0},
    {"Int8PowerBoolean", 8, V(I8, {5, -3, 7}), V(B, {1, 0, 1}), 0, 0},
    {"ScalarPowerBoolean", 8, S(I16, 300), V(B, {1, 0, 1}), 0, 0},
    {"Int32PowerSharedOne", 8, V(I32, {70000, 2}), S(I8, 1), 2, 0},
    {"Int8LogBoolean", 9, V(I8, {2, 3, 0, 1}), V(B, {1, 1, 0, 1}), 0, 0},
    {"Int8LogBooleanZero", 9, V(I8, {2, 3, 4}), V(B, {1, 1, 0}), 0, 0},
    {"ScalarLogBooleanOnes", 9, S(I8, 5), V(B, {1, 1, 1}), 0, 0},
    {"ScalarLogBooleanZero", 9, S(I8, 5), V(B, {1, 0, 1}), 0, 0},
    {"BooleanLogZerosAndOnes", 9, V(B, {0, 1, 0}), V(I8, {0, 1, 0}), 0, 0},
    {"BooleanLogInt8", 9, V(B, {0, 1}), V(I8, {2, 1}), 0, 0},
    {"BooleanNorInt8", 17, V(B, {0, 1, 0}), V(I8, {0, 0, 1}), 0, 0},
    {"BooleanNorLargerInt8", 17, V(B, {0, 1}), V(I8, {3, 0}), 0, 0},
    {"Int16NandSharedOne", 18, V(I16, {1, 0, 1}), S(I8, 1), 2, 0},
    {"BooleanResidueScalar", 10, V(B, {1, 0, 1}), S(I8, 5), 0, 0},
    {"BooleanResidueInt16", 10, V(B, {1, 0, 1}), V(I16, {500, 6, 7}), 0, 0},
    {"SharedOneResidueInt8", 10, S(I8, 1), V(I8, {5, 6}), 1, 0},
    {"SharedZeroResidueInt8", 10, S(I8, 0), V(I8, {5, -6}), 1, 0},
    {"Int8ResidueBoolean", 10, V(I8, {5, -3, 1, 0, -1}), V(B, {1, 1, 1, 1, 1}), 0, 0},
    {"Int8ResidueBooleanZeros", 10, V(I8, {5, -3, 1, 0, -1}), V(B, {0, 1, 0, 1, 0}), 0, 0},
    {"ScalarResidueBoolean", 10, S(I8, -3), V(B, {1, 0, 1}), 0, 0},
    {"BooleanBinomialScalar", 11, V(B, {1, 0, 1}), S(I8, 7), 0, 0},
    {"BooleanBinomialInt16", 11, V(B, {1, 0, 1}), V(I16, {300, 8, 9}), 0, 0},
    {"SharedZeroBinomialInt8", 11, S(I8, 0), V(I8, {4, 5}), 1, 0},
    {"SharedOneBinomialInt8", 11, S(I8, 1), V(I8, {4, 5}), 1, 0},
    {"Int8BinomialBoolean", 11, V(I8, {-1, 0, 1, 2}), V(B, {1, 1, 1, 1}), 0, 0},
    {"Int8BinomialBooleanZeros", 11, V(I8, {-1, 0, 1, 2}), V(B, {0, 0, 0, 0}), 0, 0},
    {"BooleanOrMostNegativeInt8", 15, V(B, {0, 1, 1}), S(I8, -128), 0, 0},
    {"BooleanOrMostNegativeInt32", 15, V(B, {0, 1, 1}), S(I32, -2147483648.0), 0, 0},
    {"BooleanOrInt8", 15, V(B, {0, 1, 0}), V(I8, {-5, 6, -7}), 0, 0},
    {"SharedZeroOrInt32", 15, S(I8, 0), V(I32, {-70000, 3}), 1, 0},
    {"SharedOneOrInt32", 15, S(I8, 1), V(I32, {-70000, 3}), 1, 0},
    {"Int8OrBoolean", 15, V(I8, {-5, 6}), V(B, {0, 1}), 0, 0},
    {"BooleanAtLeastNegative", 22, V(B, {1, 0, 1}), S(I8, -5), 0, 0},
    {"ScalarLessBoolean", 19, S(I8, 7), V(B, {1, 0, 1}), 0, 0},
    {"ScalarAtMostBoolean", 20, S(I8, -7), V(B, {1, 0, 1}), 0, 0},
    {"BooleanNotEqualInt16", 24, V(B, {1, 0, 1}), S(I16, 300), 0, 0},
    {"Int8OverPowerOfTwo", 5, V(I8, {7, 8, 9, -12}), S(I8, 4), 0, 0},
    {"FloatOverHalf", 5, V(F, {1.5, -2.5, 1e-300}), S(F, 0.5), 0, 0},
    {"Int32OverMinusEight", 5, V(I32, {70001, -3, 0}), S(I8, -8), 0, 0},
    {"FloatOverTinyPowerOfTwo", 5, V(F, {1.5, 1e300}), S(F, 0x1p-1000), 0, 0},
    {"Int8OverZeroDiv1", 5, V(I8, {7, -8, 0}), S(I8, 0), 0, 1},
    {"FloatOverZeroDiv1", 5, V(F, {1.5, -2.5}), S(I8, 0), 0, 1},
    {"Int8MaxAboveItsRange", 6, V(I8, {1, -5, 100}), S(I16, 200), 0, 0, I16},
    {"Int16MinAboveItsRange", 7, S(I32, 40000), V(I16, {300, -5}), 0, 0, I16},
    {"Int32MaxBelowItsRange", 6, V(I32, {70000, -5}), S(F, -3e9), 0, 0, I32},
    {"Int32MinBelowItsRange", 7, V(I32, {70000, -5}), S(F, -3e9), 0, 0, F},
    {"Int16MaxIntegralFloat", 6, V(I16, {300, -5}), S(F, 70000), 0, 0, I32},
    {"Int32MinFloatAboveItsRange", 7, V(I32, {70000, -5}), S(F, 1e10), 0, 0, I32},
    {"Int8PlusZero", 2, V(I8, {7, -8, 0}), S(I8, 0), 0, 0, I8},
    {"Int8PlusSharedZero", 2, V(I8, {7, -8, 0}), S(I8, 0), 2, 0, I8},
    {"SharedZeroPlusFloat", 2, S(I8, 0), V(F, {1.5, -2.5}), 1, 0, F},
    {"Int16MinusZero", 3, V(I16, {300, -5}), S(I8, 0), 2, 0, I16},
    {"FloatTimesSharedOne", 4, V(F, {1.5, -2.5}), S(I8, 1), 2, 0, F},
    {"OneTimesInt32", 4, S(I8, 1), V(I32, {70000, -5}), 0, 0, I32},
    {"ZeroTimesFloat", 4, S(I8, 0), V(F, {1.5, -2.5}), 1, 0, B},
    {"FloatOverSharedOne", 5, V(F, {1.5, -2.5}), S(I8, 1), 2, 0, F},
    {"Int16OverSharedOne", 5, V(I16, {300, -5, 0}), S(I8, 1), 2, 0, I16},
    {"Int16OverSharedOneDiv1", 5, V(I16, {300, -5, 0}), S(I8, 1), 2, 1, I16},
};

class ScalarRewrites : public ScalarDyadic, public testing::WithParamInterface<Rewrite> {
protected:
    // The case's arguments into the registers; the result (0 on an error)
    // and the error into *err, by the driver or by the descriptor path.
    W run(const Rewrite& c, bool driver, uint32_t* err, bool* taken) {
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
        setsv(SV_FR, A(mkint(645)));
        setsv(SV_DIV, A(mkint(c.div)));
        setsv(SV_CT, A(mkfloat(1e-14)));
        build(REG_LEFT, c.l, 1);
        build(REG_RIGHT, c.r, 1);
        if (c.shared) {
            int slot = c.shared == 1 ? REG_LEFT : REG_RIGHT;
            W s = rootarea[(c.shared == 1 ? c.l : c.r).v[0] != 0 ? RW_ONE : RW_ZERO];
            pcount(P(s))++;
            slotrelease(&reg(slot).pocket);
            reg(slot).pocket = s;
        }
        bool t = false;
        ProtectedLocal* head = prothead;
        *err = apl_catch([&] {
            if (driver) {
                t = scaldyadic(c.code);
            } else {
                scald_declineall = 1;
                scalardyadic(c.code);
            }
        });
        scald_declineall = 0;
        if (*err) {
            // The test's recovery point skips the error handling's clean-up:
            // the records that the failed frames left on the chain are read
            // before any call reuses their stack, then released.
            W left[8];
            int k = 0;
            for (ProtectedLocal* r = prothead; r != head && k < 8; r = r->next) left[k++] = r->pocket;
            prothead = head;
            for (int i = 0; i < k; i++)
                if (left[i]) _relpref(&left[i]);
            slotrelease(&reg(REG_RESULT).pocket);
        }
        *taken = t;
        W z = *err ? 0 : reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
        return z;
    }
};

TEST_P(ScalarRewrites, DriverTakesItWithTheValuesOfTheDescriptors) {
    const Rewrite& c = GetParam();
    uint32_t e1, e2;
    bool taken, unused;
    W z1 = run(c, true, &e1, &taken);
    ProtectedLocal held;
    protpush(&held, z1);
    W z2 = run(c, false, &e2, &unused);
    EXPECT_EQ(e1, e2);
    if (!e1) {
        EXPECT_TRUE(taken);
        if (c.type) {
            EXPECT_EQ(ptype(P(held.pocket)), c.type);
        }
    }
    if (!e1 && !e2) {
        W* a = P(held.pocket);
        W* b = P(z2);
        ASSERT_EQ(prank(a), prank(b));
        ASSERT_EQ(pocketcount(a), pocketcount(b));
        for (uint32_t i = 0; i < prank(a); i++) EXPECT_EQ(pshape(a)[i], pshape(b)[i]);
        for (UW k = 0; k < pocketcount(a); k++) {
            EXPECT_EQ(element(a, k, 0), element(b, k, 0)) << "element " << k;
            if (ptype(a) == ET_CMPX && ptype(b) == ET_CMPX) {
                EXPECT_EQ(element(a, k, 1), element(b, k, 1)) << "element " << k;
            }
        }
    }
    // ⎕DIV is never changed on the way
    EXPECT_EQ(curdiv(), c.div);
    if (z2) _relpref(&z2);
    protdrop(&held);
}

INSTANTIATE_TEST_SUITE_P(Table, ScalarRewrites, testing::ValuesIn(rewrites),
                         [](const testing::TestParamInfo<Rewrite>& i) { return std::string(i.param.name); });
}  // namespace

namespace {

// ⎕IO 1: 10 20 30+[2] (2 3⍴⍳6) adds along the columns, 1 2+[1] along the rows.
TEST_F(ScalarDyadic, AxisExtendsTheLowerRankArgument) {
    setsv(SV_IO, A(mkint(1)));
    struct Case { std::vector<double> low; int axis; bool lowleft; uint32_t err; std::vector<double> want; };
    const Case cs[] = {
        {{10, 20, 30}, 2, true, 0, {11, 22, 33, 14, 25, 36}},
        {{10, 20}, 1, false, 0, {11, 12, 13, 24, 25, 26}},
        {{1, 2, 3}, 1, true, ERR_LENGTH, {}},
        {{1, 2}, 3, true, ERR_RANK, {}},
    };
    for (const Case& c : cs) {
        SCOPED_TRACE(c.axis);
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
        build(c.lowleft ? REG_LEFT : REG_RIGHT, V(I8, c.low), 1);
        build(c.lowleft ? REG_RIGHT : REG_LEFT, M(I8, {2, 3}, {1, 2, 3, 4, 5, 6}), 1);
        reg(REG_AXIS).pocket = A(mkint(c.axis));
        uint32_t e = apl_catch([] { scalardyadic(2); });
        ASSERT_EQ(e, c.err);
        if (e) continue;
        W* z = P(reg(REG_RESULT).pocket);
        ASSERT_EQ(prank(z), 2u);
        for (UW k = 0; k < 6; k++) EXPECT_EQ(element(z, k, 0), c.want[k]) << k;
    }
}

TEST_F(ScalarDyadic, AxisNamedTwiceIsRepeatedAxis) {
    setsv(SV_IO, A(mkint(1)));
    build(REG_LEFT, M(I8, {2, 2}, {1, 2, 3, 4}), 1);
    build(REG_RIGHT, M(I8, {2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8}), 1);
    build(REG_AXIS, V(I8, {1, 1}), 1);
    EXPECT_EQ(apl_catch([] { scalardyadic(2); }), uint32_t(ERR_INDEX));
    EXPECT_EQ(lasterr.msgno, 39);
}

// Chunks start on 64-bit boundaries of the narrowest element; the
// interpreter thread's record 0 takes the remainder.
TEST(ParallelSplit, ChunksStartOnWholeWords) {
    struct Case { int threads; UW n, lbits, zbits, g, last; };
    const Case cs[] = {{4, 1000, 128, 128, 250, 250}, {64, 40000, 128, 1, 576, 3712}, {4, 10, 64, 64, 2, 4}};
    for (const Case& c : cs) {
        SCOPED_TRACE(c.n);
        alignas(16) static uint8_t buf[1 << 20];
        ParallelTask t{};
        t.l = t.r = t.z = buf;
        t.lbits = t.rbits = c.lbits;
        t.zbits = c.zbits;
        t.n = c.n;
        ParallelTask out[64];
        par_split(&t, c.threads, out);
        EXPECT_EQ(out[0].n, c.last);
        for (int i = 1; i < c.threads; i++) {
            EXPECT_EQ(out[i].n, c.g);
            UW first = c.g * UW(c.threads - 1 - i);
            EXPECT_EQ(static_cast<const uint8_t*>(out[i].l) - buf, ptrdiff_t(first * c.lbits / 8));
            EXPECT_EQ(static_cast<uint8_t*>(out[i].z) - buf, ptrdiff_t(first * c.zbits / 8));
        }
        EXPECT_EQ(static_cast<const uint8_t*>(out[0].l) - buf, ptrdiff_t(c.g * UW(c.threads - 1) * c.lbits / 8));
    }
}

// A chunk that leaves a decimal fault on a worker: the fault reaches the
// interpreter thread's decimal status, where the decimal checks read it, and
// not its binary status.
void decfaultchunk(ParallelTask* t) {
    if (t->extra && t->n) {
        bid128_div(bid128_from_int32(1), bid128_from_int32(0), BID_ROUNDING_TO_NEAREST, decstatus());
    }
}

TEST_F(ScalarDyadic, WorkerFaultsReachTheStatusTheirChecksRead) {
    par_threads = 4;
    static uint8_t buf[4096];
    ParallelTask t{decfaultchunk, buf, 64, buf, 64, buf, 64, 256, 1};
    fpcheck();
    decflagsread();
    ASSERT_EQ(apl_catch([&] { par_run(&t); }), 0u);
    EXPECT_EQ(fpcheck(), 0u);
    EXPECT_NE(decflagsread() & 4, 0u);
}

// An error in a chunk is raised on the interpreter thread with the message
// the serial loop gives it.
TEST_F(ScalarDyadic, ChunkErrorsKeepTheirMessage) {
    Case c{"DivideByZeroInChunks", 5, V(F, {5, 0}), V(F, {0, 0}), 0, ERR_DOMAIN, 0, {}};
    runcase(c, ELEMENT, 645, 0);
    EXPECT_EQ(lasterr.msgno, 1);
    lasterr.msgno = 0;
    runcase(c, PARALLEL, 645, 0);
    EXPECT_EQ(lasterr.en, uint32_t(ERR_DOMAIN));
    EXPECT_EQ(lasterr.msgno, 1);
}

// A give-up in the chunks comes back as a give-up on the interpreter thread
// after every chunk has finished; the pool works again afterwards.
void abortchunk(ParallelTask*) { kernelabort(); }

TEST_F(ScalarDyadic, GiveUpInAChunkReturnsToTheKernelRecoveryPoint) {
    par_threads = 4;
    static uint8_t buf[4096];
    ParallelTask t{abortchunk, buf, 64, buf, 64, buf, 64, 256, 0};
    volatile int jumped = 0;
    if (fast_setjmp(kernel_jmp) == 0) {
        par_run(&t);
    } else {
        jumped = 1;
    }
    EXPECT_EQ(jumped, 1);
    EXPECT_EQ(par_active, 0);
    ParallelTask ok{decfaultchunk, buf, 64, buf, 64, buf, 64, 256, 0};
    EXPECT_EQ(apl_catch([&] { par_run(&ok); }), 0u);
}

TEST_F(ScalarDyadic, IbeamsSetTheThreadCountAndMinimum) {
    par_threads = 3;
    par_minlen = 32768;
    reg(REG_RIGHT).pocket = A(mkint(8));
    ASSERT_EQ(apl_catch([] { ibeam1111(); }), 0u);
    EXPECT_EQ(*static_cast<int8_t*>(pdata(P(reg(REG_RESULT).pocket))), 3);
    EXPECT_EQ(par_threads, 8);
    slotrelease(&reg(REG_RESULT).pocket);
    clearargregs();
    reg(REG_RIGHT).pocket = A(mkint(0));
    EXPECT_EQ(apl_catch([] { ibeam1111(); }), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(par_threads, 8);
    clearargregs();
    reg(REG_RIGHT).pocket = A(mkint(1000));
    ASSERT_EQ(apl_catch([] { ibeam1112(); }), 0u);
    EXPECT_EQ(*static_cast<double*>(pdata(P(reg(REG_RESULT).pocket))), 32768.0);
    EXPECT_EQ(par_minlen, 1000u);
    slotrelease(&reg(REG_RESULT).pocket);
    for (double bad : {2.5, 0.0}) {
        clearargregs();
        reg(REG_RIGHT).pocket = A(mkfloat(bad));
        EXPECT_EQ(apl_catch([] { ibeam1112(); }), uint32_t(ERR_DOMAIN));
    }
    EXPECT_EQ(par_minlen, 1000u);
}

}  // namespace
