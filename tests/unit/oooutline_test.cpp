// Lookups on a script's outline: the item around a line, the keyword at a
// column, the first child of a space, the path of spaces, the item a
// qualified name denotes, the name after a keyword, the text of new members.
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/oo_outline.h"

namespace {

using Script = std::vector<std::u32string>;

// The outline of a small script, as the editor builds it: a block per
// :Namespace, :Class, :Interface, :Property, :Section, :If, :While and ∇
// function, a one-line item per :Field; statements split at ⋄.  A block never
// closed ends at the last line; a close with nothing open is passed over.
struct Outline {
    std::deque<OutlineItem> items;
    std::deque<std::u32string> names;
    std::vector<OutlineItem*> open;
    int32_t lines = 0;

    explicit Outline(const Script& script) {
        lines = int32_t(script.size());
        for (int32_t l = 0; l < lines; l++) {
            const std::u32string& text = script[size_t(l)];
            for (size_t at = 0; at <= text.size();) {
                size_t end = text.find(U'⋄', at);
                if (end == std::u32string::npos) end = text.size();
                size_t c = text.find_first_not_of(U' ', at);
                if (c < end) statement(text.substr(c, end - c), l, int32_t(c));
                at = end + 1;
            }
        }
        for (OutlineItem* i : open) i->last = lines - 1;
        for (size_t k = 0; k + 1 < items.size(); k++) items[k].next = &items[k + 1];
    }
    const OutlineItem* head() const { return items.empty() ? nullptr : &items[0]; }

