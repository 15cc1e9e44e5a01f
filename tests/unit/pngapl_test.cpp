// PNG and GIF bytes of pixel images: the framing (signature, header fields,
// chunk checks, trailer), the round trip through the decoder, files of
// every depth and filter that other programs write, and malformed files the
// decoder must refuse without reading past them.
#include "graphics/pngapl.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

Bytes take(EncodedBytes e) {
    Bytes b(e.bytes, e.bytes + e.count);
    std::free(e.bytes);
    return b;
}

Bytes encodepng(const std::vector<uint32_t>& px, int w, int h, bool alpha) {
    EncodedBytes e{};
    EXPECT_TRUE(png_encode(PixelImage{w, h, px.data(), alpha}, &e));
    return take(e);
}

// A deterministic image with many colours, so that every filter has work.
std::vector<uint32_t> pattern(int w, int h, bool alpha) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    uint32_t s = 12345;
    for (size_t i = 0; i < px.size(); i++) {
        s = s * 1103515245 + 12345;
        uint32_t x = uint32_t(i % size_t(w)), y = uint32_t(i / size_t(w));
        uint32_t rgb = (x * 7 & 255) << 16 | (y * 13 & 255) << 8 | (s >> 16 & 255);
        px[i] = (alpha ? (s >> 8 & 255) : 0xFF) << 24 | rgb;
    }
    return px;
}

// The chunks of a PNG, each as type and data, with its check verified.
struct Chunk {
    std::string type;
    Bytes data;
};
std::vector<Chunk> chunks(const Bytes& b) {
    std::vector<Chunk> out;
    size_t at = 8;
    while (at + 12 <= b.size()) {
        uint32_t len = be32(&b[at]);
        Chunk c{std::string(reinterpret_cast<const char*>(&b[at + 4]), 4),
                Bytes(b.begin() + long(at + 8), b.begin() + long(at + 8 + len))};
        uLong crc = crc32(0, &b[at + 4], 4);
        if (len) crc = crc32(crc, c.data.data(), uInt(len));
        EXPECT_EQ(uint32_t(crc), be32(&b[at + 8 + len])) << c.type;
        out.push_back(c);
        at += 12 + len;
    }
    EXPECT_EQ(at, b.size());
    return out;
}

struct PngCase {
    const char* name;
    int w, h;
    bool alpha;
};
class PngRoundTrip : public testing::TestWithParam<PngCase> {};

TEST_P(PngRoundTrip, FramedAndDecodedBackToTheSamePixels) {
    const PngCase& c = GetParam();
    std::vector<uint32_t> px = pattern(c.w, c.h, c.alpha);
    Bytes b = encodepng(px, c.w, c.h, c.alpha);
    ASSERT_TRUE(png_signature(b.data(), b.size()));
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{137, 80, 78, 71}));
    std::vector<Chunk> cs = chunks(b);
    ASSERT_GE(cs.size(), 3u);
    EXPECT_EQ(cs.front().type, "IHDR");
    ASSERT_EQ(cs.front().data.size(), 13u);
    EXPECT_EQ(be32(&cs.front().data[0]), uint32_t(c.w));
    EXPECT_EQ(be32(&cs.front().data[4]), uint32_t(c.h));
    EXPECT_EQ(cs.front().data[8], 8);
    EXPECT_EQ(cs.front().data[9], c.alpha ? 6 : 2);
    EXPECT_EQ(cs.back().type, "IEND");
    EXPECT_TRUE(cs.back().data.empty());
    DecodedImage d{};
    ASSERT_TRUE(png_decode(b.data(), b.size(), &d));
    EXPECT_EQ(d.width, c.w);
    EXPECT_EQ(d.height, c.h);
    EXPECT_EQ(d.alpha, c.alpha);
    std::vector<uint32_t> back(d.pixels, d.pixels + px.size());
    std::free(d.pixels);
    if (!c.alpha)
        for (uint32_t& v : px) v |= 0xFF000000u;
    EXPECT_EQ(back, px);
}

INSTANTIATE_TEST_SUITE_P(Images, PngRoundTrip,
                         testing::Values(PngCase{"OnePixel", 1, 1, false}, PngCase{"Opaque3x2", 3, 2, false},
                                         PngCase{"Alpha4x3", 4, 3, true}, PngCase{"WideRow", 1000, 1, false},
                                         PngCase{"TallColumn", 1, 300, true},
                                         PngCase{"ManyIdatChunks", 400, 300, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PngEncode, OpaqueIgnoresTheHighByteAndBadSidesMakeNothing) {
    std::vector<uint32_t> a{0x00112233, 0x7F445566}, b{0xFF112233, 0xFF445566};
    EXPECT_EQ(encodepng(a, 2, 1, false), encodepng(b, 2, 1, false));
    EncodedBytes e{};
    for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 1}, {65536, 1}}) {
        uint32_t one = 0;
        EXPECT_FALSE(png_encode(PixelImage{w, h, &one, false}, &e)) << w << " " << h;
    }
}

