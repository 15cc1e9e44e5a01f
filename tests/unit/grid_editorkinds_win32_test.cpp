// Cell editors of particular kinds made by ⎕WC: a single-line Edit showing
// the first line of a cell of several lines (and the input mode held while
// it does), a DateTimePicker showing and giving the cell's date, a Combo's
// edit field centred over its cell, and a number that the grid's
// FormatString formats typed back in the form the editor showed.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include <gtest/gtest.h>

#include "grid/celleditor.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridmodel.h"
#include "grideditorfixture.h"
#include "guiobj/guisettle.h"

namespace {

class GridEditorKinds : public GridEditorFixture {
protected:
    // Grid F.G of these Values (and more properties) with editor F.G.E made so.
    HWND grid(const std::u32string& values, const std::u32string& editor, const std::u32string& more = U"") {
        run(U"'F.G'⎕WC'Grid'('Values'(" + values + U"))('Posn' 0 0)('Size' 250 500)" + more);
        run(U"'F.G.E'⎕WC" + editor);
        run(U"'F.G'⎕WS'Input' 'F.G.E'");
        gui_settle(0);
        g = objectnamed("F.G");
        e = objectnamed("F.G.E");
        gridwin = windowof("F.G");
        return windowof("F.G.E");
    }
    void current(int64_t c, int64_t r) {
        grid_setstateword(g, GST_CURCOL, int32_t(c));
        grid_setstateword(g, GST_CURROW, int32_t(r));
    }
    // The user changed the editor: what its change notice does.
    void touched() { grid_setmodified(e, 1); }
    void key(UINT vk) { editorkey(gridwin, vk); }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    // The date and time DateTimePicker window w shows: false for none.
    static bool shows(HWND w, SYSTEMTIME* s) {
        return SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(s)) == GDT_VALID;
    }
    // The DateTimePicker editor of a grid of two dates, showing the first.
    HWND dates(const std::u32string& second, const std::u32string& more = U"") {
        HWND w = grid(U"1 2⍴(45000 12 30 0)(" + second + U")", U"'DateTimePicker'" + more);
        current(0, 0);
        grid_showeditor(g);
        return w;
    }
    int32_t g = 0, e = 0;
    HWND gridwin = nullptr;
};

// ---- the first line of a text of several lines ----------------------------------------------------------

struct LineCase {
    const char* name;
    const char32_t* inputmode;   // InputMode given, or empty
    int stored;                  // InputMode put in before the mark is cleared (-1: as given)
    int after;                   // grid_getmode once a one-line cell is shown
};
class FirstLine : public GridEditorKinds, public ::testing::WithParamInterface<LineCase> {};
TEST_P(FirstLine, ASingleLineEditShowsTheFirstLineAndHoldsTheModeTillALineCellComes) {
    const LineCase& k = GetParam();
    std::u32string more = *k.inputmode ? U"('InputMode' '" + std::u32string(k.inputmode) + U"')" : U"";
    HWND w = grid(U"1 2⍴(2 3⍴'abcdef') 'one'", U"'Edit'", more);
    ASSERT_NE(w, nullptr);
    current(0, 0);
    grid_showeditor(g);
    EXPECT_EQ(textof(w), L"abc");
    EXPECT_TRUE(grid_firstline(g));
    EXPECT_EQ(grid_getmode(g), GIM_HELD);
    if (k.stored >= 0) guirec(g)[GRB_INPUTMODE] = uint8_t(k.stored);
    current(1, 0);
    grid_showeditor(g);
    EXPECT_EQ(textof(w), L"one");
    EXPECT_FALSE(grid_firstline(g));
    EXPECT_EQ(grid_getmode(g), k.after);
}
INSTANTIATE_TEST_SUITE_P(Grid, FirstLine,
                         ::testing::Values(LineCase{"InCellGoesBackToScroll", U"", GIM_INCELL, GIM_SCROLL},
                                           LineCase{"AlwaysInCellStays", U"AlwaysInCell", -1, GIM_INCELL},
                                           LineCase{"AutoEditStays", U"AutoEdit", -1, GIM_AUTOEDIT}),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST_F(GridEditorKinds, AMultiLineEditShowsTheWholeTextWithoutTheMark) {
    HWND w = grid(U"1 1⍴⊂2 3⍴'abcdef'", U"'Edit'('Style' 'Multi')");
    current(0, 0);
    grid_showeditor(g);
    EXPECT_EQ(textof(w), L"abc\r\ndef");
    EXPECT_FALSE(grid_firstline(g));
    EXPECT_EQ(grid_getmode(g), GIM_SCROLL);
}

// ---- DateTimePicker ----------------------------------------------------------------------------------

TEST_F(GridEditorKinds, ADateTimePickerShowsTheCellsDateAndCommitsTheOneChosen) {
    HWND w = dates(U"45001");
    ASSERT_NE(w, nullptr);
    SYSTEMTIME s{};
    ASSERT_TRUE(shows(w, &s));
    EXPECT_EQ(s.wHour, 12);
    EXPECT_EQ(s.wMinute, 30);
    EXPECT_TRUE(holds(U"45000 12 30 0≡'F.G.E'⎕WG'DateTime'"));
    // the next day, chosen in the control
    ASSERT_LT(s.wDay, 28);
    s.wDay++;
    SendMessageW(w, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&s));
    touched();
    key(VK_TAB);
    EXPECT_EQ(col(), 1);
    EXPECT_TRUE(holds(U"45001 12 30 0≡⊃'F.G'⎕WG'Values'")) << "the cell holds the date chosen and its time";
    // a whole day number, the time of day midnight
    grid_showeditor(g);
    ASSERT_TRUE(shows(w, &s));
    EXPECT_EQ(s.wHour, 0);
    EXPECT_TRUE(holds(U"45001 0 0 0≡'F.G.E'⎕WG'DateTime'"));
}

