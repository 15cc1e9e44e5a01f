// The editor of each Grid cell: Input as one object, a name, a nested
// vector by cell type or object numbers, CellTypes entries 0, 1 and past
// the end, objects of other classes; whose grid an editor is; the state a
// cell value gives a check box or track bar; the FormatString form; and the
// setters' window steps through stand-ins.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/celleditor.h"
#include "grid/gridcursor.h"
#include "grid/gridmodel.h"
#include "grid/gridvisit.h"
#include "gridfixture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"

namespace {

class GridCellEditor : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        plainclasses({u"Form", u"Grid", u"Edit", u"Button", u"Combo", u"Label", u"Font"});
        run(U"'F.G'⎕WC'Grid'");
        g = objectnamed("F.G");
        run(U"'F.G.E'⎕WC'Edit' ⋄ 'F.G.B'⎕WC'Button'('Style' 'Check') ⋄ 'F.C'⎕WC'Combo' ⋄ 'F.G.T'⎕WC'Font'");
        e = objectnamed("F.G.E");
        b = objectnamed("F.G.B");
        c = objectnamed("F.C");
        t = objectnamed("F.G.T");
        setslot(GSL_VALUES, U"3 2⍴⍳6");
        saved = grideditsvc;
        grideditsvc = GridEditorServices{};
        wanted.clear();
        calls.clear();
    }
    void TearDown() override {
        grideditsvc = saved;
        GridFixture::TearDown();
    }
    static std::u32string num(int32_t v) {
        std::string d = std::to_string(v);
        return std::u32string(d.begin(), d.end());
    }
    void input(const std::u32string& v) { run(U"'F.G'⎕WS'Input'(" + v + U")"); }
    int32_t e = 0, b = 0, c = 0, t = 0;
    GridEditorServices saved{};
    static inline std::vector<int32_t> wanted;
    static inline std::vector<std::string> calls;
};

// ---- which editor a cell has ----------------------------------------------------------------------

struct TypeCase {
    const char* name;
    const char32_t* input;       // Input, given through ⎕WS
    const char32_t* celltypes;   // CellTypes, or null for none
    int64_t col, row;
    const char* editor;          // "E", "B", "C" or "" for none
};
class CellTypes : public GridCellEditor, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(CellTypes, PicksTheEditorOfTheCellsType) {
    const TypeCase& k = GetParam();
    input(k.input);
    if (k.celltypes) run(U"'F.G'⎕WS'CellTypes'(" + std::u32string(k.celltypes) + U")");
    std::string want = k.editor;
    int32_t expect = want == "E" ? e : want == "B" ? b : want == "C" ? c : 0;
    EXPECT_EQ(grid_celltype(g, k.col, k.row), expect);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, CellTypes,
    ::testing::Values(
        TypeCase{"OneReference", U"F.G.E", nullptr, 1, 2, "E"},
        TypeCase{"OneName", U"'F.G.B'", nullptr, 0, 0, "B"},
        TypeCase{"NestedByType", U"'F.G.E' 'F.G.B'", U"3 2⍴1 2", 1, 0, "B"},
        TypeCase{"EntryOnePicksTheFirst", U"'F.G.B' 'F.G.E'", U"3 2⍴1 2", 0, 1, "B"},
        TypeCase{"EntryZeroPicksTheFirstToo", U"'F.G.B' 'F.G.E'", U"3 2⍴0 2", 0, 1, "B"},
        TypeCase{"PastTheEndPicksTheFirst", U"'F.G.E' 'F.G.B'", U"3 2⍴1 7", 1, 2, "E"},
        TypeCase{"OutsideCellTypesIsTypeZero", U"'F.G.B' 'F.G.E'", U"1 1⍴2", 1, 2, "B"},
        TypeCase{"AnEditorOffTheGrid", U"'F.C'", nullptr, 0, 0, "C"},
        TypeCase{"AFontIsNoEditor", U"'F.G.T'", nullptr, 0, 0, ""},
        TypeCase{"AFontItemIsNoEditor", U"'F.G.E' 'F.G.T'", U"3 2⍴2", 0, 0, ""},
        TypeCase{"AnUnknownNameIsNoEditor", U"'F.G.NONE'", nullptr, 0, 0, ""},
        TypeCase{"AnEmptyItemIsNoEditor", U"'' 'F.G.E'", U"3 2⍴1", 0, 0, ""},
        TypeCase{"NoInput", U"''", nullptr, 0, 0, ""},
        TypeCase{"ACellBeyondValues", U"'F.G.E'", nullptr, 2, 0, ""},
        TypeCase{"ARowBeyondValues", U"'F.G.E'", nullptr, 0, 3, ""}),
    [](const ::testing::TestParamInfo<TypeCase>& i) { return std::string(i.param.name); });

