// JSON and XML colouring of editor text run through the interpreter, and the
// links found in a development window's text and what opening them does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appshell/help.h"
#include "editor/jsoncolour.h"
#include "format/quaducs.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/dmx.h"
#include "state/symtab.h"
#include "threadfixture.h"

namespace {

class EditorColouring : public ThreadWs {
protected:
    void SetUp() override {
        ThreadWs::SetUp();
        dmx_init();
        quaducs_init();   // the lines are made from their code points
        aplstarted = true;
    }
    void TearDown() override {
        aplstarted = false;
        ThreadWs::TearDown();
    }
    // The lines as the editor gives them: a nested vector of character
    // vectors, each line made from its code points.
    static W lines(const std::vector<std::u32string>& text) {
        std::u32string e = U"L←⍬";
        for (const std::u32string& line : text) {
            e += line.empty() ? U",(⊂'')" : U",(⊂,⎕UCS";
            for (char32_t c : line) {
                std::string n = " " + std::to_string(uint32_t(c));
                e += std::u32string(n.begin(), n.end());
            }
            if (!line.empty()) e += U")";
        }
        EXPECT_EQ(runquiet(e.c_str()), 0u);
        aplstarted = true;
        W* n = find_symbol(u"L", 1, ET_WCHAR16, nullptr, nullptr);
        W v = symget(n);
        return addref(&v);
    }
    // The colour codes fn gives for text; {-1} when it gives none.
    static std::vector<int> colours(W (*fn)(W*), const std::vector<std::u32string>& text) {
        ProtectedLocal k;
        protpush(&k, lines(text));
        W z = fn(&k.pocket);
        protdrop(&k);
        if (!z) return {-1};
        std::vector<int> out;
        const int8_t* c = static_cast<const int8_t*>(pdata(P(z)));
        for (UW i = 0; i < pocketcount(P(z)); i++) out.push_back(c[i]);
        _relpref(&z);
        return out;
    }
};

// n codes of c, one after the other for each pair.
std::vector<int> runs(std::initializer_list<std::pair<int, int>> r) {
    std::vector<int> out;
    for (auto [c, n] : r) out.insert(out.end(), size_t(n), c);
    return out;
}

struct ColourCase {
    const char* name;
    std::vector<std::u32string> text;
    std::vector<int> codes;
};
std::ostream& operator<<(std::ostream& o, const ColourCase& c) { return o << c.name; }

// Codes: 68 blanks and punctuation, 69 key with its colon, 70 string value,
// 71 true/false, 72 number, 74 null, 75 anything not in a sound structure.
const ColourCase jsoncases[] = {
    {"KeyAndNumber", {U"{\"a\":1}"}, {68, 69, 69, 69, 69, 72, 68}},
    {"UnclosedArray", {U"[1,"}, {75, 75, 75}},
    {"ArrayAcrossLines", {U"[1,", U"2]"}, {68, 72, 68, 72, 68}},
    {"NestingAcrossLines",
     {U"{\"a\":", U"{\"b\":[true,null]}}"},
     runs({{68, 1}, {69, 4}, {68, 1}, {69, 4}, {68, 1}, {71, 4}, {68, 1}, {74, 4}, {68, 3}})},
    {"StringWithEscapes", {U"[\"a\\\"b\\u00e9\\n\"]"}, runs({{68, 1}, {70, 14}, {68, 1}})},
    {"BadEscapeBreaksTheString", {U"[\"\\x\"]"}, runs({{75, 6}})},
    {"ControlCharacterBreaksTheString", {U"[\"a\tb\"]"}, runs({{75, 3}, {68, 1}, {75, 3}})},
    {"NumbersWithSignFractionExponent",
     {U"[-1.5e+3, 0, 12]"},
     runs({{68, 1}, {72, 7}, {68, 2}, {72, 1}, {68, 2}, {72, 2}, {68, 1}})},
    {"LeadingZeroIsTwoNumbers", {U"[01]"}, runs({{75, 4}})},
    {"KeyWithBlankBeforeColon", {U"{\"k\" : false}"}, runs({{68, 1}, {69, 5}, {68, 1}, {71, 5}, {68, 1}})},
    {"ObjectOfSeveralMembers",
     {U"{\"a\":\"x\", \"b\":[]}"},
     runs({{68, 1}, {69, 4}, {70, 3}, {68, 2}, {69, 4}, {68, 3}})},
    {"KeyInsideArray", {U"[\"a\":1]"}, runs({{75, 7}})},
    {"ValueWithoutKey", {U"{1}"}, runs({{75, 3}})},
    {"SecondTopLevelValue", {U"1 2"}, {72, 68, 75}},
    {"UnknownWord", {U"[nil]"}, runs({{75, 5}})},
    {"NonAsciiInsideAString", {U"[\"é\"]"}, {68, 70, 70, 70, 68}},
    {"NonAsciiOutsideStrings", {U"é"}, {75}},
    {"BlanksOnly", {U"  "}, {68, 68}},
    {"EmptyLinesGiveNoCodes", {U"", U""}, {}},
    // The text cannot be searched at all: no colouring.
    {"UnsearchableText", {U"[1]", std::u32string(1, char32_t(0xD800))}, {-1}},
};

class JsonColours : public EditorColouring, public testing::WithParamInterface<ColourCase> {};

TEST_P(JsonColours, CodesPerCharacter) { EXPECT_EQ(colours(json_colour, GetParam().text), GetParam().codes); }

INSTANTIATE_TEST_SUITE_P(Text, JsonColours, testing::ValuesIn(jsoncases),
                         [](const auto& info) { return std::string(info.param.name); });

// Codes: 76 comment, 77 tag punctuation and attribute name with "=", 78 name,
// 79 quoted string, 80 number, 81 white space in a tag, 83 text outside tags.
const ColourCase xmlcases[] = {
    {"NoTags", {U"plain text"}, runs({{83, 10}})},
    {"ElementWithAttribute",
     {U"<a href=\"x\">hi</a>"},
     runs({{77, 1}, {78, 1}, {81, 1}, {77, 5}, {79, 3}, {77, 1}, {83, 2}, {77, 2}, {78, 1}, {77, 1}})},
    {"CommentThenSelfClosingTag",
     {U"<!-- c --><b n=\"12\"/>"},
     runs({{76, 10}, {77, 1}, {78, 1}, {81, 1}, {77, 2}, {79, 4}, {77, 2}})},
    {"TagAcrossLines", {U"<a", U"b=\"1\">"}, runs({{77, 4}, {79, 3}, {77, 1}})},
    {"UnclosedQuoteIsANumber",
     {U"<a n=\"1e5>"},
     runs({{77, 1}, {78, 1}, {81, 1}, {77, 2}, {80, 4}, {77, 1}})},
    {"BlanksBeforeATagBelongToIt", {U" <a>"}, {81, 77, 78, 77}},
    {"CdataIsText", {U"<![CDATA[x]]>"}, runs({{83, 13}})},
    {"EmptyText", {U""}, {}},
    // The text cannot be searched at all: every character as text.
    {"UnsearchableText", {U"<a>", std::u32string(1, char32_t(0xD800))}, runs({{83, 4}})},
};

class XmlColours : public EditorColouring, public testing::WithParamInterface<ColourCase> {};

TEST_P(XmlColours, CodesPerCharacter) { EXPECT_EQ(colours(xml_colour, GetParam().text), GetParam().codes); }

INSTANTIATE_TEST_SUITE_P(Text, XmlColours, testing::ValuesIn(xmlcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorColouring, AFailedColouringLeavesNoTraceAndTheNextOneWorks) {
    int head = sidepth();
    std::vector<std::u32string> bad = {std::u32string(1, char32_t(0xD800))};
    EXPECT_EQ(colours(json_colour, bad), std::vector<int>{-1});
    EXPECT_EQ(colours(xml_colour, bad), std::vector<int>{83});
    EXPECT_EQ(sidepth(), head);
    EXPECT_EQ(rootarea[RW_EN], 0) << "no error number left behind";
    EXPECT_EQ(colours(json_colour, {U"[1]"}), (std::vector<int>{68, 72, 68}));
}

TEST_F(EditorColouring, JoinedLinesAreOneWideVector) {
    ProtectedLocal k;
    protpush(&k, lines({U"ab", U"", U"c", U"δ"}));
    joinlines(&k.pocket);
    W* v = P(k.pocket);
    ASSERT_EQ(ptype(v), uint32_t(ET_WCHAR32));
    ASSERT_EQ(prank(v), 1u);
    EXPECT_EQ(std::u32string(static_cast<const char32_t*>(pdata(v)), pocketcount(v)), U"abcδ");
    protdrop(&k);
}

// ---- links --------------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    const char32_t* line;
    size_t column;
    size_t start, length;   // length 0: no link there
};
std::ostream& operator<<(std::ostream& o, const LinkCase& c) { return o << c.name; }

const LinkCase linkcases[] = {
    {"AfterABlankAtItsStart", U"see http://a.example/x?q=1 now", 4, 4, 22},
    {"AtItsLastCharacter", U"see http://a.example/x?q=1 now", 25, 4, 22},
    {"BlankAfterItIsNoLink", U"see http://a.example/x?q=1 now", 26, 0, 0},
    {"BlankBeforeItIsNoLink", U"see http://a.example/x?q=1 now", 3, 0, 0},
    {"Secure", U"go https://x.y", 7, 3, 11},
    {"MailRunsOverLinkCharacters", U"mailto:me@x.org, then", 3, 0, 16},
    {"WwwAtLineStart", U"www.a.b/c", 0, 0, 9},
    {"PrefixAlone", U"http://", 2, 0, 7},
    {"WwwBeforeHttpIsNoLink", U"www.a.b then http://c.d", 1, 0, 0},
    {"HttpAfterWwwIsFound", U"www.a.b then http://c.d", 15, 13, 10},
    {"SecondLinkOfALine", U"http://a http://b", 10, 9, 8},
    {"GluedToALetter", U"xhttp://a.b", 3, 0, 0},
    {"GluedToADigit", U"1www.a.b", 3, 0, 0},
    {"GluedToALinkCharacter", U"(http://a.b)", 3, 0, 0},
    {"AfterAQuote", U"\"http://a.b\"", 3, 1, 10},
    {"NoPrefix", U"a.example/x", 3, 0, 0},
};

class LinkAt : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkAt, LengthAndStart) {
    const LinkCase& c = GetParam();
    std::u32string line = c.line;
    size_t start = 99;
    EXPECT_EQ(link_at(line.data(), line.size(), c.column, &start), c.length);
    if (c.length) {
        EXPECT_EQ(start, c.start);
    }
}

