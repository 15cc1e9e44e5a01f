// Index-of between integer and float64 vectors: the direct tables and the
// int32 hash agree with a plain search under the tolerance rule, decline
// short arguments without touching the registers, and pick the result type
// from ⎕IO + ≢⍺.
#include <cmath>
#include <string>
#include <vector>

#include "argfixture.h"
#include "search/hashtab.h"
#include "search/intfloat.h"

namespace {

// The first position of each y among xs under tolerance ct, or xs.size().
std::vector<double> reference(const std::vector<double>& xs, const std::vector<double>& ys, double ct, int io) {
    std::vector<double> r;
    for (double y : ys) {
        size_t i = 0;
        for (; i < xs.size(); i++) {
            double x = xs[i];
            if (x == y || std::fabs(x - y) <= ct * std::fmax(std::fabs(x), std::fabs(y))) break;
        }
        r.push_back(double(i) + io);
    }
    return r;
}

class IntFloat : public ArgFixture {
protected:
    static void setct(double ct) {
        W* slot = quadvarslot(SV_QCT);
        if (isref(*slot)) _relpref(slot);
        *slot = A(mkfloat(ct));
    }
    // ⍺ and ⍵ in the registers, with the placeholder result index-of leaves.
    static void load(uint32_t lt, const std::vector<double>& a, uint32_t rt, const std::vector<double>& w) {
        clearregs();
        setl(fromlist(lt, a));
        setr(fromlist(rt, w));
        reg(REG_RESULT).pocket = A(mkint(0));
    }
    static W* fromlist(uint32_t t, const std::vector<double>& v) {
        W* p = getarray(t, 1, v.size());
        for (size_t i = 0; i < v.size(); i++) {
            void* d = pdata(p);
            switch (t) {
            case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(v[i]); break;
            case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(v[i]); break;
            case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(v[i]); break;
            default: static_cast<double*>(d)[i] = v[i]; break;
            }
        }
        return p;
    }
};

struct Case {
    const char* name;
    uint32_t lt, rt;
    std::vector<double> a, w;
    bool sparse = false;   // an int32 side with a wide range
};

std::vector<double> spread(int n, double base, double step) {
    std::vector<double> v;
    for (int i = 0; i < n; i++) v.push_back(base + step * ((i * 7) % n));
    return v;
}

const Case cases[] = {
    {"FloatTableNarrowLookups", ET_FLOAT, ET_INT8,
     {3.00000000000001, 2.5, 7, -0.0, 3, 1e20, NAN, 5.0000000000001, 127, -128}, {3, 0, 2, 3, 7, 5, 127, -128, 1}},
    {"FloatTableInt16Lookups", ET_FLOAT, ET_INT16, {1000.5, 999.99999999999999, 1000, -3, 8, 8, 9}, {1000, -3, 8, 9, 4, 1001}},
    {"IntTableFloatLookups", ET_INT16, ET_FLOAT, {5, 9, 5, 300, -7, 12, 9},
     {5.00000000000001, 4.6, 300, -7.0000000000000001, 9.0000000000001, 1e300, NAN, 12}},
    {"Int8TableFloatLookups", ET_INT8, ET_FLOAT, {1, 2, 3, 4, 5, 6, 2}, {2, 2.0000000000000004, 6.5, -0.0, 0, 1}},
    {"Int32TableFloatLookupsSparse", ET_INT32, ET_FLOAT,
     {2000000000, -2000000000, 7, 7, 123456789, 0, -1, 99}, {7, 123456789.00000001, -2000000000, 3e9, 99.4, 0, -0.0, -1}, true},
    {"FloatTableInt32LookupsSparse", ET_FLOAT, ET_INT32,
     {2e9, -2e9, 7.000000000000001, 7, 123456789, 0.5, 1e-300, -1}, {7, 123456789, -2000000000, 2000000000, 0, 1, -1, 8}, true},
    {"Int32TableFloatLookupsDense", ET_INT32, ET_FLOAT, {10, 12, 11, 10, 15, 14}, {10, 14.000000000000002, 16, 9.5, 11, 12}},
    {"FloatTableInt32LookupsDense", ET_FLOAT, ET_INT32, {10.000000000000002, 12, 11, 10, 15, 14}, {10, 14, 16, 9, 11, 12}},
};

class IntFloatCases : public IntFloat, public ::testing::WithParamInterface<Case> {};

// Every routine that takes the pair answers as the plain search does, under
// ⎕CT 0 and 1E¯14 and in both origins.
TEST_P(IntFloatCases, AgreeWithThePlainSearch) {
    const Case& c = GetParam();
    for (double ct : {0.0, 1e-14})
        for (int io : {0, 1}) {
            setct(ct);
            setio(io);
            SCOPED_TRACE("ct " + std::to_string(ct) + " io " + std::to_string(io));
            std::vector<double> want = reference(c.a, c.w, ct, io);
            load(c.lt, c.a, c.rt, c.w);
            if (!c.sparse) {
                ASSERT_EQ(call([] {
                              int32_t l, h;
                              intrange(&l, &h);
                              ASSERT_TRUE(floatintdense(l, h));
                          }),
                          0u);
                EXPECT_EQ(values(result()), want) << "dense";
                continue;
            }
            ASSERT_EQ(call([] {
                          int32_t l, h;
                          intrange(&l, &h);
                          ASSERT_TRUE(floatintsparse(l, h));
                      }),
                      0u);
            EXPECT_EQ(values(result()), want) << "sparse";
        }
}

INSTANTIATE_TEST_SUITE_P(Pairs, IntFloatCases, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The tolerance rule decides, not the rounding: 3.0000000000001 is 1E¯13
// from 3, beyond 1E¯14 × 3, so it does not find 3.
TEST_F(IntFloat, TheToleranceRuleGovernsAfterRounding) {
    setct(1e-14);
    setio(1);
    load(ET_FLOAT, {3.0000000000001, 3.00000000000001, 1, 2, 4, 5}, ET_INT8, {3, 3, 3, 3, 3, 3});
    ASSERT_EQ(call([] { ASSERT_TRUE(floatintdense(-128, 127)); }), 0u);
    EXPECT_EQ(values(result()), std::vector<double>(6, 2));
}

// ⍺ int32 and narrow lookups: values outside the lookup type's range are
// never entered; the first of equal values answers.
TEST_F(IntFloat, Int32TableWithNarrowLookups) {
    setio(1);
    std::vector<double> a{100000};
    for (int i = 1; i <= 3000; i++) a.push_back(i);
    a.push_back(5);
    load(ET_INT32, a, ET_INT8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, 127});
    ASSERT_EQ(call([] { ASSERT_TRUE(int32indexof()); }), 0u);
    EXPECT_EQ(values(result()), (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 3003, 128}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT16));
    load(ET_INT32, {-40000, 40000, -32768, 32767, 0, -32768}, ET_INT16, {-32768, 32767, 0, 1, -31072});
    ASSERT_EQ(call([] { ASSERT_TRUE(int32indexof()); }), 0u);
    EXPECT_EQ(values(result()), (std::vector<double>{3, 4, 5, 7, 7}));
    EXPECT_EQ(rtype(), uint32_t(ET_INT8));
}

