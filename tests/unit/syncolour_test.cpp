// Syntax colouring: the class-to-element table and painting, line colouring
// of function, script and session texts, control-structure matching, the
// recolouring of edits and the outline of a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/idioms.h"
#include "exec/scan.h"
#include "session/minitoken.h"
#include "session/linecolour.h"
#include "session/outline.h"
#include "session/syncolour.h"
#include "sysfns/quadsym.h"

namespace {

using Classes = std::vector<std::vector<int>>;

class Colouring : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sysnameinit();
        cskw_init();
        idiomtrie_build();
        }
};

ColourText text(uint32_t kind, const std::vector<std::u32string>& lines, bool editwindow = false) {
    ColourText t;
    t.kind = kind;
    t.editwindow = editwindow;
    t.lines.resize(lines.size());
    for (size_t i = 0; i < lines.size(); i++) t.lines[i].text = lines[i];
    return t;
}

Classes classes(const ColourText& t) {
    Classes c;
    for (const ColourLine& l : t.lines) c.emplace_back(l.colours.begin(), l.colours.end());
    return c;
}

Classes colour(uint32_t kind, const std::vector<std::u32string>& lines) {
    ColourText t = text(kind, lines);
    newcol_lines(&t, 0, INT32_MAX, kind == EK_SESSION ? CM_NOMATCH : 0);
    return classes(t);
}

// ---- the element table and painting ----------------------------------------------------------

struct ElementCase {
    int cls, element;
};
class ColourElements : public Colouring, public ::testing::WithParamInterface<ElementCase> {};

TEST_P(ColourElements, ClassGivesItsElement) {
    EXPECT_EQ(newcol_element(uint8_t(GetParam().cls)), GetParam().element);
}

INSTANTIATE_TEST_SUITE_P(Table, ColourElements,
                         ::testing::Values(ElementCase{1, 137}, ElementCase{2, 129}, ElementCase{3, 254},
                                           ElementCase{7, 135}, ElementCase{22, 135}, ElementCase{34, 134},
                                           ElementCase{35, 129}, ElementCase{41, 140}, ElementCase{65, 149},
                                           ElementCase{75, 129}, ElementCase{84, 146}, ElementCase{85, 129},
                                           ElementCase{119, 138}, ElementCase{122, 138}, ElementCase{146, 132},
                                           ElementCase{149, 132}, ElementCase{186, 138}, ElementCase{187, 129},
                                           ElementCase{190, 129}, ElementCase{255, 129}),
                         [](const auto& info) { return "Class" + std::to_string(info.param.cls); });

TEST_F(Colouring, PaintCarriesACommentToTheEdgeAndOrsTheOverlay) {
    const uint8_t line[] = {7, 3, 65, 1, 1};   // "x ⍝ab"
    uint8_t styles[256] = {};
    styles[135] = 0x1, styles[137] = 0x2;
    const uint8_t overlay[] = {0x10, 0, 0, 0, 0x20};
    uint8_t el[8], st[8];
    newcol_paint(el, line, 5, st, styles, overlay, 0, 8, ELEM_BACKGROUND);
    EXPECT_EQ(std::vector<int>(el, el + 8), (std::vector<int>{135, 254, 149, 137, 137, 137, 137, 137}));
    EXPECT_EQ(std::vector<int>(st, st + 8), (std::vector<int>{0x11, 0, 0, 0x2, 0x22, 0, 0, 0}));
    // a span that starts past the end gets the default throughout
    newcol_paint(el, line, 5, nullptr, nullptr, nullptr, 5, 3, ELEM_BACKGROUND);
    EXPECT_EQ(std::vector<int>(el, el + 3), (std::vector<int>{254, 254, 254}));
    // code at the end: the background follows it; no colours at all: the default
    const uint8_t code[] = {7, 19};
    newcol_paint(el, code, 2, nullptr, nullptr, nullptr, 1, 3, ELEM_BACKGROUND);
    EXPECT_EQ(std::vector<int>(el, el + 3), (std::vector<int>{132, 254, 254}));
    newcol_paint(el, nullptr, 2, nullptr, nullptr, nullptr, 0, 2, 200);
    EXPECT_EQ(std::vector<int>(el, el + 2), (std::vector<int>{200, 200}));
}

