// Lines to paste kept outside the workspace: clipboard text cut into lines
// (UTF-16 and 8-bit), the rows of a character array, and the mapping the
// 8-bit text goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apltest.h"
#include "memory/memory.h"
#include "session/pastetext.h"
#include "sysfns/quadavu.h"
#include "wsfixture.h"

namespace {

using Lines = std::vector<std::u32string>;

// The store's lines, each followed by |, as UTF-32 code points made visible.
std::string shown(const PasteStore& s) {
    SessPasteLines d{};
    std::string r = pastestore_lines(&s, &d) ? "" : "(none)";
    for (int64_t i = 0; i < d.count; i++) {
        for (int64_t k = 0; k < d.length[i]; k++) {
            char32_t c = d.text[i][k];
            r += c < 128 ? std::string(1, char(c)) : "<" + std::to_string(uint32_t(c)) + ">";
        }
        r += "|";
    }
    return r;
}

struct SplitCase {
    const char* what;
    std::u16string text;
    const char* lines;
};
const SplitCase splitcases[] = {
    {"one line", u"abc", "abc|"},
    {"crlf", u"a\r\nb", "a|b|"},
    {"lone lf", u"a\nb\nc", "a|b|c|"},
    {"lone cr", u"a\rb", "a|b|"},
    {"mixed ends", u"a\r\n\nb\r\rc", "a||b||c|"},
    {"lf cr is two breaks", u"a\n\rb", "a||b|"},
    {"final crlf ends with an empty line", u"a\r\n", "a||"},
    {"final lone cr", u"a\r", "a||"},
    {"only a break", u"\r\n", "||"},
    {"empty text", u"", "(none)"},
    {"stops at a zero unit", std::u16string(u"ab\0cd", 5), "ab|"},
    {"apl characters", u"⍺←⍳3", "<9082><8592><9075>3|"},
    {"surrogate pair", u"\U0001D49C", "<119964>|"},
    {"high surrogate before a break", std::u16string(1, char16_t(0xD835)) + u"\r\nx", "<55349>|x|"},
    {"low surrogate alone", std::u16string(1, char16_t(0xDC9C)), "<56476>|"},
};
class PasteSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(PasteSplit, CutsUnicodeTextIntoLines) {
    const SplitCase& c = GetParam();
    PasteStore s{};
    ASSERT_TRUE(pastestore_text16(&s, c.text.data(), c.text.size()));
    EXPECT_EQ(shown(s), c.lines);
    pastestore_release(&s);
}

INSTANTIATE_TEST_SUITE_P(Paste, PasteSplit, testing::ValuesIn(splitcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

// The cases of 7-bit text, as bytes.
std::vector<SplitCase> narrowcases() {
    std::vector<SplitCase> r;
    for (const SplitCase& c : splitcases)
        if (std::all_of(c.text.begin(), c.text.end(), [](char16_t u) { return u < 128; })) r.push_back(c);
    return r;
}
class PasteSplit8 : public testing::TestWithParam<SplitCase> {};

TEST_P(PasteSplit8, Cuts8BitTextAtTheSameBreaks) {
    const SplitCase& c = GetParam();
    std::string bytes(c.text.begin(), c.text.end());
    uint32_t same[256];
    for (int i = 0; i < 256; i++) same[i] = uint32_t(i);
    PasteStore s{};
    ASSERT_TRUE(pastestore_text8(&s, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), same));
    EXPECT_EQ(shown(s), c.lines);
    pastestore_release(&s);
}
INSTANTIATE_TEST_SUITE_P(Paste, PasteSplit8, testing::ValuesIn(narrowcases()),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST(PasteText, EightBitBytesGoThroughTheMapButBreaksAreTheRawBytes) {
    uint32_t map[256];
    for (int i = 0; i < 256; i++) map[i] = 0x2000 + uint32_t(i);
    const uint8_t bytes[] = {'A', 13, 10, 0xFF, 10, 'B'};
    PasteStore s{};
    ASSERT_TRUE(pastestore_text8(&s, bytes, sizeof bytes, map));
    EXPECT_EQ(shown(s), "<8257>|<8447>|<8258>|");
    pastestore_release(&s);
}

TEST(PasteText, ANewFillReplacesTheOldLines) {
    PasteStore s{};
    ASSERT_TRUE(pastestore_text16(&s, u"a\r\nb\r\nc", 7));
    ASSERT_TRUE(pastestore_text16(&s, u"xyz", 3));
    EXPECT_EQ(shown(s), "xyz|");
    ASSERT_TRUE(pastestore_text16(&s, u"", 0));
    EXPECT_EQ(shown(s), "(none)");
    pastestore_release(&s);
}

class PasteRows : public WsFixture {};

TEST_F(PasteRows, AMatrixGivesOneLinePerRowBlanksKept) {
    ProtectedLocal keep;
    protpush(&keep, A(getmatrix(ET_WCHAR32, 3, 2)));
    W* m = P(keep.pocket);
    const char32_t cells[] = {U'⍺', U'b', U'c', U' ', U' ', U'e'};
    std::copy_n(cells, 6, static_cast<char32_t*>(pdata(m)));
    PasteStore s{};
    ASSERT_TRUE(pastestore_rows(&s, m));
    EXPECT_EQ(shown(s), "<9082>b|c | e|");
    EXPECT_EQ(s.block, 0);
    pastestore_release(&s);
    protdrop(&keep);
}

TEST_F(PasteRows, AVectorIsOneLineAndAMatrixWithoutColumnsEmptyLines) {
    ProtectedLocal v, m;
    protpush(&v, A(getarray(ET_CHAR8, 1, 3)));
    std::memcpy(pdata(P(v.pocket)), "a b", 3);
    PasteStore s{};
    ASSERT_TRUE(pastestore_rows(&s, P(v.pocket)));
    EXPECT_EQ(shown(s), "a b|");
    protpush(&m, A(getmatrix(ET_CHAR8, 2, 0)));
    ASSERT_TRUE(pastestore_rows(&s, P(m.pocket)));
    EXPECT_EQ(shown(s), "||");
    pastestore_release(&s);
    protdrop(&m);
    protdrop(&v);
}

TEST_F(PasteRows, WithoutACharacterMappingInForceTheDefaultOneApplies) {
    ASSERT_EQ(avu_inforce(), nullptr);
    uint32_t map[256];
    pastetext_ansimap(map);
    for (int i = 0; i < 256; i++) EXPECT_EQ(map[i], avu_default[i]) << i;
}

}  // namespace
