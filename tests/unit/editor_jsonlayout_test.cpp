// RD in a JSON-coloured window: lines indented by the braces open before
// them, strings left exactly as they were (blanks and braces inside them
// too), trailing blanks gone; a text whose braces or strings do not close is
// refused with "Can't Reformat" and kept; the reformat is one undo step.
#include <string>
#include <vector>

#include "editfixture.h"
#include "editor/editreformat.h"
#include "editor/jsonlayout.h"
#include "exec/dscan.h"

namespace {

class EditorJsonLayout : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        tabstops = dscan_tabstops;
        dscan_tabstops = 4;
    }
    void TearDown() override {
        dscan_tabstops = tabstops;
        EditFixture::TearDown();
    }
    int tabstops = 0;
    void json(const std::vector<std::u32string>& lines) {
        settexts(lines);
        E()->edittype = EDT_NESTEDARRAY;
        E()->colouring = CM_JSON;
    }
};

using Lines = std::vector<std::u32string>;
struct LayoutCase {
    const char* label;
    Lines in, out;   // out empty: refused
};

class EditorJsonLayoutCases : public EditorJsonLayout, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EditorJsonLayoutCases, LaysTheLinesOutByTheirBraces) {
    const LayoutCase& c = GetParam();
    json(c.in);
    jedit_reformat(ref());
    if (c.out.empty()) {
        EXPECT_EQ(texts(), c.in);
        EXPECT_EQ(editcalls.messages, (std::vector<std::u32string>{U"Can't Reformat"}));
    } else {
        EXPECT_EQ(texts(), c.out);
        EXPECT_TRUE(editcalls.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EditorJsonLayoutCases,
    ::testing::Values(
        LayoutCase{"OneMemberALine", {U"{\"a\":1,", U"        \"b\":2}"}, {U"{\"a\":1,", U"    \"b\":2}"}},
        LayoutCase{"NestedObjectsAndALineThatCloses",
                   {U"  {", U"\"a\":{", U"\"b\":[1,", U"  2]", U"   },", U"\"c\":3", U"}"},
                   {U"{", U"    \"a\":{", U"        \"b\":[1,", U"        2]", U"    },", U"    \"c\":3", U"}"}},
        LayoutCase{"StringsKeepTheirBlanksAndBraces",
                   {U"{", U"   \"x  y\":\"{ a  }  \",", U"\"z\":\"}}\"", U"}"},
                   {U"{", U"    \"x  y\":\"{ a  }  \",", U"    \"z\":\"}}\"", U"}"}},
        LayoutCase{"AnEscapedQuoteDoesNotEndTheString",
                   {U"{\"q\":\"say \\\"{\\\"\",", U"\"r\":1", U"}"}, {U"{\"q\":\"say \\\"{\\\"\",", U"    \"r\":1", U"}"}},
        LayoutCase{"TrailingBlanksAndTabsGo", {U"{  ", U"\t\"a\":1\t ", U"}"}, {U"{", U"    \"a\":1", U"}"}},
        LayoutCase{"AnEmptyLineStaysEmpty", {U"{", U"", U"\"a\":1}"}, {U"{", U"", U"    \"a\":1}"}},
        LayoutCase{"TwoClosersOnALine", {U"{\"a\":{\"b\":{", U"\"c\":1", U"}}}"},
                   {U"{\"a\":{\"b\":{", U"            \"c\":1", U"}}}"}},
        LayoutCase{"AnUnclosedBraceIsRefused", {U"{", U"\"a\":{", U"}"}, {}},
        LayoutCase{"AnExtraCloserIsRefused", {U"{\"a\":1}", U"}"}, {}},
        LayoutCase{"AnUnendedStringIsRefused", {U"{\"a\":\"b", U"c\"}"}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EditorJsonLayout, OneUndoStepGivesTheTextBack) {
    const Lines loose = {U"{", U"\"a\":{", U"\"b\":1}", U"}"};
    json(loose);
    jedit_reformat(ref());
    EXPECT_EQ(texts(), (Lines{U"{", U"    \"a\":{", U"        \"b\":1}", U"}"}));
    ASSERT_EQ(jedit_undo(ref(), UNDO_UNDO), 1);
    EXPECT_EQ(texts(), loose);
}

TEST_F(EditorJsonLayout, TheIndentIsTheFormattersIndent) {
    dscan_tabstops = 2;
    json({U"{", U"\"a\":{", U"\"b\":1}", U"}"});
    jedit_reformat(ref());
    EXPECT_EQ(texts(), (Lines{U"{", U"  \"a\":{", U"    \"b\":1}", U"}"}));
}

TEST_F(EditorJsonLayout, OnlyAWritableJsonColouredEditorIsLaidOut) {
    const Lines loose = {U"{", U"\"a\":1}"};
    json(loose);
    E()->colouring = 1;   // the same text coloured as APL: a Nested Array is not reformatted
    jedit_reformat(ref());
    EXPECT_EQ(texts(), loose);
    E()->colouring = CM_JSON;
    E()->readonly = ER_ASKED;
    jedit_reformat(ref());
    EXPECT_EQ(texts(), loose);
    EXPECT_TRUE(editcalls.messages.empty());
}

TEST_F(EditorJsonLayout, TheCursorStaysInFrontOfTheSameText) {
    json({U"{", U"\"a\":1,", U"\"b\":2}"});
    E()->curline = 2;
    E()->curcol = 4;   // on the 2
    jedit_reformat(ref());
    ASSERT_EQ(texts()[2], U"    \"b\":2}");
    EXPECT_EQ(E()->curline, 2);
    EXPECT_EQ(E()->curcol, 8);
}

}  // namespace
