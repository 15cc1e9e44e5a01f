// Transpose, reverse and rotate of arrays in the registers against their
// item-by-item definitions: boolean matrices of every kernel class with and
// without bit deposit, shared (a new result) and unshared (the argument's own
// storage), the rotation path of other boolean permutations, items of every
// width, diagonals, and reversal and rotation of boolean rows with and without
// the byte shuffle.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "cpuswitch.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "structural/rotate.h"
#include "structural/transpose.h"
#include "wsfixture.h"

namespace {

using Shape = std::vector<UW>;

UW countof(const Shape& s) {
    UW n = 1;
    for (UW x : s) n *= x;
    return n;
}

// A new array of random items (booleans with their pad bits as given).
W* randomarray(uint32_t type, const Shape& s, unsigned seed, bool padones = false) {
    W* p = getarray(type, uint32_t(s.size()), countof(s));
    for (size_t i = 0; i < s.size(); i++) pshape(p)[i] = s[i];
    std::mt19937 g(seed);
    uint8_t* d = static_cast<uint8_t*>(pdata(p));
    UW bytes = (arraywords(type, uint32_t(s.size()), countof(s)) - 3 - s.size()) * 8;
    for (UW i = 0; i < bytes; i++) d[i] = uint8_t(g());
    if (type == ET_BOOL) {
        clearpadbits(p);
        UW n = countof(s);
        if (padones)
            for (UW i = n; i < bytes * 8; i++) d[i / 8] |= uint8_t(0x80 >> (i % 8));
    }
    return p;
}

// Item i of a simple array as bytes (a bit for booleans).
uint64_t item(W* p, UW i) {
    const uint8_t* d = static_cast<const uint8_t*>(pdata(p));
    if (ptype(p) == ET_BOOL) return (d[i / 8] >> (7 - i % 8)) & 1;
    uint64_t v = 0;
    unsigned w = typeinfo[ptype(p)].bytes;
    std::memcpy(&v, d + i * w, w < 8 ? w : 8);
    return v;
}

Shape shapeof(W* p) { return Shape(pshape(p), pshape(p) + prank(p)); }

// Ravel position of the index tuple in shape s.
UW ravelpos(const Shape& s, const UW* idx) {
    UW r = 0;
    for (size_t i = 0; i < s.size(); i++) r = r * s[i] + idx[i];
    return r;
}

class Permute : public FreshWs {
protected:
    void TearDown() override {
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
        FreshWs::TearDown();
    }
    W* result() { return P(reg(REG_RESULT).pocket); }

    // Put a copy of a into the right register, shared with keep when shared.
    void putright(W* a, bool shared) {
        reg(REG_RIGHT).pocket = A(a);
        if (shared) {
            keep.pocket = A(a);
            pcount(a)++;
        }
    }

    // ⍵ transposed by axes (origin 0) equals the definition; in place exactly
    // when expected (0 new, 1 the argument's storage, -1 either).
    void checkaxes(W* a, std::vector<uint32_t> axes, bool shared, int inplace) {
        Shape s = shapeof(a);
        SCOPED_TRACE(testing::Message() << "shape " << testing::PrintToString(s) << " axes "
                                        << testing::PrintToString(axes) << (shared ? " shared" : " unshared"));
        protpush(&keep);
        putright(a, shared);
        W before = reg(REG_RIGHT).pocket;
        W beforewords = pwords(a);
        std::vector<uint64_t> orig(countof(s));
        for (UW i = 0; i < orig.size(); i++) orig[i] = item(a, i);
        std::vector<uint32_t> v = axes;
        ASSERT_EQ(apl_catch([&] { transposeaxes(v.data()); }), 0u);
        W* z = result();
        if (inplace >= 0) {
            EXPECT_EQ(reg(REG_RESULT).pocket == before, inplace == 1);
        }
        (void)beforewords;
        Shape zs = shapeof(z);
        EXPECT_EQ(pwords(z), arraywords(ptype(z), prank(z), countof(zs)));
        UW idx[15] = {}, src[15];
        for (UW i = 0, n = countof(zs); i < n; i++) {
            for (size_t k = 0; k < s.size(); k++) src[k] = idx[axes[k]];
            ASSERT_EQ(item(z, i), orig[ravelpos(s, src)]) << "item " << i;
            for (int k = int(zs.size()) - 1; k >= 0 && ++idx[k] == zs[k]; k--) idx[k] = 0;
        }
        if (ptype(z) == ET_BOOL) {
            UW n = countof(zs), end = (pwords(z) - 3 - prank(z)) * 64;
            for (UW i = n; i < end; i++) ASSERT_EQ(item(z, i), 0u) << "pad bit " << i;
        }
        if (shared) {
            EXPECT_EQ(pcount(P(keep.pocket)), 1u + (reg(REG_RIGHT).pocket == keep.pocket));
        }
        protdrop(&keep);
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
    }

