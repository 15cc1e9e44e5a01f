// The entries that reach an editor by its window handle or id: scrolling by
// the scroll bars over shown lines, the lines of a window, the flags of a
// row, fold depths, the name, undo groups, going to a line and the
// completion text, and what an unknown handle answers.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editcursor.h"
#include "editor/gutter.h"
#include "editor/jwm.h"
#include "editor/jwmentry.h"
#include "editor/editundo.h"
#include "editor/edittext.h"
#include "exec/names.h"
#include "state/space.h"

namespace {

constexpr W HWND = 201;   // the editor's window
std::vector<std::string> entrycalls;

class EditorEntry : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        entrycalls.clear();
        jwm = jwm_startstate(true);
        jwmsvc = JwmWindowService{};
        jwmentrysvc = JwmEntryService{
            [](W*) { entrycalls.push_back("pushlocation"); },
            [](W h) { entrycalls.push_back("tofront " + std::to_string(h)); },
        };
        jwm_newtable();
        ProtectedLocal s;
        protpush(&s, A(mkint(0)));
        jwm_newwindow(JK_SESSION, 0, 0, 0, 0, 0, 200, s.pocket);
        protdrop(&s);
        jwm_newwindow(JK_EDITOR, 0, 0, 0, 0, 0, HWND, ed.pocket);
        jwm.current = 1;
    }
    void TearDown() override {
        jwm_release();
        jwmentrysvc = JwmEntryService{};
        jwm = jwm_startstate(false);
        EditFixture::TearDown();
    }
    // count lines "l0", "l1", ...; the window rows by cols.
    void numbered(int count, W rows, W cols) {
        std::vector<std::u32string> t;
        for (int i = 0; i < count; i++) {
            std::string s = "l" + std::to_string(i);
            t.emplace_back(s.begin(), s.end());
        }
        settexts(t);
        E()->rows = rows;
        E()->cols = cols;
    }
    void fold(W first, W last) {
        for (W i = first; i <= last; i++) eline(ref(), i)->fold = 1;
    }
};

// ---- vertical scrolling -------------------------------------------------------------------------

struct VCase {
    const char* name;
    int32_t kind;
    W n, top;           // the request and the top line before
    W moved, newtop;    // the answer and the top line after
};
class EditorEntryVScroll : public EditorEntry, public ::testing::WithParamInterface<VCase> {};

