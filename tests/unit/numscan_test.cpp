// Reading numbers from text with configurable characters.
#include <cerrno>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/pocket.h"
#include "numeric/numscan.h"

namespace {

struct Scan {
    ScannedNumber n;
    int64_t consumed;
    int status;
};

Scan scan(const std::u32string& text, int32_t repr = FR_BINARY, const NumericOptions* opts = &numopts_scan) {
    Scan s;
    std::memset(&s.n, 0xA5, sizeof s.n);
    s.consumed = -1;
    errno = 0;
    EXPECT_EQ(numscan(&s.n, opts, text.data(), static_cast<int64_t>(text.size()), &s.consumed, repr), &s.n);
    s.status = errno;
    return s;
}

// The text as UTF-8, for failure messages.
std::string utf8(const char32_t* t) {
    std::string s;
    for (; *t; ++t) {
        const uint32_t c = *t;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | c >> 6);
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += "\\u" + std::to_string(c);
        }
    }
    return s;
}

struct RealCase {
    const char32_t* text;
    double value;
    int64_t consumed;
    int status;
};

// With the line scanner's characters.
TEST(NumberScan, Reals) {
    const RealCase cases[] = {
        {U"123", 123, 3, 0},
        {U"¯1.5E¯3", -0.0015, 7, 0},
        {U"1e5", 100000, 3, 0},
        {U".5", 0.5, 2, 0},
        {U"5.", 5, 2, 0},
        {U"0", 0, 1, 0},
        {U"¯0", -0.0, 2, 0},
        {U"12 34", 12, 2, 0},           // a blank ends the number
        {U" 12", 0, 0, EINVAL},          // and nothing is skipped before it
        {U"1E", 1, 1, 0},
        {U"1E+5", 1, 1, 0},
        {U"1Ex", 1, 1, 0},
        {U"2.5E3X", 2500, 5, 0},
        {U"¯", 0, 1, EINVAL},
        {U".", 0, 1, EINVAL},
        {U"E5", 0, 2, EINVAL},            // an exponent with no number before it
        {U"1E¯", 0, 3, EINVAL},
        {U"1E¯x", 0, 3, EINVAL},
        {U"1.2.3", 0, 4, EINVAL},
        {U"1¯2", 0, 2, EINVAL},
        {U"1E5.", 0, 4, EINVAL},
        {U"-1", 0, 0, EINVAL},           // "-" is no minus here
        {U"1E400", DBL_MAX, 5, ERANGE},
        {U"¯1E400", -DBL_MAX, 6, ERANGE},
        {U"1E¯400", 0, 6, 0},
        {U"4.9E¯324", 5e-324, 8, 0},
        {U"0.1", 0.1, 3, 0},
        {U"9007199254740993", 9007199254740992.0, 16, 0},
        {U"3J", 3, 1, 0},
        {U"3Jx", 3, 1, 0},
        {U"3J.", 3, 1, 0},
        {U"3J0", 3, 3, 0},
        {U"3J¯0", 3, 4, 0},
    };
    for (const RealCase& c : cases) {
        const Scan s = scan(c.text);
        const std::string label = utf8(c.text);
        EXPECT_EQ(s.n.type, ET_FLOAT) << label;
        EXPECT_EQ(s.n.f, c.value) << label;
        EXPECT_EQ(std::signbit(s.n.f), std::signbit(c.value)) << label;
        EXPECT_EQ(s.consumed, c.consumed) << label;
        EXPECT_EQ(s.status, c.status) << label;
    }
}

struct ComplexCase {
    const char32_t* text;
    double re, im;
    int64_t consumed;
    int status;
};

TEST(NumberScan, Complex) {
    const ComplexCase cases[] = {
        {U"3J4", 3, 4, 3, 0},
        {U"3J.5", 3, 0.5, 4, 0},
        {U"3j¯4.5", 3, -4.5, 6, 0},
        {U"¯1.5E2J2E¯1", -150, 0.2, 11, 0},
        {U"0J1", 0, 1, 3, 0},
        {U"1E400J1", DBL_MAX, 1, 7, ERANGE},
        {U"1J1E400", 1, DBL_MAX, 7, ERANGE},
        {U"3J4J5", 3, 4, 3, 0},
    };
    for (const ComplexCase& c : cases) {
        const Scan s = scan(c.text);
        const std::string label = utf8(c.text);
        EXPECT_EQ(s.n.type, ET_CMPX) << label;
        EXPECT_EQ(s.n.z[0], c.re) << label;
        EXPECT_EQ(s.n.z[1], c.im) << label;
        EXPECT_EQ(s.consumed, c.consumed) << label;
        EXPECT_EQ(s.status, c.status) << label;
    }
}

