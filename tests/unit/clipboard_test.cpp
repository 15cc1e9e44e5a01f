// Clipboard values from the bytes of their formats, and metafile records
// (built here as byte tables) taken apart into drawing elements.
#include "graphics/clipboard.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/fieldtype.h"
#include "format/utf.h"
#include "structfixture.h"

namespace {

// A value written as APL shows its structure: nested items in parentheses,
// character vectors quoted, numbers separated by blanks; a matrix as
// [rows cols: elements].
std::string show(W* v) {
    if (pkind(v) == PK_NESTED) {
        std::string s = "(";
        for (UW i = 0; i < pocketcount(v); i++) {
            W* it = P(static_cast<W*>(pdata(v))[i]);
            std::string item = show(it);
            // a numeric vector among items stands in parentheses
            if (pkind(it) == PK_SIMPLE && prank(it) == 1 && item[0] != '\'') item = "(" + item + ")";
            s += (i ? " " : "") + item;
        }
        return s + ")";
    }
    std::string s;
    uint32_t t = ptype(v);
    bool chars = t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16 || t == ET_WCHAR32;
    for (UW i = 0; i < pocketcount(v); i++) {
        switch (t) {
        case ET_CHAR8:
        case ET_WCHAR8: s += char(static_cast<uint8_t*>(pdata(v))[i]); break;
        case ET_WCHAR16: s += char(static_cast<char16_t*>(pdata(v))[i]); break;
        case ET_WCHAR32: s += char(static_cast<char32_t*>(pdata(v))[i]); break;
        case ET_BOOL: s += (i ? " " : "") + std::to_string(static_cast<uint8_t*>(pdata(v))[i / 8] >> (7 - i % 8) & 1); break;
        case ET_INT8: s += (i ? " " : "") + std::to_string(static_cast<int8_t*>(pdata(v))[i]); break;
        case ET_INT16: s += (i ? " " : "") + std::to_string(static_cast<int16_t*>(pdata(v))[i]); break;
        case ET_INT32: s += (i ? " " : "") + std::to_string(static_cast<int32_t*>(pdata(v))[i]); break;
        case ET_FLOAT: {
            char b[32];
            std::snprintf(b, sizeof b, "%.5g", static_cast<double*>(pdata(v))[i]);
            s += (i ? " " : "") + std::string(b);
            break;
        }
        default: s += "?";
        }
    }
    if (chars) s = "'" + s + "'";
    if (prank(v) == 2) s = "[" + std::to_string(pshape(v)[0]) + " " + std::to_string(pshape(v)[1]) + ": " + s + "]";
    return s;
}

class Clipboard : public StructFixture {
protected:
    void TearDown() override {
        slotrelease(&reg(REG_RESULT).pocket);
        StructFixture::TearDown();
    }
    W* result() { return P(reg(REG_RESULT).pocket); }
};

// ---- text ----

struct TextCase {
    const char* what;
    std::u16string text;
    std::string value;
};
TEST_F(Clipboard, TextReadsOneLineAsVectorAndMoreAsLines) {
    const TextCase cases[] = {
        {"one line", u"hello", "'hello'"},
        {"three rows of a matrix", u"abc\r\ndef\r\nghi", "('abc' 'def' 'ghi')"},
        {"a lone LF stays in its line", u"a\nb", "'a\nb'"},
        {"empty", u"", "''"},
        {"final CR LF ends with an empty line", u"ab\r\n", "('ab' '')"},
    };
    for (const TextCase& c : cases) {
        ASSERT_EQ(apl_catch([&] { clip_textvalue(c.text.data(), c.text.size(), &reg(REG_RESULT).pocket); }), 0u);
        EXPECT_EQ(show(result()), c.value) << c.what;
    }
}

// A block from another program need not hold its terminator: the text ends
// at the first 0, or at the block's end without one.
struct BoundCase {
    const char* what;
    std::vector<uint8_t> block;
    uint64_t rtf, text16;
};
TEST(ClipboardBounds, TextEndsAtItsZeroOrAtTheBlockEnd) {
    const BoundCase cases[] = {
        {"terminated", {'a', 0, 'b', 0, 0, 0}, 1, 2},
        {"no zero at all", {'a', 'b', 'c', 'd'}, 4, 2},
        {"odd block size", {'a', 'b', 'c'}, 3, 1},
        {"zero first", {0, 0, 'x', 'y'}, 0, 0},
        {"empty block", {}, 0, 0},
    };
    for (const BoundCase& c : cases) {
        EXPECT_EQ(clip_rtflength(c.block.data(), c.block.size()), c.rtf) << c.what;
        EXPECT_EQ(fieldcliplength(reinterpret_cast<const char16_t*>(c.block.data()), c.block.size()),
                  int64_t(c.text16))
            << c.what;
    }
}

TEST_F(Clipboard, RichTextTakesOnlyOneByteCharacters) {
    setr(mkstr8("{\\rtf1 x}", 9));
    EXPECT_EQ(apl_catch([] { clip_rtfcheck(P(reg(REG_RIGHT).pocket)); }), 0u);
    const char16_t wide[] = {u'\u20AC'};
    setr(fromwide(wide, nullptr, 0, 1, 0));
    EXPECT_EQ(apl_catch([] { clip_rtfcheck(P(reg(REG_RIGHT).pocket)); }), uint32_t(ERR_DOMAIN)) << "wide text";
    setr(mkint(7));
    EXPECT_EQ(apl_catch([] { clip_rtfcheck(P(reg(REG_RIGHT).pocket)); }), uint32_t(ERR_DOMAIN)) << "a number";
    setr(getmatrix(ET_CHAR8, 2, 2));
    EXPECT_EQ(apl_catch([] { clip_rtfcheck(P(reg(REG_RIGHT).pocket)); }), uint32_t(ERR_DOMAIN)) << "a matrix";
}

// ---- formats and arrays ----

struct FormatsCase {
    const char* what;
    std::vector<uint32_t> formats;
    std::string names;
};
TEST_F(Clipboard, FormatsNameTheReadablePropertiesOnceInClipboardOrder) {
    constexpr uint32_t rich = 0xC001, array = 0xC003;
    const FormatsCase cases[] = {
        {"a bitmap copied by another program", {CF_BITMAP_, CF_DIB_}, "('Bits' 'CBits')"},
        {"a bitmap with its palette", {CF_DIB_, CF_BITMAP_, CF_PALETTE_}, "('Bits' 'CBits' 'CMap')"},
        {"text in both forms", {CF_UNICODETEXT_, CF_TEXT_, 7}, "('Text')"},
        {"rich text, metafile and array", {rich, CF_METAFILEPICT_, array}, "('RTFText' 'Metafile' 'Array')"},
        {"formats no property reads", {7, 0xC002, 16}, "none"},
        {"empty clipboard", {}, "none"},
    };
    for (const FormatsCase& c : cases) {
        slotrelease(&reg(REG_RESULT).pocket);
        ASSERT_EQ(apl_catch([&] { clip_formatsvalue(c.formats.data(), c.formats.size(), rich, array, &reg(REG_RESULT).pocket); }), 0u);
        EXPECT_EQ(isref(reg(REG_RESULT).pocket) ? show(result()) : "none", c.names) << c.what;
    }
}

TEST_F(Clipboard, ArraysComeBackThroughTheirBytes) {
    // (1 2 3) 'ab' (2 2⍴⍳4)
    ASSERT_EQ(apl_catch([] {
        W* m = getmatrix(ET_INT32, 2, 2);
        for (int i = 0; i < 4; i++) static_cast<int32_t*>(pdata(m))[i] = i + 1;
        setr(m);
        setl(mkstr8("ab", 2));
        W* v = getarray(ET_NESTED, 1, 2);
        static_cast<W*>(pdata(v))[0] = si_ref(reg(REG_LEFT).pocket);
        static_cast<W*>(pdata(v))[1] = si_ref(reg(REG_RIGHT).pocket);
        setr(v);
        clip_arraybytes(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket);
    }), 0u);
    W* b = P(reg(REG_LEFT).pocket);
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(pdata(b)), static_cast<uint8_t*>(pdata(b)) + pocketcount(b));
    ASSERT_EQ(apl_catch([&] { clip_arrayvalue(bytes.data(), bytes.size(), &reg(REG_RESULT).pocket); }), 0u);
    EXPECT_EQ(show(result()), "('ab' [2 2: 1 2 3 4])");
}

