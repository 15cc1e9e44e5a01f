// Text-file encodings: each coder against known bytes, the guess of an
// unmarked encoding, user tables, and the exact bytes the writer puts in a
// file and the reader takes from a buffer.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "format/textfile.h"
#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "valbuild.h"
#include "wsfixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// ---- the coders -----------------------------------------------------------------------------------
struct Coding {
    const char* what;
    int32_t enc;
    uint32_t cp;
    Bytes bytes;   // empty: the encoder refuses the code point
};
const Coding codings[] = {
    {"utf8 ascii", TE_UTF8, 'A', {0x41}},
    {"utf8 two bytes", TE_UTF8, 0xDF, {0xC3, 0x9F}},
    {"utf8 four bytes", TE_UTF8, 0x1F600, {0xF0, 0x9F, 0x98, 0x80}},
    {"utf8 writes a surrogate as it is", TE_UTF8, 0xD800, {0xED, 0xA0, 0x80}},
    {"utf16le bmp", TE_UTF16LE, 0x20AC, {0xAC, 0x20}},
    {"utf16be bmp", TE_UTF16BE, 0x20AC, {0x20, 0xAC}},
    {"utf16le pair", TE_UTF16LE, 0x1F600, {0x3D, 0xD8, 0x00, 0xDE}},
    {"utf16be pair", TE_UTF16BE, 0x1F600, {0xD8, 0x3D, 0xDE, 0x00}},
    {"utf16 lone low surrogate", TE_UTF16LE, 0xDC00, {0x00, 0xDC}},
    {"utf32le", TE_UTF32LE, 0x1F600, {0x00, 0xF6, 0x01, 0x00}},
    {"utf32be", TE_UTF32BE, 0x1F600, {0x00, 0x01, 0xF6, 0x00}},
    {"ascii", TE_ASCII, 0x7F, {0x7F}},
    {"ascii refuses 128", TE_ASCII, 0x80, {}},
    {"windows1252 euro", TE_WIN1252, 0x20AC, {0x80}},
    {"windows1252 latin1", TE_WIN1252, 0xE9, {0xE9}},
    {"windows1252 last row", TE_WIN1252, 0x178, {0x9F}},
    {"windows1252 refuses c1 control", TE_WIN1252, 0x81, {}},
    {"windows1252 refuses others", TE_WIN1252, 0x100, {}},
};

class Coders : public testing::TestWithParam<Coding> {};

TEST_P(Coders, EncodeAndDecodeAgree) {
    const Coding& c = GetParam();
    const EncodingRow* row = encrow(c.enc);
    ASSERT_EQ(row->code, c.enc);
    uint8_t buf[8] = {};
    int n = row->encode(c.cp, buf);
    if (c.bytes.empty()) {
        EXPECT_EQ(n, -1);
        return;
    }
    ASSERT_EQ(n, int(c.bytes.size()));
    EXPECT_EQ(Bytes(buf, buf + n), c.bytes);
    uint8_t in[16] = {};
    std::memcpy(in, c.bytes.data(), c.bytes.size());
    uint32_t cp = 0;
    EXPECT_EQ(row->decode(in, &cp), n);
    EXPECT_EQ(cp, c.cp);
}
INSTANTIATE_TEST_SUITE_P(Textfile, Coders, testing::ValuesIn(codings),
                         [](const auto& i) { return casename(i.param.what, i.index); });

TEST(Decoders, RefuseBytesWithoutCharacter) {
    uint8_t b[8] = {0x81};
    uint32_t cp;
    EXPECT_LE(encrow(TE_WIN1252)->decode(b, &cp), 0);
    b[0] = 0x80;
    EXPECT_LE(encrow(TE_ASCII)->decode(b, &cp), 0);
    b[0] = 0xC3;   // a lead byte that the zeros after it do not complete
    EXPECT_LE(encrow(TE_UTF8)->decode(b, &cp), 0);
}

