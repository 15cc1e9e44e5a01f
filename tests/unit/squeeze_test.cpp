// Narrowing arrays in place and retyping them.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "wsfixture.h"

namespace {

using movs::Cmpx;

Dec128 dec(const char* s) { return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, decstatus()); }

W* slot(int k) { return &reg(k).pocket; }
W* held(int k) { return P(reg(k).pocket); }

void drop(int k) {
    if (isref(reg(k).pocket)) _relpref(&reg(k).pocket);
    reg(k) = RegisterSlot{};
}

// A vector of type t with the given elements in register slot k.
template <class E>
W* vec(int k, uint32_t t, std::initializer_list<E> es) {
    drop(k);
    W* p = getarray(t, 1, es.size());
    reg(k).pocket = A(p);
    if (es.size()) std::memcpy(pdata(p), es.begin(), es.size() * sizeof(E));
    return p;
}
template <class E>
W* scalar(int k, uint32_t t, E e) {
    drop(k);
    W* p = getarray(t, 0, 1);
    reg(k).pocket = A(p);
    static_cast<W*>(pdata(p))[0] = 0;
    std::memcpy(pdata(p), &e, sizeof e);
    return p;
}

class Squeeze : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvar_reset = nullptr;
        wsinit();
    }
    void TearDown() override {
        for (int k = 2; k <= 6; k++) reg(k) = RegisterSlot{};
        WsFixture::TearDown();
    }
};

// The data of p as type T.
template <class T>
T at(W* p, UW i) {
    return static_cast<T*>(pdata(p))[i];
}

TEST_F(Squeeze, FloatVectorOfBitsBecomesBoolean) {
    W* p = vec<double>(3, ET_FLOAT, {1, 0, 1, 1});
    W before = pwords(p);
    EXPECT_EQ(squeeze_array(p), 1);
    EXPECT_EQ(ptype(p), ET_BOOL);
    EXPECT_EQ(pshape(p)[0], 4u);
    EXPECT_EQ(at<uint8_t>(p, 0) & 0xF0, 0xB0);
    EXPECT_TRUE(kindword(p) & KW_NARROWEST);
    EXPECT_EQ(pwords(p), arraywords(ET_BOOL, 1, 4));
    // The tail is a free block right after the pocket.
    W* tail = p + pwords(p);
    EXPECT_GT(tail[0], 0);
    EXPECT_EQ(tail[0], before - pwords(p));
}

struct NarrowCase {
    const char* what;
    uint32_t from;
    const void* data;
    UW count;
    uint32_t to;
};

const double floats_big[] = {1, 2147483648.0};
const double floats_half[] = {3, 0.5};
const double floats_int16[] = {-300, 2, 0};
const double floats_negzero[] = {-0.0, 1};
const double floats_nan[] = {1, NAN};
const Cmpx cmpx_ints[] = {{1, 0}, {2, 0}, {3, 0}};
const Cmpx cmpx_imag[] = {{1, 0}, {2, 1e-300}};
const Cmpx cmpx_nanimag[] = {{1, NAN}};
const Cmpx cmpx_frac[] = {{1.5, 0}};
const int8_t int8_bits[] = {0, 1, 1};
const int8_t int8_neg[] = {0, -1};
const int16_t int16_small[] = {100, -100};
const int32_t int32_mid[] = {40000, 2};
const int32_t int32_16[] = {-32768, 32767};
const uint32_t chars32_ascii[] = {'a', 'b', 'Z'};
const uint32_t chars32_bmp[] = {'a', 0x3B1};
const uint32_t chars32_astral[] = {'a', 0x1F600};
const uint16_t chars16_latin[] = {0xE9, 'x'};
const double empty[1] = {0};