// ColorChange of object k with colour rgb (red in the low byte) posted as a
// control posts it: whether a callback waits for it.
int post(int32_t k, uint32_t rgb) {
    ProtectedLocal c;
    protpush(&c, gui_rgbvalue(rgb));
    int taken = gui_postevent(430, k, 0, 0, 0, 0, 0, &c.pocket);
    protdrop(&c);
    return taken;
}

// A ColorButton keeps CurrentColor as red, green and blue; ColorChange's
// default makes the colour chosen its own, and a cell's value given to it
// as an editor does too when it is a colour.
TEST_F(GridCellEditor, AColorButtonKeepsItsCurrentColourAndTakesTheOneChosen) {
    EXPECT_EQ(runquiet(U"'F.K'⎕WC'ColorButton'"), ERR_LIMIT) << "without windows none is made";
    guisvc.create[GC_COLORBUTTON] = made;
    run(U"'F.K'⎕WC'ColorButton'('CurrentColor' 255 128 0)");
    int32_t k = objectnamed("F.K");
    ASSERT_NE(k, 0);
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"255 128 0"));
    run(U"'F.K'⎕WS'CurrentColor'(0 64 255)");
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"0 64 255"));
    run(U"2⎕NQ'F.K' 'ColorChange' (10 20 30)");
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"10 20 30")) << "the default of ColorChange";
    // a colour chosen while a callback waits for it: its answer decides
    run(U"keep←{0} ⋄ take←{1}");
    run(U"'F.K'⎕WS'Event' 'ColorChange' 'keep' ⋄ 'F'⎕WS'Event' 'Close' 1");
    EXPECT_EQ(post(k, 0x030201), 1) << "a callback waits";
    run(U"⎕NQ'F' 'Close' ⋄ M←⎕DQ'F'");
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"10 20 30")) << "refused by its callback's 0";
    run(U"'F.K'⎕WS'Event' 'ColorChange' 'take'");
    post(k, 0x060504);
    run(U"⎕NQ'F' 'Close' ⋄ M←⎕DQ'F'");
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"4 5 6")) << "taken";
    run(U"2⎕NQ'F.K' 'ColorChange' (300 ¯1 7)");
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"255 0 7")) << "each component kept within 0 to 255";
    run(U"2⎕NQ'F.K' 'ColorChange' (1 2)");
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"255 0 7")) << "no colour: nothing changes";
    run(U"'F.K'⎕WS('ShowDropDown' 0)('OtherButton' 0)");
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'ShowDropDown' 'OtherButton'"), U"0 0"));
    gui_setcurrentcolor(k, 0x102030);
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"48 32 16"));
}

struct BadColourCase {
    const char* name;
    const char32_t* value;
    uint32_t error;
};
class BadCurrentColour : public GridCellEditor, public ::testing::WithParamInterface<BadColourCase> {};
TEST_P(BadCurrentColour, IsRefusedAndTheColourKept) {
    guisvc.create[GC_COLORBUTTON] = made;
    run(U"'F.K'⎕WC'ColorButton'('CurrentColor' 1 2 3)");
    EXPECT_EQ(runquiet((U"'F.K'⎕WS'CurrentColor'(" + std::u32string(GetParam().value) + U")").c_str()),
              GetParam().error);
    EXPECT_TRUE(holds(value(U"'F.K'⎕WG'CurrentColor'"), U"1 2 3"));
}
INSTANTIATE_TEST_SUITE_P(
    Grid, BadCurrentColour,
    ::testing::Values(BadColourCase{"TwoNumbers", U"1 2", ERR_LENGTH}, BadColourCase{"Text", U"'red'", ERR_DOMAIN},
                      BadColourCase{"AComponentAbove255", U"256 0 0", ERR_DOMAIN},
                      BadColourCase{"ASystemColourIsNoRgb", U"¯16", ERR_DOMAIN},
                      BadColourCase{"AMatrixOfThree", U"1 3 3⍴0", ERR_RANK}),
    [](const ::testing::TestParamInfo<BadColourCase>& i) { return std::string(i.param.name); });