// A high surrogate joins only a low surrogate; followed by anything else it
// is one character of its own and the next unit is kept.
TEST(Decoders, UnpairedHighSurrogateIsKept) {
    uint8_t b[8] = {0x00, 0xD8, 0x41, 0x00};
    uint32_t cp;
    const EncodingRow* row = encrow(TE_UTF16LE);
    ASSERT_EQ(row->decode(b, &cp), 2);
    EXPECT_EQ(cp, 0xD800u);
    ASSERT_EQ(row->decode(b + 2, &cp), 2);
    EXPECT_EQ(cp, 0x41u);
}

TEST(Encodings, MarksAreTriedLongestFirst) {
    // the UTF-32LE mark begins with the UTF-16LE one
    int i32 = -1, i16 = -1;
    for (int i = 0; enctab[i].marklen >= 0; i++) {
        if (enctab[i].code == TE_UTF32LE) i32 = i;
        if (enctab[i].code == TE_UTF16LE) i16 = i;
    }
    EXPECT_LT(i32, i16);
    EXPECT_EQ(encrow(99)->marklen, -1);
}

// ---- guessing -----------------------------------------------------------------------------------------
struct Guess {
    const char* what;
    Bytes bytes;
    int32_t enc;
};
const Guess guesses[] = {
    {"empty", {}, TE_UTF8},
    {"plain ascii", {'a', ' ', 'b', '\n'}, TE_UTF8},
    {"valid utf8", {0xC3, 0xA9, '\n'}, TE_UTF8},
    {"lone latin1 byte", {0xE9, 0x41}, TE_WIN1252},
    {"overlong utf8", {0xC1, 0xBF, 0x41}, TE_WIN1252},
    {"utf16le with line end", {0x41, 0, 0x42, 0, 0x0A, 0}, TE_UTF16LE},
    {"utf16be with line end", {0, 0x41, 0, 0x42, 0, 0x0A}, TE_UTF16BE},
    {"utf16 letters only", {0x41, 0, 0x42, 0}, TE_UTF8},
    {"utf32le with space", {0x41, 0, 0, 0, 0x20, 0, 0, 0, 0, 0x01, 0, 0}, TE_UTF32LE},
    {"odd length is no utf16", {0x41, 0, 0x0A, 0, 0}, TE_UTF8},
    {"no candidate passes", {0x81, 0x00, 0x0A, 0x00}, TE_UTF8},
    // letters are taken sixteen at a time: what stands among and after them
    {"utf16le whose bytes after the first sixteen are letters",
     {0x0A, 0, 'a', 'N', 'a', 'N', 'a', 'N', 'a', 'N', 'a', 'N', 'a', 'N', 'a', 'N', 'a', 'N', 'a', 'N', 'a', 'N', 'a',
      'N', 'a', 'N'},
     TE_UTF16LE},
    {"utf8 across the sixteenth byte", {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 0xC3,
                                        0xA9, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'},
     TE_UTF8},
    {"latin1 byte after sixteen letters", {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a',
                                           'a', 'a', 0xE9, 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'},
     TE_WIN1252},
    {"utf8 control character after sixteen letters", {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a',
                                                      'a', 'a', 'a', 'a', 0xC2, 0x80, 'a', 'a', 'a', 'a', 'a', 'a', 'a',
                                                      'a', 'a', 'a', 'a', 'a', 'a', 'a'},
     TE_WIN1252},
};

class Guessing : public testing::TestWithParam<Guess> {};

TEST_P(Guessing, Detects) {
    const Guess& g = GetParam();
    EXPECT_EQ(detectencoding(g.bytes.data(), g.bytes.size(), g.bytes.size()), g.enc);
}
INSTANTIATE_TEST_SUITE_P(Textfile, Guessing, testing::ValuesIn(guesses),
                         [](const auto& i) { return casename(i.param.what, i.index); });

// A sample cut inside a UTF-8 sequence is judged up to its last whole sequence.
TEST(Guessing, SampleCutInsideSequence) {
    const uint8_t b[] = {'a', 0xC3, 0xA9, 0xE2, 0x82};
    EXPECT_EQ(detectencoding(b, sizeof b, 100), TE_UTF8);
    EXPECT_EQ(detectencoding(b, sizeof b, sizeof b), TE_WIN1252);
}

// ---- tables, reading and writing in a workspace ----------------------------------------------------------
class TextfileWs : public WsFixture {
protected:
    static uint32_t parsetable(std::vector<double> v, int32_t* code, bool floats = false) {
        ProtectedLocal t;
        protpush(&t, build(floats ? F({v.size()}, v) : I({v.size()}, v)));
        uint32_t e = apl_catch([&] { *code = parseencoding(&t.pocket, false); });
        protdrop(&t);
        return e;
    }
    static std::vector<double> table(int32_t first, int32_t second) {
        std::vector<double> v(256, -1);
        v[0] = first, v[1] = second;
        return v;
    }
    // Decode bytes as a text (split false) or lines; the code points of
    // each piece and the line ending.
    static std::vector<std::u32string> read(const Bytes& b, bool split, int32_t enc, int32_t* used, int32_t* le,
                                            uint32_t* sum = nullptr) {
        ProtectedLocal out;
        protpush(&out);
        *used = textread(nullptr, b.data(), b.size(), split ? TXF_LINES : 0, enc, &out.pocket, le, sum, nullptr);
        std::vector<std::u32string> r;
        W* p = P(out.pocket);
        auto text = [](W* a) {
            std::u32string s;
            for (UW i = 0; i < pocketcount(a); i++) s += char32_t(charat(a, i));
            return s;
        };
        if (pkind(p) == PK_NESTED)
            for (UW i = 0; i < pocketcount(p); i++) r.push_back(text(P(static_cast<W*>(pdata(p))[i])));
        else
            r.push_back(text(p));
        protdrop(&out);
        return r;
    }
};

TEST_F(TextfileWs, RefusedTableLeavesTheOneInForce) {
    int32_t code = -1;
    ASSERT_EQ(parsetable(table(65, 66), &code), 0u);
    EXPECT_EQ(code, TE_USER);
    EXPECT_EQ(parsetable(table(67, 67), &code), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(parsetable(table(0x110000, 1), &code), uint32_t(ERR_DOMAIN));
    std::vector<double> half = table(68, 69);
    half[2] = 0.5;
    EXPECT_EQ(parsetable(half, &code, true), uint32_t(ERR_DOMAIN));
    EXPECT_EQ(usercodepage[0], 65);
    EXPECT_EQ(usercodepage[1], 66);
    EXPECT_EQ(usercodepage[2], -1);
    // every entry -1 is a table
    EXPECT_EQ(parsetable(std::vector<double>(256, -1), &code), 0u);
    EXPECT_EQ(usercodepage[0], -1);
}

TEST_F(TextfileWs, BufferReadFoldsLineEndsAndKeepsChecksum) {
    int32_t used, le;
    uint32_t sum = 0;
    auto t = read({'a', '\r', '\n', 'b', '\r', 'c'}, false, TE_IMPLIED, &used, &le, &sum);
    EXPECT_EQ(used, TE_UTF8);
    EXPECT_EQ(le, LEC_CRLF);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], U"a\nb\nc\n");
    // the words 61 0D 0A 62 and 0D 63 (padded) exclusive-or'd
    EXPECT_EQ(sum, 0x620A0D61u ^ 0x0000630Du);
    t = read({0xFF, 0xFE, 'x', 0, '\n', 0, 'y', 0}, true, TE_ASCII, &used, &le);
    EXPECT_EQ(used, TE_UTF16LE | TE_MARK);
    EXPECT_EQ(t, (std::vector<std::u32string>{U"x", U"y"}));
    EXPECT_EQ(apl_catch([&] { read({'a', 0xFF}, false, TE_ASCII, &used, &le); }), 92u);
    // a unit cut by the end of the data
    EXPECT_EQ(apl_catch([&] { read({0xFF, 0xFE, 'a', 0, 'b'}, false, TE_IMPLIED, &used, &le); }), 92u);
}

// The bytes of a file, which is then removed.
Bytes takefile(const char* name) {
    Bytes got;
    if (std::FILE* f = std::fopen(name, "rb")) {
        got.resize(8000);
        got.resize(std::fread(got.data(), 1, got.size(), f));
        std::fclose(f);
    }
    std::remove(name);
    return got;
}

// The bytes of a file written by textwrite, and what it returned.
struct Written {
    const char* what;
    std::u32string text;
    int32_t enc;
    int32_t le;
    Bytes bytes;
};
const Written writes[] = {
    {"default line ending", U"ab", TE_UTF8, LEC_DEFAULT, {'a', 'b', '\r', '\n'}},
    {"lf after cr stays", U"a\r\nb\n", TE_UTF8, LEC_LF, {'a', '\r', '\n', 'b', '\n'}},
    {"bare lf becomes cr", U"a\nb", TE_UTF8, LEC_CR, {'a', '\r', 'b', '\r'}},
    {"utf8 mark", U"a", TE_UTF8 | TE_MARK, LEC_LF, {0xEF, 0xBB, 0xBF, 'a', '\n'}},
    {"utf16be mark", U"a", TE_UTF16BE | TE_MARK, LEC_LF, {0xFE, 0xFF, 0, 'a', 0, '\n'}},
    {"utf32le nel", U"a", TE_UTF32LE, LEC_NEL, {'a', 0, 0, 0, 0x85, 0, 0, 0}},
    {"windows1252", U"\u20AC\u00E9", TE_WIN1252, LEC_LF, {0x80, 0xE9, '\n'}},
    {"empty text", U"", TE_UTF8, LEC_DEFAULT, {}},
    {"ends with form feed", U"a\f", TE_UTF8, LEC_DEFAULT, {'a', '\f'}},
};

class Writing : public TextfileWs, public testing::WithParamInterface<Written> {};

TEST_P(Writing, FileHoldsExactBytes) {
    const Written& w = GetParam();
    const std::string file = owntemp("textfile_test.tmp");
    const std::u32string name(file.begin(), file.end());
    ProtectedLocal c;
    protpush(&c, build(cv(w.text)));
    uint32_t sum = 1;
    UW n = 0;
    ASSERT_EQ(apl_catch([&] { n = textwrite(name.c_str(), &c.pocket, TXF_OVERWRITE, w.enc, w.le, &sum); }), 0u);
    protdrop(&c);
    Bytes got = takefile(file.c_str());
    EXPECT_EQ(got, w.bytes);
    EXPECT_EQ(n, w.bytes.size());
    // the checksum is the one the reader computes over the same bytes
    int32_t used, le;
    uint32_t rsum = 0;
    if (!got.empty()) read(got, false, w.enc & ~TE_MARK, &used, &le, &rsum);
    EXPECT_EQ(sum, rsum);
}
INSTANTIATE_TEST_SUITE_P(Textfile, Writing, testing::ValuesIn(writes),
                         [](const auto& i) { return casename(i.param.what, i.index); });

// The bytes pass through the 1024-byte buffer in multiples of 4, so the
// checksum of a long text still matches the reader's.
TEST_F(TextfileWs, LongTextThroughTheBuffer) {
    std::u32string s;
    for (int i = 0; i < 3000; i++) s += char32_t(i % 7 ? 'a' + i % 26 : 0xE9);
    ProtectedLocal c;
    protpush(&c, build(cv(s)));
    uint32_t sum = 0;
    const std::string file = owntemp("textfile_long.tmp");
    const std::u32string name(file.begin(), file.end());
    UW n = textwrite(name.c_str(), &c.pocket, TXF_OVERWRITE, TE_UTF8, LEC_LF, &sum);
    protdrop(&c);
    Bytes got = takefile(file.c_str());
    ASSERT_EQ(n, got.size());
    int32_t used, le;
    uint32_t rsum = 0;
    auto t = read(got, false, TE_IMPLIED, &used, &le, &rsum);
    EXPECT_EQ(sum, rsum);
    EXPECT_EQ(t[0], s + U"\n");
}

}  // namespace
