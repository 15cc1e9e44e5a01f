// ⎕MAP: files mapped as arrays, with a left argument giving type and shape
// or with the array's header on the file's first page; argument checks and
// the release that unmaps.
#include <cstdio>
#include <string>
#include <vector>

#include "argfixture.h"
#include "runline.h"
#include "wsfixture.h"
#include "files/qnfiles.h"
#include "platform/pmem.h"
#include "state/event.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "sysfns/quadmap.h"
#include "valbuild.h"

namespace {

constexpr uint32_t ERR_FILEACCESS = 19, ERR_FILENAME = 22, ERR_FILEDAMAGED = 23;

class Map : public ArgFixture {
protected:
    void SetUp() override {
        ArgFixture::SetUp();
        quadmap_init();
    }
    void TearDown() override {
        clearregs();
        for (const std::string& f : files) std::remove(f.c_str());
        ArgFixture::TearDown();
    }
    std::vector<std::string> files;

    // A file of these bytes; its name.
    std::string file(const std::vector<uint8_t>& bytes) {
        std::string name = owntemp("quadmap_" + std::to_string(files.size()) + ".bin");
        FILE* f = std::fopen(name.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files.push_back(name);
        return name;
    }
    static std::u32string wide(const std::string& s) { return std::u32string(s.begin(), s.end()); }
    // L ⎕MAP R (no L when left is empty); 0 or the error.
    static uint32_t map(const Val& right, std::vector<double> left = {}) {
        clearregs();
        if (!left.empty()) setl(P(build(iv(left))));
        setr(P(build(right)));
        return call(quadmap);
    }
    static UW mappedcount() {
        W* names = mappednames();
        UW n = pocketcount(P(static_cast<W*>(pdata(names))[0]));
        W v = A(names);
        _relpref(&v);
        return n;
    }
};

TEST_F(Map, ShapedArraysTakeTheFileBytesAsTheirData) {
    std::string f = file({0xA5, 0x0F, 0xFF, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF});
    // booleans: 8 per byte, the first element the high bit
    ASSERT_EQ(map(cv(wide(f)), {11, -1}), 0u);
    W* r = result();
    EXPECT_EQ(ptype(r), uint32_t(ET_BOOL));
    ASSERT_EQ(pocketcount(r), 128u);
    EXPECT_EQ(bit(r, 0), 1);
    EXPECT_EQ(bit(r, 1), 0);
    EXPECT_EQ(bit(r, 7), 1);
    EXPECT_EQ(bit(r, 12), 1);
    EXPECT_TRUE(kindword(r) & KW_MAPPED);
    // int32 with the undefined item worked out from the others
    ASSERT_EQ(map(cv(wide(f)), {323, 2, -1}), 0u);
    r = result();
    ASSERT_EQ(prank(r), 2u);
    EXPECT_EQ(pshape(r)[1], 2u);
    EXPECT_EQ(values(r), (std::vector<double>{0xFF0FA5, 1, 2, -2}));
    // int8 from an offset, read-only access named
    ASSERT_EQ(map(nv({cv(wide(f)), cv(U"r"), iv({8})}), {83, -1}), 0u);
    EXPECT_EQ(values(result()), (std::vector<double>{2, 0, 0, 0, -2, -1, -1, -1}));
    // an empty array from the end of the file
    ASSERT_EQ(map(nv({cv(wide(f)), cv(U"R"), iv({16})}), {83, -1}), 0u);
    EXPECT_EQ(pocketcount(result()), 0u);
}

TEST_F(Map, ReleasingTheArrayUnmapsIt) {
    std::string f = file(std::vector<uint8_t>(100, 7));
    UW before = mappedcount();
    ASSERT_EQ(map(cv(wide(f)), {83, -1}), 0u);
    EXPECT_EQ(mappedcount(), before + 1);
    W* names = mappednames();
    W* first = P(static_cast<W*>(pdata(P(static_cast<W*>(pdata(names))[0])))[0]);
    EXPECT_EQ(std::u32string(static_cast<char32_t*>(pdata(first)), pocketcount(first)), wide(f));
    W v = A(names);
    _relpref(&v);
    dropresult();
    EXPECT_EQ(mappedcount(), before);
}

// Clearing or leaving the workspace drops the variables that hold mapped
// arrays and unmaps every file.
TEST_F(Map, ClearingTheWorkspaceDropsMappedVariables) {
    std::string f = file(std::vector<uint8_t>(64, 1));
    UW before = mappedcount();
    ASSERT_EQ(map(cv(wide(f)), {83, -1}), 0u);
    W* v = sym_enter(1, u"mapped", nullptr, 0, 0, 0, nullptr);
    W* plain = sym_enter(1, u"plain", nullptr, 0, 0, 0, nullptr);
    symset(v, reg(REG_RESULT).pocket, NC_VAR);
    reg(REG_RESULT).pocket = 0;
    symset(plain, build(iv({1, 2, 3})), NC_VAR);
    EXPECT_EQ(mappedcount(), before + 1);
    event_signal(EV_RESETHOOKS);
    EXPECT_EQ(symclass(v), uint32_t(NC_UNDEF));
    EXPECT_EQ(symget(v), 0);
    EXPECT_EQ(mappedcount(), 0u);
    EXPECT_EQ(symclass(plain), uint32_t(NC_VAR));
    EXPECT_EQ(values(P(symget(plain))), (std::vector<double>{1, 2, 3}));
    symset(plain, 0, NC_UNDEF);
}

TEST_F(Map, ArgumentErrors) {
    std::string f = file(std::vector<uint8_t>(16, 1));
    std::u32string n = wide(f);
    struct Case {
        const char* what;
        Val right;
        std::vector<double> left;
        uint32_t en;
        int32_t msg;
    } cases[] = {
        {"data past the end of the file", cv(n), {323, 5}, ERR_FILEACCESS, 554},
        {"an offset beyond the file", nv({cv(n), cv(U"R"), iv({24})}), {83, -1}, ERR_LENGTH, 557},
        {"a missing file", cv(n + U"x"), {83, -1}, ERR_FILENAME, 0},
        {"a 261-character name", cv(std::u32string(261, U'a')), {83, -1}, ERR_DOMAIN, 53},
        {"a numeric name", iv({1, 2}), {83, -1}, ERR_DOMAIN, 564},
        {"a name matrix", C({1, 2}, U"ab"), {83, -1}, ERR_RANK, 564},
        {"an access code not R or W", nv({cv(n), cv(U"X")}), {83, -1}, ERR_DOMAIN, 567},
        {"two access characters", nv({cv(n), cv(U"RW")}), {83, -1}, ERR_LENGTH, 567},
        {"an offset with W", nv({cv(n), cv(U"W"), iv({8})}), {83, -1}, ERR_NONCE, 569},
        {"an offset off a word", nv({cv(n), cv(U"R"), iv({4})}), {83, -1}, ERR_DOMAIN, 570},
        {"a negative offset", nv({cv(n), cv(U"R"), iv({-8})}), {83, -1}, ERR_DOMAIN, 568},
        {"four items", nv({cv(n), cv(U"R"), iv({0}), iv({0})}), {83, -1}, ERR_LENGTH, 566},
        {"three items without a left argument", nv({cv(n), cv(U"R"), iv({0})}), {}, ERR_LENGTH, 566},
        {"an unknown type code", cv(n), {12, -1}, ERR_DOMAIN, 475},
        {"two undefined shape items", cv(n), {83, -1, -1}, ERR_DOMAIN, 573},
        {"a shape item below zero", cv(n), {83, -2}, ERR_DOMAIN, 573},
        {"seventeen items on the left", cv(n), std::vector<double>(17, 1), ERR_LENGTH, 572},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map(c.right, c.left), c.en) << c.what;
        EXPECT_EQ(msg(), c.msg) << c.what;
    }
}

// A file holding its own header: marks, the header's offset, the pocket
// header ending the first page, then the data.
class MapPlain : public Map {
protected:
    std::vector<uint8_t> image(uint32_t type, std::vector<UW> shape, std::vector<uint8_t> data, uint8_t mark = 0) {
        UW page = pmem_pagesize();
        std::vector<uint8_t> b(page);
        UW rank = shape.size(), m = page - (3 + rank) * 8, count = 1;
        for (UW s : shape) count *= s;
        b[0] = 0xAA;
        b[1] = 10;
        b[2] = uint8_t(m);
        b[3] = uint8_t(m >> 8);
        b[4] = mark;
        W words[18] = {-arraywords(type, uint32_t(rank), count), 0, W(freshkind(type, uint32_t(rank)))};
        for (UW i = 0; i < rank; i++) words[3 + i] = W(shape[i]);
        std::memcpy(&b[m], words, (3 + rank) * 8);
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

TEST_F(MapPlain, TheFileDescribesItsArray) {
    std::string f = file(image(ET_INT16, {2, 3}, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0xFF, 0xFF}));
    ASSERT_EQ(map(cv(wide(f))), 0u);
    W* r = result();
    EXPECT_EQ(ptype(r), uint32_t(ET_INT16));
    ASSERT_EQ(prank(r), 2u);
    EXPECT_EQ(pshape(r)[0], 2u);
    EXPECT_EQ(values(r), (std::vector<double>{1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(pcount(r), 1u);
    // writable access maps the same array
    ASSERT_EQ(map(nv({cv(wide(f)), cv(U"w")})), 0u);
    EXPECT_EQ(values(result()), (std::vector<double>{1, 2, 3, 4, 5, -1}));
}

// The mark that once let a header pass on its offset alone no longer lets
// file bytes stand for pockets of references or character bytes.
TEST_F(MapPlain, EveryHeaderIsChecked) {
    struct Case {
        const char* what;
        uint32_t type;
        std::vector<UW> shape;
        UW databytes;
        uint32_t en;
    } cases[] = {
        {"a nested array", ET_NESTED, {2}, 16, ERR_NONCE},
        {"char8 bytes", ET_CHAR8, {4}, 8, ERR_NONCE},
        {"more data than the file holds", ET_INT32, {100}, 8, ERR_FILEDAMAGED},
        {"a whole array", ET_INT32, {2}, 8, 0},
    };
    for (uint8_t mark : {uint8_t(0), uint8_t(0xA4)})
        for (const Case& c : cases) {
            std::string f = file(image(c.type, c.shape, std::vector<uint8_t>(c.databytes, 0), mark));
            EXPECT_EQ(map(cv(wide(f))), c.en) << c.what << " mark " << int(mark);
        }
    std::vector<uint8_t> broken = image(ET_INT32, {2}, std::vector<uint8_t>(8, 0));
    broken[0] = 0xAB;
    EXPECT_EQ(map(cv(wide(file(broken)))), uint32_t(ERR_NONCE)) << "a wrong first mark";
    EXPECT_EQ(map(cv(wide(file({1, 2, 3})))), uint32_t(ERR_NONCE)) << "less than a page";
    EXPECT_EQ(map(cv(wide(file({})))), uint32_t(ERR_FILEDAMAGED)) << "an empty file";
}


// A store through a mapped array marks a writable mapping as changed; it is
// written back, and marked so, when control leaves the interpreter.  A
// read-only mapping is never marked.
class MapStore : public WsFixture {
protected:
    void SetUp() override {
        WsFixture::SetUp();
        runline_init();
        qsym_init();
        quadmap_init();
        execdisplay = noshowresult;
        name = owntemp("quadmap_store.bin");
        FILE* f = std::fopen(name.c_str(), "wb");
        std::fwrite("\0\0\0\0\0\0\0\0", 1, 8, f);
        std::fclose(f);
    }
    void TearDown() override {
        event_signal(EV_RESETHOOKS);
        runline_reset();
        std::remove(name.c_str());
        WsFixture::TearDown();
    }
    std::string name;
    W flags() {
        W* node = find_symbol(u"m", 1, ET_WCHAR16, nullptr, nullptr);
        return node && isref(symget(node)) ? mapflags(P(symget(node))) : -2;
    }
    uint32_t mapas(const char32_t* access) {
        std::u32string line = U"m←(83 ¯1)⎕MAP '" + std::u32string(name.begin(), name.end()) + U"' '" + access + U"'";
        return runquiet(line.c_str());
    }
    // Whether m's value is still the mapping (not a copy made from it).
    bool mapped() {
        W* node = find_symbol(u"m", 1, ET_WCHAR16, nullptr, nullptr);
        return node && isref(symget(node)) && (kindword(P(symget(node))) & KW_MAPPED);
    }
    long filesize() {
        FILE* f = std::fopen(name.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        long n = std::ftell(f);
        std::fclose(f);
        return n;
    }
    int filebyte(int i) {
        FILE* f = std::fopen(name.c_str(), "rb");
        unsigned char b[8] = {};
        std::fread(b, 1, 8, f);
        std::fclose(f);
        return b[i];
    }
};

constexpr W MAP_WRITE = 4, MAP_DIRTY = 8, MAP_FLUSHED = 16;

TEST_F(MapStore, AStoreMarksAWritableMappingUntilItIsWrittenBack) {
    ASSERT_EQ(mapas(U"W"), 0u);
    ASSERT_EQ(flags() & (MAP_WRITE | MAP_DIRTY | MAP_FLUSHED), MAP_WRITE);
    ASSERT_EQ(runquiet(U"m[2 3]←5 6"), 0u);
    EXPECT_EQ(flags() & (MAP_DIRTY | MAP_FLUSHED), MAP_DIRTY);
    event_signal(EV_LEAVE);
    EXPECT_EQ(flags() & (MAP_DIRTY | MAP_FLUSHED), MAP_FLUSHED);
    EXPECT_EQ(filebyte(1), 5);
    EXPECT_EQ(filebyte(2), 6);
    // the next store marks it again; releasing it writes it back
    ASSERT_EQ(runquiet(U"m[4]←7"), 0u);
    EXPECT_EQ(flags() & MAP_DIRTY, MAP_DIRTY);
    ASSERT_EQ(runquiet(U"⎕EX'm'"), 0u);
    EXPECT_EQ(filebyte(3), 7);
}

TEST_F(MapStore, AReadOnlyMappingIsNeverMarked) {
    ASSERT_EQ(mapas(U"R"), 0u);
    EXPECT_EQ(flags() & (MAP_WRITE | MAP_DIRTY), 0);
    runquiet(U"m[2]←5");
    EXPECT_EQ(flags() & MAP_DIRTY, 0);
    EXPECT_EQ(filebyte(1), 0) << "the file is unchanged";
}

// The in-place forms of append and modified assignment grow or sum into an
// unshared array where it lies; a mapping is neither grown past its file
// nor changed by a whole-value store, which makes a new array.  Only an
// indexed store writes into it.
TEST_F(MapStore, AppendAndWholeModifiedStoresMakeANewArray) {
    struct Case {
        const char32_t* line;
        const char32_t* expect;
    };
    const Case cases[] = {
        {U"m,←7", U"0 0 0 0 0 0 0 0 7"},
        {U"m,←1 2", U"0 0 0 0 0 0 0 0 1 2"},
        {U"m+←1", U"1 1 1 1 1 1 1 1"},
        {U"m-←3", U"¯3 ¯3 ¯3 ¯3 ¯3 ¯3 ¯3 ¯3"},
        {U"m⌈←2", U"2 2 2 2 2 2 2 2"},
        {U"m+←0.5", U"0.5 0.5 0.5 0.5 0.5 0.5 0.5 0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ASSERT_EQ(mapas(U"W"), 0u);
        ASSERT_TRUE(mapped());
        ASSERT_EQ(runquiet(c.line), 0u);
        EXPECT_FALSE(mapped());
        EXPECT_EQ(runquiet((std::u32string(U"ok←m≡") + c.expect).c_str()), 0u);
        EXPECT_EQ(runquiet(U"⍎(~ok)/'÷0'"), 0u) << "m has the value it should";
        EXPECT_EQ(filesize(), 8);
        for (int i = 0; i < 8; i++) EXPECT_EQ(filebyte(i), 0) << "the file is unchanged";
    }
}

TEST_F(MapStore, AnIndexedModifiedStoreWritesIntoTheMapping) {
    ASSERT_EQ(mapas(U"W"), 0u);
    ASSERT_EQ(runquiet(U"m[2 2 5]+←3"), 0u);
    EXPECT_TRUE(mapped());
    EXPECT_EQ(flags() & MAP_DIRTY, MAP_DIRTY);
    ASSERT_EQ(runquiet(U"⎕EX'm'"), 0u);
    EXPECT_EQ(filebyte(1), 6);
    EXPECT_EQ(filebyte(4), 3);
    EXPECT_EQ(filebyte(0), 0);
}

TEST_F(MapStore, UntyingNoNativeFileWritesBackEveryMapping) {
    qnfiles_init();
    ASSERT_EQ(mapas(U"W"), 0u);
    ASSERT_EQ(runquiet(U"m[2]←9"), 0u);
    ASSERT_EQ(flags() & (MAP_DIRTY | MAP_FLUSHED), MAP_DIRTY);
    ASSERT_EQ(runquiet(U"⎕NUNTIE ⍬"), 0u);
    EXPECT_EQ(flags() & (MAP_DIRTY | MAP_FLUSHED), MAP_FLUSHED);
    EXPECT_EQ(filebyte(1), 9);
    // an unchanged mapping is not written again
    ASSERT_EQ(runquiet(U"⎕NUNTIE ⍬"), 0u);
    EXPECT_EQ(flags() & (MAP_DIRTY | MAP_FLUSHED), MAP_FLUSHED);
}

}  // namespace