// The result type follows ⎕IO + ≢⍺: int8 up to 127, int16 from 128.
TEST_F(IntFloat, ResultTypeFromTheNotFoundIndex) {
    for (auto [n, io, type] : {std::tuple{126, 1, ET_INT8}, {127, 1, ET_INT16}, {127, 0, ET_INT8}}) {
        setio(io);
        load(ET_FLOAT, spread(n, 0.5, 1), ET_INT8, {1, 2, 3, 4, 5, 6});
        ASSERT_EQ(call([] { ASSERT_TRUE(floatintdense(-128, 127)); }), 0u);
        EXPECT_EQ(rtype(), uint32_t(type)) << n << " items, origin " << io;
        EXPECT_EQ(values(result()), std::vector<double>(6, n + io));
    }
}

// Fewer than 6 items on either side: declined, the prepared result kept.
TEST_F(IntFloat, ShortArgumentsAreDeclined) {
    load(ET_FLOAT, {1, 2, 3, 4, 5}, ET_INT32, {1, 2, 3, 4, 5, 6});
    W before = reg(REG_RESULT).pocket;
    ASSERT_EQ(StructFixture::call([] {
                  ASSERT_FALSE(floatintdense(1, 6));
                  ASSERT_FALSE(floatintsparse(1, 6));
              }),
              0u);
    EXPECT_EQ(reg(REG_RESULT).pocket, before);
    EXPECT_FALSE(reg(REG_WORK).pocket);
}

// An empty lookup vector is its own (empty) result.
TEST_F(IntFloat, EmptyLookupsGiveAnEmptyResult) {
    load(ET_INT32, {1, 2, 3}, ET_INT16, {});
    ASSERT_EQ(call([] { ASSERT_TRUE(int32indexof()); }), 0u);
    EXPECT_EQ(pocketcount(result()), 0u);
}

}  // namespace
