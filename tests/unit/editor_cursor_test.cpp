// Cursor moves, scrolling, folding and the window size of editors and
// tracers, with the window's side recorded.
#include <cstdlib>
#include <string>
#include <vector>

#include "appshell/w3task.h"
#include "editfixture.h"
#include "editor/editsel.h"
#include "editor/editcursor.h"
#include "editor/gutter.h"
#include "editor/jwm.h"

namespace {

struct ViewCalls {
    SelectionRecord selection{};   // the window's selection record
    std::vector<std::pair<int32_t, int32_t>> selrows;   // its text rows invalidated
    int selupdates = 0;
    int updates = 0, matches = 0, invalidates = 0, frameinvalidates = 0;
    std::vector<std::pair<W, W>> rows;   // rows invalidated
    W hscroll = -1, framecols = -1, framerows = -1;
    bool fixedframe = false;
    std::vector<EditOutline> outline;
};
ViewCalls viewcalls;

const EditOutline* findblock(W line, bool start) {
    for (const EditOutline& o : viewcalls.outline)
        if ((start ? o.first : o.last) == line) return &o;
    return nullptr;
}

class EditCursor : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        viewcalls = ViewCalls{};
        edithooks.invalidate = [](W*) { viewcalls.invalidates++; };
        // a Function shows only its text until a test asks for columns
        for (int r = 0; r < EDITTYPES; r++) columns[r] = edittypes[r].columns;
        showcolumns({});
        selsvc = SelWindowServices{};
        selsvc.get = [](SelWindow) { return &viewcalls.selection; };
        selsvc.invalidaterows = [](SelWindow, int32_t from, int32_t to) { viewcalls.selrows.emplace_back(from, to); };
        selsvc.update = [](SelWindow) { viewcalls.selupdates++; };
        E()->window = 0x5e1;
        editviewsvc = EditViewService{
            [](W*, W first, W last) { viewcalls.rows.emplace_back(first, last); },
            [](W*) { viewcalls.updates++; },
            [](W*) { viewcalls.matches++; },
            [](W*, W n) { viewcalls.hscroll = n; },
            [](W*) { return viewcalls.fixedframe; },
            [](W*, W cols, W rows) {
                viewcalls.framecols = cols;
                viewcalls.framerows = rows;
            },
            [](W*) { viewcalls.frameinvalidates++; },
            [](W*, W line) { return findblock(line, true); },
            [](W*, W line, W) { return findblock(line, true); },
            [](W*, W line, W) { return findblock(line, false); },
        };
        jedit_clearsel = 1;
        jedit_pointermove = 0;
    }
    void TearDown() override {
        for (int r = 0; r < EDITTYPES; r++) edittypes[r].columns = columns[r];
        editviewsvc = EditViewService{};
        selsvc = SelWindowServices{};
        jedit_clearsel = 1;
        jedit_pointermove = 0;
        EditFixture::TearDown();
    }
    uint32_t columns[EDITTYPES];
    // A Function shows these gutter columns beside its text.
    static void showcolumns(std::initializer_list<int32_t> ids) {
        uint32_t bits = 1u << GC_TEXT;
        for (int32_t id : ids) bits |= 1u << id;
        edittypes[edittype_row(EDT_FUNCTION)].columns = bits;
    }
    // the fixture's numbered lines, with the calls their loading made forgotten
    void numbered(int n, W rows, W cols = 40) {
        EditFixture::numbered(n, rows, cols);
        viewcalls.invalidates = 0;
        editcalls.posts.clear();
    }
    std::vector<int> folds() {
        std::vector<int> r;
        for (W i = 0; i < E()->linecount; i++) r.push_back(eline(ref(), i)->fold);
        return r;
    }
};

// ---- the scroll rule -------------------------------------------------------------------------

