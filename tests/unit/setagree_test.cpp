// Union, without and unique on every pair of real element types, at sizes
// on both sides of each strategy's threshold (short lists, value-range
// tables, hash tables, type-pair kernels, the sorted search), exact and
// tolerant: whatever route the driver takes, the result is the definition's.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "argfixture.h"
#include "search/sets.h"

namespace {

bool teq(double a, double b, double ct) { return a == b || std::fabs(a - b) <= ct * std::fmax(std::fabs(a), std::fabs(b)); }

bool among(double v, const std::vector<double>& s, double ct) {
    for (double x : s)
        if (teq(x, v, ct)) return true;
    return false;
}

std::vector<double> refunion(const std::vector<double>& a, const std::vector<double>& b, double ct) {
    std::vector<double> r = a;
    for (double v : b)
        if (!among(v, a, ct)) r.push_back(v);
    return r;
}
std::vector<double> refwithout(const std::vector<double>& x, const std::vector<double>& y, double ct) {
    std::vector<double> r;
    for (double v : x)
        if (!among(v, y, ct)) r.push_back(v);
    return r;
}
std::vector<double> refunique(const std::vector<double>& x, double ct) {
    std::vector<double> r;
    for (double v : x)
        if (!among(v, r, ct)) r.push_back(v);
    return r;
}

// n values of type t drawn from a small pool, so that the sides share
// values; float64 sides also hold values a tolerance away from the pool's.
std::vector<double> draw(uint32_t t, UW n, std::mt19937& rng) {
    std::vector<double> v;
    for (UW i = 0; i < n; i++) {
        int k = int(rng() % 24);
        switch (t) {
        case ET_BOOL: v.push_back(k & 1); break;
        case ET_INT8: v.push_back(k - 12); break;
        case ET_INT16: v.push_back(k * 1000 - 12000); break;
        case ET_INT32: v.push_back(k % 3 ? k : k * 100000); break;
        default: {
            double x = k % 4 == 0 ? k + 0.5 : k;
            if (rng() % 3 == 0) x *= 1 + 1e-15 * double(int(rng() % 5) - 2);
            v.push_back(k % 6 == 1 ? double(k * 1000 - 12000) : x);
        }
        }
    }
    return v;
}

struct Agree {
    uint32_t lt, rt;
};
const Agree pairs[] = {
    {ET_BOOL, ET_BOOL},   {ET_BOOL, ET_INT8},    {ET_INT8, ET_INT16},  {ET_INT16, ET_INT32},
    {ET_INT32, ET_INT32}, {ET_INT32, ET_FLOAT},  {ET_FLOAT, ET_INT8},  {ET_FLOAT, ET_FLOAT},
    {ET_FLOAT, ET_BOOL},  {ET_BOOL, ET_FLOAT},   {ET_INT16, ET_FLOAT}, {ET_INT8, ET_INT8},
    {ET_INT16, ET_INT8},  {ET_INT16, ET_INT16},
};
const UW sizes[] = {1, 2, 3, 4, 9, 10, 11, 16, 17, 31, 32, 33, 40, 600};

class SetAgree : public ArgFixture, public ::testing::WithParamInterface<Agree> {
protected:
    static void setct(double ct) {
        W* slot = quadvarslot(SV_QCT);
        if (isref(*slot)) _relpref(slot);
        *slot = A(mkfloat(ct));
    }
    static W* make(uint32_t t, const std::vector<double>& v) {
        W* p = getarray(t, 1, v.size());
        std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
        for (UW i = 0; i < v.size(); i++) {
            void* d = pdata(p);
            switch (t) {
            case ET_BOOL:
                if (v[i] != 0) static_cast<uint8_t*>(d)[i / 8] |= uint8_t(0x80 >> (i % 8));
                break;
            case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(v[i]); break;
            case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(v[i]); break;
            case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(v[i]); break;
            default: static_cast<double*>(d)[i] = v[i]; break;
            }
        }
        return p;
    }
};

std::string typename_(uint32_t t) {
    switch (t) {
    case ET_BOOL: return "Bool";
    case ET_INT8: return "Int8";
    case ET_INT16: return "Int16";
    case ET_INT32: return "Int32";
    default: return "Float";
    }
}

TEST_P(SetAgree, UnionWithoutAndUniqueFollowTheirDefinitions) {
    const Agree& p = GetParam();
    std::mt19937 rng(7 + p.lt * 16 + p.rt);
    for (double ct : {0.0, 1e-14}) {
        setct(ct);
        for (UW n : sizes)
            for (UW m : sizes) {
                if (n > 40 && m > 40) continue;
                std::vector<double> a = draw(p.lt, n, rng), b = draw(p.rt, m, rng);
                SCOPED_TRACE("ct " + std::to_string(ct) + ", " + std::to_string(n) + " and " + std::to_string(m));
                ASSERT_EQ(dyadic(setunion, make(p.lt, a), make(p.rt, b)), 0u);
                EXPECT_EQ(values(result()), refunion(a, b, ct)) << "union";
                ASSERT_EQ(dyadic(without, make(p.lt, a), make(p.rt, b)), 0u);
                EXPECT_EQ(values(result()), refwithout(a, b, ct)) << "without";
            }
        for (UW n : sizes) {
            std::vector<double> a = draw(p.rt, n, rng);
            clearregs();
            setr(make(p.rt, a));
            ASSERT_EQ(call(unique), 0u);
            EXPECT_EQ(values(result()), refunique(a, ct)) << "unique of " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, SetAgree, ::testing::ValuesIn(pairs), [](const ::testing::TestParamInfo<Agree>& i) {
    return typename_(i.param.lt) + typename_(i.param.rt);
});

}  // namespace