TEST_F(GridCellEditor, AColorButtonAndADateTimePickerEditCells) {
    guisvc.create[GC_COLORBUTTON] = guisvc.create[GC_DATETIMEPICKER] = made;
    run(U"'F.G.K'⎕WC'ColorButton' ⋄ 'F.G.D'⎕WC'DateTimePicker'");
    int32_t k = objectnamed("F.G.K"), d = objectnamed("F.G.D");
    ASSERT_NE(k, 0);
    input(U"'F.G.K' 'F.G.D'");
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴1 2)");
    EXPECT_EQ(grid_celltype(g, 0, 0), k);
    EXPECT_EQ(grid_celltype(g, 1, 0), d);
    EXPECT_EQ(grid_owner(k), g);
}

TEST_F(GridCellEditor, AnIntegerInputIsTakenByTypeWithoutTheClassCheck) {
    setslot(GSL_INPUT, num(e) + U" " + num(t));
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴1 2 3 1 1 1)");
    EXPECT_EQ(grid_celltype(g, 0, 0), e);
    EXPECT_EQ(grid_celltype(g, 1, 0), t) << "a Font by number is taken as it is";
    EXPECT_EQ(grid_celltype(g, 0, 1), 0) << "past the end of the numbers";
}

TEST_F(GridCellEditor, AnEditorOffTheGridWantsTheSharedEditWindow) {
    grideditsvc.needwindow = [](int32_t n, bool right) { wanted.push_back(right ? -n : n); };
    input(U"'F.G.E' 'F.C'");
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴1 2)");
    grid_celltype(g, 0, 0);
    EXPECT_TRUE(wanted.empty()) << "the grid's own child shows itself";
    grid_celltype(g, 1, 0);
    ASSERT_EQ(wanted.size(), 1u);
    EXPECT_EQ(wanted[0], g) << "left-justified";
}

TEST_F(GridCellEditor, ShowInputByCellType) {
    input(U"'F.G.E' 'F.G.B'");
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴1 2)");
    EXPECT_EQ(grid_showinput(g, 1, 0), 0) << "none given";
    run(U"'F.G'⎕WS'ShowInput'(0 1)");
    EXPECT_EQ(grid_showinput(g, 0, 0), 0);
    EXPECT_EQ(grid_showinput(g, 1, 0), 1);
    run(U"'F.G'⎕WS'ShowInput' 1");
    EXPECT_EQ(grid_showinput(g, 0, 0), 1) << "one value for every type";
}

// ---- the class the painters see ------------------------------------------------------------------

TEST_F(GridCellEditor, TheClassIsReportedForEditsAlwaysAndForOthersOnlyWhenShownInTheGrid) {
    input(U"'F.G.E' 'F.G.B' 'F.C'");
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴1 2 3 3 3 3)");
    int cls = -1;
    EXPECT_EQ(grid_celleditor(g, 0, 0, &cls), e);
    EXPECT_EQ(cls, int(guirec_class(e)));
    EXPECT_EQ(grid_celleditor(g, 1, 0, &cls), b);
    EXPECT_EQ(cls, 0) << "a Button without ShowInput";
    run(U"'F.G'⎕WS'ShowInput' 1");
    grid_celleditor(g, 1, 0, &cls);
    EXPECT_EQ(cls, int(guirec_class(b)));
    EXPECT_EQ(grid_celleditor(g, 0, 1, &cls), c);
    EXPECT_EQ(cls, 0) << "a Combo that is no child of the grid";
}

