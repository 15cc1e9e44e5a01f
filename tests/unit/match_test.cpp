// Match on arrays that APL code cannot build yet: element types of every
// width, int64 beyond 32 bits, boolean pad bits, deep nesting, and the kinds
// of records that other code compares.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "exec/options.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "sifixture.h"
#include "structural/match.h"

namespace {

class Match : public SiFixture {
protected:
    // A vector of type t holding the values, in register k.
    template <class T>
    static void vec(int k, uint32_t t, std::initializer_list<T> v) {
        W* p = getarray(t, 1, v.size() / (t == ET_CMPX ? 2 : 1));
        if (v.size()) std::memcpy(pdata(p), v.begin(), v.size() * sizeof(T));
        slotrelease(&reg(k).pocket);
        reg(k).pocket = A(p);
    }
    // A boolean vector of n elements from the given bytes.
    static void bits(int k, UW n, std::initializer_list<uint8_t> bytes) {
        W* p = getarray(ET_BOOL, 1, n);
        std::memcpy(pdata(p), bytes.begin(), bytes.size());
        slotrelease(&reg(k).pocket);
        reg(k).pocket = A(p);
    }
    // ≡ of registers 2 and 3 through the handler; the arguments are kept
    // (in protected locals while it runs, since it may move them).
    static int match() {
        ProtectedLocal keep[2];
        protpushn(keep, 2);
        keep[1].pocket = addref(&reg(REG_LEFT).pocket);
        keep[0].pocket = addref(&reg(REG_RIGHT).pocket);
        matchprim();
        int m = reg(REG_RESULT).pocket == rootarea[RW_ONE];
        EXPECT_TRUE(m || reg(REG_RESULT).pocket == rootarea[RW_ZERO]);
        for (int k : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(k).pocket);
        reg(REG_LEFT).pocket = keep[1].pocket;
        reg(REG_RIGHT).pocket = keep[0].pocket;
        keep[0].pocket = keep[1].pocket = 0;
        protdrop(&keep[0]);
        protdrop(&keep[1]);
        return m;
    }
    void SetUp() override {
        SiFixture::SetUp();
        static_cast<W*>(pdata(P(stateentry(SE_SYSVARS))))[SV_CT] = A(mkfloat(1e-14));
    }
    void TearDown() override {
        for (int k : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(k).pocket);
        SiFixture::TearDown();
    }
};

TEST_F(Match, CharactersOfEveryWidth) {
    vec<uint8_t>(REG_LEFT, ET_WCHAR8, {'a', 'b', 'c'});
    vec<uint16_t>(REG_RIGHT, ET_WCHAR16, {'a', 'b', 'c'});
    EXPECT_EQ(match(), 1);
    vec<uint32_t>(REG_RIGHT, ET_WCHAR32, {'a', 'b', 'c'});
    EXPECT_EQ(match(), 1);
    vec<uint16_t>(REG_LEFT, ET_WCHAR16, {'a', 'b', 0x100 + 'c'});
    EXPECT_EQ(match(), 0);
    vec<uint32_t>(REG_LEFT, ET_WCHAR32, {'a', 'b', 0x10000 + 'c'});
    EXPECT_EQ(match(), 0);
}

TEST_F(Match, Int64BeyondThirtyTwoBits) {
    vec<int64_t>(REG_LEFT, ET_INT64, {1, int64_t(1) << 40, 3});
    vec<int64_t>(REG_RIGHT, ET_INT64, {1, (int64_t(1) << 40) + (int64_t(1) << 33), 3});
    EXPECT_EQ(match(), 0);
    vec<int64_t>(REG_RIGHT, ET_INT64, {1, int64_t(1) << 40, 3});
    EXPECT_EQ(match(), 1);
    // The same low 32 bits as an int32 vector: still different.
    vec<int64_t>(REG_LEFT, ET_INT64, {1, (int64_t(1) << 32) + 2, 3});
    vec<int32_t>(REG_RIGHT, ET_INT32, {1, 2, 3});
    EXPECT_EQ(match(), 0);
    vec<int64_t>(REG_LEFT, ET_INT64, {1, 2, 3});
    EXPECT_EQ(match(), 1);
}

TEST_F(Match, BooleansCompareOnlyTheirRealBits) {
    bits(REG_LEFT, 11, {0xA5, 0xE0});    // 10100101 111 | 00000
    bits(REG_RIGHT, 11, {0xA5, 0xFF});   // the same, pad bits set
    EXPECT_EQ(match(), 1);
    bits(REG_RIGHT, 11, {0xA5, 0xDF});   // element 10 differs
    EXPECT_EQ(match(), 0);
    bits(REG_LEFT, 8, {0x5A});
    bits(REG_RIGHT, 8, {0x5A});
    EXPECT_EQ(match(), 1);
    // Against int8: the bits as numbers.
    bits(REG_LEFT, 3, {0xBF});
    vec<int8_t>(REG_RIGHT, ET_INT8, {1, 0, 1});
    EXPECT_EQ(match(), 1);
}

TEST_F(Match, NumbersOfMixedTypes) {
    vec<int8_t>(REG_LEFT, ET_INT8, {1, 2, 3});
    vec<double>(REG_RIGHT, ET_FLOAT, {1, 2, 3});
    EXPECT_EQ(match(), 1);
    vec<int16_t>(REG_LEFT, ET_INT16, {1, 2, 300});
    vec<int32_t>(REG_RIGHT, ET_INT32, {1, 2, 300});
    EXPECT_EQ(match(), 1);
    vec<double>(REG_RIGHT, ET_CMPX, {1, 0, 2, 0, 300, 0});   // squeezed to real first
    EXPECT_EQ(match(), 1);
    vec<double>(REG_RIGHT, ET_CMPX, {1, 0, 2, 1, 300, 0});
    EXPECT_EQ(match(), 0);
    vec<double>(REG_LEFT, ET_CMPX, {1, 0, 2, 1, 300, 0});
    EXPECT_EQ(match(), 1);
    vec<double>(REG_LEFT, ET_CMPX, {1, 0, 2, 1 + 1e-15, 300, 0});
    EXPECT_EQ(match(), 1);
    vec<int8_t>(REG_LEFT, ET_INT8, {'a'});
    vec<uint8_t>(REG_RIGHT, ET_WCHAR8, {'a'});
    EXPECT_EQ(match(), 0);
}

TEST_F(Match, RanksMustAgree) {
    W* m = getarray(ET_INT8, 2, 1);
    pshape(m)[1] = 1;
    static_cast<int8_t*>(pdata(m))[0] = 1;
    reg(REG_LEFT).pocket = A(m);
    reg(REG_RIGHT).pocket = A(mkint(1));
    EXPECT_EQ(match(), 0);
    vec<int8_t>(REG_RIGHT, ET_INT8, {1});
    EXPECT_EQ(match(), 0);
}

TEST_F(Match, EmptyArraysOfEqualShapeAndClass) {
    vec<int8_t>(REG_LEFT, ET_INT8, {});
    vec<double>(REG_RIGHT, ET_FLOAT, {});
    EXPECT_EQ(match(), 1);
    vec<uint8_t>(REG_RIGHT, ET_WCHAR8, {});
    EXPECT_EQ(match(), 0);
}

// A chain of nested scalars, depth levels deep, ending in the integer bottom.
W chain(int depth, int32_t bottom) {
    ProtectedLocal pl;
    protpush(&pl, A(mkint(bottom)));
    for (int i = 0; i < depth; i++) {
        W* p = getarray(ET_NESTED, 0, 1);
        static_cast<W*>(pdata(p))[0] = pl.pocket;
        pl.pocket = A(p);
    }
    W v = pl.pocket;
    pl.pocket = 0;
    protdrop(&pl);
    return v;
}

// Frames on the state indicator (counted: their addresses move).
int siframes() {
    int n = 0;
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) n++;
    return n;
}

