// Keys pressed in a grid and in its cell editors, as the program receives
// them: the key-down message becomes a KeyPress, and when the event loop
// has handled it the key reaches the grid first (GridKeyPress, whose
// callback may stop it), then the editor with what the grid left: Tab
// and the arrows move the current cell once, a typed character with
// InputModeKey's code stays a character, F2 switches to InCell where the
// arrows stay in the editor, Esc drops what was typed, and an editor that
// shows a first line only drops typed keys; a combo's open list keeps the
// arrows.
#include <windows.h>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridmodel.h"
#include "grideditorfixture.h"
#include "exec/apply.h"
#include "format/fmt.h"
#include "guiobj/guisettle.h"
#include "memory/squeeze.h"
#include "state/symtab.h"
#include "sysfns/host.h"
#include "sysfns/quaddr.h"

namespace {

class GridEditKeys : public GridEditorFixture {
protected:
    void SetUp() override {
        GridEditorFixture::SetUp();
        run(U"'F'⎕WS'Event' 'Close' 1");
        run(U"'F.G'⎕WC'Grid'('Values'(3 4⍴⍳12))('Posn' 0 0)('Size' 250 500)");
        gui_settle(0);
        showform("F");
        g = objectnamed("F.G");
        grid = windowof("F.G");
        ASSERT_NE(grid, nullptr);
    }
    // Editor F.G.E of the class and properties given, the grid's one
    // editor, placed over the current cell with the focus: its window.
    HWND editor(const std::u32string& made) {
        run(U"'F.G.E'⎕WC" + made);
        run(U"'F.G'⎕WS'Input' 'F.G.E'");
        e = objectnamed("F.G.E");
        HWND w = windowof("F.G.E");
        grid_placeeditor(g, true, 1, true);
        SetFocus(w);
        return w;
    }
    // Key vk pressed in window w with the modifiers of mods (1 Shift, 2
    // Ctrl) held: its key-down message, as Windows sends it.
    static void press(HWND w, UINT vk, int mods = 0) {
        BYTE saved[256], held[256];
        GetKeyboardState(saved);
        std::copy(saved, saved + 256, held);
        held[VK_SHIFT] = mods & 1 ? 0x80 : 0;
        held[VK_CONTROL] = mods & 2 ? 0x80 : 0;
        SetKeyboardState(held);
        LPARAM lp = 1 | (LPARAM(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16);
        SendMessageW(w, WM_KEYDOWN, vk, lp);
        SetKeyboardState(saved);
    }
    // The events queued so far handled by a wait on F, ended by its Close,
    // then those they queued behind the Close by a second one.
    static void dispatch() {
        run(U"0⎕NQ'F' 'Close' ⋄ ⎕DQ'F'");
        run(U"0⎕NQ'F' 'Close' ⋄ ⎕DQ'F'");
    }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    int64_t row() { return grid_stateword(g, GST_CURROW); }
    int32_t g = 0, e = 0;
    HWND grid = nullptr;
};

TEST_F(GridEditKeys, AKeyOnTheGridMovesTheCellOnceWhenItsKeyPressIsHandled) {
    SetFocus(grid);
    press(grid, VK_DOWN);
    EXPECT_EQ(row(), 0) << "the key waits for its KeyPress";
    dispatch();
    EXPECT_EQ(row(), 1);
    press(grid, VK_RIGHT);
    press(grid, VK_RIGHT);
    dispatch();
    EXPECT_EQ(col(), 2) << "one column for each key";
    press(grid, VK_TAB);
    dispatch();
    EXPECT_EQ(col(), 3);
    EXPECT_EQ(GetFocus(), grid) << "Tab moves the cell, not the focus";
}

struct EditorMoveCase {
    const char* what;
    UINT vk;
    int mods;
    int64_t c, r;   // the current cell after, from (1, 1)
};
const EditorMoveCase editormoves[] = {
    {"TabMovesRight", VK_TAB, 0, 2, 1},
    {"ShiftTabMovesLeft", VK_TAB, 1, 0, 1},
    {"EnterMovesDown", VK_RETURN, 0, 1, 2},
    {"DownMovesDown", VK_DOWN, 0, 1, 2},
    {"LeftMovesLeft", VK_LEFT, 0, 0, 1},
    {"HomeGoesToTheFirstColumn", VK_HOME, 0, 0, 1},
    {"CtrlEndGoesToTheLastCell", VK_END, 2, 3, 2},
};

class GridEditKeysMoves : public GridEditKeys, public testing::WithParamInterface<EditorMoveCase> {};

TEST_P(GridEditKeysMoves, AKeyInASingleLineEditMovesTheCurrentCell) {
    const EditorMoveCase& k = GetParam();
    grid_movecell(g, 1, 1, 1, false, false, 0, false);
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(col(), 1);
    press(w, k.vk, k.mods);
    dispatch();
    EXPECT_EQ(col(), k.c);
    EXPECT_EQ(row(), k.r);
    EXPECT_TRUE(GetFocus() == w || GetFocus() == grid) << "the focus stays in the grid";
}

INSTANTIATE_TEST_SUITE_P(, GridEditKeysMoves, testing::ValuesIn(editormoves),
                         [](const testing::TestParamInfo<EditorMoveCase>& i) { return std::string(i.param.what); });

TEST_F(GridEditKeys, ATypedQStaysACharacterAndF2SwitchesToInCell) {
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    SetWindowTextW(w, L"");
    // the default InputModeKey is F2, whose key code is a q's character code
    press(w, 'Q');
    dispatch();
    EXPECT_EQ(textof(w), L"q");
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL) << "a typed q switches nothing";
    press(w, VK_F2);
    dispatch();
    EXPECT_EQ(grid_inputmode(g), GIM_INCELL);
    SendMessageW(w, EM_SETSEL, 0, 0);
    press(w, VK_RIGHT);
    dispatch();
    EXPECT_EQ(col(), 0) << "in InCell the arrows stay in the editor";
    DWORD start = 0, end = 0;
    SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u) << "and move its caret";
    press(w, VK_F2);
    dispatch();
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL);
    press(w, VK_RIGHT);
    dispatch();
    EXPECT_EQ(col(), 1);
}

