// The Xml Spreadsheet clipboard reader: cell types, positions by ss:Index,
// rich text, the table's counts and the refusals.
#include <string>

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/utf.h"
#include "format/xmlspreadsheet.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "sessionfixture.h"

namespace {

class XmlSpreadsheet : public SessionFixture {
protected:
    ProtectedLocal result;
    void SetUp() override {
        SessionFixture::SetUp();
        protpush(&result);
    }
    void TearDown() override {
        protdrop(&result);
        SessionFixture::TearDown();
    }
    // Read a workbook of the given rows (a table of r × c): the error number, 0 when it read.
    uint32_t read(const std::string& rows, int r = 2, int c = 2, const std::string& tableattrs = "") {
        std::string t = "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:x\"><Worksheet ss:Name=\"S\"><Table";
        t += tableattrs.empty() ? " ss:ExpandedColumnCount=\"" + std::to_string(c) + "\" ss:ExpandedRowCount=\"" +
                                      std::to_string(r) + "\""
                                : tableattrs;
        t += ">" + rows + "</Table></Worksheet></Workbook>";
        static std::string text;
        text = t;
        slotrelease(&result.pocket);
        return apl_catch([this] { result.pocket = A(xmlss_read(text.c_str())); });
    }
    W* at(UW i) {
        W* m = P(result.pocket);
        return pkind(m) == PK_NESTED ? P(static_cast<W*>(pdata(m))[i]) : nullptr;
    }
    static std::u32string text(W* a) {
        std::u32string s;
        for (UW i = 0; i < pocketcount(a); i++) s += char32_t(charat(a, i));
        return s;
    }
    static bool isnull(W* a) { return a && pkind(a) != PK_SIMPLE && pkind(a) != PK_NESTED; }
};

std::string cellof(const std::string& type, const std::string& data, const std::string& attrs = "") {
    return "<Cell" + attrs + "><Data ss:Type=\"" + type + "\">" + data + "</Data></Cell>";
}

TEST_F(XmlSpreadsheet, NumbersAndTextsMakeANestedMatrix) {
    ASSERT_EQ(read("<Row>" + cellof("Number", "1.5") + cellof("String", "ab") + "</Row><Row>" +
                   cellof("Number", "-2E3") + cellof("String", "c d") + "</Row>"),
              0u);
    W* m = P(result.pocket);
    ASSERT_EQ(prank(m), 2u);
    EXPECT_EQ(pshape(m)[0], 2u);
    EXPECT_EQ(pshape(m)[1], 2u);
    EXPECT_EQ(scalarof(static_cast<W*>(pdata(m))[0]), 1.5);
    EXPECT_EQ(text(at(1)), U"ab");
    EXPECT_EQ(scalarof(static_cast<W*>(pdata(m))[2]), -2000);
    EXPECT_EQ(text(at(3)), U"c d");   // white space kept
}

TEST_F(XmlSpreadsheet, NumbersOnlyMakeASimpleMatrix) {
    ASSERT_EQ(read("<Row>" + cellof("Number", "1") + cellof("Number", "+2.5") + "</Row>", 1, 2), 0u);
    W* m = P(result.pocket);
    EXPECT_EQ(pkind(m), uint32_t(PK_SIMPLE));
    EXPECT_EQ(pock_realat(m, 0, -1), 1);
    EXPECT_EQ(pock_realat(m, 1, -1), 2.5);
}

TEST_F(XmlSpreadsheet, IndexSkipsCellsWhichStayNull) {
    ASSERT_EQ(read("<Row>" + cellof("String", "a") + cellof("String", "c", " ss:Index=\"3\"") + "</Row>", 1, 3), 0u);
    EXPECT_EQ(text(at(0)), U"a");
    EXPECT_TRUE(isnull(at(1)));
    EXPECT_EQ(text(at(2)), U"c");
}

TEST_F(XmlSpreadsheet, RowIndexAndRowsNotWritten) {
    ASSERT_EQ(read("<Row ss:Index=\"2\">" + cellof("String", "x") + "</Row>", 2, 1), 0u);
    EXPECT_TRUE(isnull(at(0)));
    EXPECT_EQ(text(at(1)), U"x");
}

TEST_F(XmlSpreadsheet, DateTimeIsSevenNumbers) {
    ASSERT_EQ(read("<Row>" + cellof("DateTime", "2011-05-04T13:45:00.000") + cellof("String", "t") + "</Row>", 1, 2),
              0u);
    W* d = at(0);
    ASSERT_EQ(pocketcount(d), 7u);
    const double want[] = {2011, 5, 4, 13, 45, 0, 0};
    for (UW i = 0; i < 7; i++) EXPECT_EQ(pock_realat(d, i, -1), want[i]) << i;
}

TEST_F(XmlSpreadsheet, BooleanIsTrueOnlyForOne) {
    ASSERT_EQ(read("<Row>" + cellof("Boolean", "1") + cellof("Boolean", "true") + "</Row>", 1, 2), 0u);
    W* m = P(result.pocket);
    EXPECT_EQ(pock_realat(m, 0, -1), 1);
    EXPECT_EQ(pock_realat(m, 1, -1), 0);
}

TEST_F(XmlSpreadsheet, RichTextJoinsItsPieces) {
    ASSERT_EQ(read("<Row><Cell><ss:Data ss:Type=\"String\"><Font>red</Font><Font>blue</Font></ss:Data></Cell>" +
                   cellof("String", "z") + "</Row>",
                   1, 2),
              0u);
    EXPECT_EQ(text(at(0)), U"redblue");
}

TEST_F(XmlSpreadsheet, OtherTypeAndMissingCellsAreNull) {
    ASSERT_EQ(read("<Row>" + cellof("Strange", "q") + "</Row>", 2, 2), 0u);
    for (UW i = 0; i < 4; i++) EXPECT_TRUE(isnull(at(i))) << i;
}

// Cells at row or column 0 or past the declared counts used to be written
// outside the matrix: they are ignored.
TEST_F(XmlSpreadsheet, CellsOutsideTheCountsAreIgnored) {
    ASSERT_EQ(read("<Row>" + cellof("String", "a") + cellof("String", "b") + cellof("String", "c", " ss:Index=\"9\"") +
                   "</Row><Row ss:Index=\"0\">" + cellof("String", "d") + "</Row><Row ss:Index=\"5\">" +
                   cellof("String", "e") + "</Row>",
                   1, 2),
              0u);
    EXPECT_EQ(text(at(0)), U"a");
    EXPECT_EQ(text(at(1)), U"b");
}

TEST_F(XmlSpreadsheet, NonAsciiText) {
    ASSERT_EQ(read("<Row>" + cellof("String", "\xC3\xA9t\xC3\xA9") + cellof("String", "\xE2\x8D\xB3") + "</Row>", 1, 2), 0u);
    EXPECT_EQ(text(at(0)), U"été");
    EXPECT_EQ(text(at(1)), U"⍳");
}

struct Refusal {
    const char* what;
    std::string rows, tableattrs;
    uint32_t error;
};
class XmlSpreadsheetRefusal : public XmlSpreadsheet, public testing::WithParamInterface<Refusal> {};

const Refusal refusals[] = {
    {"second table", "</Table><Table ss:ExpandedColumnCount=\"1\" ss:ExpandedRowCount=\"1\">", "", ERR_DOMAIN},
    {"no row count", "", " ss:ExpandedColumnCount=\"2\"", ERR_DOMAIN},
    {"no column count", "", " ss:ExpandedRowCount=\"2\"", ERR_DOMAIN},
    {"empty count", "", " ss:ExpandedColumnCount=\"\" ss:ExpandedRowCount=\"2\"", ERR_DOMAIN},
    {"negative count", "", " ss:ExpandedColumnCount=\"-3\" ss:ExpandedRowCount=\"2\"", ERR_DOMAIN},
    {"counts overflow", "", " ss:ExpandedColumnCount=\"999999999999\" ss:ExpandedRowCount=\"999999999999\"", ERR_LIMIT},
    {"data without type", "<Row><Cell><Data>1</Data></Cell></Row>", "", ERR_DOMAIN},
    {"malformed xml", "<Row>", "", ERR_DOMAIN},
};

TEST_P(XmlSpreadsheetRefusal, IsAnError) {
    EXPECT_EQ(read(GetParam().rows, 2, 2, GetParam().tableattrs), GetParam().error);
}
INSTANTIATE_TEST_SUITE_P(Cases, XmlSpreadsheetRefusal, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<Refusal>& i) { return casename(i.param.what, i.index); });

}  // namespace