struct ScrollCase {
    const char* what;
    W origin, target, size, total;
    int32_t flags;
    W result;
};
const ScrollCase scrollcases[] = {
    {"in view", 5, 24, 20, 100, 0, 5},
    {"just below the view moves by one", 5, 25, 20, 100, 0, 6},
    {"less than a quarter page below moves just enough", 5, 29, 20, 100, 0, 10},
    {"a quarter page below centres", 5, 30, 20, 100, 0, 21},
    {"far below centres", 5, 60, 20, 100, 0, 51},
    {"centring stops at the end", 70, 99, 20, 100, 0, 80},
    {"flag 1 centres a near target", 5, 25, 20, 100, 1, 16},
    {"just above the view", 50, 45, 20, 100, 0, 45},
    {"far above centres, not above 0", 50, 10, 20, 100, 0, 0},
    {"far above centres", 50, 30, 20, 100, 0, 20},
};
class EditorScrollPos : public testing::TestWithParam<ScrollCase> {};

TEST_P(EditorScrollPos, NewOrigin) {
    const ScrollCase& c = GetParam();
    EXPECT_EQ(jedit_scrollpos(c.origin, c.target, c.size, c.total, c.flags), c.result);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorScrollPos, testing::ValuesIn(scrollcases),
                         [](const testing::TestParamInfo<ScrollCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditCursor, ShowingTheCursorScrollsRowsAndColumns) {
    numbered(100, 20, 30);
    E()->topline = 5;
    jedit_setcursor(ref(), 25, 0);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(E()->topline, 6);
    jedit_setcursor(ref(), 60, 0);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(E()->topline, 51) << "centred";
    int before = viewcalls.invalidates;
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(viewcalls.invalidates, before) << "nothing moved: no repaint";

    // 25 text columns beside line numbers 5 wide: column 25 lies just past them
    showcolumns({GC_LINENUMBERS});
    E()->widest = 200;
    jedit_setcursor(ref(), 60, 25);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(E()->leftcol, 1);
    jedit_setcursor(ref(), 60, 0);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(E()->leftcol, 0);
    EXPECT_GT(viewcalls.invalidates, before);
}

TEST_F(EditCursor, ScrollingCountsOnlyShownLines) {
    numbered(30, 5);
    fold(1, 10);   // lines 0 and 11 .. 14 fill the five rows
    jedit_setcursor(ref(), 14, 0);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(E()->topline, 0) << "line 14 is on the fifth row";
    jedit_setcursor(ref(), 15, 0);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(E()->topline, 13) << "line 15 is below the rows: centred";
}

TEST_F(EditCursor, ATaggedBlockIsRepaintedWhenTheViewMoves) {
    numbered(100, 20);
    E()->tagsize = 2;
    E()->repaint = 0;
    jedit_setcursor(ref(), 50, 0);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(E()->repaint, 1);
}

// ---- rows and lines ------------------------------------------------------------------------

TEST_F(EditCursor, RowsAndLinesConvertOverFoldedLines) {
    numbered(10, 5);
    E()->topline = 2;
    fold(4, 6);
    struct {
        W row, line;
    } pairs[] = {{0, 2}, {1, 3}, {2, 7}, {3, 8}, {4, 9}, {-1, 1}, {-2, 0}};
    for (auto p : pairs) {
        W row = p.row, line = p.line;
        EXPECT_EQ(jedit_rowsfrom(ref(), nullptr, &row), p.line) << "row " << p.row;
        EXPECT_EQ(row, p.line);
        EXPECT_EQ(jedit_rowof(ref(), nullptr, &line), p.row) << "line " << p.line;
        EXPECT_EQ(line, p.row);
    }
    W past = 5;
    EXPECT_EQ(jedit_rowsfrom(ref(), nullptr, &past), -1) << "past the last line";
    W hidden = 5;
    EXPECT_EQ(jedit_rowof(ref(), nullptr, &hidden), 2) << "a hidden line sits on the row of the next shown one";
    W beyond = 50;
    EXPECT_EQ(jedit_rowof(ref(), nullptr, &beyond), 4) << "limited to the last line";

    showcolumns({GC_OUTLINE, GC_BYTECODE});   // 2 + 1 wide
    E()->leftcol = 10;
    W col = 5;
    jedit_rowsfrom(ref(), &col, nullptr);
    EXPECT_EQ(col, 12) << "window column 5 is text column 5 + 10 - 3";
    jedit_rowof(ref(), &col, nullptr);
    EXPECT_EQ(col, 5) << "and back";
}

TEST_F(EditCursor, AHiddenTopLineGivesRowZeroToTheNextShownLine) {
    numbered(10, 5);
    E()->topline = 3;
    fold(3, 4);
    W row = 0;
    EXPECT_EQ(jedit_rowsfrom(ref(), nullptr, &row), 5);
    row = 1;
    EXPECT_EQ(jedit_rowsfrom(ref(), nullptr, &row), 6);
    row = -1;
    EXPECT_EQ(jedit_rowsfrom(ref(), nullptr, &row), 2) << "above the top the nearest shown line";
    W line = 5;
    EXPECT_EQ(jedit_rowof(ref(), nullptr, &line), 0) << "and back";
    fold(5, 9);
    row = 0;
    EXPECT_EQ(jedit_rowsfrom(ref(), nullptr, &row), -1) << "nothing shown from the top line on";
}

// ---- setting the cursor and the origin ---------------------------------------------------------

TEST_F(EditCursor, SettingTheCursorTellsTheWindowAndMarksAPointerMoveOnce) {
    numbered(5, 5);
    EXPECT_EQ(jedit_setcursor(ref(), 3, 2), 1);
    jedit_pointermove = 1;
    EXPECT_EQ(jedit_setcursor(ref(), 3, 2), 0) << "not moved";
    jedit_setcursor(ref(), 1, 0);
    EXPECT_EQ(editcalls.posts, (std::vector<W>{4, 5, 4}));
    EXPECT_EQ(jedit_pointermove, 0);
    inwindow(JK_SESSION);
    jedit_setcursor(ref(), 2, 0);
    EXPECT_EQ(editcalls.posts.size(), 3u) << "the session is not told";
    jedit_setcursor(ref(), 99, 500);
    EXPECT_EQ(E()->curline, 99) << "no range check";
    EXPECT_EQ(E()->curcol, 500);
}

struct TagCase {
    const char* what;
    W anchor, from, to, size;
};
const TagCase tagcases[] = {
    {"down from the anchor", 5, 5, 7, 3},
    {"onto the anchor", 5, 7, 5, 1},
    {"above the anchor", 5, 5, 3, -3},
    {"just above the anchor", 5, 5, 4, -2},
};
class EditorTagging : public EditCursor, public testing::WithParamInterface<TagCase> {};

TEST_P(EditorTagging, TheBlockFollowsTheLine) {
    const TagCase& c = GetParam();
    numbered(10, 10);
    cursor(c.from, 0);
    E()->tagging = 1;
    E()->taganchor = c.anchor;
    E()->tagsize = 1;
    E()->repaint = 0;
    jedit_setcursor(ref(), c.to, 0);
    EXPECT_EQ(E()->tagsize, c.size);
    EXPECT_EQ(E()->repaint, 1);
    EXPECT_GT(viewcalls.invalidates, 0);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorTagging, testing::ValuesIn(tagcases),
                         [](const testing::TestParamInfo<TagCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditCursor, AColumnMoveLeavesTheTaggedBlockAlone) {
    numbered(10, 10);
    cursor(5, 0);
    E()->tagging = 1;
    E()->taganchor = 5;
    E()->tagsize = 1;
    jedit_setcursor(ref(), 5, 4);
    EXPECT_EQ(E()->tagsize, 1);
    EXPECT_EQ(viewcalls.invalidates, 0);
}

TEST_F(EditCursor, TheOriginKeepsItsTopLineWithinTheText) {
    numbered(10, 5);
    jedit_setorigin(ref(), 10, 3);
    EXPECT_EQ(E()->topline, 0) << "not below the line count";
    EXPECT_EQ(E()->leftcol, 3);
    EXPECT_EQ(viewcalls.invalidates, 1);
    EXPECT_EQ(viewcalls.matches, 1);
    jedit_setorigin(ref(), 9, 3);
    EXPECT_EQ(E()->topline, 9);
    jedit_setorigin(ref(), 9, 3);
    EXPECT_EQ(viewcalls.invalidates, 2) << "unchanged: no repaint";
    EXPECT_EQ(viewcalls.matches, 2);
}

// ---- the moves -------------------------------------------------------------------------------

enum Move { DC, UC, LC, RC, RCFREE, LL, RL, DL, UL };
struct MoveCase {
    const char* what;
    Move move;
    W line, col;
    W toline, tocol;
};
// The text: "abc", "defgh", "", "ij"; widest 5.
const MoveCase movecases[] = {
    {"DC keeps the column", DC, 1, 4, 2, 4},
    {"DC from a negative line goes to the top line", DC, -1, 0, 0, 0},
    {"DC on the last line without append stays", DC, 3, 1, 3, 1},
    {"UC keeps the column", UC, 2, 7, 1, 7},
    {"UC on line 0 stays", UC, 0, 2, 0, 2},
    {"LC", LC, 1, 3, 1, 2},
    {"LC at column 0 stays", LC, 1, 0, 1, 0},
    {"RC goes past the line's end", RC, 0, 3, 0, 4},
    {"RC stops at the widest line", RC, 0, 5, 0, 5},
    {"RC free goes on", RCFREE, 0, 5, 0, 6},
    {"LL", LL, 1, 3, 1, 0},
    {"RL", RL, 1, 0, 1, 5},
    {"RL on an empty line", RL, 2, 4, 2, 0},
    {"DL", DL, 0, 0, 3, 2},
    {"UL", UL, 3, 1, 0, 0},
};
class EditorMove : public EditCursor, public testing::WithParamInterface<MoveCase> {};

void runmove(W* ref, Move m) {
    switch (m) {
    case DC: jedit_down(ref, 0); break;
    case UC: jedit_up(ref); break;
    case LC: jedit_left(ref); break;
    case RC: jedit_right(ref, 0); break;
    case RCFREE: jedit_right(ref, 1); break;
    case LL: jedit_linestart(ref); break;
    case RL: jedit_lineend(ref); break;
    case DL: jedit_textend(ref); break;
    case UL: jedit_texttop(ref); break;
    }
}

TEST_P(EditorMove, CursorGoesTo) {
    const MoveCase& c = GetParam();
    settexts({U"abc", U"defgh", U"", U"ij"});
    cursor(c.line, c.col);
    runmove(ref(), c.move);
    EXPECT_EQ(E()->curline, c.toline);
    EXPECT_EQ(E()->curcol, c.tocol);
    EXPECT_EQ(E()->linecount, 4);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorMove, testing::ValuesIn(movecases),
                         [](const testing::TestParamInfo<MoveCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditCursor, HomeGoesBackToWhereTheEditorOpenedWithinTheText) {
    settexts({U"r←f", U" a←1", U" b←2"});
    E()->homeline = 1;
    E()->homecol = 3;
    cursor(0, 0);
    jedit_return(ref());
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->curcol, 3);
    E()->homeline = 40;
    E()->homecol = 2;
    jedit_return(ref());
    EXPECT_EQ(E()->curline, 2) << "limited to the last line";
    EXPECT_EQ(E()->curcol, 2);
    E()->homecol = 0;
    jedit_return(ref());
    EXPECT_EQ(E()->curcol, 1) << "a laid-out function's body starts at column 1";
}

TEST_F(EditCursor, MovingDownPastTheEndAndBackLeavesNoChangeAndNoUndoStep) {
    settexts({U"ab", U"cd"});
    cursor(1, 1);
    jedit_down(ref(), 1);
    EXPECT_EQ(E()->linecount, 3);
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 1);
    EXPECT_EQ(E()->extraline, 1);
    jedit_down(ref(), 1);
    EXPECT_EQ(E()->linecount, 3) << "one extra line only";
    jedit_up(ref());
    EXPECT_EQ(joined(texts()), joined({U"ab", U"cd"}));
    EXPECT_EQ(E()->curline, 1);
    EXPECT_EQ(E()->extraline, 0);
    EXPECT_FALSE(isref(E()->undo));
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 0);
}

