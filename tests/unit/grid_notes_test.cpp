// The records behind a Grid's comment notes on a grid made without a
// window, its note windows played by stand-ins that log what they are asked
// to do: ShowComment's temporary text and size last until HideComment, the
// display text a note shows, an open note refreshed by AddComment, closed
// with its deleted row and opened again by the undo, ClickComment raising
// the note, and the checks of the note methods.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "grid/gridcomments.h"
#include "grid/gridmodel.h"
#include "gridfixture.h"
#include "memory/memory.h"
#include "state/aplerror.h"

namespace {

// What the stand-in window side was asked, as "open r,c" and the like (cells from 0).
std::vector<std::string> asked;

std::string cellword(int64_t col, int64_t row) { return std::to_string(row) + "," + std::to_string(col); }

class GridNoteRecords : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        run(U"'F.G'⎕WS'Values'(6 4⍴⍳24)");
        asked.clear();
        gridnotes = GridNoteOps{
            [](int32_t n, int64_t col, int64_t row) {
                asked.push_back("open " + cellword(col, row));
                comment_find(n, col, row)[CMW_WINDOW] = 1;   // a note window stands open
            },
            [](int32_t n, int64_t col, int64_t row) {
                asked.push_back((comment_bulk ? "close (all) " : "close ") + cellword(col, row));
                comment_find(n, col, row)[CMW_WINDOW] = 0;
            },
            [](int32_t, int64_t col, int64_t row) { asked.push_back("refresh " + cellword(col, row)); },
            [](int32_t, int64_t col, int64_t row, bool redraw) {
                asked.push_back((redraw ? "raise " : "raise quietly ") + cellword(col, row));
                return true;
            },
            [](int32_t, int64_t col, int64_t row) { asked.push_back("stay " + cellword(col, row)); },
            [](int32_t, int64_t col, int64_t row) { asked.push_back("mark " + cellword(col, row)); },
            [](int32_t) { asked.push_back("follow"); },
            [](int32_t) { asked.push_back("update"); },
        };
    }
    void TearDown() override {
        gridnotes = {};
        GridFixture::TearDown();
    }
    static uint32_t nq(const std::u32string& args) { return runquiet((U"R←2⎕NQ'F.G' " + args).c_str()); }
    // The display text of (col, row) as UTF-16 with its terminating 0; "(none)" for none.
    std::u16string display(int64_t col, int64_t row) {
        W* r = comment_find(g, col, row);
        if (!r || !isref(r[CMW_DISPLAY])) return u"(none)";
        W* t = P(r[CMW_DISPLAY]);
        const auto* c = static_cast<const char16_t*>(pdata(t));
        return std::u16string(c, c + pocketcount(t));
    }
    static std::string all() {
        std::string s;
        for (const std::string& a : asked) s += (s.empty() ? "" : "; ") + a;
        return s;
    }
};

TEST_F(GridNoteRecords, ATemporaryTextAndSizeLastUntilHideComment) {
    ASSERT_EQ(nq(U"'AddComment' 2 3 'note' 40 90"), 0u);
    asked.clear();
    ASSERT_EQ(nq(U"'ShowComment' 2 3 'other' 50 80"), 0u);
    EXPECT_EQ(all(), "open 1,2");
    EXPECT_EQ(display(2, 1), std::u16string(u"other\0", 6)) << "the note shows the text given";
    W* r = comment_find(g, 2, 1);
    EXPECT_EQ(int32_t(r[CMW_WIDTH]), 80);
    EXPECT_EQ(int32_t(r[CMW_HEIGHT]), 50);
    EXPECT_FALSE(r[CMW_FLAGS] & CMF_TRANSIENT) << "no transient flag given: the note stays";
    ASSERT_EQ(nq(U"'GetComment' 2 3"), 0u);
    EXPECT_TRUE(holds(value(U"R"), U"2 3 'note' 40 90")) << "GetComment keeps to the comment's own";
    ASSERT_EQ(nq(U"'ShowComment' 2 3 '' 60"), 0u) << "shown again while open";
    EXPECT_EQ(all(), "open 1,2; refresh 1,2");
    ASSERT_EQ(nq(U"'GetComment' 2 3"), 0u);
    EXPECT_TRUE(holds(value(U"R"), U"2 3 'note' 40 90")) << "the size saved first is still the comment's";
    ASSERT_EQ(nq(U"'HideComment' 2 3"), 0u);
    r = comment_find(g, 2, 1);
    EXPECT_EQ(int32_t(r[CMW_WIDTH]), 90) << "its own size again";
    EXPECT_EQ(int32_t(r[CMW_HEIGHT]), 40);
    EXPECT_FALSE(r[CMW_FLAGS] & CMF_TEMP);
    ASSERT_EQ(nq(U"'ShowComment' 2 3 '' ¯1 ¯1 1"), 0u);
    EXPECT_EQ(display(2, 1), std::u16string(u"note\0", 5)) << "then its own text";
    EXPECT_TRUE(comment_find(g, 2, 1)[CMW_FLAGS] & CMF_TRANSIENT);
}

