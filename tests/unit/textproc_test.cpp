// Text values as 16-bit text: lines of vectors, matrices and nested vectors,
// their sizes, and writing into a buffer too small for them.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/textproc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "textvalues.h"
#include "wsfixture.h"

namespace {

struct Text {
    UW len, rows, rowlen;
    std::u16string text;   // pocktotext's result with room for all of it
};

Text textof(W* a) {
    Text t;
    t.len = pocktextlen(a, &t.rows, &t.rowlen);
    char16_t buf[64];
    UW n = pocktotext(a, buf, 63);
    t.text.assign(buf, n);
    EXPECT_EQ(buf[n], 0);
    return t;
}

// The arrays of a test are built under a reserve, so that none moves while
// another is made.
class TextProc : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        wsreserve(4096);
    }
};

TEST_F(TextProc, MatrixRowsAreLinesWithTheirTrailingBlanks) {
    Text t = textof(chars(ET_WCHAR8, {3, 4}, U"ab  cdefg   "));
    EXPECT_EQ(t.text, u"ab  \r\ncdef\r\ng   ");
    EXPECT_EQ(t.len, 17u);
    EXPECT_EQ(t.rows, 3u);
    EXPECT_EQ(t.rowlen, 4u);
}

TEST_F(TextProc, NestedItemsAreLinesAnEmptyItemAnEmptyLine) {
    Text t = textof(nested({chars(ET_WCHAR8, {2}, U"ab"), chars(ET_WCHAR8, {0}, U""), chars(ET_WCHAR16, {1}, U"c")}));
    EXPECT_EQ(t.text, u"ab\r\n\r\nc");
    EXPECT_EQ(t.len, 8u);
    EXPECT_EQ(t.rows, 3u);
    EXPECT_EQ(t.rowlen, 0u);
}

TEST_F(TextProc, NestedMatrixItemIsReadInRavelOrder) {
    Text t = textof(nested({chars(ET_WCHAR8, {2, 2}, U"abcd"), chars(ET_WCHAR8, {}, U"e")}));
    EXPECT_EQ(t.text, u"abcd\r\ne");
}

TEST_F(TextProc, ScalarAndVector) {
    Text s = textof(chars(ET_WCHAR16, {}, U"\u2373"));
    EXPECT_EQ(s.text, u"\u2373");
    EXPECT_EQ(s.len, 2u);
    EXPECT_EQ(s.rows, 1u);
    EXPECT_EQ(s.rowlen, 1u);
    Text v = textof(chars(ET_WCHAR8, {3}, U"abc"));
    EXPECT_EQ(v.text, u"abc");
    EXPECT_EQ(v.rowlen, 3u);
}

TEST_F(TextProc, FourByteCharactersAboveTheBasicPlaneArePairs) {
    Text t = textof(chars(ET_WCHAR32, {2}, U"a\U0001F600"));
    EXPECT_EQ(t.text, u"a\U0001F600");
    EXPECT_EQ(t.text.size(), 3u);
    EXPECT_EQ(t.len, 5u);   // two units allowed for each 4-byte character
}

TEST_F(TextProc, ValuesWithoutCharactersAreTheLoneTerminator) {
    for (W* a : {chars(ET_WCHAR8, {0}, U""), chars(ET_WCHAR8, {3, 0}, U""), nested({}),
                 nested({chars(ET_WCHAR8, {0}, U""), chars(ET_WCHAR8, {0}, U"")})}) {
        Text t = textof(a);
        EXPECT_EQ(t.len, 0u);
        EXPECT_EQ(t.text, u"");
    }
    UW rows = 9, rowlen = 9;
    EXPECT_EQ(pocktextlen(nullptr, &rows, &rowlen), 0u);
    EXPECT_EQ(rows, 0u);
    EXPECT_EQ(rowlen, 0u);
    EXPECT_EQ(textof(nested({})).rows, 0u);
}

// Where the capacity runs out: a line is cut, but never a line end or a pair.
struct Cut {
    const char* what;
    UW cap;
    std::u16string expect;
};

void PrintTo(const Cut& c, std::ostream* os) { *os << c.what; }

class TextCut : public TextProc, public testing::WithParamInterface<Cut> {};

TEST_P(TextCut, WritesAtMostTheCapacityAndAlwaysTheTerminator) {
    const Cut& c = GetParam();
    W* a = nested({chars(ET_WCHAR8, {2}, U"ab"), chars(ET_WCHAR32, {3}, U"c\U0001F600d")});
    char16_t buf[16];
    for (char16_t& u : buf) u = u'#';
    UW n = pocktotext(a, buf, c.cap);
    EXPECT_EQ(std::u16string(buf, n), c.expect);
    EXPECT_EQ(buf[n], 0);
    EXPECT_EQ(buf[c.cap + 1], u'#');   // nothing past the room given
}

const Cut cuts[] = {
    {"one unit left after a line ends the text", 3, u"ab"},
    {"no room for a line end", 2, u"ab"},
    {"a line cut short", 1, u"a"},
    {"line end then nothing", 4, u"ab\r\n"},
    {"a pair that does not fit is left out", 6, u"ab\r\nc"},
    {"a pair that fits", 7, u"ab\r\nc\U0001F600"},
    {"everything", 8, u"ab\r\nc\U0001F600d"},
    {"no capacity", 0, u""},
};
INSTANTIATE_TEST_SUITE_P(Capacity, TextCut, testing::ValuesIn(cuts),
                         [](const testing::TestParamInfo<Cut>& i) { return casename(i.param.what, i.index); });

TEST_F(TextProc, ALineOfNumbersIsADomainError) {
    W* a = nested({chars(ET_WCHAR8, {1}, U"a"), mkint(5)});
    char16_t buf[16];
    EXPECT_EQ(apl_catch([&] { pocktotext(a, buf, 15); }), ERR_DOMAIN);
}

}  // namespace
