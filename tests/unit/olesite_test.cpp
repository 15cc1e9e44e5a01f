// The OLE site's TransformCoords arithmetic between HIMETRIC and pixels, and
// the lookup of a loaded type library by the text of its name.
#include <gtest/gtest.h>

#include <string>

#include "apltest.h"
#include "controls/olesite.h"
#include "textvalues.h"
#include "wsfixture.h"

namespace {

struct XformCase {
    const char* what;
    uint32_t flags;
    int32_t dpi;
    int32_t hx, hy;
    float cx, cy;
    int32_t hx2, hy2;   // the HIMETRIC point after
    float cx2, cy2;     // the container point after
};

const XformCase xformcases[] = {
    {"flag 4 turns an inch of HIMETRIC into 96 pixels", 4, 96, 2540, 5080, 0, 0, 2540, 5080, 96, 192},
    {"flag 8 turns 96 pixels into an inch", 8, 96, 0, 0, 96, 48, 2540, 1270, 96, 48},
    {"flag 4 at 120 dpi", 4, 120, 2540, -1270, 0, 0, 2540, -1270, 120, -60},
    {"flag 4 under half a pixel gives 0", 4, 96, 13, -13, 0, 0, 13, -13, 0, -0.0f},
    {"flag 4 rounds to the nearest pixel", 4, 96, 27, -27, 0, 0, 27, -27, 1, -1},
    {"no flag truncates the container point", 0, 96, 7, 8, 12.7f, -3.9f, 7, 8, 12, -3},
    {"position and size flags change nothing", 3, 96, 7, 8, 12.7f, 0.5f, 7, 8, 12, 0},
    {"both flags round HIMETRIC through pixels", 12, 96, 100, 2540, 5, 5, 106, 2540, 4, 96},
    {"flag 8 takes the container point truncated", 8, 96, 0, 0, 1.9f, -1.9f, 26, -26, 1, -1},
    {"a container value beyond 32 bits is held at the limit", 0, 96, 0, 0, 1e20f, -1e20f, 0, 0, 2147483647.0f,
     -2147483648.0f},
};

class SiteTransform : public ::testing::TestWithParam<XformCase> {};

TEST_P(SiteTransform, ConvertsAsFlagged) {
    const XformCase& c = GetParam();
    int32_t him[2] = {c.hx, c.hy};
    float cont[2] = {c.cx, c.cy};
    site_transform(him, cont, c.flags, c.dpi, c.dpi);
    EXPECT_EQ(him[0], c.hx2);
    EXPECT_EQ(him[1], c.hy2);
    EXPECT_FLOAT_EQ(cont[0], c.cx2);
    EXPECT_FLOAT_EQ(cont[1], c.cy2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SiteTransform, ::testing::ValuesIn(xformcases),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST(SiteTransformAxes, EachAxisHasItsOwnResolution) {
    int32_t him[2] = {2540, 2540};
    float cont[2] = {0, 0};
    site_transform(him, cont, 4, 96, 72);
    EXPECT_FLOAT_EQ(cont[0], 96);
    EXPECT_FLOAT_EQ(cont[1], 72);
    site_transform(him, cont, 8, 72, 96);
    EXPECT_EQ(him[0], 3387);   // 96 px at 72 dpi
    EXPECT_EQ(him[1], 1905);   // 72 px at 96 dpi
}

// A list of loaded type libraries, each record with its name value.
class TlibLookup : public WsFixture {
protected:
    W* list = nullptr;
    void SetUp() override {
        WsFixture::SetUp();
        wsreserve(8192);
    }
    void TearDown() override {
        wsreserveend();
        WsFixture::TearDown();
    }
    // A record with that name put at the head of the list.
    W* add(W* name) {
        W* r = getarray(ET_NESTED, 1, TLR_COUNT);
        W* items = static_cast<W*>(pdata(r));
        items[TLR_NAME] = name ? A(name) : 0;
        items[TLR_NEXT] = list ? A(list) : 0;
        items[TLR_PROGRESS] = 0;
        return list = r;
    }
    W* find(const char16_t* name) { return tlib_findbyname(list ? A(list) : 0, name); }
};

TEST_F(TlibLookup, NamesAreComparedExactlyAndInListOrder) {
    W* sheets = add(chars(ET_WCHAR8, {6}, U"Sheets"));
    W* excel = add(chars(ET_WCHAR16, {5}, U"Excel"));
    W* first = add(chars(ET_WCHAR8, {6}, U"Sheets"));
    EXPECT_EQ(find(u"Sheets"), first);   // the first of two with one name
    EXPECT_NE(find(u"Sheets"), sheets);
    EXPECT_EQ(find(u"Excel"), excel);
    EXPECT_EQ(find(u"SHEETS"), nullptr);
    EXPECT_EQ(find(u"Sheet"), nullptr);
    EXPECT_EQ(find(u"Sheetsx"), nullptr);
    EXPECT_EQ(find(u""), nullptr);
}

TEST_F(TlibLookup, RowsOfAMatrixOrItemsOfAVectorAreJoinedByCrLf) {
    W* matrix = add(chars(ET_WCHAR8, {2, 3}, U"abcdef"));
    W* items = add(nested({chars(ET_WCHAR8, {2}, U"gh"), chars(ET_WCHAR32, {2}, U"i\U0001F600")}));
    EXPECT_EQ(find(u"abc\r\ndef"), matrix);
    EXPECT_EQ(find(u"abcdef"), nullptr);
    EXPECT_EQ(find(u"gh\r\ni\U0001F600"), items);
}

TEST_F(TlibLookup, AnEmptyNameMatchesOnlyTheEmptyTextAndALongNameItsFirst255Units) {
    EXPECT_EQ(find(u"x"), nullptr);   // no list at all
    W* unnamed = add(nullptr);
    W* empty = add(chars(ET_WCHAR8, {0}, U""));
    std::u32string longname(300, U'n');
    W* lng = add(chars(ET_WCHAR8, {300}, longname));
    EXPECT_EQ(find(u""), empty);
    EXPECT_NE(find(u""), unnamed);
    EXPECT_EQ(find(std::u16string(255, u'n').c_str()), lng);
    EXPECT_EQ(find(std::u16string(300, u'n').c_str()), nullptr);
}

}  // namespace