// A PNG built here from the header fields and raw (filtered) rows, as
// another program might write it, with extra chunks before the data.
Bytes pngfile(uint32_t w, uint32_t h, int depth, int colour, const Bytes& raw,
              const std::vector<Chunk>& extra = {}, int interlace = 0) {
    Bytes b{137, 80, 78, 71, 13, 10, 26, 10};
    auto add = [&](const std::string& type, const Bytes& d) {
        for (int i = 0; i < 4; i++) b.push_back(uint8_t(d.size() >> (24 - 8 * i)));
        size_t from = b.size();
        b.insert(b.end(), type.begin(), type.end());
        b.insert(b.end(), d.begin(), d.end());
        uLong c = crc32(0, &b[from], uInt(b.size() - from));
        for (int i = 0; i < 4; i++) b.push_back(uint8_t(c >> (24 - 8 * i)));
    };
    Bytes ihdr;
    for (uint32_t v : {w, h})
        for (int i = 0; i < 4; i++) ihdr.push_back(uint8_t(v >> (24 - 8 * i)));
    ihdr.insert(ihdr.end(), {uint8_t(depth), uint8_t(colour), 0, 0, uint8_t(interlace)});
    add("IHDR", ihdr);
    for (const Chunk& c : extra) add(c.type, c.data);
    uLongf zl = compressBound(uLong(raw.size()));
    Bytes z(zl);
    compress(z.data(), &zl, raw.data(), uLong(raw.size()));
    z.resize(zl);
    // the data split over two chunks, as writers may
    add("IDAT", Bytes(z.begin(), z.begin() + long(z.size() / 2)));
    add("IDAT", Bytes(z.begin() + long(z.size() / 2), z.end()));
    add("IEND", {});
    return b;
}

struct ForeignCase {
    const char* name;
    uint32_t w, h;
    int depth, colour;
    Bytes raw;
    std::vector<Chunk> extra;
    std::vector<uint32_t> want;
    bool alpha;
};
class PngForeign : public testing::TestWithParam<ForeignCase> {};