    ProtectedLocal keep{};
};

class PermuteBits : public Permute, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Permute::SetUp();
        if (!feature.set(GetParam())) GTEST_SKIP() << "no BMI2";
    }
    void TearDown() override {
        feature.restore();
        Permute::TearDown();
    }
    CpuSwitch feature{5, CPU_BMI2};
};
INSTANTIATE_TEST_SUITE_P(Deposit, PermuteBits, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "bmi2" : "shiftmask"; });

TEST_P(PermuteBits, BooleanMatricesOfEveryKernelClass) {
    struct Case { UW rows, cols; bool shared; int inplace; } cases[] = {
        {16, 24, true, 0}, {17, 24, true, 0}, {18, 24, true, 0}, {20, 24, true, 0},
        {24, 24, false, 1},                  // the square kernel in place
        {24, 24, true, 0},
        {3, 40, false, 0}, {40, 3, false, 0},   // thin: always a new array
        {8, 8, false, 1}, {4, 16, false, 1},    // one word: in place whatever the shape
        {8, 8, true, 0}, {5, 12, true, 0},
        {17, 17, false, 0},                  // padded to 24 columns and cut back
        {33, 100, true, 0}, {100, 33, true, 0}, {64, 64, false, 1},
    };
    for (auto& c : cases) checkaxes(randomarray(ET_BOOL, {c.rows, c.cols}, unsigned(c.rows * c.cols)), {1, 0}, c.shared, c.inplace);
}

TEST_P(PermuteBits, BooleanPermutationsOfHigherRank) {
    checkaxes(randomarray(ET_BOOL, {3, 2, 5, 4}, 1), {2, 0, 3, 1}, true, 0);   // rotation path: 2 4 3 5
    checkaxes(randomarray(ET_BOOL, {2, 3, 4, 5}, 2), {1, 3, 0, 2}, true, 0);   // rotation path: 4 2 5 3
    checkaxes(randomarray(ET_BOOL, {3, 17, 20}, 3), {0, 2, 1}, true, 0);       // one matrix per leading index
    checkaxes(randomarray(ET_BOOL, {2, 24, 24}, 4), {0, 2, 1}, false, 1);   // square kernel in place, twice
    checkaxes(randomarray(ET_BOOL, {3, 5, 7}, 5), {2, 1, 0}, true, 0);         // monadic reversal in two moves
    checkaxes(randomarray(ET_BOOL, {2, 1, 3, 5, 1}, 6), {4, 3, 2, 1, 0}, true, 0);
    checkaxes(randomarray(ET_BOOL, {4, 6, 3}, 7), {1, 0, 1}, true, 0);         // a diagonal: bits one by one
    checkaxes(randomarray(ET_BOOL, {5, 3, 13}, 8), {1, 0, 2}, true, 0);        // 13-bit blocks
    checkaxes(randomarray(ET_BOOL, {6, 6, 13}, 9), {1, 0, 2}, false, 1);       // blocks swapped in place
    checkaxes(randomarray(ET_BOOL, {3, 4}, 10), {0, 0}, true, 0);
}

