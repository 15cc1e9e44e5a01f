// Cell comments of a Grid made without a window: AddComment, GetComment and
// DelComment through ⎕NQ with their checks, and the comments following their
// cells when rows and columns are inserted, deleted, undone or cut off by a
// new Values.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcomments.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"

namespace {

class GridComments : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        run(U"'F.G'⎕WS'Values'(6 4⍴⍳24)");
    }
    static uint32_t nq(const std::u32string& args) { return runquiet((U"R←2⎕NQ'F.G' " + args).c_str()); }
    // The comments as "row,col" (from 0) in list order, head first.
    std::string cells() {
        std::string s;
        comment_foreach(
            g,
            [](int32_t, W* r, void* d) {
                std::string& out = *static_cast<std::string*>(d);
                out += (out.empty() ? "" : " ") + std::to_string(int32_t(r[CMW_ROW])) + "," +
                       std::to_string(int32_t(r[CMW_COL]));
                return false;
            },
            &s);
        return s;
    }
};

TEST_F(GridComments, GetCommentGivesWhatAddCommentGave) {
    ASSERT_EQ(nq(U"'AddComment' 2 3 'note'"), 0u);
    ASSERT_EQ(nq(U"'GetComment' 2 3"), 0u);
    EXPECT_TRUE(truth(U"R≡2 3 'note' 100 175"));
    ASSERT_EQ(nq(U"'AddComment' 4 1 (2 5⍴'line1line2') 40 90"), 0u);
    ASSERT_EQ(nq(U"'GetComment' 4 1"), 0u);
    EXPECT_TRUE(truth(U"R≡4 1 (2 5⍴'line1line2') 40 90"));
}

TEST_F(GridComments, AddingAgainReplacesTextAndSize) {
    ASSERT_EQ(nq(U"'AddComment' 1 1 'first' 50 60"), 0u);
    ASSERT_EQ(nq(U"'AddComment' 1 1 'second'"), 0u);
    ASSERT_EQ(nq(U"'GetComment' 1 1"), 0u);
    EXPECT_TRUE(truth(U"R≡1 1 'second' 100 175")) << "a size not given is the default again";
    EXPECT_EQ(cells(), "0,0") << "still one record";
}

