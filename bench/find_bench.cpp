// Find, inverted-table index-of and a hashed array's table upkeep against
// plain C++ on the same data:
//   - P⍷T, a 5-letter pattern in 10^7 letters (copies planted), against
//     std::search with std::boyer_moore_horspool_searcher marking each match;
//   - x(8⌶)y on 10^6 rows of (int32, 8 characters), against an open hash
//     of the row pairs;
//   - 10^5 appends H,←i to a hashed vector, each followed by H⍳i, against
//     an open hash that inserts and looks up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "benchdata.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "runapl.h"
#include "search/find.h"
#include "search/itix.h"
#include "search/same_template.h"

namespace {

constexpr UW TEXT = 10000000;
const uint8_t PATTERN[5] = {'f', 'i', 'n', 'd', 's'};

// 10^7 letters over a 6-letter alphabet (so the last letter of the pattern
// is often met), a copy of the pattern every 1000 letters.
const std::vector<uint8_t>& text() {
    static std::vector<uint8_t> t = [] {
        std::vector<uint8_t> v(TEXT);
        std::mt19937 g(11);
        for (auto& c : v) c = uint8_t("dfinsx"[g() % 6]);
        for (UW i = 0; i + 5 <= TEXT; i += 1000) std::memcpy(&v[i], PATTERN, 5);
        return v;
    }();
    return t;
}

void BM_Find5Letters(benchmark::State& state) {
    benchworkspace(uint64_t(512) << 20);
    static ProtectedLocal* t = keepvector(ET_WCHAR8, text());
    static ProtectedLocal* p = keepvector(ET_WCHAR8, std::vector<uint8_t>(PATTERN, PATTERN + 5));
    callkept(state, find, p, t);
}
BENCHMARK(BM_Find5Letters)->Unit(benchmark::kMillisecond);

void BM_PlainHorspool5Letters(benchmark::State& state) {
    const std::vector<uint8_t>& t = text();
    std::vector<uint8_t> z(TEXT / 8 + 1);
    std::boyer_moore_horspool_searcher s(PATTERN, PATTERN + 5);
    for (auto _ : state) {
        std::fill(z.begin(), z.end(), 0);
        for (auto i = t.begin();;) {
            i = std::search(i, t.end(), s);
            if (i == t.end()) break;
            UW k = UW(i - t.begin());
            z[k >> 3] |= uint8_t(0x80 >> (k & 7));
            ++i;
        }
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainHorspool5Letters)->Unit(benchmark::kMillisecond);

// ---- inverted tables -------------------------------------------------------------------------

constexpr UW ROWS = 1000000;

struct Rows {
    std::vector<int32_t> num;
    std::vector<uint8_t> chars;   // 8 a row
};

// Rows drawn from 500000 distinct ones, so that lookups hit and repeat.
const Rows& rows(unsigned seed) {
    static Rows r[2];
    Rows& x = r[seed & 1];
    if (x.num.empty()) {
        std::mt19937 g(seed);
        x.num.resize(ROWS);
        x.chars.resize(8 * ROWS);
        for (UW i = 0; i < ROWS; i++) {
            uint32_t k = g() % 500000;
            x.num[i] = int32_t(k * 7);
            for (int c = 0; c < 8; c++) x.chars[8 * i + c] = uint8_t('a' + (k >> (2 * c)) % 26);
        }
    }
    return x;
}

// (num)(chars) as a nested vector of two columns.
ProtectedLocal* keeptable(const Rows& r) {
    W* t = getarray(ET_NESTED, 1, 2);
    ProtectedLocal* k = keep(t);
    W* n = getarray(ET_INT32, 1, ROWS);
    std::memcpy(pdata(n), r.num.data(), ROWS * 4);
    static_cast<W*>(pdata(P(k->pocket)))[0] = A(n);
    W* c = getmatrix(ET_WCHAR8, ROWS, 8);
    std::memcpy(pdata(c), r.chars.data(), 8 * ROWS);
    static_cast<W*>(pdata(P(k->pocket)))[1] = A(c);
    return k;
}

void BM_InvertedTableIndexOf(benchmark::State& state) {
    benchworkspace(uint64_t(512) << 20);
    static ProtectedLocal* x = keeptable(rows(1));
    static ProtectedLocal* y = keeptable(rows(2));
    for (auto _ : state) {
        reg(REG_LEFT).pocket = argref(x);
        reg(REG_RIGHT).pocket = argref(y);
        itix(0, 0);
        benchmark::DoNotOptimize(reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        slotrelease(&reg(REG_RESULT).pocket);
    }
}
BENCHMARK(BM_InvertedTableIndexOf)->Unit(benchmark::kMillisecond);

uint64_t rowkey(const Rows& r, UW i) {
    uint64_t c;
    std::memcpy(&c, &r.chars[8 * i], 8);
    return same::mix(c ^ (uint64_t(uint32_t(r.num[i])) * 0x9E3779B97F4A7C15ull));
}
bool roweq(const Rows& a, UW i, const Rows& b, UW j) {
    return a.num[i] == b.num[j] && std::memcmp(&a.chars[8 * i], &b.chars[8 * j], 8) == 0;
}

void BM_PlainHashRowPairs(benchmark::State& state) {
    const Rows& x = rows(1);
    const Rows& y = rows(2);
    std::vector<int32_t> slots(1 << 21), z(ROWS);
    const UW mask = slots.size() - 1;
    for (auto _ : state) {
        std::fill(slots.begin(), slots.end(), -1);
        for (UW i = 0; i < ROWS; i++) {
            UW h = rowkey(x, i) & mask;
            while (slots[h] >= 0 && !roweq(x, UW(slots[h]), x, i)) h = (h + 1) & mask;
            if (slots[h] < 0) slots[h] = int32_t(i);
        }
        for (UW j = 0; j < ROWS; j++) {
            UW h = rowkey(y, j) & mask;
            while (slots[h] >= 0 && !roweq(x, UW(slots[h]), y, j)) h = (h + 1) & mask;
            z[j] = slots[h] < 0 ? int32_t(ROWS) : slots[h];
        }
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_PlainHashRowPairs)->Unit(benchmark::kMillisecond);

// ---- hashed arrays -------------------------------------------------------------------------

void BM_HashedAppendAndSearch(benchmark::State& state) {
    runeach(state, U"H←(1500⌶),0 ⋄ H⍳0 ⋄ {H,←⍵ ⋄ H⍳⍵}¨⍳100000", 100000);
}
BENCHMARK(BM_HashedAppendAndSearch)->Unit(benchmark::kMillisecond);

void BM_PlainHashInsertAndFind(benchmark::State& state) {
    constexpr UW M = 100000;
    std::vector<int32_t> items, slots;
    // The slot holding v's first position, or the empty one where it goes.
    auto slotof = [&](int32_t v) {
        UW mask = slots.size() - 1, h = same::mix(uint64_t(v)) & mask;
        while (slots[h] >= 0 && items[UW(slots[h])] != v) h = (h + 1) & mask;
        return h;
    };
    auto enter = [&](UW j) {
        UW h = slotof(items[j]);
        if (slots[h] < 0) slots[h] = int32_t(j);
    };
    for (auto _ : state) {
        items.assign(1, 0);
        slots.assign(256, -1);
        enter(0);
        int64_t sum = 0;
        for (UW i = 1; i <= M; i++) {
            items.push_back(int32_t(i));
            // At half load the table doubles and is built again.
            if (2 * items.size() > slots.size()) {
                slots.assign(2 * slots.size(), -1);
                for (UW j = 0; j < items.size(); j++) enter(j);
            } else {
                enter(items.size() - 1);
            }
            sum += slots[slotof(int32_t(i))];
        }
        benchmark::DoNotOptimize(sum);
    }
    percall(state, double(M));
}
BENCHMARK(BM_PlainHashInsertAndFind)->Unit(benchmark::kMillisecond);

}  // namespace
