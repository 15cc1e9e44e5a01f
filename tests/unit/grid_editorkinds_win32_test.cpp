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
#include "grid/celleditor_win32.h"
#include "grid/gridclip.h"
#include "grid/gridcommit.h"
#include "grid/gridcursor.h"
#include "grid/gridedit_win32.h"
#include "grid/gridmodel.h"
#include "guiobj/guisettle.h"
#include "guiwinfixture.h"

namespace {

constexpr UINT EDITORKEY = 2148;   // a key a cell editor passes on to its grid

class GridEditorKinds : public GuiWindowFixture {
protected:
    void SetUp() override {
        GuiWindowFixture::SetUp();
        editsvc = grideditsvc;
        commitsvc = gridcommitsvc;
        clipsvc = gridclipsvc;
        mark = grid_firstlineshown;
        celleditor_install();
        grid_celleditorok = grid_celltakesinput;
        run(U"'F'⎕WC'Form'('Coord' 'Pixel')('Size' 300 500)");
    }
    void TearDown() override {
        if (HasFailure())
            win_saveimage(windowof("F"),
                          (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp").c_str());
        grideditsvc = editsvc;
        gridcommitsvc = commitsvc;
        gridclipsvc = clipsvc;
        grid_firstlineshown = mark;
        GuiWindowFixture::TearDown();
    }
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
    void key(UINT vk) { SendMessageW(gridwin, EDITORKEY, vk, 0); }
    int64_t col() { return grid_stateword(g, GST_CURCOL); }
    static std::wstring textof(HWND w) {
        wchar_t buf[256] = {};
        GetWindowTextW(w, buf, 256);
        return buf;
    }
    int32_t g = 0, e = 0;
    HWND gridwin = nullptr;
    GridEditorServices editsvc{};
    GridCommitServices commitsvc{};
    GridClipServices clipsvc{};
    bool (*mark)(int32_t) = nullptr;
};

// ---- the first line of a text of several lines ----------------------------------------------------------

TEST_F(GridEditorKinds, ASingleLineEditShowsTheFirstLineAndHoldsTheMode) {
    HWND w = grid(U"1 2⍴(2 3⍴'abcdef') 'one'", U"'Edit'");
    ASSERT_NE(w, nullptr);
    current(0, 0);
    grid_showeditor(g);
    EXPECT_EQ(textof(w), L"abc");
    EXPECT_TRUE(grid_firstline(g));
    EXPECT_EQ(grid_getmode(g), GIM_HELD);
    // a one-line cell clears the mark, and InCell goes back to Scroll
    guirec(g)[GRB_INPUTMODE] = GIM_INCELL;
    current(1, 0);
    grid_showeditor(g);
    EXPECT_EQ(textof(w), L"one");
    EXPECT_FALSE(grid_firstline(g));
    EXPECT_EQ(grid_getmode(g), GIM_SCROLL);
}

TEST_F(GridEditorKinds, ClearingTheMarkKeepsTheModesThatAreSetForGood) {
    grid(U"1 2⍴(2 3⍴'abcdef') 'one'", U"'Edit'", U"('InputMode' 'AlwaysInCell')");
    current(0, 0);
    grid_showeditor(g);
    EXPECT_EQ(grid_getmode(g), GIM_HELD);
    current(1, 0);
    grid_showeditor(g);
    EXPECT_EQ(grid_getmode(g), GIM_INCELL);
    EXPECT_TRUE(holds(U"'AlwaysInCell'≡'F.G'⎕WG'InputMode'"));
}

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
    HWND w = grid(U"1 2⍴(45000 12 30 0)(45001)", U"'DateTimePicker'");
    ASSERT_NE(w, nullptr);
    current(0, 0);
    grid_showeditor(g);
    SYSTEMTIME s{};
    ASSERT_EQ(SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&s)), GDT_VALID);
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
    ASSERT_EQ(SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&s)), GDT_VALID);
    EXPECT_EQ(s.wHour, 0);
    EXPECT_TRUE(holds(U"45001 0 0 0≡'F.G.E'⎕WG'DateTime'"));
}

TEST_F(GridEditorKinds, AValueThatIsNoDateLeavesTheControlAsItWas) {
    HWND w = grid(U"1 2⍴(45000 12 30 0) 'soon'", U"'DateTimePicker'");
    current(0, 0);
    grid_showeditor(g);
    current(1, 0);
    grid_showeditor(g);
    SYSTEMTIME s{};
    ASSERT_EQ(SendMessageW(w, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&s)), GDT_VALID);
    EXPECT_EQ(s.wHour, 12);
    EXPECT_TRUE(holds(U"45000 12 30 0≡'F.G.E'⎕WG'DateTime'"));
}

TEST_F(GridEditorKinds, ACheckBoxClearedCommitsTheEmptyDate) {
    HWND w = grid(U"1 2⍴(45000 12 30 0)(45001)", U"'DateTimePicker'('HasCheckBox' 1)");
    current(0, 0);
    grid_showeditor(g);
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
    HDC dc = GetDC(f);
    HGDIOBJ was = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(f, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, was);
    ReleaseDC(f, dc);
    EXPECT_EQ(field.left, 0);
    EXPECT_EQ(field.bottom - field.top, tm.tmHeight);
    EXPECT_EQ(field.top, (client.bottom - tm.tmHeight) / 2);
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