struct BadBytesCase {
    const char* what;
    size_t keep;     // bytes of a good stream kept (0: all)
    int flip;        // a byte changed (-1: none)
};
TEST_F(Clipboard, BytesThatHoldNoArrayAreRefused) {
    ASSERT_EQ(apl_catch([] {
        setr(mkstr8("hello", 5));
        clip_arraybytes(&reg(REG_LEFT).pocket, &reg(REG_RIGHT).pocket);
    }), 0u);
    W* b = P(reg(REG_LEFT).pocket);
    const std::vector<uint8_t> good(static_cast<uint8_t*>(pdata(b)), static_cast<uint8_t*>(pdata(b)) + pocketcount(b));
    const BadBytesCase cases[] = {
        {"cut short", good.size() - 3, -1},
        {"architecture byte only", 1, -1},
        {"nothing", 0, -2},
        {"count word too large", 0, 4},
    };
    for (const BadBytesCase& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.flip == -2) bytes.clear();
        if (c.keep) bytes.resize(c.keep);
        if (c.flip >= 0) bytes[size_t(c.flip)] = 0x7F;
        EXPECT_EQ(apl_catch([&] { clip_arrayvalue(bytes.data(), bytes.size(), &reg(REG_RESULT).pocket); }),
                  uint32_t(ERR_DOMAIN)) << c.what;
    }
}

