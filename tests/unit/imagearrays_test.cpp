// Image arrays (Bits, CMap, CBits, Mask) to and from packed DIBs.
#include "graphics/imagearrays.h"

#include <cstring>

#include <gtest/gtest.h>

#include "graphics/dib.h"
#include "structfixture.h"

namespace {

class ImageArrays : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        nostress();
    }
    void TearDown() override {
        dibfree(block);
        StructFixture::TearDown();
    }
    DibBlock block = nullptr;

    static W* matrix16(UW rows, UW cols, std::initializer_list<int16_t> v) { return array<int16_t>(ET_INT16, {rows, cols}, v); }
    static W* boolmatrix(UW rows, UW cols, std::initializer_list<int> v) {
        W* p = bvec(v);
        W* m = getmatrix(ET_BOOL, rows, cols);
        std::memcpy(pdata(m), pdata(p), (rows * cols + 7) / 8);
        W q = A(p);
        _relpref(&q);
        return m;
    }
    // bitstodib on Bits and CMap: the block, locked in h.
    uint32_t make(W* bits, W* cmap, int count) {
        setr(bits);
        setl(cmap);
        return apl_catch([&] { block = bitstodib(count); });
    }
    DibHeader* h() { return diblock(block); }
    const uint8_t* row(int y) { return dibbits(h()) + dibrowbytes(h()->width, h()->bitcount) * uint64_t(y); }
    // A 1 x n CBits row of int32 values.
    static W* cbitsrowof(std::initializer_list<int32_t> v) { return array<int32_t>(ET_INT32, {1, v.size()}, v); }
    static int32_t at32(W* p, UW i) { return static_cast<int32_t*>(pdata(p))[i]; }
};

// Bits 2 3⍴0 1 0 1 1 0 with a two-row colour map: a 1-bit image whose
// stored first (bottom) row is Bits' last, read back as booleans.
TEST_F(ImageArrays, BooleanBitsMakeOneBitImageReadBackBoolean) {
    ASSERT_EQ(make(boolmatrix(2, 3, {0, 1, 0, 1, 1, 0}), matrix16(2, 3, {255, 0, 0, 0, 0, 255}), 2), 0u);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(h()->bitcount, 1);
    EXPECT_EQ(dibcolourcount(h()), 2u);
    EXPECT_EQ(row(0)[0], 0b11000000) << "bottom row 1 1 0";
    EXPECT_EQ(row(1)[0], 0b01000000) << "top row 0 1 0";
    EXPECT_EQ(row(0)[1] | row(0)[2] | row(0)[3], 0) << "row padded with zeros";
    const uint8_t* t = dibtable(h());
    EXPECT_EQ(t[2], 255);  // entry 0 red
    EXPECT_EQ(t[4], 255);  // entry 1 blue
    EXPECT_EQ(t[6], 0);
    clearregs();
    EXPECT_EQ(dibtobits(h(), true), 2);
    W* bits = P(reg(IA_FIRST).pocket);
    ASSERT_EQ(ptype(bits), uint32_t{ET_BOOL});
    ASSERT_EQ(prank(bits), 2u);
    EXPECT_EQ(pshape(bits)[0], 2u);
    EXPECT_EQ(pshape(bits)[1], 3u);
    const int want[6] = {0, 1, 0, 1, 1, 0};
    for (UW i = 0; i < 6; i++) EXPECT_EQ(bit(bits, i), want[i]) << i;
    W* cmap = P(reg(IA_SECOND).pocket);
    EXPECT_EQ(elem<int16_t>(cmap, 0), 255);
    EXPECT_EQ(elem<int16_t>(cmap, 5), 255);
    dibunlock(block);
    pairresult();
    W* pair = result();
    EXPECT_EQ(ptype(pair), uint32_t{ET_NESTED});
    EXPECT_EQ(pocketcount(pair), 2u);
}

TEST_F(ImageArrays, ColourMapShorterThanTableLeavesBlack) {
    ASSERT_EQ(make(matrix16(1, 3, {0, 1, 2}), matrix16(3, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}), 16), 0u);
    EXPECT_EQ(h()->bitcount, 4);
    EXPECT_EQ(dibcolourcount(h()), 16u);
    const uint8_t* t = dibtable(h());
    EXPECT_EQ(t[4 * 2 + 2], 70);
    EXPECT_EQ(t[4 * 2], 90);
    for (int i = 3; i < 16; i++) EXPECT_EQ(t[4 * i] | t[4 * i + 1] | t[4 * i + 2] | t[4 * i + 3], 0) << "entry " << i;
    EXPECT_EQ(row(0)[0], 0x01);
    EXPECT_EQ(row(0)[1], 0x20);
    dibunlock(block);
}