TEST(Narrowest, ByTypeAndValues) {
    static const Dec128 decs_small[] = {dec("1"), dec("2"), dec("300")};
    static const Dec128 decs_frac[] = {dec("1"), dec("2.5")};
    static const Dec128 decs_big[] = {dec("2147483648")};
    static const Dec128 decs_edge[] = {dec("-2147483648"), dec("1.000")};
    const NarrowCase cases[] = {
        {"floats with 2^31 stay float", ET_FLOAT, floats_big, 2, ET_FLOAT},
        {"floats with 0.5 stay float", ET_FLOAT, floats_half, 2, ET_FLOAT},
        {"whole floats to int16", ET_FLOAT, floats_int16, 3, ET_INT16},
        {"negative zero is 0", ET_FLOAT, floats_negzero, 2, ET_BOOL},
        {"a NaN stays float", ET_FLOAT, floats_nan, 2, ET_FLOAT},
        {"complex with zero imaginary parts", ET_CMPX, cmpx_ints, 3, ET_INT8},
        {"complex with a tiny imaginary part", ET_CMPX, cmpx_imag, 2, ET_CMPX},
        {"complex with a NaN imaginary part", ET_CMPX, cmpx_nanimag, 1, ET_CMPX},
        {"complex with a fraction", ET_CMPX, cmpx_frac, 1, ET_FLOAT},
        {"int8 bits", ET_INT8, int8_bits, 3, ET_BOOL},
        {"int8 with -1", ET_INT8, int8_neg, 2, ET_INT8},
        {"int16 small", ET_INT16, int16_small, 2, ET_INT8},
        {"int32 40000", ET_INT32, int32_mid, 2, ET_INT32},
        {"int32 int16 range", ET_INT32, int32_16, 2, ET_INT16},
        {"wchar32 ASCII", ET_WCHAR32, chars32_ascii, 3, ET_WCHAR8},
        {"wchar32 Greek", ET_WCHAR32, chars32_bmp, 2, ET_WCHAR16},
        {"wchar32 astral", ET_WCHAR32, chars32_astral, 2, ET_WCHAR32},
        {"wchar16 Latin-1", ET_WCHAR16, chars16_latin, 2, ET_WCHAR8},
        {"decimals 1 2 300", ET_DECF_BID, decs_small, 3, ET_INT16},
        {"decimal 2.5", ET_DECF_BID, decs_frac, 2, ET_DECF_BID},
        {"decimal 2^31", ET_DECF_BID, decs_big, 1, ET_DECF_BID},
        {"decimal int32 edge", ET_DECF_BID, decs_edge, 2, ET_INT32},
        {"empty float", ET_FLOAT, empty, 0, ET_BOOL},
        {"nested", ET_NESTED, empty, 1, ET_NESTED},
        {"int64", ET_INT64, empty, 1, ET_INT64},
        {"wchar8", ET_WCHAR8, empty, 1, ET_WCHAR8},
    };
    for (auto& c : cases) EXPECT_EQ(narrowest(c.from, c.data, c.count), c.to) << c.what;
}

// Floats are scanned in blocks, and the scan stops after the first block
// that holds a value other than a 32-bit whole number: one such value, at
// any place of a vector shorter or longer than a block, keeps it float, and
// the range of whole numbers that narrows it spans every block.
TEST(Narrowest, FloatsOfOneOddValueAtAnyPlace) {
    struct Odd {
        const char* what;
        double value;
        uint32_t want;   // among zeros and ones
    };
    const Odd odds[] = {
        {"0.5", 0.5, ET_FLOAT},
        {"2^31", 2147483648.0, ET_FLOAT},
        {"-2^31-1", -2147483649.0, ET_FLOAT},
        {"NaN", NAN, ET_FLOAT},
        {"-40000", -40000, ET_INT32},
        {"300", 300, ET_INT16},
        {"-0.0", -0.0, ET_BOOL},
    };
    for (UW n : {UW(1), UW(63), UW(64), UW(65), UW(128), UW(129), UW(1000)}) {
        std::vector<double> v(n);
        for (UW at : {UW(0), UW(1), UW(62), UW(63), UW(64), UW(65), n - 1}) {
            if (at >= n) continue;
            for (const Odd& o : odds) {
                for (UW i = 0; i < n; i++) v[i] = double(i % 2);
                v[at] = o.value;
                EXPECT_EQ(narrowest(ET_FLOAT, v.data(), n), o.want) << o.what << " at " << at << " of " << n;
            }
        }
    }
}