INSTANTIATE_TEST_SUITE_P(Text, LinkAt, testing::ValuesIn(linkcases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkFind, SearchesOnlyTheCountGiven) {
    std::u32string t = U"abc http://x";
    size_t n = 0;
    EXPECT_EQ(link_find(t.data(), 6, &n), -1);
    EXPECT_EQ(link_find(t.data(), t.size(), &n), 4);
    EXPECT_EQ(n, 7u);
}

TEST(LinkFind, OnlyEachPrefixsFirstOccurrenceCounts) {
    // The first "www." is glued and the later one is not tried.
    std::u32string t = U"xwww.a www.b";
    size_t n = 0;
    EXPECT_EQ(link_find(t.data(), t.size(), &n), -1);
}

std::vector<std::u16string> shelled, handled;
intptr_t fakeopen(void*, const char16_t* verb, const char16_t* file, const char16_t*, const char16_t*, int show) {
    EXPECT_EQ(std::u16string(verb), u"open");
    EXPECT_EQ(show, 1);
    shelled.push_back(file);
    return 33;
}
void fakemail(void*, const char16_t* text) { handled.push_back(text); }

struct OpenCase {
    const char* name;
    std::u16string text;
    const char16_t* shell;   // what the shell opens (null: nothing)
    const char16_t* mail;    // what the mail handler gets (null: nothing)
};
std::ostream& operator<<(std::ostream& o, const OpenCase& c) { return o << c.name; }

const OpenCase opencases[] = {
    {"Http", u"http://a.example", u"http://a.example", nullptr},
    {"Https", u"https://a.example/?q=1", u"https://a.example/?q=1", nullptr},
    {"WwwGetsHttp", u"www.a.example", u"http://www.a.example", nullptr},
    {"MailtoToTheHandler", u"mailto:me@a.example", nullptr, u"mailto:me@a.example"},
    {"AtSignAloneOpensNothing", u"me@a.example", nullptr, nullptr},
    {"MailtoInsideOpensNothing", u"run.exe mailto:me@a", nullptr, nullptr},
    {"HttpWithoutSlashesOpensNothing", u"http:calc.exe", nullptr, nullptr},
    {"FileUrlOpensNothing", u"file:///c:/windows/system32/calc.exe", nullptr, nullptr},
    {"PlainPathOpensNothing", u"c:\\windows\\calc.exe", nullptr, nullptr},
    {"ProgramNameOpensNothing", u"calc.exe", nullptr, nullptr},
    {"EmptyOpensNothing", u"", nullptr, nullptr},
    {"TooLongToKeepWholeOpensNothing", u"www." + std::u16string(400, u'a'), nullptr, nullptr},
};

class LinkOpen : public testing::TestWithParam<OpenCase> {
protected:
    void SetUp() override {
        saved = shellopenentry;
        shellopenentry = fakeopen;
        shelled.clear();
        handled.clear();
    }
    void TearDown() override { shellopenentry = saved; }
    ShellOpenEntry saved = nullptr;
};

TEST_P(LinkOpen, WhatOpens) {
    const OpenCase& c = GetParam();
    EXPECT_EQ(link_open(nullptr, c.text.c_str(), fakemail), c.shell || c.mail);
    EXPECT_EQ(shelled, c.shell ? std::vector<std::u16string>{c.shell} : std::vector<std::u16string>{});
    EXPECT_EQ(handled, c.mail ? std::vector<std::u16string>{c.mail} : std::vector<std::u16string>{});
}

INSTANTIATE_TEST_SUITE_P(Text, LinkOpen, testing::ValuesIn(opencases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkOpen, MailWithoutAHandlerGoesToTheShell) {
    EXPECT_TRUE(link_open(nullptr, u"mailto:me@a.example", nullptr));
    EXPECT_EQ(shelled, std::vector<std::u16string>{u"mailto:me@a.example"});
}

TEST_F(LinkOpen, ShellThatFailsOpensNothing) {
    shellopenentry = [](void*, const char16_t*, const char16_t*, const char16_t*, const char16_t*, int) {
        return intptr_t(2);
    };
    EXPECT_FALSE(link_open(nullptr, u"http://a.example", nullptr));
}

}  // namespace
