// Interpreter services: tolerant comparison, the current system variables,
// integer texts, the bit search, file errors and name classes of values.
#include <cerrno>
#include <cfenv>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/wsinit.h"
#include "state/space.h"
#include "state/util.h"
#include "wsfixture.h"

namespace {

class Util : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        sysvar_reset = nullptr;
        wsfresh();
    }
    // Item k of the current system-variable vector.
    static W& item(int k) { return static_cast<W*>(pdata(P(stateentry(SE_SYSVARS))))[k]; }
    static void setitem(int k, W* v) {
        W old = item(k);
        item(k) = A(v);
        if (isref(old)) _relpref(&old);
    }
};

BID_UINT128 dec(const char* s) {
    _IDEC_flags f = 0;
    return bid128_from_string(const_cast<char*>(s), BID_ROUNDING_TO_NEAREST, &f);
}

TEST(UtilPlain, TolerantEquality) {
    struct Row {
        double a, b, t;
        bool eq;
    };
    const Row rows[] = {
        {1e-15, 0, 1e-14, true},       // against zero only t counts
        {1e-13, 0, 1e-14, false},
        {0, 0, 0, false},              // zero rule: t > |a| fails for t = 0
        {1, 1 + 1e-15, 1e-14, true},
        {1, 1 + 1e-13, 1e-14, false},
        {3.5, 3.5, 0, true},           // exact equality needs no tolerance
        {-2, -2 - 1e-15, 1e-14, true},
        {1e300, -1e300, 1e-14, false},
    };
    for (const Row& r : rows) EXPECT_EQ(tol_eq(r.a, r.b, r.t), r.eq) << r.a << " " << r.b << " " << r.t;
}

TEST(UtilPlain, DecimalTolerance) {
    BID_UINT128 t = dec("1E-28");
    EXPECT_TRUE(dec_teq(dec("1"), dec("1.00"), dec("0")));
    EXPECT_FALSE(dec_teq(dec("1"), dec("1.0000000000000000000000000001"), dec("0")));
    EXPECT_TRUE(dec_teq(dec("1"), dec("1.00000000000000000000000000001"), t));
    EXPECT_FALSE(dec_teq(dec("1"), dec("1.001"), t));
    EXPECT_EQ(dec_tcmp(dec("-1"), dec("1"), t), -1);
    EXPECT_EQ(dec_tcmp(dec("2"), dec("1"), t), 1);
    EXPECT_EQ(dec_tcmp(dec("1"), dec("1.00000000000000000000000000001"), t), 0);
    EXPECT_EQ(dec_tcmp(dec("0"), dec("-0"), t), 0);
}

TEST(UtilPlain, IntegerTexts) {
    char16_t b16[16];
    char32_t b32[16];
    EXPECT_EQ(itou16(b16, INT32_MIN), 11);
    EXPECT_EQ(std::u16string(b16), u"-2147483648");
    EXPECT_EQ(itou16(b16, 0), 1);
    EXPECT_EQ(std::u16string(b16), u"0");
    EXPECT_EQ(itou32(b32, 2147483647), 10);
    EXPECT_EQ(std::u32string(b32), U"2147483647");
    EXPECT_EQ(itou32(b32, -42), 3);
    EXPECT_EQ(std::u32string(b32), U"-42");
}

TEST(UtilPlain, AppendStaysInsideTheBuffer) {
    char16_t buf[8] = u"abc";
    EXPECT_EQ(wcsappend(buf, u"de", 8), 5u);
    EXPECT_EQ(std::u16string(buf), u"abcde");
    EXPECT_EQ(wcsappend(buf, u"fghij", 8), 7u);
    EXPECT_EQ(std::u16string(buf), u"abcdefg");
    EXPECT_EQ(buf[7], 0);
}

TEST(UtilPlain, BitSearch) {
    UW zeros[3] = {0, 0, 0};
    EXPECT_EQ(bitfind(zeros, 0, 150, 0), 150u);
    EXPECT_EQ(bitfind(zeros, 0, 150, 1), 0u);
    UW bits[3] = {0, UW(1) << 62, 0};   // bit 65 (most significant first)
    EXPECT_EQ(bitfind(bits, 0, 192, 0), 65u);
    EXPECT_EQ(bitfind(bits, 65, 192, 0), 65u);
    EXPECT_EQ(bitfind(bits, 66, 192, 0), 192u);
    EXPECT_EQ(bitfind(bits, 0, 60, 0), 60u);   // beyond the range: none
    UW ones[2] = {~UW(0), ~UW(0) ^ 1};         // bit 127 is 0
    EXPECT_EQ(bitfind(ones, 3, 128, 1), 127u);
    EXPECT_EQ(bitfind(ones, 3, 127, 1), 127u);
}

TEST(UtilPlain, FileErrorsCarryErrno) {
    errno = ENOENT;
    EXPECT_EQ(apl_catch([] { raise_errno(); }), 100u + ENOENT);
    EXPECT_EQ(lasterr.os, (uint64_t(ENOENT) << 32) | 1);
}

