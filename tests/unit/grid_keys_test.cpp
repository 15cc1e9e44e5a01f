// The Grid's key handler against stand-ins for its editors' windows: an
// open drop-down list keeps the keys that move in it, InputModeKey shows
// the plain text and swaps the modes (AutoEdit moves the caret instead),
// the held mode of a first-line editor drops typed keys, and AutoEdit
// leaves a moving key to the editor while its caret can still move.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcursor.h"
#include "grid/gridkeys.h"
#include "grid/gridmodel.h"
#include "grid/gridselect.h"
#include "grid/gridvalues.h"
#include "gridfixture.h"
#include "guiobj/guitable.h"

namespace {

constexpr int TAB = 9, ENTER = 13, ESC = 27, SPACE = 32, PGUP = 33, PGDN = 34, END = 35, HOME = 36, LEFT = 37,
              UP = 38, RIGHT = 39, DOWN = 40, DEL = 46, F2 = 113, F5 = 116;

// What the key handler asked of the editors' windows.
struct Asked {
    bool dropped;       // the drop-down list is open
    bool caretmoves;    // the editor's caret can move in the key's direction
    int closes, plains, carets, lastvk;
    int pointers;   // the pointer put where it is again
};
Asked asked;
SelectionRecord* stored;

class GridKeys : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        // 4 columns and 10 rows in view
        measures(13, 500, 228);
        setslot(GSL_VALUES, U"8 5⍴0");
        grid_newstate(g, 0, 0, 0, 0);
        stored = nullptr;
        keptsel = gridselsvc;
        gridselsvc = {};
        gridselsvc.get = [](int32_t) { return stored; };
        gridselsvc.set = [](int32_t, SelectionRecord* list) { stored = list; };
        gridselsvc.remove = [](int32_t) { stored = nullptr; };
        grid_selattach(g);
        recset<uint16_t>(guirec(g), GRB_CELLSELECT, GCS_ANY);
        kept = gridkeysvc;
        firstline = grid_firstlineshown;
        pointer = grid_pointeragain;
        grid_pointeragain = [](int32_t) { asked.pointers++; };
        asked = {};
        gridkeysvc.dropped = [] { return asked.dropped; };
        gridkeysvc.closedropdown = [] {
            asked.closes++;
            asked.dropped = false;
        };
        gridkeysvc.caretmoves = [](int32_t, int vk) {
            asked.lastvk = vk;
            return asked.caretmoves;
        };
        gridkeysvc.plaintext = [](int32_t) { asked.plains++; };
        gridkeysvc.caretatend = [](int32_t) { asked.carets++; };
        current(1, 1);
    }
    void TearDown() override {
        gridkeysvc = kept;
        grid_firstlineshown = firstline;
        grid_pointeragain = pointer;
        grid_seldetach(g);
        gridselsvc = keptsel;
        GridFixture::TearDown();
    }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    int64_t row() { return grid_stateword(g, GST_CURROW); }
    void current(int64_t c, int64_t r) {
        grid_setstateword(g, GST_CURCOL, int32_t(c));
        grid_setstateword(g, GST_CURROW, int32_t(r));
    }
    void mode(int m) { guirec(g)[GRB_INPUTMODE] = uint8_t(m); }
    void inputmodekey(int vk, int shift) {
        guirec(g)[GRB_INPUTMODEKEY] = uint8_t(vk);
        guirec(g)[GRB_INPUTMODEKEY + 1] = uint8_t(shift);
    }
    int key(int vk, int shift = 0) { return grid_key(g, GKM_KEYDOWN, vk, shift, nullptr); }
    bool moved() { return col() != 1 || row() != 1; }
    GridKeyServices kept{};
    GridSelServices keptsel{};
    bool (*firstline)(int32_t) = nullptr;
    void (*pointer)(int32_t) = nullptr;
};

// ---- an open drop-down list ----------------------------------------------------------------------

struct DropCase {
    const char* what;
    int vk, shift;
    int answer;
    bool closed, moved;
};
const DropCase dropcases[] = {
    {"Tab closes the list and moves on", TAB, 0, GKA_USED, true, true},
    {"Enter closes the list and moves down", ENTER, 0, GKA_USED, true, true},
    {"Esc closes the list and reaches the editor", ESC, 0, GKA_EDITOR, true, false},
    {"PageDown closes the list and pages", PGDN, 0, GKA_USED, true, true},
    {"Home closes the list and goes to the first column", HOME, 0, GKA_USED, true, true},
    {"End closes the list and goes to the last column", END, 0, GKA_USED, true, true},
    {"Down moves in the list", DOWN, 0, GKA_EDITOR, false, false},
    {"Up moves in the list", UP, 0, GKA_EDITOR, false, false},
    {"Right stays in the list", RIGHT, 0, GKA_EDITOR, false, false},
    {"Shift Space makes no rows whole", SPACE, GKS_SHIFT, GKA_EDITOR, false, false},
    {"InputModeKey switches nothing", F2, 0, GKA_EDITOR, false, false},
};