TEST_F(Match, DeepNestingWithoutMachineStack) {
    // Thousands of pockets: the relocation stress's whole-heap pass on each
    // allocation would take minutes here; the other match tests run under it.
    uint32_t saved = DFLAGS;
    DFLAGS &= ~DF_STRESS;
    reg(REG_LEFT).pocket = chain(3000, 5);
    reg(REG_RIGHT).pocket = chain(3000, 5);
    int frames = siframes();
    EXPECT_EQ(match(), 1);
    EXPECT_EQ(siframes(), frames);   // every match frame popped
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = chain(3000, 6);
    EXPECT_EQ(match(), 0);
    EXPECT_EQ(siframes(), frames);
    EXPECT_EQ(reg(7).pocket, 0);
    EXPECT_EQ(reg(8).pocket, 0);
    DFLAGS = saved;
}

TEST_F(Match, EmptyNestedArraysCompareTheirPrototypes) {
    auto empty = [](int k, std::initializer_list<int8_t> proto) {
        W* p = getarray(ET_NESTED, 1, 0);
        slotrelease(&reg(k).pocket);
        reg(k).pocket = A(p);
        W* q = getarray(ET_INT8, 1, proto.size());
        std::memcpy(pdata(q), proto.begin(), proto.size());
        static_cast<W*>(pdata(P(reg(k).pocket)))[0] = A(q);
    };
    empty(REG_LEFT, {0, 0});
    empty(REG_RIGHT, {0, 0});
    EXPECT_EQ(match(), 1);
    empty(REG_RIGHT, {0, 0, 0});
    EXPECT_EQ(match(), 0);
}

TEST_F(Match, SymbolNodesByName) {
    W* a = enter(u"alpha");
    reg(REG_LEFT).pocket = si_ref(A(a));
    reg(REG_RIGHT).pocket = si_ref(A(look(u"alpha")));
    EXPECT_EQ(arrmatch(reg(REG_LEFT).pocket, reg(REG_RIGHT).pocket), 1);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = si_ref(A(enter(u"beta")));
    EXPECT_EQ(arrmatch(reg(REG_LEFT).pocket, reg(REG_RIGHT).pocket), 0);
}

TEST_F(Match, UncomparableKindsAreNonce) {
    auto rec = [](int k, uint32_t kind) {
        W* p = getspace(16);   // room for whatever words the kind's visitor reads
        pcount(p) = 1;
        kindword(p) = kind;
        for (int i = 3; i < 16; i++) p[i] = 0;
        slotrelease(&reg(k).pocket);
        reg(k).pocket = A(p);
    };
    for (uint32_t kind : {PK_PLAIN}) {
        rec(REG_LEFT, kind);
        rec(REG_RIGHT, kind);
        EXPECT_EQ(apl_catch([] { arrmatch(reg(REG_LEFT).pocket, reg(REG_RIGHT).pocket); }), ERR_NONCE) << kind;
        // Identity is tested first.
        EXPECT_EQ(arrmatch(reg(REG_LEFT).pocket, reg(REG_LEFT).pocket), 1);
    }
}

}  // namespace
