// The session's input line: cursor moves and word moves, typing and the
// deleting keys in insert and overtype mode, cutting the tail and pasting it
// back, the 2048-character limit with its beep, sideways scrolling and the
// run the session paints.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editchar.h"
#include "editor/inputline.h"
#include "editor/jwm.h"
#include "editor/quaded.h"

namespace {

int beeps;

class EditorSessionLineBase : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        beeps = 0;
        jwm = jwm_startstate(true);
        jwmsvc = JwmWindowService{};
        jwmsvc.beep = [] { beeps++; };
        sesslineglobals = SessLineGlobals{};
        sesslinehooks = SessLineHooks{};
        editchar = EditCharState{};
        stateentry(SE_LINESTATE) = 0;
        area(0, 79);
    }
    void TearDown() override {
        pfkey_stop();
        jwm_release();
        jwmsvc = JwmWindowService{};
        jwm = jwm_startstate(false);
        edit_release(&stateentry(SE_LINESTATE));
        edit_release(&linebuf());
        EditFixture::TearDown();
    }
    static void area(int32_t first, int32_t last) {
        sessline_state()[SLS_FIRST] = first;
        sessline_state()[SLS_LAST] = last;
    }
    // The line holds text with the cursor at col.
    static void line(const std::u32string& text, int32_t col) {
        W* t = getarray(ET_WCHAR32, 1, text.size());
        kindword(t) |= KW_KEEPTYPE;
        for (size_t i = 0; i < text.size(); i++) static_cast<char32_t*>(pdata(t))[i] = text[i];
        edit_release(&linebuf());
        linebuf() = A(t);
        sessline_state()[SLS_CURSOR] = col;
    }
    static std::u32string text() { return textof(linebuf()); }
    static int32_t cursor() { return sessline_state()[SLS_CURSOR]; }
    static int32_t key(int32_t code) { return sessline_edit(0, code, 0); }
};

// ---- moves --------------------------------------------------------------------------------------

