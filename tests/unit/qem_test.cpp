// Error texts.
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "state/aplerror.h"
#include "state/qem.h"
#include "apltest.h"
#include "memory/collect.h"
#include "memory/wsinit.h"
#include "wsfixture.h"

namespace {

std::u16string text(uint32_t n) {
    const char16_t* t = errtext(n);
    std::u16string s(t);
    EXPECT_EQ(size_t(errtextlen), s.size()) << n;
    return s;
}

std::u16string widen(const char* s) {
    std::u16string r;
    while (*s) r += char16_t(static_cast<unsigned char>(*s++));
    return r;
}

TEST(ErrText, EveryNamedError) {
    struct Case {
        uint32_t n;
        const char16_t* text;
    };
    const Case cases[] = {
        {1, u"WS FULL"}, {2, u"SYNTAX ERROR"}, {3, u"INDEX ERROR"}, {4, u"RANK ERROR"},
        {5, u"LENGTH ERROR"}, {6, u"VALUE ERROR"}, {7, u"FORMAT ERROR"}, {10, u"LIMIT ERROR"},
        {11, u"DOMAIN ERROR"}, {12, u"HOLD ERROR"}, {13, u"OPTION ERROR"}, {15, u"LST FULL"},
        {16, u"NONCE ERROR"}, {17, u"ACCESS ERROR"}, {18, u"FILE TIE ERROR"},
        {19, u"FILE ACCESS ERROR"}, {20, u"FILE INDEX ERROR"}, {21, u"FILE FULL"},
        {22, u"FILE NAME ERROR"}, {23, u"FILE DAMAGED"}, {24, u"FILE TIED"},
        {25, u"FILE TIED REMOTELY"}, {26, u"FILE SYSTEM ERROR"}, {28, u"FILE SYSTEM NOT AVAILABLE"},
        {30, u"FILE SYSTEM TIES USED UP"}, {31, u"FILE TIE QUOTA USED UP"},
        {32, u"FILE NAME QUOTA USED UP"}, {34, u"FILE SYSTEM NO SPACE"},
        {35, u"FILE ACCESS ERROR - CONVERTING FILE"}, {36, u"INCOMPATIBLE ARRAY"},
        {38, u"FILE COMPONENT DAMAGED"}, {52, u"FIELD CONTENTS RANK ERROR"},
        {53, u"FIELD CONTENTS TOO MANY COLUMNS"}, {54, u"FIELD POSITION ERROR"},
        {55, u"FIELD SIZE ERROR"}, {56, u"FIELD CONTENTS/TYPE MISMATCH"},
        {57, u"FIELD TYPE/BEHAVIOUR UNRECOGNISED"}, {58, u"FIELD ATTRIBUTES RANK ERROR"},
        {59, u"FIELD ATTRIBUTES LENGTH ERROR"}, {60, u"FULL-SCREEN ERROR"},
        {61, u"KEY CODE UNRECOGNISED"}, {62, u"KEY CODE RANK ERROR"}, {63, u"KEY CODE TYPE ERROR"},
        {70, u"FORMAT FILE ACCESS ERROR"}, {71, u"FORMAT FILE ERROR"}, {72, u"NO PIPES"},
        {73, u"LOST SLAVE"}, {84, u"TRAP ERROR"}, {86, u"FUTURE ERROR"}, {90, u"EXCEPTION"},
        {91, u"EXTERNAL DLL EXCEPTION"}, {92, u"TRANSLATION ERROR"}, {93, u"UNACCEPTABLE CHARACTER"},
        {94, u"CHARACTER NOT REPRESENTABLE IN VENTRO"}, {98, u"AFFIRM ERROR"},
        {99, u"INTERNAL ERROR"},
        // events and internal codes
        {1001, u""}, {1002, u""}, {1003, u"INTERRUPT"}, {1004, u"INPUT INTERRUPT"},
        {1005, u"EOF INTERRUPT"}, {1006, u"TIMEOUT"}, {1007, u"RESIZE"}, {1008, u"DEADLOCK"},
        {32772, u""}, {32774, u"DEBUG CUTSTACK"}, {32775, u"DEBUG RESET"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.n), c.text) << c.n;
}

TEST(ErrText, NumbersWithoutTextSayErrorAndTheNumber) {
    struct Case {
        uint32_t n;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"ERROR 0"}, {8, u"ERROR 8"}, {9, u"ERROR 9"}, {14, u"ERROR 14"}, {27, u"ERROR 27"},
        {29, u"ERROR 29"}, {33, u"ERROR 33"}, {37, u"ERROR 37"}, {39, u"ERROR 39"},
        {51, u"ERROR 51"}, {64, u"ERROR 64"}, {85, u"ERROR 85"}, {95, u"ERROR 95"},
        {100, u"ERROR 100"}, {200, u"ERROR 200"}, {1000, u"ERROR 1000"}, {1009, u"ERROR 1009"},
        {32768, u"ERROR 32768"}, {32769, u"ERROR 32769"}, {32773, u"ERROR 32773"},
        {32777, u"ERROR 32777"}, {4294967295u, u"ERROR 4294967295"},
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.n), c.text) << c.n;
}

