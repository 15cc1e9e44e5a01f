// Take and drop: the handler's counts and errors, and the core's results
// against the element-by-element definition for every path (reshape, suffix
// with growth in place, the generic levels, boolean and short-row fast paths,
// SSSE3 and BMI2 on and off); padrows.
#include <random>
#include <string>
#include <vector>

#include "argfixture.h"
#include "numeric/cpufeat.h"
#include "platform/pcpu.h"
#include "structural/takedrop.h"

namespace {

using V = std::vector<double>;
using S = std::vector<UW>;

class TakeDrop : public ArgFixture {
protected:
    static uint32_t run(W* l, W* r, void (*f)() = takeprim) { return dyadic(f, l, r); }
    static W* arr(uint32_t t, S shape, UW seed) {
        UW n = 1;
        for (UW s : shape) n *= s;
        W* p = getarray(t, uint32_t(shape.size()), n);
        for (UW i = 0; i < shape.size(); i++) pshape(p)[i] = shape[i];
        std::mt19937 rng{uint32_t(seed)};
        uint8_t* d = static_cast<uint8_t*>(pdata(p));
        UW bytes = t == ET_BOOL ? (n + 7) / 8 : n * typeinfo[t].bytes;
        for (UW i = 0; i < bytes; i++) d[i] = uint8_t(rng() % 100);
        if (t == ET_FLOAT)
            for (UW i = 0; i < n; i++) static_cast<double*>(pdata(p))[i] = double(rng() % 1000) / 8;
        return p;
    }
};

TEST_F(TakeDrop, VectorCases) {
    struct { std::initializer_list<double> counts; bool drop; V arg, want; } cases[] = {
        {{3}, false, {1, 2, 3, 4, 5}, {1, 2, 3}},
        {{-2}, false, {1, 2, 3, 4, 5}, {4, 5}},
        {{7}, false, {1, 2, 3}, {1, 2, 3, 0, 0, 0, 0}},
        {{-5}, false, {1, 2, 3}, {0, 0, 1, 2, 3}},
        {{2}, true, {1, 2, 3, 4, 5}, {3, 4, 5}},
        {{-2}, true, {1, 2, 3, 4, 5}, {1, 2, 3}},
        {{9}, true, {1, 2, 3, 4, 5}, {}},
        {{0}, true, {1, 2, 3}, {1, 2, 3}},
    };
    for (auto& c : cases) {
        W* a = getarray(ET_INT8, 1, c.arg.size());
        setr(a);
        for (UW i = 0; i < c.arg.size(); i++) static_cast<int8_t*>(pdata(a))[i] = int8_t(c.arg[i]);
        setl(vec(ET_INT8, c.counts));   // in a register at once: the right argument stays held
        ASSERT_EQ(call(c.drop ? dropprim : takeprim), 0u);
        EXPECT_EQ(values(result()), c.want) << *c.counts.begin() << (c.drop ? " drop" : " take");
        EXPECT_EQ(rtype(), uint32_t(ET_INT8));
    }
}

TEST_F(TakeDrop, CharactersPadWithBlanks) {
    ASSERT_EQ(run(scalar(ET_INT8, -5), mkstr8("ab", 2)), 0u);
    EXPECT_EQ(std::string(static_cast<char*>(pdata(result())), 5), "   ab");
}

TEST_F(TakeDrop, ScalarTakesAsManyAxesAsCounts) {
    ASSERT_EQ(run(vec(ET_INT8, {2, 3}), scalar(ET_INT8, 5)), 0u);
    EXPECT_EQ(shape(result()), (S{2, 3}));
    EXPECT_EQ(values(result()), (V{5, 0, 0, 0, 0, 0}));
    pcount(P(rootarea[RW_ONE]))++;
    ASSERT_EQ(run(scalar(ET_INT8, 3), P(rootarea[RW_ONE])), 0u) << "the shared 1 is boolean";
    EXPECT_EQ(rtype(), uint32_t(ET_BOOL));
    EXPECT_EQ(values(result()), (V{1, 0, 0}));
}

TEST_F(TakeDrop, Errors) {
    struct { W* counts; uint32_t en; int32_t msg; } cases[] = {
        {mkstr8("a", 1), ERR_DOMAIN, 0},
        {scalar(ET_FLOAT, 1.5), ERR_DOMAIN, 0},
        {vec(ET_INT8, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), ERR_LIMIT, 46},
        {vec(ET_INT8, {1, 1}), ERR_RANK, 0},
    };
    for (auto& c : cases) {
        W* counts = c.counts;
        EXPECT_EQ(run(counts, vec(ET_INT8, {1, 2, 3})), c.en);
        EXPECT_EQ(msg(), c.msg);
    }
    W* m = getarray(ET_INT8, 2, 4);
    setl(m);
    pshape(m)[0] = pshape(m)[1] = 2;
    setr(vec(ET_INT8, {1, 2}));
    EXPECT_EQ(call(takeprim), uint32_t(ERR_RANK)) << "counts of rank 2";
}

// Counts along the axes of a bracket axis (⎕IO 1), M a 3×4 matrix of 1…12.
TEST_F(TakeDrop, AxisListChoosesTheAxes) {
    struct Case {
        const char* what;
        std::initializer_list<double> counts, axes;
        bool drop;
        uint32_t en;
        int32_t msg;
        S shape;
        V want;
    };
    const Case cases[] = {
        {"2↑[2]M", {2}, {2}, false, 0, 0, {3, 2}, {1, 2, 5, 6, 9, 10}},
        {"¯1↓[1]M", {-1}, {1}, true, 0, 0, {2, 4}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"¯5↑[2]M", {-5}, {2}, false, 0, 0, {3, 5}, {0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 0, 9, 10, 11, 12}},
        {"1 ¯2↑[2 1]M", {1, -2}, {2, 1}, false, 0, 0, {2, 1}, {5, 9}},
        {"2 2↑[1 1]M", {2, 2}, {1, 1}, false, ERR_INDEX, 39, {}, {}},
        {"2 3↑[1]M", {2, 3}, {1}, false, ERR_LENGTH, 0, {}, {}},
        {"2↑[3]M", {2}, {3}, false, ERR_RANK, 0, {}, {}},
        {"2↑[16]M", {2}, {16}, false, ERR_RANK, 43, {}, {}},
    };
    for (const Case& c : cases) {
        clearregs();
        W* m = getarray(ET_INT8, 2, 12);
        setr(m);
        pshape(m)[0] = 3;
        pshape(m)[1] = 4;
        for (int i = 0; i < 12; i++) static_cast<int8_t*>(pdata(m))[i] = int8_t(i + 1);
        setl(vec(ET_INT8, c.counts));
        setaxis(vec(ET_INT8, c.axes));
        ASSERT_EQ(call(c.drop ? dropprim : takeprim), c.en) << c.what;
        if (c.en) {
            EXPECT_EQ(msg(), c.msg) << c.what;
            continue;
        }
        EXPECT_EQ(reg(REG_AXIS).pocket, 0u) << c.what << ": the axis is consumed";
        EXPECT_EQ(shape(result()), c.shape) << c.what;
        EXPECT_EQ(values(result()), c.want) << c.what;
    }
    clearregs();
    setl(vec(ET_INT8, {2, 3}));
    setr(scalar(ET_INT8, 5));
    setaxis(vec(ET_INT8, {1, 2}));
    EXPECT_EQ(call(takeprim), uint32_t(ERR_RANK)) << "a scalar gains no axes under an axis";
}

TEST_F(TakeDrop, EmptyResultsKeepTheShape) {
    W* m = arr(ET_INT8, {3, 4}, 1);
    ASSERT_EQ(run(vec(ET_INT8, {1, 0}), m), 0u);
    EXPECT_EQ(shape(result()), (S{1, 0}));
}

// Nested arguments pad with the prototype of their first item.
TEST_F(TakeDrop, NestedPadsWithThePrototype) {
    W* n = getarray(ET_NESTED, 0, 1);
    setr(n);
    static_cast<W*>(pdata(n))[0] = A(mkstr8("ab", 2));
    setl(scalar(ET_INT8, 2));
    ASSERT_EQ(call(takeprim), 0u);
    W* z = result();
    ASSERT_EQ(ptype(z), uint32_t(ET_NESTED));
    EXPECT_EQ(shape(z), S{2});
    W* second = P(static_cast<W*>(pdata(z))[1]);
    EXPECT_EQ(std::string(static_cast<char*>(pdata(second)), 2), "  ");
}

TEST_F(TakeDrop, OvertakeGrowsAnUnsharedArgumentInPlace) {
    setl(scalar(ET_INT8, 7));
    W* a = vec(ET_INT16, {1, 2, 300});
    setr(a);
    freespace(getarray(ET_INT32, 1, 1000));
    ASSERT_EQ(call(takeprim), 0u);
    EXPECT_EQ(result(), a);
    EXPECT_EQ(values(result()), (V{1, 2, 300, 0, 0, 0, 0}));
}

// The element-by-element definition of take (op 0) or drop (op 1).
void reference(int op, W* a, const S& es, const S& zs, const std::vector<int64_t>& counts, std::vector<double>& out,
               double (*get)(W*, UW)) {
    UW rank = es.size(), n = 1;
    for (UW z : zs) n *= z;
    out.assign(n, 0);
    std::vector<UW> idx(rank, 0);
    for (UW k = 0; k < n; k++) {
        UW src = 0;
        bool inside = true;
        for (UW i = 0; i < rank; i++) {
            int64_t e = int64_t(es[i]), c = counts[i], off;
            if (op == 0) off = c >= 0 ? 0 : e + c;
            else off = c >= 0 ? c : 0;
            int64_t s = int64_t(idx[i]) + off;
            inside = inside && s >= 0 && s < e;
            src = src * es[i] + UW(s);
        }
        if (inside) out[k] = get(a, src);
        for (UW i = rank; i-- > 0 && ++idx[i] == zs[i];) idx[i] = 0;
    }
}

struct Features {
    bool ssse3, bmi2;
};

class TakeDropPaths : public TakeDrop, public ::testing::WithParamInterface<Features> {
protected:
    void SetUp() override {
        TakeDrop::SetUp();
        saved[0] = cpufeatures[2];
        saved[1] = cpufeatures[5];
        uint32_t r[4];
        cpu_id(1, 0, r);
        if (GetParam().ssse3 && !(r[2] & CPU_SSSE3)) GTEST_SKIP() << "no SSSE3";
        cpu_id(7, 0, r);
        if (GetParam().bmi2 && !(r[1] & CPU_BMI2)) GTEST_SKIP() << "no BMI2";
        cpufeatures[2] = GetParam().ssse3 ? cpufeatures[2] | CPU_SSSE3 : cpufeatures[2] & ~CPU_SSSE3;
        cpufeatures[5] = GetParam().bmi2 ? cpufeatures[5] | CPU_BMI2 : cpufeatures[5] & ~CPU_BMI2;
    }
    void TearDown() override {
        cpufeatures[2] = saved[0];
        cpufeatures[5] = saved[1];
        TakeDrop::TearDown();
    }
    uint32_t saved[2] = {};
};

INSTANTIATE_TEST_SUITE_P(Features, TakeDropPaths,
                         ::testing::Values(Features{false, false}, Features{true, false}, Features{false, true},
                                           Features{true, true}),
                         [](const auto& i) {
                             return std::string(i.param.ssse3 ? "ssse3" : "plain") + (i.param.bmi2 ? "_bmi2" : "");
                         });

TEST_P(TakeDropPaths, EqualTheDefinition) {
    std::mt19937 rng(3);
    const S shapes[] = {{7}, {3, 5}, {4, 10}, {2, 3, 4}, {1, 6}, {5, 1}, {9, 61}, {3, 1, 13}, {70, 3}};
    for (uint32_t t : {ET_BOOL, ET_INT8, ET_INT16, ET_INT32, ET_FLOAT}) {
        for (const S& es : shapes) {
            for (int trial = 0; trial < 12; trial++) {
                int op = trial % 2;
                UW rank = es.size();
                std::vector<int64_t> counts(rank);
                uint32_t axes = 0, neg = 0;
                UW cnt[15] = {};
                S zs = es;
                for (UW i = 0; i < rank; i++) {
                    int64_t e = int64_t(es[i]);
                    int64_t c = trial < 4 && i + 1 < rank ? e * (op ? 0 : 1) : int64_t(rng() % (2 * e + 6)) - e - 3;
                    counts[i] = c;
                    axes |= 1u << i;
                    if (c < 0) neg |= 1u << i;
                    UW u = UW(c < 0 ? -c : c);
                    cnt[i] = u;
                    zs[i] = op == 0 ? u : u >= es[i] ? 0 : es[i] - u;
                }
                clearregs();
                W* a = arr(t, es, rng());
                setr(a);
                std::vector<double> want;
                reference(op, a, es, zs, counts, want, at);
                ASSERT_EQ(apl_catch([&] { takedropcore(op, axes, cnt, neg, 1); }), 0u);
                SCOPED_TRACE(::testing::Message() << "type " << t << " op " << op << " trial " << trial);
                ASSERT_EQ(shape(result()), zs);
                ASSERT_EQ(values(result()), want);
            }
        }
    }
}

// (n,12)↑ of an n×10 int8 matrix: the short-row path.
TEST_P(TakeDropPaths, ShortRowsWidenAndNarrow) {
    for (int64_t cols : {12, -12, 7, -7, 16}) {
        clearregs();
        W* a = arr(ET_INT8, {33, 10}, 5);
        setr(a);
        std::vector<double> want;
        S zs{33, UW(cols < 0 ? -cols : cols)};
        reference(0, a, {33, 10}, zs, {33, cols}, want, at);
        UW cnt[15] = {33, zs[1]};
        ASSERT_EQ(apl_catch([&] { takedropcore(0, 3, cnt, cols < 0 ? 2 : 0, 1); }), 0u);
        EXPECT_EQ(values(result()), want) << cols;
    }
}

TEST_F(TakeDrop, PadrowsWidensToWholeBytes) {
    W* b = arr(ET_BOOL, {6, 10}, 9);
    setr(b);
    std::vector<double> src = values(b);
    padrows(6, 10, 16, 2);
    W* z = P(reg(REG_RIGHT).pocket);
    ASSERT_NE(z, b);
    EXPECT_EQ(pshape(z)[0], 6u * 16) << "the caller writes the shape";
    pshape(z)[0] = 6;
    pshape(z)[1] = 16;
    for (UW r = 0; r < 6; r++)
        for (UW j = 0; j < 16; j++) EXPECT_EQ(at(z, r * 16 + j), j < 10 ? src[r * 10 + j] : 0) << r << "," << j;
    W same = reg(REG_RIGHT).pocket;
    padrows(6, 16, 16, 2);
    EXPECT_EQ(reg(REG_RIGHT).pocket, same);
}

}  // namespace
