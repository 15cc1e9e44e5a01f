// Script texts: the function-header recogniser and the classification of a
// text by its first significant line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "session/minihdr.h"
#include "session/scripttext.h"

namespace {

struct HeaderCase {
    const char* what;
    std::u32string line;
    std::u32string name;   // empty: no header
    int cls;
    uint32_t flags;        // the flags that must be set
    uint32_t clear;        // and those that must not
};

class Header : public testing::TestWithParam<HeaderCase> {};

TEST_P(Header, NamesTheFunction) {
    const HeaderCase& c = GetParam();
    HeaderName h;
    uint32_t f = mini_header(c.line.data(), c.line.size(), &h);
    if (c.name.empty()) {
        EXPECT_EQ(f, 0u);
        return;
    }
    ASSERT_NE(f, 0u);
    EXPECT_EQ(c.line.substr(h.pos, h.len), c.name);
    EXPECT_EQ(h.cls, c.cls);
    EXPECT_EQ(f & c.flags, c.flags);
    EXPECT_EQ(f & c.clear, 0u);
}

const HeaderCase headers[] = {
    {"result left function right and locals", U"∇R←A FOO B;X;Y", U"FOO", MINI_FNAME, HS_RIGHT | HS_LEFT | HS_RESULT, HS_OPERATOR},
    {"a result list", U"(X Y Z)←FOO", U"FOO", MINI_FNAME, HS_RESULT | HS_RESULTLIST, HS_RIGHT},
    {"shy result optional left and an operand group", U"{R}←{L}(F OP G)R", U"OP", MINI_FNAME,
     HS_SHY | HS_LEFTOPT | HS_OPERATOR | HS_RIGHT, 0},
    {"a monadic operator without result", U"(F OP)B", U"OP", MINI_FNAME, HS_OPERATOR | HS_RIGHT, HS_RESULT | HS_LEFT},
    {"a niladic function", U"  ∇ foo", U"foo", MINI_FNAME, HS_HEADER, HS_RIGHT},
    {"a right argument list", U"r←f (a b c)", U"f", MINI_FNAME, HS_RIGHT | HS_RESULT, 0},
    {"a shy result list", U"{(a b)}←x f y", U"f", MINI_FNAME, HS_SHY | HS_RESULTLIST | HS_LEFT, 0},
    {"a direct function", U"FOO←{⍺+⍵}", U"FOO", MINI_DFNNAME, HS_HEADER, HS_OPERATOR},
    {"a comment ends the header", U"R←F X ⍝ note", U"F", MINI_FNAME, HS_RIGHT | HS_RESULT, HS_LEFT},
    {"names with digits and deltas", U"r←∆a1 f2 ⍙b", U"f2", MINI_FNAME, HS_LEFT, 0},
    {"an empty list", U"(A)←()", U"", 0, 0, 0},
    {"nested parentheses", U"((A B))←F", U"", 0, 0, 0},
    {"only blanks", U"    ", U"", 0, 0, 0},
    {"an assignment of a number", U"x←1", U"", 0, 0, 0},
    {"two names after the arrow are a function and its right argument", U"r←a f", U"a", MINI_FNAME,
     HS_RIGHT | HS_RESULT, HS_LEFT},
    {"an unclosed list", U"(a b←f", U"", 0, 0, 0},
    {"an expression", U"1+2", U"", 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Shapes, Header, testing::ValuesIn(headers),
                         [](const testing::TestParamInfo<HeaderCase>& i) { return casename(i.param.what, i.index); });

TEST(HeaderName, TheFirstLineOfAFunctionText) {
    std::u32string line = U" \t∇r←left fn right";
    UW n;
    const char16_t* s = fnheader_name(line.data(), line.size(), &n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::u16string(s, n), u"fn");
    std::u32string longname = U"r←" + std::u32string(300, U'a');
    s = fnheader_name(longname.data(), longname.size(), &n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(n, 255u) << "cut to 255 characters";
    EXPECT_EQ(fnheader_name(U"1 2 3", 5, &n), nullptr);
}

struct TextCase {
    const char* what;
    std::vector<std::u32string> lines;
    bool function;
    int result, kind, format;
};

const char32_t* linegetter(void* source, UW i, UW* n) {
    auto* v = static_cast<std::vector<std::u32string>*>(source);
    *n = (*v)[i].size();
    return (*v)[i].data();
}

class Classify : public testing::TestWithParam<TextCase> {};

TEST_P(Classify, TheFirstSignificantLineDecides) {
    TextCase c = GetParam();
    int kind = -1, format = -1;
    EXPECT_EQ(classifytext(&c.lines, c.lines.size(), linegetter, &kind, &format, c.function), c.result);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(format, c.format);
}

const TextCase texts[] = {
    {"a namespace script in lower case", {U"", U"  :namespace ns", U"x←1", U":endnamespace"}, false, 1, TK_SCRIPT, TXF_APL},
    {"a class after comments and a require line", {U"⍝ a class", U":Require file://lib.apl", U":Class c"}, false, 1,
     TK_SCRIPT, TXF_APL},
    {"an interface", {U":Interface i"}, false, 1, TK_INTERFACE, TXF_APL},
    {"only comments, require lines and blanks", {U"⍝ one", U"  ", U":require x", U"⍝!:REQUIRE y"}, false, 0, TK_TEXT,
     TXF_PLAIN},
    {"no lines", {}, false, 0, TK_TEXT, TXF_PLAIN},
    {"an assignment without a header", {U"x←1"}, false, 1, TK_TEXT, TXF_PLAIN},
    {"a traditional function", {U"∇ r←a plus b", U"r←a+b", U"∇"}, false, 1, TK_FUNCTION, TXF_APL},
    {"a header without ∇", {U"r←a plus b;t"}, false, 1, TK_FUNCTION, TXF_APL},
    {"a direct function", {U"f←{⍵+1}"}, false, 1, TK_FUNCTION, TXF_APL},
    {"JSON text", {U"{\"a\": 1}"}, false, 1, TK_TEXT, TXF_JSON},
    {"a JSON list", {U"[1,2]"}, false, 1, TK_TEXT, TXF_JSON},
    {"XML text", {U"<a>x</a>"}, false, 1, TK_XML, TXF_XML},
    {"a niladic header when functions are looked for", {U"report"}, true, 1, TK_FUNCTION, TXF_APL},
    {"the same line as plain text", {U"report"}, false, 1, TK_TEXT, TXF_PLAIN},
    {"a colon word that is no script", {U":If x"}, false, 1, TK_TEXT, TXF_PLAIN},
};

INSTANTIATE_TEST_SUITE_P(Texts, Classify, testing::ValuesIn(texts),
                         [](const testing::TestParamInfo<TextCase>& i) { return casename(i.param.what, i.index); });

}  // namespace
