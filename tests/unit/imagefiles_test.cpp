// Image file names and the .BMP, .WMF, .ICO and .CUR layouts.
#include "graphics/imagefiles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "guiobj/guiclass.h"
#include "state/aplerror.h"

namespace {

std::u16string completed(const char16_t* name, int cls) {
    char16_t buf[300] = {};
    std::u16string s(name);
    std::copy(s.begin(), s.end(), buf);
    imagefile_complete(buf, 300, imagefile_defext(cls, false));
    return buf;
}

TEST(ImageFiles, NamesGetTheClassExtension) {
    struct Case { const char16_t* name; int cls; const char16_t* becomes; };
    const Case cases[] = {
        {u"logo", GC_BITMAP, u"logo.BMP"},
        {u"C:\\pics.old\\logo", GC_BITMAP, u"C:\\pics.old\\logo.BMP"},
        {u"pics.old/logo", GC_ICON, u"pics.old/logo.ICO"},
        {u"logo.png", GC_BITMAP, u"logo.png"},
        {u"arrow", GC_CURSOR, u"arrow.CUR"},
        {u"d:pic", GC_METAFILE, u"d:pic.WMF"},
    };
    for (const Case& c : cases) EXPECT_EQ(completed(c.name, c.cls), c.becomes);
    std::u16string longname(250, u'a');
    EXPECT_EQ(completed(longname.c_str(), GC_BITMAP), longname) << "250 characters are left alone";
    longname.pop_back();
    EXPECT_EQ(completed(longname.c_str(), GC_BITMAP), longname + u".BMP");
    EXPECT_EQ(std::u16string(imagefile_defext(GC_ICON, true)), u".DLL");
    EXPECT_EQ(imagefile_defext(GC_FORM, false), nullptr);
}

TEST(ImageFiles, TypesByExtension) {
    struct Case { const char16_t* name; int type; };
    const Case cases[] = {
        {u"a.exe", IFT_EXE}, {u"A.DLL", IFT_DLL}, {u"x.Ocx", IFT_OCX}, {u"p.png", IFT_PNG}, {u"j.jpg", IFT_JPG},
        {u"j.JPEG", IFT_JPG}, {u"g.gif", IFT_GIF}, {u"v.avi", IFT_AVI}, {u"i.ico", IFT_ICO}, {u"c.cur", IFT_CUR},
        {u"c.ani", IFT_CUR}, {u"b.bmp", IFT_BMP}, {u"m.wmf", IFT_WMF}, {u"", IFT_EMPTY}, {u"t.txt", IFT_OTHER},
        {u"bmp", IFT_OTHER},
    };
    for (const Case& c : cases) EXPECT_EQ(imagefiletype(c.name), c.type);
}

void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; i++) v[at + size_t(i)] = static_cast<uint8_t>(x >> (8 * i));
}
void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

// A .BMP file of an 8-bit w x h image with a header of hsize bytes, the
// table then the rows (each pixel its column number).
std::vector<uint8_t> bmpfile(uint32_t hsize, int32_t w, int32_t h, int bits = 8, uint32_t compression = 0) {
    uint32_t table = bits <= 8 ? 4u << bits : 0;
    uint64_t rb = dibrowbytes(w, bits);
    std::vector<uint8_t> v(14 + hsize + table + rb * uint64_t(h > 0 ? h : 0));
    v[0] = 'B';
    v[1] = 'M';
    put32(v, 2, uint32_t(v.size()));
    put32(v, 10, 14 + hsize + table);
    put32(v, 14, hsize);
    put32(v, 18, uint32_t(w));
    put32(v, 22, uint32_t(h));
    put16(v, 26, 1);
    put16(v, 28, uint32_t(bits));
    put32(v, 30, compression);
    for (uint32_t i = 0; i < table / 4; i++) v[14 + hsize + 4 * i + 2] = static_cast<uint8_t>(i);
    if (bits == 8)
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) v[14 + hsize + table + rb * uint64_t(y) + uint64_t(x)] = static_cast<uint8_t>(x);
    return v;
}

