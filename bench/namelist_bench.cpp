// ⎕NL 2 3 over 10^5 names in tree order (two ordered passes, no sort)
// against iterating a std::map of the same names and copying each name out.
#include <map>
#include <string>
#include <vector>

#include "runapl.h"

namespace {

constexpr int NAMES = 100000;

// The names v1 ... v100000.
std::u16string nameof(int i) {
    std::u16string s = u"v";
    for (char c : std::to_string(i)) s += char16_t(c);
    return s;
}

void BM_NameListMatrix(benchmark::State& state) {
    aplworkspace();
    static bool made = false;
    if (!made) {
        made = true;
        for (int i = 1; i <= NAMES; i++) {
            std::u16string n = nameof(i);
            W* node = find_symbol(n.data(), n.size(), ET_WCHAR16, sym_insert, nullptr);
            symset(node, A(mkint(1)), NC_VAR);
        }
    }
    for (auto _ : state)
        if (runsession(U"⎕NL 2 3")) state.SkipWithError("the line failed");
    percall(state, NAMES);
}
BENCHMARK(BM_NameListMatrix)->Unit(benchmark::kMillisecond);

void BM_PlainMapNames(benchmark::State& state) {
    std::map<std::u16string, int> names;
    for (int i = 1; i <= NAMES; i++) names[nameof(i)] = 21;
    std::vector<char16_t> out;
    for (auto _ : state) {
        size_t width = 0, count = 0;
        for (auto& [n, c] : names)
            if (c / 10 == 2 || c / 10 == 3) width = std::max(width, n.size()), count++;
        out.assign(count * width, u' ');
        size_t row = 0;
        for (auto& [n, c] : names)
            if (c / 10 == 2 || c / 10 == 3) std::copy(n.begin(), n.end(), out.begin() + row++ * width);
        benchmark::DoNotOptimize(out.data());
    }
    percall(state, NAMES);
}
BENCHMARK(BM_PlainMapNames)->Unit(benchmark::kMillisecond);

}  // namespace
