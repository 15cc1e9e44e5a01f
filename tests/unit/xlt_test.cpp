// The key translation lookup and the character tests of text selection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "apltest.h"
#include "session/trans.h"
#include "session/xlt.h"

namespace {

// The lookup reads the format table read at start: an entry's key as an
// unsigned 16-bit code gives the length of its text.
TEST(KeyTranslation, LooksKeysUpInTheFormatTable) {
    std::filesystem::path dir = owntemp("xlt");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "default.VFT") << "D: Sunday Monday Tuesday Wednesday Thursday Friday Saturday\n"
                                          "M: January February March April May June July August September "
                                          "October November December\n"
                                          "F0: DD/MM/YYYY\n"
                                          "F3=none: DAY MON YYYY\n";
    setenv("APLFMT", dir.string().c_str(), 1);
    fmtfree();
    EXPECT_EQ(xlt_lookup(uint16_t(fk_day(1))), 0) << "no table loaded";
    fmtread();
    ASSERT_EQ(fmtstatus, 0);
    EXPECT_EQ(xlt_lookup(uint16_t(fk_day(1))), 6) << "Monday";
    EXPECT_EQ(xlt_lookup(uint16_t(fk_month(8))), 9) << "September";
    EXPECT_EQ(xlt_lookup(uint16_t(fk_format(0))), 10);
    EXPECT_EQ(xlt_lookup(uint16_t(fk_empty(3))), 4);
    EXPECT_EQ(xlt_lookup(uint16_t(fk_format(1))), 0) << "no such format";
    EXPECT_EQ(xlt_lookup(42), 0);
    // A table with six day names is refused whole: nothing to look up.
    std::ofstream(dir / "default.VFT") << "D: Sunday Monday Tuesday Wednesday Thursday Friday\n";
    fmtread();
    EXPECT_EQ(fmtstatus, 71);
    EXPECT_EQ(xlt_lookup(uint16_t(fk_day(1))), 0);
    fmtfree();
    unsetenv("APLFMT");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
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