// An invalid imaginary part reads as zero.
TEST(NumberScan, InvalidImaginaryPart) {
    const Scan s = scan(U"3J¯");
    EXPECT_EQ(s.n.type, ET_FLOAT);
    EXPECT_EQ(s.n.f, 3);
    EXPECT_EQ(s.consumed, 3);
    EXPECT_EQ(s.status, EINVAL);
}

TEST(NumberScan, WithoutComplexMarkers) {
    const Scan s = scan(U"3J4", FR_BINARY, &numopts_real);
    EXPECT_EQ(s.n.type, ET_FLOAT);
    EXPECT_EQ(s.n.f, 3);
    EXPECT_EQ(s.consumed, 1);
}

// Callers choose their own characters, thousands separators included.
TEST(NumberScan, CallersCharacters) {
    const char32_t minus[] = {U'-', U'¯'}, point[] = {U','}, expo[] = {U'D'}, sep[] = {U'.', U' '}, cmpx[] = {U'i'};
    const CharList lm = {2, minus}, lp = {1, point}, le = {1, expo}, ls = {2, sep}, lc = {1, cmpx};
    const NumericOptions opts = {&lm, &lp, &le, &ls, &lc};
    struct {
        const char32_t* text;
        double re, im;
        int64_t consumed;
        int status;
    } const cases[] = {
        {U"1.234.567,5", 1234567.5, 0, 11, 0},
        {U"-1 000", -1000, 0, 6, 0},
        {U"¯2,5D-1", -0.25, 0, 7, 0},
        {U"2,5E1", 2.5, 0, 3, 0},
        {U"1,5i-2", 1.5, -2, 6, 0},
        {U"1,2,3", 0, 0, 4, EINVAL},
        {U"1.5", 15, 0, 3, 0},           // the point is a separator here
    };
    for (const auto& c : cases) {
        const Scan s = scan(c.text, FR_BINARY, &opts);
        const std::string label = utf8(c.text);
        EXPECT_EQ(s.n.type, c.im != 0 ? ET_CMPX : ET_FLOAT) << label;
        EXPECT_EQ(s.n.z[0], c.re) << label;
        if (c.im != 0) {
            EXPECT_EQ(s.n.z[1], c.im) << label;
        }
        EXPECT_EQ(s.consumed, c.consumed) << label;
        EXPECT_EQ(s.status, c.status) << label;
    }
}

// Without options (or with empty lists) only plain digits make a number.
TEST(NumberScan, NoOptions) {
    Scan s = scan(U"42.5", FR_BINARY, nullptr);
    EXPECT_EQ(s.n.f, 42);
    EXPECT_EQ(s.consumed, 2);
    EXPECT_EQ(s.status, 0);
    const CharList empty = {0, nullptr};
    const NumericOptions none = {&empty, &empty, &empty, &empty, &empty};
    s = scan(U"¯7", FR_BINARY, &none);
    EXPECT_EQ(s.status, EINVAL);
    EXPECT_EQ(s.consumed, 0);
}

// Long texts go through a heap buffer and keep every digit.
TEST(NumberScan, LongText) {
    std::u32string text = U"1" + std::u32string(299, U'0');
    Scan s = scan(text);
    EXPECT_EQ(s.consumed, 300);
    EXPECT_EQ(s.n.f, 1e299);
    EXPECT_EQ(s.status, 0);
    text = U"0." + std::u32string(400, U'0') + U"1";
    s = scan(text);
    EXPECT_EQ(s.consumed, 403);
    EXPECT_EQ(s.n.f, 0);
    EXPECT_EQ(s.status, 0);
    text = std::u32string(255, U'7');
    s = scan(text);
    EXPECT_EQ(s.consumed, 255);
    EXPECT_EQ(s.n.f, std::strtod(std::string(255, '7').c_str(), nullptr));
}

TEST(NumberScan, NoRoomForTheWorkBuffer) {
#ifdef QUOREL_SANITIZE
    GTEST_SKIP() << "the sanitizer's allocator refuses such a size outright";
#else
    const char32_t text[] = U"123";
    ScannedNumber n;
    n.type = -1;
    int64_t consumed = -1;
    errno = 0;
    numscan(&n, &numopts_scan, text, int64_t{1} << 62, &consumed, FR_BINARY);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(consumed, 0);
    EXPECT_EQ(n.type, ET_CMPX);
    EXPECT_EQ(n.z[0], 0);
    EXPECT_EQ(n.z[1], 0);
#endif
}