TEST(UtilPlain, FloatingStatusIsReadAndCleared) {
    fpstatus();
    volatile double z = 0;
    volatile double r = 1 / z;
    (void)r;
    EXPECT_EQ(fpstatus() & 4, 4u);
    EXPECT_EQ(fpstatus(), 0u);
    *decstatus() |= BID_INVALID_EXCEPTION;
    EXPECT_EQ(fpstatus(), 1u);
    EXPECT_EQ(*decstatus() & BID_INVALID_EXCEPTION, 0u);
}

TEST_F(Util, IndexOriginAndDivision) {
    setitem(SV_IO, mkint(1));
    EXPECT_EQ(curio(), 1);
    setitem(SV_IO, mkint(0));
    EXPECT_EQ(curio(), 0);
    // an int16 scalar 1 of the workspace gives way to the shared scalar
    int16_t one = 1;
    W* p = getarray(ET_INT16, 0, 1);
    std::memset(pdata(p), 0, 8);
    std::memcpy(pdata(p), &one, 2);
    setitem(SV_DIV, p);
    EXPECT_EQ(curdiv(), 1);
    EXPECT_EQ(item(SV_DIV), rootarea[RW_ONE]);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Util, FloatRepresentationAndTolerance) {
    EXPECT_EQ(curfr(), 645);   // unset
    setitem(SV_FR, mkint(1287));
    EXPECT_EQ(curfr(), 1287);
    W* d = getarray(ET_DECF_BID, 0, 1);
    BID_UINT128 x = dec("1E-28");
    std::memcpy(pdata(d), &x, 16);
    setitem(SV_DCT, d);
    EXPECT_DOUBLE_EQ(curct(), 1e-28);
    setitem(SV_FR, mkint(645));
    setitem(SV_CT, mkfloat(1e-14));
    EXPECT_DOUBLE_EQ(curct(), 1e-14);
    // marked invalid: every reading is a DOMAIN ERROR
    W old = item(SV_FR);
    item(SV_FR) = 1;
    EXPECT_EQ(apl_catch([] { curfr(); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { curfr(); }), ERR_DOMAIN);
    EXPECT_EQ(apl_catch([] { curct(); }), ERR_DOMAIN);
    item(SV_FR) = old;
}

TEST_F(Util, ArgumentBecomesWideCharacters) {
    reg(REG_RIGHT).pocket = A(mkstr8("ab", 2));
    convarg();
    W* p = P(reg(REG_RIGHT).pocket);
    EXPECT_EQ(ptype(p), ET_WCHAR32);
    ASSERT_EQ(pshape(p)[0], 2u);
    EXPECT_EQ(static_cast<char32_t*>(pdata(p))[1], U'b');
    EXPECT_EQ(reg(REG_RIGHT).cursor, 0);
    slotrelease(&reg(REG_RIGHT).pocket);
    // a scalar gives a one-element vector
    W* c = getarray(ET_WCHAR16, 0, 1);
    std::memset(pdata(c), 0, 8);
    *static_cast<char16_t*>(pdata(c)) = u'\u2206';
    reg(REG_RIGHT).pocket = A(c);
    convarg();
    p = P(reg(REG_RIGHT).pocket);
    EXPECT_EQ(prank(p), 1u);
    EXPECT_EQ(static_cast<char32_t*>(pdata(p))[0], U'\u2206');
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(getmatrix(ET_WCHAR8, 2, 2));
    EXPECT_EQ(apl_catch([] { convarg(); }), ERR_RANK);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(mkfloat(1.5));
    EXPECT_EQ(apl_catch([] { convarg(); }), ERR_DOMAIN);
    prot_cutback(nullptr);   // as the error handler does
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(wscheckguarded(), 0);
}

TEST_F(Util, NameClassesOfValues) {
    EXPECT_EQ(objclass(0, 0), 0);
    EXPECT_EQ(objclass(45, 0), 3);   // a primitive function code
    ProtectedLocal rec;
    protpush(&rec, A(mkstr8("ab", 2)));
    EXPECT_EQ(objclass(rec.pocket, 0), 2);
    protdrop(&rec);
    protpush(&rec, A(nsnew()));
    EXPECT_EQ(objclass(rec.pocket, 0), 9);
    EXPECT_EQ(objclass(P(rec.pocket)[NS_SELF], 0), 9);
    P(rec.pocket)[NS_FLAGS] |= NSF_OBJCLASS;
    EXPECT_EQ(objclass(rec.pocket, 0), 10);
    P(rec.pocket)[NS_FLAGS] |= NSF_OBJREP;
    EXPECT_EQ(objclass_ns(rec.pocket), 2);
    P(rec.pocket)[NS_FLAGS] = 0;
    // a namespace-bound record is followed to what it binds
    ProtectedLocal chain;
    protpush(&chain);
    nscallpush(&chain.pocket);
    EXPECT_EQ(objclass(chain.pocket, 0), 0);   // binds nothing
    protdrop(&chain);
    protdrop(&rec);
}

}  // namespace
