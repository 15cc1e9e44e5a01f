// SelText's lines and places of a multi-line field to and from offsets into
// its text, in an edit control (a line end two units) and a rich edit
// control (one unit), for CR LF and lone line ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "controls/seltext.h"

namespace {

const std::u16string FOUR = u"ab\r\ncdef\r\ng\r\nhi";

struct OffsetCase {
    const char* what;
    std::u16string text;
    int64_t line, place;
    int eolw;
    int64_t offset;
};

const OffsetCase offsetcases[] = {
    {"line 2 place 3 of four lines", FOUR, 2, 3, 2, 6},
    {"line 4 place 1 of four lines", FOUR, 4, 1, 2, 13},
    {"the text's very start", FOUR, 1, 1, 2, 0},
    {"after the last character", FOUR, 4, 3, 2, 15},
    {"rich: a line end is one unit", FOUR, 4, 1, 1, 10},
    {"lone LF line ends", u"ab\ncd", 2, 2, 2, 5},
    {"lone CR line ends, rich", u"ab\rcd\rx", 3, 1, 1, 6},
    {"a line below 1 is the first", FOUR, -3, 2, 2, 1},
    {"a place below 1 is the line's start", FOUR, 2, 0, 2, 4},
    {"a line past the last is the last", FOUR, 9, 2, 2, 14},
    {"just after a line's characters, before its end", FOUR, 1, 3, 2, 2},
    {"past a line's characters: after its line end", FOUR, 1, 4, 2, 4},
    {"far past them: still the next line's start", FOUR, 1, 99, 2, 4},
    {"far past the last line's characters", FOUR, 4, 99, 2, 15},
    {"an empty text", u"", 3, 4, 2, 0},
    {"an empty last line", u"ab\r\n", 2, 1, 2, 4},
    {"between two line ends", u"a\r\n\r\nb", 2, 1, 2, 3},
};

class SelTextOffset : public testing::TestWithParam<OffsetCase> {};

TEST_P(SelTextOffset, LinesAndPlacesGiveOffsets) {
    const OffsetCase& c = GetParam();
    EXPECT_EQ(seltext_offset(c.text.data(), c.text.size(), c.line, c.place, c.eolw), c.offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelTextOffset, testing::ValuesIn(offsetcases),
    [](const testing::TestParamInfo<OffsetCase>& i) { return casename(i.param.what, i.index); });

struct PlaceCase {
    const char* what;
    std::u16string text;
    int64_t offset;
    int eolw;
    int64_t line, place;
};

const PlaceCase placecases[] = {
    {"offset 6 of four lines", FOUR, 6, 2, 2, 3},
    {"offset 13 of four lines", FOUR, 13, 2, 4, 1},
    {"the start", FOUR, 0, 2, 1, 1},
    {"the end of the first line", FOUR, 2, 2, 1, 3},
    {"the start of the second line", FOUR, 4, 2, 2, 1},
    {"between CR and LF: the end of the line", FOUR, 3, 2, 1, 3},
    {"rich: offset 10 is line 4", FOUR, 10, 1, 4, 1},
    {"rich: lone CRs", u"ab\rcd\rx", 4, 1, 2, 2},
    {"past the text: its end", FOUR, 99, 2, 4, 3},
    {"an empty text", u"", 5, 2, 1, 1},
    {"an empty last line", u"ab\r\n", 4, 2, 2, 1},
};

class SelTextPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(SelTextPlace, OffsetsGiveLinesAndPlaces) {
    const PlaceCase& c = GetParam();
    SelPlace p = seltext_place(c.text.data(), c.text.size(), c.offset, c.eolw);
    EXPECT_EQ(p.line, c.line);
    EXPECT_EQ(p.place, c.place);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelTextPlace, testing::ValuesIn(placecases),
    [](const testing::TestParamInfo<PlaceCase>& i) { return casename(i.param.what, i.index); });

// Every offset of a text that is not inside a CR LF, read as a line and a
// place, gives the same offset back.
TEST(SelTextRoundTrip, EveryOffsetComesBack) {
    for (const std::u16string& t : {FOUR, std::u16string(u"\r\n\r\nx\ny\rz\r\n")})
        for (int eolw : {1, 2}) {
            std::vector<int64_t> offsets{0};
            for (size_t i = 0; i < t.size(); i++) {
                bool eol = t[i] == u'\r' || t[i] == u'\n';
                if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') i++;
                offsets.push_back(offsets.back() + (eol ? eolw : 1));
            }
            for (int64_t at : offsets) {
                SelPlace p = seltext_place(t.data(), t.size(), at, eolw);
                EXPECT_EQ(seltext_offset(t.data(), t.size(), p.line, p.place, eolw), at) << "offset " << at << " of " << eolw;
            }
        }
}

}  // namespace
