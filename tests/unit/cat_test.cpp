// Catenate and laminate: shapes, axes, the result type and its narrowing, and
// growth of the left argument in place.
#include <random>
#include <string>
#include <vector>

#include "argfixture.h"
#include "cpuswitch.h"
#include "guardpage.h"
#include "structural/cat.h"

namespace {

using V = std::vector<double>;
using S = std::vector<UW>;

class Cat : public ArgFixture {
protected:
    static uint32_t run(W* l, W* r, void (*f)() = catenate) { return dyadic(f, l, r); }
    uint32_t runaxis(W* l, W* r, W* axis) {
        clearregs();
        setl(l);
        setr(r);
        setaxis(axis);
        return call(catenate);
    }
    // A matrix of type t holding 1 2 3 ... in ravel order.
    static W* iotamat(uint32_t t, UW rows, UW cols) {
        W* p = getarray(t, 2, rows * cols);
        pshape(p)[0] = rows;
        pshape(p)[1] = cols;
        for (UW i = 0; i < rows * cols; i++) static_cast<int8_t*>(pdata(p))[i] = int8_t(i + 1);
        return p;
    }
    static W* shared(int bit) {
        W v = rootarea[bit ? RW_ONE : RW_ZERO];
        pcount(P(v))++;
        return P(v);
    }
};

TEST_F(Cat, VectorsAndScalars) {
    ASSERT_EQ(run(vec(ET_INT8, {1, 2, 3}), scalar(ET_INT8, 4)), 0u);
    EXPECT_EQ(values(result()), (V{1, 2, 3, 4}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    ASSERT_EQ(run(scalar(ET_INT8, 1), scalar(ET_INT16, 300)), 0u);
    EXPECT_EQ(shape(result()), S{2});
    EXPECT_EQ(values(result()), (V{1, 300}));
    ASSERT_EQ(run(scalar(ET_FLOAT, 1.5), scalar(ET_INT8, 2)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_FLOAT));
    ASSERT_EQ(run(mkstr8("ab", 2), mkstr8("c", 1)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_WCHAR8));
    EXPECT_EQ(std::string(static_cast<char*>(pdata(result())), 3), "abc");
}

// A rank-deficient argument is one slice along the axis: a vector on the
// last axis of a matrix appends a column.
TEST_F(Cat, MatrixWithAVector) {
    ASSERT_EQ(run(iotamat(ET_INT8, 2, 3), vec(ET_INT8, {7, 8})), 0u);
    EXPECT_EQ(shape(result()), (S{2, 4}));
    EXPECT_EQ(values(result()), (V{1, 2, 3, 7, 4, 5, 6, 8}));
    EXPECT_EQ(run(iotamat(ET_INT8, 2, 3), vec(ET_INT8, {7, 8, 9})), uint32_t(ERR_LENGTH));
    ASSERT_EQ(run(iotamat(ET_INT8, 2, 3), scalar(ET_INT8, 7)), 0u);
    EXPECT_EQ(values(result()), (V{1, 2, 3, 7, 4, 5, 6, 7}));
    ASSERT_EQ(run(iotamat(ET_INT8, 2, 3), vec(ET_INT8, {7, 8, 9}), catenatefirst), 0u);
    EXPECT_EQ(shape(result()), (S{3, 3}));
    EXPECT_EQ(values(result()), (V{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(run(scalar(ET_INT8, 5), scalar(ET_INT8, 6), catenatefirst), 0u);
    EXPECT_EQ(values(result()), (V{5, 6}));
}

TEST_F(Cat, RankAndLengthErrors) {
    W* cube = getarray(ET_INT8, 3, 8);
    setl(cube);
    pshape(cube)[0] = pshape(cube)[1] = pshape(cube)[2] = 2;
    setr(vec(ET_INT8, {1, 2}));
    EXPECT_EQ(call(catenate), uint32_t(ERR_RANK)) << "ranks two apart";
    EXPECT_EQ(run(iotamat(ET_INT8, 2, 3), iotamat(ET_INT8, 3, 3)), uint32_t(ERR_LENGTH));
}

// The shared scalars 0 and 1 count as boolean; two int8 elements 0 or 1
// make a boolean pair.
TEST_F(Cat, BooleanStaysBoolean) {
    ASSERT_EQ(run(vec(ET_BOOL, {1, 0, 1}), shared(1)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(values(result()), (V{1, 0, 1, 1}));
    ASSERT_EQ(run(vec(ET_BOOL, {1, 0, 1}), scalar(ET_INT8, 2)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    EXPECT_EQ(values(result()), (V{1, 0, 1, 2}));
    ASSERT_EQ(run(vec(ET_INT8, {1}), vec(ET_INT8, {0})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    ASSERT_EQ(run(shared(0), shared(1)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(values(result()), (V{0, 1}));
    // an int8 scalar or single element holding 0 or 1, not the shared one
    ASSERT_EQ(run(vec(ET_BOOL, {1, 0, 1}), scalar(ET_INT8, 1)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(values(result()), (V{1, 0, 1, 1}));
    ASSERT_EQ(run(vec(ET_INT8, {0}), vec(ET_BOOL, {1, 1})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(values(result()), (V{0, 1, 1}));
    ASSERT_EQ(run(vec(ET_INT8, {0, 1}), vec(ET_BOOL, {1, 1})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8)) << "two elements are not one";
}

// A small wide argument is narrowed rather than the large one widened.
TEST_F(Cat, SmallArgumentIsNarrowedFirst) {
    W* bits = getarray(ET_BOOL, 1, 1000000);
    setl(bits);
    std::memset(pdata(bits), 0x96, 1000000 / 8);
    setr(vec(ET_INT32, {1}));
    ASSERT_EQ(call(catenate), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(pocketcount(result()), 1000001u);
    EXPECT_EQ(at(result(), 1000000), 1);
    EXPECT_EQ(at(result(), 0), 1);
    EXPECT_EQ(at(result(), 1), 0);
    ASSERT_EQ(run(vec(ET_INT32, {1000, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), vec(ET_INT8, {3})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT32)) << "a large argument is not narrowed";
}

TEST_F(Cat, MixedCharactersAndNumbersNest) {
    ASSERT_EQ(run(scalar(ET_INT8, 1), mkstr8("a", 1)), 0u);
    W* z = result();
    ASSERT_EQ(ptype(z), uint32_t(ET_NESTED));
    W* items = static_cast<W*>(pdata(z));
    EXPECT_EQ(ptype(P(items[0])), uint32_t(ET_INT8));
    EXPECT_EQ(ptype(P(items[1])), uint32_t(ET_WCHAR8));
}

// Nested items are shared, one more reference each.
TEST_F(Cat, NestedItemsGainAReference) {
    W* n = getarray(ET_NESTED, 1, 2);
    setl(n);
    W item = A(vec(ET_INT8, {1, 2}));
    static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[0] = item;
    static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[1] = A(shared(0));
    pcount(P(reg(REG_LEFT).pocket)) = 2;   // shared: copied, not grown
    W keep = reg(REG_LEFT).pocket;
    setr(scalar(ET_INT8, 3));
    ASSERT_EQ(call(catenate), 0u);
    EXPECT_NE(reg(REG_RESULT).pocket, keep);
    EXPECT_EQ(pcount(P(item)), 2u);
    clearregs();
    _relpref(&keep);
}

// int64 ranks above float64: a float64 that is not integral cannot join.
TEST_F(Cat, Int64RefusesNonIntegralFloats) {
    W* big = vec(ET_INT64, {0, 0});
    static_cast<int64_t*>(pdata(big))[0] = int64_t(1) << 40;
    static_cast<int64_t*>(pdata(big))[1] = -(int64_t(1) << 50);
    setr(big);
    setl(scalar(ET_FLOAT, 0.5));
    EXPECT_EQ(call(catenate), uint32_t(ERR_DOMAIN));
    W* big2 = vec(ET_INT64, {0});
    static_cast<int64_t*>(pdata(big2))[0] = int64_t(1) << 40;
    EXPECT_EQ(run(big2, scalar(ET_FLOAT, 0.5)), uint32_t(ERR_DOMAIN));
    W* big3 = vec(ET_INT64, {0});
    static_cast<int64_t*>(pdata(big3))[0] = int64_t(1) << 40;
    ASSERT_EQ(run(big3, vec(ET_FLOAT, {2, 3})), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT64));
    EXPECT_EQ(values(result()), (V{double(int64_t(1) << 40), 2, 3}));
}

TEST_F(Cat, LaminateByFractionalAxis) {
    struct { double axis; int io; S shape; V values; } cases[] = {
        {0.5, 1, {2, 3}, {1, 2, 3, 4, 5, 6}},
        {1.5, 1, {3, 2}, {1, 4, 2, 5, 3, 6}},
        {-0.5, 0, {2, 3}, {1, 2, 3, 4, 5, 6}},
        {1.000000000000001, 1, {6}, {1, 2, 3, 4, 5, 6}},
        {1.0001, 1, {3, 2}, {1, 4, 2, 5, 3, 6}},
    };
    for (auto& c : cases) {
        setio(c.io);
        ASSERT_EQ(runaxis(vec(ET_INT8, {1, 2, 3}), vec(ET_INT8, {4, 5, 6}), scalar(ET_FLOAT, c.axis)), 0u) << c.axis;
        EXPECT_EQ(shape(result()), c.shape) << c.axis;
        EXPECT_EQ(values(result()), c.values) << c.axis;
        EXPECT_EQ(reg(REG_AXIS).pocket, 0) << "the axis is released";
    }
    ASSERT_EQ(runaxis(mkstr8("ab", 2), mkstr8("cd", 2), scalar(ET_FLOAT, 0.5)), 0u);
    EXPECT_EQ(shape(result()), (S{2, 2}));
    ASSERT_EQ(runaxis(scalar(ET_INT8, 1), scalar(ET_INT8, 2), scalar(ET_FLOAT, 0.5)), 0u);
    EXPECT_EQ(shape(result()), (S{2}));
}

TEST_F(Cat, AxisErrors) {
    struct { W* axis; uint32_t en; } cases[] = {
        {scalar(ET_INT8, 3), ERR_RANK},
        {scalar(ET_INT8, 0), ERR_RANK},
        {vec(ET_INT8, {1, 1}), ERR_RANK},
        {scalar(ET_FLOAT, 2.5), ERR_RANK},
    };
    for (auto& c : cases) {
        clearregs();
        setaxis(c.axis);
        setl(vec(ET_INT8, {1, 2}));
        setr(vec(ET_INT8, {3, 4}));
        EXPECT_EQ(call(catenate), c.en);
        EXPECT_EQ(msg(), 43);
    }
    clearregs();
    setaxis(scalar(ET_FLOAT, 0.5));
    setr(scalar(ET_INT8, 1));
    W* deep = getarray(ET_INT8, 15, 1);
    setl(deep);
    for (int i = 0; i < 15; i++) pshape(deep)[i] = 1;
    EXPECT_EQ(call(catenate), uint32_t(ERR_LIMIT));
    EXPECT_EQ(msg(), 46);
}

TEST_F(Cat, EmptyArguments) {
    W* zilde = P(rootarea[RW_ZILDE]);
    pcount(zilde) += 2;
    ASSERT_EQ(run(zilde, zilde), 0u);
    EXPECT_EQ(pocketcount(result()), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    pcount(zilde)++;
    ASSERT_EQ(run(scalar(ET_INT8, 5), zilde), 0u);
    EXPECT_EQ(shape(result()), S{1});
    EXPECT_EQ(values(result()), V{5});
    clearregs();
    setl(vec(ET_INT8, {1, 2, 3}));
    W l = reg(REG_LEFT).pocket;
    pcount(zilde)++;
    setr(zilde);
    ASSERT_EQ(call(catenate), 0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, l) << "the left argument itself";
}

// An unshared left argument with free space behind it becomes the result.
TEST_F(Cat, GrowsAnUnsharedLeftArgumentInPlace) {
    setr(vec(ET_INT32, {7, 8}));
    W* l = vec(ET_INT32, {1, 2, 3});
    setl(l);
    freespace(getarray(ET_INT32, 1, 1000));
    ASSERT_EQ(call(catenate), 0u);
    EXPECT_EQ(result(), l);
    EXPECT_EQ(values(result()), (V{1, 2, 3, 7, 8}));
    pcount(l) += 2;   // shared now: the result register's reference goes first
    setl(l);
    setr(scalar(ET_INT32, 9));
    ASSERT_EQ(call(catenate), 0u);
    EXPECT_NE(result(), l);
    EXPECT_EQ(values(result()), (V{1, 2, 3, 7, 8, 9}));
}

TEST_F(Cat, BooleanGrowthAppendsAtTheBit) {
    setr(vec(ET_BOOL, {1, 1, 0, 1}));
    W* l = vec(ET_BOOL, {1, 0, 1});
    setl(l);
    freespace(getarray(ET_INT32, 1, 1000));
    ASSERT_EQ(call(catenate), 0u);
    EXPECT_EQ(result(), l);
    EXPECT_EQ(values(result()), (V{1, 0, 1, 1, 1, 0, 1}));
}

TEST_F(Cat, NotArraysAreDomainErrors) {
    clearregs();
    setl(vec(ET_INT8, {1}));
    reg(REG_RIGHT).pocket = 5;
    EXPECT_EQ(call(catenate), uint32_t(ERR_DOMAIN));
}

// Short boolean rows joined by bit deposit equal the bit-by-bit join, for
// every pair of widths, with and without BMI2; the sources end at a guard
// page, and the result's bits past the last row are 0.
TEST(BitCat, EqualsTheBitByBitJoin) {
    GuardedBytes ga(4096), gb(4096);
    std::mt19937 rng(7);
    auto bit = [](const uint8_t* p, UW i) { return (p[i / 8] >> (7 - i % 8)) & 1; };
    for (bool bmi2 : {false, true}) {
        CpuSwitch sw{5, CPU_BMI2};
        if (!sw.set(bmi2)) continue;
        for (unsigned a = 1; a < 64; a++) {
            for (unsigned b = 1; a + b <= 64; b++) {
                unsigned d = 64 / (a + b);
                bool applies = !((a * d >= 59 && a * d != 60) || b * d >= 59);
                for (UW count : {UW(1), UW(d), UW(d + 1), UW(3 * d + 2)}) {
                    UW abytes = (count * a + 7) / 8, bbytes = (count * b + 7) / 8;
                    uint8_t* A = ga.tail(abytes);
                    uint8_t* B = gb.tail(bbytes);
                    for (UW i = 0; i < abytes; i++) A[i] = uint8_t(rng());
                    for (UW i = 0; i < bbytes; i++) B[i] = uint8_t(rng());
                    UW outbits = count * (a + b);
                    std::vector<uint8_t> out((outbits + 63) / 64 * 8, 0xA5);
                    ASSERT_EQ(bitcat(out.data(), A, B, count, a, b), int(applies)) << a << "+" << b;
                    if (!applies) break;
                    for (UW r = 0; r < count; r++)
                        for (UW j = 0; j < a + b; j++)
                            ASSERT_EQ(bit(out.data(), r * (a + b) + j),
                                      j < a ? bit(A, r * a + j) : bit(B, r * b + j - a))
                                << a << "+" << b << " rows " << count << " row " << r << " bit " << j
                                << (bmi2 ? " BMI2" : "");
                    for (UW i = outbits; i < out.size() * 8; i++) ASSERT_EQ(bit(out.data(), i), 0) << a << "+" << b;
                }
            }
        }
        sw.restore();
    }
}

// Boolean matrices joined along their last axis through the bit path.
TEST_F(Cat, BooleanRowsJoinAlongTheLastAxis) {
    W* l = getarray(ET_BOOL, 2, 30);
    setl(l);
    pshape(l)[0] = 10;
    pshape(l)[1] = 3;
    std::memset(pdata(l), 0, 8);
    for (UW i = 0; i < 30; i += 4) static_cast<uint8_t*>(pdata(l))[i / 8] |= uint8_t(0x80 >> (i % 8));
    W* r = getarray(ET_BOOL, 2, 20);
    setr(r);
    pshape(r)[0] = 10;
    pshape(r)[1] = 2;
    std::memset(pdata(r), 0xFF, 8);
    ASSERT_EQ(call(catenate), 0u);
    EXPECT_EQ(shape(result()), (S{10, 5}));
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    V want;
    for (UW row = 0; row < 10; row++) {
        for (UW j = 0; j < 3; j++) want.push_back((row * 3 + j) % 4 == 0);
        want.push_back(1);
        want.push_back(1);
    }
    EXPECT_EQ(values(result()), want);
}

// An array of type t and the given shape holding random bytes (a scalar for
// an empty shape).
W* randomarray(uint32_t t, const S& shape, std::mt19937& rng) {
    UW n = 1;
    for (UW x : shape) n *= x;
    W* p = getarray(t, uint32_t(shape.size()), n);
    std::copy(shape.begin(), shape.end(), pshape(p));
    auto* d = static_cast<uint8_t*>(pdata(p));
    for (UW i = 0; i < n * typeinfo[t].bytes; i++) d[i] = uint8_t(rng());
    return p;
}

// Slices joined whole (1, 2, 4, 8 and 16 bytes on both sides) equal the
// slice-by-slice join of the definition: arrays on both sides, a scalar on
// either side repeated through its slice, along the last axis and an inner
// one; the neighbouring cases the whole-slice join declines give the same.
TEST_F(Cat, EqualSlicesJoinedWholeEqualTheDefinition) {
    struct Case { uint32_t type; S left, right; int axis; };   // axis in origin 1, 0 for the last
    std::vector<Case> cases;
    for (uint32_t t : {ET_CHAR8, ET_INT8, ET_INT16, ET_INT32, ET_FLOAT, ET_WCHAR16, ET_WCHAR32, ET_CMPX, ET_INT64,
                       ET_DECF_BID}) {
        for (UW m = 1; m * typeinfo[t].bytes <= 16; m *= 2) {
            cases.push_back({t, {5, m}, {5, m}, 0});
            cases.push_back({t, {3, 1, m}, {3, 1, m}, 2});   // inner axis, m elements after it
            cases.push_back({t, {}, {4, 1, m}, 2});          // a scalar repeated m times
            cases.push_back({t, {4, 1, m}, {}, 2});
        }
        cases.push_back({t, {}, {6, 1}, 0});
        cases.push_back({t, {6, 1}, {}, 0});
        cases.push_back({t, {6}, {6}, 0});            // vectors: one slice
        cases.push_back({t, {1, 4}, {1, 4}, 0});      // one slice
        cases.push_back({t, {5, 3}, {5, 3}, 0});      // 3 elements: not a power of two
        cases.push_back({t, {5, 2}, {5, 1}, 0});      // unequal slices
        cases.push_back({t, {3, 32}, {3, 32}, 0});    // wider than 16 bytes
    }
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        std::string what = "type " + std::to_string(c.type) + " ranks " + std::to_string(c.left.size()) + "," +
                           std::to_string(c.right.size()) + " axis " + std::to_string(c.axis) + " slice " +
                           std::to_string(c.left.empty() ? 0 : c.left.back());
        W* l = randomarray(c.type, c.left, rng);
        W* r = randomarray(c.type, c.right, rng);
        // The join of the definition, from the arguments' bytes.
        const S& full = c.left.size() >= c.right.size() ? c.left : c.right;
        uint32_t rz = uint32_t(full.size());
        uint32_t k = c.axis ? uint32_t(c.axis - 1) : rz - 1;
        UW len = 1, t = 1;
        for (uint32_t i = 0; i < k; i++) len *= full[i];
        for (uint32_t i = k + 1; i < rz; i++) t *= full[i];
        UW e = typeinfo[c.type].bytes;
        auto slicebytes = [&](const S& s) { return (s.size() == rz ? s[k] : 1) * t * e; };
        std::vector<uint8_t> want;
        for (UW i = 0; i < len; i++) {
            for (auto [p, m] : {std::pair{l, slicebytes(c.left)}, std::pair{r, slicebytes(c.right)}}) {
                const auto* d = static_cast<const uint8_t*>(pdata(p));
                if (prank(p)) want.insert(want.end(), d + i * m, d + (i + 1) * m);
                else
                    for (UW j = 0; j < m; j += e) want.insert(want.end(), d, d + e);
            }
        }
        uint32_t rc = c.axis ? runaxis(l, r, scalar(ET_INT8, c.axis)) : run(l, r);
        ASSERT_EQ(rc, 0u) << what;
        ASSERT_EQ(rtype(), c.type) << what;
        ASSERT_EQ(pocketcount(result()) * e, want.size()) << what;
        EXPECT_EQ(std::memcmp(pdata(result()), want.data(), want.size()), 0) << what;
    }
}

// Boolean slices of 8, 16, 32, 64 and 128 bits are joined whole too; a
// boolean scalar beside them fills its slice with its bit.  Every case, and
// the neighbouring widths the whole-slice join declines, equal the
// element-by-element join.
TEST_F(Cat, BooleanSlicesJoinedWholeEqualTheDefinition) {
    // scalar: 0 or 1 the shared (int8) scalar, 2 or 3 a boolean scalar of 0 or 1
    struct Case { S left, right; int axis; int scalar; };
    std::vector<Case> cases;
    for (UW m : {UW(4), UW(8), UW(12), UW(16), UW(32), UW(64), UW(128), UW(256)}) {
        cases.push_back({{5, m}, {5, m}, 0, 0});
        cases.push_back({{3, 1, m}, {3, 1, m}, 2, 0});
        for (int sc : {0, 1, 2, 3}) {
            cases.push_back({{}, {4, 1, m}, 2, sc});
            cases.push_back({{4, 1, m}, {}, 2, sc});
        }
    }
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        const S& full = c.left.size() >= c.right.size() ? c.left : c.right;
        std::string what = "slice " + std::to_string(full.back()) + " ranks " + std::to_string(c.left.size()) +
                           "," + std::to_string(c.right.size()) + " scalar " + std::to_string(c.scalar);
        auto side = [&](const S& shape) {
            if (shape.empty()) return c.scalar < 2 ? shared(c.scalar) : scalar(ET_BOOL, c.scalar - 2);
            UW n = 1;
            for (UW x : shape) n *= x;
            W* p = getarray(ET_BOOL, uint32_t(shape.size()), n);
            std::copy(shape.begin(), shape.end(), pshape(p));
            for (UW i = 0; i < (n + 7) / 8; i++) static_cast<uint8_t*>(pdata(p))[i] = uint8_t(rng());
            return p;
        };
        W* l = side(c.left);
        W* r = side(c.right);
        uint32_t rz = uint32_t(full.size());
        uint32_t k = c.axis ? uint32_t(c.axis - 1) : rz - 1;
        UW len = 1, t = 1;
        for (uint32_t i = 0; i < k; i++) len *= full[i];
        for (uint32_t i = k + 1; i < rz; i++) t *= full[i];
        V want;
        for (UW i = 0; i < len; i++) {
            for (W* p : {l, r}) {
                UW m = (prank(p) == rz ? pshape(p)[k] : 1) * t;
                for (UW j = 0; j < m; j++) want.push_back(prank(p) ? at(p, i * m + j) : at(p, 0));
            }
        }
        uint32_t rc = c.axis ? runaxis(l, r, scalar(ET_INT8, c.axis)) : run(l, r);
        ASSERT_EQ(rc, 0u) << what;
        ASSERT_EQ(rtype(), uint32_t(ET_BOOL)) << what;
        EXPECT_EQ(values(result()), want) << what;
    }
}

// Nested items joined whole gain one reference for each copy; a scalar's
// one item gains them all at once.
TEST_F(Cat, NestedSlicesJoinedWholeShareTheirItems) {
    // A nested array of the shape holding item throughout (a scalar for an empty shape).
    auto filled = [](const S& shape, W item) {
        UW n = shape.empty() ? 1 : shape[0] * shape[1];
        W* p = getarray(ET_NESTED, uint32_t(shape.size()), n);
        std::copy(shape.begin(), shape.end(), pshape(p));
        for (UW i = 0; i < n; i++) static_cast<W*>(pdata(p))[i] = item;
        pcount(P(item)) += n;
        return p;
    };
    for (UW m : {UW(1), UW(2)}) {
        W a = A(vec(ET_INT8, {1, 2})), b = A(vec(ET_INT8, {3}));
        ASSERT_EQ(run(filled({3, m}, a), filled(m == 1 ? S{} : S{3, 2}, b)), 0u);
        ASSERT_EQ(shape(result()), (S{3, 2 * m}));
        for (UW i = 0; i < 6 * m; i++)
            ASSERT_EQ(static_cast<W*>(pdata(result()))[i], i % (2 * m) < m ? a : b) << m;
        EXPECT_EQ(pcount(P(a)), 6 * m + 1) << "each copy counted";
        EXPECT_EQ(pcount(P(b)), m == 1 ? 5u : 13u) << "each copy counted";
        clearregs();
        EXPECT_EQ(pcount(P(a)), 1u);
        EXPECT_EQ(pcount(P(b)), 1u);
        _relpref(&a);
        _relpref(&b);
    }
}

}  // namespace

namespace {

// Two scalars joined take the type and values that the same two values give
// as one-element vectors, which the slice path joins.
struct ScalarPair {
    const char* name;
    uint32_t lt;
    double lv;
    uint32_t rt;
    double rv;
};

const ScalarPair scalarpairs[] = {
    {"Int8ZeroAndOne", ET_INT8, 0, ET_INT8, 1},
    {"Int8OneAndTwo", ET_INT8, 1, ET_INT8, 2},
    {"BooleanAndInt8One", ET_BOOL, 1, ET_INT8, 1},
    {"Int8ZeroAndBoolean", ET_INT8, 0, ET_BOOL, 1},
    {"BooleanAndInt8Five", ET_BOOL, 0, ET_INT8, 5},
    {"Int8AndInt16", ET_INT8, -1, ET_INT16, 300},
    {"Int32AndFloat", ET_INT32, 100000, ET_FLOAT, 2.5},
    {"FloatAndInt8", ET_FLOAT, -0.5, ET_INT8, 7},
    {"Int16AndInt32", ET_INT16, -300, ET_INT32, -2000000},
};

class CatScalarPair : public Cat, public ::testing::WithParamInterface<ScalarPair> {};

TEST_P(CatScalarPair, SameAsOneElementVectors) {
    const ScalarPair& c = GetParam();
    ASSERT_EQ(run(vec(c.lt, {c.lv}), vec(c.rt, {c.rv})), 0u);
    uint32_t want = rtype();
    V values2 = values(result());
    ASSERT_EQ(run(scalar(c.lt, c.lv), scalar(c.rt, c.rv)), 0u);
    EXPECT_EQ(rtype(), want);
    EXPECT_EQ(shape(result()), S{2});
    EXPECT_EQ(values(result()), values2);
    EXPECT_EQ(values2, (V{c.lv, c.rv}));
}

INSTANTIATE_TEST_SUITE_P(Types, CatScalarPair, ::testing::ValuesIn(scalarpairs),
                         [](const ::testing::TestParamInfo<ScalarPair>& i) { return std::string(i.param.name); });

// The shared 0 and 1 beside an int8 scalar: boolean only when it holds 0 or 1.
TEST_F(Cat, SharedScalarsBesideAnInt8Scalar) {
    ASSERT_EQ(run(shared(1), scalar(ET_INT8, 0)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(values(result()), (V{1, 0}));
    ASSERT_EQ(run(shared(0), scalar(ET_INT8, 9)), 0u);
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    EXPECT_EQ(values(result()), (V{0, 9}));
}

}  // namespace