// ---- metafile records ----

// A record: its size word (words; by default the true size), function and
// parameter words.
std::vector<uint8_t> record(uint16_t fn, const std::vector<int16_t>& params, int64_t sizeword = -1) {
    std::vector<uint8_t> r(6);
    uint32_t words = sizeword < 0 ? uint32_t(3 + params.size()) : uint32_t(sizeword);
    std::memcpy(r.data(), &words, 4);
    std::memcpy(r.data() + 4, &fn, 2);
    for (int16_t p : params) r.insert(r.end(), {uint8_t(p), uint8_t(uint16_t(p) >> 8)});
    return r;
}
// The words of a string, two bytes each, low byte first.
std::vector<int16_t> chars(const char* s) {
    std::vector<int16_t> w;
    for (size_t i = 0, n = std::strlen(s); i < n; i += 2)
        w.push_back(int16_t(uint8_t(s[i]) | (i + 1 < n ? uint8_t(s[i + 1]) << 8 : 0)));
    return w;
}
std::vector<int16_t> join(std::initializer_list<std::vector<int16_t>> parts) {
    std::vector<int16_t> w;
    for (const auto& p : parts) w.insert(w.end(), p.begin(), p.end());
    return w;
}

MetaState solid() {
    MetaState s{};
    s.pen = 1, s.brush = 1;
    s.pencolour = 0x0000FF;       // red
    s.brushcolour = 0x00FF00;     // green
    s.lwidth = 1;
    s.bkcolour = 0xFFFFFF;
    s.textcolour = 0x800000;      // navy
    return s;
}

// Solid fill, no pen.
MetaState nopenstate() {
    MetaState s = solid();
    s.pen = 0;
    return s;
}

struct MetaCase {
    const char* what;
    std::vector<uint8_t> bytes;
    MetaState state;
    std::string elements;
};

class MetaRecords : public Clipboard {
protected:
    // The elements of the records, each met in its state.
    std::string elements(const std::vector<std::pair<std::vector<uint8_t>, MetaState>>& recs) {
        std::vector<uint8_t> pool;
        std::vector<MetaItem> items;
        for (const auto& [bytes, st] : recs) {
            items.push_back(MetaItem{st, pool.size(), bytes.size()});
            pool.insert(pool.end(), bytes.begin(), bytes.end());
        }
        uint32_t e = apl_catch([&] { mf_elements(items.data(), items.size(), pool.data(), &reg(REG_RESULT).pocket); });
        return e ? "error " + std::to_string(e) : show(result());
    }
};

