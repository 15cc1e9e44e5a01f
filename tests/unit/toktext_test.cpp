// The token texts of scanned lines: one text per token, one per number of a
// numeric vector constant, and the tokens that give none.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec/toktext.h"
#include "scanfixture.h"

namespace {

class TokText : public ScanWs {
protected:
    // The texts of the line s, counted first and then stored, as the
    // tokenise I-beam asks for them.
    std::vector<std::u32string> texts(const std::u32string& s) {
        EXPECT_EQ(scanline(s), 0);
        pcount(line())++;
        reg(6) = RegisterSlot{reg(1).pocket, reg(1).data, 0};
        pcount(P(symvecslot()))++;
        reg(7) = RegisterSlot{symvecslot(), 0, 0};
        UW n = tokensplit(nullptr);
        ProtectedLocal items;
        protpush(&items, A(getarray(ET_NESTED, 1, n)));
        EXPECT_EQ(tokensplit(&items.pocket), n);
        std::vector<std::u32string> r;
        for (UW i = 0; i < n; i++) {
            W item = static_cast<W*>(pdata(P(items.pocket)))[i];
            EXPECT_TRUE(isref(item));
            if (isref(item)) r.push_back(chars(P(item)));
        }
        protdrop(&items);
        slotrelease(&reg(6).pocket);
        slotrelease(&reg(7).pocket);
        return r;
    }
};

struct TextCase {
    const char* name;
    std::u32string line;
    std::vector<std::u32string> texts;
};

const TextCase cases[] = {
    {"NumbersOfAVectorOneEach", U"a←1 2 3", {U"a", U"←", U"1", U"2", U"3"}},
    {"NegativeNumberHighMinusFirst", U"x←¯5", {U"x", U"←", U"¯5"}},
    {"FloatsShortestAndExponent", U"0.1 ¯2.5 1E20", {U"0.1", U"¯2.5", U"1E20"}},
    {"ComplexWithZeroImaginaryPartIsReal", U"1.5J0 2J¯3", {U"1.5", U"2J¯3"}},
    {"SeparatorInsideTheLine", U"1⋄2", {U"1", U"⋄", U"2"}},
    {"SeparatorEndingTheLineGivesNone", U"1 2⋄", {U"1", U"2"}},
    {"EmptyLine", U"", {}},
    {"BlanksOnly", U"   ", {}},
    {"StringAndComment", U"'it''s' ⍝ note", {U"'it''s'", U"⍝ note"}},
    {"Dfn", U"f←{⍺+⍵}", {U"f", U"←", U"{", U"⍺", U"+", U"⍵", U"}"}},
    {"MemberAccessWithoutItsEndMarker", U"ns.v", {U"ns", U".", U"v"}},
    {"IdiomMarkerGivesNone", U"+/⍳10", {U"+", U"/", U"⍳", U"10"}},
    {"SystemNames", U"⎕io←⎕A", {U"⎕IO", U"←", U"⎕A"}},
    {"BracketsAndParentheses", U"(x)[1;2]", {U"(", U"x", U")", U"[", U"1", U";", U"2", U"]"}},
    {"UnscannableText", U"1+'ab", {U"1", U"+", U"'ab"}},
};

class TokTextTable : public TokText, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TokTextTable, TextsOfTheLine) {
    const TextCase& c = GetParam();
    EXPECT_EQ(texts(c.line), c.texts);
}

INSTANTIATE_TEST_SUITE_P(Lines, TokTextTable, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

// More names and constants than the one-byte token forms hold: the long forms
// give the same texts.
TEST_F(TokText, LongNamesAndConstantsGiveTheirTexts) {
    std::u32string line;
    std::vector<std::u32string> want;
    for (int i = 0; i < 200; i++) {
        std::u32string name = U"n";
        for (char c : std::to_string(i)) name += char32_t(c);
        line += name + U"←" + (i % 2 ? U"7 8 " : U"'q' ");
        want.push_back(name);
        want.push_back(U"←");
        if (i % 2) want.push_back(U"7"), want.push_back(U"8");
        else want.push_back(U"'q'");
    }
    EXPECT_EQ(texts(line), want);
}

// Counting and filling agree on a line with a long numeric constant, and
// moving the heap between the items keeps them in place.
TEST_F(TokText, ManyNumbersInOrder) {
    std::u32string line;
    std::vector<std::u32string> want;
    for (int i = 0; i < 300; i++) {
        std::u32string n;
        for (char c : std::to_string(i * 7)) n += char32_t(c);
        line += n + U" ";
        want.push_back(n);
    }
    EXPECT_EQ(texts(line), want);
}

}  // namespace