// ---- decimal floats ---------------------------------------------------------------------

uint64_t dechi(int32_t exp, int neg) { return (neg ? uint64_t{1} << 63 : 0) | static_cast<uint64_t>(exp + 6176) << 49; }

TEST(NumberScan, DecimalIsExact) {
    struct {
        const char32_t* text;
        uint64_t coef;
        int32_t exp;
        int neg;
        int64_t consumed;
    } const cases[] = {
        {U"0.1", 1, -1, 0, 3},
        {U"¯123.45", 12345, -2, 1, 7},
        {U"1E¯400", 1, -400, 0, 6},
        {U"12345678901234567", 12345678901234567, 0, 0, 17},
        {U"5.", 5, 0, 0, 2},
    };
    for (const auto& c : cases) {
        const Scan s = scan(c.text, FR_DECIMAL);
        const std::string label = utf8(c.text);
        EXPECT_EQ(s.n.type, ET_DECF_BID) << label;
        EXPECT_EQ(s.n.dec.w[BID_LOW_128W], c.coef) << label;
        EXPECT_EQ(s.n.dec.w[BID_HIGH_128W], dechi(c.exp, c.neg)) << label;
        EXPECT_EQ(s.consumed, c.consumed) << label;
        EXPECT_EQ(s.status, 0) << label;
    }
}

TEST(NumberScan, DecimalOutOfRange) {
    Scan s = scan(U"1E7000", FR_DECIMAL);
    EXPECT_EQ(s.status, ERANGE);
    EXPECT_EQ(s.n.type, ET_DECF_BID);
    EXPECT_EQ(s.n.dec.w[BID_HIGH_128W], 0x5FFFED09BEAD87C0u);
    EXPECT_EQ(s.n.dec.w[BID_LOW_128W], 0x378D8E63FFFFFFFFu);
    s = scan(U"¯1E7000", FR_DECIMAL);
    EXPECT_EQ(s.status, ERANGE);
    EXPECT_EQ(s.n.dec.w[BID_HIGH_128W], 0xDFFFED09BEAD87C0u);
}

TEST(NumberScan, DecimalComplexIsBinary) {
    Scan s = scan(U"1J1", FR_DECIMAL);
    EXPECT_EQ(s.n.type, ET_CMPX);
    EXPECT_EQ(s.n.z[0], 1);
    EXPECT_EQ(s.n.z[1], 1);
    s = scan(U"0.1J¯2.5", FR_DECIMAL);
    EXPECT_EQ(s.n.type, ET_CMPX);
    EXPECT_EQ(s.n.z[0], 0.1);
    EXPECT_EQ(s.n.z[1], -2.5);
    // A part beyond the binary range keeps the largest finite float.
    s = scan(U"1E7000J1", FR_DECIMAL);
    EXPECT_EQ(s.n.type, ET_CMPX);
    EXPECT_EQ(s.n.z[0], DBL_MAX);
    EXPECT_EQ(s.status, ERANGE);
    s = scan(U"3J0", FR_DECIMAL);
    EXPECT_EQ(s.n.type, ET_DECF_BID);
}

TEST(NumberScan, DecimalLongText) {
    const std::u32string text = U"0." + std::u32string(300, U'3');
    const Scan s = scan(text, FR_DECIMAL);
    EXPECT_EQ(s.consumed, 302);
    EXPECT_EQ(s.n.type, ET_DECF_BID);
    // Rounded to the 34 digits a decimal holds.
    char buf[40];
    int32_t p, sign;
    decdigits(s.n.dec, 34, 10000, &p, &sign, buf);
    EXPECT_STREQ(buf, "3333333333333333333333333333333333");
    EXPECT_EQ(p, 0);
}

TEST(NumberScan, OtherRepresentationConvertsNothing) {
    const Scan s = scan(U"123", 0);
    EXPECT_EQ(s.consumed, 3);
    EXPECT_EQ(s.n.type, ET_FLOAT);
    EXPECT_EQ(s.n.f, 0);
}

// ---- character widths ---------------------------------------------------------------------

