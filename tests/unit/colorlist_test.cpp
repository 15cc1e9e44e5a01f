// A ColorButton's DefaultColors and CustomColors without a window: their
// checks when given to ⎕WC and ⎕WS (a refused one leaves the kept list), the
// kept lists as the control is given them (a palette's rows and columns),
// and ⎕WG's shapes of what the control holds, which a stand-in answers.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guifixture.h"
#include "guiobj/colorlist.h"
#include "state/aplerror.h"

namespace {

// The stand-in control's table and the properties pushed to it.
struct Table {
    int32_t count, rows, columns;
    std::vector<uint32_t> colours;
};
Table table;
std::vector<int> applied;

int32_t standintable(int32_t, int, uint32_t* buffer, int32_t* rows, int32_t* columns) {
    *rows = table.rows;
    *columns = table.columns;
    if (buffer) std::memcpy(buffer, table.colours.data(), table.colours.size() * sizeof(uint32_t));
    return table.count;
}

class ColorLists : public GuiStandinFixture {
protected:
    void SetUp() override {
        GuiStandinFixture::SetUp();
        guisvc.applystate = [](int32_t, int prop) { applied.push_back(prop); };
        guisvc.colourtable = standintable;
        applied.clear();
        table = Table{0, 0, 0, {}};
        plainclasses({u"Form", u"ColorButton"});
    }
    // The list object F.K keeps for DefaultColors (custom false) or CustomColors.
    static W kept(bool custom) { return guiobj_at(objectnamed("F.K"))[custom ? GO_SLOT + 3 : GO_SLOT + 2]; }
};

// The colours a list keeps, as the control is given them.
std::vector<uint32_t> colours(W v) {
    ColorTable t = colorlist_check(P(v), false);
    std::vector<uint32_t> c(size_t(t.count));
    colorlist_read(P(v), c.data());
    return c;
}

struct BadCase {
    const char* name;
    const char32_t* prop;
    const char32_t* value;
    uint32_t error;
};
const BadCase badcases[] = {
    {"NumbersNotColours", U"DefaultColors", U"(1 2 3)", ERR_DOMAIN},
    {"ANestedScalar", U"DefaultColors", U"(⊂⊂1 2 3)", ERR_RANK},
    {"ThreeDimensions", U"DefaultColors", U"(1 1 2⍴⊂1 2 3)", ERR_RANK},
    {"AnItemOfTwoNumbers", U"DefaultColors", U"((1 2 3)(4 5))", ERR_LENGTH},
    {"AnItemOfFourNumbers", U"CustomColors", U"((1 2 3)(4 5 6 7))", ERR_LENGTH},
    {"AnItemThatIsAMatrix", U"DefaultColors", U"((1 2 3)(1 3⍴4 5 6))", ERR_RANK},
    {"AnItemThatIsAScalar", U"DefaultColors", U"((1 2 3) 4)", ERR_RANK},
    {"AnItemOfText", U"DefaultColors", U"((1 2 3)'abc')", ERR_DOMAIN},
    {"ANestedItem", U"CustomColors", U"((1 2 3)(1(2 3)4))", ERR_DOMAIN},
    {"AComponentPast255", U"DefaultColors", U"((1 2 3)(0 0 256))", ERR_DOMAIN},
    {"ANegativeComponent", U"CustomColors", U"((1 2 3)(0 ¯1 0))", ERR_DOMAIN},
    {"AFraction", U"DefaultColors", U"((1 2 3)(0 0.5 1))", ERR_DOMAIN},
    {"CustomColoursAsAMatrix", U"CustomColors", U"(2 2⍴⊂1 2 3)", ERR_RANK},
    {"SeventeenCustomColours", U"CustomColors", U"(17⍴⊂1 2 3)", ERR_LENGTH},
    {"MoreColumnsThanAPaletteHolds", U"DefaultColors", U"(1 40000⍴⊂1 2 3)", ERR_LIMIT},
};
class ColorListRefusals : public ColorLists, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ColorListRefusals, AreRefusedAtCreationAndLeaveTheKeptListWhenSet) {
    const BadCase& k = GetParam();
    std::u32string prop(k.prop), value(k.value);
    EXPECT_EQ(runquiet((U"'F.K'⎕WC'ColorButton'('" + prop + U"' " + value + U")").c_str()), k.error);
    EXPECT_EQ(objectnamed("F.K"), 0) << "nothing made";
    run(U"'F.K'⎕WC'ColorButton'('" + prop + U"' ((1 2 3)(4 5 6)(7 8 9)))");
    applied.clear();
    EXPECT_EQ(runquiet((U"'F.K'⎕WS'" + prop + U"' " + value).c_str()), k.error);
    EXPECT_EQ(colours(kept(prop == U"CustomColors")), (std::vector<uint32_t>{0x030201, 0x060504, 0x090807}))
        << "the list kept";
    EXPECT_TRUE(applied.empty()) << "nothing given to the control";
}
INSTANTIATE_TEST_SUITE_P(All, ColorListRefusals,
                         ::testing::ValuesIn(badcases),
                         [](const ::testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST_F(ColorLists, TheKeptListsGiveTheControlTheirColoursAndThePalettesLayout) {
    run(U"'F.K'⎕WC'ColorButton'('DefaultColors' (2 3⍴(255 0 0)(0 255 0)(0 0 255)(1 2 3)(4 5 6)(7 8 9)))");
    ColorTable t = colorlist_check(P(kept(false)), false);
    EXPECT_EQ(t.count, 6);
    int32_t rows, columns;
    colorlist_grid(t, &rows, &columns);
    EXPECT_EQ(rows, 2) << "a matrix: its rows";
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(colours(kept(false)), (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFF0000, 0x030201, 0x060504, 0x090807}))
        << "red in the low byte, in ravel order";
    EXPECT_FALSE(isref(kept(true))) << "no CustomColors given";
    run(U"'F.K'⎕WS'DefaultColors' (6⍴(10 20 30)(40 50 60))");
    EXPECT_EQ(applied, std::vector<int>{GP_DEFAULTCOLORS});
    colorlist_grid(colorlist_check(P(kept(false)), false), &rows, &columns);
    EXPECT_EQ(columns, 4) << "a vector: four columns";
    EXPECT_EQ(rows, 2) << "and the rows its colours need";
    run(U"'F.K'⎕WS'CustomColors' (,⊂255 128 0)");
    EXPECT_EQ(applied.back(), GP_CUSTOMCOLORS);
    EXPECT_EQ(colours(kept(true)), std::vector<uint32_t>{0x0080FF});
    run(U"'F.K'⎕WS'DefaultColors' ⍬");
    EXPECT_EQ(colorlist_check(P(kept(false)), false).count, 0) << "none: the control's own palette";
}

struct ShapeCase {
    const char* name;
    Table table;
    const char32_t* truth;   // about V, the value ⎕WG gave
};
const ShapeCase shapecases[] = {
    {"FilledRowsAreAMatrix", {6, 2, 3, {0x0000FF, 0x00FF00, 0xFF0000, 0x030201, 0x060504, 0x090807}},
     U"(2 3≡⍴V)∧(V[1;1]≡⊂255 0 0)∧(V[1;3]≡⊂0 0 255)∧V[2;3]≡⊂7 8 9"},
    {"ARowLeftShortIsAVector", {5, 2, 4, {1, 2, 3, 4, 5}}, U"((,5)≡⍴V)∧V[5]≡⊂5 0 0"},
    {"CustomColoursAreOneRow", {3, 1, 3, {0xFFFFFF, 0, 0x808080}}, U"(1 3≡⍴V)∧V[1;3]≡⊂128 128 128"},
    {"NoTableIsAnEmptyMatrixOfColours", {0, 0, 0, {}}, U"(0 0≡⍴V)∧(0 0 0)≡⊃V"},
};
class ColorListShapes : public ColorLists, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ColorListShapes, OfWhatTheControlHolds) {
    table = GetParam().table;
    run(U"'F.K'⎕WC'ColorButton'");
    for (const char32_t* prop : {U"DefaultColors", U"CustomColors"}) {
        run(U"V←'F.K'⎕WG'" + std::u32string(prop) + U"'");
        EXPECT_TRUE(truth(GetParam().truth)) << std::string(prop, prop + std::char_traits<char32_t>::length(prop));
    }
}
INSTANTIATE_TEST_SUITE_P(All, ColorListShapes, ::testing::ValuesIn(shapecases),
                         [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

}  // namespace