TEST_F(EditCursor, ATracerGetsNoExtraLine) {
    settexts({U"ab", U"cd"});
    inwindow(JK_TRACER);
    cursor(1, 0);
    jedit_down(ref(), 1);
    EXPECT_EQ(E()->linecount, 2);
    EXPECT_EQ(E()->curline, 1);
}

TEST_F(EditCursor, PlainMovesDropASelectionFirst) {
    numbered(10, 10);
    E()->topline = 1;
    viewcalls.selection.startrow = 2;
    viewcalls.selection.endrow = 4;
    cursor(5, 0);
    jedit_down(ref(), 0);
    EXPECT_FALSE(selnonempty(jedit_selwindow(ref())));
    EXPECT_EQ(viewcalls.selupdates, 1) << "painted at once";
    EXPECT_EQ(viewcalls.selrows, (std::vector<std::pair<int32_t, int32_t>>{{2, 4}})) << "the selection's rows";
    EXPECT_EQ(E()->curline, 6);
}

struct KeepCase {
    const char* what;
    bool switchon;
    void (*move)(W* ref);
};
const KeepCase keepcases[] = {
    {"a selecting move", false, [](W* r) { jedit_down(r, 0); }},
    {"LS", true, jedit_pageleft},
    {"RS", true, jedit_pageright},
    {"HO", true, jedit_return},
};
class EditorKeepSelection : public EditCursor, public testing::WithParamInterface<KeepCase> {};