TEST_F(GridEditKeys, EscDropsWhatWasTypedAndLeavesInCell) {
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    run(U"'F.G'⎕WS'InputMode' 'InCell'");
    press(w, 'X');
    dispatch();
    EXPECT_NE(textof(w), L"1");
    press(w, VK_ESCAPE);
    dispatch();
    EXPECT_EQ(textof(w), L"1") << "the cell's text is back";
    EXPECT_EQ(grid_inputmode(g), GIM_SCROLL);
    EXPECT_TRUE(holds(U"(3 4⍴⍳12)≡'F.G'⎕WG'Values'"));
}

TEST_F(GridEditKeys, AnEditShowingTheFirstLineOnlyDropsTypedKeys) {
    run(U"'F.G'⎕WS'Values'(1 2⍴(2 3⍴'abcdef') 'one')");
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(grid_getmode(g), GIM_HELD);
    ASSERT_EQ(textof(w), L"abc");
    press(w, 'X');
    press(w, VK_BACK);
    dispatch();
    EXPECT_EQ(textof(w), L"abc") << "the other lines are not lost";
    press(w, VK_RIGHT);
    dispatch();
    EXPECT_EQ(col(), 1) << "the arrows still move the cell";
    EXPECT_TRUE(holds(U"(2 3⍴'abcdef')≡⊃'F.G'⎕WG'Values'"));
}

TEST_F(GridEditKeys, AComboWithItsListOpenKeepsTheArrowsAndTabClosesTheList) {
    HWND w = editor(U"'Combo'('Items'('one' 'two' 'three'))('Style' 'DropEdit')");
    ASSERT_NE(w, nullptr);
    SendMessageW(w, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0));
    press(w, VK_DOWN);
    dispatch();
    EXPECT_EQ(row(), 0) << "Down moves in the open list";
    EXPECT_TRUE(SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0));
    press(w, VK_TAB);
    dispatch();
    EXPECT_EQ(col(), 1) << "Tab still moves to the next cell";
    EXPECT_FALSE(SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0)) << "and closes the list";
    press(w, VK_DOWN);
    dispatch();
    EXPECT_EQ(row(), 1) << "with the list closed Down is the grid's";
}

