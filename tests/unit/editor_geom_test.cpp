// The development windows' caret, rows and lines, scroll information,
// clicks, row painting records and mode texts, with the window calls
// recorded.
#include <string>
#include <utility>
#include <vector>

#include "editfixture.h"
#include "editor/editcursor.h"
#include "editor/editdisp.h"
#include "editor/editgeom.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "session/selrec.h"

namespace {

constexpr W HWND_EDITOR = 100, HWND_OTHER = 200;

struct ScreenCalls {
    std::vector<std::vector<int32_t>> carets;   // hwnd, row, col
    std::vector<std::pair<W, int32_t>> rows;    // invalidated rows
    std::vector<int32_t> shows;
    std::vector<std::pair<int32_t, std::u32string>> fields;
    std::vector<std::u32string> boxes;
    int captions = 0;
    bool remote = false;
    bool input = false;
};
ScreenCalls calls;

class EditorGeometry : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        calls = ScreenCalls{};
        saved = jwm;
        jwmscreensvc = JwmScreenService{
            [](W hwnd, int32_t row, int32_t col) { calls.carets.push_back({int32_t(hwnd), row, col}); },
            [](W hwnd, int32_t row) { calls.rows.emplace_back(hwnd, row); },
            [](int32_t show) { calls.shows.push_back(show); },
            [](int32_t style, const char32_t* t, int32_t n) { calls.fields.emplace_back(style, std::u32string(t, n)); },
            [] { calls.captions++; },
            [](int32_t mode) -> const char32_t* { return mode == 1 ? U"APL" : nullptr; },
            [](int32_t* row, int32_t* col) {
                *row = 9;
                *col = 4;
                return calls.input;
            },
        };
        jwmsvc.box = [](const char32_t* t, size_t n) { calls.boxes.emplace_back(t, n); };
        jwmsvc.remote = [] { return int32_t(calls.remote); };
        gutter.set(uint32_t(E()->edittype), 0);
        jwm_newtable();
        jwm.count = 0;
        index = jwm_indexbyid(jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, HWND_EDITOR, ed.pocket));
        jwm.current = index;
        E()->window = HWND_EDITOR;
        jwm_caretrequest = CR_NONE;
        jwm_setinsert(-1);
        jwm_showkeymode(-1, 0);
    }
    // Ten lines "0" .. "9" from top line 2, left column 1, a gutter of 4.
    void scrolledten() {
        numbered(10, 8);
        E()->topline = 2;
        E()->leftcol = 1;
        gutter.set(uint32_t(E()->edittype), 4);
    }
    void TearDown() override {
        jwm_release();
        jwm = saved;
        jwmscreensvc = JwmScreenService{};
        jwmsvc = JwmWindowService{};
        editviewsvc = EditViewService{};
        gutter.restore();
        EditFixture::TearDown();
    }
    FixedGutter gutter;
    JwmState saved;
    int32_t index = -1;
};

TEST_F(EditorGeometry, RowsBecomeLinesOverFoldsAndPastTheEndTheLastLine) {
    numbered(10, 5);
    E()->topline = 2;
    fold(4, 6);
    struct {
        W row, line;
    } cases[] = {{0, 2}, {1, 3}, {2, 7}, {4, 9}, {5, 9}, {40, 9}};
    for (auto c : cases) EXPECT_EQ(jwm_rowtoline(HWND_EDITOR, c.row), c.line) << "row " << c.row;
    EXPECT_EQ(jwm_linetoy(HWND_EDITOR, 7), 2);
    EXPECT_EQ(jwm_linetoy(HWND_EDITOR, 0), -2) << "above the top line";
    EXPECT_EQ(jwm_rowtoline(HWND_OTHER, 0), -1) << "no development window";
}

TEST_F(EditorGeometry, TheNextLineSkipsFoldedLines) {
    numbered(10, 5);
    E()->topline = 3;
    fold(4, 6);
    EXPECT_EQ(jwm_nextline(HWND_EDITOR, -1), 3) << "before any line: the top line";
    EXPECT_EQ(jwm_nextline(HWND_EDITOR, 3), 7);
    EXPECT_EQ(jwm_nextline(HWND_EDITOR, 7), 8);
    EXPECT_EQ(jwm_nextline(HWND_EDITOR, 9), 10) << "past the last line";
}

