// Locked rows and columns: LockRows' and LockColumns' argument forms and
// errors, the display maps that follow every change, and how scrolling,
// inserts, deletes and shape changes move the locked lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridlock.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"

namespace {

class GridLock : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        setslot(GSL_VALUES, U"20 6⍴0");
        run(U"Z←0");
    }
    // LockRows (or LockColumns) with the value of an expression, lock flag
    // lock: the error, and the result in Z.
    uint32_t lock(const std::u32string& list, bool cols = false, bool lock = true) {
        ProtectedLocal arg;
        protpush(&arg, si_ref(A(value(list))));
        W result = 0;
        uint32_t e = apl_catch([&] { grid_lock(g, cols, lock, &arg.pocket, &result); });
        protdrop(&arg);
        if (!e) keep(result);
        return e;
    }
    // Z becomes a value made natively.
    static void keep(W v) {
        char16_t name = u'Z';
        W* node = find_symbol(&name, 1, ET_WCHAR16, nullptr, nullptr);
        ASSERT_NE(node, nullptr);
        if (isref(node[SYM_VALUE])) _relpref(&node[SYM_VALUE]);
        node[SYM_VALUE] = v;
    }
    int64_t toreal(int64_t pos, bool cols = false) {
        grid_toreal(g, &pos, cols);
        return pos;
    }
    int64_t todisplay(int64_t index, bool cols = false) {
        grid_todisplay(g, &index, cols);
        return index;
    }
    // The line shown at each display position, for lines lines.
    std::vector<int64_t> shown(int64_t lines, bool cols = false) {
        std::vector<int64_t> s;
        for (int64_t p = 0; p < lines; p++) s.push_back(toreal(p, cols));
        return s;
    }
    // Whether the two conversions are inverse over every line of an axis, and
    // every line is shown exactly once.
    ::testing::AssertionResult inverse(bool cols) {
        int64_t rows, columns;
        grid_shape(g, &rows, &columns);
        int64_t lines = cols ? columns : rows;
        std::vector<int> seen(size_t(lines), 0);
        for (int64_t i = 0; i < lines; i++) {
            int64_t d = todisplay(i, cols), back = toreal(d, cols);
            if (back != i) return ::testing::AssertionFailure() << "line " << i << " shown at " << d << " reads back " << back;
            int64_t r = toreal(i, cols);
            if (r < 0 || r >= lines) return ::testing::AssertionFailure() << "position " << i << " shows line " << r;
            seen[size_t(r)]++;
        }
        for (int64_t i = 0; i < lines; i++)
            if (seen[size_t(i)] != 1) return ::testing::AssertionFailure() << "line " << i << " shown " << seen[size_t(i)] << " times";
        return ::testing::AssertionSuccess();
    }
};

struct FormCase {
    const char* what;
    const char32_t* list;
    int io;
    const char32_t* table;   // the result
    int64_t first;           // the row shown at the top
};
const FormCase forms[] = {
    {"one row locked where it is", U"3", 1, U"2 1⍴3 3", 0},
    {"rows and positions", U"2 1⍴10 1", 1, U"2 1⍴10 1", 9},
    {"a later pair takes the earlier pair's position", U"2 2⍴3 5 1 1", 1, U"2 1⍴5 1", 4},
    {"a vector of rows each where it is", U"4 7", 1, U"2 2⍴4 7 4 7", 0},
    {"origin 0", U"2 1⍴10 0", 0, U"2 1⍴10 0", 10},
    {"rows outside the grid are skipped", U"0 21 5", 1, U"2 1⍴5 5", 0},
    {"a position beyond the rows is skipped", U"2 2⍴3 4 21 1", 1, U"2 1⍴4 1", 3},
    {"position 0 in origin 1 keeps the row where it is", U"2 1⍴6 0", 1, U"2 1⍴6 6", 0},
    {"an empty list locks nothing", U"⍬", 1, U"2 0⍴0", 0},
};

class GridLockForms : public GridLock, public testing::WithParamInterface<FormCase> {};

TEST_P(GridLockForms, LockRowsReadsItsListAndAnswersTheLockTable) {
    const FormCase& c = GetParam();
    run(U"⎕IO←" + std::u32string(1, char32_t(U'0' + c.io)));
    ASSERT_EQ(lock(c.list), 0u);
    EXPECT_TRUE(truth(U"Z≡" + std::u32string(c.table))) << c.what;
    EXPECT_EQ(toreal(0), c.first) << c.what;
    EXPECT_TRUE(inverse(false)) << c.what;
    EXPECT_EQ(grid_lockcount(g, true), 0) << "columns are apart";
}

