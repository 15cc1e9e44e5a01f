// The character-string library: the named kernels on the cases that fix
// their walks, the table by kinds, and the array comparisons.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "memory/memory.h"
#include "structural/char_macros.h"
#include "wsfixture.h"

namespace {

const uint8_t* b8(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

TEST(CharLib, Compare) {
    EXPECT_EQ(strcmp16(u"", u""), 0);
    EXPECT_EQ(strcmp16(u"AB", u"ABC"), -1);
    EXPECT_EQ(strcmp16(u"ABC", u"AB"), 1);
    EXPECT_EQ(strcmp8_32(b8("ab\xE9"), U"ab\u00E9"), 0);   // 1-byte characters are unsigned
    EXPECT_EQ(strcmp8_16(b8("\xFF"), u"\u0100"), -1);
    EXPECT_EQ(chrcmp32(U"\U00010000", U"\U0000FFFF", 1), 1);
}

TEST(CharLib, CountedAgainstTerminated) {
    EXPECT_EQ(strncmp16_8(u"AB", b8("ABC"), 2), -1);
    EXPECT_EQ(strncmp16_8(u"AB", b8("AB"), 2), 0);
    EXPECT_EQ(strncmp16_8(u"ABC", b8("AB"), 3), 1);
    const char16_t abnul[] = {'A', 'B', 0};
    EXPECT_EQ(strncmp16_8(abnul, b8("AB"), 3), 0);
    const char16_t high[] = {'x', 0x8000, 0};
    EXPECT_EQ(strncmp16(high, high, 2), 0);
}

TEST(CharLib, CaseInsensitiveFoldsOnlyAtoZ) {
    EXPECT_EQ(stricmp8(b8("abc"), b8("ABC")), 0);
    EXPECT_EQ(stricmp8(b8("a"), b8("B")), -1);
    EXPECT_EQ(stricmp8(b8("["), b8("a")), 1);   // a compares as A, before [
    EXPECT_EQ(stricmp8(b8("\xE9"), b8("\xC9")), 1);
    EXPECT_EQ(chricmp16(u"abc", u"xyz", 0), 0);
    EXPECT_EQ(strnicmp16(u"png", u"PNG", 3), 0);
    EXPECT_EQ(chricmp8_16(b8("Gif"), u"gIF", 3), 0);
}

TEST(CharLib, CaseInsensitiveComparesCharactersAboveFFFFWhole) {
    // Their low halves are a and A, which fold alike; the characters do not.
    EXPECT_NE(stricmp32(U"\U00010061", U"\U00010041"), 0);
    EXPECT_NE(stricmp32(U"\U00010061", U"a"), 0);
    EXPECT_NE(chricmp32(U"\U00020041", U"\U00010041", 1), 0);
    EXPECT_EQ(stricmp32(U"\U00010061z", U"\U00010061Z"), 0);
}

TEST(CharLib, Copies) {
    char16_t d16[8];
    std::memset(d16, 0xEE, sizeof d16);
    uint8_t d8[8];
    std::memset(d8, 0xEE, sizeof d8);
    EXPECT_EQ(strcpy8_16(d8, u"ABC"), 3u);
    EXPECT_EQ(std::memcmp(d8, "ABC", 4), 0);
    EXPECT_EQ(d8[4], 0xEE);   // four bytes written
    const char16_t two56[] = {'A', 256, 0};
    EXPECT_EQ(apl_catch([&] { strcpy8_16(d8, two56); }), ERR_DOMAIN);
    EXPECT_STREQ(lasterr.src, "char_macros");
    EXPECT_EQ(lasterr.line, 268);
    EXPECT_EQ(d8[0], 'A');   // written before the one that does not fit
    EXPECT_EQ(apl_catch([&] { chrcpy16_32(d16, U"\U00010000", 1); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.line, 214);
    EXPECT_EQ(apl_catch([&] { strncpy8_32(d8, U"\u0100", 1); }), ERR_DOMAIN);
    EXPECT_EQ(lasterr.line, 300);

    std::memset(d16, 0xEE, sizeof d16);
    EXPECT_EQ(strncpy16(d16, u"abc", 3), 3u);
    EXPECT_EQ(uint16_t(d16[3]), 0xEEEE);   // no terminator when n characters were copied
    EXPECT_EQ(strncpy16(d16, u"abc", 5), 3u);
    EXPECT_EQ(d16[3], 0);
    const char32_t nuls[] = {'a', 0, 'b'};
    EXPECT_EQ(chrcpy16_32(d16, nuls, 3), 3u);
    EXPECT_EQ(d16[2], u'b');
    EXPECT_EQ(strncpy8_16(d8, u"xyz\u0100", 3), 3u);   // the fourth is never examined
}

TEST(CharLib, SearchAndTrim) {
    const char16_t* t = u"ABCA";
    EXPECT_EQ(chrchr16(t, 'A', 4), t);
    EXPECT_EQ(chrrchr16(t, 'A', 4), t + 3);
    EXPECT_EQ(chrchr16(t, 'Z', 4), nullptr);
    EXPECT_EQ(chrrchr16(t, 'Z', 4), nullptr);
    const uint8_t hi[] = {0xFF};
    EXPECT_EQ(chrchr8(hi, 255, 1), hi);
    EXPECT_EQ(chrchr8(hi, -1, 1), nullptr);

    const char16_t* s = u"  ab  ";
    const char16_t* p = s;
    UW n = 6;
    EXPECT_EQ(trimblanks16(&p, &n), s + 4);
    EXPECT_EQ(p, s + 2);
    EXPECT_EQ(n, 2u);
    const char16_t* blanks = u"    ";
    p = blanks;
    n = 4;
    EXPECT_EQ(trimblanks16(&p, &n), blanks + 4);
    EXPECT_EQ(n, 0u);
    n = 0;
    p = s;
    trimblanks16(&p, &n);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(strlen16(u"abc"), 3u);
    EXPECT_EQ(strlen32(U""), 0u);
}

TEST(CharLib, OutsideTheTable) {
    const char16_t* t = u"ABCBC";
    EXPECT_EQ(strstr16(u"", u""), nullptr);
    const char16_t* abc = u"ABC";
    EXPECT_EQ(strstr16(abc, u""), abc);
    EXPECT_EQ(strstr16(t, u"BC"), t + 1);
    EXPECT_EQ(strstr16(t, u"BD"), nullptr);
    const char32_t* w = U"x\U0001F600y";
    EXPECT_EQ(strstr32_16(w, u"y"), w + 2);
    const char16_t low[] = {0xF600, 0};
    EXPECT_EQ(strstr32_16(w, low), nullptr);   // characters compared whole
    EXPECT_EQ(strchr16(t, 'C'), t + 2);
    EXPECT_EQ(strrchr16(t, 'C'), t + 4);
    EXPECT_EQ(strchr16(t, 0), nullptr);
    EXPECT_EQ(strrchr32(U"aa", 0), nullptr);

    char16_t d[8] = u"ab";
    EXPECT_EQ(strcat16(d, u"cd"), 4u);
    EXPECT_EQ(std::u16string(d), u"abcd");
    char32_t d32[8] = U"ab";
    EXPECT_EQ(strcat32_16(d32, u"\uFFFF"), 3u);
    EXPECT_EQ(d32[2], 0xFFFFu);
}

// A 4-byte character above 65535 appended to 16-bit text is refused, not cut
// to its low 16 bits.
TEST(CharLib, AppendingToSixteenBitTextChecksEveryCharacter) {
    char16_t d[8] = u"ab";
    EXPECT_EQ(strcat16_32(d, U"c\uFFFF"), 4u);
    EXPECT_EQ(d[3], 0xFFFF);
    d[2] = 0;
    EXPECT_EQ(apl_catch([&] { strcat16_32(d, U"c\U00010041"); }), ERR_DOMAIN);
    EXPECT_NE(d[3], u'A');
}

TEST(CharLib, TableByKinds) {
    struct { int a, b; const void* x; const void* y; } kinds[] = {
        {0, 7, "AB", "AB"}, {7, 8, "AB", u"AB"}, {8, 9, u"AB", U"AB"}, {9, 10, U"AB", u"AB"}, {10, 0, u"AB", "AB"},
    };
    for (auto& c : kinds) {
        EXPECT_EQ(charkernel<CkCmp>(CR_STRCMP, c.a, c.b)(c.x, c.y), 0) << c.a << " " << c.b;
        EXPECT_EQ(charkernel<CkLen>(CR_STRLEN, c.a, c.b)(c.x), 2u) << c.a;
        EXPECT_EQ(charkernel<CkCmpN>(CR_CHRICMP, c.a, c.b)(c.x, c.y, 2), 0);
    }
    char32_t d[4];
    EXPECT_EQ(strcpyany(d, 9, "xy", 7), 2u);
    EXPECT_EQ(d[1], U'y');
    uint8_t e[4];
    EXPECT_EQ(chrcpyany(e, 0, u"pq", 10, 2), 2u);
    EXPECT_EQ(e[1], 'q');
}

class PockCompare : public WsFixture {};

W* chars(uint32_t t, UW rank, std::initializer_list<char32_t> v) {
    W* p = getarray(t, uint32_t(rank), v.size());
    if (rank == 2) pshape(p)[0] = 2, pshape(p)[1] = v.size() / 2;
    UW i = 0;
    for (char32_t c : v) {
        if (t == ET_WCHAR8) static_cast<uint8_t*>(pdata(p))[i++] = uint8_t(c);
        else if (t == ET_WCHAR16) static_cast<char16_t*>(pdata(p))[i++] = char16_t(c);
        else static_cast<char32_t*>(pdata(p))[i++] = c;
    }
    return p;
}

TEST_F(PockCompare, ArraysAgainstTexts) {
    W* m = chars(ET_WCHAR8, 2, {'A', 'B', 'C', 'D'});
    EXPECT_EQ(pockstrcmp(m, u"ABCD", 10), 0);
    EXPECT_EQ(pockstrcmp(m, u"ABC", 10), 1);
    EXPECT_EQ(pockstrcmp(m, U"ABCDE", 9), -1);
    EXPECT_EQ(pockstricmp(m, "abcd", 7), 0);
    W* n = getarray(ET_INT8, 1, 2);   // m is not used after this allocation
    EXPECT_EQ(pockstrcmp(n, u"", 10), -1);
    EXPECT_EQ(pockstricmp(n, u"", 10), -1);
    EXPECT_EQ(pockicmp3(chars(ET_WCHAR16, 1, {'p', 'n', 'g'}), u"PNG"), 0);
    EXPECT_EQ(pockicmp3(chars(ET_WCHAR32, 1, {'p', 'n'}), u"PNG"), 0);
    EXPECT_NE(pockicmp3(chars(ET_WCHAR8, 1, {'g', 'i', 'f'}), u"PNG"), 0);
}

}  // namespace