TEST_P(EditorKeepSelection, TheSelectionStays) {
    numbered(10, 10);
    jedit_clearsel = GetParam().switchon;
    viewcalls.selection.endrow = 1;
    cursor(3, 0);
    GetParam().move(ref());
    EXPECT_TRUE(selnonempty(jedit_selwindow(ref())));
    EXPECT_TRUE(viewcalls.selrows.empty());
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorKeepSelection, testing::ValuesIn(keepcases),
                         [](const testing::TestParamInfo<KeepCase>& i) { return casename(i.param.what, i.index); });

// ---- paging -------------------------------------------------------------------------------------

struct PageCase {
    const char* what;
    bool down;
    W top, line, totop, toline;
};
// 100 lines in 20 rows: a page is 19 lines.
const PageCase pagecases[] = {
    {"down", true, 0, 3, 19, 22},
    {"down stops the top at the last page", true, 75, 90, 80, 99},
    {"down on the last page", true, 80, 99, 80, 99},
    {"up", false, 40, 45, 21, 26},
    {"up stops at line 0", false, 10, 15, 0, 0},
};
class EditorPage : public EditCursor, public testing::WithParamInterface<PageCase> {};

TEST_P(EditorPage, TopAndCursorMoveTogether) {
    const PageCase& c = GetParam();
    numbered(100, 20);
    E()->topline = c.top;
    cursor(c.line, 2);
    if (c.down) jedit_pagedown(ref());
    else jedit_pageup(ref());
    EXPECT_EQ(E()->topline, c.totop);
    EXPECT_EQ(E()->curline, c.toline);
    EXPECT_EQ(E()->curcol, 2);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorPage, testing::ValuesIn(pagecases),
                         [](const testing::TestParamInfo<PageCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditCursor, PagingSkipsFoldedLines) {
    numbered(30, 5);
    fold(2, 11);   // a page of 4 shown lines from 0: 1, 12, 13, 14
    cursor(0, 0);
    jedit_pagedown(ref());
    EXPECT_EQ(E()->topline, 14);
    EXPECT_EQ(E()->curline, 14);
    jedit_pageup(ref());
    EXPECT_EQ(E()->topline, 0);
    EXPECT_EQ(E()->curline, 0);
}

TEST_F(EditCursor, PagingAcross) {
    settexts({U"0123456789012345678901234567890123456789", U"x"});   // widest 40
    E()->cols = 11;
    cursor(0, 5);
    jedit_pageright(ref());
    EXPECT_EQ(E()->leftcol, 10);
    EXPECT_EQ(E()->curcol, 15);
    E()->leftcol = 25;
    cursor(0, 35);
    jedit_pageright(ref());
    EXPECT_EQ(E()->leftcol, 29) << "the last page shows the widest line's end";
    EXPECT_EQ(E()->curcol, 39) << "the cursor stops on the widest line's last character";
    jedit_pageleft(ref());
    EXPECT_EQ(E()->leftcol, 19);
    EXPECT_EQ(E()->curcol, 29);
    E()->leftcol = 4;
    jedit_pageleft(ref());
    EXPECT_EQ(E()->leftcol, 0);
    EXPECT_EQ(E()->curcol, 19);
}

TEST_F(EditCursor, PagingAndLimitMovesRepaintATaggedBlock) {
    void (*moves[])(W*) = {jedit_pageup, jedit_pagedown, jedit_pageleft, jedit_pageright,
                           jedit_linestart, jedit_lineend, jedit_textend, jedit_texttop};
    numbered(50, 10);
    E()->tagsize = 3;
    for (auto m : moves) {
        E()->repaint = 0;
        cursor(20, 1);
        m(ref());
        EXPECT_EQ(E()->repaint, 1);
    }
    E()->tagsize = 0;
    E()->repaint = 0;
    jedit_textend(ref());
    EXPECT_EQ(E()->repaint, 0) << "no block: no repaint";
}

// ---- folding -------------------------------------------------------------------------------------

TEST_F(EditCursor, UpLandsOnACollapsedBlocksFirstLineAndToExpandsIt) {
    numbered(6, 6);
    viewcalls.outline = {{1, 3, 0, 5}};
    fold(2, 3);
    cursor(4, 0);
    jedit_up(ref());
    EXPECT_EQ(E()->curline, 1);
    jedit_down(ref(), 0);
    EXPECT_EQ(E()->curline, 4) << "down skips the hidden lines";
    cursor(1, 0);
    E()->changed = 0;
    jedit_outlinetoggle(ref(), nullptr);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(E()->changed, 1);
    ASSERT_EQ(viewcalls.rows.size(), 1u);
    EXPECT_EQ(viewcalls.rows[0], (std::pair<W, W>{1, -1})) << "from the block's row down";
    jedit_outlinetoggle(ref(), nullptr);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 1, 1, 0, 0})) << "collapsed again";
}