    void statement(std::u32string s, int32_t line, int32_t col) {
        struct Kw { const char32_t* word; int32_t open, close; };
        static const Kw kws[] = {
            {U":Namespace", 54, 55},   {U":Class", 50, 51},     {U":Interface", 52, 53},
            {U":Property", 56, 57},    {U":Section", 64, 65},   {U":If", 0, 5},
            {U":While", 6, 7},         {U":Field", 60, -1},     {U":EndNamespace", -1, 55},
            {U":EndClass", -1, 51},    {U":EndInterface", -1, 53}, {U":EndProperty", -1, 57},
            {U":EndSection", -1, 65},  {U":EndIf", -1, 5},      {U":EndWhile", -1, 7}};
        s = s.substr(0, s.find(U'⍝'));
        if (s.empty()) return;
        if (s[0] == U'∇') {
            if (!open.empty() && open.back()->code == OK_FUNCTION) return close(line, col, OK_FUNCTION);
            size_t arrow = s.find(U'←');
            std::u32string h = s.substr(arrow == std::u32string::npos ? 1 : arrow + 1);
            size_t b = h.find_first_not_of(U' ');
            return add(line, col, OK_FUNCTION, b == std::u32string::npos ? U"" : h.substr(b, h.find(U' ', b) - b));
        }
        for (const Kw& k : kws) {
            std::u32string w = k.word;
            if (s.compare(0, w.size(), w) || (s.size() > w.size() && s[w.size()] != U' ')) continue;
            if (k.open < 0) return close(line, col, k.close);
            // the name: the last word before ← or a colon (the base list)
            std::u32string rest = s.substr(w.size());
            rest = rest.substr(0, rest.find_first_of(U"←:"));
            size_t e = rest.find_last_not_of(U' ');
            std::u32string name;
            if (k.open != 0 && k.open != 6 && e != std::u32string::npos) {
                size_t b = rest.find_last_of(U' ', e);
                name = rest.substr(b + 1, e - b);
            }
            add(line, col, k.open, name);
            if (k.close < 0) close(line, col, -1);
            return;
        }
    }
    void add(int32_t line, int32_t col, int32_t code, const std::u32string& name) {
        names.push_back(name);
        items.push_back(OutlineItem{nullptr, line, -1, code, line, col, -1, -1, -1, 0,
                                    name.empty() ? nullptr : names.back().c_str(), uint32_t(name.size())});
        open.push_back(&items.back());
    }
    void close(int32_t line, int32_t col, int32_t code) {
        if (open.empty()) return;
        OutlineItem* i = open.back();
        open.pop_back();
        i->last = line;
        if (code >= 0) i->closeline = line, i->closecol = col, i->closecode = code;
    }
    // The item opening on line (the first there), or null.
    const OutlineItem* at(int32_t line) const {
        for (const OutlineItem& i : items)
            if (i.first == line) return &i;
        return nullptr;
    }
};

// A class nested in a namespace, with a function f at both levels.
const Script nested = {
    U":Namespace A",             //  0
    U"  :Class B:Base",          //  1
    U"    :Field Public X←0",    //  2
    U"    ∇ r←Get",              //  3
    U"      :If X>0",            //  4
    U"        r←X",              //  5
    U"      :EndIf",             //  6
    U"    ∇",                    //  7
    U"    ∇ f",                  //  8
    U"    ∇",                    //  9
    U"  :EndClass",              // 10
    U"  ∇ f",                    // 11
    U"  ∇",                      // 12
    U"  :Interface I",           // 13
    U"  :EndInterface",          // 14
    U":EndNamespace",            // 15
};

// Line and kind → the first line of the item found (-1: none).
struct CtlCase { const char* name; int32_t line, kind, first; };
class CtlItem : public ::testing::TestWithParam<CtlCase> {};

TEST_P(CtlItem, FindsTheInnermostItemOfTheKind) {
    Outline o(nested);
    const CtlCase& c = GetParam();
    const OutlineItem* i = ctlitem1(o.head(), c.line, c.kind);
    EXPECT_EQ(i ? i->first : -1, c.first);
}

INSTANTIATE_TEST_SUITE_P(OoOutline, CtlItem,
                         ::testing::Values(CtlCase{"AnyKindGivesTheIf", 5, OK_ANY, 4},
                                           CtlCase{"FunctionAroundTheIf", 5, OK_FUNCTION, 3},
                                           CtlCase{"SpaceGivesTheClass", 5, OK_SPACE, 1},
                                           CtlCase{"NamespaceSkipsTheClass", 5, OK_NAMESPACE, 0},
                                           CtlCase{"ClosingLineStillInside", 10, OK_SPACE, 1},
                                           CtlCase{"AfterTheClassTheNamespace", 11, OK_SPACE, 0},
                                           CtlCase{"OneLineFieldNeverEncloses", 2, OK_FIELD, -1},
                                           CtlCase{"BeyondTheScript", 16, OK_ANY, -1},
                                           CtlCase{"BeforeTheScript", -1, OK_SPACE, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OoOutline, CtlItemAtTakesAnyOfItsKinds) {
    Outline o(nested);
    const int32_t kinds[] = {OK_INTERFACE, OK_FUNCTION};
    EXPECT_EQ(ctlitemat(o.head(), 5, 2, kinds), o.at(3));
    EXPECT_EQ(ctlitemat(o.head(), 14, 2, kinds), o.at(13));
    EXPECT_EQ(ctlitemat(o.head(), 5, 0, kinds), nullptr);
}

// Two items spanning the same lines: the earlier in the list is kept.
TEST(OoOutline, CtlItemTieKeepsTheEarlierItem) {
    OutlineItem second{nullptr, 2, 6, OK_CLASS, 2, 0, 6, 0, 51, 0, nullptr, 0};
    OutlineItem first{&second, 2, 6, OK_NAMESPACE, 2, 0, 6, 0, 55, 0, nullptr, 0};
    EXPECT_EQ(ctlitem1(&first, 4, OK_SPACE), &first);
}

struct PathCase { const char* name; int32_t line; const char32_t* path; };
class SpacePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SpacePath, JoinsTheEnclosingSpacesOutermostFirst) {
    Outline o(nested);
    EXPECT_EQ(spacepath(o.head(), GetParam().line), std::u32string(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(OoOutline, SpacePath,
                         ::testing::Values(PathCase{"InsideAFunctionOfTheClass", 5, U"A.B"},
                                           PathCase{"OnTheClassLine", 1, U"A.B"},
                                           PathCase{"OnTheEndClassLine", 10, U"A.B"},
                                           PathCase{"FunctionOfTheNamespace", 11, U"A"},
                                           PathCase{"InsideTheInterface", 13, U"A.I"},
                                           PathCase{"OutsideEverySpace", 16, U""}),
                         [](const auto& p) { return std::string(p.param.name); });

// Qualified name → the first line of the item and of its parent (-1: none).
struct FindCase { const char* name; const char32_t* qualified; int32_t first, parent; };
class ItemFind : public ::testing::TestWithParam<FindCase> {};

TEST_P(ItemFind, FollowsTheNameThroughTheSpaces) {
    Outline o(nested);
    const FindCase& c = GetParam();
    const OutlineItem* parent = &o.items[0];
    std::u32string q = c.qualified;
    const OutlineItem* i = itemfind(o.head(), o.lines, q.data(), q.size(), &parent);
    EXPECT_EQ(i ? i->first : -1, c.first);
    EXPECT_EQ(parent ? parent->first : -1, c.parent);
}

INSTANTIATE_TEST_SUITE_P(OoOutline, ItemFind,
                         ::testing::Values(FindCase{"TopLevelSpace", U"A", 0, -1},
                                           FindCase{"MethodOfANestedClass", U"A.B.Get", 3, 1},
                                           FindCase{"FieldOfANestedClass", U"A.B.X", 2, 1},
                                           FindCase{"SameNameAtTwoDepthsOuter", U"A.f", 11, 0},
                                           FindCase{"SameNameAtTwoDepthsInner", U"A.B.f", 8, 1},
                                           FindCase{"MemberSkippingItsClass", U"A.Get", -1, -1},
                                           FindCase{"NestedClassAtTopLevel", U"B", -1, -1},
                                           FindCase{"MissingMember", U"A.B.Nope", -1, -1},
                                           FindCase{"CaseMatters", U"a.B", -1, -1},
                                           FindCase{"EmptyName", U"", -1, -1},
                                           FindCase{"TrailingStop", U"A.", -1, -1},
                                           FindCase{"DoubledStop", U"A..B", -1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OoOutline, ItemFindKeepsToTheLineCount) {
    Outline o(nested);
    const char32_t name[] = U"A";
    EXPECT_EQ(itemfind(o.head(), 10, name, 1, nullptr), nullptr);
}

// Line, child kind, enclosing kind → the first line of the first child.
struct ChildCase { const char* name; int32_t line, child, enclosing, first; };
class FirstChildLine : public ::testing::TestWithParam<ChildCase> {};

TEST_P(FirstChildLine, FindsTheFirstChildOfTheEnclosingItem) {
    Outline o(nested);
    const ChildCase& c = GetParam();
    EXPECT_EQ(firstchildline(o.head(), c.line, c.child, c.enclosing), c.first);
}

INSTANTIATE_TEST_SUITE_P(OoOutline, FirstChildLine,
                         ::testing::Values(ChildCase{"MethodOfTheClassFromInsideOne", 5, OK_FUNCTION, OK_SPACE, 3},
                                           ChildCase{"MethodRightAfterTheClassIsTheNamespaces", 12, OK_FUNCTION,
                                                     OK_SPACE, 11},
                                           ChildCase{"FieldOfTheClass", 8, OK_FIELD, OK_SPACE, 2},
                                           ChildCase{"SpaceInTheNamespace", 11, OK_SPACE, OK_SPACE, 1},
                                           ChildCase{"TopLevelSpace", 16, OK_SPACE, OK_SPACE, 0},
                                           ChildCase{"NoPropertyAnywhere", 5, OK_PROPERTY, OK_SPACE, -1},
                                           ChildCase{"NoFieldInTheNamespace", 11, OK_FIELD, OK_SPACE, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OoOutline, FirstChildLineSkipsFunctionsFlaggedHidden) {
    Outline o(nested);
    const_cast<OutlineItem*>(o.at(3))->flags = 0x18;
    EXPECT_EQ(firstchildline(o.head(), 5, OK_FUNCTION, OK_SPACE), 8);
    const_cast<OutlineItem*>(o.at(3))->flags = 0x2000;   // private: listed
    EXPECT_EQ(firstchildline(o.head(), 5, OK_FUNCTION, OK_SPACE), 3);
}

// One line holds a whole :If and the opening of another.
const Script sameline = {
    U"∇ f",                                  // 0
    U"  :If a ⋄ b←1 ⋄ :EndIf ⋄ :If c",       // 1: :If at 2, :EndIf at 16, :If at 25
    U"    d",                                // 2
    U"  :EndIf",                             // 3
    U"∇",                                    // 4
};

// Line and column → the first line and opening column of the item (-1: none).
struct KwCase { const char* name; bool end; int32_t line, column, first, opencol; };
class KwItemAt : public ::testing::TestWithParam<KwCase> {};

TEST_P(KwItemAt, FindsTheKeywordUnderTheColumn) {
    Outline o(sameline);
    const KwCase& c = GetParam();
    const OutlineItem* i = c.end ? kwenditemat(o.head(), c.line, c.column) : kwitemat(o.head(), c.line, c.column);
    EXPECT_EQ(i ? i->first : -1, c.first);
    EXPECT_EQ(i ? i->opencol : -1, c.opencol);
}

INSTANTIATE_TEST_SUITE_P(OoOutline, KwItemAt,
                         ::testing::Values(KwCase{"OpenFirstColumnOfIf", false, 1, 2, 1, 2},
                                           KwCase{"OpenLastColumnOfIf", false, 1, 4, 1, 2},
                                           KwCase{"OpenPastTheIfTakesTheLastOnTheLine", false, 1, 5, 1, 25},
                                           KwCase{"OpenSecondIf", false, 1, 26, 1, 25},
                                           KwCase{"OpenAloneOnItsLineAnyColumn", false, 0, 40, 0, 0},
                                           KwCase{"OpenNothingOnTheLine", false, 2, 4, -1, -1},
                                           KwCase{"EndFirstColumnOfEndIf", true, 1, 16, 1, 2},
                                           KwCase{"EndLastColumnOfEndIf", true, 1, 21, 1, 2},
                                           KwCase{"EndJustPastTheEndIf", true, 1, 22, -1, -1},
                                           KwCase{"EndJustBeforeTheEndIf", true, 1, 15, -1, -1},
                                           KwCase{"EndAloneOnItsLineAnyColumn", true, 3, 0, 1, 25},
                                           KwCase{"EndOfTheFunction", true, 4, 0, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

struct TemplateCase { const char* name; int32_t code, number; const char16_t* text; int32_t offset, wordlen; };
class MemberTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(MemberTemplate, GivesTheTextOfANewMember) {
    const TemplateCase& c = GetParam();
    int32_t offset = -7, wordlen = -7;
    const char16_t* t = membertemplate(c.code, c.number, &offset, &wordlen);
    if (!c.text) {
        EXPECT_EQ(t, nullptr);
        return;
    }
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::u16string(t), std::u16string(c.text));
    EXPECT_EQ(offset, c.offset);
    EXPECT_EQ(wordlen, c.wordlen);
}

INSTANTIATE_TEST_SUITE_P(OoOutline, MemberTemplate,
                         ::testing::Values(TemplateCase{"Method", OK_FUNCTION, 3, u"r←Method3 args", 2, 6},
                                           TemplateCase{"Operator", 254, 12, u"r←Operator12 args", 2, 8},
                                           TemplateCase{"Constructor", 255, 1, u"Constructor1 args", 0, 11},
                                           TemplateCase{"Class", OK_CLASS, 2, u"Class2", 0, 5},
                                           TemplateCase{"Property", OK_PROPERTY, 10, u"Property10", 0, 8},
                                           TemplateCase{"FieldNegativeNumber", OK_FIELD, -4, u"Field-4", 0, 5},
                                           TemplateCase{"NamespaceHasNone", OK_NAMESPACE, 1, nullptr, 0, 0},
                                           TemplateCase{"DfnHasNone", OK_DFN, 1, nullptr, 0, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(OoOutline, MemberTemplateReusesOneBuffer) {
    int32_t offset, wordlen;
    const char16_t* a = membertemplate(OK_FUNCTION, 1, &offset, &wordlen);
    const char16_t* b = membertemplate(OK_CLASS, 7, &offset, &wordlen);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::u16string(a), u"Class7");
}

struct WordCase { const char* name; const char32_t* line; int32_t code, column, at, length; };
class WordAfterKw : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordAfterKw, FindsTheNameAfterTheKeyword) {
    const WordCase& c = GetParam();
    std::u32string line = c.line;
    int32_t length = -7;
    EXPECT_EQ(wordafterkw(line.data(), line.size(), c.code, c.column, &length), c.at);
    EXPECT_EQ(length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    OoOutline, WordAfterKw,
    ::testing::Values(WordCase{"ClassBeforeItsBases", U":Class Point:Base", OK_CLASS, 0, 7, 5},
                      WordCase{"IndentedNamespaceWithComment", U"  :Namespace   Inner ⍝ c", OK_NAMESPACE, 2, 15, 5},
                      WordCase{"NameWithDeltaAndDigits", U":Interface ∆I_1", OK_INTERFACE, 0, 11, 4},
                      WordCase{"SectionAfterAStatement", U"x ⋄ :Section S2", OK_SECTION, 4, 13, 2},
                      WordCase{"FunctionHeader", U"∇ Make x", OK_FUNCTION, 0, 2, 4},
                      WordCase{"NoName", U":Class", OK_CLASS, 0, -1, 0},
                      WordCase{"OnlyBlanks", U":Class   ", OK_CLASS, 0, -1, 0},
                      WordCase{"NumberIsNoName", U":Class 3x", OK_CLASS, 0, -1, 0},
                      WordCase{"ColumnPastTheLine", U":Class A", OK_CLASS, 40, -1, 0},
                      WordCase{"NegativeColumn", U":Class A", OK_CLASS, -3, -1, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Scripts a user may leave half-written: every lookup at every line and
// column answers without faulting, and what it finds is one of the items.
TEST(OoOutline, MalformedScriptsNeverFault) {
    const Script scripts[] = {
        {},
        {U":Class"},
        {U":Class A", U"∇ f", U":If 1"},
        {U":EndClass", U"∇", U":EndNamespace", U":EndIf"},
        {U":Namespace N", U"  :Class C", U":EndNamespace", U"  :EndClass"},
        {U"∇", U"∇", U"∇", U"⋄⋄⋄", U":Field", U":Property"},
    };
    const char32_t* queries[] = {U"", U".", U"A", U"A.f", U"N.C", U"..", U"C"};
    for (const Script& s : scripts) {
        Outline o(s);
        auto member = [&](const OutlineItem* i) {
            if (!i) return true;
            for (const OutlineItem& j : o.items)
                if (&j == i) return true;
            return false;
        };
        for (int32_t line = -2; line <= o.lines + 1; line++) {
            for (int32_t col = -1; col < 20; col++) {
                EXPECT_TRUE(member(kwitemat(o.head(), line, col)));
                EXPECT_TRUE(member(kwenditemat(o.head(), line, col)));
            }
            for (int32_t kind : {OK_ANY, OK_SPACE, OK_FUNCTION, OK_FIELD}) {
                const OutlineItem* i = ctlitem1(o.head(), line, kind);
                EXPECT_TRUE(member(i));
                if (i) {
                    EXPECT_TRUE(i->first <= line && line <= i->last);
                }
                int32_t first = firstchildline(o.head(), line, kind, OK_SPACE);
                EXPECT_TRUE(first == -1 || member(o.at(first)));
            }
            spacepath(o.head(), line);
        }
        for (const char32_t* q : queries) {
            std::u32string n = q;
            const OutlineItem* parent = nullptr;
            EXPECT_TRUE(member(itemfind(o.head(), o.lines, n.data(), n.size(), &parent)));
            EXPECT_TRUE(member(parent));
        }
    }
}

}  // namespace