TEST(NumberScan, CharacterWidths) {
    const NumericOptions* saved = numscan_opts;
    const uint8_t t1[] = {0xAF, '2', '.', '5', 'J', '1'};   // ¯2.5J1 in one-byte characters
    const char16_t t2[] = u"¯2.5J1";
    const char32_t t4[] = U"¯2.5J1";
    ScannedNumber n;
    int64_t c;
    for (int pass = 0; pass < 2; ++pass) {
        numscan_opts = pass ? &numopts_real : &numopts_scan;
        const int32_t type = pass ? ET_FLOAT : ET_CMPX;
        const int64_t used = pass ? 4 : 6;
        numscan1(&n, t1, 6, &c, FR_BINARY);
        EXPECT_EQ(n.type, type);
        EXPECT_EQ(n.z[0], -2.5);
        EXPECT_EQ(c, used);
        numscan2(&n, t2, 6, &c, FR_BINARY);
        EXPECT_EQ(n.type, type);
        EXPECT_EQ(n.z[0], -2.5);
        EXPECT_EQ(c, used);
        numscan4(&n, t4, 6, &c, FR_BINARY);
        EXPECT_EQ(n.type, type);
        EXPECT_EQ(n.z[0], -2.5);
        EXPECT_EQ(c, used);
    }
    numscan_opts = saved;
}

// Characters compare as whole codes: a wide character whose low byte is a
// digit or a marker is neither.
TEST(NumberScan, WholeCodes) {
    const Scan s = scan(U"1\u0135");   // low byte 0x35, '5'
    EXPECT_EQ(s.consumed, 1);
    const Scan t = scan(U"1\U0001002E5");   // low half 0x002E, '.'
    EXPECT_EQ(t.consumed, 1);
    EXPECT_EQ(t.n.f, 1);
}

// ---- widening -------------------------------------------------------------------------------

ScannedNumber widen(uint32_t target, const ScannedNumber& from) {
    ScannedNumber r;
    std::memset(&r, 0, sizeof r);
    numconvert[4 * numkind[target] + numkind[from.type]](&r, &from);
    return r;
}

TEST(NumberWidening, Table) {
    ScannedNumber f;
    f.type = ET_FLOAT;
    f.f = 0.1;
    ScannedNumber r = widen(ET_FLOAT, f);
    EXPECT_EQ(r.type, ET_FLOAT);
    EXPECT_EQ(r.f, 0.1);
    r = widen(ET_DECF_BID, f);
    EXPECT_EQ(r.type, ET_DECF_BID);
    EXPECT_EQ(r.dec.w[BID_LOW_128W], 1u);   // through the shortest digits: exactly 0.1
    EXPECT_EQ(r.dec.w[BID_HIGH_128W], dechi(-1, 0));
    ScannedNumber d = r;
    r = widen(ET_DECF_DPD, d);
    EXPECT_EQ(r.type, ET_DECF_BID);
    r = widen(ET_CMPX, f);
    EXPECT_EQ(r.type, ET_CMPX);
    EXPECT_EQ(r.z[0], 0.1);
    EXPECT_EQ(r.z[1], 0);
    r = widen(ET_CMPX, d);
    EXPECT_EQ(r.type, ET_CMPX);
    EXPECT_EQ(r.z[0], 0.1);
    EXPECT_EQ(r.z[1], 0);
    ScannedNumber z;
    z.type = ET_CMPX;
    z.z[0] = 1;
    z.z[1] = 2;
    r = widen(ET_CMPX, z);
    EXPECT_EQ(r.z[1], 2);
}

TEST(NumberWidening, NarrowingIsNonce) {
    static ScannedNumber z, r;
    z.type = ET_CMPX;
    static const uint32_t targets[] = {ET_FLOAT, ET_DECF_BID, ET_INT32};
    for (uint32_t t : targets) {
        EXPECT_EQ(apl_catch([t] { numconvert[4 * numkind[t] + numkind[ET_CMPX]](&r, &z); }), ERR_NONCE) << t;
    }
    static ScannedNumber d;
    d.type = ET_DECF_BID;
    EXPECT_EQ(apl_catch([] { numconvert[4 * numkind[ET_FLOAT] + numkind[ET_DECF_BID]](&r, &d); }), ERR_NONCE);
}

TEST(NumberWidening, Kinds) {
    const uint8_t expect[16] = {3, 3, 3, 3, 3, 0, 3, 3, 3, 3, 2, 3, 1, 3, 1, 0};
    for (int t = 0; t < 16; ++t) EXPECT_EQ(numkind[t], expect[t]) << t;
}

}  // namespace