struct MoveCase {
    const char* label;
    std::u32string text;
    int32_t col, code, noprompt, to;
};
class EditorSessionLineMoves : public EditorSessionLineBase, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EditorSessionLineMoves, Column) {
    const MoveCase& c = GetParam();
    line(c.text, c.col);
    sesslineglobals.noprompt = c.noprompt;
    sesslineglobals.redraw = 2;
    EXPECT_EQ(key(c.code), c.to);
    EXPECT_EQ(cursor(), c.to);
    EXPECT_EQ(u8(text()), u8(c.text));
    EXPECT_EQ(sesslineglobals.redraw, 0);   // a move asks for no redraw
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSessionLineMoves,
    ::testing::Values(MoveCase{"ST_blank", U"         ", 2, -47, 0, 6}, MoveCase{"ST_empty", U"", 0, -47, 0, 6},
                      MoveCase{"ST_noprompt", U"   ", 2, -47, 1, 0}, MoveCase{"ST_text", U"   ab", 5, -47, 0, 3},
                      MoveCase{"LL_text", U"  x", 0, -19, 0, 2}, MoveCase{"EN", U"abc", 0, -48, 0, 3},
                      MoveCase{"RL", U"abc  ", 1, -18, 0, 5}, MoveCase{"NS", U"ab", 5, -46, 0, 6},
                      MoveCase{"NS_limit", U"", 2048, -46, 0, 2048}, MoveCase{"NB_start", U"ab", 0, -45, 0, 0},
                      MoveCase{"LC", U"ab", 2, -11, 0, 1}, MoveCase{"RW_word", U"foo bar", 0, -69, 0, 3},
                      MoveCase{"RW_blanksfirst", U"foo bar", 3, -69, 0, 7},
                      MoveCase{"RW_symbol", U"a+b", 1, -69, 0, 2},
                      MoveCase{"LW_word", U"foo bar", 7, -68, 0, 4},
                      MoveCase{"LW_blanksfirst", U"foo bar", 4, -68, 0, 0},
                      MoveCase{"LW_qualified", U"x←⎕SE.f", 7, -68, 0, 2},
                      MoveCase{"LW_symbol", U"a+b", 2, -68, 0, 1}, MoveCase{"LW_start", U"ab", 0, -68, 0, 0},
                      MoveCase{"LW_circled", U"xⒶⒷ", 3, -68, 0, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& i) { return std::string(i.param.label); });

// ---- changes ---------------------------------------------------------------------------------------

struct EditCase {
    const char* label;
    std::u32string text;
    int32_t col, code, insert;
    std::u32string after;
    int32_t to;
};
class EditorSessionLineEdits : public EditorSessionLineBase, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorSessionLineEdits, TextAndColumn) {
    const EditCase& c = GetParam();
    jwm.insert = c.insert;
    line(c.text, c.col);
    EXPECT_EQ(key(c.code), c.to);
    EXPECT_EQ(u8(text()), u8(c.after));
    EXPECT_EQ(cursor(), c.to);
    EXPECT_EQ(beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSessionLineEdits,
    ::testing::Values(EditCase{"DB_overtype", U"abcd", 2, -27, 0, U"a cd", 1},
                      EditCase{"DB_insert", U"abcd", 2, -27, 1, U"acd", 1},
                      EditCase{"DB_atstart", U"abcd", 0, -27, 1, U"abcd", 0},
                      EditCase{"DB_pastend", U"ab", 5, -27, 1, U"ab", 4},
                      EditCase{"DI", U"abcd", 1, -25, 1, U"acd", 1}, EditCase{"DI_pastend", U"ab", 4, -25, 1, U"ab", 4},
                      EditCase{"II", U"abcd", 1, -24, 0, U"a bcd", 1},
                      EditCase{"type_insert", U"abc", 1, 'x', 1, U"axbc", 2},
                      EditCase{"type_overtype", U"abc", 1, 'x', 0, U"axc", 2},
                      EditCase{"type_pads", U"abc", 10, 'x', 1, U"abc       x", 11},
                      EditCase{"DP_blank", U"abc", 1, -26, 0, U"a c", 2},
                      EditCase{"clear", U"abc def", 4, -108, 1, U"", 0},
                      EditCase{"clear_overtype", U"abc", 2, -108, 0, U"", 0},
                      EditCase{"CT", U"abcdef", 2, -21, 1, U"ab", 2},
                      EditCase{"unknown", U"abc", 1, -3, 1, U"abc", 1}),
    [](const ::testing::TestParamInfo<EditCase>& i) { return std::string(i.param.label); });

using EditorSessionLine = EditorSessionLineBase;

TEST_F(EditorSessionLine, CutThenPasteGivesBackAtMost256) {
    std::u32string long300;
    for (int i = 0; i < 300; i++) long300 += char32_t(U'a' + i % 26);
    line(U"xy" + long300, 2);
    key(-21);
    EXPECT_EQ(u8(text()), "xy");
    line(U"<>", 1);
    EXPECT_EQ(key(-22), 1);   // the cursor stays where the paste began
    EXPECT_EQ(u8(text()), u8(U"<" + long300.substr(0, 256) + U">"));
}

TEST_F(EditorSessionLine, PasteBlanksAndPadding) {
    line(U"a b", 0);
    key(-21);
    line(U"xy", 4);
    EXPECT_EQ(key(-22), 4);
    EXPECT_EQ(u8(text()), "xy  a b");
}

TEST_F(EditorSessionLine, TypingAt2048BeepsAndStopsAPlayingKey) {
    jwm_newtable();
    quaded_init();
    run(U"'abc'⎕PFKEY 2");
    ASSERT_EQ(pfkey_next(1, 2), 1);
    std::u32string full(2048, U'z');
    line(full, 2048);
    EXPECT_EQ(key('q'), 2048);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(pfkey_playing(), -1);
    EXPECT_EQ(text().size(), 2048u);
    // a full line takes nothing more in insert mode, even inside it
    EXPECT_EQ(key(-24), 2048);
    line(full, 10);
    EXPECT_EQ(key('q'), 10);
    EXPECT_EQ(beeps, 3);
    // overtype still replaces inside it
    jwm.insert = 0;
    EXPECT_EQ(key('q'), 11);
    EXPECT_EQ(text()[10], U'q');
}

TEST_F(EditorSessionLine, PasteThatWouldPassTheLimitBeeps) {
    line(U"abcdef", 0);
    key(-21);
    std::u32string nearfull(2043, U'z');
    line(nearfull, 0);
    EXPECT_EQ(key(-22), 0);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(text(), nearfull);
    line(std::u32string(2041, U'z'), 0);
    key(-22);
    EXPECT_EQ(text().size(), 2047u);
}

TEST_F(EditorSessionLine, RightScrollNeverPassesTheLastCharacter) {
    line(std::u32string(200, U'x'), 0);
    key(-14);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 79);
    EXPECT_EQ(cursor(), 80);
    key(-14);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 120);
    EXPECT_EQ(cursor(), 160);
    key(-14);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 120);
    EXPECT_EQ(cursor(), 199);
    key(-15);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 41);
    EXPECT_EQ(cursor(), 120);
    key(-15);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 0);
    EXPECT_EQ(cursor(), 79);
}

