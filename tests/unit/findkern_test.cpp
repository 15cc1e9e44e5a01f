// The row searches of find against the plain definition: a 1 wherever the
// pattern's elements equal the row's from there on.  Patterns with periods,
// repeated borders and bytes that occur in the row make the shifts matter.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "search/findkern.h"

namespace {

std::vector<int> plain(const std::string& p, const std::string& t) {
    std::vector<int> z(t.size(), 0);
    for (size_t s = 0; s + p.size() <= t.size(); s++) z[s] = t.compare(s, p.size(), p) == 0;
    return z;
}

std::vector<int> bits(const std::vector<uint8_t>& z, size_t n) {
    std::vector<int> v(n);
    for (size_t i = 0; i < n; i++) v[i] = (z[i >> 3] >> (7 - (i & 7))) & 1;
    return v;
}

std::vector<int64_t> shifts(const std::string& p) {
    std::vector<int64_t> t(2 * p.size() + 2);
    findgoodsuffix(p.size(), t.data(), t.data() + p.size() + 1, [&](UW i, UW j) { return p[i] == p[j]; });
    return t;
}

std::vector<int> bytesearch(const std::string& p, const std::string& t) {
    auto sh = shifts(p);
    std::vector<uint8_t> z(t.size() / 8 + 1, 0);
    findbmbytes(reinterpret_cast<const uint8_t*>(p.data()), p.size(), reinterpret_cast<const uint8_t*>(t.data()),
                t.size(), sh.data(), z.data(), 0);
    return bits(z, t.size());
}

std::vector<int> generic(const std::string& p, const std::string& t) {
    auto sh = shifts(p);
    std::vector<uint8_t> z(t.size() / 8 + 1, 0);
    findbm(p.size(), t.size(), sh.data(), [&](UW k, UW x) { return p[k] == t[x]; }, z.data(), 0);
    return bits(z, t.size());
}

std::vector<int> scan(const std::string& p, const std::string& t) {
    std::vector<uint8_t> z(t.size() / 8 + 1, 0);
    findscan(p.size(), t.size(), [&](UW k, UW x) { return p[k] == t[x]; }, z.data(), 0);
    return bits(z, t.size());
}

struct Case {
    const char* name;
    std::string p, t;
};

const Case CASES[] = {
    {"overlapping", "ana", "banana"},
    {"runs", "aa", "aaab"},
    {"period_two", "abab", "abababababxabab"},
    {"border", "abcab", "abcabcabcababcab"},
    {"whole_row", "abc", "abc"},
    {"absent", "xyz", "abcabcabc"},
    {"longer_than_row", "abcd", "abc"},
    {"suffix_repeats_inside", "cabab", "ababcababcabab"},
    {"all_same", "aaaa", "aaaaaaaaa"},
    {"last_byte_common", "xaa", "aaaaxaaxaaa"},
};

class FindRow : public ::testing::TestWithParam<Case> {};

TEST_P(FindRow, EveryKernelGivesThePlainDefinition) {
    const Case& c = GetParam();
    auto want = plain(c.p, c.t);
    EXPECT_EQ(bytesearch(c.p, c.t), want);
    EXPECT_EQ(generic(c.p, c.t), want);
    EXPECT_EQ(scan(c.p, c.t), want);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindRow, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// Small alphabets make borders, periods and near misses frequent.
TEST(FindRow, RandomTextsOverSmallAlphabets) {
    std::mt19937 g(7);
    for (int alphabet : {2, 3, 4}) {
        for (int trial = 0; trial < 400; trial++) {
            std::string p(1 + g() % 7, 'a'), t(g() % 60, 'a');
            for (char& ch : p) ch = char('a' + g() % alphabet);
            for (char& ch : t) ch = char('a' + g() % alphabet);
            // Plant copies so that matches occur.
            for (size_t s = 0; s + p.size() <= t.size(); s += 1 + g() % 9)
                if (g() % 3 == 0) t.replace(s, p.size(), p);
            auto want = plain(p, t);
            ASSERT_EQ(bytesearch(p, t), want) << p << " in " << t;
            ASSERT_EQ(generic(p, t), want) << p << " in " << t;
        }
    }
}

TEST(FindRow, PeriodIsTheSmallestShiftAfterAMatch) {
    EXPECT_EQ(shifts("abab")[0], 2);
    EXPECT_EQ(shifts("aaaa")[0], 1);
    EXPECT_EQ(shifts("abc")[0], 3);
    EXPECT_EQ(shifts("abcab")[0], 3);
}

TEST(FindRow, BitsLandAtTheRowsBase) {
    std::string p = "ab", t = "abab";
    auto sh = shifts(p);
    std::vector<uint8_t> z(2, 0);
    findbmbytes(reinterpret_cast<const uint8_t*>(p.data()), 2, reinterpret_cast<const uint8_t*>(t.data()), 4,
                sh.data(), z.data(), 6);
    EXPECT_EQ(z[0], 0x02);   // bit 6
    EXPECT_EQ(z[1], 0x80);   // bit 8
}

}  // namespace