class GridKeysDropped : public GridKeys, public testing::WithParamInterface<DropCase> {};

TEST_P(GridKeysDropped, OnlyTheKeysThatLeaveTheListAreTheGrids) {
    const DropCase& k = GetParam();
    inputmodekey(F2, 0);
    asked.dropped = true;
    EXPECT_EQ(key(k.vk, k.shift), k.answer) << k.what;
    EXPECT_EQ(asked.closes, k.closed ? 1 : 0) << k.what;
    EXPECT_EQ(moved(), k.moved) << k.what;
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL) << k.what;
    EXPECT_EQ(grid_lastrange(g)->drag, 0) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridKeysDropped, testing::ValuesIn(dropcases),
                         [](const testing::TestParamInfo<DropCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridKeys, WithNoListOpenNothingIsClosed) {
    EXPECT_EQ(key(TAB), GKA_USED);
    EXPECT_EQ(col(), 2);
    EXPECT_EQ(asked.closes, 0);
}

// ---- InputModeKey ----------------------------------------------------------------------------------

struct ModeKeyCase {
    const char* what;
    int stored, after;
    bool plain;   // the editor was switched to its plain text
    int carets;   // its selection collapsed to the end
    int pointers;
};
const ModeKeyCase modekeycases[] = {
    {"Scroll becomes InCell", GIM_SCROLL, GIM_INCELL, true, 0, 1},
    {"InCell becomes Scroll", GIM_INCELL, GIM_SCROLL, true, 0, 1},
    {"AlwaysInCell stays and shows the plain text", GIM_ALWAYSINCELL, GIM_ALWAYSINCELL, true, 0, 0},
    {"AlwaysScroll stays and leaves the text alone", GIM_ALWAYSSCROLL, GIM_ALWAYSSCROLL, false, 0, 0},
    {"AutoEdit stays and puts the caret at the end", GIM_AUTOEDIT, GIM_AUTOEDIT, true, 1, 0},
};

class GridKeysModeKey : public GridKeys, public testing::WithParamInterface<ModeKeyCase> {};

TEST_P(GridKeysModeKey, TheKeyShowsThePlainTextAndSwitchesOnlyScrollAndInCell) {
    const ModeKeyCase& k = GetParam();
    inputmodekey(F5, GKS_CTRL);
    mode(k.stored);
    EXPECT_EQ(key(F5, GKS_CTRL), GKA_USED) << k.what;
    EXPECT_EQ(grid_inputmode(g), k.after) << k.what;
    EXPECT_EQ(asked.plains, k.plain ? 1 : 0) << k.what;
    EXPECT_EQ(asked.carets, k.carets) << k.what;
    EXPECT_EQ(asked.pointers, k.pointers) << k.what << ": the pointer's shape follows a new mode";
    EXPECT_FALSE(moved()) << k.what;
}

TEST_F(GridKeys, EscLeavesInCellAndThePointerFollowsOnlyAChange) {
    mode(GIM_INCELL);
    EXPECT_EQ(key(ESC), GKA_EDITOR);
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL);
    EXPECT_EQ(asked.pointers, 1);
    EXPECT_EQ(key(ESC), GKA_EDITOR);
    EXPECT_EQ(asked.pointers, 1) << "Scroll again is no change";
}

INSTANTIATE_TEST_SUITE_P(All, GridKeysModeKey, testing::ValuesIn(modekeycases),
                         [](const testing::TestParamInfo<ModeKeyCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridKeys, ACharacterWithTheCodeOfInputModeKeyIsTypedNotTaken) {
    inputmodekey(F2, 0);
    // a q typed comes as the character 113, F2's key code
    EXPECT_EQ(grid_key(g, GKM_CHAR, 'q', 0, nullptr), GKA_EDITOR);
    EXPECT_EQ(grid_key(g, GKM_SYSCHAR, 'q', 0, nullptr), GKA_EDITOR);
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL);
    EXPECT_EQ(asked.plains, 0);
    EXPECT_EQ(grid_key(g, GKM_PRIVATEKEYDOWN, F2, 0, nullptr), GKA_USED) << "the re-posted key-down is a key";
    EXPECT_EQ(grid_inputmode(g), GIM_INCELL);
}

// ---- the held mode of an editor that shows a first line only --------------------------------------------

