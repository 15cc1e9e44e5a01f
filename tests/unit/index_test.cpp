// Major-cell selection by a boolean index, every cell class and both table
// paths against the direct choice of cell 0 or cell 1; monadic ⌷.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "argfixture.h"
#include "structural/index.h"

namespace {

using V = std::vector<double>;
using S = std::vector<UW>;

class IndexMajor : public ArgFixture {
protected:
    std::mt19937 rng{99};
    W* randomarray(uint32_t t, S shape) {
        UW n = 1;
        for (UW s : shape) n *= s;
        W* p = getarray(t, uint32_t(shape.size()), n);
        for (UW i = 0; i < shape.size(); i++) pshape(p)[i] = shape[i];
        uint8_t* d = static_cast<uint8_t*>(pdata(p));
        for (UW i = 0; i < (pwords(p) - 3 - shape.size()) * 8; i++) d[i] = uint8_t(rng());
        if (t == ET_FLOAT)
            for (UW i = 0; i < n; i++) static_cast<double*>(pdata(p))[i] = double(rng() % 1000);
        return p;
    }
    static uint32_t run(UW cellsize) {
        dropresult();
        return apl_catch([cellsize] { indexmajor(cellsize); });
    }
};

TEST_F(IndexMajor, EveryCellClassAgainstTheDirectChoice) {
    struct { uint32_t type; UW cell; } cells[] = {
        {ET_INT8, 1}, {ET_INT16, 1}, {ET_INT32, 1}, {ET_FLOAT, 1}, {ET_INT8, 3}, {ET_FLOAT, 2}, {ET_INT16, 8},
        {ET_BOOL, 1}, {ET_BOOL, 5}, {ET_BOOL, 8}, {ET_BOOL, 13}, {ET_BOOL, 64}, {ET_BOOL, 1100},
    };
    for (auto& c : cells)
        for (UW n : {UW(1), UW(9), UW(2049), UW(3072), UW(4001)}) {
            if (c.cell == 1100 && n > 3072) continue;
            clearregs();
            // Three rows: the third is never read.
            setl(randomarray(c.type, {3, c.cell}));
            setr(randomarray(ET_BOOL, {n}));
            ASSERT_EQ(run(c.cell), 0u);
            W* z = result();
            ASSERT_EQ(shape(z), (S{n, c.cell}));
            ASSERT_EQ(ptype(z), c.type);
            V a = values(P(reg(REG_LEFT).pocket)), b = values(P(reg(REG_RIGHT).pocket)), got = values(z);
            for (UW i = 0; i < n; i++)
                for (UW j = 0; j < c.cell; j++)
                    ASSERT_EQ(got[i * c.cell + j], a[(b[i] != 0) * c.cell + j])
                        << "type " << c.type << " cell " << c.cell << " n " << n << " at " << i;
        }
}

TEST_F(IndexMajor, BooleanVectorGivesFourFunctions) {
    struct { double a0, a1; } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (auto& c : cases) {
        clearregs();
        setl(vec(ET_BOOL, {c.a0, c.a1, 1}));
        setr(vec(ET_BOOL, {1, 0, 0, 1, 1}));
        ASSERT_EQ(run(1), 0u);
        V want;
        for (double b : {1, 0, 0, 1, 1}) want.push_back(b != 0 ? c.a1 : c.a0);
        EXPECT_EQ(values(result()), want);
        EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    }
}

TEST_F(IndexMajor, EmptyIndexKeepsTheCellShape) {
    clearregs();
    setl(randomarray(ET_INT16, {3, 4, 5}));
    setr(randomarray(ET_BOOL, {2, 0}));
    ASSERT_EQ(run(20), 0u);
    EXPECT_EQ(shape(result()), (S{2, 0, 4, 5}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT16));
}

TEST_F(IndexMajor, SquadMonadicIsTheArgument) {
    W* v = mkstr8("abc", 3);
    clearregs();
    setr(v);
    ASSERT_EQ(call(squadmonadic), 0u);
    EXPECT_EQ(result(), v);
}

}  // namespace

// Major cells chosen by an integer array with an explicit index origin,
// whatever ⎕IO is.
class SquadIo : public ArgFixture {
protected:
    static uint32_t run(int origin, W* a, W* i) {
        clearregs();
        setl(a);
        setr(i);
        dropresult();
        return apl_catch([origin] { squadio(origin); });
    }
    static W* matrix() {
        W* m = vec(ET_INT16, {1, 2, 3, 4, 5, 6});
        W* z = getmatrix(ET_INT16, 3, 2);
        std::memcpy(pdata(z), pdata(m), 6 * sizeof(int16_t));
        return z;
    }
};

TEST_F(SquadIo, OriginZeroTakesZeroAndRefusesTheCount) {
    setio(1);
    ASSERT_EQ(run(0, vec(ET_INT32, {10, 20, 30}), vec(ET_INT8, {0, 2, 0})), 0u);
    EXPECT_EQ(values(result()), (V{10, 30, 10}));
    EXPECT_EQ(run(0, vec(ET_INT32, {10, 20, 30}), scalar(ET_INT8, 3)), uint32_t(ERR_INDEX));
    EXPECT_EQ(run(0, vec(ET_INT32, {10, 20, 30}), vec(ET_INT8, {1, 3})), uint32_t(ERR_INDEX));
    EXPECT_EQ(run(0, vec(ET_INT32, {10, 20, 30}), vec(ET_INT8, {-1})), uint32_t(ERR_INDEX));
}

TEST_F(SquadIo, OriginOneUnderIoZero) {
    setio(0);
    ASSERT_EQ(run(1, vec(ET_FLOAT, {1.5, 2.5, 3.5}), vec(ET_INT16, {3, 1})), 0u);
    EXPECT_EQ(values(result()), (V{3.5, 1.5}));
    EXPECT_EQ(run(1, vec(ET_FLOAT, {1.5, 2.5, 3.5}), scalar(ET_INT8, 0)), uint32_t(ERR_INDEX));
}

TEST_F(SquadIo, SelectsWholeRows) {
    setio(1);
    ASSERT_EQ(run(0, matrix(), vec(ET_INT8, {2, 0})), 0u);
    EXPECT_EQ(shape(result()), (S{2, 2}));
    EXPECT_EQ(values(result()), (V{5, 6, 1, 2}));
    // 64-bit indices are range-checked, not refused for their width.
    ASSERT_EQ(run(0, matrix(), vec(ET_INT64, {1})), 0u);
    EXPECT_EQ(values(result()), (V{3, 4}));
    EXPECT_EQ(run(0, matrix(), vec(ET_INT64, {3000000000.0})), uint32_t(ERR_INDEX));
}

TEST_F(SquadIo, ScalarIsRankError) {
    EXPECT_EQ(run(0, scalar(ET_INT8, 5), scalar(ET_INT8, 0)), uint32_t(ERR_RANK));
}