TEST_F(EditCursor, ToggleCollapsesAnInnerBlockInsideAnother) {
    numbered(8, 8);
    EditOutline outer{1, 6, 0, 0}, inner{2, 4, 0, 0};
    jedit_outlinetoggle(ref(), &inner);
    jedit_outlinetoggle(ref(), &outer);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 1, 2, 2, 1, 1, 0}));
    jedit_outlinetoggle(ref(), &outer);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0})) << "the inner block stays collapsed";
    cursor(0, 0);
    jedit_outlinetoggle(ref(), nullptr);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0})) << "no block starts on line 0";
}

TEST_F(EditCursor, UnfoldingOpensOneLevelAPassUntilTheLineShows) {
    numbered(8, 8);
    fold(2, 5);   // the outer block on line 1
    fold(3, 4);   // the inner block on line 2
    jedit_unfold(ref(), 3);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(viewcalls.invalidates, 1);
    jedit_unfold(ref(), 3);
    EXPECT_EQ(viewcalls.invalidates, 1) << "a shown line: no repaint";

    fold(2, 5);
    fold(3, 4);
    jedit_unfold(ref(), 2);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0})) << "one pass shows line 2";
}

TEST_F(EditCursor, UnfoldingAHiddenFirstLineEnds) {
    numbered(4, 4);
    fold(0, 1);
    jedit_unfold(ref(), -5);
    EXPECT_EQ(folds(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(EditCursor, ShowingAHiddenCursorOpensItsBlock) {
    numbered(10, 10);
    fold(3, 5);
    cursor(4, 0);
    jedit_showcursor(ref(), 0);
    EXPECT_EQ(eline(ref(), 4)->fold, 0);
}

TEST_F(EditCursor, MatchGoesToTheOtherEndOfTheBlock) {
    numbered(10, 10);
    viewcalls.outline = {{2, 6, 1, 9}, {7, 20, 3, 4}};
    cursor(2, 0);
    jedit_outlinematch(ref(), nullptr);
    EXPECT_EQ(E()->curline, 6);
    EXPECT_EQ(E()->curcol, 9);
    jedit_outlinematch(ref(), nullptr);
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 1);
    cursor(7, 0);
    jedit_outlinematch(ref(), nullptr);
    EXPECT_EQ(E()->curline, 9) << "limited to the last line";
    cursor(5, 2);
    jedit_outlinematch(ref(), nullptr);
    EXPECT_EQ(E()->curline, 5) << "no block starts or ends here";
    EXPECT_EQ(E()->curcol, 2);
}

// ---- widest line and window size ------------------------------------------------------------------

TEST_F(EditCursor, TheWidestLineCountsTheLineBeingEdited) {
    settexts({U"abc", U"de"});
    EXPECT_EQ(jedit_widest(ref()), 3);
    cursor(1, 2);
    type(U"xyz");
    EXPECT_EQ(jedit_widest(ref()), 3) << "known: not recomputed";
    E()->widest = 0;
    EXPECT_EQ(jedit_widest(ref()), 5);
}

TEST_F(EditCursor, AReadOnlyWindowIsAtLeastAsWideAsItsName) {
    run(U"averyveryverylongname←1 2");
    opename(u"averyveryverylongname", NC_VAR);
    E()->readonly = ER_MADE;
    E()->widest = 0;
    EXPECT_EQ(jedit_widest(ref()), 21);
}

struct SizeCase {
    const char* what;
    const char *rows, *cols;
    W torows, tocols;
};
// The session is 25 rows by 90 columns.
const SizeCase sizecases[] = {
    {"taken", "30", "100", 30, 100},
    {"smallest", "2", "16", 2, 16},
    {"largest", "1023", "1023", 1023, 1023},
    {"1 row falls back", "1", "100", 25, 100},
    {"2000 rows fall back", "2000", "100", 25, 100},
    {"10 columns fall back", "30", "10", 30, 90},
    {"1024 columns fall back", "30", "1024", 30, 90},
    {"not set", nullptr, nullptr, 25, 90},
};
class EditorSizeSettings : public EditCursor, public testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        EditCursor::SetUp();
        setenv("INIFILE", "/nonexistent/quorel-editsize/settings", 1);
        regbasereset();
    }
    void TearDown() override {
        for (const char* n : {"edit_rows", "edit_cols", "session_rows", "session_cols", "INIFILE"}) unsetenv(n);
        regbasereset();
        EditCursor::TearDown();
    }
};

