// Where: result types by the largest index, the three kernels (with SSSE3 on
// and off) against a plain walk of the mask, b/⍳n, and ⍸ of higher ranks.
#include <random>
#include <string>
#include <vector>

#include "argfixture.h"
#include "cpuswitch.h"
#include "structural/replkernels.h"
#include "structural/where.h"

namespace {

using V = std::vector<double>;

class Where : public ArgFixture {
protected:
    // ⍸ of a boolean vector of n bits with ones at the given positions.
    uint32_t where(UW n, const std::vector<UW>& ones) {
        W* b = getarray(ET_BOOL, 1, n);
        std::memset(pdata(b), 0, (pwords(b) - 4) * 8);
        for (UW i : ones) static_cast<uint8_t*>(pdata(b))[i / 8] |= uint8_t(0x80 >> (i % 8));
        clearregs();
        setr(b);
        return call(wheremask);
    }
};

TEST_F(Where, TypesFollowTheLargestIndex) {
    ASSERT_EQ(where(4, {1, 3}), 0u);
    EXPECT_EQ(values(result()), (V{2, 4}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    ASSERT_EQ(where(4, {}), 0u);
    EXPECT_EQ(pocketcount(result()), 0u);
    ASSERT_EQ(where(200, {199}), 0u);
    EXPECT_EQ(values(result()), (V{200}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT16));
    setio(0);
    ASSERT_EQ(where(128, {127}), 0u);
    EXPECT_EQ(values(result()), (V{127}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    ASSERT_EQ(where(129, {128}), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT16));
    ASSERT_EQ(where(40000, {0, 39999}), 0u);
    EXPECT_EQ(values(result()), (V{0, 39999}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT32));
}

TEST_F(Where, OneLongRun) {
    std::vector<UW> ones;
    for (UW i = 3000; i < 8000; i++) ones.push_back(i);
    ASSERT_EQ(where(10000, ones), 0u);
    V got = values(result());
    ASSERT_EQ(got.size(), 5000u);
    for (UW i = 0; i < 5000; i++) ASSERT_EQ(got[i], double(3001 + i));
}

TEST_F(Where, NonBooleanIsDomainError) {
    clearregs();
    setr(vec(ET_FLOAT, {1, 0.5}));
    EXPECT_EQ(call(wheremask), uint32_t(ERR_DOMAIN));
    setr(vec(ET_INT8, {0, 2}));
    EXPECT_EQ(call(wheremask), uint32_t(ERR_DOMAIN));
}

TEST_F(Where, MatrixGivesIndexVectors) {
    W* m = getarray(ET_BOOL, 2, 4);
    pshape(m)[0] = pshape(m)[1] = 2;
    static_cast<uint8_t*>(pdata(m))[0] = 0x60;   // 0 1 / 1 0
    clearregs();
    setr(m);
    ASSERT_EQ(call(wheremask), 0u);
    ASSERT_EQ(ptype(result()), uint32_t(ET_NESTED));
    ASSERT_EQ(pocketcount(result()), 2u);
    W* items = static_cast<W*>(pdata(result()));
    EXPECT_EQ(values(P(items[0])), (V{1, 2}));
    EXPECT_EQ(values(P(items[1])), (V{2, 1}));
}

TEST_F(Where, CompressIota) {
    struct { std::vector<double> b; UW n; V want; uint32_t err; } cases[] = {
        {{1, 0, 1}, 3, {1, 3}, 0}, {{1, 0, 1}, 1, {1, 1}, 0}, {{1, 0, 1}, 4, {}, ERR_LENGTH},
        {{0}, 5, {}, 0}, {{1}, 5, {1, 2, 3, 4, 5}, 0},
    };
    for (auto& c : cases) {
        clearregs();
        W* b = getarray(ET_BOOL, c.b.size() == 1 ? 0 : 1, c.b.size());
        std::memset(pdata(b), 0, 8);
        for (UW i = 0; i < c.b.size(); i++)
            if (c.b[i] != 0) static_cast<uint8_t*>(pdata(b))[0] |= uint8_t(0x80 >> i);
        setl(b);
        dropresult();
        UW n = c.n;
        uint32_t e = apl_catch([n] { compressiota(n); });
        EXPECT_EQ(e, c.err) << c.n;
        if (!e) {
            EXPECT_EQ(values(result()), c.want) << c.n;
        }
    }
}

// Every kernel row and result type against a plain walk of random masks of
// several densities, with the byte-shuffle members installed and not.
TEST_F(Where, KernelsAgreeWithAPlainWalk) {
    std::mt19937 rng{7};
    for (bool shuffle : {false, true}) {
        CpuSwitch ss{2, CPU_SSSE3};
        if (!ss.set(shuffle)) continue;
        replkernels_init();
        for (UW e : {UW(1), UW(9), UW(64), UW(100), UW(1000)})
            for (int density : {2, 50, 98}) {
                std::vector<uint8_t> mask((e + 63) / 64 * 8);
                for (UW i = 0; i < e; i++)
                    if (int(rng() % 100) < density) mask[i / 8] |= uint8_t(0x80 >> (i % 8));
                mask[(e - 1) / 8] |= uint8_t(0x80 >> ((e - 1) % 8));
                V want;
                for (UW i = 0; i < e; i++)
                    if (mask[i / 8] >> (7 - i % 8) & 1) want.push_back(double(i + 1));
                UW f = want.size();
                for (int row = 0; row < 3; row++)
                    for (int col = 0; col < 4; col++) {
                        // The shuffle kernels write whole stores and read before dst.
                        std::vector<uint8_t> out(16 + f * 8 + 16);
                        compresswhere.where[row][col](out.data() + 16, mask.data(), e, f, 1);
                        for (UW i = 0; i < f; i++) {
                            const uint8_t* d = out.data() + 16;
                            double got = col == 0   ? double(reinterpret_cast<const int8_t*>(d)[i])
                                         : col == 1 ? double(reinterpret_cast<const int16_t*>(d)[i])
                                         : col == 2 ? double(reinterpret_cast<const int32_t*>(d)[i])
                                                    : reinterpret_cast<const double*>(d)[i];
                            if (col == 0 && want[i] > 127) continue;
                            if (col == 1 && want[i] > 32767) continue;
                            ASSERT_EQ(got, want[i]) << "row " << row << " col " << col << " e " << e << " i " << i;
                        }
                    }
            }
        ss.restore();
        replkernels_init();
    }
}

}  // namespace
