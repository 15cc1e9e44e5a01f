// The development windows' mini tokeniser (token classes of malformed and
// well-formed lines) and the expression before a caret that it serves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/idioms.h"
#include "exec/scan.h"
#include "session/jeditexpr.h"
#include "session/minitoken.h"
#include "sysfns/quadsym.h"

namespace {

struct Piece {
    uint32_t cls;
    std::u32string text;
    bool operator==(const Piece& o) const { return cls == o.cls && text == o.text; }
};

std::ostream& operator<<(std::ostream& o, const Piece& p) {
    o << p.cls << ":";
    for (char32_t c : p.text) o << (c < 128 ? char(c) : '?');
    return o;
}

std::vector<Piece> pieces;
const char32_t* scanned;

MiniState gather(uint32_t cls, UW length, const MiniState& before, const MiniState& after) {
    pieces.push_back({cls, std::u32string(scanned + before.pos, length)});
    return after;
}

std::vector<Piece> tokens(const std::u32string& line) {
    pieces.clear();
    scanned = line.data();
    mini_scan(mini_state(line.data(), line.size()), gather);
    return pieces;
}

struct TokenCase {
    const char* name;
    std::u32string line;
    std::vector<Piece> want;
};

const TokenCase tokencases[] = {
    {"NamesAssignmentAndANumericStrand", U"x←1 2.5 ¯3",
     {{MINI_NAME, U"x"}, {MINI_PRIMITIVE, U"←"}, {MINI_NC, U"1 2.5 ¯3"}}},
    {"QuotesDoubledInsideAndOneLeftOpen", U"'it''s' 'ab",
     {{MINI_CC, U"'it''s'"}, {MINI_WHITE, U" "}, {MINI_UCC, U"'ab"}}},
    {"SystemNamesByKind", U"⎕io ⎕ ⎕FOO ⎕A ⎕NL ⎕R",
     {{MINI_QUADVAR, U"⎕io"}, {MINI_WHITE, U" "}, {MINI_QUADVAR, U"⎕"}, {MINI_WHITE, U" "},
      {MINI_QUADERR, U"⎕FOO"}, {MINI_WHITE, U" "}, {MINI_QUADCON, U"⎕A"}, {MINI_WHITE, U" "},
      {MINI_QUADFN, U"⎕NL"}, {MINI_WHITE, U" "}, {MINI_QUADOP, U"⎕R"}}},
    {"ALabelItsColonAndKeywordsAfterADiamond", U"lab: :If x ⋄ :EndIf",
     {{MINI_LABEL, U"lab"}, {MINI_COLON, U":"}, {MINI_WHITE, U" "}, {MINI_KEYWORD, U":If"}, {MINI_WHITE, U" "},
      {MINI_NAME, U"x"}, {MINI_WHITE, U" "}, {MINI_DIAMOND, U"⋄"}, {MINI_WHITE, U" "}, {MINI_KEYWORD, U":EndIf"}}},
    {"LongKeywordsAndTheInternalRowsWord", U":EndRepeat ⋄ :dodgy",
     {{MINI_KEYWORD, U":EndRepeat"}, {MINI_WHITE, U" "}, {MINI_DIAMOND, U"⋄"}, {MINI_WHITE, U" "},
      {MINI_KEYWORDERR, U":dodgy"}}},
    {"AKeywordThatMustBeginAStatementDoesNot", U"x←:If",
     {{MINI_NAME, U"x"}, {MINI_PRIMITIVE, U"←"}, {MINI_KEYWORDERR, U":If"}}},
    {"MetaCharactersInAndOutsideADfn", U"{⍺+⍵⍵ ⍺⍺⍺}⍺ ∇",
     {{MINI_KEYWORD, U"{"}, {MINI_META, U"⍺"}, {MINI_PRIMITIVE, U"+"}, {MINI_META, U"⍵⍵"}, {MINI_WHITE, U" "},
      {MINI_METAERR, U"⍺⍺⍺"}, {MINI_KEYWORD, U"}"}, {MINI_METAERR, U"⍺"}, {MINI_WHITE, U" "},
      {MINI_KEYWORD, U"∇"}}},
    {"AGuardColonInADfnAndAWordAfterIt", U"{x:Foo}",
     {{MINI_KEYWORD, U"{"}, {MINI_NAME, U"x"}, {MINI_KEYWORD, U":"}, {MINI_NAME, U"Foo"}, {MINI_KEYWORD, U"}"}}},
    {"SpacesDotsAndAFractionAfterADot", U"# ### a.b .5",
     {{MINI_SPACE, U"#"}, {MINI_WHITE, U" "}, {MINI_SPACEERR, U"###"}, {MINI_WHITE, U" "}, {MINI_NAME, U"a"},
      {MINI_PRIMITIVE, U"."}, {MINI_NAME, U"b"}, {MINI_WHITE, U" "}, {MINI_NC, U".5"}}},
    {"ADiamondInParenthesesAndADotAtTheEnd", U"(1⋄2) x.",
     {{MINI_PRIMITIVE, U"("}, {MINI_NC, U"1"}, {MINI_PRIMERR, U"⋄"}, {MINI_NC, U"2"}, {MINI_PRIMITIVE, U")"},
      {MINI_WHITE, U" "}, {MINI_NAME, U"x"}, {MINI_PRIMERR, U"."}}},
    {"ACommentRunsToTheEndAndUnknownCharactersStandAlone", U"a`b ⍝ c'",
     {{MINI_NAME, U"a"}, {MINI_PRIMERR, U"`"}, {MINI_NAME, U"b"}, {MINI_WHITE, U" "}, {MINI_COMMENT, U"⍝ c'"}}},
    // Idioms, reported after the token that ends them, over the text from
    // their first character.
    {"AnIdiomOfThreePrimitives", U"⊃¨⊂",
     {{MINI_PRIMITIVE, U"⊃"}, {MINI_PRIMITIVE, U"¨"}, {MINI_PRIMITIVE, U"⊂"}, {MINI_IDIOM, U"⊃¨⊂"}}},
    {"ANameBetweenBreaksIt", U"⊃¨x⊂",
     {{MINI_PRIMITIVE, U"⊃"}, {MINI_PRIMITIVE, U"¨"}, {MINI_NAME, U"x"}, {MINI_PRIMITIVE, U"⊂"}}},
    {"BlanksDoNot", U"⊃ ¨⊂",
     {{MINI_PRIMITIVE, U"⊃"}, {MINI_WHITE, U" "}, {MINI_PRIMITIVE, U"¨"}, {MINI_PRIMITIVE, U"⊂"},
      {MINI_IDIOM, U"⊃ ¨⊂"}}},
    {"AnIdiomIsReportedOnceBeforeABlank", U"⊃¨⊂ x",
     {{MINI_PRIMITIVE, U"⊃"}, {MINI_PRIMITIVE, U"¨"}, {MINI_PRIMITIVE, U"⊂"}, {MINI_IDIOM, U"⊃¨⊂"},
      {MINI_WHITE, U" "}, {MINI_NAME, U"x"}}},
    {"AndOnceBeforeATrailingBlank", U"⊃¨⊂ ",
     {{MINI_PRIMITIVE, U"⊃"}, {MINI_PRIMITIVE, U"¨"}, {MINI_PRIMITIVE, U"⊂"}, {MINI_IDIOM, U"⊃¨⊂"},
      {MINI_WHITE, U" "}}},
    {"ALongerIdiomAfterAShorterOne", U"x/⍳⍴",
     {{MINI_NAME, U"x"}, {MINI_PRIMITIVE, U"/"}, {MINI_PRIMITIVE, U"⍳"}, {MINI_IDIOM, U"/⍳"}, {MINI_PRIMITIVE, U"⍴"},
      {MINI_IDIOM, U"/⍳⍴"}}},
    {"DfnBracesMetaCharactersAndNumbers", U"{0}¨{⍺⍵}",
     {{MINI_KEYWORD, U"{"}, {MINI_NC, U"0"}, {MINI_KEYWORD, U"}"}, {MINI_IDIOM, U"{0}"}, {MINI_PRIMITIVE, U"¨"},
      {MINI_IDIOM, U"{0}¨"}, {MINI_KEYWORD, U"{"}, {MINI_META, U"⍺"}, {MINI_META, U"⍵"}, {MINI_KEYWORD, U"}"},
      {MINI_IDIOM, U"{⍺⍵}"}}},
    {"AHalfForTheRoundingIdiom", U"⌊0.5+x",
     {{MINI_PRIMITIVE, U"⌊"}, {MINI_NC, U"0.5"}, {MINI_PRIMITIVE, U"+"}, {MINI_IDIOM, U"⌊0.5+"}, {MINI_NAME, U"x"}}},
    {"OtherNumbersBreakIt", U"⌊0.25+",
     {{MINI_PRIMITIVE, U"⌊"}, {MINI_NC, U"0.25"}, {MINI_PRIMITIVE, U"+"}}},
    {"TheCaretStandsForAndAndABlankConstantGoesOn", U"+/^\\' '=",
     {{MINI_PRIMITIVE, U"+"}, {MINI_PRIMITIVE, U"/"}, {MINI_PRIMITIVE, U"^"}, {MINI_PRIMITIVE, U"\\"},
      {MINI_IDIOM, U"+/^\\"}, {MINI_CC, U"' '"}, {MINI_PRIMITIVE, U"="}, {MINI_IDIOM, U"+/^\\' '="}}},
    {"OtherConstantsBreakIt", U"∧\\'ab'=",
     {{MINI_PRIMITIVE, U"∧"}, {MINI_PRIMITIVE, U"\\"}, {MINI_CC, U"'ab'"}, {MINI_PRIMITIVE, U"="}}},
};

class MiniTokens : public ::testing::TestWithParam<TokenCase> {
protected:
    static void SetUpTestSuite() {
        sysnameinit();
        cskw_init();
        idiomtrie_build();
    }
};

TEST_P(MiniTokens, ClassesAndTexts) {
    EXPECT_EQ(tokens(GetParam().line), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(SourceLines, MiniTokens, ::testing::ValuesIn(tokencases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MiniTokenState, DepthsAndNumberClasses) {
    std::u32string line = U")(0.5";
    MiniState s = mini_state(line.data(), line.size());
    MiniToken t = mini_next(s);
    EXPECT_EQ(t.after.paren, 512) << "a closing parenthesis too many";
    t = mini_next(t.after);
    EXPECT_EQ(t.after.paren, 512) << "and it stays for the line";
    t = mini_next(t.after);
    EXPECT_EQ(t.cls, uint32_t(MINI_NC));
    EXPECT_EQ(t.before.value, 3u) << "0.5 has a class of its own";
    std::u32string ones[] = {U"¯1", U"0", U"1", U"2", U"1 1"};
    const uint32_t want[] = {1, 2, 4, 0, 0};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(mini_next(mini_state(ones[i].data(), ones[i].size())).before.value, want[i]) << i;
    std::u32string dfn = U"{{";
    scanned = dfn.data();
    EXPECT_EQ(mini_scan(mini_state(dfn.data(), dfn.size()), gather).dfn, 2) << "the depth carries to the next line";
}

struct ExprCase {
    const char* name;
    std::u32string text;
    std::u32string want;   // empty: no expression
};

const ExprCase exprcases[] = {
    {"AfterAnAssignment", U"x←a.b", U"a.b"},
    {"ABracketOpenedAfterAFullStopContinuesTheName", U"x←ns.(ab", U"ns.ab"},
    {"OtherBracketsStartAfresh", U"f (x", U"x"},
    {"LeadingBlanksAreNotPartOfIt", U"   a.(b", U"a.b"},
    {"AParentStepDropsTheStepBeforeIt", U"a.b.##.c", U"a.c"},
    {"AnUnclosedQuoteIsReadFromItsInside", U"'x y", U"y"},
    {"NothingShorterThanTheTextStaysAsItWas", U"a.(b).c", U""},
    {"AWrongClosingBracketGivesNone", U"(a]b", U""},
    {"AnUnmatchedClosingBracketGivesNone", U"a)", U""},
    {"NothingBeforeTheCaret", U"x←", U""},
};

class ExprBefore : public ::testing::TestWithParam<ExprCase> {
protected:
    static void SetUpTestSuite() {
        sysnameinit();
        cskw_init();
    }
};

TEST_P(ExprBefore, NormalisedOrLeftAlone) {
    std::u32string t = GetParam().text;
    UW n = t.size();
    const bool found = jedit_exprbefore(t.data(), &n, n);
    if (GetParam().want.empty()) {
        EXPECT_FALSE(found);
        EXPECT_EQ(t, GetParam().text) << "left unchanged";
        EXPECT_EQ(n, t.size());
    } else {
        EXPECT_TRUE(found);
        EXPECT_EQ(t.substr(0, n), GetParam().want);
    }
}

INSTANTIATE_TEST_SUITE_P(Carets, ExprBefore, ::testing::ValuesIn(exprcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExprBeforeLimits, ALineOfMoreThan2048CharactersGivesNone) {
    std::u32string t = U"x←" + std::u32string(2100, U' ') + U"a.(b";
    UW n = t.size();
    EXPECT_FALSE(jedit_exprbefore(t.data(), &n, n));
    EXPECT_EQ(n, t.size());
}

TEST(ExprBeforeLimits, OnlyTheTextBeforeThePositionCounts) {
    std::u32string t = U"x←a.(bc+d";
    UW n = t.size();
    ASSERT_TRUE(jedit_exprbefore(t.data(), &n, 7));
    EXPECT_EQ(t.substr(0, n), U"a.bc");
}

}  // namespace