TEST_P(PngForeign, DecodesToTheseArgbPixels) {
    const ForeignCase& c = GetParam();
    Bytes b = pngfile(c.w, c.h, c.depth, c.colour, c.raw, c.extra);
    DecodedImage d{};
    ASSERT_TRUE(png_decode(b.data(), b.size(), &d));
    std::vector<uint32_t> got(d.pixels, d.pixels + size_t(d.width) * size_t(d.height));
    std::free(d.pixels);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(d.alpha, c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngForeign,
    testing::Values(
        // one grey row under each filter: Sub, Up, Average, Paeth
        ForeignCase{"EveryFilter",
                    4,
                    4,
                    8,
                    0,
                    {1, 10, 5, 5, 5, 2, 1, 1, 1, 1, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0},
                    {},
                    {0xFF0A0A0A, 0xFF0F0F0F, 0xFF141414, 0xFF191919, 0xFF0B0B0B, 0xFF101010, 0xFF151515,
                     0xFF1A1A1A, 0xFF050505, 0xFF0A0A0A, 0xFF0F0F0F, 0xFF141414, 0xFF050505, 0xFF0A0A0A,
                     0xFF0F0F0F, 0xFF141414},
                    false},
        ForeignCase{"Grey1Bit", 10, 1, 1, 0, {0, 0xA5, 0x80}, {},
                    {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000,
                     0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000},
                    false},
        ForeignCase{"Grey16BitWithKey", 2, 1, 16, 0, {0, 0x12, 0x34, 0xAB, 0xCD}, {{"tRNS", {0x12, 0x34}}},
                    {0x00121212, 0xFFABABAB}, true},
        ForeignCase{"Palette2BitWithAlpha", 3, 1, 2, 3, {0, 0x18},
                    {{"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}}, {"tRNS", {0x80}}},
                    {0x80FF0000, 0xFF00FF00, 0xFF0000FF}, true},
        ForeignCase{"GreyAlpha", 2, 1, 8, 4, {0, 0x40, 0x10, 0x90, 0xFF}, {}, {0x10404040, 0xFF909090}, true},
        ForeignCase{"Rgb16BitKeyedAndAncillaryChunk", 2, 1, 16, 2,
                    {0, 1, 2, 3, 4, 5, 6, 0xFF, 0, 0x80, 0, 0x10, 0},
                    {{"tEXt", {'a', 0, 'b'}}, {"tRNS", {1, 2, 3, 4, 5, 6}}}, {0x00010305, 0xFFFF8010}, true}),
    [](const auto& i) { return std::string(i.param.name); });

// Mutations of a good file that the decoder must refuse.
struct BadCase {
    const char* name;
    Bytes (*make)();
};
class PngRefused : public testing::TestWithParam<BadCase> {};

Bytes goodgrey() { return pngfile(2, 2, 8, 0, {0, 1, 2, 0, 3, 4}); }
// The good file cut to its first keep bytes, or without its last drop bytes.
Bytes cut(size_t keep, size_t drop) {
    Bytes b = goodgrey();
    if (!keep && drop < b.size()) keep = b.size() - drop;
    b.erase(b.begin() + long(std::min(keep, b.size())), b.end());
    return b;
}
Bytes flipped(size_t at) {
    Bytes b = goodgrey();
    b[at] ^= 1;
    return b;
}

TEST_P(PngRefused, IsNotDecoded) {
    Bytes b = GetParam().make();
    DecodedImage d{};
    EXPECT_FALSE(png_decode(b.data(), b.size(), &d));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PngRefused,
    testing::Values(
        BadCase{"Signature", [] { return flipped(1); }}, BadCase{"HeaderCheck", [] { return flipped(30); }},
        BadCase{"HeaderOnly", [] { return cut(33, 0); }},
        BadCase{"CutInData", [] { return cut(0, 20); }},
        BadCase{"NoEnd", [] { return cut(0, 12); }},
        BadCase{"ShortSignature", [] { return Bytes{137, 80, 78}; }},
        BadCase{"ZeroWidth", [] { return pngfile(0, 2, 8, 0, {0, 0}); }},
        BadCase{"TooManyPixels", [] { return pngfile(65536, 65536, 8, 0, {0}); }},
        BadCase{"Interlaced", [] { return pngfile(2, 2, 8, 0, {0, 1, 2, 0, 3, 4}, {}, 1); }},
        BadCase{"UnknownFilter", [] { return pngfile(2, 2, 8, 0, {5, 1, 2, 0, 3, 4}); }},
        BadCase{"ShortData", [] { return pngfile(2, 2, 8, 0, {0, 1, 2, 0, 3}); }},
        BadCase{"ExcessData", [] { return pngfile(2, 2, 8, 0, {0, 1, 2, 0, 3, 4, 9, 9, 9}); }},
        BadCase{"RgbOfDepth4", [] { return pngfile(1, 1, 4, 2, {0, 0, 0}); }},
        BadCase{"PaletteMissing", [] { return pngfile(1, 1, 8, 3, {0, 0}); }},
        BadCase{"TooManyAlphas", [] { return pngfile(1, 1, 8, 3, {0, 0}, {{"PLTE", {1, 2, 3}}, {"tRNS", {1, 2}}}); }},
        BadCase{"UnknownCriticalChunk", [] { return pngfile(2, 2, 8, 0, {0, 1, 2, 0, 3, 4}, {{"ABCD", {}}}); }},
        BadCase{"ChunkLongerThanFile",
                [] {
                    Bytes b = goodgrey();
                    b[33] = 0x7F;   // the first IDAT's length
                    return b;
                }}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- GIF ----

struct GifImage {
    int w = 0, h = 0, transparent = -1;
    std::vector<uint32_t> palette;
    Bytes index;
    bool ok = false;
};

// A plain reader of what the encoder writes: one global table, one image.
GifImage readgif(const Bytes& b) {
    GifImage g;
    if (b.size() < 13 || std::memcmp(b.data(), "GIF89a", 6) != 0 || b.back() != 0x3B) return g;
    g.w = b[6] | b[7] << 8;
    g.h = b[8] | b[9] << 8;
    size_t at = 13;
    if (b[10] & 0x80) {
        int n = 2 << (b[10] & 7);
        for (int i = 0; i < n; i++, at += 3) g.palette.push_back(uint32_t(b[at]) << 16 | b[at + 1] << 8 | b[at + 2]);
    }
    if (b[at] == 0x21 && b[at + 1] == 0xF9) {
        if (b[at + 3] & 1) g.transparent = b[at + 6];
        at += 8;
    }
    if (b[at] != 0x2C || (b[at + 9] & 0x80)) return g;
    at += 10;
    int mincode = b[at++];
    Bytes data;
    while (b[at]) {
        data.insert(data.end(), b.begin() + long(at + 1), b.begin() + long(at + 1 + b[at]));
        at += 1 + b[at];
    }
    const uint32_t clear = 1u << mincode, eoi = clear + 1;
    std::vector<int> prefix(4096, -1);
    std::vector<uint8_t> suffix(4096), first(4096);
    for (uint32_t i = 0; i < clear; i++) suffix[i] = first[i] = uint8_t(i);
    uint32_t next = eoi + 1;
    int size = mincode + 1, prev = -1;
    size_t bit = 0;
    auto entry = [&](int c) {
        Bytes s;
        for (; c >= 0; c = prefix[size_t(c)]) s.insert(s.begin(), suffix[size_t(c)]);
        return s;
    };
    for (;;) {
        if (bit + size_t(size) > data.size() * 8) return g;
        uint32_t c = 0;
        for (int i = 0; i < size; i++, bit++) c |= uint32_t(data[bit / 8] >> (bit % 8) & 1) << i;
        if (c == clear) {
            next = eoi + 1;
            size = mincode + 1;
            prev = -1;
            continue;
        }
        if (c == eoi) break;
        if (prev < 0) {
            if (c >= clear) return g;
            g.index.push_back(uint8_t(c));
            prev = int(c);
            continue;
        }
        if (c > next) return g;
        Bytes s = c < next ? entry(int(c)) : entry(prev);
        if (c == next) s.push_back(s[0]);
        if (next < 4096) {
            prefix[next] = prev;
            suffix[next] = s[0];
            next++;
            if (next == (1u << size) && size < 12) size++;
        }
        g.index.insert(g.index.end(), s.begin(), s.end());
        prev = int(c);
    }
    g.ok = g.index.size() == size_t(g.w) * size_t(g.h);
    return g;
}

GifImage encodegif(const std::vector<uint32_t>& px, int w, int h, bool alpha) {
    EncodedBytes e{};
    EXPECT_TRUE(gif_encode(PixelImage{w, h, px.data(), alpha}, &e));
    GifImage g = readgif(take(e));
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.w, w);
    EXPECT_EQ(g.h, h);
    return g;
}

struct GifCase {
    const char* name;
    int w, h, ncolours;
};
class GifOwnColours : public testing::TestWithParam<GifCase> {};

// Images of at most 256 colours come back exactly, whatever the length of
// their codes (the 40000-pixel image fills the code table many times).
TEST_P(GifOwnColours, ComeBackExactly) {
    const GifCase& c = GetParam();
    std::vector<uint32_t> px(size_t(c.w) * size_t(c.h));
    uint32_t s = 7;
    for (uint32_t& v : px) {
        s = s * 1103515245 + 12345;
        v = 0xFF000000u | ((s >> 16) % uint32_t(c.ncolours)) * 0x010203u;
    }
    GifImage g = encodegif(px, c.w, c.h, false);
    EXPECT_EQ(g.transparent, -1);
    for (size_t i = 0; i < px.size(); i++) ASSERT_EQ(g.palette[g.index[i]], px[i] & 0xFFFFFF) << i;
}

INSTANTIATE_TEST_SUITE_P(Images, GifOwnColours,
                         testing::Values(GifCase{"OneColour", 1, 1, 1}, GifCase{"TwoColours", 5, 3, 2},
                                         GifCase{"Exactly256", 64, 64, 256}, GifCase{"TableResets", 200, 200, 200},
                                         GifCase{"LongRuns", 300, 300, 3}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(GifEncode, ClearPixelsTakeTheTransparentIndexOnlyWithAlpha) {
    std::vector<uint32_t> px{0x00FF0000, 0xFF00FF00, 0x80000000, 0x00123456};
    GifImage g = encodegif(px, 2, 2, true);
    ASSERT_GE(g.transparent, 0);
    EXPECT_EQ(g.index[0], g.transparent);
    EXPECT_EQ(g.index[3], g.transparent);
    EXPECT_EQ(g.palette[g.index[1]], 0x00FF00u);
    EXPECT_NE(g.index[2], g.transparent);   // half alpha is a colour
    EXPECT_EQ(g.palette[g.index[2]], 0u);
    GifImage o = encodegif(px, 2, 2, false);
    EXPECT_EQ(o.transparent, -1);
    EXPECT_EQ(o.palette[o.index[0]], 0xFF0000u);
}

TEST(GifEncode, MoreThan256ColoursTakeTheNearestCubeColour) {
    std::vector<uint32_t> px(300);
    for (size_t i = 0; i < px.size(); i++) px[i] = 0xFF000000u | uint32_t(i) << 8 | uint32_t(i * 3 & 255);
    px[0] = 0xFF193300;   // 25 rounds to 0, 0x33 is a cube level
    px[1] = 0xFFE6FF80;   // 230 rounds to 255, 128 to 153
    px.push_back(0x00FFFFFF);
    GifImage g = encodegif(px, 301, 1, true);
    EXPECT_EQ(g.palette[g.index[0]], 0x003300u);
    EXPECT_EQ(g.palette[g.index[1]], 0xFFFF99u);
    EXPECT_EQ(g.index[300], g.transparent);
    for (size_t i = 2; i < 300; i++) {
        uint32_t got = g.palette[g.index[i]];
        for (int sh : {16, 8, 0}) ASSERT_LE(std::abs(int(got >> sh & 255) - int(px[i] >> sh & 255)), 25) << i;
    }
}

}  // namespace