TEST_F(ImageArrays, ColourCountPicksDepth) {
    struct Case { int count; bool keeptype; int bits; uint32_t entries; };
    const Case cases[] = {
        {2, false, 1, 2},    // 0 and 1 narrowed to boolean
        {2, true, 4, 16},    // kept as integers: made as for 16
        {16, false, 4, 16},
        {256, false, 8, 256},
        {0, false, 32, 0},
    };
    for (const Case& c : cases) {
        W* bits = matrix16(2, 2, {0, 1, 1, 0});
        if (c.keeptype) kindword(bits) |= KW_KEEPTYPE;
        ASSERT_EQ(make(bits, matrix16(2, 3, {1, 2, 3, 4, 5, 6}), c.count), 0u);
        EXPECT_EQ(h()->bitcount, c.bits) << c.count << " " << c.keeptype;
        EXPECT_EQ(dibcolourcount(h()), c.entries);
        if (c.bits == 32) {
            uint32_t px;
            std::memcpy(&px, row(1), 4);
            EXPECT_EQ(px, 0u) << "top-left element 0 as the pixel";
            std::memcpy(&px, row(1) + 4, 4);
            EXPECT_EQ(px, 1u);
        }
        dibunlock(block);
        dibfree(block);
        block = nullptr;
    }
}

TEST_F(ImageArrays, BitsRefused) {
    struct Case { const char* what; W* (*bits)(); int count; };
    const Case cases[] = {
        {"colour count 3", [] { return matrix16(1, 1, {0}); }, 3},
        {"colour count 1", [] { return matrix16(1, 1, {0}); }, 1},
        {"a vector", [] { return ivec({1, 2}); }, 16},
        {"characters", [] { W* p = getmatrix(ET_CHAR8, 1, 1); *static_cast<char*>(pdata(p)) = 'a'; return p; }, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(make(c.bits(), nullptr, c.count), uint32_t{ERR_DOMAIN}) << c.what;
        EXPECT_EQ(block, nullptr);
    }
}

TEST_F(ImageArrays, WithoutColourMapBlackAndWhite) {
    ASSERT_EQ(make(boolmatrix(1, 2, {1, 0}), nullptr, 2), 0u);
    const uint8_t* t = dibtable(h());
    EXPECT_EQ(t[0] | t[1] | t[2], 0);
    EXPECT_EQ(t[4] & t[5] & t[6], 255);
    dibunlock(block);
}

TEST_F(ImageArrays, IconColourCount) {
    struct Case { const char* what; std::initializer_list<int16_t> bits; UW cmaprows; int count; };
    const Case cases[] = {
        {"no map, all below 2", {0, 1, 1, 0}, 0, 2},
        {"no map, up to 15", {0, 15, 3, 0}, 0, 16},
        {"no map, 16 or more", {0, 16, 3, 0}, 0, 256},
        {"map of 2 rows", {0, 99, 3, 0}, 2, 2},
        {"map of 9 rows", {0, 1, 1, 0}, 9, 16},
        {"map of 40 rows", {0, 1, 1, 0}, 40, 40},
    };
    for (const Case& c : cases) {
        setr(matrix16(2, 2, c.bits));
        setl(c.cmaprows ? getmatrix(ET_INT16, c.cmaprows, 3) : nullptr);
        if (c.cmaprows) std::memset(pdata(P(reg(IA_SECOND).pocket)), 0, c.cmaprows * 6);
        EXPECT_EQ(bitscolourcount(), c.count) << c.what;
    }
}

TEST_F(ImageArrays, CBitsTransparencyByte) {
    setr(cbitsrowof({255, -1, 0x00FF0000, 0x7F00FF00}));
    ASSERT_EQ(apl_catch([&] { block = cbitstodib(true); }), 0u);
    EXPECT_EQ(h()->bitcount, 32);
    const uint8_t* p = row(0);
    EXPECT_EQ(p[0] + 256 * p[3], 255 + 256 * 255) << "blue 255, opaque";
    EXPECT_EQ(p[4] & p[5] & p[6], 255);
    EXPECT_EQ(p[7], 0) << "-1: clear white";
    EXPECT_EQ(p[10], 255);
    EXPECT_EQ(p[11], 255);
    EXPECT_EQ(p[13], 255);
    EXPECT_EQ(p[15], 255 - 0x7F);
    ASSERT_TRUE(dibtocbits(h()));
    W* back = result();
    EXPECT_EQ(ptype(back), uint32_t{ET_FLOAT});
    EXPECT_EQ(elem<double>(back, 0), 255);
    EXPECT_EQ(elem<double>(back, 1), 4294967295.0);
    EXPECT_EQ(elem<double>(back, 2), 16711680) << "opaque red";
    EXPECT_EQ(elem<double>(back, 3), double(0x7F00FF00));
    dibunlock(block);
}

TEST_F(ImageArrays, CBitsRoundTripAt24Bits) {
    // Three rows of two: the first row is the image's top.
    setr(array<int32_t>(ET_INT32, {3, 2}, {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0xFFFFFF}));
    ASSERT_EQ(apl_catch([&] { block = cbitstodib(false); }), 0u);
    EXPECT_EQ(h()->bitcount, 24);
    EXPECT_EQ(row(0)[0], 0x0F) << "the bottom row first, blue first";
    EXPECT_EQ(row(2)[2], 0x01);
    ASSERT_TRUE(dibtocbits(h()));
    W* back = result();
    ASSERT_EQ(ptype(back), uint32_t{ET_INT32});
    const int32_t want[6] = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0xFFFFFF};
    for (UW i = 0; i < 6; i++) EXPECT_EQ(at32(back, i), want[i]);
    dibunlock(block);
}

