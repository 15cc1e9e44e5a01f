// Structural primitives called on arrays in the registers: typed vectors and
// scalars, results read back as numbers, ⎕IO.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "structfixture.h"
#include "sysfns/quadvar.h"

class ArgFixture : public StructFixture {
protected:
    // The tests hold the addresses of the arguments they build until these
    // reach the registers, so the heap must not slide under them: the
    // relocation stress of the primitives runs through the transcripts.
    void SetUp() override {
        StructFixture::SetUp();
        stress = DFLAGS & DF_STRESS;
        DFLAGS &= ~DF_STRESS;
    }
    void TearDown() override {
        StructFixture::TearDown();
        DFLAGS |= stress;
    }
    uint32_t stress = 0;

    // Apply f to what the registers hold, after dropping an earlier result;
    // 0 or the error it signalled (its message number in msg()).
    static uint32_t call(void (*f)()) {
        dropresult();
        return StructFixture::call(f);
    }
    // f on l and r in otherwise empty registers.
    static uint32_t dyadic(void (*f)(), W* l, W* r) {
        clearregs();
        setl(l);
        setr(r);
        return call(f);
    }
    static int32_t msg() { return lasterr.msgno; }
    static uint32_t rtype() { return ptype(result()); }
    static void setio(int io) {
        W v = A(mkint(io));
        W* slot = quadvarslot(SV_QIO);
        if (isref(*slot)) _relpref(slot);
        *slot = v;
    }

    // A simple vector of type t (an integer or float64 type) holding the values.
    static W* vec(uint32_t t, std::initializer_list<double> v) {
        W* p = getarray(t, 1, v.size());
        std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
        UW i = 0;
        for (double x : v) put(p, i++, x);
        return p;
    }
    static W* scalar(uint32_t t, double x) {
        W* p = getarray(t, 0, 1);
        std::memset(pdata(p), 0, 8);
        put(p, 0, x);
        return p;
    }
    // Element i of an integer, boolean or float64 array as a double.
    static double at(W* p, UW i) {
        const void* d = pdata(p);
        switch (ptype(p)) {
        case ET_BOOL: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
        case ET_INT8: return static_cast<const int8_t*>(d)[i];
        case ET_INT16: return static_cast<const int16_t*>(d)[i];
        case ET_INT32: return static_cast<const int32_t*>(d)[i];
        case ET_INT64: return double(static_cast<const int64_t*>(d)[i]);
        case ET_FLOAT: return static_cast<const double*>(d)[i];
        default: ADD_FAILURE() << "not a number: type " << ptype(p); return 0;
        }
    }
    // The elements of p as doubles, to compare with a list.
    static std::vector<double> values(W* p) {
        std::vector<double> v;
        for (UW i = 0; i < pocketcount(p); i++) v.push_back(at(p, i));
        return v;
    }
    static std::vector<UW> shape(W* p) { return std::vector<UW>(pshape(p), pshape(p) + prank(p)); }

    // Element i of an integer, boolean or float64 array takes x.
    static void put(W* p, UW i, double x) {
        void* d = pdata(p);
        switch (ptype(p)) {
        case ET_BOOL: {
            uint8_t* b = static_cast<uint8_t*>(d) + i / 8;
            uint8_t m = uint8_t(0x80 >> (i % 8));
            *b = uint8_t(x != 0 ? *b | m : *b & ~m);
            break;
        }
        case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(x); break;
        case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(x); break;
        case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(x); break;
        case ET_INT64: static_cast<int64_t*>(d)[i] = int64_t(x); break;
        case ET_FLOAT: static_cast<double*>(d)[i] = x; break;
        default: ADD_FAILURE() << "not a number: type " << ptype(p);
        }
    }
};