TEST_F(MetaRecords, EachDrawingRecordBecomesOneElement) {
    MetaState dashed = solid();
    dashed.penstyle = 1;
    MetaState opaque = dashed;
    opaque.opaque = 1;
    MetaState hatched = solid();
    hatched.brushstyle = 2, hatched.hatch = 3;
    MetaState hollow = solid();
    hollow.brushstyle = 1;
    MetaState nopen = solid();
    nopen.pen = 0;
    MetaState at = solid();
    at.curx = 5, at.cury = 6;
    const MetaCase cases[] = {
        {"solid rectangle (bottom right top left)", record(MF_RECTANGLE, {40, 30, 10, 20}), solid(),
         "(('c1' ('RECT' (10 20) (30 10) ('FSTYLE' 0) ('FILLCOL' (0 255 0)) ('FCOL' (255 0 0)) ('LWIDTH' 1))))"},
        {"hatched brush: its style + 1", record(MF_RECTANGLE, {4, 3, 1, 2}), hatched,
         "(('c1' ('RECT' (1 2) (3 1) ('FSTYLE' 4) ('FILLCOL' (0 255 0)) ('FCOL' (255 0 0)) ('LWIDTH' 1))))"},
        {"hollow brush gives no fill", record(MF_ELLIPSE, {4, 3, 1, 2}), hollow,
         "(('c1' ('ELLIPSE' (1 2) (3 1) ('FCOL' (255 0 0)) ('LWIDTH' 1))))"},
        {"no pen gives no line attributes", record(MF_ELLIPSE, {4, 3, 1, 2}), nopen,
         "(('c1' ('ELLIPSE' (1 2) (3 1) ('FSTYLE' 0) ('FILLCOL' (0 255 0)))))"},
        {"round rectangle's corner", record(MF_ROUNDRECT, {7, 8, 4, 3, 1, 2}), nopen,
         "(('c1' ('RECT' (1 2) (3 1) (7 8) ('FSTYLE' 0) ('FILLCOL' (0 255 0)))))"},
        {"dashed pen's style before its colour", record(MF_POLYLINE, {2, 10, 20, 30, 40}), dashed,
         "(('c1' ('POLY' [2 2: 20 10 40 30] ('LSTYLE' 1) ('FCOL' (255 0 0)) ('LWIDTH' 1))))"},
        {"dashed polyline on an opaque background", record(MF_POLYLINE, {2, 10, 20, 30, 40}), opaque,
         "(('c1' ('POLY' [2 2: 20 10 40 30] ('LSTYLE' 1) ('FCOL' (255 0 0)) ('LWIDTH' 1) ('BCOL' (255 255 255)))))"},
        {"polygon with its fill", record(MF_POLYGON, {3, 0, 0, 4, 0, 4, 3}), solid(),
         "(('c1' ('POLY' [3 2: 0 0 0 4 3 4] ('FSTYLE' 0) ('FILLCOL' (0 255 0)) ('FCOL' (255 0 0)) ('LWIDTH' 1))))"},
        {"line from the current position", record(MF_LINETO, {16, 15}), at,
         "(('c1' ('POLY' [2 2: 6 5 16 15] ('FCOL' (255 0 0)) ('LWIDTH' 1))))"},
        {"text with the text colour", record(MF_TEXTOUT, join({{3}, chars("abc"), {9, 8}})), solid(),
         "(('c1' ('TEXT' 'abc' (9 8) ('FCOL' (0 0 128)))))"},
        {"extended text without a rectangle", record(MF_EXTTEXTOUT, join({{9, 8, 2, 0}, chars("hi")})), opaque,
         "(('c1' ('TEXT' 'hi' (9 8) ('FCOL' (0 0 128)) ('BCOL' (255 255 255)))))"},
        {"extended text clipped: the rectangle skipped", record(MF_EXTTEXTOUT, join({{9, 8, 2, 4, 1, 2, 3, 4}, chars("hi")})),
         solid(), "(('c1' ('TEXT' 'hi' (9 8) ('FCOL' (0 0 128)))))"},
        {"a record that is not drawn", record(0x0214, {1, 2}), solid(), "()"},
    };
    for (const MetaCase& c : cases) EXPECT_EQ(elements({{c.bytes, c.state}}), c.elements) << c.what;
}

