// Partition and partitioned enclose on arrays in the registers: along a
// bracket axis, the run list, the prototypes of empty results.
#include <vector>

#include "argfixture.h"
#include "structural/partition.h"

namespace {

using V = std::vector<double>;

class Partition : public ArgFixture {
protected:
    static W* item(UW i) { return P(static_cast<W*>(pdata(result()))[i]); }
    static W* m23() { return array<int32_t>(ET_INT32, {2, 3}, {1, 2, 3, 4, 5, 6}); }
};

TEST_F(Partition, RunListOfPiecesAndZeros) {
    setl(ivec({1, 1, 2, 2, 0, 0, 3, 1}));
    UW pieces = 0;
    ASSERT_EQ(apl_catch([&] { pieces = partruns(8); }), 0u);
    EXPECT_EQ(pieces, 3u);
    W* runs = P(reg(REG_LEFT).pocket);
    EXPECT_EQ(ptype(runs), uint32_t(ET_INT32));
    EXPECT_TRUE(kindword(runs) & KW_KEEPTYPE);
    EXPECT_EQ(values(runs), (V{2, 2, -2, 2}));
    setl(ivec({0, 2}));
    ASSERT_EQ(apl_catch([&] { pieces = partruns(2); }), 0u);
    EXPECT_EQ(values(P(reg(REG_LEFT).pocket)), (V{-1, 1}));
    setl(scalar(ET_INT8, 1));
    ASSERT_EQ(apl_catch([&] { pieces = partruns(3); }), 0u);
    EXPECT_EQ(pieces, 1u) << "a one-item ⍺ repeats its value";
    EXPECT_EQ(values(P(reg(REG_LEFT).pocket)), (V{3}));
}

TEST_F(Partition, AlongTheFirstAxis) {
    setl(ivec({1, 1}));
    setr(m23());
    setaxis(scalar(ET_INT8, 1));
    ASSERT_EQ(call(partition), 0u);
    EXPECT_EQ(shape(result()), (std::vector<UW>{1, 3}));
    EXPECT_EQ(values(item(0)), (V{1, 4}));
    EXPECT_EQ(values(item(2)), (V{3, 6}));
}

TEST_F(Partition, AlongTheLastAxisOfAMatrix) {
    setl(ivec({1, 0, 2}));
    setr(m23());
    ASSERT_EQ(call(partition), 0u);
    EXPECT_EQ(shape(result()), (std::vector<UW>{2, 2}));
    EXPECT_EQ(values(item(0)), (V{1}));
    EXPECT_EQ(values(item(1)), (V{3}));
    EXPECT_EQ(values(item(3)), (V{6}));
}

TEST_F(Partition, EmptyResultAlongAnAxis) {
    setl(ivec({0, 0}));
    setr(m23());
    setaxis(scalar(ET_INT8, 1));
    ASSERT_EQ(call(partition), 0u);
    EXPECT_EQ(shape(result()), (std::vector<UW>{0, 3}));
    W* proto = item(0);
    EXPECT_EQ(shape(proto), (std::vector<UW>{0}));
    EXPECT_TRUE(typeinfo[ptype(proto)].flags & TF_NUMERIC);
}

TEST_F(Partition, Errors) {
    struct {
        const char* what;
        W* (*l)();
        W* (*r)();
        uint32_t en;
    } cases[] = {
        {"¯1⊆", [] { return ivec({-1}); }, [] { return ivec({1, 2, 3}); }, ERR_DOMAIN},
        {"1.5⊆", [] { return fvec({1.5}); }, [] { return ivec({1, 2, 3}); }, ERR_DOMAIN},
        {"1 2⊆ 3 items", [] { return ivec({1, 2}); }, [] { return ivec({1, 2, 3}); }, ERR_LENGTH},
        {"matrix ⍺", [] { return array<int32_t>(ET_INT32, {2, 2}, {1}); }, [] { return ivec({1, 2}); }, ERR_RANK},
        {"scalar ⍵", [] { return ivec({1}); }, [] { return scalar(ET_INT32, 5); }, ERR_RANK},
    };
    for (auto& c : cases) {
        clearregs();
        setl(c.l());
        setr(c.r());
        EXPECT_EQ(call(partition), c.en) << c.what;
    }
}

TEST_F(Partition, EncloseAlongTheFirstAxis) {
    setl(bvec({1, 1}));
    setr(m23());
    setaxis(scalar(ET_INT8, 1));
    ASSERT_EQ(call(partenclose), 0u);
    ASSERT_EQ(shape(result()), (std::vector<UW>{2}));
    EXPECT_EQ(shape(item(0)), (std::vector<UW>{1, 3}));
    EXPECT_EQ(values(item(1)), (V{4, 5, 6}));
}

TEST_F(Partition, EncloseOfAMatrixAndOfAScalar) {
    setl(bvec({1, 0, 1}));
    setr(m23());
    ASSERT_EQ(call(partenclose), 0u);
    EXPECT_EQ(shape(item(0)), (std::vector<UW>{2, 2}));
    EXPECT_EQ(values(item(0)), (V{1, 2, 4, 5}));
    EXPECT_EQ(shape(item(1)), (std::vector<UW>{2, 1}));
    EXPECT_EQ(values(item(1)), (V{3, 6}));
    clearregs();
    setl(ivec({1, 0, 1}));   // integers 0 and 1 serve as booleans
    setr(scalar(ET_INT32, 5));
    ASSERT_EQ(call(partenclose), 0u);
    EXPECT_EQ(values(item(0)), (V{5, 5}));
    EXPECT_EQ(shape(item(1)), (std::vector<UW>{1}));
}

TEST_F(Partition, EmptyEnclosedPieceTakesThePrototype) {
    W* w = getarray(ET_NESTED, 2, 0);
    pshape(w)[0] = 0;
    pshape(w)[1] = 2;
    static_cast<W*>(pdata(w))[0] = A(ivec({0, 0}));
    setl(bvec({1, 1}));
    setr(w);
    ASSERT_EQ(call(partenclose), 0u);
    W* piece = item(1);
    EXPECT_EQ(shape(piece), (std::vector<UW>{0, 1}));
    EXPECT_EQ(values(P(static_cast<W*>(pdata(piece))[0])), (V{0, 0}));
}

TEST_F(Partition, EncloseErrors) {
    setl(ivec({2, 0}));
    setr(ivec({1, 2}));
    EXPECT_EQ(call(partenclose), uint32_t(ERR_DOMAIN));
    clearregs();
    setl(bvec({1, 0}));
    setr(ivec({1, 2, 3}));
    EXPECT_EQ(call(partenclose), uint32_t(ERR_LENGTH));
    clearregs();
    setl(array<int32_t>(ET_INT32, {1, 2}, {1}));
    setr(ivec({1, 2}));
    EXPECT_EQ(call(partenclose), uint32_t(ERR_RANK));
}

}  // namespace