TEST_P(EditorSizeSettings, RowsAndColumns) {
    const SizeCase& c = GetParam();
    if (c.rows) setenv("edit_rows", c.rows, 1);
    if (c.cols) setenv("edit_cols", c.cols, 1);
    setenv("session_rows", "25", 1);
    setenv("session_cols", "90", 1);
    W rows = 0, cols = 0;
    jedit_sizesettings(&rows, &cols);
    EXPECT_EQ(rows, c.torows);
    EXPECT_EQ(cols, c.tocols);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorSizeSettings, testing::ValuesIn(sizecases),
                         [](const testing::TestParamInfo<SizeCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorSizeSettings, TheSessionDefaultsStandInForBadValues) {
    setenv("edit_rows", "1", 1);
    setenv("edit_cols", "10", 1);
    W rows = 0, cols = 0;
    jedit_sizesettings(&rows, &cols);
    EXPECT_EQ(rows, 16);
    EXPECT_EQ(cols, 79);
}

TEST_F(EditCursor, AFittedEditorForATwoLineFunction) {
    run(U"⎕FX 'r←fn' 'r←1'");
    opename(u"fn", NC_FN);
    ASSERT_EQ(E()->linecount, 2);
    jedit_wsize(ref(), 1);
    EXPECT_EQ(E()->reqrows, 2);
    EXPECT_EQ(E()->reqcols, 26) << "the name's length + 24 beats the widest line + 3";
    W rows = E()->reqrows;
    jedit_wsize(ref(), 0);
    EXPECT_GE(E()->reqrows, rows) << "unfitted: the settings' size";
}

TEST_F(EditCursor, FittingKeepsAWideTextWithinTheSettings) {
    std::u32string wide(1100, U'x');
    settexts({wide});
    jedit_wsize(ref(), 0);
    W cols = E()->reqcols;
    showcolumns({GC_LINENUMBERS, GC_BYTECODE});   // 4 + 1 wide for a line
    E()->widest = 0;
    jedit_wsize(ref(), 1);
    EXPECT_EQ(E()->reqcols, cols) << "the settings' columns are the most";
    settexts({U"abcdefghijklmnopqrstuvwxyz0123456789"});
    jedit_wsize(ref(), 1);
    EXPECT_EQ(E()->reqcols, std::max(std::min(cols, W(36 + 5 + 3)), W(24)));
    EXPECT_EQ(E()->reqrows, 1);
}

struct StepCase {
    const char* what;
    int32_t code;
    W rows, cols;
};
const StepCase stepcases[] = {
    {"fewer rows", CMD_ROWSLESS, 9, 40},
    {"more rows", CMD_ROWSMORE, 11, 40},
    {"more columns", CMD_COLSMORE, 10, 41},
    {"fewer columns", CMD_COLSLESS, 10, 39},
};
class EditorSizeStep : public EditCursor, public testing::WithParamInterface<StepCase> {};

TEST_P(EditorSizeStep, AppliedToTheFrame) {
    const StepCase& c = GetParam();
    numbered(5, 10, 40);
    E()->reqrows = 10;
    E()->reqcols = 40;
    jedit_sizestep(ref(), c.code);
    EXPECT_EQ(E()->rows, c.rows);
    EXPECT_EQ(E()->cols, c.cols);
    EXPECT_EQ(viewcalls.framerows, c.rows);
    EXPECT_EQ(viewcalls.framecols, c.cols);
    EXPECT_EQ(viewcalls.frameinvalidates, 1);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorSizeStep, testing::ValuesIn(stepcases),
                         [](const testing::TestParamInfo<StepCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditCursor, AFixedFrameKeepsItsShownSize) {
    numbered(5, 10, 40);
    showcolumns({GC_RIGHTMARK});
    viewcalls.fixedframe = true;
    E()->reqrows = 20;
    E()->reqcols = 60;
    jedit_applysize(ref(), 1, 0);
    EXPECT_EQ(E()->rows, 10);
    EXPECT_EQ(E()->cols, 40);
    EXPECT_EQ(viewcalls.hscroll, 39);
    EXPECT_EQ(viewcalls.framecols, 60) << "the frame is still asked for the requested size";
    EXPECT_EQ(viewcalls.frameinvalidates, 0);
    jedit_applysize(ref(), 0, 1);
    EXPECT_EQ(E()->rows, 20) << "without resizing the requested size is shown";
    EXPECT_EQ(E()->cols, 60);
    EXPECT_EQ(viewcalls.frameinvalidates, 1);
}

TEST_F(EditCursor, ZoomGoesBackToTheTextsCorner) {
    numbered(50, 10);
    E()->topline = 30;
    E()->leftcol = 4;
    E()->reqrows = 12;
    E()->reqcols = 50;
    jedit_zoom(ref());
    EXPECT_EQ(E()->topline, 0);
    EXPECT_EQ(E()->leftcol, 0);
    EXPECT_EQ(E()->rows, 12);
    EXPECT_EQ(viewcalls.framerows, 12);
}

TEST_F(EditCursor, ApplyingTheSizeSetsTheBorderFromTheFullWindowMode) {
    JwmState saved = jwm;
    jwm_newtable();
    int32_t id = jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 1, 100, ed.pocket);
    int32_t index = jwm_indexbyid(id);
    ASSERT_GE(index, 0);
    jwm.fullwindow = 1;
    jedit_applysize(ref(), 0, 0);
    EXPECT_EQ(jwm_record(index)[JR_BORDER], 0);
    jwm.fullwindow = 0;
    jedit_applysize(ref(), 0, 0);
    EXPECT_EQ(jwm_record(index)[JR_BORDER], 1);
    jwm_release();
    jwm = saved;
}

}  // namespace