struct StateCase {
    const char* name;
    const char32_t* value;
    int32_t state;
};
class EditorState : public GridCellEditor, public ::testing::WithParamInterface<StateCase> {};
TEST_P(EditorState, OneWholeNumberGivesItsValue) {
    EXPECT_EQ(grid_editorstate(value(GetParam().value)), GetParam().state);
}
INSTANTIATE_TEST_SUITE_P(Grid, EditorState,
                         ::testing::Values(StateCase{"Boolean", U"1", 1}, StateCase{"Integer", U"¯42", -42},
                                           StateCase{"WholeFloat", U"3.0×1", 3}, StateCase{"Fraction", U"2.5", 0},
                                           StateCase{"OneElementVector", U",7", 7}, StateCase{"TwoNumbers", U"1 2", 0},
                                           StateCase{"Text", U"'1'", 0}, StateCase{"BeyondInt32", U"1E10", 0},
                                           StateCase{"Complex", U"1J1", 0}),
                         [](const ::testing::TestParamInfo<StateCase>& i) { return std::string(i.param.name); });

TEST_F(GridCellEditor, ACheckBoxShowsItsCaptionAndEachCellsState) {
    run(U"'F.G.B'⎕WS'Caption' 'Paid'");
    input(U"'F.G.B'");
    run(U"'F.G'⎕WS'ShowInput' 1");
    CellEditorInfo info{};
    grid_resetcaption();
    EXPECT_EQ(grid_editorinfo(g, 0, 0, &info, value(U"1")), int(guirec_class(b)));
    EXPECT_EQ(info.editor, b);
    EXPECT_EQ(info.state, 1);
    EXPECT_EQ(info.active, 1);
    EXPECT_EQ(info.style, ST_CHECK);
    ASSERT_NE(info.caption, nullptr);
    EXPECT_EQ(std::u16string(info.caption, info.captionlen), u"Paid");
    grid_editorinfo(g, 1, 0, &info, value(U"0"));
    EXPECT_EQ(info.state, 0);
    EXPECT_EQ(std::u16string(info.caption, info.captionlen), u"Paid") << "the same Button, read once";
    grid_editorinfo(g, 1, 1, &info, value(U"5"));
    EXPECT_EQ(info.state, 1) << "any non-zero value checks it";
}

TEST_F(GridCellEditor, AButtonsPictureFollowsTheStateItShows) {
    guisvc.create[GC_BITMAP] = made;
    run(U"'F.UP'⎕WC'Bitmap' ⋄ 'F.DOWN'⎕WC'Bitmap' ⋄ 'F.BACK'⎕WC'Bitmap' ⋄ 'F.FONT'⎕WC'Font'");
    int32_t up = objectnamed("F.UP"), down = objectnamed("F.DOWN"), back = objectnamed("F.BACK");
    input(U"'F.G.B'");
    run(U"'F.G'⎕WS'ShowInput' 1");
    CellEditorInfo info{};
    grid_editorinfo(g, 0, 0, &info, value(U"1"));
    EXPECT_EQ(info.picture, 0) << "a Button without pictures";
    run(U"'F.G.B'⎕WS'Picture'('F.BACK' 1)");
    grid_editorinfo(g, 0, 0, &info, value(U"1"));
    EXPECT_EQ(info.picture, back);
    EXPECT_EQ(info.picturestyle, 1);
    run(U"'F.G.B'⎕WS'BtnPix'('F.UP' 'F.DOWN')");
    grid_editorinfo(g, 0, 0, &info, value(U"1"));
    EXPECT_EQ(info.picture, down) << "checked shows the down picture";
    grid_editorinfo(g, 0, 1, &info, value(U"0"));
    EXPECT_EQ(info.picture, up);
    run(U"'F.G.B'⎕WS'BtnPix'('F.UP' 'F.FONT')");
    grid_editorinfo(g, 0, 0, &info, value(U"1"));
    EXPECT_EQ(info.picture, back) << "a state's item that is no picture gives the Picture";
}

TEST_F(GridCellEditor, NoEditorIsActiveWithNothingToShow) {
    CellEditorInfo info{};
    EXPECT_EQ(grid_editorinfo(g, 0, 0, &info, nullptr), 0);
    EXPECT_EQ(info.editor, 0);
    EXPECT_EQ(info.active, 1);
    EXPECT_EQ(info.caption, nullptr);
}

