// Scalar function tests: scalars of every element type in the argument
// registers, the float mode, and readers of the result register.
#pragma once

#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "numeric/bid.h"
#include "scalar/dispatch.h"
#include "scalar/scalfast.h"
#include "scalar/scalres.h"
#include "state/space.h"
#include "wsfixture.h"

// Left argument first, then the right one, then the call.
#define APPLY(f, l, r) (clr(), setl(l), setr(r), call(f))

inline BID_UINT128 dec(const char* s) {
    return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, decstatus());
}

inline W* decscalar(const char* s) {
    W* p = getarray(ET_DECF_BID, 0, 1);
    BID_UINT128 d = dec(s);
    std::memcpy(pdata(p), &d, sizeof d);
    return p;
}

inline W* cmpxscalar(double re, double im) {
    W* p = getarray(ET_CMPX, 0, 1);
    double z[2] = {re, im};
    std::memcpy(pdata(p), z, sizeof z);
    return p;
}

inline W* boolscalar(int b) {
    W* p = getarray(ET_BOOL, 0, 1);
    *static_cast<uint8_t*>(pdata(p)) = uint8_t(b ? 0x80 : 0);
    return p;
}

// The small-integer cache's scalar of v, without taking a reference.
inline W cached(int v) { return static_cast<W*>(pdata(P(rootarea[RW_INTCACHE])))[v - intcache_lo]; }

// An int32 vector of the values.
inline W* ivec(std::initializer_list<int32_t> v) {
    W* p = getarray(ET_INT32, 1, v.size());
    std::memcpy(pdata(p), v.begin(), v.size() * sizeof(int32_t));
    return p;
}

class ScalarWs : public FreshWs {
protected:
    // The tolerances of a clear workspace.
    void SetUp() override {
        FreshWs::SetUp();
        if (!scaltables.b.records) scalar_tablesinit();   // the kernels of the dispatch blocks
        setsv(SV_CT, scalarof(ET_FLOAT, 1e-14));
        setsv(SV_DCT, decscalar("1E-28"));
    }
    void TearDown() override {
        clearargregs();
        FreshWs::TearDown();
    }

    // System variable k of the current namespace becomes v.
    static void setsv(int k, W* p) {
        W v = A(p);   // made before the slot's address is taken: it may move
        W* slot = static_cast<W*>(pdata(P(stateentry(SE_SYSVARS)))) + k;
        W old = *slot;
        *slot = v;
        if (isref(old)) _relpref(&old);
    }
    static void setfr(int fr) { setsv(SV_FR, mkint(fr)); }

    // Arguments go into their registers as soon as they are made: any
    // allocation may move a pocket that nothing holds.
    static int clr() {
        clearargregs();
        return 0;
    }
    static int setl(W* p) { reg(REG_LEFT).pocket = A(p); return 0; }
    static int setr(W* p) { reg(REG_RIGHT).pocket = A(p); return 0; }
    static int setaxis(W* p) { reg(REG_AXIS).pocket = A(p); return 0; }
    // Apply f to the argument registers; 0 or the error signalled.
    static uint32_t call(void (*f)()) { return apl_catch([f] { f(); }); }
    static W* result() { return P(reg(REG_RESULT).pocket); }
    static uint32_t rtype() { return ptype(result()); }
    static double rdouble() { return *static_cast<double*>(pdata(result())); }
    static int32_t rint() {
        switch (rtype()) {
        case ET_INT8: return *static_cast<int8_t*>(pdata(result()));
        case ET_INT16: return *static_cast<int16_t*>(pdata(result()));
        case ET_INT32: return *static_cast<int32_t*>(pdata(result()));
        default: ADD_FAILURE() << "not an integer: type " << rtype(); return 0;
        }
    }
    static BID_UINT128 rdec() {
        BID_UINT128 d;
        std::memcpy(&d, pdata(result()), sizeof d);
        return d;
    }
    static bool deceq(BID_UINT128 a, BID_UINT128 b) { return bid128_quiet_equal(a, b, decstatus()); }
    // The result's value as a double, whatever its numeric type (the real
    // part of a complex one).
    static double rvalue() {
        void* d = pdata(result());
        switch (rtype()) {
        case ET_BOOL: return *static_cast<uint8_t*>(d) >> 7;
        case ET_INT8: case ET_INT16: case ET_INT32: return rint();
        case ET_FLOAT: case ET_CMPX: return rdouble();
        case ET_DECF_BID: return bid128_to_binary64(rdec(), BID_ROUNDING_TO_NEAREST, decstatus());
        default: ADD_FAILURE() << "not a number: type " << rtype(); return 0;
        }
    }
    static double rimag() { return rtype() == ET_CMPX ? static_cast<double*>(pdata(result()))[1] : 0; }
    // A scalar of exactly type t holding v (a complex one v + im i).
    static W* scalarof(uint32_t t, double v, double im = 0) {
        if (t == ET_BOOL) return boolscalar(int(v));
        if (t == ET_CMPX) return cmpxscalar(v, im);
        if (t == ET_DECF_BID || t == ET_DECF_DPD) {
            W* p = getarray(ET_DECF_BID, 0, 1);
            BID_UINT128 d = binary64_to_bid128(v, BID_ROUNDING_TO_NEAREST, decstatus());
            std::memcpy(pdata(p), &d, sizeof d);
            kindword(p) = (kindword(p) & ~0xF00u) | t << 8;
            return p;
        }
        W* p = getarray(t, 0, 1);
        void* d = pdata(p);
        if (t == ET_INT8) *static_cast<int8_t*>(d) = int8_t(v);
        if (t == ET_INT16) *static_cast<int16_t*>(d) = int16_t(v);
        if (t == ET_INT32) *static_cast<int32_t*>(d) = int32_t(v);
        if (t == ET_FLOAT) *static_cast<double*>(d) = v;
        return p;
    }
};

