// Packed DIBs: layout rules, the bounds check of blocks from outside,
// colours, depth conversions and the row kernels.
#include "graphics/dib.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"

namespace {

DibHeader header(int32_t w, int32_t h, int bits, uint32_t clrused = 0, uint32_t compression = DIB_RGB) {
    DibHeader d{};
    d.size = DIB_HEADERSIZE;
    d.width = w;
    d.height = h;
    d.planes = 1;
    d.bitcount = static_cast<uint16_t>(bits);
    d.compression = compression;
    d.clrused = clrused;
    return d;
}

// A block of a header and its table, masks and rows, all zero, plus extra bytes.
std::vector<uint8_t> bytesof(const DibHeader& d, long extra = 0) {
    std::vector<uint8_t> v(static_cast<size_t>(static_cast<long>(dibneeds(&d)) + extra));
    std::memcpy(v.data(), &d, sizeof d);
    return v;
}

TEST(Dib, ColourCountAndRowBytes) {
    struct Case { const char* what; int bits; uint32_t clrused; uint32_t count; };
    const Case cases[] = {
        {"1 bit, colours used 0: two entries", 1, 0, 2},
        {"0 bits count as 1", 0, 0, 2},
        {"4 bits", 4, 0, 16},
        {"4 bits with 3 used", 4, 3, 3},
        {"8 bits", 8, 0, 256},
        {"24 bits with 5 used: no table", 24, 5, 0},
        {"32 bits", 32, 0, 0},
        {"16 bits", 16, 9, 0},
    };
    for (const Case& c : cases) {
        DibHeader d = header(1, 1, c.bits, c.clrused);
        EXPECT_EQ(dibcolourcount(&d), c.count) << c.what;
    }
    EXPECT_EQ(dibrowbytes(5, 24), 16u);
    EXPECT_EQ(dibrowbytes(33, 1), 8u);
    EXPECT_EQ(dibrowbytes(32, 1), 4u);
    EXPECT_EQ(dibrowbytes(3, 4), 4u);
    DibHeader bf = header(2, 2, 16, 0, DIB_BITFIELDS);
    EXPECT_EQ(dibbitsoffset(&bf), 52u);
    DibHeader t8 = header(2, 2, 8);
    EXPECT_EQ(dibbitsoffset(&t8), 40u + 1024u);
}

// Blocks from files and the clipboard: what the check lets through.
TEST(Dib, SoundRefusesForgedHeaders) {
    struct Case { const char* what; DibHeader d; long extra; uint32_t size; bool sound; };
    const Case cases[] = {
        {"exact 8-bit block", header(3, 2, 8), 0, 40, true},
        {"one byte short", header(3, 2, 8), -1, 40, false},
        {"exact 1-bit block", header(33, 3, 1), 0, 40, true},
        {"24 bits, rows of 16 bytes", header(5, 4, 24), 0, 40, true},
        {"24 bits short of the last row's padding", header(5, 4, 24), -1, 40, false},
        {"core header of 12 bytes", header(3, 2, 8), 0, 12, false},
        {"header size beyond the block", header(3, 2, 8), 0, 0x7FFFFFFF, false},
        {"width 0", header(0, 2, 8), 0, 40, false},
        {"negative height", header(3, -2, 8), 0, 40, false},
        {"height far beyond the block", header(3, 0x7FFFFFFF, 8), 0, 40, false},
        {"width far beyond the block", header(0x7FFFFFFF, 1, 32), 0, 40, false},
        {"bit count 7", header(3, 2, 7), 64, 40, false},
        {"bit count 2", header(3, 2, 2), 64, 40, false},
        {"run-length compression", header(3, 2, 8, 0, 1), 0, 40, false},
        {"bit fields at 8 bits", header(3, 2, 8, 0, DIB_BITFIELDS), 0, 40, false},
        {"bit fields at 16 bits with masks", header(3, 2, 16, 0, DIB_BITFIELDS), 0, 40, true},
        {"bit fields without room for the masks", header(3, 2, 16, 0, DIB_BITFIELDS), -1, 40, false},
        {"colours used beyond the depth", header(3, 2, 4, 17), 0, 40, false},
        {"colours used within the depth", header(3, 2, 4, 5), 0, 40, true},
    };
    for (const Case& c : cases) {
        // The block is what the header asks for plus extra, at most 4096
        // bytes: the forged sizes must be refused without being read.
        uint64_t want = dibneeds(&c.d) + static_cast<uint64_t>(c.extra);
        std::vector<uint8_t> v(want < 4096 ? want : 4096);
        std::memcpy(v.data(), &c.d, sizeof c.d);
        std::memcpy(v.data(), &c.size, 4);
        EXPECT_EQ(dibsound(v.data(), v.size()), c.sound) << c.what;
    }
    EXPECT_FALSE(dibsound(nullptr, 100));
    uint8_t tiny[39] = {40};
    EXPECT_FALSE(dibsound(tiny, sizeof tiny));
    // A planes field other than 1.
    DibHeader two = header(3, 2, 8);
    two.planes = 2;
    std::vector<uint8_t> v = bytesof(two);
    EXPECT_FALSE(dibsound(v.data(), v.size()));
}

TEST(Dib, NewBlockHeaderAndSize) {
    DibBlock b = dibnew(40 + 8 + 16, 5, 2, 1, 4);
    ASSERT_NE(b, nullptr);
    const DibHeader* h = diblock(b);
    EXPECT_EQ(h->size, 40u);
    EXPECT_EQ(h->width, 5);
    EXPECT_EQ(h->height, 2);
    EXPECT_EQ(h->bitcount, 4);
    EXPECT_EQ(h->imagesize, 8u);
    EXPECT_EQ(h->compression, 0u);
    dibunlock(b);
    EXPECT_EQ(dibblocksize(b), 64u);
    int32_t w, ht;
    EXPECT_TRUE(dibsize(b, &w, &ht));
    EXPECT_EQ(w * 10 + ht, 52);
    EXPECT_FALSE(dibis32(b));
    EXPECT_FALSE(dibsize(nullptr, &w, &ht));
    dibfree(b);
    EXPECT_EQ(dibnew(12, 1, 1, 1, 1), nullptr);
}

TEST(Dib, ColoursAndPixels) {
    DibBlock b = dibnewfull(4, 2, 4);
    uint32_t cref[16];
    for (uint32_t i = 0; i < 16; i++) cref[i] = i * 0x010203;
    EXPECT_EQ(dibsetcolours(b, cref), 16);
    dibsetcolour(b, 3, 0x0000FF);   // red
    dibsetcolour(b, 16, 0xFFFFFF);  // beyond the table: ignored
    uint32_t got[256];
    ASSERT_EQ(dibgetcolours(b, got), 16);
    EXPECT_EQ(got[3], 0x0000FFu);
    EXPECT_EQ(got[5], 5u * 0x010203);
    DibHeader* h = diblock(b);
    uint8_t* px = dibbits(h);
    // Top row (stored second): 1 2 | 5 3; column 3 is the low nibble of byte 1.
    px[4] = 0x12;
    px[5] = 0x53;
    EXPECT_EQ(dibpixel(h, 3, 0), 0x0000FF);
    EXPECT_EQ(dibpixel(h, 2, 0), 5 * 0x010203);
    EXPECT_EQ(dibpixel(h, 0, 1), 0);
    EXPECT_EQ(dibpixel(h, 4, 0), -1);
    EXPECT_EQ(dibpixel(h, 0, 2), -1);
    EXPECT_EQ(dibpixel(h, -1, 0), -1);
    dibunlock(b);
    dibfree(b);
    DibHeader d24 = header(2, 2, 24);
    std::vector<uint8_t> v = bytesof(d24);
    EXPECT_EQ(dibpixel(reinterpret_cast<DibHeader*>(v.data()), 0, 0), -1);
}

TEST(Dib, MapColoursOfButtonImages) {
    const uint32_t sys[4] = {0x111111, 0x222222, 0x333333, 0x444444};
    struct Case { int mode; uint8_t grey; uint32_t becomes; };
    const Case cases[] = {
        {1, 128, 0x111111}, {1, 192, 0x222222}, {1, 191, 0x222222}, {1, 255, 0x333333}, {1, 0, 0x444444},
        {2, 192, 0x333333}, {3, 255, 0xFFFFFF}, {3, 0, 0}, {3, 128, 0x111111}, {1, 100, 0x646464},
    };
    for (const Case& c : cases) {
        DibBlock b = dibnewfull(1, 1, 24);
        DibHeader* h = diblock(b);
        std::memset(dibbits(h), c.grey, 3);
        dibmapcolours(h, c.mode, sys);
        uint32_t v = 0;
        std::memcpy(&v, dibbits(h), 3);
        EXPECT_EQ(v, c.becomes) << "mode " << c.mode << " grey " << int(c.grey);
        dibunlock(b);
        dibfree(b);
    }
    DibBlock b = dibnewfull(1, 1, 1);
    DibHeader* h = diblock(b);
    std::memset(dibtable(h) + 4, 255, 4);
    EXPECT_EQ(dibmapcolours(h, 2, sys), 0x333333u);
    EXPECT_EQ(dibtable(h)[7], 0);   // the reserved byte of a replaced entry
    EXPECT_EQ(dibtable(h)[4], 0x33);
    EXPECT_EQ(dibmapcolours(h, 0, sys), 0x444444u);
    dibunlock(b);
    dibfree(b);
}

// An image of n distinct colours, 24 bits, one row.
DibBlock distinct(int n) {
    DibBlock b = dibnewfull(n, 1, 24);
    uint8_t* px = dibbits(diblock(b));
    for (int i = 0; i < n; i++) {
        px[3 * i] = static_cast<uint8_t>(i);
        px[3 * i + 1] = static_cast<uint8_t>(i >> 8);
        px[3 * i + 2] = 7;
    }
    dibunlock(b);
    return b;
}

TEST(Dib, To8BitKeepsFirstAppearanceAndStopsAt257) {
    DibBlock b = distinct(256);
    DibBlock e = dibto8bit(diblock(b));
    dibunlock(b);
    ASSERT_NE(e, nullptr);
    const DibHeader* h = diblock(e);
    EXPECT_EQ(h->bitcount, 8);
    EXPECT_EQ(h->clrused, 0u);
    EXPECT_EQ(dibbits(h)[255], 255);
    EXPECT_EQ(dibtable(h)[4 * 200], 200);
    EXPECT_EQ(dibtable(h)[4 * 200 + 2], 7);
    dibunlock(e);
    dibfree(e);
    dibfree(b);
    b = distinct(257);
    EXPECT_EQ(dibto8bit(diblock(b)), nullptr);
    dibunlock(b);
    dibfree(b);
    // Repeats share an index; 16 bits are read as 5-5-5.
    DibBlock s = dibnewfull(3, 1, 16);
    uint8_t* px = dibbits(diblock(s));
    const uint16_t v[3] = {0x7C00, 0x001F, 0x7C00};
    std::memcpy(px, v, 6);
    DibBlock r = dibto8bit(diblock(s));
    dibunlock(s);
    h = diblock(r);
    EXPECT_EQ(dibbits(h)[0], 0);
    EXPECT_EQ(dibbits(h)[1], 1);
    EXPECT_EQ(dibbits(h)[2], 0);
    EXPECT_EQ(dibtable(h)[2], 255);  // red widened from 31
    EXPECT_EQ(dibtable(h)[4], 255);  // blue
    dibunlock(r);
    dibfree(r);
    dibfree(s);
}

TEST(Dib, FromArgbTurnsRowsAndPremultiplies) {
    // Two rows of one pixel: top half-transparent grey, bottom opaque.
    const uint8_t px[8] = {200, 100, 50, 128, 1, 2, 3, 255};
    for (bool pre : {false, true}) {
        DibBlock b = dibfromargb(1, 2, px, pre);
        const DibHeader* h = diblock(b);
        const uint8_t* d = dibbits(h);
        EXPECT_EQ(h->bitcount, 32);
        EXPECT_EQ(d[0], 1) << "the bottom row comes first";
        EXPECT_EQ(d[7], 128);
        EXPECT_EQ(d[4], pre ? 200 * 128 / 255 : 200);
        EXPECT_EQ(d[6], pre ? 50 * 128 / 255 : 50);
        dibunlock(b);
        dibfree(b);
    }
}

// Bit rows taken from and put at any bit position.
TEST(Dib, BitRowsAtAnyOffset) {
    uint8_t src[6] = {0b10110011, 0b01011100, 0b11110000, 0b00001111, 0xAA, 0x55};
    auto bitat = [](const uint8_t* p, uint64_t i) { return p[i / 8] >> (7 - i % 8) & 1; };
    for (uint64_t from : {0, 1, 3, 7, 8, 13}) {
        for (int64_t n : {1, 5, 8, 9, 17, 27}) {
            uint8_t out[8];
            std::memset(out, 0xEE, sizeof out);
            uint64_t rb = dibrowbytes(n, 1);
            bitrow(out, src, from, n, rb);
            for (int64_t i = 0; i < n; i++) ASSERT_EQ(bitat(out, uint64_t(i)), bitat(src, from + uint64_t(i))) << from << " " << n;
            for (int64_t i = n; i < int64_t(rb * 8); i++) ASSERT_EQ(bitat(out, uint64_t(i)), 0) << "padding " << from << " " << n;
            uint8_t dst[8];
            std::memset(dst, 0xFF, sizeof dst);
            bitrowput(dst, from, out, n);
            for (uint64_t i = 0; i < from; i++) ASSERT_EQ(bitat(dst, i), 1) << "kept before";
            for (int64_t i = 0; i < n; i++) ASSERT_EQ(bitat(dst, from + uint64_t(i)), bitat(src, from + uint64_t(i)));
        }
    }
}

TEST(Dib, IndexAndColourRows) {
    const int16_t v[5] = {1, 2, 3, 0x1F, 0x104};
    uint8_t out[8];
    std::memset(out, 0xEE, sizeof out);
    indexrow4(out, v, 5, 4);
    EXPECT_EQ(out[0], 0x12);
    EXPECT_EQ(out[1], 0x3F);
    EXPECT_EQ(out[2], 0x40);
    EXPECT_EQ(out[3], 0);
    std::memset(out, 0xEE, sizeof out);
    indexrow8(out, v, 5, 8);
    EXPECT_EQ(out[4], 4);
    EXPECT_EQ(out[5], 0);
    EXPECT_EQ(out[7], 0);
    int8_t back[5];
    rowindexes(back, out, 5, 8);
    EXPECT_EQ(back[3], 0x1F);
    const double cb[2] = {255, -1};
    uint8_t px[8];
    cbitsrow(px, cb, 2, true);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[3], 255) << "high byte 0: opaque";
    EXPECT_EQ(px[4] & px[5] & px[6], 255);
    EXPECT_EQ(px[7], 0) << "high byte 255: clear";
    double round[2];
    rowtocbits32(round, px, 2);
    EXPECT_EQ(round[0], 255);
    EXPECT_EQ(round[1], 4294967295.0);
}

}  // namespace