TEST_F(EditorSessionLine, TheCursorIsKeptInView) {
    line(std::u32string(300, U'x'), 0);
    sessline_setcursor(100, 0);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 21);
    EXPECT_EQ(sesslineglobals.redraw, 2);
    sesslineglobals.redraw = 0;
    sessline_setcursor(90, 0);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 21);
    EXPECT_EQ(sesslineglobals.redraw, 0);
    sessline_setcursor(5, 0);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 5);
    // the offset is left out of account
    sessline_setcursor(110, 20);
    EXPECT_EQ(sessline_state()[SLS_ORIGIN], 11);
}

TEST_F(EditorSessionLine, AMarkedLineIsRedrawnWholeAtItsFirstChange) {
    line(U"abc", 3);
    sessline_state()[SLS_MARKED] = 1;
    sessline_state()[SLS_MARKEDCLASS] = 7;
    sessline_state()[SLS_NORMALCLASS] = 3;
    char32_t run[4];
    EXPECT_EQ(sessline_paintrun(0, 4, run), 7);
    key('d');
    EXPECT_EQ(sesslineglobals.redraw, 2);
    EXPECT_EQ(sessline_state()[SLS_MARKED], 0);
    EXPECT_EQ(sessline_paintrun(0, 4, run), 3);
    EXPECT_EQ(std::u32string(run, 4), U"abcd");
}

TEST_F(EditorSessionLine, PaintRunFromTheOrigin) {
    line(U"abcdef", 0);
    sessline_state()[SLS_ORIGIN] = 2;
    char32_t run[6];
    sessline_paintrun(1, 6, run);
    EXPECT_EQ(std::u32string(run, 6), U"def   ");
}

TEST_F(EditorSessionLine, ASelectionIsDeletedOrReplacedFirst) {
    static std::vector<std::string> asked;
    asked.clear();
    sesslinehooks.hasselection = [](W) { return int32_t(1); };
    sesslinehooks.deleteselection = [](W) {
        asked.push_back("delete");
        return int32_t(1);
    };
    sesslinehooks.replaceselection = [](W) {
        asked.push_back(sesslineglobals.replacing ? "replace" : "replace?");
        sesslinehooks.hasselection = nullptr;
    };
    line(U"abc", 3);
    EXPECT_EQ(key(-27), 1);
    EXPECT_EQ(u8(text()), "abc");
    EXPECT_EQ(key('x'), 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"delete", "replace"}));
    EXPECT_EQ(sesslineglobals.replacing, 0);
    EXPECT_EQ(u8(text()), "axbc");
}

}  // namespace