// ---- a ColorButton's colour ---------------------------------------------------------------------------

struct ColourCase {
    const char* name;
    const char32_t* values;   // Values of a one-cell grid
    bool colour;
    uint8_t cell[4];          // the colour cell when it is one
};
class CellColour : public GridCellEditor, public ::testing::WithParamInterface<ColourCase> {};
TEST_P(CellColour, ReadsTheCellsValueAsOneColour) {
    const ColourCase& k = GetParam();
    setslot(GSL_VALUES, k.values);
    uint8_t cell[4] = {9, 9, 9, 9};
    ASSERT_EQ(grid_cellcolour(g, 0, 0, cell), k.colour);
    if (k.colour)
        for (int i = 0; i < 4; i++) EXPECT_EQ(cell[i], k.cell[i]) << "byte " << i;
}
INSTANTIATE_TEST_SUITE_P(
    Grid, CellColour,
    ::testing::Values(ColourCase{"RgbTriple", U"1 1⍴⊂255 128 0", true, {1, 255, 128, 0}},
                      ColourCase{"SystemColour", U"1 1⍴¯16", true, {uint8_t(-16), 0, 0, 0}},
                      ColourCase{"OneElementSystemColour", U"1 1⍴⊂,¯5", true, {uint8_t(-5), 0, 0, 0}},
                      ColourCase{"TheDefaultIsNoColour", U"1 1⍴0", false, {}},
                      ColourCase{"APositiveIntegerIsNoColour", U"1 1⍴255", false, {}},
                      ColourCase{"AComponentAbove255", U"1 1⍴⊂256 0 0", false, {}},
                      ColourCase{"ANegativeComponent", U"1 1⍴⊂0 ¯1 0", false, {}},
                      ColourCase{"TwoNumbers", U"1 1⍴⊂1 2", false, {}},
                      ColourCase{"Text", U"1 1⍴⊂'red'", false, {}},
                      ColourCase{"ANestedTriple", U"1 1⍴⊂⊂255 0 0", false, {}}),
    [](const ::testing::TestParamInfo<ColourCase>& i) { return std::string(i.param.name); });

TEST_F(GridCellEditor, ACellOutsideValuesOrNotSetHasNoColour) {
    setslot(GSL_VALUES, U"1 2⍴(255 0 0)(0 0 255)");
    uint8_t cell[4];
    EXPECT_TRUE(grid_cellcolour(g, 1, 0, cell));
    EXPECT_EQ(cell[3], 255);
    EXPECT_FALSE(grid_cellcolour(g, 2, 0, cell));
    EXPECT_FALSE(grid_cellcolour(g, 0, 1, cell));
    run(U"'F.G'⎕WS'CellSet'(1 2⍴1 0)");
    EXPECT_FALSE(grid_cellcolour(g, 1, 0, cell)) << "a cleared cell holds nothing";
}

// ---- the first-line mark -------------------------------------------------------------------------