TEST_F(GridEditorKinds, AValueThatIsNoDateLeavesTheControlAsItWas) {
    HWND w = dates(U"'soon'");
    current(1, 0);
    grid_showeditor(g);
    SYSTEMTIME s{};
    ASSERT_TRUE(shows(w, &s));
    EXPECT_EQ(s.wHour, 12);
    EXPECT_TRUE(holds(U"45000 12 30 0≡'F.G.E'⎕WG'DateTime'"));
}

TEST_F(GridEditorKinds, ACheckBoxClearedCommitsTheEmptyDate) {
    HWND w = dates(U"45001", U"('HasCheckBox' 1)");
    SYSTEMTIME none{};
    ASSERT_TRUE(SendMessageW(w, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&none)));
    EXPECT_EQ(grid_editorvalue(g, e), GVC_EMPTY) << "the control has no date, whatever its DateTime was";
    ASSERT_NE(grid_pending(), W(0));
    EXPECT_TRUE(holds(U"(1 2⍴(45000 12 30 0)(45001))≡'F.G'⎕WG'Values'")) << "nothing stored by reading";
    grid_droppending();
    touched();
    key(VK_TAB);
    EXPECT_EQ(col(), 1);
    EXPECT_TRUE(holds(U"(1 2⍴⍬ 45001)≡'F.G'⎕WG'Values'")) << "the empty value of a date is numeric";
    EXPECT_TRUE(holds(U"(1 2⍴0 1)≡'F.G'⎕WG'CellSet'"));
}

// ---- a Combo's edit field ---------------------------------------------------------------------------

TEST_F(GridEditorKinds, AComboEditorsFieldIsCentredInItsCell) {
    HWND w = grid(U"2 2⍴⍳4", U"'Combo'('Style' 'DropEdit')('Items'('a' 'b'))", U"('CellHeights' 40)");
    ASSERT_NE(w, nullptr);
    current(1, 1);
    grid_placeeditor(g, false, 0, true);
    HWND f = GetDlgItem(w, 1001);
    ASSERT_NE(f, nullptr);
    RECT client, field;
    GetClientRect(w, &client);
    GetWindowRect(f, &field);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&field), 2);
    // the height of a line of text in the field's font
    HDC dc = GetDC(f);
    HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(f, WM_GETFONT, 0, 0)));
    RECT line{0, 0, 100, 0};
    int height = DrawTextW(dc, L"Xg", 2, &line, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, was);
    ReleaseDC(f, dc);
    EXPECT_EQ(field.left, 0);
    EXPECT_EQ(field.bottom - field.top, height);
    EXPECT_EQ(field.top, (client.bottom - height) / 2);
    LONG width = field.right - field.left;
    EXPECT_GT(width, 0);
    grid_placeeditor(g, false, 0, true);
    GetWindowRect(f, &field);
    EXPECT_EQ(field.right - field.left, width) << "placing it again keeps its width";
}

// ---- a number the grid's FormatString formats --------------------------------------------------------

struct TypedCase {
    const char* name;
    const wchar_t* typed;
    const char32_t* cell;   // the cell's value then
};
class FormattedNumber : public GridEditorKinds, public ::testing::WithParamInterface<TypedCase> {};
TEST_P(FormattedNumber, IsReadBackInTheNumericFormTheEditorShowed) {
    const TypedCase& k = GetParam();
    HWND w = grid(U"1 2⍴1234.5 2", U"'Edit'", U"('FormatString' 'CF10.2')");
    current(0, 0);
    grid_placeeditor(g, false, 0, true);
    EXPECT_TRUE(grid_fmtineditor(g, 0, 0)) << "the grid's own formatted text";
    grid_refresheditor(g);
    EXPECT_EQ(textof(w), L"1234.5") << "the Numeric form while editing";
    SetWindowTextW(w, k.typed);
    touched();
    key(VK_TAB);
    EXPECT_EQ(col(), 1);
    EXPECT_TRUE(holds(std::u32string(k.cell) + U"≡⊃'F.G'⎕WG'Values'"));
}
INSTANTIATE_TEST_SUITE_P(Grid, FormattedNumber,
                         ::testing::Values(TypedCase{"Plain", L"99.25", U"99.25"},
                                           TypedCase{"ThousandsSeparated", L"2,500.25", U"2500.25"},
                                           TypedCase{"Negative", L"-3", U"¯3"},
                                           TypedCase{"TextStaysText", L"n/a", U"'n/a'"}),
                         [](const ::testing::TestParamInfo<TypedCase>& i) { return std::string(i.param.name); });

}  // namespace