TEST_F(EditorGeometry, PositionsConvertBothWaysWithTheGutterAndLeftColumn) {
    numbered(10, 5);
    E()->topline = 4;
    E()->leftcol = 6;
    gutter.set(uint32_t(E()->edittype), 3);
    W col = 10, row = 2;
    jwm_pos2line(index, &col, &row, 0);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(col, 13) << "10 + 6 - 3";
    jwm_line2pos(index, &col, &row);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 10);
    W past = 30, pcol = 0;
    jwm_pos2line(index, &pcol, &past, 0);
    EXPECT_EQ(past, -1) << "without clip a row past the text is none";
    past = 30;
    jwm_pos2line(index, &pcol, &past, 1);
    EXPECT_EQ(past, 9) << "with clip the last line";
}

TEST_F(EditorGeometry, LineLengthsAreTheEditedOnesAndNoneOutsideTheText) {
    settexts({U"abc", U"de"});
    cursor(1, 2);
    type(U"xyz");
    EXPECT_EQ(jwm_linelength(HWND_EDITOR, 0), 3);
    EXPECT_EQ(jwm_linelength(HWND_EDITOR, 1), 5) << "the checked-out line as edited";
    EXPECT_EQ(jwm_linelength(HWND_EDITOR, 2), 0);
    EXPECT_EQ(jwm_linelength(HWND_EDITOR, -1), 0);
}

TEST_F(EditorGeometry, ScrollInformationOfAnEditor) {
    numbered(12, 5);
    E()->topline = 3;
    E()->leftcol = 8;
    gutter.set(uint32_t(E()->edittype), 5);
    W pos = -9, top = -9, last = -9;
    ASSERT_TRUE(jwm_scrollinfo(HWND_EDITOR, 0, &pos, &top, &last));
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(last, 11);
    EXPECT_FALSE(jwm_scrollinfo(HWND_OTHER, 0, &pos, &top, &last));
    ScrollRanges r;
    ASSERT_TRUE(jwm_scrollranges(HWND_EDITOR, &r));
    EXPECT_EQ(r.widest, 2);
    EXPECT_EQ(r.columns, 40);
    EXPECT_EQ(r.gutter, 5);
    EXPECT_EQ(r.top, 3);
}

struct ClickCase {
    const char* name;
    W row, col;
    W line, column;
    bool caretmoved;
};
std::ostream& operator<<(std::ostream& o, const ClickCase& c) { return o << c.name; }
// Ten lines "0" .. "9" from top line 2, left column 1, a gutter of 4.
const ClickCase clickcases[] = {
    {"InTheText", 1, 6, 3, 3, false},
    {"InTheGutterGoesToTheTextsFirstShownColumn", 2, 1, 4, 1, false},
    {"PastTheEndGoesToTheEndOfTheText", 9, 7, 9, 1, true},
};
class EditorClick : public EditorGeometry, public testing::WithParamInterface<ClickCase> {};

