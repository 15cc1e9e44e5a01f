// The conversion and slice routines of the whole-array runs.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "numeric/bid.h"
#include "numeric/z.h"
#include "scalar/convtable.h"
#include "wsfixture.h"

namespace {

class ConvTable : public FreshWs {
protected:
    // A cursor over count elements at data (a boolean one from its first bit).
    static AccCursor cursor(const void* data, UW count) {
        AccCursor c{};
        c.cur = c.start = static_cast<uint8_t*>(const_cast<void*>(data));
        c.count = count;
        c.mask = 128;
        return c;
    }
    static BID_UINT128 dec(const char* s) {
        return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, decstatus());
    }
    static bool same(BID_UINT128 a, BID_UINT128 b) { return a.w[0] == b.w[0] && a.w[1] == b.w[1]; }
};

// 13 elements: one whole byte and a partial one, the first element in the high bit.
TEST_F(ConvTable, BooleansExpandInElementOrder) {
    const uint8_t bits[2] = {0xB1, 0xC8};   // 1011 0001 1100 1
    const int8_t want[13] = {1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1};
    alignas(16) int8_t z[24];
    std::memset(z, 0x55, sizeof z);
    AccCursor c = cursor(bits, 13);
    convtable(ET_BOOL, ET_INT8)(z, &c);
    EXPECT_EQ(std::memcmp(z, want, 13), 0);
    EXPECT_EQ(z[13], 0x55);   // nothing after the last element
    // Into int32 at the start of the source buffer itself.
    alignas(16) uint8_t buf[64] = {0xB1, 0xC8};
    c = cursor(buf, 13);
    convtable(ET_BOOL, ET_INT32)(buf, &c);
    for (int i = 0; i < 13; i++) EXPECT_EQ(reinterpret_cast<int32_t*>(buf)[i], want[i]) << i;
    c = cursor(bits, 13);
    alignas(16) BID_UINT128 d[13];
    convtable(ET_BOOL, ET_DECF_BID)(d, &c);
    EXPECT_TRUE(same(d[2], bid128_from_int32(1)));
    EXPECT_TRUE(same(d[1], bid128_from_int32(0)));
}

TEST_F(ConvTable, FloatsBecomeDecimalsByTheirShortestDigits) {
    const double x[2] = {1.5, 0.1};
    alignas(16) BID_UINT128 d[2];
    AccCursor c = cursor(x, 2);
    convtable(ET_FLOAT, ET_DECF_BID)(d, &c);
    EXPECT_TRUE(same(d[0], dec("1.5")));
    EXPECT_TRUE(same(d[1], dec("0.1")));
}

TEST_F(ConvTable, IntegersWidenInPlace) {
    alignas(16) uint8_t buf[64];
    const int16_t v[3] = {-300, 7, 32767};
    std::memcpy(buf, v, sizeof v);
    AccCursor c = cursor(buf, 3);
    convtable(ET_INT16, ET_FLOAT)(buf, &c);
    const double want[3] = {-300, 7, 32767};
    EXPECT_EQ(std::memcmp(buf, want, sizeof want), 0);
    const int8_t w[2] = {-5, 9};
    std::memcpy(buf, w, sizeof w);
    c = cursor(buf, 2);
    convtable(ET_INT8, ET_CMPX)(buf, &c);
    const Cmpx cw[2] = {{-5, 0}, {9, 0}};
    EXPECT_EQ(std::memcmp(buf, cw, sizeof cw), 0);
}

TEST_F(ConvTable, ComplexToRealNeedsANegligibleImaginaryPart) {
    const Cmpx z[2] = {{3, 1e-20}, {-2, 0}};
    double d[2];
    AccCursor c = cursor(z, 2);
    ASSERT_EQ(apl_catch([&] { convtable(ET_CMPX, ET_FLOAT)(d, &c); }), 0u);
    EXPECT_EQ(d[0], 3);
    EXPECT_EQ(d[1], -2);
    const Cmpx bad[1] = {{3, 1e-10}};
    c = cursor(bad, 1);
    EXPECT_EQ(apl_catch([&] { convtable(ET_CMPX, ET_FLOAT)(d, &c); }), uint32_t(ERR_DOMAIN));
    c = cursor(bad, 1);
    alignas(16) BID_UINT128 q[1];
    EXPECT_EQ(apl_catch([&] { convtable(ET_CMPX, ET_DECF_BID)(q, &c); }), uint32_t(ERR_DOMAIN));
}

TEST_F(ConvTable, DecimalBeyondFloat64IsDomainError) {
    alignas(16) BID_UINT128 d[2] = {dec("2.5"), dec("1E400")};
    double x[2];
    AccCursor c = cursor(d, 1);
    ASSERT_EQ(apl_catch([&] { convtable(ET_DECF_BID, ET_FLOAT)(x, &c); }), 0u);
    EXPECT_EQ(x[0], 2.5);
    c = cursor(d, 2);
    EXPECT_EQ(apl_catch([&] { convtable(ET_DECF_BID, ET_FLOAT)(x, &c); }), uint32_t(ERR_DOMAIN));
    c = cursor(d, 2);
    Cmpx z[2];
    EXPECT_EQ(apl_catch([&] { convtable(ET_DECF_DPD, ET_CMPX)(z, &c); }), uint32_t(ERR_DOMAIN));
}