struct TextCase {
    const char* what;
    const char32_t* text;
    std::u16string shown;
};

const TextCase texts[] = {
    {"a vector", U"'one line'", std::u16string(u"one line\0", 9)},
    {"a matrix", U"(2 5⍴'line1line2')", std::u16string(u"line1\r\nline2\0", 13)},
    {"a vector of texts", U"('ab' 'cd' 'e')", std::u16string(u"ab\r\ncd\r\ne\0", 10)},
    {"numbers show no text", U"(1 2 3)", std::u16string(u"\0", 1)},
};

class GridNoteTexts : public GridNoteRecords, public testing::WithParamInterface<TextCase> {};

TEST_P(GridNoteTexts, BecomeTheNotesDisplayText) {
    ASSERT_EQ(nq(U"'AddComment' 1 1 " + std::u32string(GetParam().text)), 0u);
    ASSERT_EQ(nq(U"'ShowComment' 1 1"), 0u);
    EXPECT_EQ(display(0, 0), GetParam().shown);
    EXPECT_EQ(all(), "mark 0,0; open 0,0");
}

INSTANTIATE_TEST_SUITE_P(All, GridNoteTexts, testing::ValuesIn(texts),
                         [](const testing::TestParamInfo<TextCase>& i) { return casename(i.param.what, i.index); });

TEST_F(GridNoteRecords, AddCommentRefreshesAnOpenNote) {
    ASSERT_EQ(nq(U"'AddComment' 2 3 'old'"), 0u);
    ASSERT_EQ(nq(U"'ShowComment' 2 3"), 0u);
    asked.clear();
    ASSERT_EQ(nq(U"'AddComment' 2 3 'new'"), 0u);
    EXPECT_EQ(all(), "refresh 1,2; mark 1,2");
    EXPECT_EQ(display(2, 1), std::u16string(u"new\0", 4));
}