TEST_F(Permute, ItemsOfEveryWidth) {
    for (uint32_t t : {ET_CHAR8, ET_INT16, ET_INT32, ET_FLOAT, ET_CMPX}) {
        checkaxes(randomarray(t, {3, 4}, t), {1, 0}, true, 0);
        checkaxes(randomarray(t, {5, 5}, t), {1, 0}, false, 1);
        checkaxes(randomarray(t, {2, 3, 4}, t), {2, 0, 1}, true, 0);
        checkaxes(randomarray(t, {3, 4, 3}, t), {2, 1, 0}, false, 1);   // its own inverse: in place
        checkaxes(randomarray(t, {4, 3, 5}, t), {1, 0, 2}, true, 0);    // blocks of 5 items
        checkaxes(randomarray(t, {4, 3, 2}, t), {1, 0, 2}, true, 0);    // blocks of 2 items as one
        checkaxes(randomarray(t, {3, 4, 5}, t), {0, 1, 0}, true, 0);    // a diagonal
        checkaxes(randomarray(t, {3, 4, 5}, t), {0, 0, 0}, true, 0);    // the main diagonal
        checkaxes(randomarray(t, {2, 1, 3}, t), {2, 1, 0}, true, 0);
        checkaxes(randomarray(t, {1, 4, 1, 5}, t), {3, 2, 1, 0}, true, -1);
    }
}

// A permutation, reversal or rotation of an argument already at its
// narrowest type is at its narrowest too.
TEST_F(Permute, NarrowestFlagCarriesOver) {
    for (int op = 0; op < 3; op++) {
        W* a = randomarray(ET_INT8, {3, 4}, 1);
        kindword(a) |= KW_NARROWEST;
        pcount(a) = 2;   // shared: a new result
        keep.pocket = A(a);
        protpush(&keep, A(a));
        reg(REG_RIGHT).pocket = A(a);
        if (op == 2) reg(REG_LEFT).pocket = A(mkint(1));
        ASSERT_EQ(apl_catch([op] { op == 0 ? transposerev(2) : op == 1 ? reverselast() : rotatelast(); }), 0u);
        EXPECT_NE(reg(REG_RESULT).pocket, keep.pocket);
        EXPECT_TRUE(kindword(result()) & KW_NARROWEST) << op;
        protdrop(&keep);
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
    }
}

TEST_F(Permute, GapInTheResultAxesIsRankError) {
    reg(REG_RIGHT).pocket = A(randomarray(ET_INT8, {3, 4}, 1));
    uint32_t axes[2] = {1, 1};
    EXPECT_EQ(apl_catch([&] { transposeaxes(axes); }), uint32_t(ERR_RANK));
}

// The item-by-item definition of reversal along the last axis.
class PermuteRows : public Permute, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Permute::SetUp();
        if (!feature.set(GetParam())) GTEST_SKIP() << "no SSSE3";
    }
    void TearDown() override {
        feature.restore();
        Permute::TearDown();
    }
    CpuSwitch feature{2, CPU_SSSE3};

    // Rotate (amount given) or reverse the array along its last axis; each row
    // must equal the definition whatever the argument's pad bits held.
    void checkrows(W* a, bool shared, bool rotating, int64_t amount) {
        Shape s = shapeof(a);
        UW n = s.back(), rows = countof(s) / n;
        SCOPED_TRACE(testing::Message() << "shape " << testing::PrintToString(s) << (shared ? " shared" : " unshared")
                                        << (rotating ? " rotate " : " reverse ") << amount);
        std::vector<uint64_t> orig(countof(s));
        for (UW i = 0; i < orig.size(); i++) orig[i] = item(a, i);
        protpush(&keep);
        putright(a, shared);
        if (rotating) reg(REG_LEFT).pocket = A(mkint64(amount));
        ASSERT_EQ(apl_catch([&] { rotating ? rotatelast() : reverselast(); }), 0u);
        W* z = result();
        for (UW r = 0; r < rows; r++)
            for (UW i = 0; i < n; i++) {
                UW from = rotating ? UW(((int64_t(i) + amount) % int64_t(n) + int64_t(n)) % int64_t(n)) : n - 1 - i;
                ASSERT_EQ(item(z, r * n + i), orig[r * n + from]) << "row " << r << " item " << i;
            }
        // A rotation by a multiple of the length returns the argument itself.
        if (shared && (!rotating || amount % int64_t(n))) {
            EXPECT_NE(reg(REG_RESULT).pocket, keep.pocket);
        }
        protdrop(&keep);
        clearargregs();
        slotrelease(&reg(REG_RESULT).pocket);
    }
};
INSTANTIATE_TEST_SUITE_P(Shuffle, PermuteRows, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "ssse3" : "plain"; });