TEST(ErrText, FileErrorsCarryTheLibraryText) {
    EXPECT_EQ(text(102), u"FILE ERROR 2 " + widen(std::strerror(2)));
    EXPECT_EQ(text(113), u"FILE ERROR 13 " + widen(std::strerror(13)));
    EXPECT_EQ(text(101), u"FILE ERROR 1 " + widen(std::strerror(1)));
    EXPECT_EQ(text(199).substr(0, 14), u"FILE ERROR 99 ");
}

TEST(ErrText, ErrorSeventySixFollowsErrno) {
    errno = 11;
    EXPECT_EQ(text(76), u"PROCESSOR TABLE FULL");
    errno = 12;
    EXPECT_EQ(text(76), u"INSUFFICIENT SWAP SPACE");
    errno = 2;
    EXPECT_EQ(text(76), u"UNABLE TO FORK PROCESS");
}

TEST(ErrText, FileErrorTextForEveryErrno) {
    for (uint32_t n = 101; n <= 199; ++n) {
        std::u16string t = text(n);
        EXPECT_LE(t.size(), 127u) << n;
        std::u16string whole = u"FILE ERROR " + widen(std::to_string(n - 100).c_str()) + u" " +
                               widen(std::strerror(int(n - 100)));
        EXPECT_EQ(t, whole.substr(0, 127)) << n;
    }
}

TEST(ErrText, ResultIsOverwrittenByTheNextCall) {
    const char16_t* first = errtext(1);
    const char16_t* second = errtext(2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(second), u"SYNTAX ERROR");
}

// ---- ⎕EM ---------------------------------------------------------------------------

class QuadEm : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        wsinit();
    }
    void TearDown() override {
        clearregs();
        WsFixture::TearDown();
    }
    // The right argument: a vector (or scalar when rank is 0) of 16-bit integers.
    static void arg(std::initializer_list<int> v, uint32_t rank = 1) {
        W* p = getarray(ET_INT16, rank, v.size());
        int16_t* d = static_cast<int16_t*>(pdata(p));
        for (int x : v) *d++ = int16_t(x);
        reg(REG_RIGHT).pocket = A(p);
    }
    static std::u16string chars(W v) {
        W* p = P(v);
        EXPECT_TRUE(isarray(p));
        EXPECT_EQ(prank(p), 1u);
        // A collection may have narrowed the text to one-byte characters.
        std::u16string r;
        for (UW i = 0; i < pshape(p)[0]; i++) {
            if (ptype(p) == ET_WCHAR8) r += char16_t(static_cast<const uint8_t*>(pdata(p))[i]);
            else if (ptype(p) == ET_WCHAR16) r += static_cast<const char16_t*>(pdata(p))[i];
            else ADD_FAILURE() << "type " << ptype(p);
        }
        return r;
    }
    static std::vector<std::u16string> items(W v) {
        W* p = P(v);
        EXPECT_EQ(ptype(p), uint32_t(ET_NESTED));
        EXPECT_EQ(prank(p), 1u);
        std::vector<std::u16string> r;
        for (UW i = 0; i < pshape(p)[0]; ++i) r.push_back(chars(static_cast<W*>(pdata(p))[i]));
        return r;
    }
    static W result() { return reg(REG_RESULT).pocket; }
};

