// One number as the text of an edit field: the fraction trimmed, an ASCII
// minus, complex numbers with "J", the caller's capacity kept.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "format/numrectext.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/decconv.h"
#include "wsfixture.h"

namespace {

class NumRecText : public FreshWs {
protected:
    void TearDown() override {
        slotrelease(&reg(5).pocket);
        FreshWs::TearDown();
    }
    // The scalar text of p, held in register 5 meanwhile.
    std::u16string scalartext(W* p, int32_t cap = 64, int32_t precision = 10) {
        slotrelease(&reg(5).pocket);
        reg(5).pocket = A(p);
        char16_t buf[80];
        int32_t n = num_scalartext(P(reg(5).pocket), buf, cap, precision);
        EXPECT_EQ(std::u16string(buf).size(), size_t(n));
        return std::u16string(buf, size_t(n));
    }
};

NumRec real(double x) {
    NumRec r;
    r.type = ET_FLOAT;
    std::memset(r.value, 0, sizeof r.value);
    std::memcpy(r.value, &x, sizeof x);
    return r;
}

NumRec cmpx(double re, double im) {
    NumRec r = real(re);
    r.type = ET_CMPX;
    std::memcpy(r.value + 8, &im, sizeof im);
    return r;
}

std::u16string totext(const NumRec& r, int32_t precision, int32_t width, int32_t trim, int32_t cap = 64) {
    char16_t buf[80];
    int32_t n = numrec_totext(&r, buf, cap, precision, width, trim);
    return std::u16string(buf, size_t(n));
}

TEST_F(NumRecText, ScalarsLoseTheirTrailingZerosAndTakeAnAsciiMinus) {
    EXPECT_EQ(scalartext(mkfloat(1.5)), u"1.5");
    EXPECT_EQ(scalartext(mkfloat(2.0)), u"2");
    EXPECT_EQ(scalartext(mkint(-3)), u"-3");
    EXPECT_EQ(scalartext(mkfloat(-0.25)), u"-0.25");
    EXPECT_EQ(scalartext(mkfloat(1234567.125)), u"1234567.125");
}

TEST_F(NumRecText, PrecisionCountsDecimals) {
    EXPECT_EQ(scalartext(mkfloat(2.0 / 3), 64, 4), u"0.6667");
    EXPECT_EQ(scalartext(mkfloat(0.1), 64, 20), u"0.1");
}

TEST_F(NumRecText, ComplexScalarsShowBothParts) {
    NumRec r = cmpx(1, 2);
    EXPECT_EQ(scalartext(mknumrec(&r)), u"1J2");
    r = cmpx(-1.5, -0.5);
    EXPECT_EQ(scalartext(mknumrec(&r)), u"-1.5J-0.5");
}

TEST_F(NumRecText, OtherValuesGiveTheFirstIntegerOrNothing) {
    W* v = getarray(ET_INT16, 1, 2);
    pshape(v)[0] = 2;
    static_cast<int16_t*>(pdata(v))[0] = 7;
    static_cast<int16_t*>(pdata(v))[1] = 8;
    EXPECT_EQ(scalartext(v), u"7");
    EXPECT_EQ(scalartext(mkcstr8("12")), u"");
}

TEST_F(NumRecText, WidthGivesDecimalsAndTrimIsOptional) {
    EXPECT_EQ(totext(real(3.14159), 10, 2, 0), u"3.14");
    EXPECT_EQ(totext(real(3.1), 10, 2, 0), u"3.10");
    EXPECT_EQ(totext(real(3.1), 10, 2, 1), u"3.1");
    EXPECT_EQ(totext(real(-3), 10, 2, 1), u"-3");
    EXPECT_EQ(totext(real(2.5), 10, 0, 0), u"3");
}

TEST_F(NumRecText, CapacityCutsTheText) {
    EXPECT_EQ(totext(real(123.5), 10, -1, 0, 3), u"12");
    EXPECT_EQ(totext(real(1), 10, -1, 0, 0), u"");
    // a complex number whose real part leaves under two places gives nothing
    EXPECT_EQ(totext(cmpx(12, 3), 10, -1, 0, 3), u"");
    EXPECT_EQ(totext(cmpx(12, 3), 10, -1, 0, 5), u"12J3");
}

TEST_F(NumRecText, RecordsBecomeOneElementArrays) {
    NumRec r = real(0.1);
    slotrelease(&reg(5).pocket);
    reg(5).pocket = A(numrec_toarray(&r));
    W* p = P(reg(5).pocket);
    ASSERT_EQ(ptype(p), uint32_t(ET_DECF_BID));
    Decimal128 d;
    std::memcpy(&d, pdata(p), sizeof d);
    Decimal128 tenth = dbltodec(0.1);
    EXPECT_EQ(std::memcmp(&d, &tenth, sizeof d), 0);
    r.type = ET_CHAR8;
    EXPECT_EQ(numrec_toarray(&r), nullptr);
}

}  // namespace