// Narrowing and identical types leave the destination alone; a conversion a
// run never asks for is DOMAIN ERROR.
TEST_F(ConvTable, EmptyAndRefusedEntries) {
    const double x[1] = {2.5};
    uint8_t z[16];
    std::memset(z, 0x55, sizeof z);
    struct E { uint32_t s, d; uint32_t err; };
    const E cases[] = {
        {ET_FLOAT, ET_INT8, 0},   {ET_FLOAT, ET_FLOAT, 0},    {ET_CMPX, ET_INT32, 0},
        {ET_DECF_BID, ET_DECF_DPD, 0}, {ET_INT32, 13, 0},   {ET_INT8, 11, 0},
        {ET_FLOAT, ET_WCHAR8, ERR_DOMAIN}, {ET_INT8, ET_NESTED, ERR_DOMAIN}, {ET_WCHAR8, ET_INT8, ERR_DOMAIN},
        {ET_WCHAR8, ET_WCHAR8, ERR_DOMAIN}, {ET_WCHAR32, ET_WCHAR32, ERR_DOMAIN}, {ET_NESTED, ET_FLOAT, ERR_DOMAIN},
    };
    for (const E& e : cases) {
        SCOPED_TRACE(testing::Message() << e.s << " to " << e.d);
        AccCursor c = cursor(x, 1);
        EXPECT_EQ(apl_catch([&] { convtable(e.s, e.d)(z, &c); }), e.err);
        EXPECT_EQ(z[0], 0x55);
    }
    const uint8_t text[3] = {'a', 'b', 200};
    uint16_t w[3];
    AccCursor c = cursor(text, 3);
    convtable(ET_WCHAR8, ET_WCHAR16)(w, &c);
    EXPECT_EQ(w[2], 200);
}

// A 2 × 3 × 2 array (a = 2 blocks, axis length l = 3, b = 2): slice k = 1 of
// every block; and 2 × 3 × 5 and 5 × 3 × 1 for both gathering orders.
TEST_F(ConvTable, SlicesAlongAnAxis) {
    struct S { UW a, l, b, k; };
    const S cases[] = {{2, 3, 2, 1}, {2, 3, 5, 2}, {5, 3, 1, 0}, {1, 4, 3, 3}};
    for (const S& s : cases) {
        SCOPED_TRACE(testing::Message() << s.a << "x" << s.l << "x" << s.b << " slice " << s.k);
        std::vector<int32_t> src(s.a * s.l * s.b), want;
        for (UW i = 0; i < src.size(); i++) src[i] = int32_t(i);
        for (UW i = 0; i < s.a; i++)
            for (UW j = 0; j < s.b; j++) want.push_back(int32_t(i * s.l * s.b + s.k * s.b + j));
        std::vector<int32_t> z(want.size());
        AccCursor c = cursor(src.data(), src.size());
        slicetable(ET_INT32)(z.data(), s.k, s.a, s.l, s.b, &c);
        EXPECT_EQ(z, want);
        // The same as complex numbers (16-byte elements).
        std::vector<Cmpx> cs(src.size()), cz(want.size());
        for (UW i = 0; i < src.size(); i++) cs[i] = {double(src[i]), 1};
        c = cursor(cs.data(), cs.size());
        slicetable(ET_CMPX)(cz.data(), s.k, s.a, s.l, s.b, &c);
        for (UW i = 0; i < want.size(); i++) EXPECT_EQ(cz[i].re, want[i]);
    }
}

TEST_F(ConvTable, BooleanSlices) {
    // 2 blocks of 3 × 3 bits (b not a multiple of 8): row 1 of each.
    // Block 0: 100 110 011; block 1: 001 010 111.
    const uint8_t bits[3] = {0x99, 0x95, 0xC0};   // 1001 1001 1001 0101 11
    uint8_t z[2] = {0, 0};
    AccCursor c = cursor(bits, 18);
    slicetable(ET_BOOL)(z, 1, 2, 3, 3, &c);
    EXPECT_EQ(z[0], 0xC8);   // 110 010
    // b = 8: whole bytes.
    const uint8_t bytes[4] = {1, 2, 3, 4};
    c = cursor(bytes, 32);
    slicetable(ET_BOOL)(z, 1, 2, 2, 8, &c);
    EXPECT_EQ(z[0], 2);
    EXPECT_EQ(z[1], 4);
    for (uint32_t t : {ET_NESTED, ET_WCHAR8, ET_CHAR8, ET_INT64}) {
        c = cursor(bytes, 4);
        EXPECT_EQ(apl_catch([&] { slicetable(t)(z, 0, 1, 1, 1, &c); }), uint32_t(ERR_DOMAIN)) << t;
    }
}

}  // namespace
