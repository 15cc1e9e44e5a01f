// TL: the name under the cursor made local in the function's header, or no
// longer local; every refusal a beep with the text unchanged.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editcomment.h"
#include "editor/editlocal.h"
#include "editor/jwm.h"
#include "session/selrec.h"

namespace {

int beeps;

class EditorLocal : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        savedhooks = editlinehooks;
        beeps = 0;
        jwmsvc.beep = [] { beeps++; };
    }
    void TearDown() override {
        jwmsvc.beep = nullptr;
        editlinehooks = savedhooks;
        EditFixture::TearDown();
    }
    EditLineHooks savedhooks{};
    std::string shown() {
        jedit_linein(ref());
        return joined(texts());
    }
};

struct LocalCase {
    const char* what;
    std::vector<std::u32string> before;
    W line, col;
    std::vector<std::u32string> after;   // empty: a beep
    W tocol;
};
const LocalCase localcases[] = {
    {"added before the header's comment", {U"r←f y;a ⍝c", U"b←1"}, 1, 0, {U"r←f y;a;b ⍝c", U"b←1"}, 0},
    {"added at the end", {U"r←f y", U"b←1"}, 1, 1, {U"r←f y;b", U"b←1"}, 1},
    {"added after the code, not the blanks", {U"r←f y   ⍝c", U"b←1"}, 1, 0, {U"r←f y;b   ⍝c", U"b←1"}, 0},
    {"removed with its semicolon", {U"r←f y;a;b", U"a←1"}, 1, 0, {U"r←f y;b", U"a←1"}, 0},
    {"removed with the blanks before it", {U"r←f y; a;b", U"a←1"}, 1, 0, {U"r←f y;b", U"a←1"}, 0},
    {"removed from a continuation line", {U"r←f y;a", U";c", U"c←1"}, 2, 0, {U"r←f y;a", U"", U"c←1"}, 0},
    {"continuation past comments and blank lines", {U"r←f y", U"⍝ x", U"", U"  ;c;d", U"c←1"}, 4, 0,
     {U"r←f y", U"⍝ x", U"", U"  ;d", U"c←1"}, 0},
    {"added to the last continuation line", {U"r←f y;a", U" ;c ⍝x", U"d←1"}, 2, 0,
     {U"r←f y;a", U" ;c;d ⍝x", U"d←1"}, 0},
    {"a system variable, case folded", {U"r←f y;⎕IO", U"⎕io←0"}, 1, 1, {U"r←f y", U"⎕io←0"}, 1},
    {"a system variable added", {U"r←f y", U"⎕ML←1"}, 1, 0, {U"r←f y;⎕ML", U"⎕ML←1"}, 0},
    {"the cursor goes to the removal point", {U"r←f y;a ⍝c"}, 0, 6, {U"r←f y ⍝c"}, 5},
    {"the cursor moves right of an insertion", {U"r←f y ⍝ a"}, 0, 8, {U"r←f y;a ⍝ a"}, 10},
    {"a name between the cursor and a blank", {U"r←f y", U"xy+1"}, 1, 2, {U"r←f y;xy", U"xy+1"}, 2},
    {"the right argument beeps", {U"r←f y;a", U"y←1"}, 1, 0, {}, 0},
    {"the result beeps", {U"r←f y;a", U"r←1"}, 1, 0, {}, 0},
    {"⎕SE beeps", {U"r←f y", U"⎕SE.x←1"}, 1, 1, {}, 0},
    {"⎕DMX beeps", {U"r←f y", U"⎕dmx"}, 1, 1, {}, 0},
    {"a system function beeps", {U"r←f y", U"⎕NL 2"}, 1, 1, {}, 0},
    {"no name at the cursor beeps", {U"r←f y", U"  1+2"}, 1, 0, {}, 0},
    {"a text without a header beeps", {U"1+2", U"b←1"}, 1, 0, {}, 0},
    {"a header it cannot change beeps", {U"r←f y;a[1]", U"b←1"}, 1, 0, {}, 0},
};
class EditorLocalToggle : public EditorLocal, public testing::WithParamInterface<LocalCase> {};