TEST_P(PermuteRows, ReverseBooleanRows) {
    for (UW n : {2, 3, 4, 8, 13, 16, 32, 63, 64, 65, 100, 128, 192})
        for (bool shared : {true, false}) checkrows(randomarray(ET_BOOL, {5, n}, unsigned(n), true), shared, false, 0);
}

TEST_P(PermuteRows, ReverseItemRows) {
    for (uint32_t t : {ET_CHAR8, ET_INT16, ET_INT32, ET_FLOAT, ET_CMPX})
        for (UW n : {2, 3, 12, 20})
            for (bool shared : {true, false}) checkrows(randomarray(t, {3, n}, t), shared, false, 0);
}

TEST_P(PermuteRows, RotateBooleanVectorsAndRows) {
    for (UW n : {13, 64})
        for (int64_t k : {3, 8, 32, -5, 77})
            for (bool shared : {true, false}) checkrows(randomarray(ET_BOOL, {n}, unsigned(n + k), true), shared, true, k);
    for (UW n : {3, 16, 24, 100})
        for (bool shared : {true, false}) checkrows(randomarray(ET_BOOL, {4, n}, unsigned(n)), shared, true, 8);
}

TEST_P(PermuteRows, RotateItemRows) {
    for (uint32_t t : {ET_CHAR8, ET_INT16, ET_INT32, ET_FLOAT})
        for (UW n : {2, 5, 20, 70})
            for (int64_t k : {1, 3, -2, 35})
                for (bool shared : {true, false}) checkrows(randomarray(t, {3, n}, t), shared, true, k);
}

// ⌽[2] and per-row amounts along the middle axis of a 2 x 3 x 4 array
// (⎕IO 1): the amounts go through the move of the axis to the end and back.
TEST_F(Permute, BracketAxisAndPerRowAmountsAlongAnInnerAxis) {
    W* a = randomarray(ET_INT16, {2, 3, 4}, 11);
    std::vector<uint64_t> orig(24);
    for (UW i = 0; i < 24; i++) orig[i] = item(a, i);
    reg(REG_RIGHT).pocket = A(a);
    reg(REG_AXIS).pocket = A(mkint(2));
    ASSERT_EQ(apl_catch([] { reverselast(); }), 0u);
    for (UW i = 0; i < 2; i++)
        for (UW j = 0; j < 3; j++)
            for (UW k = 0; k < 4; k++) ASSERT_EQ(item(result(), (i * 3 + j) * 4 + k), orig[(i * 3 + 2 - j) * 4 + k]);
    slotrelease(&reg(REG_RESULT).pocket);

    a = randomarray(ET_INT16, {2, 3, 4}, 11);
    reg(REG_RIGHT).pocket = A(a);
    W* amounts = getarray(ET_INT8, 2, 8);
    reg(REG_LEFT).pocket = A(amounts);
    pshape(amounts)[0] = 2;
    pshape(amounts)[1] = 4;
    const int8_t k8[8] = {0, 1, 2, -1, 5, 3, -4, 1};
    std::memcpy(pdata(amounts), k8, 8);
    reg(REG_AXIS).pocket = A(mkint(2));
    ASSERT_EQ(apl_catch([] { rotatelast(); }), 0u);
    ASSERT_EQ(shapeof(result()), (Shape{2, 3, 4}));
    for (UW i = 0; i < 2; i++)
        for (UW j = 0; j < 3; j++)
            for (UW k = 0; k < 4; k++) {
                UW from = UW(((int(j) + k8[i * 4 + k]) % 3 + 3) % 3);
                ASSERT_EQ(item(result(), (i * 3 + j) * 4 + k), orig[(i * 3 + from) * 4 + k]) << i << j << k;
            }
}

TEST(MoveAxes, VectorsAndTheirInverses) {
    struct Case { uint32_t r, p, a; std::vector<uint32_t> want; } cases[] = {
        {3, 0, 1, {2, 0, 1}}, {3, 0, 2, {1, 2, 0}}, {4, 1, 1, {0, 3, 1, 2}}, {4, 1, 2, {0, 2, 3, 1}},
    };
    for (auto& c : cases) {
        uint32_t v[15];
        moveaxesvector(c.r, c.p, c.a, v);
        EXPECT_EQ(std::vector<uint32_t>(v, v + c.r), c.want);
    }
}

}  // namespace