TEST_P(EditorClick, MovesTheCursor) {
    const ClickCase& c = GetParam();
    scrolledten();
    jwm_clickposat(HWND_EDITOR, c.row, c.col);
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.column);
    EXPECT_EQ(!calls.carets.empty(), c.caretmoved);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorClick, testing::ValuesIn(clickcases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SelCellCase {
    const char* name;
    int32_t col, row;
    int32_t tcol, tline;
    int32_t backcol, backrow;   // the cell the text position shows
};
std::ostream& operator<<(std::ostream& o, const SelCellCase& c) { return o << c.name; }
// Ten lines "0" .. "9" from top line 2, left column 1, a gutter of 4.
const SelCellCase selcellcases[] = {
    {"InTheText", 6, 1, 3, 3, 6, 1},
    {"InTheGutterIsTheFirstShownColumn", 1, 2, 1, 4, 4, 2},
    {"BelowTheTextIsTheLastLine", 5, 9, 2, 9, 5, 7},
};
class EditorSelCell : public EditorGeometry, public testing::WithParamInterface<SelCellCase> {};

TEST_P(EditorSelCell, MapsACellToTheTextAndBack) {
    const SelCellCase& c = GetParam();
    scrolledten();
    int32_t tcol = -9, tline = -9, col = -9, row = -9;
    ASSERT_TRUE(jwm_selcell2pos(HWND_EDITOR, c.col, c.row, &tcol, &tline));
    EXPECT_EQ(tcol, c.tcol);
    EXPECT_EQ(tline, c.tline);
    ASSERT_TRUE(jwm_selpos2cell(HWND_EDITOR, tcol, tline, &col, &row));
    EXPECT_EQ(col, c.backcol);
    EXPECT_EQ(row, c.backrow);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorSelCell, testing::ValuesIn(selcellcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorGeometry, OnlyEditorsAndTracersMapSelectionCells) {
    numbered(4, 5);
    int32_t a = -9, b = -9;
    EXPECT_FALSE(jwm_selcell2pos(HWND_OTHER, 1, 1, &a, &b));
    EXPECT_FALSE(jwm_selpos2cell(HWND_OTHER, 1, 1, &a, &b));
    EXPECT_EQ(a, -9) << "left alone";
    EXPECT_EQ(jwm_sellinecount(HWND_EDITOR), 4);
    EXPECT_EQ(jwm_sellinecount(HWND_OTHER), -1);
}

TEST_F(EditorGeometry, AClickOnATextPositionPutsTheCursorThere) {
    scrolledten();
    jwm_clickline(HWND_EDITOR, 5, 1);
    EXPECT_EQ(E()->curline, 5);
    EXPECT_EQ(E()->curcol, 1);
    jwm_clickline(HWND_EDITOR, 30, 0);
    EXPECT_EQ(E()->curline, 9) << "past the text: its last line";
}

TEST_F(EditorGeometry, ADoubleClickSelectsTheNameUnderIt) {
    static SelectionRecord rec;
    const SelWindowServices savedsel = selsvc;
    selsvc = SelWindowServices{};
    selsvc.get = [](SelWindow) { return &rec; };
    settexts({U"r←foo+bar", U"  ⎕IO"});
    struct Case {
        const char* what;
        W row, col;
        int32_t line, from, to;   // the selection, empty for none
    };
    const Case cases[] = {
        {"inside a name", 0, 7, 0, 6, 9},
        {"just behind a name", 0, 5, 0, 2, 5},
        {"a system name", 1, 3, 1, 2, 5},
        {"on a blank", 1, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        rec = SelectionRecord{};
        jwm_dblclickat(HWND_EDITOR, c.row, c.col);
        EXPECT_EQ(E()->curline, c.row) << c.what;
        EXPECT_EQ(E()->curcol, c.col) << c.what;
        if (c.line < 0) {
            EXPECT_TRUE(selempty(&rec)) << c.what;
            continue;
        }
        EXPECT_EQ(rec.startrow, c.line) << c.what;
        EXPECT_EQ(rec.endrow, c.line) << c.what;
        EXPECT_EQ(rec.startcol, c.from) << c.what;
        EXPECT_EQ(rec.endcol, c.to) << c.what;
    }
    selsvc = savedsel;
}

TEST_F(EditorGeometry, AShiftClickSelectsFromTheCursorAndKeepsItsAnchor) {
    static SelectionRecord rec;
    const SelWindowServices savedsel = selsvc;
    selsvc = SelWindowServices{};
    selsvc.get = [](SelWindow) { return &rec; };
    rec = SelectionRecord{};
    scrolledten();
    cursor(3, 2);
    struct Case {
        const char* what;
        W row, col;                       // the window cell clicked
        int32_t startrow, startcol, endrow, endcol;
        W line, column;                   // the cursor after it
    };
    const Case cases[] = {
        {"down from the cursor", 3, 7, 3, 2, 5, 4, 5, 4},
        {"again, above the first press's start", 0, 5, 2, 2, 3, 2, 2, 2},
        {"in the gutter: the first column shown", 4, 1, 3, 2, 6, 1, 6, 1},
    };
    for (const Case& c : cases) {
        jwm_shiftclickat(HWND_EDITOR, c.row, c.col);
        EXPECT_EQ(std::make_pair(E()->curline, E()->curcol), std::make_pair(c.line, c.column)) << c.what;
        EXPECT_EQ(rec.startrow, c.startrow) << c.what;
        EXPECT_EQ(rec.startcol, c.startcol) << c.what;
        EXPECT_EQ(rec.endrow, c.endrow) << c.what;
        EXPECT_EQ(rec.endcol, c.endcol) << c.what;
    }
    jwm_shiftclickat(HWND_OTHER, 1, 6);
    EXPECT_EQ(E()->curline, 6) << "another window's click leaves the editor alone";
    selsvc = savedsel;
}

TEST_F(EditorGeometry, ACaretWithABorderSitsOneRowDownAndOneColumnRight) {
    jwm_setcaret(index, 3, 7);
    jwm_record(index)[JR_BORDER] = 1;
    jwm_caretrequest = CR_MOVE;
    jwm_placecaret(1);
    EXPECT_EQ(jwm_caretmemory.row, 4);
    EXPECT_EQ(jwm_caretmemory.col, 8);
    ASSERT_EQ(calls.carets.size(), 1u);
    EXPECT_EQ(calls.carets[0], (std::vector<int32_t>{int32_t(HWND_EDITOR), 4, 7})) << "in cells, one column left";
    EXPECT_EQ(jwm_caretrequest, CR_NONE) << "the request is done";
    jwm_placecaret(1);
    EXPECT_EQ(calls.carets.size(), 1u) << "no request, no move";
    jwm_caretrequest = CR_REPAINT;
    jwm_placecaret(1);
    EXPECT_EQ(calls.rows, (std::vector<std::pair<W, int32_t>>{{HWND_EDITOR, 4}}));
}

TEST_F(EditorGeometry, TheSessionsInputLineCanHoldTheCaret) {
    jwm_setcaret(index, 3, 7);
    jwm.caretinput = 1;
    calls.input = true;
    jwm_placecaret(1);
    EXPECT_EQ(jwm_caretmemory.row, 9);
    EXPECT_EQ(jwm_caretmemory.col, 4);
    jwm.caretinput = 0;
}

TEST_F(EditorGeometry, OnACharacterScreenACaretUnderAnotherWindowIsHidden) {
    // the session current, an editor at row 2, column 10 of 5 rows × 20 columns
    jwm_release();
    jwm_newtable();
    jwm.count = 0;
    jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, HWND_OTHER, 0);
    jwm_newwindow(JK_EDITOR, 2, 10, 0, 0, 0, HWND_EDITOR, ed.pocket);
    E()->rows = 5;
    E()->cols = 20;
    jwm.current = 0;
    jwm.fullwindow = 0;
    struct {
        int32_t row, col, shown;
    } cases[] = {{3, 12, 0}, {1, 12, 1}, {3, 30, 1}, {6, 29, 0}, {7, 10, 1}};
    for (auto c : cases) {
        calls.shows.clear();
        jwm_setcaret(0, c.row, c.col);
        jwm_placecaret(1);
        EXPECT_EQ(calls.shows, std::vector<int32_t>{c.shown}) << c.row << "," << c.col;
    }
    jwm.fullwindow = 1;
    calls.shows.clear();
    jwm_setcaret(0, 3, 12);
    jwm_placecaret(1);
    EXPECT_EQ(calls.shows, std::vector<int32_t>{1}) << "full-window mode: windows do not overlap";
}

TEST_F(EditorGeometry, TheInsertModeShowsOnlyWhenItChanges) {
    jwm_setinsert(0);
    jwm_setinsert(1);
    jwm_setinsert(1);
    using F = std::vector<std::pair<int32_t, std::u32string>>;
    EXPECT_EQ(calls.fields, (F{{34, U"Rep"}, {34, U"Ins"}}));
    EXPECT_EQ(jwm.insert, 1);
    jwm_setinsert(-1);
    EXPECT_EQ(calls.fields.size(), 2u) << "forgetting shows nothing";
    jwm_setinsert(1);
    EXPECT_EQ(calls.fields.back(), (std::pair<int32_t, std::u32string>{34, U"Ins"})) << "forgotten: shown again";
    calls.remote = true;
    jwm_setinsert(0);
    EXPECT_EQ(calls.fields.size(), 3u) << "a remote IDE shows its own";
}

TEST_F(EditorGeometry, TheKeyboardModeShowsItsNameOrItsNumber) {
    struct {
        int32_t mode;
        const char32_t* shown;
    } cases[] = {{0, U"M0"}, {1, U"APL"}, {2, U"M2"}, {7, U"M3"}};
    for (auto c : cases) {
        calls.fields.clear();
        jwm_showkeymode(c.mode, 0);
        ASSERT_EQ(calls.fields.size(), 1u) << c.mode;
        EXPECT_EQ(calls.fields[0], (std::pair<int32_t, std::u32string>{35, c.shown}));
    }
    jwm_setcaret(index, 1, 1);
    jwm_caretrequest = CR_MOVE;
    jwm_showkeymode(7, 1);
    EXPECT_EQ(calls.carets.size(), 1u) << "the same mode again shows nothing but places the caret";
    EXPECT_EQ(calls.fields.size(), 1u);
}

TEST_F(EditorGeometry, RestatusForcedShowsBothModesAgain) {
    jwm_setinsert(1);
    jwm_showkeymode(2, 0);
    calls.fields.clear();
    jwm_restatus(0);
    EXPECT_TRUE(calls.fields.empty());
    jwm_restatus(1);
    using F = std::vector<std::pair<int32_t, std::u32string>>;
    EXPECT_EQ(calls.fields, (F{{34, U"Ins"}, {35, U"M2"}}));
    jwm.active = 1;
    jwm_redraw();
    EXPECT_EQ(calls.captions, 1);
    jwm.active = 0;
    jwm_redraw();
    EXPECT_EQ(calls.captions, 1) << "nothing while the environment is inactive";
}

TEST_F(EditorGeometry, StatusTextsByKind) {
    jwm_statustext(4, U"hello world", 5);
    EXPECT_EQ(calls.boxes, std::vector<std::u32string>{U"hello"});
    jwm_statustext(4, U"", 0);
    EXPECT_EQ(calls.boxes.size(), 1u) << "an empty text shows no box";
    jwm_statustext(5, U"x", 1);
    EXPECT_EQ(calls.captions, 1);
    jwm_statustext(6, U"ab", 2);
    jwm_statustext(7, U"cd", 2);
    jwm_statustext(9, U"ef", 2);
    using F = std::vector<std::pair<int32_t, std::u32string>>;
    EXPECT_EQ(calls.fields, (F{{35, U"ab"}, {34, U"cd"}}));
}

TEST_F(EditorGeometry, ARowsPaintingRecord) {
    // no gutter columns: window column n is text column n
    EditTypeRow& type = edittypes[edittype_row(EDT_FUNCTION)];
    const uint32_t columns = type.columns;
    type.columns = 0;
    settexts({U"first", U"a rather long line of text", U"x", U"y"});
    E()->rows = 4;
    E()->cols = 10;
    eline(ref(), 1)->depth = 0;
    eline(ref(), 2)->depth = 1;
    eline(ref(), 3)->fold = 1;
    eline(ref(), 2)->fold = 0;
    const LinePaint* p = jwm_linepaint(HWND_EDITOR, 1, 2, 12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->line, 1);
    EXPECT_EQ(std::u32string(p->chars, size_t(p->count)), U"rather l    ") << "from column 2 of a 10-column view, padded";
    EXPECT_EQ(p->flags, LP_LONG | LP_FOLDSTART);
    EXPECT_EQ(p->colours, nullptr) << "no colouring";
    const LinePaint* q = jwm_linepaint(HWND_EDITOR, 2, 0, 3);
    EXPECT_EQ(q->line, 2);
    EXPECT_EQ(q->flags, LP_FOLDED) << "the next line is hidden in its fold";
    const LinePaint* past = jwm_linepaint(HWND_EDITOR, 3, 0, 3);
    EXPECT_EQ(past->line, -1) << "the folded line takes no row";
    EXPECT_EQ(std::u32string(past->chars, 3), U"   ");
    E()->leftcol = 1;
    EXPECT_EQ(jwm_linepaint(HWND_EDITOR, 0, 0, 3)->flags, LP_SCROLLED);
    EXPECT_EQ(jwm_linepaint(HWND_OTHER, 0, 0, 3), nullptr);
    type.columns = columns;
}

TEST_F(EditorGeometry, ATracersRowsAreMarkedAsATracers) {
    jwm_record(index)[JR_KIND] = JK_TRACER;
    settexts({U"a", U"b"});
    E()->rows = 2;
    E()->cols = 10;
    const LinePaint* p = jwm_linepaint(HWND_EDITOR, 0, 0, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->flags & LP_TRACER, 0u);
    EXPECT_EQ(p->flags & LP_RUNNING, p->bgclass == BG_RUNNING ? LP_RUNNING : 0u);
    jwm_record(index)[JR_KIND] = JK_EDITOR;
}

TEST_F(EditorGeometry, ANewSizeIsLaidOutAndAUsersSizeKept) {
    numbered(3, 5);
    jwm_setsize(HWND_EDITOR, 12, 60);
    EXPECT_EQ(E()->reqrows, 12);
    EXPECT_EQ(E()->rows, 12);
    EXPECT_EQ(E()->cols, 60);
    EXPECT_EQ(E()->resizelock, 0);
    jwm_keepsize(HWND_EDITOR);
    EXPECT_EQ(E()->resizelock, 1);
}

}  // namespace