INSTANTIATE_TEST_SUITE_P(All, GridLockForms, testing::ValuesIn(forms),
                         [](const testing::TestParamInfo<FormCase>& i) { return casename(i.param.what, i.index); });

struct ErrorCase {
    const char* what;
    const char32_t* list;
    uint32_t error;
};
const ErrorCase errors[] = {
    {"rank 3", U"2 1 1⍴3 1", ERR_RANK},
    {"a matrix of three rows", U"3 1⍴3 1 1", ERR_LENGTH},
    {"a matrix of one row", U"1 2⍴3 4", ERR_LENGTH},
    {"text", U"'ab'", ERR_DOMAIN},
    {"a number that is no whole number", U"3 2.5", ERR_DOMAIN},
    {"a nested list", U"(1 2)(3 4)", ERR_DOMAIN},
};

class GridLockErrors : public GridLock, public testing::WithParamInterface<ErrorCase> {};

TEST_P(GridLockErrors, ABadListChangesNothing) {
    const ErrorCase& c = GetParam();
    ASSERT_EQ(lock(U"2 1⍴8 2"), 0u);
    EXPECT_EQ(lock(c.list), c.error) << c.what;
    EXPECT_EQ(grid_lockcount(g, false), 1) << c.what;
    EXPECT_EQ(toreal(1), 7) << c.what;
}