TEST_F(GridEditKeys, AGridKeyPressCallbackSeesTheKeyAndTheEditorAndMayStopIt) {
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    run(U"seen←⍬ ⋄ answer←0");
    run(U"cb←{seen,←⊂⍵ ⋄ answer}");
    run(U"'F.G'⎕WS'Event' 'GridKeyPress' 'cb'");
    press(w, VK_TAB);
    dispatch();
    EXPECT_EQ(col(), 0) << "a callback answering 0 stops the key";
    ASSERT_TRUE(holds(U"1=≢seen"));
    EXPECT_TRUE(holds(U"'GridKeyPress'≡2⊃⊃seen"));
    EXPECT_TRUE(holds(U"9 9 0≡3↓6↑⊃seen")) << "the character code, the key and the shift state";
    EXPECT_TRUE(holds(U"'#.F.G.E'≡7⊃⊃seen")) << "the object that had the key";
    run(U"answer←1");
    press(w, VK_TAB);
    dispatch();
    EXPECT_EQ(col(), 1) << "a callback answering 1 lets the grid have it";
    SetWindowTextW(w, L"");
    press(w, 'Q');
    dispatch();
    EXPECT_EQ(textof(w), L"q") << "and the editor what the grid leaves";
}

// The object names a GridKeyPress message carries, the grid's and the
// editor's that had the key, are character vectors of the narrowest type:
// they format, report their type and match as any other text does.
struct KeyNameCase {
    const char* what;
    int item;             // its index origin 1 place in the message
    const char32_t* name;
};

class GridEditKeysNames : public GridEditKeys, public testing::WithParamInterface<KeyNameCase> {
protected:
    // ⍕ and ⎕DR are not part of this workspace's functions: given while the test runs
    void SetUp() override {
        for (int i = 0; i < 2; i++) keptm[i] = monadic_handlers[codes[i]], keptd[i] = dyadic_handlers[codes[i]];
        sethandler(FORMAT, formatplain, fmtwidth);
        quaddr_init();
        GridEditKeys::SetUp();
    }
    void TearDown() override {
        GridEditKeys::TearDown();
        for (int i = 0; i < 2; i++) monadic_handlers[codes[i]] = keptm[i], dyadic_handlers[codes[i]] = keptd[i];
    }
    static constexpr int FORMAT = 48, DR = 192, codes[2] = {FORMAT, DR};
    Handler keptm[2], keptd[2];
};

TEST_P(GridEditKeysNames, AnObjectNameInTheMessageIsPlainNarrowText) {
    const KeyNameCase& k = GetParam();
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    run(U"seen←⍬");
    run(U"cb←{seen,←⊂⍵ ⋄ 1}");
    run(U"'F.G'⎕WS'Event' 'GridKeyPress' 'cb'");
    press(w, VK_TAB);
    dispatch();
    ASSERT_TRUE(holds(U"1=≢seen"));
    // read as it is held, before ⎕DR squeezes it
    char16_t s[] = u"seen";
    W* node = find_symbol(s, 4, ET_WCHAR16, nullptr, nullptr);
    ASSERT_TRUE(node && isref(node[SYM_VALUE]));
    W* msg = P(static_cast<W*>(pdata(P(node[SYM_VALUE])))[0]);
    W* v = P(static_cast<W*>(pdata(msg))[k.item - 1]);
    EXPECT_EQ(ptype(v), narrowest(ptype(v), pdata(v), pocketcount(v))) << "held at its narrowest";
    const std::u32string item = std::u32string(U"(") + char32_t(U'0' + k.item) + U"⊃⊃seen)";
    const std::u32string name = U"'" + std::u32string(k.name) + U"'";
    EXPECT_TRUE(holds(name + U"≡" + item));
    EXPECT_TRUE(holds(name + U"≡⍕" + item)) << "formatted";
    EXPECT_TRUE(holds(U"80=⎕DR " + item)) << "one-byte characters";
    EXPECT_TRUE(holds(U"(,1)≡⍴⍴" + item));
}

INSTANTIATE_TEST_SUITE_P(, GridEditKeysNames,
                         testing::Values(KeyNameCase{"TheGrid", 1, U"#.F.G"}, KeyNameCase{"TheEditorThatHadTheKey", 7, U"#.F.G.E"}),
                         [](const testing::TestParamInfo<KeyNameCase>& i) { return std::string(i.param.what); });

TEST_F(GridEditKeys, AGridKeyPressQueuedByAplTypesIntoTheCurrentEditor) {
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    SetWindowTextW(w, L"");
    run(U"⎕NQ'F.G' 'GridKeyPress' 'z' 122 90 0");
    dispatch();
    EXPECT_EQ(textof(w), L"z") << "without an object, the current cell's editor";
    run(U"⎕NQ'F.G' 'GridKeyPress' '' 0 9 0 'F.G.E'");
    dispatch();
    EXPECT_EQ(col(), 1) << "a Tab given for the editor is the grid's";
}

}  // namespace
