// The item reader of external variables: the head of a block of a
// variable's tree, and the elements of a simple leaf read one by one from
// the file, which must be what the whole value gives at those positions.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/cfengine.h"
#include "files/cffns.h"
#include "files/cfformat.h"
#include "files/qnfiles.h"
#include "files/xvar.h"
#include "runline.h"
#include "structfixture.h"
#include "sysfns/quaddr.h"
#include "sysfns/quadxt.h"

namespace {

std::u32string text(const std::string& s) { return std::u32string(s.begin(), s.end()); }

class XvReader : public StructFixture {
protected:
    void SetUp() override {
        StructFixture::SetUp();
        runline_init();
        qnfiles_init();
        quaddr_init();
        cffns_init();
        quadxt_init();
        file = owntemp("xvreader");
        std::remove((file + ".VXV").c_str());
    }
    void TearDown() override {
        runquiet(U"⎕EX 'V'");
        std::remove((file + ".VXV").c_str());
        runline_reset();
        StructFixture::TearDown();
    }
    // V tied to the file and given value (an expression); X its whole value.
    void store(const std::u32string& value) {
        std::u32string line = U"'";   // appended piece by piece: one expression trips a false overlap warning
        line += text(file);
        line += U"' ⎕XT 'V' ⋄ V←";
        line += value;
        line += U" ⋄ X←V";
        ASSERT_EQ(runquiet(line.c_str()), 0u);
    }
    // Begin a read of V's file; the head of its root block.
    XvBlock root() {
        reg(REG_RIGHT).pocket = A(mkstr32(U"V"));
        TieRecord* t = xv_named(P(reg(REG_RIGHT).pocket), 0);
        slotrelease(&reg(REG_RIGHT).pocket);
        cfcur = t;
        cfbegin(1, AC_NONE);
        XvBlock b;
        xv_readhead(t->h.root, &b);
        return b;
    }
    // The elements of leaf b at positions (origin 0) as a vector, into R.
    bool elements(const XvBlock& b, const std::vector<int64_t>& positions) {
        ProtectedLocal at, r;
        protpush(&at, A(getarray(ET_INT64, 1, positions.size())));
        for (UW i = 0; i < positions.size(); i++) static_cast<int64_t*>(pdata(P(at.pocket)))[i] = positions[i];
        protpush(&r);
        UW n = positions.size();
        bool done = xv_readelements(&b, &at.pocket, 1, &n, &r.pocket);
        cfend(false);
        if (done) {
            EXPECT_EQ(runquiet(U"R←0"), 0u);
            W* node = find_symbol(u"R", 1, ET_WCHAR16, nullptr, nullptr);
            symset(node, r.pocket, NC_VAR);
            r.pocket = 0;
        }
        protdrop(&r);
        protdrop(&at);
        return done;
    }
    // The value of a variable.
    static W* value(const char16_t* name) {
        W* node = find_symbol(name, std::char_traits<char16_t>::length(name), ET_WCHAR16, nullptr, nullptr);
        return node ? P(symget(node)) : nullptr;
    }
    // Whether R matches Y (an expression of X, the whole value) and has its element type.
    static void expectsame(const std::u32string& y) {
        ASSERT_EQ(runquiet((U"Y←" + y + U" ⋄ Z←R≡Y").c_str()), 0u);
        int64_t match = 0;
        EXPECT_TRUE(cfint(value(u"Z"), 0, &match) && match == 1);
        EXPECT_EQ(ptype(value(u"R")), ptype(value(u"Y")));
    }
    std::string file;
};

struct LeafCase {
    const char* name;
    const char32_t* value;
    std::vector<int64_t> positions;
    uint32_t type;   // of the elements in the file
};

class XvLeafElements : public XvReader, public ::testing::WithParamInterface<LeafCase> {};

TEST_P(XvLeafElements, AreTheWholeValuesElementsOfTheSameType) {
    const LeafCase& c = GetParam();
    store(c.value);
    XvBlock b = root();
    ASSERT_TRUE(b.leaf && b.shaped && b.elements);
    EXPECT_EQ(b.type, c.type);
    std::u32string pos = U"P←1+";
    for (int64_t p : c.positions) pos += text(std::to_string(p)) + U" ";
    ASSERT_TRUE(elements(b, c.positions));
    ASSERT_EQ(runquiet(pos.c_str()), 0u);
    expectsame(U"(,X)[P]");
}

// Booleans across byte boundaries; characters as ⎕AV positions made
// Unicode; far-apart elements of a long vector read one by one, nearby ones
// in one span.
INSTANTIATE_TEST_SUITE_P(
    Types, XvLeafElements,
    ::testing::Values(LeafCase{"Booleans", U"20⍴1 0 0 1 1 1 0", {0, 7, 8, 9, 15, 16, 19, 3}, ET_BOOL},
                      LeafCase{"Int8", U"¯5+⍳100", {99, 0, 50, 50}, ET_INT8},
                      LeafCase{"Int16", U"¯300 7 1000 ¯32768", {3, 1, 0}, ET_INT16},
                      LeafCase{"Int32", U"70000 ¯70000 5", {1, 2}, ET_INT32},
                      LeafCase{"Floats", U"0.5 ¯1E300 3.25 2", {2, 1, 0, 3}, ET_FLOAT},
                      LeafCase{"Complex", U"1J2 3J¯4 0J1", {2, 0}, ET_CMPX},
                      LeafCase{"AvCharacters", U"'abc⍳⍴∊ xyz'", {3, 4, 5, 0, 9}, ET_CHAR8},
                      LeafCase{"MatrixRavel", U"3 4⍴⍳12", {11, 4, 0}, ET_INT8},
                      LeafCase{"FarApart", U"⍳2000000", {1999999, 0, 1000000}, ET_INT32},
                      LeafCase{"Nearby", U"⍳2000000", {1000005, 1000000, 1000001, 1000002}, ET_INT32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XvReader, APositionPastTheLeafReadsNothing) {
    store(U"⍳10");
    XvBlock b = root();
    EXPECT_FALSE(elements(b, {3, 10}));
}

// A float that is no number is for the whole read to report; the elements
// around it still read.
TEST_F(XvReader, AFloatThatIsNoNumberIsNotReadAsOne) {
    store(U"1.5 2.5 3.5");
    std::u32string damage = U"t←'" + text(file) +
                            U".VXV' ⎕NTIE 0 ⋄ r←⊃⎕NREAD t 323 1 20 ⋄ (¯1 ¯1 ¯1 ¯1 ¯1 ¯1 ¯1 127) ⎕NREPLACE t (r+32) 83 ⋄ "
                            U"⎕NUNTIE t";
    ASSERT_EQ(runquiet(damage.c_str()), 0u);
    XvBlock b = root();
    EXPECT_FALSE(elements(b, {0, 1}));
    b = root();
    ASSERT_TRUE(elements(b, {0, 2}));
    expectsame(U"X[1 3]");
}

// A node's head gives its rank and shape; a leaf of a type read only whole
// gives its shape alone.
TEST_F(XvReader, HeadsOfNodesAndLeaves) {
    store(U"2 3⍴⍳6 ⋄ V←2 3⍴(⍳2)'a' 'bc' 4 (5 6) 'd'");
    XvBlock b = root();
    cfend(false);
    EXPECT_FALSE(b.leaf);
    EXPECT_EQ(b.rank, 2u);
    EXPECT_EQ(b.shape[0], 2u);
    EXPECT_EQ(b.shape[1], 3u);
    EXPECT_EQ(b.count, 6u);
    // the bytes of two floats as one 128-bit decimal
    ASSERT_EQ(runquiet(U"V←1287 ⎕DR 0.1 2.25"), 0u);
    b = root();
    cfend(false);
    EXPECT_TRUE(b.leaf && b.shaped);
    EXPECT_FALSE(b.elements);
    EXPECT_EQ(b.type, uint32_t(ET_DECF_BID));
    EXPECT_EQ(b.rank, 1u);
    EXPECT_EQ(b.count, 1u);
}

// The blocks of a variable's file, as its bytes lie on disk: those of the
// tree from the header's root (nodes and leaves) and those of the free tree
// by address, each as its start and length.  Sound when they tile the file
// from the header's end with no gap and no overlap, the last a free block
// reaching past the file's end, and every tree block inside the file.
class XvTiling {
public:
    explicit XvTiling(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (cf_readheader(&h, bytes.data(), bytes.size(), bytes.size()) != CFH_OK) {
            fault = "the header is unreadable";
            return;
        }
        if (h.root) tree(h.root, 0);
        if (h.freeaddr) freeblocks(h.freeaddr, 0);
    }
    // Empty when sound, else what is wrong.
    std::string check() {
        if (!fault.empty()) return fault;
        std::sort(blocks.begin(), blocks.end());
        uint64_t at = cf_headerlen(&h);
        for (const Block& b : blocks) {
            if (b.start != at) return "a block at " + std::to_string(b.start) + " where " + std::to_string(at) + " was due";
            if (!b.free && b.start + b.length > bytes.size()) return "a tree block past the file's end";
            at = b.start + b.length;
        }
        if (blocks.empty() || !blocks.back().free || at < bytes.size()) return "no final free block";
        return {};
    }

private:
    struct Block {
        uint64_t start, length;
        bool free;
        bool operator<(const Block& o) const { return start < o.start; }
    };
    uint32_t word(uint64_t at) {
        uint32_t v = 0;
        if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
        return h.swapped ? __builtin_bswap32(v) : v;
    }
    // A block as the engine allocates it: at least a free node's room, in 4-byte units.
    void add(uint64_t start, uint64_t length, bool free) {
        length = length < CF_FREENODE_SMALL ? CF_FREENODE_SMALL : (length + 3) & ~uint64_t(3);
        blocks.push_back({start, length, free});
    }
    void tree(uint64_t pos, int depth) {
        if (depth > 100 || pos + CF_COMPHEADER_SMALL > bytes.size()) {
            fault = "a tree block outside the file";
            return;
        }
        auto first = int32_t(word(pos));
        if (first > 0) {
            CfCompHeader c;
            cf_readcomp(&c, bytes.data() + pos, &h);
            return add(pos, CF_COMPHEADER_SMALL + c.length, false);
        }
        uint64_t n = uint64_t(-int64_t(first)), r = word(pos + 4);
        add(pos, 8 + 4 * n + 4 * r, false);
        for (uint64_t i = 0; i < n && fault.empty(); i++) tree(word(pos + 8 + 4 * i), depth + 1);
    }
    void freeblocks(uint64_t addr, int depth) {
        if (depth > 100 || addr + CF_FREENODE_SMALL > bytes.size()) {
            fault = "a free node outside the file";
            return;
        }
        CfFreeNode f;
        cf_readfree(&f, bytes.data() + addr, false, h.swapped);
        blocks.push_back({addr, f.size, true});
        // the right link's low bits are the node's balance
        uint64_t right = f.aright & ~uint64_t(3);
        if (f.aleft) freeblocks(f.aleft, depth + 1);
        if (right) freeblocks(right, depth + 1);
    }
    std::vector<uint8_t> bytes;
    CfHeader h{};
    std::vector<Block> blocks;
    std::string fault;
};

struct StoreCase {
    const char* name;
    const char32_t* value;
    std::vector<const char32_t*> stores;   // each run on V and on W, a copy held in the workspace
};

class XvStores : public XvReader, public ::testing::WithParamInterface<StoreCase> {};

// After every store the file's blocks tile it (nothing lost, nothing freed
// twice, no free space still in use) and V is what the same store made of W.
TEST_P(XvStores, KeepTheFileTiledAndTheValueRight) {
    const StoreCase& c = GetParam();
    store(c.value);
    ASSERT_EQ(runquiet(U"W←X"), 0u);
    EXPECT_EQ(XvTiling(file + ".VXV").check(), "");
    for (UW k = 0; k < c.stores.size(); k++) {
        std::u32string both = U"V";
        both += c.stores[k];
        both += U" ⋄ W";
        both += c.stores[k];
        ASSERT_EQ(runquiet(both.c_str()), 0u);
        EXPECT_EQ(XvTiling(file + ".VXV").check(), "") << "after store " << k;
        ASSERT_EQ(runquiet(U"Z←V≡W"), 0u);
        int64_t match = 0;
        EXPECT_TRUE(cfint(value(u"Z"), 0, &match) && match == 1);
    }
}

// Nested items replaced, a position twice, items appended, items that are
// nested themselves; simple elements in place and a store that widens the
// leaf; a nested matrix's rows and columns.
INSTANTIATE_TEST_SUITE_P(
    Values, XvStores,
    ::testing::Values(
        StoreCase{"NestedVector",
                  U"1000⍴⊂'abc' (⍳5)",
                  {U"[⍳500]←⊂'xyz'", U"[2 3 3]←'p' 'q' 'r'", U",←⍳5", U"[1]←⊂(1 2)(⊂3 4)", U"[1]←0",
                   U",←⊂'end'", U"[1003 1]←'ab' 'cd'", U"[⍳1006]←⊂⍬"}},
        StoreCase{"SimpleVector", U"⍳10000", {U"[5 9999]←0", U"[1+⍳100]←0", U"[2]←0.5", U"[3]←1E10", U",←7"}},
        StoreCase{"Booleans", U"1000⍴1 0 0", {U"[⍳8]←1", U"[1000 1]←0 1"}},
        StoreCase{"NestedMatrix", U"10 10⍴⊂'ab'", {U"[2;]←⊂'c'", U"[;3]←⍳10", U"[5;5]←⊂2 2⍴⊂'x'", U"[;]←0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SharedCase {
    const char* name;
    const char32_t* value;
    const char32_t* slot;   // the position of the slot damaged (of the file tied as t, whose root is at r)
    const char32_t* names;  // the block it is made to name
    const char32_t* store;  // run on V, which must fail
};

class XvSharedBlocks : public XvReader, public ::testing::WithParamInterface<SharedCase> {
protected:
    // Run line with the file tied as t and its root's position in r.
    void onfile(const std::u32string& line) {
        std::u32string all = U"t←'" + text(file) + U".VXV' ⎕NTIE 0 ⋄ r←⊃⎕NREAD t 323 1 20 ⋄ " + line + U" ⋄ ⎕NUNTIE t";
        ASSERT_EQ(runquiet(all.c_str()), 0u);
    }
};

// A damaged file whose tree names one block from two slots: a store that
// would free the block (twice, or while another slot still names it) is
// refused before it frees anything.  With the slot mended again, the file
// tiles and V is the value it had.
TEST_P(XvSharedBlocks, AreRefusedBeforeAnythingIsFreed) {
    const SharedCase& c = GetParam();
    store(c.value);
    ASSERT_EQ(runquiet(U"W←X"), 0u);
    onfile(U"a←" + std::u32string(c.slot) + U" ⋄ w←⊃⎕NREAD t 323 1 a ⋄ (" + c.names + U") ⎕NREPLACE t a 323");
    EXPECT_EQ(runquiet((U"V" + std::u32string(c.store)).c_str()), uint32_t(ERR_CFCOMPDAMAGED));
    onfile(U"w ⎕NREPLACE t a 323");
    EXPECT_EQ(XvTiling(file + ".VXV").check(), "");
    ASSERT_EQ(runquiet(U"Z←V≡W"), 0u);
    int64_t match = 0;
    EXPECT_TRUE(cfint(value(u"Z"), 0, &match) && match == 1);
    // the mended file takes the store
    ASSERT_EQ(runquiet((U"V" + std::u32string(c.store) + U" ⋄ W" + c.store + U" ⋄ Z←V≡W").c_str()), 0u);
    EXPECT_EQ(XvTiling(file + ".VXV").check(), "");
    EXPECT_TRUE(cfint(value(u"Z"), 0, &match) && match == 1);
}

// Two items of the root that name one leaf, with the whole value, one of
// them, the other or both replaced; a root that names itself, replaced whole,
// at a position or appended to; two nodes that name one leaf, replaced whole
// or both at once; a leaf twice under one node below the root.
INSTANTIATE_TEST_SUITE_P(
    Stores, XvSharedBlocks,
    ::testing::Values(
        SharedCase{"ItemsWhole", U"(1 2)(3 4)(5 6)", U"r+12", U"⊃⎕NREAD t 323 1 (r+8)", U"←'new'"},
        SharedCase{"ItemsFirst", U"(1 2)(3 4)(5 6)", U"r+12", U"⊃⎕NREAD t 323 1 (r+8)", U"[1]←⊂'x'"},
        SharedCase{"ItemsSecond", U"(1 2)(3 4)(5 6)", U"r+12", U"⊃⎕NREAD t 323 1 (r+8)", U"[2]←⊂'x'"},
        SharedCase{"ItemsBoth", U"(1 2)(3 4)(5 6)", U"r+12", U"⊃⎕NREAD t 323 1 (r+8)", U"[2 1]←'a' 'b'"},
        SharedCase{"ItemsModified", U"(1 2)(3 4)(5 6)", U"r+12", U"⊃⎕NREAD t 323 1 (r+8)", U"[1]+←1"},
        SharedCase{"RootWhole", U"(1 2)(3 4)", U"r+8", U"r", U"←0"},
        SharedCase{"RootPosition", U"(1 2)(3 4)", U"r+8", U"r", U"[2]←⊂'x'"},
        SharedCase{"RootAppended", U"(1 2)(3 4)", U"r+8", U"r", U",←⊂5 6"},
        SharedCase{"NodesWhole", U"(⊂1 2)(⊂3 4)", U"8+⊃⎕NREAD t 323 1 (r+12)", U"⊃⎕NREAD t 323 1 (8+⊃⎕NREAD t 323 1 (r+8))",
                   U"←⍬"},
        SharedCase{"NodesBoth", U"(⊂1 2)(⊂3 4)", U"8+⊃⎕NREAD t 323 1 (r+12)", U"⊃⎕NREAD t 323 1 (8+⊃⎕NREAD t 323 1 (r+8))",
                   U"[1 2]←0"},
        SharedCase{"BelowTheRoot", U"'a' ((1 2)(3 4))", U"12+⊃⎕NREAD t 323 1 (r+12)", U"⊃⎕NREAD t 323 1 (8+⊃⎕NREAD t 323 1 (r+12))",
                   U"[2]←⊂'x'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