struct ModeCase {
    const char* name;
    int stored;       // InputMode
    bool firstline;   // the editor shows a first line only
    int mode;         // grid_getmode
};
class HeldMode : public GridCellEditor, public ::testing::WithParamInterface<ModeCase> {
protected:
    void TearDown() override {
        grid_firstlineshown = savedmark;
        GridCellEditor::TearDown();
    }
    bool (*savedmark)(int32_t) = grid_firstlineshown;
    static inline bool shown;
};
TEST_P(HeldMode, TheFirstLineMarkHoldsTheModeWhateverInputModeIs) {
    const ModeCase& k = GetParam();
    shown = k.firstline;
    grid_firstlineshown = [](int32_t) { return shown; };
    guirec(g)[GRB_INPUTMODE] = uint8_t(k.stored);
    EXPECT_EQ(grid_getmode(g), k.mode);
}
INSTANTIATE_TEST_SUITE_P(Grid, HeldMode,
                         ::testing::Values(ModeCase{"ScrollHeld", GIM_SCROLL, true, GIM_HELD},
                                           ModeCase{"AlwaysInCellHeld", GIM_ALWAYSINCELL, true, GIM_HELD},
                                           ModeCase{"AutoEditHeld", GIM_AUTOEDIT, true, GIM_HELD},
                                           ModeCase{"AlwaysScrollIsScroll", GIM_ALWAYSSCROLL, false, GIM_SCROLL},
                                           ModeCase{"AlwaysInCellIsInCell", GIM_ALWAYSINCELL, false, GIM_INCELL},
                                           ModeCase{"InCell", GIM_INCELL, false, GIM_INCELL},
                                           ModeCase{"AutoEdit", GIM_AUTOEDIT, false, GIM_AUTOEDIT}),
                         [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

// ---- whose editor -----------------------------------------------------------------------------

TEST_F(GridCellEditor, AnEditorBelongsToItsParentGridOrToTheGridThatEditsWithIt) {
    EXPECT_EQ(grid_owner(g), g);
    EXPECT_EQ(grid_owner(e), g) << "a child of the grid";
    EXPECT_EQ(grid_owner(c), 0) << "no grid edits with it yet";
    EXPECT_EQ(grid_owner(t), 0) << "a Font edits nothing";
    input(U"'F.C'");
    EXPECT_EQ(grid_owner(c), g);
    EXPECT_EQ(grid_iscurrenteditor(g, c), g);
    EXPECT_EQ(grid_iscurrenteditor(g, e), 0);
}

// ---- the FormatString form -------------------------------------------------------------------------

TEST_F(GridCellEditor, TheFormatStringFormNeedsAFormatAndTheGridsText) {
    input(U"'F.G.E'");
    EXPECT_TRUE(recflags(guirec(e)) & GF_GRIDTEXT) << "Input marks the current cell's Edit";
    EXPECT_FALSE(grid_fmtineditor(g, 0, 0)) << "no FormatString";
    run(U"'F.G'⎕WS'FormatString' 'F8.2'");
    EXPECT_TRUE(grid_fmtineditor(g, 0, 0));
    uint8_t* r = guirec(e);
    recsetflags(r, recflags(r) & ~GF_GRIDTEXT);
    EXPECT_FALSE(grid_fmtineditor(g, 0, 0)) << "the user's text";
    run(U"'F.G'⎕WS'FormatString' ''");
    EXPECT_EQ(grid_slot(g, GSL_FORMATSTRING), nullptr) << "an empty format removes it";
}

TEST_F(GridCellEditor, FormatStringTakesATextOrOnePerCellType) {
    run(U"'F.G'⎕WS'FormatString'('I5' 'F6.1')");
    EXPECT_TRUE(holds(grid_slot(g, GSL_FORMATSTRING), U"'I5' 'F6.1'"));
    EXPECT_EQ(runquiet(U"'F.G'⎕WS'FormatString'(1 2)"), 11u);
    EXPECT_EQ(runquiet(U"'F.G'⎕WS'FormatString'(2 2⍴'I5')"), 4u);
    EXPECT_TRUE(holds(grid_slot(g, GSL_FORMATSTRING), U"'I5' 'F6.1'")) << "a refused value leaves the old one";
}

// ---- what the painters draw -------------------------------------------------------------------------

struct PaintedCase {
    const char* name;
    int cls;
    bool selfpainted;
};
class SelfPainted : public ::testing::TestWithParam<PaintedCase> {};
TEST_P(SelfPainted, EditorsThatDrawThemselvesInTheirCells) {
    EXPECT_EQ(grid_selfpainted(GetParam().cls), GetParam().selfpainted);
}
INSTANTIATE_TEST_SUITE_P(
    Grid, SelfPainted,
    ::testing::Values(PaintedCase{"Button", GC_BUTTON, true}, PaintedCase{"Combo", GC_COMBO, true},
                      PaintedCase{"ComboEx", GC_COMBOEX, true}, PaintedCase{"TrackBar", GC_TRACKBAR, true},
                      PaintedCase{"Spinner", GC_SPINNER, true}, PaintedCase{"OCXControl", GC_OCXCONTROL, true},
                      PaintedCase{"NetControl", GC_NETCONTROL, true}, PaintedCase{"ColorButton", GC_COLORBUTTON, true},
                      PaintedCase{"DateTimePicker", GC_DATETIMEPICKER, true},
                      PaintedCase{"EditShowsText", GC_EDIT, false}, PaintedCase{"LabelShowsText", GC_LABEL, false},
                      PaintedCase{"NetClientShowsText", GC_NETCLIENT, false},
                      PaintedCase{"NoEditorShowsText", 0, false}),
    [](const ::testing::TestParamInfo<PaintedCase>& i) { return std::string(i.param.name); });

struct TextColourCase {
    const char* name;
    const char32_t* fcol;      // FCol, null for none
    const char32_t* fonts;     // CellFonts, null for none
    int64_t col, row;          // of a 3 by 2 grid whose CellTypes are 3 2⍴1 2
    bool colour;
    uint8_t cell[4];
    bool font;                 // the Font F.G.T, else the grid's own
};
class CellTextColour : public GridCellEditor, public ::testing::WithParamInterface<TextColourCase> {};
TEST_P(CellTextColour, ComesFromFColAndCellFontsByCellType) {
    const TextColourCase& k = GetParam();
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴1 2)");
    if (k.fcol) setslot(GSL_FCOL, k.fcol);
    if (k.fonts) run(U"'F.G'⎕WS'CellFonts'(" + std::u32string(k.fonts) + U")");
    uint8_t cell[4] = {9, 9, 9, 9};
    int32_t font = -1;
    EXPECT_EQ(grid_celltextcolor(g, k.col, k.row, cell, &font), k.colour);
    for (int i = 0; i < 4; i++) EXPECT_EQ(cell[i], k.colour ? k.cell[i] : 0) << "byte " << i;
    EXPECT_EQ(font, k.font ? t : 0);
}
INSTANTIATE_TEST_SUITE_P(
    Grid, CellTextColour,
    ::testing::Values(
        TextColourCase{"NoFColIsTheWindowText", nullptr, nullptr, 0, 0, false, {}, false},
        TextColourCase{"OneColourForAll", U"255 0 0", nullptr, 1, 2, true, {1, 255, 0, 0}, false},
        TextColourCase{"TheFirstTypesColour", U"(255 0 0)(0 0 255)", nullptr, 0, 1, true, {1, 255, 0, 0}, false},
        TextColourCase{"TheSecondTypesColour", U"(255 0 0)(0 0 255)", nullptr, 1, 1, true, {1, 0, 0, 255}, false},
        TextColourCase{"ASystemColour", U"(255 0 0)¯18", nullptr, 1, 0, true, {uint8_t(-18), 0, 0, 0}, false},
        TextColourCase{"ATypePastFColHasNone", U",⊂255 0 0", nullptr, 1, 0, false, {}, false},
        TextColourCase{"OneFontForAll", nullptr, U"'F.G.T'", 1, 0, false, {}, true},
        TextColourCase{"AFontByType", U"0 0 255", U"'F.G.E' 'F.G.T'", 1, 2, true, {1, 0, 0, 255}, true},
        TextColourCase{"AnItemThatIsNoFont", nullptr, U"'F.G.E' 'F.G.T'", 0, 2, false, {}, false}),
    [](const ::testing::TestParamInfo<TextColourCase>& i) { return std::string(i.param.name); });

struct ThumbCase {
    const char* name;
    int32_t value, lo, hi, left, right, thumb, at;
};
class ThumbLeft : public ::testing::TestWithParam<ThumbCase> {};
TEST_P(ThumbLeft, StandsWhereTheValueIsBetweenTheLimits) {
    const ThumbCase& k = GetParam();
    EXPECT_EQ(grid_thumbleft(k.value, k.lo, k.hi, k.left, k.right, k.thumb), k.at);
}
INSTANTIATE_TEST_SUITE_P(
    Grid, ThumbLeft,
    ::testing::Values(ThumbCase{"AtTheLowLimit", 0, 0, 100, 10, 120, 10, 10},
                      ThumbCase{"AtTheHighLimitTheThumbEndsAtTheRight", 100, 0, 100, 10, 120, 10, 110},
                      ThumbCase{"Halfway", 50, 0, 100, 10, 120, 10, 60},
                      ThumbCase{"NegativeLimits", -5, -10, 0, 0, 110, 10, 50},
                      ThumbCase{"BelowTheLimitsAtTheLowEnd", -50, 0, 100, 10, 120, 10, 10},
                      ThumbCase{"AboveTheLimitsAtTheHighEnd", 500, 0, 100, 10, 120, 10, 110},
                      ThumbCase{"LimitsTheWrongWayRound", 25, 100, 0, 0, 110, 10, 25},
                      ThumbCase{"EqualLimitsAtTheLeft", 7, 7, 7, 4, 50, 10, 4},
                      ThumbCase{"ATrackNarrowerThanTheThumb", 50, 0, 100, 0, 6, 10, 0},
                      ThumbCase{"WideLimitsDoNotOverflow", 0, -2000000000, 2000000000, 0, 1010, 10, 500}),
    [](const ::testing::TestParamInfo<ThumbCase>& i) { return std::string(i.param.name); });

// A painted cell shows its value as its editor's field would, and the
// Grid's FormatString before the editor's own.
TEST_F(GridCellEditor, APaintedCellShowsItsValueByItsEditorsFieldType) {
    setslot(GSL_VALUES, U"3 2⍴3.14159");
    auto painted = [&](int64_t c, int64_t r) {
        CellText t = grid_textonly([&](W* slot) { return grid_painttext(g, c, r, slot); });
        return std::u16string(t.text, t.length);
    };
    EXPECT_EQ(painted(0, 0), u"3.14159") << "without an editor";
    run(U"'F.G.N'⎕WC'Edit'('FieldType' 'Numeric')('Decimals' 2)");
    input(U"'F.G.N'");
    EXPECT_EQ(painted(0, 0), u"3.14");
    run(U"'F.G.N'⎕WS'FormatString' 'F8.3'");
    EXPECT_EQ(painted(1, 2), u"3.142") << "the editor's own FormatString";
    run(U"'F.G'⎕WS'FormatString' 'F8.1'");
    EXPECT_EQ(painted(1, 2), u"3.1") << "the Grid's comes first";
}

// ---- fonts ------------------------------------------------------------------------------------------

TEST_F(GridCellEditor, TheCurrentCellsFontComesFromCellFontsByType) {
    EXPECT_EQ(grid_currentfont(g), 0) << "the grid's own";
    run(U"'F.G'⎕WS'CellFonts' 'F.G.T'");
    EXPECT_EQ(grid_currentfont(g), t);
    run(U"'F.G'⎕WS'CellFonts'('F.G.T' 'F.G.E')");
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴2)");
    EXPECT_EQ(grid_currentfont(g), 0) << "an Edit is no font";
    EXPECT_EQ(grid_typefont(g, 5), t) << "past the end: the first";
}

// ---- setters' window steps ------------------------------------------------------------------------

TEST_F(GridCellEditor, SettingCellTypesHidesRedrawsAndPlacesTheEditorAgainWithItsFocus) {
    grideditsvc.showcurrent = [](int32_t, int cmd) {
        calls.push_back("show " + std::to_string(cmd));
        return 1;
    };
    grideditsvc.redraw = [](int32_t, int flags, bool) { calls.push_back("redraw " + std::to_string(flags)); };
    grideditsvc.place = [](int32_t, bool, int focus, bool refresh) {
        calls.push_back("place " + std::to_string(focus) + (refresh ? " refresh" : ""));
        return true;
    };
    run(U"'F.G'⎕WS'CellTypes'(3 2⍴1)");
    EXPECT_EQ(calls, (std::vector<std::string>{"show 0", "redraw 8", "place 1 refresh"}));
    calls.clear();
    input(U"'F.G.E'");
    EXPECT_EQ(calls, (std::vector<std::string>{"show 0", "place 0 refresh", "redraw 15"}));
    calls.clear();
    run(U"'F.G'⎕WS'FormatString' 'I3'");
    EXPECT_EQ(calls, (std::vector<std::string>{"redraw 8"}));
}

}  // namespace