TEST(ImageFiles, BmpWithLongHeaderIsCutTo40) {
    for (uint32_t hsize : {40u, 108u, 124u}) {
        std::vector<uint8_t> f = bmpfile(hsize, 3, 2);
        DibBlock b = nullptr;
        ASSERT_EQ(bmp_read(f.data(), f.size(), &b), 0) << hsize;
        const DibHeader* h = diblock(b);
        EXPECT_EQ(h->size, 40u);
        EXPECT_EQ(h->width, 3);
        EXPECT_EQ(dibtable(h)[4 * 7 + 2], 7) << "table right after the 40 bytes";
        EXPECT_EQ(dibbits(h)[2], 2);
        EXPECT_EQ(dibblocksize(b), 40u + 1024 + 8);
        dibunlock(b);
        dibfree(b);
    }
}

TEST(ImageFiles, BmpBitFieldMasksOfLongHeaderKept) {
    // 124-byte header, 16 bits 5-6-5, masks in header bytes 40 to 51.
    std::vector<uint8_t> f = bmpfile(124, 2, 1, 16, DIB_BITFIELDS);
    put32(f, 14 + 40, 0xF800);
    put32(f, 14 + 44, 0x07E0);
    put32(f, 14 + 48, 0x001F);
    put16(f, 14 + 124, 0xF800);
    put16(f, 14 + 126, 0x07E0);
    DibBlock b = nullptr;
    ASSERT_EQ(bmp_read(f.data(), f.size(), &b), 0);
    DibMasks m = dibmasks(diblock(b));
    EXPECT_EQ(m.mask[1], 0x07E0u);
    EXPECT_EQ(m.scale[1], 63u);
    int32_t px[2];
    rowtocbitsmasked(px, dibbits(diblock(b)), 2, 2, m);
    EXPECT_EQ(px[0], 0xFF0000);
    EXPECT_EQ(px[1], 0x00FF00);
    dibunlock(b);
    dibunlock(b);
    dibfree(b);
}

// Files that must be refused before any field is trusted.
TEST(ImageFiles, BmpForgedHeadersRefused) {
    struct Case { const char* what; std::vector<uint8_t> file; };
    std::vector<Case> cases = {
        {"not BM", bmpfile(40, 3, 2)},
        {"12-byte core header", bmpfile(12, 3, 2)},
        {"file of 53 bytes", bmpfile(40, 3, 2)},
        {"file of 14 bytes", bmpfile(40, 3, 2)},
        {"header size beyond the file", bmpfile(40, 3, 2)},
        {"height beyond the rows", bmpfile(40, 3, 2)},
        {"width beyond the rows", bmpfile(40, 3, 2)},
        {"bit count 3", bmpfile(40, 3, 2)},
        {"rows cut short", bmpfile(40, 3, 2)},
        {"header of 44 with bit fields", bmpfile(44, 2, 1, 16, DIB_BITFIELDS)},
        {"negative height", bmpfile(40, 3, 2)},
    };
    cases[0].file[1] = 'A';
    // A real core header: 16-bit width and height, planes, bit count, then
    // a table of 3-byte entries.
    std::vector<uint8_t>& core = cases[1].file;
    core.assign(14 + 12 + 3 * 256 + 8, 0);
    core[0] = 'B';
    core[1] = 'M';
    put32(core, 14, 12);
    put16(core, 18, 3);
    put16(core, 20, 2);
    put16(core, 22, 1);
    put16(core, 24, 8);
    cases[2].file.resize(53);
    cases[3].file.resize(14);
    put32(cases[4].file, 14, 0x10000000);
    put32(cases[5].file, 22, 3000);
    put32(cases[6].file, 18, 0x40000000);
    put16(cases[7].file, 28, 3);
    cases[8].file.pop_back();
    put32(cases[10].file, 22, uint32_t(-2));
    for (const Case& c : cases) {
        DibBlock b = reinterpret_cast<DibBlock>(1);
        EXPECT_EQ(bmp_read(c.file.data(), c.file.size(), &b), int(ERR_DOMAIN)) << c.what;
        EXPECT_EQ(b, nullptr) << c.what;
    }
}