TEST_F(ImageArrays, CBitsOfEveryNumericType) {
    struct Case { const char* what; W* (*make)(); int32_t first; };
    const Case cases[] = {
        {"boolean", [] { return getmatrix(ET_BOOL, 1, 1); }, 0},
        {"floats beyond 32 bits keep the low 32", [] { return array<double>(ET_FLOAT, {1, 1}, {4294967296.0 + 5}); }, 5},
        {"int16", [] { return array<int16_t>(ET_INT16, {1, 1}, {300}); }, 300},
    };
    for (const Case& c : cases) {
        W* p = c.make();
        if (ptype(p) == ET_BOOL) *static_cast<uint8_t*>(pdata(p)) = 0;
        setr(p);
        ASSERT_EQ(apl_catch([&] { block = cbitstodib(false); }), 0u) << c.what;
        ASSERT_TRUE(dibtocbits(h()));
        EXPECT_EQ(at32(result(), 0), c.first) << c.what;
        dibunlock(block);
        dibfree(block);
        block = nullptr;
    }
    setr(ivec({1, 2}));
    EXPECT_EQ(apl_catch([&] { block = cbitstodib(true); }), uint32_t{ERR_DOMAIN}) << "a vector";
    W* nest = getarray(ET_NESTED, 2, 1);
    pshape(nest)[0] = pshape(nest)[1] = 1;
    setr(nest);
    EXPECT_EQ(apl_catch([&] { block = cbitstodib(true); }), uint32_t{ERR_DOMAIN}) << "nested";
}

TEST_F(ImageArrays, MaskNarrowedAndChecked) {
    setr(array<int8_t>(ET_INT8, {2, 3}, {1, 0, 0, 0, 0, 1}));
    DibBlock m = nullptr;
    ASSERT_EQ(apl_catch([&] { m = masktobits(); }), 0u);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dibblocksize(m), 8u) << "two rows of 32 bits";
    auto* rows = static_cast<const uint8_t*>(dibmemory.lock(m));
    EXPECT_EQ(rows[0], 0b00100000) << "bottom row first";
    EXPECT_EQ(rows[4], 0b10000000);
    dibmemory.unlock(m);
    dibfree(m);
    m = nullptr;
    setr(array<int8_t>(ET_INT8, {1, 3}, {1, 2, 0}));
    EXPECT_EQ(apl_catch([&] { m = masktobits(); }), uint32_t{ERR_DOMAIN});
    EXPECT_EQ(m, nullptr);
    clearregs();
    ASSERT_EQ(apl_catch([&] { m = masktobits(); }), 0u);
    EXPECT_EQ(dibblocksize(m), 65536u) << "no Mask: every pixel shown";
    dibfree(m);
}

TEST_F(ImageArrays, ReadingDeeperImages) {
    // 16 bits at 5-5-5: pure red, full green; 24 bits through masks.
    DibBlock b = dibnewfull(2, 1, 16);
    uint16_t px[2] = {0x7C00, 0x03E0};
    std::memcpy(dibbits(diblock(b)), px, 4);
    ASSERT_TRUE(dibtocbits(diblock(b)));
    EXPECT_EQ(at32(result(), 0), 0xFF0000);
    EXPECT_EQ(at32(result(), 1), 0x00FF00);
    clearregs();
    EXPECT_EQ(dibtobits(diblock(b), true), 0) << "no Bits of 16 bits";
    EXPECT_FALSE(isref(reg(IA_FIRST).pocket));
    dibunlock(b);
    dibunlock(b);
    dibfree(b);
    // 4 bits read back as 8-bit integers, 8 bits as 16-bit ones.
    for (int bits : {4, 8}) {
        DibBlock d = dibnewfull(3, 1, bits);
        uint8_t* p = dibbits(diblock(d));
        if (bits == 4) p[0] = 0x9F, p[1] = 0x30;
        else p[0] = 0x9F, p[1] = 0xFF, p[2] = 3;
        clearregs();
        EXPECT_EQ(dibtobits(diblock(d), false), bits == 4 ? 16 : 256);
        W* r = P(reg(IA_FIRST).pocket);
        if (bits == 4) {
            EXPECT_EQ(ptype(r), uint32_t{ET_INT8});
            EXPECT_EQ(elem<int8_t>(r, 0) * 10000 + elem<int8_t>(r, 1) * 100 + elem<int8_t>(r, 2), 91503);
        } else {
            EXPECT_EQ(ptype(r), uint32_t{ET_INT16});
            EXPECT_EQ(elem<int16_t>(r, 1), 255);
        }
        EXPECT_FALSE(isref(reg(IA_SECOND).pocket));
        dibunlock(d);
        dibfree(d);
    }
}

}  // namespace