TEST_F(GridComments, ANewCommentIsTheTopNoteAndSitsBesideItsCell) {
    ASSERT_EQ(nq(U"'AddComment' 1 1 'a'"), 0u);
    ASSERT_EQ(nq(U"'AddComment' 3 2 'b'"), 0u);
    EXPECT_EQ(cells(), "2,1 0,0");
    W* first = comment_find(g, 0, 0);
    W* other = comment_find(g, 1, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(int32_t(first[CMW_YOFF]), 2) << "the first row's note opens below the cell's top";
    EXPECT_EQ(int32_t(other[CMW_YOFF]), -20);
    EXPECT_EQ(int32_t(other[CMW_XOFF]), 20);
    EXPECT_EQ(other[CMW_FLAGS], CMF_SHADOW);
    EXPECT_EQ(other[CMW_WINDOW], 0) << "no note is open";
}

TEST_F(GridComments, TitlesCarryCommentsToo) {
    setslot(GSL_COLTITLES, U"'c1' 'c2' 'c3' 'c4' 'c5'");
    ASSERT_EQ(nq(U"'AddComment' ¯1 5 'col title'"), 0u) << "a fifth title though there are four columns";
    ASSERT_EQ(nq(U"'AddComment' 6 ¯1 'row title'"), 0u);
    ASSERT_EQ(nq(U"'GetComment' ¯1 5"), 0u);
    EXPECT_TRUE(truth(U"R≡¯1 5 'col title' 100 175"));
    EXPECT_NE(comment_find(g, -1, 5), nullptr);
}

TEST_F(GridComments, ACellWithoutACommentGivesNothing) {
    ASSERT_EQ(nq(U"'GetComment' 2 2"), 0u);
    EXPECT_TRUE(truth(U"R≡⍬"));
    ASSERT_EQ(nq(U"'DelComment' 2 2"), 0u) << "deleting none does nothing";
}

struct BadCase {
    const char* what;
    const char32_t* method;
};
const BadCase bads[] = {
    {"a row past the grid", U"'AddComment' 7 1 'x'"},
    {"a column past the grid", U"'AddComment' 1 5 'x'"},
    {"a row the origin makes negative", U"'AddComment' 0 1 'x'"},
    {"below the titles", U"'AddComment' ¯3 1 'x'"},
    {"an omitted column", U"'AddComment' 1"},
    {"no cell", U"'GetComment'"},
    {"a column title past the columns", U"'AddComment' ¯1 5 'x'"},
    {"a row title past the rows", U"'GetComment' 7 ¯1"},
    {"both titles", U"'AddComment' ¯1 ¯1 'x'"},
    {"a row that is text", U"'AddComment' 'a' 1 'x'"},
    {"a row of two numbers", U"'GetComment' (1 2) 1"},
    {"a past row to delete", U"'DelComment' 9 1"},
};

class GridCommentChecks : public GridComments, public testing::WithParamInterface<BadCase> {};

TEST_P(GridCommentChecks, IsADomainErrorThatAddsNothing) {
    EXPECT_EQ(nq(GetParam().method), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(cells(), "");
}

INSTANTIATE_TEST_SUITE_P(All, GridCommentChecks, testing::ValuesIn(bads),
                         [](const testing::TestParamInfo<BadCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridComments, TheOriginCountsTheCell) {
    run(U"⎕IO←0");
    ASSERT_EQ(nq(U"'AddComment' 0 3 'corner'"), 0u);
    EXPECT_NE(comment_find(g, 3, 0), nullptr);
    ASSERT_EQ(nq(U"'GetComment' 0 3"), 0u);
    EXPECT_TRUE(truth(U"R≡0 3 'corner' 100 175"));
    EXPECT_EQ(nq(U"'AddComment' 6 0 'x'"), uint32_t(ERR_DOMAIN));
}

TEST_F(GridComments, DelCommentTakesOneOrAll) {
    for (const char32_t* m : {U"'AddComment' 1 1 'a'", U"'AddComment' 2 2 'b'", U"'AddComment' 3 3 'c'"})
        ASSERT_EQ(nq(m), 0u);
    ASSERT_EQ(nq(U"'DelComment' 2 2"), 0u);
    EXPECT_EQ(cells(), "2,2 0,0");
    ASSERT_EQ(nq(U"'DelComment' 1 ¯2"), 0u) << "one omitted names no comment";
    EXPECT_EQ(cells(), "2,2 0,0");
    ASSERT_EQ(nq(U"'DelComment'"), 0u);
    EXPECT_EQ(cells(), "");
}

// ---- following the cells ----------------------------------------------------------------------

struct MoveCase {
    const char* what;
    std::vector<const char32_t*> methods;
    const char* after;   // the comments, head first, row,col from 0
};
// comments on (row 3, col 1), (row 5, col 2) and the row title of row 3, from 1
const MoveCase moves[] = {
    {"deleting a row drops its comments and moves those below", {U"'DelRow' 3"}, "3,1"},
    {"undo brings the deleted ones back", {U"'DelRow' 3", U"'Undo'"}, "2,-1 2,0 4,1"},
    {"inserting at a comment's row moves it with its cell", {U"'AddRow' 3"}, "3,-1 5,1 3,0"},
    {"an insert below leaves them", {U"'AddRow' 6"}, "2,-1 4,1 2,0"},
    {"undo of an insert moves them back", {U"'AddRow' 1", U"'Undo'"}, "2,-1 4,1 2,0"},
    {"deleting a column drops its comments", {U"'DelCol' 1"}, "2,-1 4,0"},
    {"inserting a column moves those on and after it", {U"'AddCol' 2"}, "2,-1 4,2 2,0"},
    {"deleting a column moves the title comment nowhere", {U"'DelCol' 4"}, "2,-1 4,1 2,0"},
    {"a row deleted below them", {U"'DelRow' 6"}, "2,-1 4,1 2,0"},
    {"a duplicated row copies them onto the copy", {U"'DuplicateRow' 3 1"}, "0,0 0,-1 3,-1 5,1 3,0"},
};

class GridCommentMoves : public GridComments, public testing::WithParamInterface<MoveCase> {};

TEST_P(GridCommentMoves, CommentsStayOnTheirCells) {
    const MoveCase& c = GetParam();
    setslot(GSL_ROWTITLES, U"'r1' 'r2' 'r3' 'r4' 'r5' 'r6'");
    for (const char32_t* m : {U"'AddComment' 3 1 'a'", U"'AddComment' 5 2 'b'", U"'AddComment' 3 ¯1 'title'"})
        ASSERT_EQ(nq(m), 0u);
    for (const char32_t* m : c.methods) ASSERT_EQ(nq(m), 0u) << c.what;
    EXPECT_EQ(cells(), c.after);
}

INSTANTIATE_TEST_SUITE_P(All, GridCommentMoves, testing::ValuesIn(moves),
                         [](const testing::TestParamInfo<MoveCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridComments, UndoKeepsTheDeletedCommentsText) {
    ASSERT_EQ(nq(U"'AddComment' 3 2 'kept' 30 40"), 0u);
    ASSERT_EQ(nq(U"'DelRow' 3"), 0u);
    ASSERT_EQ(nq(U"'GetComment' 3 2"), 0u);
    EXPECT_TRUE(truth(U"R≡⍬"));
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    ASSERT_EQ(nq(U"'GetComment' 3 2"), 0u);
    EXPECT_TRUE(truth(U"R≡3 2 'kept' 30 40"));
}

TEST_F(GridComments, ASmallerValuesCutsOffTheCommentsBeyondIt) {
    for (const char32_t* m : {U"'AddComment' 1 1 'in'", U"'AddComment' 6 1 'row'", U"'AddComment' 1 4 'col'"})
        ASSERT_EQ(nq(m), 0u);
    run(U"'F.G'⎕WS'Values'(5 3⍴0)");
    EXPECT_EQ(cells(), "0,0");
}

TEST_F(GridComments, AWalkMayDropTheRecordItIsAt) {
    for (const char32_t* m : {U"'AddComment' 1 1 'a'", U"'AddComment' 2 1 'b'", U"'AddComment' 3 1 'c'"})
        ASSERT_EQ(nq(m), 0u);
    W* found = comment_foreach(
        g,
        [](int32_t n, W* r, void*) {
            if (int32_t(r[CMW_ROW]) == 1) grid_delcomment(n, r[CMW_COL], r[CMW_ROW]);
            return int32_t(r[CMW_ROW]) == 0;
        },
        nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(int32_t(found[CMW_ROW]), 0);
    EXPECT_EQ(cells(), "2,0 0,0");
}

}  // namespace

namespace {

// ---- placing a note ------------------------------------------------------------------------------

struct PlaceCase {
    const char* what;
    PixRect cell, client;
    int32_t yoff;
    PixRect note;
    int side;
};
// notes of 175 by 100 pixels, 20 pixels right of the cell
const PlaceCase places[] = {
    {"right of the cell when it fits", {100, 50, 150, 70}, {0, 0, 400, 300}, -20, {170, 30, 345, 130}, 0},
    {"left when it does not", {300, 50, 350, 70}, {0, 0, 400, 300}, -20, {105, 30, 280, 130}, 2},
    {"right after all when the left overflows more", {120, 50, 170, 70}, {0, 0, 300, 300}, -20, {190, 30, 365, 130}, 0},
    {"left when that overflows less", {150, 50, 200, 70}, {0, 0, 300, 300}, -20, {-45, 30, 130, 130}, 2},
    {"pushed up to end at the bottom", {100, 250, 150, 270}, {0, 0, 400, 300}, -20, {170, 200, 345, 300}, 0},
    {"never above the top", {100, 20, 150, 40}, {0, 0, 400, 80}, -20, {170, 0, 345, 100}, 0},
    {"the first row's offset opens below the top", {100, 0, 150, 20}, {0, 0, 400, 300}, 2, {170, 2, 345, 102}, 0},
    {"a cell near the top opens at its top plus 2", {100, 10, 150, 30}, {0, 0, 400, 300}, -20, {170, 12, 345, 112}, 0},
};

class GridNotePlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(GridNotePlace, TheNoteGoesBesideItsCell) {
    const PlaceCase& c = GetParam();
    PixRect out{};
    EXPECT_EQ(comment_placerect(&c.cell, &c.client, 20, c.yoff, COMMENT_WIDTH, COMMENT_HEIGHT, &out), c.side);
    EXPECT_EQ(out.left, c.note.left);
    EXPECT_EQ(out.top, c.note.top);
    EXPECT_EQ(out.right, c.note.right);
    EXPECT_EQ(out.bottom, c.note.bottom);
}

INSTANTIATE_TEST_SUITE_P(All, GridNotePlace, testing::ValuesIn(places),
                         [](const testing::TestParamInfo<PlaceCase>& i) { return casename(i.param.what, i.index); });

struct PointerCase {
    const char* what;
    int32_t notex, notey;
    int32_t x1, y1, x2, y2;
    PixRect bounds;
};
// the cell's corner at 100 100
const PointerCase pointers[] = {
    {"a note to the right", 110, 100, 109, 96, 109, 103, {100, 96, 111, 104}},
    {"a note above", 100, 50, 96, 90, 103, 90, {96, 50, 104, 101}},
    {"a note on the corner has no head", 100, 100, 100, 100, 100, 100, {100, 100, 101, 101}},
};

class GridNotePointer : public testing::TestWithParam<PointerCase> {};

TEST_P(GridNotePointer, TheArrowHeadIsTenPixelsAtTwentyDegrees) {
    const PointerCase& c = GetParam();
    NotePointer p{};
    comment_pointer(c.notex, c.notey, 100, 100, &p);
    EXPECT_EQ(p.x1, c.x1);
    EXPECT_EQ(p.y1, c.y1);
    EXPECT_EQ(p.x2, c.x2);
    EXPECT_EQ(p.y2, c.y2);
    EXPECT_EQ(p.bounds.left, c.bounds.left);
    EXPECT_EQ(p.bounds.top, c.bounds.top);
    EXPECT_EQ(p.bounds.right, c.bounds.right);
    EXPECT_EQ(p.bounds.bottom, c.bounds.bottom);
}

INSTANTIATE_TEST_SUITE_P(All, GridNotePointer, testing::ValuesIn(pointers),
                         [](const testing::TestParamInfo<PointerCase>& i) { return casename(i.param.what, i.index); });

}  // namespace