INSTANTIATE_TEST_SUITE_P(All, GridLockErrors, testing::ValuesIn(errors),
                         [](const testing::TestParamInfo<ErrorCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridLock, NoListIsRefusedForTheMethodToSignal) {
    ProtectedLocal none;
    protpush(&none);
    W result = 0;
    EXPECT_FALSE(grid_lock(g, false, true, &none.pocket, &result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(grid_slot(g, GSL_LOCKS), nullptr) << "no list made";
    protdrop(&none);
}

TEST_F(GridLock, ALockedRowStaysFirstOnTheScreenWhenScrolled) {
    ASSERT_EQ(lock(U"2 1⍴10 1"), 0u);
    EXPECT_EQ(grid_scrolllocks(g, 0, 5), 3);
    // the new top row, position 5, shows row 10 (index 9)
    EXPECT_EQ(toreal(5), 9);
    EXPECT_TRUE(truth(U"Z≡2 1⍴10 1")) << "the answer given is not changed after";
    W t = grid_locktable(g, false);
    keep(t);
    EXPECT_TRUE(truth(U"Z≡2 1⍴10 6"));
    EXPECT_EQ(toreal(0), 0) << "the rows above the top row are the others in order";
    EXPECT_EQ(toreal(4), 4);
    EXPECT_EQ(toreal(6), 5);
    EXPECT_TRUE(inverse(false));
    // scrolling back up leaves it where it started, never above the top
    grid_scrolllocks(g, 0, -9);
    EXPECT_EQ(toreal(0), 9);
}

TEST_F(GridLock, ScrolledLockedLinesKeepTheirOrder) {
    ASSERT_EQ(lock(U"2 3⍴2 4 6 1 2 3", true), 0u);
    grid_scrolllocks(g, 10, 0);
    // six columns: each is held below room for the locked columns after it
    EXPECT_EQ(shown(6, true), (std::vector<int64_t>{0, 2, 4, 1, 3, 5}));
    grid_scrolllocks(g, -10, 0);
    EXPECT_EQ(shown(6, true), (std::vector<int64_t>{1, 3, 5, 0, 2, 4}));
    EXPECT_TRUE(inverse(true));
}

TEST_F(GridLock, LockedLinesPushedToOnePlaceKeepTheirOrder) {
    // rows 5 and 8 shown at 10 and 9 (out of order); scrolled far down, both
    // are held at 18, and the one of smaller index is shown first
    ASSERT_EQ(lock(U"2 2⍴5 8 10 9"), 0u);
    grid_scrolllocks(g, 0, 10);
    std::vector<int64_t> expected{0, 1, 2, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 4, 7};
    EXPECT_EQ(shown(20), expected);
    EXPECT_EQ(todisplay(4), 18);
    EXPECT_EQ(todisplay(7), 19);
    EXPECT_EQ(todisplay(8), 6);
    EXPECT_TRUE(inverse(false));
}

TEST_F(GridLock, UnlockingAVectorUnlocksEveryLine) {
    ASSERT_EQ(lock(U"2 3⍴3 5 9 1 2 3"), 0u);
    ASSERT_EQ(lock(U"3 9", false, false), 0u);
    EXPECT_TRUE(truth(U"Z≡2 1⍴5 2"));
    ASSERT_EQ(lock(U"2 1⍴5 1", false, false), 0u) << "a matrix's first row names the lines";
    EXPECT_TRUE(truth(U"Z≡2 0⍴0"));
    EXPECT_TRUE(inverse(false));
}

TEST_F(GridLock, DeletingALockedRowDropsItsEntryAndInsertingAboveMovesIt) {
    ASSERT_EQ(lock(U"2 2⍴5 9 1 2"), 0u);   // rows 4 and 8 (0-based)
    setslot(GSL_VALUES, U"19 6⍴0");
    grid_lockshift(g, false, 4, false);
    W t = grid_locktable(g, false);
    keep(t);
    EXPECT_TRUE(truth(U"Z≡2 1⍴8 2")) << "row 9 is row 8 now";
    EXPECT_TRUE(inverse(false));
    setslot(GSL_VALUES, U"20 6⍴0");
    grid_lockshift(g, true, 2, false);
    keep(grid_locktable(g, false));
    EXPECT_TRUE(truth(U"Z≡2 1⍴9 2"));
    grid_lockshift(g, true, 8, false);
    keep(grid_locktable(g, false));
    EXPECT_TRUE(truth(U"Z≡2 1⍴10 2")) << "an insert at the locked row moves it down";
}

TEST_F(GridLock, ALockAtTheLastPositionMovesUpWhenTheLastRowGoes) {
    ASSERT_EQ(lock(U"2 1⍴2 20"), 0u);
    setslot(GSL_VALUES, U"19 6⍴0");
    grid_lockshift(g, false, 19, false);
    keep(grid_locktable(g, false));
    EXPECT_TRUE(truth(U"Z≡2 1⍴2 19"));
    EXPECT_TRUE(inverse(false));
}

TEST_F(GridLock, AShapeChangeTrimsTheEntriesAndTheMapFollows) {
    ASSERT_EQ(lock(U"2 3⍴3 15 12 18 1 2"), 0u);
    EXPECT_EQ(toreal(0), 14);
    setslot(GSL_VALUES, U"13 6⍴0");
    grid_locktrim(g);
    keep(grid_locktable(g, false));
    // row 15 went; row 3's place beyond the rows became its own
    EXPECT_TRUE(truth(U"Z≡2 2⍴12 3 2 3"));
    EXPECT_EQ(shown(13)[1], 11);
    EXPECT_TRUE(inverse(false));
}

TEST_F(GridLock, TheFirstFreePositionSkipsThoseHeld) {
    EXPECT_EQ(grid_firstfree(g, 2, false, false), 2) << "no locks";
    ASSERT_EQ(lock(U"2 3⍴6 4 3 3 4 5"), 0u);   // positions 2 3 4 hold rows 5 3 2
    EXPECT_EQ(grid_firstfree(g, 2, false, false), 5);
    EXPECT_EQ(grid_firstfree(g, 2, false, true), 3) << "row 3 is at its own place";
    EXPECT_EQ(grid_firstfree(g, 0, false, false), 0);
    EXPECT_TRUE(grid_lockedaway(g, 5, false));
    EXPECT_FALSE(grid_lockedaway(g, 3, false));
    EXPECT_FALSE(grid_lockedaway(g, 0, false));
}

TEST_F(GridLock, ADuplicatedLockedLineIsLockedInItsOwnPlace) {
    ASSERT_EQ(lock(U"2 1⍴4 1", true), 0u);
    grid_lockcopy(g, 3, 5, true);
    grid_lockcopy(g, 1, 2, true);
    keep(grid_locktable(g, true));
    EXPECT_TRUE(truth(U"Z≡2 2⍴4 6 1 6"));
}

TEST_F(GridLock, MapsCachedForAnotherShapeAreMadeAgain) {
    // a map cached while Values had 20 rows, then Values replaced with no
    // change to the lock list (as a workspace saved with its cache reloads)
    ASSERT_EQ(lock(U"2 1⍴3 1"), 0u);   // ⎕IO 1: line 2 shown first
    EXPECT_EQ(todisplay(2), 0);
    setslot(GSL_VALUES, U"40 6⍴0");
    EXPECT_EQ(todisplay(39), 39);
    EXPECT_EQ(toreal(39), 39);
    EXPECT_EQ(todisplay(0), 1);
    EXPECT_TRUE(inverse(false));
    setslot(GSL_VALUES, U"5 6⍴0");
    EXPECT_EQ(todisplay(2), 0);
    EXPECT_EQ(todisplay(4), 4);
    EXPECT_TRUE(inverse(false));
}

TEST_F(GridLock, IndicesOutsideTheLinesStayAsTheyAre) {
    ASSERT_EQ(lock(U"2 1⍴5 1"), 0u);
    for (int64_t i : {-1, 20, 21, 1000000}) {
        EXPECT_EQ(todisplay(i), i) << i;
        EXPECT_EQ(toreal(i), i) << i;
    }
}

// Changes after each of which the two conversions must be inverse over
// both axes and every line shown once: locks, a scroll, inserts, deletes, a
// smaller Values and the scroll back.
struct ChangeCase {
    const char* what;
    std::vector<const char32_t*> rows, cols;   // LockRows and LockColumns lists, one at a time
    const char32_t* hidden;                    // RowHiddenDepth, or null
    int64_t scroll;                            // rows and columns scrolled after the locks
};
const ChangeCase changes[] = {
    {"a row locked at its own place after another placed before it", {U"4", U"2 1⍴10 2"}, {}, nullptr, 0},
    {"three rows locked at the top", {U"2 3⍴18 19 20 1 2 3"}, {}, nullptr, 0},
    {"locks given in descending position", {U"2 1⍴5 4", U"2 1⍴9 3", U"2 1⍴1 2"}, {}, nullptr, 0},
    {"rows and columns together", {U"2 1⍴7 1"}, {U"2 2⍴6 5 1 2"}, nullptr, 3},
    {"locked rows among rows the tree hides", {U"2 2⍴3 12 1 2"}, {}, U"0 0 1 1 0 1 0 0 1 1 1 0 0 0 0 0 0 0 0 0", 4},
    {"the last row locked first, then scrolled far", {U"2 1⍴20 1"}, {U"6"}, nullptr, 30},
    {"scrolled back past the top", {U"2 2⍴2 17 3 4"}, {U"2 1⍴1 6"}, nullptr, -12},
    {"locks out of order that meet when scrolled", {U"2 2⍴5 8 10 9"}, {}, nullptr, 10},
};

class GridLockChanges : public GridLock, public testing::WithParamInterface<ChangeCase> {};

TEST_P(GridLockChanges, TheConversionsStayInverseAfterEveryChange) {
    const ChangeCase& c = GetParam();
    if (c.hidden) setslot(GSL_ROWHIDDENDEPTH, c.hidden);
    auto both = [&](const char* after) {
        EXPECT_TRUE(inverse(false)) << c.what << ", rows after " << after;
        EXPECT_TRUE(inverse(true)) << c.what << ", columns after " << after;
    };
    for (const char32_t* l : c.rows) {
        ASSERT_EQ(lock(l), 0u);
        both("a LockRows");
    }
    for (const char32_t* l : c.cols) {
        ASSERT_EQ(lock(l, true), 0u);
        both("a LockColumns");
    }
    grid_scrolllocks(g, c.scroll, c.scroll);
    both("scrolling");
    setslot(GSL_VALUES, U"21 7⍴0");
    grid_lockshift(g, true, 0, false);
    grid_lockshift(g, true, 3, true);
    both("inserts");
    setslot(GSL_VALUES, U"20 6⍴0");
    grid_lockshift(g, false, 5, false);
    grid_lockshift(g, false, 0, true);
    both("deletes");
    setslot(GSL_VALUES, U"9 4⍴0");
    grid_locktrim(g);
    both("a smaller Values");
    grid_scrolllocks(g, -c.scroll, -c.scroll);
    both("scrolling back");
}

INSTANTIATE_TEST_SUITE_P(All, GridLockChanges, testing::ValuesIn(changes),
                         [](const testing::TestParamInfo<ChangeCase>& i) { return casename(i.param.what, i.index); });

}  // namespace
