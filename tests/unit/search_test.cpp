// The search driver's strategies against the all-pairs definition: for every
// pair of element types, table and lookup sizes just below and above each
// strategy's threshold, exact and tolerant comparison, and a fresh table as
// well as one kept on a bound function and used again, index-of and
// membership must give what comparing every item with every item gives.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "apltest.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/op.h"
#include "search/same.h"
#include "sysvarfixture.h"

namespace {

struct PairCase {
    const char* what;
    uint32_t table, lookup;
    bool wide;   // values spread too far apart for a value-range table
};
const PairCase pairs[] = {
    {"int8 with int8", ET_INT8, ET_INT8, false},
    {"int8 with int32", ET_INT8, ET_INT32, false},
    {"int16 with int8", ET_INT16, ET_INT8, false},
    {"int16 with int16", ET_INT16, ET_INT16, false},
    {"int32 with int32", ET_INT32, ET_INT32, false},
    {"int32 with int32 spread wide", ET_INT32, ET_INT32, true},
    {"int32 with int16 spread wide", ET_INT32, ET_INT16, true},
    {"int64 with int32 spread wide", ET_INT64, ET_INT32, true},
    {"int32 with int64", ET_INT32, ET_INT64, false},
    {"int32 with float64", ET_INT32, ET_FLOAT, false},
    {"int8 with float64 spread wide", ET_INT8, ET_FLOAT, true},
    {"float64 with int32", ET_FLOAT, ET_INT32, false},
    {"float64 with int16 spread wide", ET_FLOAT, ET_INT16, true},
    {"float64 with float64", ET_FLOAT, ET_FLOAT, false},
    {"float64 with float64 spread wide", ET_FLOAT, ET_FLOAT, true},
    {"float64 with boolean", ET_FLOAT, ET_BOOL, false},
    {"boolean with int32", ET_BOOL, ET_INT32, false},
    {"boolean with float64", ET_BOOL, ET_FLOAT, false},
    {"int16 with boolean", ET_INT16, ET_BOOL, false},
    {"boolean with boolean", ET_BOOL, ET_BOOL, false},
    {"1-byte with 1-byte characters", ET_WCHAR8, ET_WCHAR8, false},
    {"1-byte with 2-byte characters", ET_WCHAR8, ET_WCHAR16, false},
    {"2-byte with 4-byte characters", ET_WCHAR16, ET_WCHAR32, true},
    {"4-byte with 4-byte characters", ET_WCHAR32, ET_WCHAR32, true},
    {"int8 with int16", ET_INT8, ET_INT16, false},
    {"int8 with int16 spread wide", ET_INT8, ET_INT16, true},
    {"int16 with int16 spread wide", ET_INT16, ET_INT16, true},
    {"int32 with int8", ET_INT32, ET_INT8, false},
    {"int32 with int16", ET_INT32, ET_INT16, false},
    {"2-byte with 1-byte characters", ET_WCHAR16, ET_WCHAR8, false},
    {"2-byte with 2-byte characters", ET_WCHAR16, ET_WCHAR16, false},
};

// Value k of a small pool, in type t.  Float values carry fractions, and
// every third one lies within a tolerance of 1E¯14 of a whole number of the
// pool, so that exact and tolerant comparison disagree on it.
double poolvalue(uint32_t t, int k, bool wide) {
    if (t == ET_BOOL) return k & 1;
    double v = wide ? (t == ET_WCHAR16 || t == ET_WCHAR32 ? 40000.0 + 997 * k : -1000003.0 * (k - 5)) : k - 6;
    if (t == ET_INT8 || t == ET_WCHAR8) v = wide ? -125 + 20 * (k % 12) : v;
    if (t == ET_INT16) v = wide ? -30000 + 2500 * (k % 24) : v;
    if (t == ET_WCHAR8 || (t == ET_WCHAR16 && !wide)) v += 97;
    if (t == ET_FLOAT && k % 3 == 1) v += 0.5;
    if (t == ET_FLOAT && k % 3 == 2) v *= 1 + 3e-15;
    return v;
}

W* makevector(uint32_t t, UW n, int seed, bool wide) {
    W* a = getarray(t, 1, n);
    void* d = pdata(a);
    if (t == ET_BOOL) std::memset(d, 0, (n + 7) / 8);
    for (UW i = 0; i < n; i++) {
        int k = int((i * 7 + UW(seed) * 13 + (i * i) % 5) % 23);
        double v = poolvalue(t, k, wide);
        switch (t) {
        case ET_BOOL: static_cast<uint8_t*>(d)[i / 8] |= uint8_t(int(v) << (7 - i % 8)); break;
        case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(v); break;
        case ET_WCHAR8: static_cast<uint8_t*>(d)[i] = uint8_t(int(v) & 0xFF); break;
        case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(v); break;
        case ET_WCHAR16: static_cast<uint16_t*>(d)[i] = uint16_t(int64_t(v)); break;
        case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(v); break;
        case ET_WCHAR32: static_cast<uint32_t*>(d)[i] = uint32_t(int64_t(v)); break;
        case ET_INT64: static_cast<int64_t*>(d)[i] = int64_t(v); break;
        default: static_cast<double*>(d)[i] = v; break;
        }
    }
    return a;
}

double numat(W* a, UW i) {
    const void* d = pdata(a);
    switch (ptype(a)) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_WCHAR8: return static_cast<const uint8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[i];
    case ET_INT32: return static_cast<const int32_t*>(d)[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(d)[i];
    case ET_INT64: return double(static_cast<const int64_t*>(d)[i]);
    default: return static_cast<const double*>(d)[i];
    }
}

// The definition: the first table position of an equal item, or the count.
std::vector<int64_t> expected(W* t, W* l, double ct) {
    UW n = pocketcount(t), m = pocketcount(l);
    std::vector<int64_t> e(m);
    for (UW j = 0; j < m; j++) {
        double y = numat(l, j);
        UW i = 0;
        while (i < n) {
            double x = numat(t, i);
            if (x == y || std::fabs(x - y) <= ct * std::fmax(std::fabs(x), std::fabs(y))) break;
            i++;
        }
        e[j] = int64_t(i);
    }
    return e;
}

int64_t resultat(W* z, UW j) {
    const void* d = pdata(z);
    switch (ptype(z)) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[j / 8] >> (7 - j % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[j];
    case ET_INT16: return static_cast<const int16_t*>(d)[j];
    case ET_INT32: return static_cast<const int32_t*>(d)[j];
    default: return int64_t(static_cast<const double*>(d)[j]);
    }
}

class SearchStrategies : public SysVarFixture, public ::testing::WithParamInterface<PairCase> {
protected:
    ProtectedLocal table{}, lookup{}, bound{};
    void SetUp() override {
        SysVarFixture::SetUp();
        protpush(&table);
        protpush(&lookup);
        protpush(&bound);
    }
    void TearDown() override {
        prot_cutback(nullptr);
        SysVarFixture::TearDown();
    }
    void setct(double ct) {
        reg(REG_RIGHT).pocket = A(mkfloat(ct));
        quadvarassign(SV_QCT);
        clearargregs();
    }
    // ⍺⍳⍵ or ⍵∊⍺ with the function register as given; the result register keeps the answer.
    void run(bool member, W fn) {
        clearregs();
        fnreg() = fn;
        reg(member ? REG_RIGHT : REG_LEFT).pocket = addref(&table.pocket);
        reg(member ? REG_LEFT : REG_RIGHT).pocket = addref(&lookup.pocket);
        ASSERT_EQ(apl_catch([member] { member ? membership() : indexof(); }), 0u);
        if (isref(fnreg())) _relpref(&fnreg());
        fnreg() = 0;
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
    }
    void check(bool member, double ct, const char* how) {
        check(member, ct, how, expected(P(table.pocket), P(lookup.pocket), ct));
    }
    void check(bool member, double ct, const char* how, const std::vector<int64_t>& e) {
        W* z = P(reg(REG_RESULT).pocket);
        UW n = pocketcount(P(table.pocket));
        ASSERT_EQ(pocketcount(z), e.size());
        for (UW j = 0; j < e.size(); j++) {
            int64_t want = member ? e[j] < int64_t(n) : e[j] + 1;
            ASSERT_EQ(resultat(z, j), want) << how << (member ? " membership" : " index-of") << ", item " << j
                                            << " of " << e.size() << ", table of " << n << ", ⎕CT " << ct;
        }
        slotrelease(&reg(REG_RESULT).pocket);
    }
};

TEST_P(SearchStrategies, AgreeWithEveryItemAgainstEveryItem) {
    const PairCase& c = GetParam();
    for (double ct : {0.0, 1e-14}) {
        setct(ct);
        for (UW n : {2, 3, 4, 10, 11, 16, 17, 32, 33, 200}) {
            std::vector<UW> sizes{1, 3, 4, 9, 10, 11, 17, 33, 150};
            // Long lookups against the largest table: the filled narrow tables and the dense int32 table.
            if (n == 200) sizes.insert(sizes.end(), {4999, 5000});
            for (UW m : sizes) {
                table.pocket = A(makevector(c.table, n, 1, c.wide));
                lookup.pocket = A(makevector(c.lookup, m, 2, c.wide));
                std::vector<int64_t> e = expected(P(table.pocket), P(lookup.pocket), ct);
                for (bool member : {false, true}) {
                    run(member, member ? 44 : 35);
                    check(member, ct, "fresh", e);
                    // A bound function builds its table at the first call and reuses it at the second.
                    W* rec = mkderived(56);
                    rec[member ? DR_RIGHT : DR_LEFT] = addref(&table.pocket);
                    rec[member ? DR_LEFT : DR_RIGHT] = member ? 44 : 35;
                    bound.pocket = A(rec);
                    for (const char* how : {"building", "kept"}) {
                        run(member, addref(&bound.pocket));
                        check(member, ct, how, e);
                    }
                    slotrelease(&bound.pocket);
                }
                slotrelease(&table.pocket);
                slotrelease(&lookup.pocket);
            }
            // The same array on both sides (x⍳x, x∊x), which several tables treat apart.
            if (c.table == c.lookup) {
                table.pocket = A(makevector(c.table, n, 1, c.wide));
                lookup.pocket = addref(&table.pocket);
                std::vector<int64_t> e = expected(P(table.pocket), P(lookup.pocket), ct);
                for (bool member : {false, true}) {
                    run(member, member ? 44 : 35);
                    check(member, ct, "itself", e);
                }
                slotrelease(&table.pocket);
                slotrelease(&lookup.pocket);
            }
        }
    }
}

// The table kept on a bound function: f←2 7 1 8∘⍳ becomes a search
// descriptor at its first call, and its second call uses the same table.
TEST_F(SearchStrategies, BoundIndexOfKeepsItsTableAndBuildsNothingMore) {
    table.pocket = A(makevector(ET_INT32, 4, 0, false));
    int32_t* t = static_cast<int32_t*>(pdata(P(table.pocket)));
    t[0] = 2, t[1] = 7, t[2] = 1, t[3] = 8;
    W* rec = mkderived(56);
    rec[DR_LEFT] = addref(&table.pocket);
    rec[DR_RIGHT] = 35;
    bound.pocket = A(rec);
    struct Call {
        std::vector<int32_t> lookup, want;
    };
    ProtectedLocal kept{};   // the first table, relocated with the heap
    protpush(&kept);
    for (const Call& c : {Call{{8, 7}, {4, 2}}, Call{{1}, {3}}}) {
        lookup.pocket = A(getarray(ET_INT32, 1, c.lookup.size()));
        std::memcpy(pdata(P(lookup.pocket)), c.lookup.data(), c.lookup.size() * 4);
        run(false, addref(&bound.pocket));
        rec = P(bound.pocket);
        EXPECT_EQ(rec[DR_OP], OPC_INDEXOF);
        EXPECT_EQ(kindword(rec) >> 24 & 0xF, 5u) << "the record carries a table";
        ASSERT_TRUE(isref(rec[DR_RIGHT]));
        if (kept.pocket) EXPECT_EQ(rec[DR_RIGHT], kept.pocket) << "the second call builds no table";
        else kept.pocket = addref(&rec[DR_RIGHT]);
        W* z = P(reg(REG_RESULT).pocket);
        for (UW j = 0; j < c.want.size(); j++) EXPECT_EQ(resultat(z, j), c.want[j]);
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&lookup.pocket);
    }
}

// A kept table goes with a saved or transferred value: searchforget drops it,
// and the next call builds a new one.
TEST_F(SearchStrategies, ForgottenTablesAreBuiltAgain) {
    table.pocket = A(makevector(ET_INT32, 40, 0, true));
    lookup.pocket = A(makevector(ET_INT32, 40, 3, true));
    W* rec = mkderived(56);
    rec[DR_LEFT] = addref(&table.pocket);
    rec[DR_RIGHT] = 35;
    bound.pocket = A(rec);
    run(false, addref(&bound.pocket));
    slotrelease(&reg(REG_RESULT).pocket);
    searchforget(P(bound.pocket));
    EXPECT_FALSE(isref(P(bound.pocket)[DR_RIGHT]));
    run(false, addref(&bound.pocket));
    EXPECT_TRUE(isref(P(bound.pocket)[DR_RIGHT]));
    check(false, 0, "rebuilt");
}

INSTANTIATE_TEST_SUITE_P(Pairs, SearchStrategies, ::testing::ValuesIn(pairs),
                         [](const auto& info) { return casename(info.param.what, info.index); });

}  // namespace