TEST_F(Squeeze, ArraysNarrowInPlace) {
    // A complex vector of whole numbers with zero imaginary parts.
    W* p = vec<Cmpx>(3, ET_CMPX, {{1, 0}, {2, 0}, {3, 0}});
    EXPECT_EQ(squeeze_array(p), 1);
    EXPECT_EQ(ptype(p), ET_INT8);
    EXPECT_EQ(at<int8_t>(p, 2), 3);

    // A decimal vector 1 2 300.
    p = vec<Dec128>(3, ET_DECF_BID, {dec("1"), dec("2"), dec("300")});
    EXPECT_EQ(squeeze_array(p), 1);
    EXPECT_EQ(ptype(p), ET_INT16);
    EXPECT_EQ(at<int16_t>(p, 0), 1);
    EXPECT_EQ(at<int16_t>(p, 2), 300);
    EXPECT_EQ(pwords(p), arraywords(ET_INT16, 1, 3));

    // ASCII letters in a wchar32 text.
    p = vec<uint32_t>(3, ET_WCHAR32, {'Q', 'u', 'o'});
    EXPECT_EQ(squeeze_array(p), 1);
    EXPECT_EQ(ptype(p), ET_WCHAR8);
    EXPECT_EQ(std::memcmp(pdata(p), "Quo", 3), 0);

    // Whole floats into int32.
    p = vec<double>(3, ET_FLOAT, {-2147483648.0, 5, 70000});
    EXPECT_EQ(squeeze_array(p), 1);
    EXPECT_EQ(ptype(p), ET_INT32);
    EXPECT_EQ(at<int32_t>(p, 0), INT32_MIN);
    EXPECT_EQ(at<int32_t>(p, 2), 70000);

    // A boolean-valued int16 matrix keeps its shape.
    drop(3);
    p = getmatrix(ET_INT16, 3, 5);
    reg(3).pocket = A(p);
    for (int i = 0; i < 15; i++) static_cast<int16_t*>(pdata(p))[i] = int16_t(i % 3 == 0);
    EXPECT_EQ(squeeze_array(p), 1);
    EXPECT_EQ(ptype(p), ET_BOOL);
    EXPECT_EQ(pshape(p)[0], 3u);
    EXPECT_EQ(pshape(p)[1], 5u);
    EXPECT_EQ(at<uint8_t>(p, 0), 0x92);   // 1 0 0 1 0 0 1 0
    EXPECT_EQ(at<uint8_t>(p, 1) & 0xFE, 0x48);   // 0 1 0 0 1 0 0
}

TEST_F(Squeeze, WhatStaysAsItIs) {
    W* p = vec<double>(3, ET_FLOAT, {1, 2147483648.0});
    EXPECT_EQ(squeeze_array(p), 0);
    EXPECT_EQ(ptype(p), ET_FLOAT);
    EXPECT_TRUE(kindword(p) & KW_NARROWEST);

    p = vec<double>(3, ET_FLOAT, {1, 0.5});
    EXPECT_EQ(squeeze_array(p), 0);
    EXPECT_EQ(ptype(p), ET_FLOAT);

    // Keep type: never changed, not even flagged.
    p = vec<double>(3, ET_FLOAT, {1, 0});
    kindword(p) |= KW_KEEPTYPE;
    EXPECT_EQ(squeeze_array(p), 0);
    EXPECT_EQ(ptype(p), ET_FLOAT);
    EXPECT_FALSE(kindword(p) & KW_NARROWEST);

    // Already flagged: not looked at again.
    p = vec<double>(3, ET_FLOAT, {1, 0});
    kindword(p) |= KW_NARROWEST;
    EXPECT_EQ(squeeze_array(p), 0);
    EXPECT_EQ(ptype(p), ET_FLOAT);

    // Not a simple array.
    drop(3);
    p = getarray(ET_NESTED, 1, 1);
    reg(3).pocket = A(p);
    static_cast<W*>(pdata(p))[0] = rootarea[RW_ONE];
    pcount(P(rootarea[RW_ONE]))++;
    EXPECT_EQ(squeeze_array(p), 0);
    EXPECT_FALSE(kindword(p) & KW_NARROWEST);
}

