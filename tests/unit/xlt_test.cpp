// The key translation lookup and the character tests of text selection.
#include <gtest/gtest.h>

#include "session/xlt.h"

namespace {

TEST(KeyTranslation, FirstEntryOfACodeWins) {
    static const uint16_t entries[][3] = {{10, 0, 100}, {20, 7, 200}, {10, 0, 111}, {30, 0, 300}, {40, 0, 400}};
    XltTable t = {{1, 2, 0, 1}, entries};
    xlt_table = nullptr;
    EXPECT_EQ(xlt_lookup(10), 0) << "no table loaded";
    xlt_table = &t;
    EXPECT_EQ(xlt_lookup(10), 100);
    EXPECT_EQ(xlt_lookup(20), 200);
    EXPECT_EQ(xlt_lookup(30), 300);
    EXPECT_EQ(xlt_lookup(40), 0) << "beyond the sections' count";
    EXPECT_EQ(xlt_lookup(99), 0);
    xlt_table = nullptr;
}

TEST(CaselessCompare, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(strnicmp32(U"abc", U"ABD", 3), -1);
    EXPECT_EQ(strnicmp32(U"abc", U"ABD", 2), 0);
    EXPECT_EQ(strnicmp32(U"ABD", U"abc", 3), 1);
    EXPECT_NE(strnicmp32(U"é", U"É", 1), 0);
    EXPECT_EQ(strnicmp32(U"a[", U"A[", 2), 0);
    EXPECT_EQ(strnicmp32(U"ab", U"AB", 5), 0) << "both end together";
    EXPECT_EQ(strnicmp32(U"ab", U"ABC", 5), -1);
    // `(0x60) sorts after Z once a to z fold: no folding of the punctuation between.
    EXPECT_EQ(strnicmp32(U"`", U"Z", 1), 1);
}

TEST(NameCharacters, ByPositionInTheList) {
    EXPECT_TRUE(isnamechar(U'⎕', 1));
    EXPECT_FALSE(isnamechar(U'.', 1));
    EXPECT_TRUE(isnamechar(U'.', 0));
    EXPECT_FALSE(isnamechar(U' ', 0));
    EXPECT_FALSE(isnamechar(U' ', 1));
    for (char32_t c : {U'a', U'Z', U'7', U'_', U'∆', U'⍙', U'¯', U'Ⓐ', U'Ⓩ', U'ü'}) EXPECT_TRUE(isnamechar(c, 1)) << uint32_t(c);
    for (char32_t c : {U'+', U'⍵', char32_t(U'Ⓩ' + 1), U'(', U'\'', U'ÿ'}) EXPECT_FALSE(isnamechar(c, 0)) << uint32_t(c);
}

}  // namespace
