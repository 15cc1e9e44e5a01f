// Named bitmaps: the themed names that stand in for the plain strips, and
// the size variant chosen for a wanted size from the variants that exist.
#include "graphics/namedbitmaps.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ThemeCase {
    const char16_t* name;
    bool themesok;
    const char16_t* want;
};

TEST(NamedBitmaps, ThemedNamesStandInForTheToolBarStrips) {
    const ThemeCase cases[] = {
        {u"TB_NORMAL", true, u"SESSION_TOOLBAR_THEME"}, {u"tb_hot", true, u"SESSION_TOOLBAR_THEME"},
        {u"TB_INACTIVE", true, u"SESSION_TOOLBAR_THEME"}, {u"TB_HOT", false, u"TB_HOT"},
        {u"BM_TRACE", true, u"TRACE_TOOLBAR_THEME"},     {u"BM_TRACE", false, u"BM_TRACE"},
        {u"Classes", false, u"CLASSES_THEME"},           {u"EXPLORER", false, u"EXPLORER_THEME"},
        {u"TB_NORMALX", true, u"TB_NORMALX"},            {u"", true, u""},
    };
    for (const ThemeCase& c : cases)
        EXPECT_EQ(std::u16string(themebitmapname(c.name, c.themesok)), c.want)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)) << " " << c.themesok;
}

std::set<std::u16string> present;
bool exists(const char16_t* name, void*) { return present.count(name) > 0; }

struct VariantCase {
    int wanted;
    int got;
    const char16_t* name;
};

TEST(NamedBitmaps, TheWantedSizeElseTheLargestVariant) {
    present = {u"STRIP_16", u"STRIP_24", u"STRIP_128"};
    const VariantCase cases[] = {
        {16, 16, u"STRIP_16"},    // there as it is
        {24, 24, u"STRIP_24"},    // 150 % of 16
        {36, 128, u"STRIP_128"},  // 225 %: the largest, to be scaled down
        {200, 128, u"STRIP_128"},
    };
    char16_t out[64];
    for (const VariantCase& c : cases) {
        EXPECT_EQ(namedbitmap_variant(u"STRIP", c.wanted, exists, nullptr, out, 64), c.got) << c.wanted;
        EXPECT_EQ(std::u16string(out), c.name) << c.wanted;
    }
    present = {u"STRIP_20"};
    EXPECT_EQ(namedbitmap_variant(u"STRIP", 48, exists, nullptr, out, 64), 20) << "the steps of 4 reach 20";
    present.clear();
    EXPECT_EQ(namedbitmap_variant(u"STRIP", 16, exists, nullptr, out, 64), 0);
    EXPECT_EQ(out[0], 0);
    // a name with no room for its size is no variant
    present = {u"STRIP_16"};
    EXPECT_EQ(namedbitmap_variant(u"STRIP", 16, exists, nullptr, out, 8), 0);
    EXPECT_EQ(namedbitmap_variant(u"STRIP", 16, exists, nullptr, out, 9), 16);
}

}  // namespace