TEST_F(Squeeze, SmallArraysNeverBecomeBoolean) {
    struct { const char* what; int kind; uint32_t to; int changed; } cases[] = {
        {"float scalar 1", 0, ET_INT8, 1},
        {"float 1-vector 0", 1, ET_INT8, 1},
        {"empty float vector", 2, ET_INT8, 1},
        {"int8 scalar 1", 3, ET_INT8, 0},
        {"int16 1-vector 1", 4, ET_INT8, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        W* p = nullptr;
        switch (c.kind) {
        case 0: p = scalar<double>(3, ET_FLOAT, 1.0); break;
        case 1: p = vec<double>(3, ET_FLOAT, {0.0}); break;
        case 2: drop(3); p = getarray(ET_FLOAT, 1, 0); reg(3).pocket = A(p); break;
        case 3: p = scalar<int8_t>(3, ET_INT8, 1); break;
        case 4: p = vec<int16_t>(3, ET_INT16, {1}); break;
        }
        EXPECT_EQ(squeeze_array(p), c.changed);
        EXPECT_EQ(ptype(p), c.to);
        EXPECT_EQ(pwords(p), arraywords(c.to, prank(p), pocketcount(p)));
    }
}

TEST_F(Squeeze, Squeezable) {
    W* p = vec<int8_t>(3, ET_INT8, {0, 1});
    EXPECT_EQ(squeezable(p), 0);   // not flagged
    kindword(p) |= KW_NARROWEST;
    EXPECT_EQ(squeezable(p), 1);
    p = scalar<int8_t>(3, ET_INT8, 1);
    kindword(p) |= KW_NARROWEST;
    EXPECT_EQ(squeezable(p), 0);
    p = vec<int16_t>(3, ET_INT16, {1});
    kindword(p) |= KW_NARROWEST;
    EXPECT_EQ(squeezable(p), 1);
    p = vec<double>(3, ET_FLOAT, {2.5, 1});
    EXPECT_EQ(squeeze_array(p), 0);
    EXPECT_EQ(squeezable(p), 0);
}

TEST_F(Squeeze, RetypeShrinksInPlaceOrCopies) {
    W* p = vec<int32_t>(3, ET_INT32, {1, 2, 3});
    retype(slot(3), ET_INT8);
    EXPECT_EQ(held(3), p);   // the same pocket
    EXPECT_EQ(ptype(p), ET_INT8);
    EXPECT_EQ(at<int8_t>(p, 2), 3);
    EXPECT_EQ(pwords(p), arraywords(ET_INT8, 1, 3));

    vec<int32_t>(3, ET_INT32, {1, 2, 3});
    reg(4) = reg(3);   // a second holder: the old pocket must survive
    pcount(held(3))++;
    retype(slot(3), ET_FLOAT);
    EXPECT_NE(held(3), held(4));
    EXPECT_EQ(ptype(held(3)), ET_FLOAT);
    EXPECT_EQ(at<double>(held(3), 1), 2.0);
    EXPECT_EQ(pcount(held(3)), 1u);
    EXPECT_EQ(pcount(held(4)), 1u);
    EXPECT_EQ(ptype(held(4)), ET_INT32);

    // To boolean through the packing.
    vec<double>(3, ET_FLOAT, {0, 1, 1});
    retype(slot(3), ET_BOOL);
    EXPECT_EQ(ptype(held(3)), ET_BOOL);
    EXPECT_EQ(at<uint8_t>(held(3), 0) & 0xE0, 0x60);
}

TEST_F(Squeeze, RetypeEmptyAndErrors) {
    vec<int8_t>(3, ET_INT8, {});
    retype(slot(3), ET_FLOAT);
    EXPECT_EQ(ptype(held(3)), ET_FLOAT);
    EXPECT_EQ(prank(held(3)), 1u);
    EXPECT_EQ(pshape(held(3))[0], 0u);

    struct { const char* what; int kind; uint32_t to; } cases[] = {
        {"wchar8 to int8", 0, ET_INT8},
        {"int16 300 to int8", 1, ET_INT8},
        {"float 2.5 to int16", 2, ET_INT16},
        {"int8 to int64", 3, ET_INT64},
        {"nested to int8", 4, ET_INT8},
        {"int8 to nested", 3, ET_NESTED},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        switch (c.kind) {
        case 0: vec<uint8_t>(3, ET_WCHAR8, {'a'}); break;
        case 1: vec<int16_t>(3, ET_INT16, {300, 1}); break;
        case 2: vec<double>(3, ET_FLOAT, {1, 2.5}); break;
        case 3: vec<int8_t>(3, ET_INT8, {1, 2}); break;
        case 4: {
            drop(3);
            W* p = getarray(ET_NESTED, 1, 1);
            reg(3).pocket = A(p);
            static_cast<W*>(pdata(p))[0] = rootarea[RW_ONE];
            pcount(P(rootarea[RW_ONE]))++;
            break;
        }
        }
        W was = reg(3).pocket;
        uint32_t type = ptype(held(3));
        EXPECT_EQ(apl_catch([&] { retype(slot(3), c.to); }), ERR_DOMAIN);
        EXPECT_EQ(reg(3).pocket, was);
        EXPECT_EQ(ptype(held(3)), type);
    }
}

TEST_F(Squeeze, RetypeTolerantFromFloats) {
    vec<double>(3, ET_FLOAT, {1.00000000000001, -2});
    retype(slot(3), ET_INT8);
    EXPECT_EQ(ptype(held(3)), ET_INT8);
    EXPECT_EQ(at<int8_t>(held(3), 0), 1);
    EXPECT_EQ(at<int8_t>(held(3), 1), -2);

    // A flagged one-element int8 may still become boolean.
    scalar<int8_t>(3, ET_INT8, 1);
    kindword(held(3)) |= KW_NARROWEST;
    retype(slot(3), ET_BOOL);
    EXPECT_EQ(ptype(held(3)), ET_BOOL);
    EXPECT_EQ(at<uint8_t>(held(3), 0) & 0x80, 0x80);

    // Decimals that are whole numbers convert to float directly.
    vec<Dec128>(3, ET_DECF_BID, {dec("7"), dec("-1")});
    retype(slot(3), ET_FLOAT);
    EXPECT_EQ(ptype(held(3)), ET_FLOAT);
    EXPECT_EQ(at<double>(held(3), 0), 7.0);
}

}  // namespace