// 20 lines in 5 rows: the last page starts at line 15.
TEST_P(EditorEntryVScroll, MovesOverShownLinesWithinTheText) {
    const VCase& c = GetParam();
    numbered(20, 5, 40);
    E()->topline = c.top;
    EXPECT_EQ(jedit_vscroll(HWND, c.kind, c.n), c.moved);
    EXPECT_EQ(E()->topline, c.newtop);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, EditorEntryVScroll,
    ::testing::Values(VCase{"LineDown", JSC_LINE, 1, 0, 1, 1}, VCase{"LineUpAtTheTop", JSC_LINE, -1, 0, 0, 0},
                      VCase{"LineByTwoIsNoMove", JSC_LINE, 2, 3, 0, 3},
                      VCase{"PageDownIsRowsLessOne", JSC_PAGE, 1, 0, 4, 4},
                      VCase{"PageDownOnTheLastPageStopsAtTheLastFullPage", JSC_PAGE, 1, 14, 1, 15},
                      VCase{"PageUpStopsAtTheTop", JSC_PAGE, -1, 2, -2, 0},
                      VCase{"ToTheEndShowsTheLastPage", JSC_END, 1, 0, 15, 15},
                      VCase{"ToTheStart", JSC_END, 0, 10, -10, 0}, VCase{"ToAShownLine", JSC_TO, 8, 0, 7, 7},
                      VCase{"ToAShownLinePastTheEnd", JSC_TO, 100, 0, 15, 15},
                      VCase{"AnUnknownKindIsNoMove", 9, 1, 4, 0, 4}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorEntry, VerticalScrollingSkipsFoldedLines) {
    numbered(20, 5, 40);
    fold(2, 4);
    E()->topline = 1;
    EXPECT_EQ(jedit_vscroll(HWND, JSC_LINE, 1), 1) << "one shown line";
    EXPECT_EQ(E()->topline, 5);
    EXPECT_EQ(jedit_vscroll(HWND, JSC_END, 1), 17 - 5 - 2);
    EXPECT_EQ(E()->topline, 15) << "17 shown lines: the last page starts at the 12th shown";
}

TEST_F(EditorEntry, ScrollingMovesTheCaretWithTheView) {
    numbered(20, 5, 40);
    cursor(10, 1);
    jedit_vscroll(HWND, JSC_TO, 8);
    int32_t row, col;
    jwm_caret(1, &row, &col);
    EXPECT_EQ(row, 3) << "line 10 under top line 7";
    EXPECT_EQ(col, 1 + int32_t(gutter_width(ref())));
}

// ---- horizontal scrolling -----------------------------------------------------------------------

struct HCase {
    const char* name;
    int32_t kind;
    W n, left;
    W newleft;   // -1: the largest left column
};
class EditorEntryHScroll : public EditorEntry, public ::testing::WithParamInterface<HCase> {};

TEST_P(EditorEntryHScroll, MovesTheLeftColumnWithinTheWidestLine) {
    const HCase& c = GetParam();
    settexts({U"short", U"a line of exactly thirty chars"});
    E()->rows = 5;
    E()->cols = 12;
    E()->leftcol = c.left;
    W most = 30 + jedit_gutterleft(HWND) + jedit_gutterright(HWND) - 12;
    W want = c.newleft < 0 ? most : c.newleft;
    EXPECT_EQ(jedit_hscroll(HWND, c.kind, c.n), want - c.left);
    EXPECT_EQ(E()->leftcol, want);
}

INSTANTIATE_TEST_SUITE_P(Requests, EditorEntryHScroll,
                         ::testing::Values(HCase{"ColumnRight", JSC_LINE, 1, 0, 1}, HCase{"ColumnLeftAtZero", JSC_LINE, -1, 0, 0},
                                           HCase{"ToTheRightEnd", JSC_END, 1, 0, -1}, HCase{"ToTheLeftEnd", JSC_END, 0, 5, 0},
                                           HCase{"EndWithAnotherAmountIsNoMove", JSC_END, 2, 3, 3},
                                           HCase{"ToAColumn", JSC_TO, 5, 0, 4}, HCase{"ToAColumnPastTheEnd", JSC_TO, 99, 0, -1},
                                           HCase{"PageWithAnotherAmountIsNoMove", JSC_PAGE, 3, 2, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorEntry, APageRightIsTheTextColumnsLessOne) {
    settexts({std::u32string(200, U'x')});
    E()->cols = 30;
    W page = 30 - jedit_gutterleft(HWND) - 1;
    EXPECT_EQ(jedit_hscroll(HWND, JSC_PAGE, 1), page);
    EXPECT_EQ(jedit_hscroll(HWND, JSC_PAGE, -1), -page);
}

TEST_F(EditorEntry, ANarrowTextScrollsNowhere) {
    settexts({U"ab"});
    E()->cols = 40;
    EXPECT_EQ(jedit_hscroll(HWND, JSC_END, 1), 0) << "the right end is 0 when the text fits";
    EXPECT_EQ(E()->leftcol, 0);
}

// ---- lines, rows and folds ----------------------------------------------------------------------

TEST_F(EditorEntry, LinesAreCutToTheWidthAndCountAndTheOthersShared) {
    settexts({U"short", U"a much longer line", U"third"});
    ProtectedLocal slot;
    protpush(&slot);
    jedit_lines(1, &slot.pocket, 10, -1);
    ASSERT_EQ(pocketcount(P(slot.pocket)), 3u);
    const W* items = static_cast<const W*>(pdata(P(slot.pocket)));
    EXPECT_EQ(textof(items[0]), U"short");
    EXPECT_EQ(textof(items[1]), U"a much lon");
    EXPECT_EQ(items[0], jedit_linetext(ref(), 0)) << "a line within the width is the window's own";
    jedit_lines(1, &slot.pocket, -1, 2);
    ASSERT_EQ(pocketcount(P(slot.pocket)), 2u);
    EXPECT_EQ(textof(static_cast<const W*>(pdata(P(slot.pocket)))[1]), U"a much longer line");
    protdrop(&slot);
}

TEST_F(EditorEntry, NoLinesGiveAnEmptyVectorOfEmptyTexts) {
    ProtectedLocal slot;
    protpush(&slot);
    for (int32_t id : {1, 9}) {
        jedit_lines(id, &slot.pocket, 5, 0);
        ASSERT_TRUE(isref(slot.pocket));
        EXPECT_EQ(pocketcount(P(slot.pocket)), 0u);
        W proto = static_cast<const W*>(pdata(P(slot.pocket)))[0];
        ASSERT_TRUE(isref(proto)) << "id " << id;
        EXPECT_EQ(pocketcount(P(proto)), 0u);
    }
    protdrop(&slot);
}

TEST_F(EditorEntry, ARowsFlagsAreThoseOfTheLineShownThere) {
    numbered(6, 5, 40);
    fold(1, 2);
    eline(ref(), 3)->flags = 0x40;
    int32_t found = -1;
    EXPECT_EQ(jedit_rowflags(HWND, 1, &found), 0x40) << "row 1 shows line 3";
    EXPECT_EQ(found, 1);
    jedit_rowflags(HWND, 9, &found);
    EXPECT_EQ(found, 0) << "no line so far down";
    jedit_rowflags(555, 0, &found);
    EXPECT_EQ(found, 0);
}

TEST_F(EditorEntry, ALineOpensACollapsedBlockWhenTheNextLiesDeeper) {
    numbered(5, 5, 40);
    fold(2, 3);
    EXPECT_EQ(jedit_folddepth(ref(), 2), 1);
    EXPECT_EQ(jedit_folddepth(ref(), 99), 0);
    EXPECT_EQ(jedit_foldstarthwnd(HWND, 1), 1);
    EXPECT_EQ(jedit_foldstarthwnd(HWND, 2), 0);
    EXPECT_EQ(jedit_foldstarthwnd(HWND, 4), 0) << "the last line opens nothing";
}

TEST_F(EditorEntry, AnOutlineBlockFoldsAndIsMatchedThroughItsWindow) {
    numbered(6, 5, 40);
    const EditOutline block{1, 4, 0, 2};
    jedit_outlinetogglehwnd(HWND, &block);
    EXPECT_EQ(jedit_foldstarthwnd(HWND, 1), 1) << "the body folds under its first line";
    EXPECT_EQ(jedit_folddepth(ref(), 1), 0);
    jedit_outlinetogglehwnd(HWND, &block);
    EXPECT_EQ(jedit_foldstarthwnd(HWND, 1), 0) << "and opens again";
    cursor(1, 0);
    jedit_outlinematchhwnd(HWND, &block);
    EXPECT_EQ(E()->curline, 4) << "to the other end of the block";
}

// ---- names, groups and going to lines ---------------------------------------------------------

TEST_F(EditorEntry, TheObjectsNameAndTheWindowsKind) {
    openvalue(U"'x'");
    char32_t buf[JWM_NAMEMAX];
    EXPECT_EQ(std::u32string(buf, jedit_objectname(HWND, buf)), U"zz");
    EXPECT_EQ(jwm_indexofobj(ref()), JK_EDITOR);
    ProtectedLocal other;
    protpush(&other, A(editobj_new(EDT_FUNCTION)));
    EXPECT_EQ(jwm_indexofobj(&other.pocket), -1) << "no window holds it";
    protdrop(&other);
}

TEST_F(EditorEntry, AnUndoGroupOpensOnceAndClosesAsOneStep) {
    settexts({U"abc"});
    EXPECT_EQ(jedit_groupbeginhwnd(HWND), 1);
    EXPECT_EQ(jedit_groupbeginhwnd(HWND), 0) << "one collects already";
    cursor(0, 3);
    type(U"de");
    jedit_linein(ref());
    jedit_groupendhwnd(HWND);
    EXPECT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(texts(), (std::vector<std::u32string>{U"abc"}));
}

struct GotoCase {
    const char* name;
    W line, lead;
    int32_t flags;
    W curline;
    std::vector<std::string> calls;
};
class EditorEntryGoto : public EditorEntry, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(EditorEntryGoto, PutsTheCursorAtTheLineStart) {
    const GotoCase& c = GetParam();
    numbered(30, 5, 40);
    cursor(0, 2);
    jedit_gotolinehwnd(HWND, c.line, c.lead, c.flags);
    EXPECT_EQ(E()->curline, c.curline);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_EQ(entrycalls, c.calls);
    EXPECT_LE(E()->topline, c.curline);
    EXPECT_GT(E()->topline + E()->rows, c.curline) << "the line is in view";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EditorEntryGoto,
    ::testing::Values(GotoCase{"Plain", 12, 0, 0, 12, {}}, GotoCase{"PastTheEndIsTheLastLine", 99, 0, 0, 29, {}},
                      GotoCase{"WithHistory", 7, 0, 2, 7, {"pushlocation"}},
                      GotoCase{"ToTheFront", 7, 0, 1, 7, {"tofront 201"}},
                      GotoCase{"LeadShowsTheRangeThenTheLine", 10, 3, 3, 10, {"pushlocation", "tofront 201"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(EditorEntry, ALeadKeepsTheRangeInView) {
    numbered(30, 5, 40);
    jedit_gotolinehwnd(HWND, 10, 3, 0);
    EXPECT_GE(E()->topline + E()->rows, 14) << "line 13 was shown first";
    EXPECT_LE(E()->topline, 10);
}

// ---- the completion text ---------------------------------------------------------------------

TEST_F(EditorEntry, CompletionNeedsAWriteableCheckedOutLine) {
    settexts({U"abc ⎕NA"});
    char32_t out[64];
    UW len, pos, start;
    cursor(0, 7);
    EXPECT_EQ(jedit_completiontext(HWND, out, 64, &len, &pos, &start, 0), 0u) << "the line is not checked out";
    EXPECT_EQ(len, 0u);
    jedit_lineout(ref());
    jedit_completiontext(HWND, out, 64, &len, &pos, &start, 0);
    ASSERT_LE(start, pos);
    ASSERT_LE(pos, len);
    EXPECT_EQ(std::u32string(out + start, pos - start), U"⎕NA") << "the name before the cursor";
    EXPECT_EQ(textof(jedit_linetext(ref(), 0)), U"abc ⎕NA") << "the line itself is not changed";
    E()->readonly = ER_DISPLAY;
    EXPECT_EQ(jedit_completiontext(HWND, out, 64, &len, &pos, &start, 0), 0u) << "read-only";
    E()->readonly = 0;
    eline(ref(), 0)->depth = 1;
    EXPECT_TRUE(jedit_completiontext(HWND, out, 64, &len, &pos, &start, 0) & 0x10) << "inserted in a block";
}

TEST_F(EditorEntry, AnUnknownHandleAnswersNothing) {
    settexts({U"abc"});
    char32_t buf[JWM_NAMEMAX];
    EXPECT_EQ(jedit_vscroll(555, JSC_LINE, 1), 0);
    EXPECT_EQ(jedit_hscroll(555, JSC_LINE, 1), 0);
    EXPECT_EQ(jedit_gutterleft(555), 0);
    EXPECT_EQ(jedit_objectname(555, buf), 0u);
    EXPECT_EQ(jedit_groupbeginhwnd(555), 0);
    EXPECT_EQ(jedit_gutterleft(200), 0) << "the session has no gutter";
    jedit_gotolinehwnd(555, 1, 0, 3);
    EXPECT_EQ(jedit_rowmessages(555, 0, buf, JWM_NAMEMAX), 0u);
    EXPECT_EQ(trace_isstoppedhwnd(555), 0);
    EXPECT_TRUE(entrycalls.empty());
}

// ---- the check's reasons of a row ----------------------------------------------------------------

class EditorRowMessages : public EditorEntry {
protected:
    void SetUp() override {
        EditorEntry::SetUp();
        numbered(4, 10, 40);
        run(U"zz←(16 'Non-local assignment')(2 'Two')");
        eline(ref(), 2)->reasons = si_ref(symget(look(u"zz")));
    }
    std::u32string text() const { return std::u32string(buf); }
    char32_t buf[64] = {U'x', 0};
};

TEST_F(EditorRowMessages, TwoReasonsAreTwoTabbedLines) {
    EXPECT_EQ(jedit_rowmessages(HWND, 2, buf, 64), 28u);   // (20 + 2) + (3 + 2) + 1
    EXPECT_EQ(text(), U"\tNon-local assignment\n\tTwo");
}

TEST_F(EditorRowMessages, ABufferNoLargerThanTheNeedGetsTheEmptyText) {
    EXPECT_EQ(jedit_rowmessages(HWND, 2, buf, 28), 28u);
    EXPECT_EQ(text(), U"");
    buf[0] = U'x';
    EXPECT_EQ(jedit_rowmessages(HWND, 2, buf, 0), 28u);
    EXPECT_EQ(buf[0], U'x') << "a size of 0 writes nothing";
}

TEST_F(EditorRowMessages, ALineWithoutReasonsAndARowWithoutALine) {
    EXPECT_EQ(jedit_rowmessages(HWND, 1, buf, 64), 1u);
    EXPECT_EQ(text(), U"");
    EXPECT_EQ(jedit_rowmessages(HWND, 7, buf, 64), 0u);
}

TEST_F(EditorRowMessages, RowsCountShownLines) {
    fold(1, 1);
    EXPECT_EQ(jedit_rowmessages(HWND, 1, buf, 64), 28u) << "row 1 shows line 2 while line 1 is folded";
}

TEST_F(EditorEntry, TheEditedFunctionsSpaceIsMadeCurrent) {
    run(U"ns←⎕NS'' ⋄ ns.⎕FX 'r←f' 'r←1'");
    E()->name = si_ref(A(nslookup16(u"ns.f", 4)));
    E()->space = si_ref(symget(look(u"ns")));
    ProtectedLocal ns;   // kept current when the heap moves
    protpush(&ns, si_ref(symget(look(u"ns"))));
    jedit_entercontexthwnd(HWND);
    EXPECT_EQ(P(stateentry(SE_CURNS)), nsderef(P(ns.pocket)));
    protdrop(&ns);
    nssetcurthis(rootns(), nullptr);
    jedit_entercontexthwnd(555);
    EXPECT_EQ(P(stateentry(SE_CURNS)), rootns()) << "an unknown handle changes nothing";
}

// ---- a member's text inserted ------------------------------------------------------------------

TEST_F(EditorEntry, AMembersLinesGoInFrontOfTheLineAsOneUndoStep) {
    const std::vector<std::u32string> before = {U":Class K", U"∇ r←A", U"r←1", U"∇", U":EndClass"};
    settexts(before);
    E()->curline = 2;
    E()->curcol = 1;
    run(U"zz←'∇ r←B' 'r←2' '∇' ''");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zz")));
    jedit_insertmember(1, 4);
    slotrelease(&reg(REG_RIGHT).pocket);
    // the empty last line is a line of its own: the line below stays whole
    EXPECT_EQ(texts(), (std::vector<std::u32string>{U":Class K", U"∇ r←A", U"r←1", U"∇", U"∇ r←B", U"r←2", U"∇",
                                                    U"", U":EndClass"}));
    EXPECT_EQ(E()->curline, 8);
    EXPECT_EQ(E()->curcol, 0);
    EXPECT_EQ(entrycalls, (std::vector<std::string>{"pushlocation"}));
    EXPECT_EQ(E()->redraw, EDR_REBUILD);
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(texts(), before) << "one BK takes the member out again";
}

TEST_F(EditorEntry, AMemberAtALinePastTheEndGoesBeforeTheLastLine) {
    settexts({U"a", U"b"});
    run(U"zz←'x' ''");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zz")));
    jedit_insertmember(1, 9);
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(texts(), (std::vector<std::u32string>{U"a", U"x", U"", U"b"}));
    EXPECT_EQ(E()->curline, 3) << "below the lines, at most the last line";
}

TEST_F(EditorEntry, AnErrorInsertingAMemberLeavesNoUndoGroupOpen) {
    const std::vector<std::u32string> before = {U"a", U"b"};
    settexts(before);
    run(U"zz←'x' ''");
    reg(REG_RIGHT).pocket = si_ref(symget(look(u"zz")));
    jedit_insertmember(1, 1);
    const std::vector<std::u32string> inserted = texts();
    ASSERT_NE(inserted, before);
    jwmentrysvc.pushlocation = [](W*) { APLERR(ERR_INTERRUPT); };
    EXPECT_EQ(caughtrun([] { jedit_insertmember(1, 1); }), uint32_t(ERR_INTERRUPT));
    jwmentrysvc.pushlocation = nullptr;
    slotrelease(&reg(REG_RIGHT).pocket);
    EXPECT_EQ(texts(), inserted) << "the failed insert changed nothing";
    // the undo history before the failure is still there
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(texts(), before);
}

TEST_F(EditorEntry, NoMemberTextOrNoWindowChangesNothing) {
    settexts({U"a", U"b"});
    jedit_insertmember(1, 0);   // the register is empty
    jedit_insertmember(9, 0);
    EXPECT_EQ(texts(), (std::vector<std::u32string>{U"a", U"b"}));
    EXPECT_TRUE(entrycalls.empty());
}

TEST_F(EditorEntry, ATracerWithoutAFrameIsNotStopped) {
    jwm_settype(ref(), JK_TRACER);
    EXPECT_EQ(trace_isstoppedhwnd(HWND), 0);
}

}  // namespace
