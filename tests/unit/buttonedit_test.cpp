// The ButtonEdit's layout by side, button form and Windows version.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/buttonedit.h"
#include "guifixture.h"

namespace {

constexpr uint32_t WIN10 = 10u << 16;

struct LayoutCase {
    const char* name;
    bool left, toolbar;
    uint32_t winver;
    BeRect edit, button;
};

class ButtonEditLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// a 150 by 21 client area with a font 15 pixels high
TEST_P(ButtonEditLayoutTable, PlacesTheFieldAndTheButton) {
    const LayoutCase& c = GetParam();
    ButtonEditLayout l = buttonedit_geometry(150, 21, 15, c.left, c.toolbar, c.winver);
    const BeRect* got[2] = {&l.edit, &l.button};
    const BeRect* want[2] = {&c.edit, &c.button};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(got[i]->x, want[i]->x) << (i ? "button" : "edit");
        EXPECT_EQ(got[i]->y, want[i]->y) << (i ? "button" : "edit");
        EXPECT_EQ(got[i]->w, want[i]->w) << (i ? "button" : "edit");
        EXPECT_EQ(got[i]->h, want[i]->h) << (i ? "button" : "edit");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ButtonEditLayoutTable,
    ::testing::Values(LayoutCase{"PushButtonRight", false, false, WIN10, {2, 4, 125, 15}, {129, 0, 21, 21}},
                      LayoutCase{"PushButtonLeft", true, false, WIN10, {21, 4, 125, 15}, {0, 0, 21, 21}},
                      LayoutCase{"PushButtonRightOn61", false, false, BE_WIN61, {2, 4, 122, 15}, {129, 0, 21, 21}},
                      LayoutCase{"ToolBarRight", false, true, WIN10, {2, 4, 125, 15}, {130, -3, 21, 26}},
                      LayoutCase{"ToolBarLeft", true, true, WIN10, {21, 4, 125, 15}, {0, -3, 21, 26}},
                      LayoutCase{"ToolBarRightOn61", false, true, BE_WIN61, {2, 4, 122, 15}, {127, -3, 24, 26}},
                      LayoutCase{"ToolBarLeftOn61", true, true, BE_WIN61, {21, 4, 122, 15}, {0, -3, 24, 26}}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST(ButtonEditLayoutHeight, AnEvenHeightCentresTheFieldWithoutTheExtraPixel) {
    EXPECT_EQ(buttonedit_geometry(150, 20, 15, false, false, WIN10).edit.y, 2);
    EXPECT_EQ(buttonedit_geometry(150, 21, 15, false, false, WIN10).edit.y, 4);
}

TEST(ButtonEditImages, ANegativeIndexShowsTheFirstImage) {
    EXPECT_EQ(buttonedit_image(-1), 0);
    EXPECT_EQ(buttonedit_image(-7), 0);
    EXPECT_EQ(buttonedit_image(0), 0);
    EXPECT_EQ(buttonedit_image(3), 3);
}

TEST(ButtonEditForm, AToolBarOnlyWithStylesFromWindows61) {
    EXPECT_TRUE(buttonedit_toolbar(BE_WIN61, true));
    EXPECT_TRUE(buttonedit_toolbar(WIN10, true));
    EXPECT_FALSE(buttonedit_toolbar(WIN10, false));
    EXPECT_FALSE(buttonedit_toolbar(6u << 16, true));
}

struct BarStyleCase {
    const char* name;
    uint32_t bits, mask, want;
};

class ButtonEditBarStyle : public ::testing::TestWithParam<BarStyleCase> {};

TEST_P(ButtonEditBarStyle, TakesTheGivenFormAndIsFlatAndTransparentOtherwise) {
    const BarStyleCase& c = GetParam();
    EXPECT_EQ(buttonedit_barstyle(c.bits, c.mask), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ButtonEditBarStyle,
    ::testing::Values(BarStyleCase{"NoneGiven", 0, 0, 0x8800}, BarStyleCase{"Buttons", 0, 0x1800, 0x8000},
                      BarStyleCase{"List", 0x1000, 0x1800, 0x9000}, BarStyleCase{"FlatList", 0x1800, 0x1800, 0x9800},
                      BarStyleCase{"NotTransparent", 0, 0x8000, 0x800},
                      BarStyleCase{"ListNotTransparent", 0x1000, 0x9800, 0x1000},
                      // bits outside the mask are not the user's and do not count
                      BarStyleCase{"BitsOutsideTheMask", 0x9800, 0x1800, 0x1800 | 0x8000}),
    [](const ::testing::TestParamInfo<BarStyleCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

class ButtonEditProps : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        plainclasses({u"Form", u"ButtonEdit", u"ImageList"});
    }
};

TEST_F(ButtonEditProps, KeepItsImageIndexInTheOriginAndItsImageLists) {
    run(U"'L'⎕WC'ImageList'");
    run(U"'F.B'⎕WC'ButtonEdit' ('ImageListObj' 'L') ('ImageIndex' 3)");
    EXPECT_TRUE(truth(U"3≡'F.B'⎕WG'ImageIndex'"));
    EXPECT_TRUE(truth(U"(,'L')≡'F.B'⎕WG'ImageListObj'"));
    // read and set in the origin of the one who reads or sets
    run(U"⎕IO←0");
    EXPECT_TRUE(truth(U"2≡'F.B'⎕WG'ImageIndex'"));
    run(U"'F.B'⎕WS'ImageIndex' ¯1");
    EXPECT_TRUE(truth(U"¯1≡'F.B'⎕WG'ImageIndex'"));
    run(U"⎕IO←1");
    EXPECT_TRUE(truth(U"0≡'F.B'⎕WG'ImageIndex'"));
    // none given reads as none
    run(U"'F.C'⎕WC'ButtonEdit'");
    EXPECT_TRUE(truth(U"0≡'F.C'⎕WG'ImageIndex'"));
    EXPECT_EQ(runquiet(U"'F.B'⎕WS'ImageListObj' 42"), ERR_DOMAIN);
    EXPECT_TRUE(truth(U"(,'L')≡'F.B'⎕WG'ImageListObj'"));
}

TEST_F(ButtonEditProps, TakeFourImageListsAndNoMore) {
    run(U"'L1' 'L2' 'L3' 'L4' 'L5' ⎕WC¨⊂'ImageList'");
    run(U"'F.B'⎕WC'ButtonEdit' ('ImageListObj' ('L1' 'L2' 'L3' 'L4'))");
    EXPECT_TRUE(truth(U"('L1' 'L2' 'L3' 'L4')≡'F.B'⎕WG'ImageListObj'"));
    EXPECT_EQ(runquiet(U"'F.B'⎕WS'ImageListObj' ('L1' 'L2' 'L3' 'L4' 'L5')"), ERR_LENGTH);
    EXPECT_TRUE(truth(U"4=≢'F.B'⎕WG'ImageListObj'"));
}

TEST_F(ButtonEditProps, ReadBackTheButtonsStyleAndTransparency) {
    // flat and transparent when neither is given
    run(U"'F.B'⎕WC'ButtonEdit'");
    EXPECT_TRUE(truth(U"'FlatButtons'≡'F.B'⎕WG'Style'"));
    EXPECT_TRUE(truth(U"1≡'F.B'⎕WG'Transparent'"));
    run(U"'F.C'⎕WC'ButtonEdit' ('Style' 'List') ('Transparent' 0)");
    EXPECT_TRUE(truth(U"'List'≡'F.C'⎕WG'Style'"));
    EXPECT_TRUE(truth(U"0≡'F.C'⎕WG'Transparent'"));
    run(U"'F.C'⎕WS'Style' 'Buttons'");
    EXPECT_TRUE(truth(U"'Buttons'≡'F.C'⎕WG'Style'"));
    EXPECT_TRUE(truth(U"0≡'F.C'⎕WG'Transparent'")) << "one switch set leaves the other";
    EXPECT_EQ(runquiet(U"'F.C'⎕WS'Style' 'Tabs'"), ERR_DOMAIN);
    EXPECT_TRUE(truth(U"'Buttons'≡'F.C'⎕WG'Style'"));
}

}  // namespace