struct HeldCase {
    const char* what;
    uint32_t msg;
    int vk, shift;
    int answer;
    bool moved;
};
const HeldCase heldcases[] = {
    {"a typed character is dropped", GKM_CHAR, 'x', 0, GKA_HELD, false},
    {"Backspace typed is dropped", GKM_CHAR, 8, 0, GKA_HELD, false},
    {"a letter's key is dropped", GKM_KEYDOWN, 'X', 0, GKA_HELD, false},
    {"a function key is dropped", GKM_KEYDOWN, F5, 0, GKA_HELD, false},
    {"an arrow still moves the cell", GKM_KEYDOWN, DOWN, 0, GKA_USED, true},
    {"PageDown still pages", GKM_KEYDOWN, PGDN, 0, GKA_USED, true},
    {"Tab still moves on", GKM_KEYDOWN, TAB, 0, GKA_USED, true},
    {"Esc reaches the editor", GKM_KEYDOWN, ESC, 0, GKA_EDITOR, false},
    {"Delete reaches the editor", GKM_KEYDOWN, DEL, 0, GKA_EDITOR, false},
    {"Space reaches the editor", GKM_KEYDOWN, SPACE, 0, GKA_EDITOR, false},
    {"Alt keys are never the grid's", GKM_KEYDOWN, 'X', GKS_ALT, GKA_EDITOR, false},
};

class GridKeysHeld : public GridKeys, public testing::WithParamInterface<HeldCase> {};

TEST_P(GridKeysHeld, KeysThatWouldEditTheFirstLineAreDropped) {
    const HeldCase& k = GetParam();
    grid_firstlineshown = [](int32_t) { return true; };
    ASSERT_EQ(grid_getmode(g), GIM_HELD);
    EXPECT_EQ(grid_key(g, k.msg, k.vk, k.shift, nullptr), k.answer) << k.what;
    EXPECT_EQ(moved(), k.moved) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridKeysHeld, testing::ValuesIn(heldcases),
                         [](const testing::TestParamInfo<HeldCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridKeys, OutsideTheHeldModeTypedKeysAreTheEditors) {
    EXPECT_EQ(grid_key(g, GKM_CHAR, 'x', 0, nullptr), GKA_EDITOR);
    EXPECT_EQ(key('X'), GKA_EDITOR);
    EXPECT_EQ(key(F5), GKA_EDITOR);
    EXPECT_FALSE(moved());
}

// ---- AutoEdit ----------------------------------------------------------------------------------------

struct AutoEditCase {
    const char* what;
    int vk;
    bool caretmoves;
    int answer;
    int64_t c, r;   // the current cell after
};
const AutoEditCase autoeditcases[] = {
    {"Right inside the text moves the caret", RIGHT, true, GKA_EDITOR, 1, 1},
    {"Right at the end of the text moves the cell", RIGHT, false, GKA_USED, 2, 1},
    {"Left inside the text moves the caret", LEFT, true, GKA_EDITOR, 1, 1},
    {"Left at the start of the text moves the cell", LEFT, false, GKA_USED, 0, 1},
    {"Up below the first line moves the caret", UP, true, GKA_EDITOR, 1, 1},
    {"Down on the last line moves the cell", DOWN, false, GKA_USED, 1, 2},
    {"End before the end of the text moves the caret", END, true, GKA_EDITOR, 1, 1},
    {"End at the end of the text goes to the last column", END, false, GKA_USED, 4, 1},
    {"Home at the start of the text goes to the first column", HOME, false, GKA_USED, 0, 1},
    {"PageDown above the last line moves the caret", PGDN, true, GKA_EDITOR, 1, 1},
};

class GridKeysAutoEdit : public GridKeys, public testing::WithParamInterface<AutoEditCase> {};

TEST_P(GridKeysAutoEdit, AMovingKeyLeavesTheCellOnlyFromTheEdgeOfTheText) {
    const AutoEditCase& k = GetParam();
    mode(GIM_AUTOEDIT);
    asked.caretmoves = k.caretmoves;
    EXPECT_EQ(key(k.vk), k.answer) << k.what;
    EXPECT_EQ(asked.lastvk, k.vk) << k.what << ": the caret was asked about the key";
    EXPECT_EQ(col(), k.c) << k.what;
    EXPECT_EQ(row(), k.r) << k.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridKeysAutoEdit, testing::ValuesIn(autoeditcases),
                         [](const testing::TestParamInfo<AutoEditCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridKeys, InCellAndScrollDoNotAskTheCaret) {
    asked.caretmoves = true;
    asked.lastvk = -1;
    EXPECT_EQ(key(RIGHT), GKA_USED) << "Scroll moves the cell";
    EXPECT_EQ(col(), 2);
    mode(GIM_INCELL);
    EXPECT_EQ(key(RIGHT), GKA_EDITOR) << "InCell leaves the key to the editor";
    EXPECT_EQ(col(), 2);
    EXPECT_EQ(asked.lastvk, -1);
}

}  // namespace