// A run-length .BMP of 4 x 3 at 8 or 4 bits: header, the 16- or 256-entry
// table, then the runs.
std::vector<uint8_t> rlefile(int bits, std::vector<uint8_t> runs) {
    std::vector<uint8_t> f = bmpfile(40, 4, 3, bits, bits == 8 ? 1 : 2);
    f.resize(14 + 40 + (4u << bits));
    f.insert(f.end(), runs.begin(), runs.end());
    return f;
}

// The pixel indexes of a decoded 4 x 3 block, top row first.
std::vector<int> indexes(DibBlock b) {
    const DibHeader* h = diblock(b);
    std::vector<int> v;
    for (int y = 2; y >= 0; y--)
        for (int x = 0; x < 4; x++) {
            const uint8_t* row = dibbits(h) + dibrowbytes(4, h->bitcount) * uint64_t(y);
            v.push_back(h->bitcount == 8 ? row[x] : x & 1 ? row[x / 2] & 15 : row[x / 2] >> 4);
        }
    dibunlock(b);
    return v;
}

TEST(ImageFiles, BmpRunLengthRowsExpanded) {
    struct Case { const char* what; int bits; std::vector<uint8_t> runs; std::vector<int> pixels; };
    const Case cases[] = {
        {"repeats, a literal run, end of image", 8, {4, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 2, 9, 0, 1},
         {9, 9, 0, 0, 1, 2, 3, 0, 5, 5, 5, 5}},
        {"a move skips pixels", 8, {0, 2, 1, 1, 1, 7, 0, 1}, {0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0}},
        {"nibbles alternate", 4, {4, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1}, {0, 0, 0, 0, 3, 4, 5, 0, 1, 2, 1, 2}},
        {"a run past the row's end is cut", 8, {200, 6, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 6, 6, 6, 6}},
        {"moves and rows past the image stop", 8, {0, 2, 255, 255, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4}, std::vector<int>(12, 0)},
        {"a literal run cut by the file's end", 8, {2, 1, 0, 9, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {"no end mark", 8, {1, 8}, {0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = rlefile(c.bits, c.runs);
        DibBlock b = nullptr;
        ASSERT_EQ(bmp_read(f.data(), f.size(), &b), 0) << c.what;
        EXPECT_EQ(diblock(b)->compression, 0u) << c.what;
        dibunlock(b);
        EXPECT_EQ(indexes(b), c.pixels) << c.what;
        dibfree(b);
    }
    // Run-length data must match its depth.
    std::vector<uint8_t> f = rlefile(8, {1, 1, 0, 1});
    put16(f, 28, 4);
    DibBlock b = nullptr;
    EXPECT_EQ(bmp_read(f.data(), f.size(), &b), int(ERR_DOMAIN));
    // A short file that asks for a huge image.
    f = rlefile(8, {1, 1, 0, 1});
    put32(f, 18, 100000);
    put32(f, 22, 100000);
    EXPECT_EQ(bmp_read(f.data(), f.size(), &b), int(ERR_DOMAIN));
    // A table that runs past the file.
    f = rlefile(8, {});
    f.resize(14 + 40 + 100);
    EXPECT_EQ(bmp_read(f.data(), f.size(), &b), int(ERR_DOMAIN));
}

// Files with random bytes of their headers changed and random lengths:
// the reader takes only sound images and reads nothing past the bytes it
// is given (the address sanitizer watches the reads).
TEST(ImageFiles, BmpCorruptedAtRandomNeverMisread) {
    std::mt19937 rng(20261219);
    std::vector<uint8_t> fields = bmpfile(40, 2, 2, 16, DIB_BITFIELDS);
    const uint8_t masks[12] = {0, 0x7C, 0, 0, 0xE0, 3, 0, 0, 0x1F, 0, 0, 0};
    fields.insert(fields.begin() + 54, masks, masks + 12);
    const std::vector<uint8_t> seeds[] = {bmpfile(40, 3, 2), bmpfile(124, 5, 3, 24), fields,
                                          rlefile(8, {4, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}), rlefile(4, {4, 0x12, 0, 1})};
    for (const auto& f : seeds) {
        DibBlock b = nullptr;
        ASSERT_EQ(bmp_read(f.data(), f.size(), &b), 0) << "every seed is a sound file";
        dibfree(b);
    }
    int accepted = 0;
    for (int round = 0; round < 4000; round++) {
        std::vector<uint8_t> f = seeds[round % 5];
        for (int k = int(rng() % 4); k >= 0; k--) f[rng() % (f.size() < 70 ? f.size() : 70)] = static_cast<uint8_t>(rng());
        size_t n = rng() % 3 ? f.size() : rng() % (f.size() + 1);
        // The bytes live in a block of exactly n, so that a read past them is caught.
        std::vector<uint8_t> exact(f.begin(), f.begin() + long(n));
        DibBlock b = reinterpret_cast<DibBlock>(1);
        int e = bmp_read(exact.data(), exact.size(), &b);
        if (e) {
            ASSERT_EQ(b, nullptr);
            continue;
        }
        accepted++;
        ASSERT_TRUE(dibsound(diblock(b), dibblocksize(b))) << "round " << round;
        dibunlock(b);
        dibfree(b);
    }
    EXPECT_GT(accepted, 0) << "some changes leave a sound image";
}

TEST(ImageFiles, BmpWrittenReadsBackTheSamePixels) {
    DibBlock b = dibnewfull(5, 3, 24);
    DibHeader* h = diblock(b);
    for (int i = 0; i < 48; i++) dibbits(h)[i] = static_cast<uint8_t>(i * 7);
    dibunlock(b);
    // File 'logo' names logo.BMP.
    std::string base = owntemp("logo");
    char16_t name[300] = {};
    std::copy(base.begin(), base.end(), name);
    imagefile_complete(name, 300, imagefile_defext(GC_BITMAP, false));
    std::string path;
    for (char16_t* c = name; *c; c++) path += static_cast<char>(*c);
    ASSERT_EQ(path, base + ".BMP");
    ASSERT_TRUE(bmp_write(b, path.c_str()));
    DibBlock back = nullptr;
    ASSERT_EQ(bmp_readfile(path.c_str(), &back), 0);
    const DibHeader* o = diblock(b);
    const DibHeader* r = diblock(back);
    EXPECT_EQ(r->width, 5);
    EXPECT_EQ(r->height, 3);
    EXPECT_EQ(std::memcmp(dibbits(o), dibbits(r), 48), 0);
    dibunlock(back);
    dibunlock(b);
    // The file header: size and pixel offset.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    uint8_t head[14];
    ASSERT_EQ(std::fread(head, 1, 14, f), 14u);
    std::fclose(f);
    EXPECT_EQ(head[2] | head[3] << 8, int(dibblocksize(b) + 14));
    EXPECT_EQ(head[10], 54);
    dibfree(back);
    dibfree(b);
    EXPECT_EQ(bmp_readfile((base + "none.BMP").c_str(), &back), 102);
    std::remove(path.c_str());
}

TEST(ImageFiles, PlainMetafileIsTenThousandSquare) {
    std::vector<uint8_t> f(40);
    put16(f, 0, 1);
    WmfInfo w;
    ASSERT_EQ(wmf_read(f.data(), f.size(), &w), 0);
    EXPECT_FALSE(w.placeable);
    EXPECT_EQ(w.width, 10000);
    EXPECT_EQ(w.height, 10000);
    EXPECT_EQ(w.bits, 0u);
}

TEST(ImageFiles, PlaceableHeaderChecksumAndSize) {
    for (auto [wd, ht] : {std::pair{2540, 5080}, std::pair{10000, 300}, std::pair{0, 0}}) {
        uint8_t head[WMF_PLACEABLE];
        wmf_placeable(head, wd, ht);
        uint16_t right = static_cast<uint16_t>(head[10] | head[11] << 8);
        uint16_t bottom = static_cast<uint16_t>(head[12] | head[13] << 8);
        EXPECT_EQ(right, wd * 575 / 2540);
        EXPECT_EQ(bottom, ht * 575 / 2540);
        EXPECT_EQ(head[20] | head[21] << 8, 0x552E ^ right ^ bottom);
        std::vector<uint8_t> f(head, head + WMF_PLACEABLE);
        f.resize(WMF_PLACEABLE + 18);
        put16(f, WMF_PLACEABLE, 2);
        WmfInfo w;
        ASSERT_EQ(wmf_read(f.data(), f.size(), &w), 0);
        EXPECT_TRUE(w.placeable);
        EXPECT_EQ(w.bits, WMF_PLACEABLE);
        EXPECT_EQ(w.width, right * 2540 / 575);
        int32_t px, py;
        wmf_pixelsize(w, 96 / 25.4, 96 / 25.4, &px, &py);
        EXPECT_EQ(px, int32_t(right * 96.0 / 575 + 1e-9));
    }
}

TEST(ImageFiles, MetafilesRefused) {
    struct Case { const char* what; size_t n; uint16_t upi; uint16_t type; };
    const Case cases[] = {
        {"placeable, 21 bytes", 21, 575, 1},
        {"placeable, header only", 22, 575, 1},
        {"units per inch 0", 60, 0, 1},
        {"metafile type 3", 60, 575, 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f(60);
        put32(f, 0, WMF_KEY);
        put16(f, 10, 100);
        put16(f, 14, c.upi);
        put16(f, WMF_PLACEABLE, c.type);
        WmfInfo w;
        EXPECT_EQ(wmf_read(f.data(), c.n, &w), int(ERR_DOMAIN)) << c.what;
    }
    std::vector<uint8_t> plain(40);
    put16(plain, 0, 3);
    WmfInfo w;
    EXPECT_EQ(wmf_read(plain.data(), plain.size(), &w), int(ERR_DOMAIN)) << "plain, type 3";
    EXPECT_EQ(wmf_read(plain.data(), 17, &w), int(ERR_DOMAIN)) << "shorter than a metafile header";
}

// Icons and cursors carry a mask of their own size.
TEST(ImageFiles, IconMaskFitsTheImage) {
    std::string path = owntemp("icon.ICO");
    struct Case { int32_t side; bool cursor; int error; };
    const Case cases[] = {{32, false, 0}, {48, false, 0}, {256, true, 0}, {257, false, int(ERR_LIMIT)}};
    for (const Case& c : cases) {
        DibBlock img = dibnewfull(c.side, c.side, 4);
        uint64_t maskbytes = dibrowbytes(c.side, 1) * uint64_t(c.side);
        DibBlock mask = dibmemory.alloc(size_t(maskbytes));
        std::remove(path.c_str());
        ASSERT_EQ(ico_write(path.c_str(), img, mask, c.cursor, 3, 4), c.error) << c.side;
        const DibHeader* h = diblock(img);
        EXPECT_EQ(h->height, c.side) << "the block keeps its own height";
        uint64_t image = dibbitsoffset(h) + dibrowbytes(c.side, 4) * uint64_t(c.side);
        dibunlock(img);
        if (!c.error) {
            std::FILE* f = std::fopen(path.c_str(), "rb");
            ASSERT_NE(f, nullptr);
            std::vector<uint8_t> v(200000);
            size_t n = std::fread(v.data(), 1, v.size(), f);
            std::fclose(f);
            EXPECT_EQ(n, 22 + image + maskbytes) << c.side;
            EXPECT_EQ(v[2], c.cursor ? 2 : 1);
            EXPECT_EQ(v[6], uint8_t(c.side));
            EXPECT_EQ(v[8], c.cursor ? 0 : 16);
            EXPECT_EQ(v[10], c.cursor ? 3 : 0);
            EXPECT_EQ(v[14] | v[15] << 8 | v[16] << 16, int(image + maskbytes));
            EXPECT_EQ(v[18], 22);
            EXPECT_EQ(v[22 + 8] | v[22 + 9] << 8, 2 * c.side) << "header height counts the mask";
            EXPECT_EQ(isiconfile(path.c_str()), !c.cursor);
        }
        dibfree(img);
        dibfree(mask);
    }
    std::remove(path.c_str());
    EXPECT_FALSE(isiconfile(path.c_str())) << "no file";
}

}  // namespace
