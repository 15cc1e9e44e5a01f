// The Grid's model: what a new grid reads, that it needs a window, that its
// slots are saved with the workspace, and how a grid saved with fewer slots
// is brought up to date.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "memory/valframe.h"
#include "savedimage.h"

namespace {

class GridModel : public GridFixture {};

struct DefaultCase {
    const char* what;
    const char32_t* holds;   // true of the new grid F.G
};
const DefaultCase defaults[] = {
    {"values are an empty matrix", U"(0 0≡⍴'F.G'⎕WG'Values')∧2=≢⍴'F.G'⎕WG'Values'"},
    {"cell widths are empty", U"⍬≡'F.G'⎕WG'CellWidths'"},
    {"cell heights are empty", U"⍬≡'F.G'⎕WG'CellHeights'"},
    {"column titles are an empty text", U"''≡'F.G'⎕WG'ColTitles'"},
    {"row titles are an empty text", U"''≡'F.G'⎕WG'RowTitles'"},
    {"cells are clipped", U"1≡'F.G'⎕WG'ClipCells'"},
    {"no title height", U"⍬≡'F.G'⎕WG'TitleHeight'"},
    {"no title width", U"⍬≡'F.G'⎕WG'TitleWidth'"},
    {"no grid line widths", U"⍬≡'F.G'⎕WG'GridLineWidth'"},
    {"no row line types", U"⍬≡'F.G'⎕WG'RowLineTypes'"},
    {"no column line types", U"⍬≡'F.G'⎕WG'ColLineTypes'"},
    {"row title colour default", U"0≡'F.G'⎕WG'RowTitleFCol'"},
    {"column title background default", U"0≡'F.G'⎕WG'ColTitleBCol'"},
};

class GridDefaults : public GridFixture, public testing::WithParamInterface<DefaultCase> {};

TEST_P(GridDefaults, ANewGridReads) { EXPECT_TRUE(truth(GetParam().holds)) << GetParam().what; }

INSTANTIATE_TEST_SUITE_P(All, GridDefaults, testing::ValuesIn(defaults),
                         [](const testing::TestParamInfo<DefaultCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridModel, ANewGridHasFiftyEmptyClassSlotsAndItsOwnFlags) {
    EXPECT_TRUE(truth(U"'Inherit'≡'F.G'⎕WG'Translate'"));
    W* o = guiobj_at(g);
    uint32_t f = recflags(guirec_of(o));
    EXPECT_FALSE(f & GRF_NOCLIP) << "ClipCells 1, though other objects start with the bit set";
    EXPECT_TRUE(f & GRF_ENTERREADONLY);
    EXPECT_TRUE(f & GRF_HIGHLIGHTHEADERS);
    EXPECT_EQ(f & GRF_COLTITLE3D, GRF_COLTITLE3DLOW) << "column titles 3-D style 1";
    EXPECT_TRUE(f & GRF_ROWTITLE3D);
    EXPECT_FALSE(f & (GRF_EXPANDROWS | GRF_EXPANDCOLS | GRF_SIZEABLE));
    EXPECT_EQ(o[GO_NSLOTS], GRID_SLOTS);
    EXPECT_EQ(guirec_of(o)[RB_CLASS], GC_GRID);
    EXPECT_EQ(grid_state(g), nullptr) << "made with the first values";
    for (int w = GSL_VALUES; w <= GSL_LAST; w++) EXPECT_EQ(o[w], 0) << "slot " << w;
}

TEST_F(GridModel, StoredSlotsAreWhatThePropertiesRead) {
    setslot(GSL_VALUES, U"2 3⍴⍳6");
    setslot(GSL_COLTITLES, U"'A' 'B' 'C'");
    grid_setslot(g, GSL_CELLWIDTHS, 0);
    EXPECT_TRUE(truth(U"(2 3⍴⍳6)≡'F.G'⎕WG'Values'"));
    EXPECT_TRUE(truth(U"'A' 'B' 'C'≡'F.G'⎕WG'ColTitles'"));
    EXPECT_TRUE(truth(U"100 100 100≡'F.G'⎕WG'CellWidths'")) << "one default per column once there are columns";
    recsetflags(guirec(g), recflags(guirec(g)) | GRF_NOCLIP);
    EXPECT_TRUE(truth(U"0≡'F.G'⎕WG'ClipCells'")) << "the flag is the inverse of the property";
}

TEST_F(GridModel, StateWordsAreMadeWhenFirstSet) {
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 0);
    grid_setstateword(g, GST_CURROW, 4);
    grid_setstateword(g, GST_LEFTCOL, 2);
    W* s = grid_state(g);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(pwords(s), 12);
    EXPECT_EQ(s[4], GRIDSTATE_REFS) << "the walker follows words 5 to 7";
    EXPECT_EQ(grid_stateword(g, GST_CURROW), 4);
    EXPECT_EQ(grid_stateword(g, GST_LEFTCOL), 2);
    EXPECT_EQ(grid_stateword(g, GST_TOPROW), 0);
}

TEST_F(GridModel, AGridCannotBeMadeWithoutItsWindowAndLeavesNothingBehind) {
    guisvc.create[GC_GRID] = nullptr;
    run(U"⎕EX'F.G'");
    EXPECT_EQ(runquiet(U"'F.H'⎕WC'Grid'"), uint32_t(ERR_LIMIT));
    EXPECT_TRUE(truth(U"'The object could not be created'≡⎕DMX.Message"));
    EXPECT_TRUE(truth(U"0=⊃⎕NC'F.H'"));
    EXPECT_TRUE(truth(U"9=⊃⎕NC'F'")) << "its form stays, with no child";
    EXPECT_TRUE(truth(U"0=≢⎕WN'F'"));
    EXPECT_EQ(objectnamed("F.H"), 0);
}

TEST_F(GridModel, ValuesSlotsAndLocksAreSavedWithTheWorkspace) {
    setslot(GSL_VALUES, U"3 4⍴'abcdefghijkl'");
    setslot(GSL_CELLHEIGHTS, U"20 ¯1 30");
    grid_setstateword(g, GST_CURCOL, 3);
    grid_lockline(g, 2, 0, false);
    std::vector<uint8_t> image = savedimage("quorel_gridslots.vws");
    ASSERT_FALSE(image.empty());
    run(U"⎕EX'F'");
    ImageSource src{-1, image.data(), image.size(), false};
    ASSERT_EQ(wsload(&src), 0);
    int32_t h = objectnamed("F.G");
    ASSERT_GT(h, 1);
    EXPECT_EQ(guiobj_at(h)[GO_NSLOTS], GRID_SLOTS);
    EXPECT_TRUE(truth(U"(3 4⍴'abcdefghijkl')≡'F.G'⎕WG'Values'"));
    EXPECT_TRUE(truth(U"20 8 30≡'F.G'⎕WG'CellHeights'")) << "the default row height fills in the ¯1";
    EXPECT_TRUE(truth(U"⍬≡'F.G'⎕WG'TitleHeight'"));
    EXPECT_EQ(grid_stateword(h, GST_CURCOL), 3);
    int64_t pos = 0;
    grid_toreal(h, &pos, false);
    EXPECT_EQ(pos, 2) << "row 2 still shown first";
    W t = grid_locktable(h, false);
    ProtectedLocal keep;
    protpush(&keep, t);
    EXPECT_EQ(pocketcount(P(t)), 2u);
    protdrop(&keep);
}

// A Grid pocket as an older version laid it out: slots slot words, Values
// in slot 11 and a state record with an undo list in slot 24 when it has
// room for them, the record's kind and class.
W* oldgrid(int slots) {
    ProtectedLocal made;
    protpush(&made, A(si_newframe(SUB_GUIOBJ, W(slots) + 13, W(slots))));
    uint8_t* r = guirec_of(P(made.pocket));
    r[RB_KIND] = SK_WINDOW;
    r[RB_CLASS] = GC_GRID;
    recsetflags(r, GRF_COLTITLE3DHIGH | GRF_ENTERREADONLY);
    recset<int32_t>(r, GRB_ROWDEFAULT, 21);
    W v = A(mkint(7));
    P(made.pocket)[GSL_VALUES] = v;
    if (slots > GSL_STATE - 5) {
        W s = A(si_newframe(SUB_GRIDSTATE, 7, GRIDSTATE_REFS));
        P(made.pocket)[GSL_STATE] = s;
        W undo = A(mkint(1000));
        P(P(made.pocket)[GSL_STATE])[GST_UNDO] = undo;
        P(P(made.pocket)[GSL_STATE])[GST_CURROW] = 5;
    }
    W o = made.pocket;
    made.pocket = 0;
    protdrop(&made);
    return P(o);
}

struct UpgradeCase {
    const char* what;
    int slots;
    bool remade;
    bool oldstyles;   // tree style 3 and the title styles of that time
};
const UpgradeCase upgrades[] = {
    {"the oldest layout without state", 15, true, true},
    {"an old layout with state", 30, true, true},
    {"a layout just before tree styles", 33, true, true},
    {"a layout with tree styles", 34, true, false},
    {"a layout a little short", 44, true, false},
    {"the current layout", 50, false, false},
};

class GridUpgrade : public GridFixture, public testing::WithParamInterface<UpgradeCase> {};

TEST_P(GridUpgrade, AShortSlotVectorGrowsWithEmptySlots) {
    const UpgradeCase& c = GetParam();
    ProtectedLocal slot;
    protpush(&slot, A(oldgrid(c.slots)));
    W* before = P(slot.pocket);
    EXPECT_EQ(grid_upgradepocket(&slot.pocket), c.remade);
    W* o = P(slot.pocket);
    EXPECT_EQ(o == before, !c.remade);
    EXPECT_EQ(o[GO_NSLOTS], GRID_SLOTS);
    EXPECT_EQ(pcount(o), 1u);
    ASSERT_TRUE(isref(o[GSL_VALUES]));
    EXPECT_EQ(pock_intat(P(o[GSL_VALUES]), 0, 0), 7) << "the slots it had are kept";
    for (int w = std::max(c.slots + 5, GSL_VALUES + 1); w <= GSL_LAST; w++) EXPECT_EQ(o[w], 0) << "new slot " << w;
    const uint8_t* r = guirec_of(o);
    EXPECT_EQ(r[RB_CLASS], GC_GRID);
    EXPECT_EQ(recget<int32_t>(r, GRB_ROWDEFAULT), 21) << "the record's bytes are kept";
    EXPECT_TRUE(recflags(r) & GRF_ENTERREADONLY);
    EXPECT_EQ(recget<int32_t>(r, GRB_ROWTREESTYLE), c.oldstyles ? 3 : 0);
    EXPECT_EQ((recflags(r) & GRF_COLTITLE3D) == GRF_COLTITLE3DLOW, c.oldstyles);
    EXPECT_EQ((recflags(r) & GRF_ROWTITLE3D) != 0, c.oldstyles);
    if (c.slots > GSL_STATE - 5) {
        ASSERT_TRUE(isref(o[GSL_STATE]));
        W* s = P(o[GSL_STATE]);
        EXPECT_EQ(s[GST_UNDO] == 0, c.remade) << "the undo list of an older layout goes";
        EXPECT_EQ(s[GST_CURROW], 5);
    }
    protdrop(&slot);
    EXPECT_EQ(wscheckguarded(), 0) << "nothing leaked or freed twice";
}

INSTANTIATE_TEST_SUITE_P(All, GridUpgrade, testing::ValuesIn(upgrades),
                         [](const testing::TestParamInfo<UpgradeCase>& i) { return casename(i.param.what, i.index); });

}  // namespace
