// Real cell editors made by ⎕WC: text put into an Edit, a check box clicked
// and a Combo on the form, committed by moving the cell with the keys an
// editor passes on to its grid; the editor shown and hidden, its edit
// selection, the cell's value put back into it, and whose grid a window's
// object is a child of.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "grid/gridcommit.h"
#include "grid/gridmodel.h"
#include "grid/gridvalues.h"
#include "grideditorfixture.h"
#include "guiobj/guisettle.h"

namespace {

class GridEditors : public GridEditorFixture {
protected:
    void SetUp() override {
        GridEditorFixture::SetUp();
        run(U"'F.G'⎕WC'Grid'('Values'(3 4⍴⍳12))('Posn' 0 0)('Size' 250 500)");
        run(U"'F.C'⎕WC'Combo'('Style' 'DropEdit')('Posn' 260 0)('Size' 20 100)");
        gui_settle(0);
        g = objectnamed("F.G");
        grid = windowof("F.G");
        ASSERT_NE(grid, nullptr);
    }
    // Editor F.G.E of the class and properties given, the grid's one editor: its window.
    HWND editor(const std::u32string& made) {
        run(U"'F.G.E'⎕WC" + made);
        run(U"'F.G'⎕WS'Input' 'F.G.E'");
        e = objectnamed("F.G.E");
        return windowof("F.G.E");
    }
    // What typing leaves: the text in the edit window, and its change notice
    // (or a check box's click) to the grid window.
    static void notice(HWND w, WORD code) {
        SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), code), reinterpret_cast<LPARAM>(w));
    }
    static void type(HWND w, const wchar_t* text) {
        SetWindowTextW(w, text);
        notice(w, EN_CHANGE);
    }
    void key(UINT vk) { editorkey(grid, vk); }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    int64_t row() { return grid_stateword(g, GST_CURROW); }
    int32_t g = 0, e = 0;
    HWND grid = nullptr;
};

TEST_F(GridEditors, TabCommitsAnEditsNumberAsANumberAndTwoNumbersAsText) {
    HWND w = editor(U"'Edit'");
    ASSERT_NE(w, nullptr);
    type(w, L"12");
    EXPECT_TRUE(grid_editormodified(e)) << "the change notice reached the grid";
    key(VK_TAB);
    EXPECT_EQ(col(), 1);
    type(w, L"1 2");
    key(VK_TAB);
    EXPECT_EQ(col(), 2);
    EXPECT_TRUE(holds(U"(3 4⍴12 '1 2',2↓⍳12)≡'F.G'⎕WG'Values'"));
    key(VK_TAB);
    EXPECT_EQ(col(), 3) << "an untouched editor lets the cell go";
    EXPECT_TRUE(holds(U"(3 4⍴12 '1 2',2↓⍳12)≡'F.G'⎕WG'Values'")) << "and stores nothing";
}

TEST_F(GridEditors, AnEmptiedNumericEditRefusesTheMoveAndClearsCellSet) {
    HWND w = editor(U"'Edit'('FieldType' 'Numeric')('ValidIfEmpty' 0)");
    type(w, L"5");
    type(w, L"");
    key(VK_TAB);
    EXPECT_EQ(col(), 0) << "the current cell stays";
    EXPECT_TRUE(holds(U"(3 4⍴0,11⍴1)≡'F.G'⎕WG'CellSet'"));
    EXPECT_TRUE(holds(U"(3 4⍴⍳12)≡'F.G'⎕WG'Values'"));
}

TEST_F(GridEditors, ACheckBoxCommitsItsState) {
    HWND w = editor(U"'Button'('Style' 'Check')");
    ASSERT_NE(w, nullptr);
    for (const char32_t* state : {U"0", U"1"}) {
        run(U"'F.G.E'⎕WS'State' " + std::u32string(state));
        notice(w, BN_CLICKED);
        EXPECT_TRUE(grid_editormodified(e));
        key(VK_TAB);
    }
    EXPECT_EQ(col(), 2);
    EXPECT_TRUE(holds(U"(3 4⍴0 1,2↓⍳12)≡'F.G'⎕WG'Values'")) << "the cells held 1 and 2";
}

TEST_F(GridEditors, TheCellsValueIsPutIntoTheEditorAndCountsAsUntouched) {
    HWND w = editor(U"'Edit'");
    grid_setstateword(g, GST_CURCOL, 2);
    grid_setstateword(g, GST_CURROW, 1);
    EXPECT_EQ(grid_showeditor(g), e);
    EXPECT_EQ(textof(w), L"7");
    EXPECT_FALSE(grid_editormodified(e)) << "the grid's own text is no typing";
}

TEST_F(GridEditors, AComboOnTheFormReceivesTheCellsText) {
    run(U"'F.G'⎕WS'Input' 'F.C'");
    HWND c = windowof("F.C");
    grid_setstateword(g, GST_CURCOL, 3);
    EXPECT_EQ(grid_showeditor(g), objectnamed("F.C"));
    EXPECT_EQ(textof(c), L"4");
}

TEST_F(GridEditors, TheEditSelectionIsSetAndReadUnlessInCellAsksForNoRange) {
    HWND w = editor(U"'Edit'");
    type(w, L"abcdef");
    grid_seteditorsel(g, MAKELONG(1, 4));
    EXPECT_EQ(grid_geteditorsel(g), uint32_t(MAKELONG(1, 4)));
    int32_t s = 0, t = 0;
    ASSERT_TRUE(gridclipsvc.editorsel(g, &s, &t));
    EXPECT_EQ(s, 1);
    EXPECT_EQ(t, 4);
    run(U"'F.G'⎕WS'InputMode' 'InCell'");
    EXPECT_EQ(grid_seteditorsel(g, MAKELONG(0, 2)), 0u) << "no range is set while editing in the cell";
    EXPECT_EQ(grid_geteditorsel(g), uint32_t(MAKELONG(1, 4)));
    grid_seteditorsel(g, MAKELONG(3, 3));
    EXPECT_EQ(grid_geteditorsel(g), uint32_t(MAKELONG(3, 3))) << "a caret is";
}

TEST_F(GridEditors, HidingAndShowingTheEditorFollowsItsVisibleFlag) {
    HWND w = editor(U"'Edit'");
    ShowWindow(w, SW_SHOWNA);
    grid_showcurrenteditor(g, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(recflags(guirec(e)) & GF_VISIBLE);
    grid_showcurrenteditor(g, SW_SHOWNA);
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(recflags(guirec(e)) & GF_VISIBLE);
}

TEST_F(GridEditors, OnlyTheGridsOwnChildrenAreChildrenOfAGrid) {
    HWND w = editor(U"'Edit'");
    EXPECT_TRUE(grid_ischildofgrid(w));
    EXPECT_FALSE(grid_ischildofgrid(windowof("F.C")));
    EXPECT_FALSE(grid_ischildofgrid(grid));
}

}  // namespace