TEST_F(MetaRecords, ArcAnglesAreThoseOfAnEllipsesStartAndEnd) {
    // box 0 0 to 100 100: start at three o'clock, end at twelve o'clock
    EXPECT_EQ(elements({{record(MF_ARC, {0, 50, 50, 100, 100, 100, 0, 0}), nopenstate()}}),
              "(('c1' ('ELLIPSE' (0 0) (100 100) ('START' 0) ('END' 1.5708) ('FSTYLE' 0) ('FILLCOL' (0 255 0)))))");
    // start at nine o'clock, end at six o'clock
    EXPECT_EQ(elements({{record(MF_PIE, {100, 50, 50, 0, 100, 100, 0, 0}), nopenstate()}}),
              "(('c1' ('ELLIPSE' (0 0) (100 100) ('START' 3.1416) ('END' 4.7124) ('FSTYLE' 0) ('FILLCOL' (0 255 0)))))");
}

TEST_F(MetaRecords, TextInAFontFollowsItsFontElement) {
    MetaState f = solid();
    f.font = 1;
    f.fontrec = fontrec_default();
    f.fontrec.size = -12;
    std::memcpy(f.face, u"Arial", 12);
    std::string got = elements({{record(MF_RECTANGLE, {4, 3, 1, 2}), nopenstate()},
                                {record(MF_TEXTOUT, join({{2}, chars("hi"), {9, 8}})), f}});
    EXPECT_EQ(got.substr(0, got.find("('c2'")),
              "(('c1' ('RECT' (1 2) (3 1) ('FSTYLE' 0) ('FILLCOL' (0 255 0)))) ")
        << got;
    EXPECT_NE(got.find("('c2' ('FONT' 'Arial' "), std::string::npos) << got;
    EXPECT_NE(got.find("('c3' ('TEXT' 'hi' (9 8) ('FONT' 'c2') ('FCOL' (0 0 128))))"), std::string::npos) << got;
}

// Records from another program: the size word and the bytes kept bound
// every parameter, point and character read.
TEST_F(MetaRecords, RecordsAreReadOnlyWithinTheirSize) {
    const MetaCase cases[] = {
        {"polygon claiming more points than it holds", record(MF_POLYGON, {100, 1, 2, 3, 4}), nopenstate(),
         "(('c1' ('POLY' [2 2: 2 1 4 3] ('FSTYLE' 0) ('FILLCOL' (0 255 0)))))"},
        {"polygon whose size word cuts its points", record(MF_POLYGON, {2, 1, 2, 3, 4}, 6), nopenstate(),
         "(('c1' ('POLY' [1 2: 2 1] ('FSTYLE' 0) ('FILLCOL' (0 255 0)))))"},
        {"extended text claiming more characters", record(MF_EXTTEXTOUT, join({{9, 8, 500, 0}, chars("hi")})),
         nopenstate(), "(('c1' ('TEXT' 'hi' (9 8) ('FCOL' (0 0 128)))))"},
        {"text whose position lies past the record", record(MF_TEXTOUT, join({{40}, chars("hi")})), nopenstate(), "()"},
        {"rectangle short of its corners", record(MF_RECTANGLE, {4, 3, 1}), nopenstate(), "()"},
        {"size word past the bytes kept", record(MF_RECTANGLE, {4, 3, 1}, 1000), nopenstate(), "()"},
        {"size word of zero", record(MF_RECTANGLE, {4, 3, 1, 2}, 0), nopenstate(), "()"},
        {"a record of two bytes", std::vector<uint8_t>{3, 0}, nopenstate(), "()"},
    };
    for (const MetaCase& c : cases) EXPECT_EQ(elements({{c.bytes, c.state}}), c.elements) << c.what;
}

TEST_F(MetaRecords, NoElementsGiveTheEmptyResultWithItsPrototype) {
    elements({});
    W* r = result();
    ASSERT_TRUE(pkind(r) == PK_NESTED);
    EXPECT_EQ(pocketcount(r), 0u);
    EXPECT_EQ(show(P(static_cast<W*>(pdata(r))[0])), "(' ' ())") << "the prototype item";
    W* inner = P(static_cast<W*>(pdata(P(static_cast<W*>(pdata(r))[0])))[1]);
    EXPECT_EQ(show(P(static_cast<W*>(pdata(inner))[0])), "' '") << "the inner prototype";
}

}  // namespace