TEST_P(EditorLocalToggle, ChangesTheListOfLocals) {
    const LocalCase& c = GetParam();
    settexts(c.before);
    cursor(c.line, c.col);
    jedit_togglelocal(ref());
    if (c.after.empty()) {
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(shown(), joined(c.before));
        EXPECT_EQ(E()->undo, 0) << "a refusal leaves no undo step";
        return;
    }
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(shown(), joined(c.after));
    EXPECT_EQ(E()->curline, c.line);
    EXPECT_EQ(E()->curcol, c.tocol);
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(shown(), joined(c.before)) << "one BK";
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorLocalToggle, testing::ValuesIn(localcases),
                         [](const testing::TestParamInfo<LocalCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorLocal, TogglingTwiceGivesTheHeaderBack) {
    settexts({U"r←f y;a ⍝c", U"b←1"});
    cursor(1, 0);
    jedit_togglelocal(ref());
    EXPECT_EQ(shown(), joined({U"r←f y;a;b ⍝c", U"b←1"}));
    jedit_togglelocal(ref());
    EXPECT_EQ(shown(), joined({U"r←f y;a ⍝c", U"b←1"}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(EditorLocal, OnlyAWritableFunctionOrScript) {
    settexts({U"r←f y", U"b←1"});
    cursor(1, 0);
    E()->readonly = ER_DISPLAY;
    jedit_togglelocal(ref());
    E()->readonly = 0;
    E()->edittype = EDT_CHARARRAY;
    jedit_togglelocal(ref());
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(shown(), joined({U"r←f y", U"b←1"}));
}

TEST_F(EditorLocal, InAScriptTheHeaderOfTheMethodAroundTheCursor) {
    settexts({U":Class c", U"    ∇ r←f y", U"      r←b", U"    ∇", U":EndClass"});
    E()->edittype = EDT_CLASS;
    cursor(2, 8);
    editlinehooks.functionat = nullptr;
    jedit_togglelocal(ref());
    EXPECT_EQ(beeps, 1) << "no function known around the line";
    editlinehooks.functionat = [](W*, W line, W* first, W* last) {
        if (line < 1 || line > 3) return false;
        *first = 1, *last = 3;
        return true;
    };
    W at = -1;
    EXPECT_NE(jedit_headerline(ref(), &at), 0);
    EXPECT_EQ(at, 1);
    jedit_togglelocal(ref());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(shown(), joined({U":Class c", U"    ∇ r←f y;b", U"      r←b", U"    ∇", U":EndClass"}));
}

struct CanCase {
    const char* what;
    std::u32string name;
    int32_t refused;
};
const CanCase cancases[] = {
    {"empty", U"", 1},
    {"a name", U"abc", 0},
    {"a dotted name", U"a.b.c", 0},
    {"the session space", U"⎕SE", 1},
    {"the session space in small letters", U"⎕se", 1},
    {"a name in the session space", U"⎕SE.x", 1},
    {"the error space", U"⎕dmx", 1},
    {"the quad alone", U"⎕", 1},
    {"a system variable", U"⎕IO", 0},
    {"a system function", U"⎕NL", 1},
};
class EditorLocalCan : public EditorLocal, public testing::WithParamInterface<CanCase> {};

TEST_P(EditorLocalCan, TellsWhatMayBeLocal) {
    const CanCase& c = GetParam();
    EXPECT_EQ(jedit_canlocalise(c.name.data(), c.name.size()), c.refused);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorLocalCan, testing::ValuesIn(cancases),
                         [](const testing::TestParamInfo<CanCase>& i) { return casename(i.param.what, i.index); });

struct NameAtCase {
    const char* what;
    std::u32string text;
    UW col;
    UW start, len;
};
const NameAtCase nameatcases[] = {
    {"inside a name", U"ab←cd+1", 4, 3, 2},
    {"at a name's start", U"ab←cd+1", 3, 3, 2},
    {"just behind a name", U"ab←cd+1", 5, 3, 2},
    {"a qualified name", U"x←ns.a.b", 5, 2, 6},
    {"a system name", U"⎕IO←0", 1, 0, 3},
    {"on a symbol", U"a + b", 2, 0, 0},
    {"past the end", U"ab", 7, 0, 0},
};
class EditorLocalNameAt : public EditorLocal, public testing::WithParamInterface<NameAtCase> {};

TEST_P(EditorLocalNameAt, FindsTheNameThatCoversTheColumn) {
    const NameAtCase& c = GetParam();
    UW start = 99;
    UW len = jedit_nameat(c.text.data(), c.text.size(), c.col, &start);
    EXPECT_EQ(len, c.len);
    if (c.len) EXPECT_EQ(start, c.start);
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorLocalNameAt, testing::ValuesIn(nameatcases),
                         [](const testing::TestParamInfo<NameAtCase>& i) { return casename(i.param.what, i.index); });

TEST_F(EditorLocal, SelectNameSelectsTheNameAtTheCursor) {
    static SelectionRecord selection;
    selection = SelectionRecord{};
    selsvc = {};
    selsvc.get = [](SelWindow) { return &selection; };
    E()->window = 0x5e1;
    settexts({U"r←f y", U"  total←a+1"});
    cursor(1, 4);
    jedit_selectname(ref());
    EXPECT_EQ(selection.startrow, 1);
    EXPECT_EQ(selection.startcol, 2);
    EXPECT_EQ(selection.endrow, 1);
    EXPECT_EQ(selection.endcol, 7);
    cursor(1, 0);
    selection = SelectionRecord{};
    jedit_selectname(ref());
    EXPECT_TRUE(selempty(&selection)) << "no name at a blank";
    selsvc = {};
}

}  // namespace