TEST_F(QuadEm, ScalarGivesTheTextItself) {
    struct Case {
        int n;
        const char16_t* text;
    };
    const Case cases[] = {{11, u"DOMAIN ERROR"}, {8, u"ERROR 8"}, {0, u"ERROR 0"}, {1001, u""},
                          {1003, u"INTERRUPT"}, {32767, u"ERROR 32767"}};
    for (const Case& c : cases) {
        arg({c.n}, 0);
        EXPECT_EQ(apl_catch(quadem), 0u);
        EXPECT_EQ(chars(result()), c.text) << c.n;
        EXPECT_EQ(reg(REG_RIGHT).pocket, 0);   // the argument is consumed
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(QuadEm, VectorGivesOneTextPerItem) {
    arg({1, 2});
    EXPECT_EQ(apl_catch(quadem), 0u);
    EXPECT_EQ(items(result()), (std::vector<std::u16string>{u"WS FULL", u"SYNTAX ERROR"}));
    slotrelease(&reg(REG_RESULT).pocket);

    arg({1001, 1002, 102, 25});
    EXPECT_EQ(apl_catch(quadem), 0u);
    std::u16string file2 = u"FILE ERROR 2 ";
    for (const char* s = std::strerror(2); *s; ++s) file2 += char16_t(*s);
    EXPECT_EQ(items(result()), (std::vector<std::u16string>{u"", u"", file2, u"FILE TIED REMOTELY"}));
    slotrelease(&reg(REG_RESULT).pocket);

    arg({5});   // a one-item vector stays nested
    EXPECT_EQ(apl_catch(quadem), 0u);
    EXPECT_EQ(items(result()), std::vector<std::u16string>{u"LENGTH ERROR"});
}

TEST_F(QuadEm, EmptyArgumentGivesAnEmptyNestedVector) {
    arg({});
    EXPECT_EQ(apl_catch(quadem), 0u);
    W* z = P(result());
    EXPECT_EQ(ptype(z), uint32_t(ET_NESTED));
    EXPECT_EQ(pshape(z)[0], 0u);
    W proto = static_cast<W*>(pdata(z))[0];
    ASSERT_TRUE(isref(proto));
    EXPECT_TRUE(typeinfo[ptype(P(proto))].flags & TF_CHAR);
    EXPECT_EQ(pshape(P(proto))[0], 0u);
}

TEST_F(QuadEm, FloatsThatAreWholeNumbersAreAccepted) {
    W* p = getarray(ET_FLOAT, 1, 2);
    static_cast<double*>(pdata(p))[0] = 4;
    static_cast<double*>(pdata(p))[1] = 1003;
    reg(REG_RIGHT).pocket = A(p);
    EXPECT_EQ(apl_catch(quadem), 0u);
    EXPECT_EQ(items(result()), (std::vector<std::u16string>{u"RANK ERROR", u"INTERRUPT"}));
}

TEST_F(QuadEm, BadArguments) {
    W* m = getmatrix(ET_INT16, 2, 2);
    for (int i = 0; i < 4; ++i) static_cast<int16_t*>(pdata(m))[i] = 1;
    reg(REG_RIGHT).pocket = A(m);
    EXPECT_EQ(apl_catch(quadem), uint32_t(ERR_RANK));
    clearregs();

    arg({-1}, 0);
    EXPECT_EQ(apl_catch(quadem), uint32_t(ERR_DOMAIN));
    clearregs();

    arg({3, 4, -1, 5});   // the half-built result is left for the cut-back to release
    EXPECT_EQ(apl_catch(quadem), uint32_t(ERR_DOMAIN));
    clearregs();

    W* f = getarray(ET_FLOAT, 0, 1);
    *static_cast<double*>(pdata(f)) = 1.5;
    reg(REG_RIGHT).pocket = A(f);
    EXPECT_EQ(apl_catch(quadem), uint32_t(ERR_DOMAIN));
}

TEST_F(QuadEm, ManyItemsSurviveCollections) {
    std::vector<int> many;
    for (int i = 0; i < 3000; ++i) many.push_back(i % 120);
    W* p = getarray(ET_INT16, 1, many.size());
    for (size_t i = 0; i < many.size(); ++i) static_cast<int16_t*>(pdata(p))[i] = int16_t(many[i]);
    reg(REG_RIGHT).pocket = A(p);
    EXPECT_EQ(apl_catch(quadem), 0u);
    std::vector<std::u16string> got = items(result());
    ASSERT_EQ(got.size(), many.size());
    for (size_t i = 0; i < many.size(); ++i) {
        ASSERT_EQ(got[i], std::u16string(errtext(uint32_t(many[i])))) << i;
    }
}

}  // namespace