TEST_F(GridNoteRecords, NotesOfACellWithoutACommentDoNothing) {
    ASSERT_EQ(nq(U"'AddComment' 2 3 'note'"), 0u);
    asked.clear();
    const struct {
        const char* what;
        const char32_t* method;
    } rows[] = {
        {"show", U"'ShowComment' 1 1 'x'"},
        {"hide", U"'HideComment' 1 1"},
        {"click", U"'ClickComment' 1 1 1 0"},
        {"hide a closed note", U"'HideComment' 2 3"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(nq(r.method), 0u) << r.what;
        EXPECT_EQ(all(), "") << r.what;
    }
}

TEST_F(GridNoteRecords, DeletingCommentsClosesTheirNotesAndRepaintsTheirMarks) {
    for (const char32_t* m : {U"'AddComment' 1 1 'a'", U"'AddComment' 2 2 'b'", U"'ShowComment' 2 2"})
        ASSERT_EQ(nq(m), 0u);
    asked.clear();
    ASSERT_EQ(nq(U"'DelComment' 2 2"), 0u);
    EXPECT_EQ(all(), "close 1,1; mark 1,1");
    ASSERT_EQ(nq(U"'ShowComment' 1 1"), 0u);
    asked.clear();
    ASSERT_EQ(nq(U"'DelComment'"), 0u);
    EXPECT_EQ(all(), "close (all) 0,0; mark 0,0; update") << "the grid brought up to date once, at the end";
    EXPECT_EQ(grid_slot(g, GSL_COMMENTS), nullptr);
}

TEST_F(GridNoteRecords, ADeletedRowsOpenNoteComesBackOpenWithTheUndo) {
    for (const char32_t* m : {U"'AddComment' 3 2 'gone'", U"'AddComment' 5 1 'below'", U"'ShowComment' 3 2"})
        ASSERT_EQ(nq(m), 0u);
    asked.clear();
    ASSERT_EQ(nq(U"'DelRow' 3"), 0u);
    EXPECT_EQ(all(), "close 2,1; follow") << "closed with its row, the others placed again";
    EXPECT_EQ(comment_find(g, 1, 2), nullptr);
    EXPECT_NE(comment_find(g, 0, 3), nullptr) << "the comment of row 5 moved to row 4";
    asked.clear();
    ASSERT_EQ(nq(U"'Undo'"), 0u);
    ASSERT_NE(comment_find(g, 1, 2), nullptr);
    EXPECT_NE(all().find("open 2,1"), std::string::npos) << all();
    EXPECT_FALSE(comment_find(g, 1, 2)[CMW_FLAGS] & CMF_REOPEN);
}

TEST_F(GridNoteRecords, HidingEveryNoteUpdatesTheGridOnceAtTheEnd) {
    for (const char32_t* m : {U"'AddComment' 1 1 'a'", U"'AddComment' 2 2 'b'", U"'AddComment' 3 3 'c'",
                              U"'ShowComment' 1 1", U"'ShowComment' 3 3"})
        ASSERT_EQ(nq(m), 0u);
    asked.clear();
    ASSERT_EQ(nq(U"'HideComment'"), 0u);
    EXPECT_EQ(all(), "close (all) 2,2; close (all) 0,0; update") << "the open ones, head first";
    EXPECT_EQ(comment_bulk, 0);
}

TEST_F(GridNoteRecords, ClickCommentRaisesTheNote) {
    ASSERT_EQ(nq(U"'AddComment' 2 3 'note'"), 0u);
    asked.clear();
    ASSERT_EQ(nq(U"'ClickComment' 2 3 1 0"), 0u);
    EXPECT_EQ(all(), "raise 1,2");
}

TEST_F(GridNoteRecords, RaisingMovesTheRecordToTheHead) {
    for (const char32_t* m : {U"'AddComment' 1 1 'a'", U"'AddComment' 2 2 'b'"}) ASSERT_EQ(nq(m), 0u);
    EXPECT_TRUE(comment_tohead(g, 0, 0));
    EXPECT_FALSE(comment_tohead(g, 0, 0)) << "already at the head";
    EXPECT_EQ(int32_t(P(grid_obj(g)[GSL_COMMENTS])[CMW_ROW]), 0);
}

struct NoteCheck {
    const char* what;
    const char32_t* method;
    uint32_t error;
    const char* asked;   // of the window side
};

const NoteCheck checks[] = {
    {"ShowComment on a row past the grid", U"'ShowComment' 7 1", ERR_DOMAIN, ""},
    {"ShowComment with a row omitted", U"'ShowComment' ¯2 1", ERR_DOMAIN, ""},
    {"ShowComment with nothing", U"'ShowComment'", ERR_DOMAIN, ""},
    {"ClickComment with a column omitted", U"'ClickComment' 1 ¯2", ERR_DOMAIN, ""},
    {"HideComment on a column past the grid", U"'HideComment' 1 5", ERR_DOMAIN, ""},
    {"HideComment with both omitted", U"'HideComment' ¯2 ¯2", 0, "update"},
    {"HideComment with one omitted", U"'HideComment' 1 ¯2", 0, ""},
    {"ShowComment on a column title", U"'ShowComment' ¯1 2", 0, ""},
};

class GridNoteChecks : public GridNoteRecords, public testing::WithParamInterface<NoteCheck> {};

TEST_P(GridNoteChecks, AreTheOtherCommentMethodsChecks) {
    EXPECT_EQ(nq(GetParam().method), GetParam().error);
    EXPECT_EQ(all(), GetParam().asked);
}

INSTANTIATE_TEST_SUITE_P(All, GridNoteChecks, testing::ValuesIn(checks),
                         [](const testing::TestParamInfo<NoteCheck>& i) { return casename(i.param.what, i.index); });

}  // namespace