// ---- line colouring ---------------------------------------------------------------------------

struct LineCase {
    const char* name;
    uint32_t kind;
    std::vector<std::u32string> lines;
    Classes want;
};
class ColourLines : public Colouring, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ColourLines, EveryCharacterHasItsClass) {
    EXPECT_EQ(colour(GetParam().kind, GetParam().lines), GetParam().want);
}

const LineCase linecases[] = {
    {"HeaderNamesAreLocalButTheFunctionsOwn", EK_FUNCTION, {U"r←f x", U"r←x+f"},
     {{34, 19, 21, 3, 34}, {34, 19, 34, 19, 7}}},
    {"AnOperatorHeader", EK_FUNCTION, {U"r←(a op b)x"}, {{34, 19, 19, 34, 3, 21, 21, 3, 34, 19, 34}}},
    {"HeaderNumbersAndDoubledArrowsAreWrong", EK_FUNCTION, {U"r←f←1"}, {{34, 19, 34, 19, 255}}},
    {"AMalformedHeadersNameStaysLocal", EK_FUNCTION, {U"r←←f x"}, {{34, 19, 255, 34, 3, 34}}},
    {"ATrailingSemicolonOnTheHeaderIsWrong", EK_FUNCTION, {U"f;"}, {{21, 255}}},
    {"DeclarationLinesAddLocals", EK_FUNCTION, {U"f;a", U";b;c", U"a b c d"},
     {{21, 19, 34}, {19, 34, 19, 34}, {34, 3, 34, 3, 34, 3, 7}}},
    {"ADeclarationLineAfterCodeIsWrongFromItsSemicolon", EK_FUNCTION, {U"f", U"x", U";b"},
     {{21}, {7}, {255, 255}}},
    {"ADeclarationLineMisplacedPiecesAreWrong", EK_FUNCTION, {U"f", U";a;;b 1"},
     {{21}, {19, 34, 19, 255, 34, 3, 255}}},
    {"ALabelIsLocalToLaterLines", EK_FUNCTION, {U"f", U"L:→L", U"L"}, {{21}, {6, 6, 19, 6}, {6}}},
    {"ADotAfterALocalKeepsTheMemberLocal", EK_FUNCTION, {U"f;a", U"a.b c.d"},
     {{21, 19, 34}, {34, 34, 34, 3, 7, 7, 7}}},
    {"ALocalSystemVariable", EK_FUNCTION, {U"f;⎕IO", U"⎕IO ⎕ML"},
     {{21, 19, 41, 41, 41}, {41, 41, 41, 3, 14, 14, 14}}},
    {"ACommentsLampAndBody", EK_FUNCTION, {U"f", U"x⍝y"}, {{21}, {7, 65, 1}}},
    {"NamesInsideADfnWhateverTheyAre", EK_FUNCTION, {U"f;a", U"{a b", U"⍺}a"},
     {{21, 19, 34}, {146, 54, 3, 54}, {10, 149, 34}}},
    {"UnmatchedParenthesesAndBracketsOnly", EK_FUNCTION, {U"f", U"((1)", U"a]'['"},
     {{21}, {255, 19, 5, 19}, {7, 255, 4, 4, 4}}},
    {"AnIdiom", EK_FUNCTION, {U"f", U"⊃¨⊂x"}, {{21}, {23, 23, 23, 7}}},
    {"SessionCommandsAndTheirComments", EK_SESSION, {U")ed f ⍝ \"⍝\"", U"]box on", U"  )off"},
     {{58, 58, 58, 58, 58, 58, 65, 1, 1, 1, 1}, {59, 59, 59, 59, 59, 59, 59}, {58, 58, 58, 58, 58, 58}}},
    {"SessionCommandCommentsInDoubleQuotesStayCommand", EK_SESSION, {U")x \"⍝\""},
     {{58, 58, 58, 58, 58, 58}}},
    {"SessionLabelsAreNamesAndOpenBracesWrong", EK_SESSION, {U"L:x", U"{⍵+1}}", U"{⍵"},
     {{7, 26, 7}, {146, 10, 19, 5, 149, 255}, {255, 10}}},
    {"ScriptFunctionLocalsEndWithItsDel", EK_NAMESPACE, {U"∇ r←f;a", U"a", U"∇", U"a"},
     {{180, 3, 34, 19, 21, 19, 34}, {34}, {180}, {7}}},
    {"AccessWords", EK_CLASS, {U":Access Public Shared ⍝ x", U":access private Bogus"},
     {{162, 162, 162, 162, 162, 162, 162, 3, 60, 60, 60, 60, 60, 60, 3, 60, 60, 60, 60, 60, 60, 3, 65, 1, 1},
      {162, 162, 162, 162, 162, 162, 162, 3, 60, 60, 60, 60, 60, 60, 60, 3, 255, 255, 255, 255, 255}}},
    {"ImplementsPropertyAndTrigger", EK_CLASS, {U":Implements Trigger *", U":Implements PropertyGet a,b 1"},
     {{163, 163, 163, 163, 163, 163, 163, 163, 163, 163, 163, 3, 60, 60, 60, 60, 60, 60, 60, 3, 60},
      {163, 163, 163, 163, 163, 163, 163, 163, 163, 163, 163, 3, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 3,
       60, 60, 60, 3, 255}}},
    {"ImplementsAMisfitMakesTheRestWrong", EK_CLASS, {U":Implements Foo x ⍝"},
     {{163, 163, 163, 163, 163, 163, 163, 163, 163, 163, 163, 3, 255, 255, 255, 3, 255, 3, 65}}},
    {"ClassNameBasesAndInterfaces", EK_CLASS, {U":Class Foo:#.Bar,IBaz", U":EndClass"},
     {{169, 169, 169, 169, 169, 169, 3, 61, 61, 61, 60, 8, 19, 7, 7, 7, 60, 7, 7, 7, 7},
      {170, 170, 170, 170, 170, 170, 170, 170, 170}}},
    {"FieldAttributesThenItsName", EK_CLASS, {U":Field Shared x←y"},
     {{179, 179, 179, 179, 179, 179, 3, 60, 60, 60, 60, 60, 60, 3, 61, 19, 7}}},
    {"SectionTitleIsAComment", EK_CLASS, {U":Section A b", U":EndSection"},
     {{183, 183, 183, 183, 183, 183, 183, 183, 1, 1, 1, 1}, {184, 184, 184, 184, 184, 184, 184, 184, 184, 184, 184}}},
    {"UsingReferenceIsOneNameRun", EK_NAMESPACE, {U":Using Sys.IO ⍝c"},
     {{182, 182, 182, 182, 182, 182, 3, 66, 66, 66, 66, 66, 66, 3, 65, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, ColourLines, ::testing::ValuesIn(linecases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Colouring, GuiMembersNamesInAGuiObjectsSpace) {
    const std::vector<std::u32string> lines{U"f;Size", U"Caption onSelect Select onFoo onWait Size {Caption}"};
    const std::vector<uint8_t> want{55, 55, 55, 55, 55, 55, 55, 3,  56, 56, 56, 56, 56, 56, 56, 56, 3,  57, 57,
                                    57, 57, 57, 57, 3,  7,  7,  7,  7,  7,  3,  7,  7,  7,  7,  7,  7,  3,  34,
                                    34, 34, 34, 3,  146, 54, 54, 54, 54, 54, 54, 54, 149};   // Wait is a method
    ColourText t = text(EK_FUNCTION, lines);
    newcol_lines(&t, 0, INT32_MAX, CM_GUI);
    EXPECT_EQ(t.lines[1].colours, want);
    newcol_lines(&t, 0, INT32_MAX, 0);
    EXPECT_EQ(t.lines[1].colours[0], MINI_NAME);
}

TEST_F(Colouring, LineFlagsSayWhatIsOnTheLine) {
    ColourText t = text(EK_FUNCTION, {U"r←(a op b)x;c", U";d", U"⍝ note", U"L:x", U"{⍵", U":If 1", U""});
    newcol_lines(&t, 0, INT32_MAX, 0);
    auto f = [&](int i) { return t.lines[size_t(i)].flags & ~uint32_t(LF_RECOLOURED); };
    EXPECT_EQ(f(0), LF_HEADER | LF_LOCALS | LF_OPERATOR);
    EXPECT_EQ(f(1), LF_DECLARATION | LF_LOCALS);
    EXPECT_EQ(f(2), LF_COMMENT | LF_LOCALS);
    EXPECT_EQ(f(3), LF_LABEL | LF_CODE | LF_LOCALS);
    EXPECT_EQ(f(4), LF_KEYWORD | LF_CODE | LF_LOCALS | LF_INDFN);   // a brace is a keyword
    EXPECT_EQ(t.lines[4].carried, 1);
    EXPECT_EQ(f(5), LF_KEYWORD | LF_CODE | LF_LOCALS | LF_INDFN);
    EXPECT_EQ(f(6), LF_LOCALS | LF_INDFN);
}

TEST_F(Colouring, TheLocalsOfTheFunctionAroundALine) {
    ColourText t = text(EK_NAMESPACE, {U"∇ r←f a;b", U";c", U"L:x", U"∇", U"y"});
    newcol_lines(&t, 0, INT32_MAX, 0);
    struct Seen {
        std::vector<std::u32string> names;
        std::vector<int32_t> kinds;
        UW stopafter;
    } seen{{}, {}, 99};
    auto visit = [](const char32_t* s, int32_t n, int32_t kind, void* c) {
        auto* v = static_cast<Seen*>(c);
        v->names.emplace_back(s, size_t(n));
        v->kinds.push_back(kind);
        return v->names.size() == v->stopafter ? 7 : 0;
    };
    EXPECT_EQ(newcol_locals(&t, 2, visit, &seen), 0);
    EXPECT_EQ(seen.names, (std::vector<std::u32string>{U"r", U"a", U"b", U"c", U"L"}));
    EXPECT_EQ(seen.kinds, (std::vector<int32_t>{7, 7, 7, 7, 6}));
    seen = {{}, {}, 2};
    EXPECT_EQ(newcol_locals(&t, 1, visit, &seen), 7);
    EXPECT_EQ(seen.names.size(), 2u);
    // past the closing ∇ no list governs
    seen = {{}, {}, 99};
    EXPECT_EQ(newcol_locals(&t, 4, visit, &seen), 0);
    EXPECT_TRUE(seen.names.empty());
}

TEST_F(Colouring, TheNameRunUnderAColumn) {
    ColourText t = text(EK_NAMESPACE, {U":Require file://a.b ⍝ c"});
    newcol_lines(&t, 0, INT32_MAX, 0);
    int32_t start = -1;
    EXPECT_EQ(newcol_runname(&t, 0, 12, &start), 10);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(newcol_runname(&t, 0, 2, &start), 0);    // the keyword
    EXPECT_EQ(newcol_runname(&t, 0, 40, &start), 0);   // past the end
}

TEST_F(Colouring, AWholeTextColourerIsCutIntoLines) {
    ColourText t = text(EK_FUNCTION, {U"{\"a\":", U"", U"1}"});
    newcol_wholetext(&t, [](const ColourText*, std::vector<uint8_t>* c) { *c = {68, 69, 69, 69, 68, 72, 68}; });
    EXPECT_EQ(classes(t), (Classes{{68, 69, 69, 69, 68}, {}, {72, 68}}));
    EXPECT_EQ(t.coloured, (std::vector<int32_t>{0, 1, 2}));
    // an answer too short leaves the rest unclassed
    newcol_wholetext(&t, [](const ColourText*, std::vector<uint8_t>* c) { *c = {68, 69}; });
    EXPECT_EQ(classes(t), (Classes{{68, 69, 0, 0, 0}, {}, {0, 0}}));
}

// ---- control-structure matching -----------------------------------------------------------

// The class of each line's first character.
std::vector<int> firsts(const ColourText& t) {
    std::vector<int> v;
    for (const ColourLine& l : t.lines) v.push_back(l.colours.empty() ? -1 : l.colours[0]);
    return v;
}

struct MatchCase {
    const char* name;
    std::vector<std::u32string> lines;
    std::vector<int> want;   // the first class of each line
};
class ColourMatching : public Colouring, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(ColourMatching, KeywordsOfNoStructureAreMismatched) {
    ColourText t = text(EK_FUNCTION, GetParam().lines);
    newcol_lines(&t, 0, INT32_MAX, 0);
    EXPECT_EQ(firsts(t), GetParam().want);
}

const MatchCase matchcases[] = {
    {"IfElseIfElse", {U"f", U":If a", U":ElseIf b", U":Else", U":EndIf"}, {21, 119, 122, 123, 124}},
    {"NestedInALoop", {U"f", U":For i :In x", U":If i", U":EndIf", U":EndFor"}, {21, 130, 119, 124, 132}},
    {"AnUnclosedInnerIfSpoilsTheLoop", {U"f", U":While 1", U":If i", U":EndWhile"}, {21, 193, 187, 194}},
    {"AnElseOutsideAnything", {U"f", U":Else", U"x"}, {21, 191, 7}},
    {"SelectCases", {U"f", U":Select x", U":Case 1", U":CaseList 2 3", U":Else", U":EndSelect"},
     {21, 133, 134, 135, 123, 137}},
    {"ACaseOutsideASelect", {U"f", U":Case 1"}, {21, 202}},
    {"RepeatUntilAndLeave", {U"f", U":Repeat", U":Leave", U":Until 1"}, {21, 127, 145, 128}},
    {"ADfnOverLines", {U"f", U"{⍵", U"}"}, {21, 146, 149}},
    {"ADfnLeftOpen", {U"f", U"{⍵"}, {21, 214}},
    {"AClosingBraceTooMany", {U"f", U"}"}, {21, 217}},
    {"TheLineAfterABraceTooManyStartsOutside", {U"f", U"}", U"⍵"}, {21, 217, 11}},
};

INSTANTIATE_TEST_SUITE_P(Structures, ColourMatching, ::testing::ValuesIn(matchcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Colouring, TheListKeepsNestingDepthsAndClauseEnds) {
    ColourText t = text(EK_FUNCTION, {U"f", U":If a", U":For i :In b", U":EndFor", U":ElseIf c", U":EndIf"});
    newcol_lines(&t, 0, INT32_MAX, 0);
    const std::vector<uint8_t>& b = t.ctl.bytes;
    ASSERT_EQ(t.ctl.count(), 7u);   // :ElseIf brings its clause end
    std::vector<int> ids, depths;
    for (size_t k = 0; k < 7; k++) ids.push_back(b[16 + 20 * k + 3]), depths.push_back(b[16 + 20 * k]);
    EXPECT_EQ(ids, (std::vector<int>{0, 11, 12, 13, 3, 17, 5}));
    EXPECT_EQ(depths[1], 1);
    EXPECT_EQ(depths[0], 0);
}

// ---- recolouring after an edit ------------------------------------------------------------

TEST_F(Colouring, AnEditRecoloursItsLineOnlyUnlessItsRoleChanged) {
    ColourText t = text(EK_FUNCTION, {U"r←f x", U"a←1", U"b←x", U"c←2"});
    newcol_request(&t, -1);
    EXPECT_EQ(t.coloured.size(), 4u);
    // typing inside a name on a plain line
    t.lines[2].text = U"bb←x";
    newcol_request(&t, 2);
    EXPECT_EQ(t.coloured, std::vector<int32_t>{2});
    EXPECT_EQ(t.lines[2].colours, (std::vector<uint8_t>{7, 7, 19, 34}));
    ASSERT_EQ(t.changes.size(), 1u);
    EXPECT_EQ(t.changes[0].column, 1);
    // the line made a comment: every line again
    t.lines[2].text = U"⍝bb←x";
    newcol_request(&t, 2);
    EXPECT_EQ(t.coloured, (std::vector<int32_t>{0, 1, 2, 3}));
    // a label: every line again, and later uses become labels
    t.lines[1].text = U"c:a←1";
    newcol_request(&t, 1);
    EXPECT_EQ(t.coloured.size(), 4u);
    EXPECT_EQ(t.lines[3].colours[0], 6);
    // a dfn opened: the lines below are inside it
    t.lines[1].text = U"{";
    newcol_request(&t, 1);
    EXPECT_EQ(t.coloured.size(), 4u);
    EXPECT_EQ(t.lines[3].colours[0], SCOL_DFN_NAME);
}

TEST_F(Colouring, LinesDeletedUnderTheLocalsListAreNotRead) {
    ColourText t = text(EK_FUNCTION, {U"r←f;x", U";y", U";z", U"z"});
    newcol_request(&t, -1);
    ASSERT_EQ(t.lines[3].colours[0], 34);   // a local
    // the ;-lines go; the list still holds their places until the header is coloured again
    t.lines.erase(t.lines.begin() + 1, t.lines.begin() + 3);
    newcol_request(&t, 1);
    const std::vector<int> fresh = colour(EK_FUNCTION, {U"r←f;x", U"z"})[1];
    EXPECT_EQ(std::vector<int>(t.lines[1].colours.begin(), t.lines[1].colours.end()), fresh);
    std::vector<std::u32string> names;
    auto visit = [](const char32_t* s, int32_t n, int32_t, void* c) {
        static_cast<std::vector<std::u32string>*>(c)->emplace_back(s, size_t(n));
        return 0;
    };
    EXPECT_EQ(newcol_locals(&t, 1, visit, &names), 0);
    EXPECT_EQ(names, (std::vector<std::u32string>{U"r", U"x"}));
    // the header's line gone too: nothing governs
    t.lines.erase(t.lines.begin());
    names.clear();
    EXPECT_EQ(newcol_locals(&t, 0, visit, &names), 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(Colouring, ALineInsideDfnsDeeperThanTheDepthByteIsStillInsideOnRecolouring) {
    for (size_t depth : {255u, 256u, 300u}) {
        ColourText t = text(EK_FUNCTION, {U"f", std::u32string(depth, U'{'), U"x", std::u32string(depth, U'}')});
        newcol_request(&t, -1);
        ASSERT_EQ(t.lines[2].colours, std::vector<uint8_t>{SCOL_DFN_NAME}) << depth;
        newcol_request(&t, 2);
        EXPECT_EQ(t.lines[2].colours, std::vector<uint8_t>{SCOL_DFN_NAME}) << depth;
    }
}

TEST_F(Colouring, AnIfTurnsBackWhenItsEndIfComesWithoutRetyping) {
    ColourText t = text(EK_FUNCTION, {U"f", U":If x", U"y", U"z"});
    newcol_request(&t, -1);
    EXPECT_EQ(firsts(t), (std::vector<int>{21, 187, 7, 7}));
    t.lines[3].text = U":EndIf";
    newcol_request(&t, 3);
    EXPECT_EQ(t.coloured, std::vector<int32_t>{3});
    EXPECT_EQ(firsts(t), (std::vector<int>{21, 119, 7, 124}));
    // and mismatched again when it goes
    t.lines[3].text = U"z";
    newcol_request(&t, 3);
    EXPECT_EQ(firsts(t), (std::vector<int>{21, 187, 7, 7}));
}

// ---- the outline --------------------------------------------------------------------------

struct Node {
    int code, first, last;
    std::u32string name;
    uint32_t flags;
    bool operator==(const Node& o) const {
        return code == o.code && first == o.first && last == o.last && name == o.name && flags == o.flags;
    }
};
std::ostream& operator<<(std::ostream& o, const Node& n) {
    o << n.code << " " << n.first << "-" << n.last << " flags " << n.flags << " ";
    for (char32_t c : n.name) o << (c < 128 ? char(c) : '?');
    return o;
}

std::vector<Node> outline(uint32_t kind, const std::vector<std::u32string>& lines) {
    ColourText t = text(kind, lines, true);
    newcol_lines(&t, 0, INT32_MAX, 0);
    std::vector<Node> v;
    const OutlineItem* last = nullptr;
    for (const OutlineItem* n = t.outline.empty() ? nullptr : &t.outline[0]; n; n = n->next) {
        v.push_back({n->code, n->first, n->last, n->name ? std::u32string(n->name, n->namelen) : U"", n->flags});
        last = n;
    }
    EXPECT_TRUE(!last || last == &t.outline.back());
    return v;
}

struct OutlineCase {
    const char* name;
    uint32_t kind;
    std::vector<std::u32string> lines;
    std::vector<Node> want;
};
class ColourOutlines : public Colouring, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(ColourOutlines, NodesInTextOrder) {
    EXPECT_EQ(outline(GetParam().kind, GetParam().lines), GetParam().want);
}

const OutlineCase outlinecases[] = {
    {"AnIfOverTwoLinesIsOneNode", EK_FUNCTION, {U"f", U":If x", U":EndIf"}, {{0, 1, 2, U"", 0}}},
    {"AnIfOnOneLine", EK_FUNCTION, {U"f", U":If x ⋄ y ⋄ :EndIf"}, {{0, 1, 1, U"", 0}}},
    {"NestedStructuresEachANode", EK_FUNCTION, {U"f", U":For i :In x", U":If i", U":Else", U":EndIf", U":EndFor"},
     {{11, 1, 5, U"", 0}, {0, 2, 4, U"", 0}}},
    {"AnUnmatchedIfIsALineOnly", EK_FUNCTION, {U"f", U":If x", U"y"}, {{0, 1, 1, U"", 0}}},
    {"AHeaderAndTwoDeclarationLinesFold", EK_FUNCTION, {U"f;a", U";b", U";c", U"x"}, {{OK_FOLD, 0, 2, U"", 0}}},
    {"TwoCommentLinesWithABlankFold", EK_FUNCTION, {U"f", U"⍝ a", U"", U"⍝ b", U"x"}, {{OK_FOLD, 1, 3, U"", 0}}},
    {"OneCommentLineDoesNot", EK_FUNCTION, {U"f", U"⍝ a", U"x", U"⍝ b"}, {}},
    {"ADfnInsideAFunctionIsNoNode", EK_FUNCTION, {U"f", U"g←{", U"⍵}"}, {}},
    {"ScriptFunctionsAndDfns", EK_NAMESPACE, {U"∇ r←f", U"r←1", U"∇", U"g←{⍵}", U"h←{", U"⍵}"},
     {{OK_FUNCTION, 0, 2, U"f", 0}, {OK_DFN, 3, 3, U"g", 0}, {OK_DFN, 4, 5, U"h", 0}}},
    {"ClassMembersWithTheirAttributes", EK_CLASS,
     {U":Class C", U":Field Public a", U"∇ make", U":Implements Constructor", U":Access Public Shared", U"∇",
      U":Property P", U"∇ r←get", U"∇", U":EndProperty", U":EndClass"},
     {{OK_FIELD, 1, 1, U"a", 0},
      {OK_FUNCTION, 2, 5, U"make", 0x43},
      {OK_PROPERTY, 6, 9, U"P", 0},
      {OK_FUNCTION, 7, 8, U"get", 0x18}}},
    {"AnOperatorHeaderInAScript", EK_NAMESPACE, {U"∇ r←(f op)x", U"∇"}, {{OK_FUNCTION, 0, 1, U"op", 0x10000}}},
    {"NestedSpacesInAMultipleObjectsEdit", EK_MULTIPLE,
     {U":Namespace A", U":Namespace B", U":EndNamespace", U":EndNamespace"},
     {{OK_NAMESPACE, 0, 3, U"A", 0}, {OK_NAMESPACE, 1, 2, U"B", 0}}},
    {"ANestedSpaceOfAScript", EK_NAMESPACE, {U":Namespace A", U":Namespace B", U":EndNamespace", U":EndNamespace"},
     {{OK_NAMESPACE, 1, 2, U"B", 0}}},
};

INSTANTIATE_TEST_SUITE_P(Texts, ColourOutlines, ::testing::ValuesIn(outlinecases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Colouring, TheOutlineFromStoredClassesIsTheSame) {
    ColourText t = text(EK_NAMESPACE, {U"∇ r←f", U":If {⍵}r", U":EndIf", U"∇", U"g←{⍵}"}, true);
    newcol_lines(&t, 0, INT32_MAX, 0);
    auto nodes = [&] {
        std::vector<std::pair<int, int>> v;
        for (const OutlineItem& n : t.outline) v.push_back({n.code, n.first * 100 + n.last});
        return v;
    };
    const std::vector<std::pair<int, int>> want{{OK_FUNCTION, 3}, {0, 102}, {OK_DFN, 404}};
    EXPECT_EQ(nodes(), want);
    // the idiom {⍵} leaves its braces theirs
    EXPECT_EQ(t.lines[4].colours, (std::vector<uint8_t>{7, 19, 146, 23, 149}));
    ctl_rescan(&t);
    EXPECT_EQ(nodes(), want);
}

TEST_F(Colouring, AClassMemberShownInItsClassesLines) {
    ColourText t =
        text(EK_CLASS, {U":Class C", U":Field a", U"∇ f", U"x", U"∇", U":Field b", U"⍝", U":EndClass"}, true);
    t.memberfirst = 2, t.membercount = 3;
    outline_classheaders(&t);   // not asked for: nothing hidden
    for (const ColourLine& l : t.lines) EXPECT_FALSE(l.hidden);
    t.addclassheaders = true;
    outline_classheaders(&t);
    std::vector<bool> hidden;
    for (const ColourLine& l : t.lines) hidden.push_back(l.hidden);
    EXPECT_EQ(hidden, (std::vector<bool>{false, true, false, false, false, false, true, true}));
    newcol_lines(&t, 0, INT32_MAX, 0);
    std::vector<std::pair<int, int>> folds;
    for (const OutlineItem& n : t.outline)
        if (n.code == OK_FOLD) folds.push_back({n.first, n.last});
    EXPECT_EQ(folds, (std::vector<std::pair<int, int>>{{0, 1}, {5, 7}}));
    // a function's edit has no surrounding lines
    t.kind = EK_FUNCTION;
    t.lines[1].hidden = false;
    outline_classheaders(&t);
    EXPECT_FALSE(t.lines[1].hidden);
}

TEST_F(Colouring, WithoutAnEditWindowThereIsNoOutline) {
    ColourText t = text(EK_FUNCTION, {U"f", U":If x", U":EndIf"});
    newcol_lines(&t, 0, INT32_MAX, 0);
    EXPECT_TRUE(t.outline.empty());
    EXPECT_EQ(firsts(t), (std::vector<int>{21, 119, 124}));
}

}  // namespace
