// Whole-array primitives on long arrays as the session runs them, each
// against the plain C++ that computes the same result in the same run:
// outer products ∘.= ∘.< ∘.+ ∘.× of two 3000-element vectors against a
// double loop writing the same result type (booleans as bits); +\ ×\ ⌈\ ⌊\ of
// 10^7 int32 and float64 against a prefix loop, and an int32 +\ that leaves
// int32 halfway; compress of 10^7 one-, four- and eight-byte items by a mask
// of half ones against a branchless loop; ⍉ of 1000×1000 float64 and int32
// against a blocked transpose.  The arguments are held by names, so every
// line builds a new result, as the plain code writes a buffer made once.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "runapl.h"
#include "state/symtab.h"

namespace {

constexpr UW NOUT = 3000, NSCAN = 10000000, NCOMP = 10000000, SIDE = 1000;

// The setup run once, then the line each iteration.
void runline(benchmark::State& state, const char32_t* setup, const char32_t* line) { runafter(state, setup, line); }

// ---- outer products ------------------------------------------------------------------------
// int32 from ¯32993 and ¯32987 by 7 and 13 (products stay in int32); float64 the same ÷ 8.
constexpr const char32_t* OUTERINT = U"OA←¯33000+7×⍳3000 ⋄ OB←¯33000+13×⍳3000";
constexpr const char32_t* OUTERFLT = U"OA←(¯33000+7×⍳3000)÷8 ⋄ OB←(¯33000+13×⍳3000)÷8";

BENCHMARK_CAPTURE(runline, OuterEqualInt32, OUTERINT, U"OZ←OA∘.=OB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, OuterLessInt32, OUTERINT, U"OZ←OA∘.<OB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, OuterPlusInt32, OUTERINT, U"OZ←OA∘.+OB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, OuterTimesInt32, OUTERINT, U"OZ←OA∘.×OB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, OuterEqualFloat, OUTERFLT, U"OZ←OA∘.=OB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, OuterLessFloat, OUTERFLT, U"OZ←OA∘.<OB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, OuterPlusFloat, OUTERFLT, U"OZ←OA∘.+OB")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, OuterTimesFloat, OUTERFLT, U"OZ←OA∘.×OB")->Unit(benchmark::kMillisecond);

template <class T>
std::vector<T> outerside(UW mul) {
    std::vector<T> v(NOUT);
    for (UW i = 0; i < NOUT; i++) v[i] = T(-33000 + int32_t(mul * (i + 1))) / T(std::is_same_v<T, double> ? 8 : 1);
    return v;
}

// A boolean table row after row into one bit stream, 64 bits to a word, the
// words stored first bit highest (as the workspace keeps bits, less the byte order).
template <class T, class F>
void plainouterbits(benchmark::State& state, F f) {
    std::vector<T> a = outerside<T>(7), b = outerside<T>(13);
    std::vector<uint64_t> z(NOUT * NOUT / 64 + 1);
    for (auto _ : state) {
        uint64_t w = 0, *d = z.data();
        unsigned n = 0;
        for (UW i = 0; i < NOUT; i++)
            for (UW j = 0; j < NOUT; j++) {
                w = w << 1 | uint64_t(f(a[i], b[j]));
                if (++n == 64) *d++ = w, n = 0;
            }
        *d = w << (64 - n);
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}

template <class T, class F>
void plainouter(benchmark::State& state, F f) {
    std::vector<T> a = outerside<T>(7), b = outerside<T>(13), z(NOUT * NOUT);
    for (auto _ : state) {
        for (UW i = 0; i < NOUT; i++)
            for (UW j = 0; j < NOUT; j++) z[i * NOUT + j] = f(a[i], b[j]);
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}

void BM_PlainOuterEqualInt32(benchmark::State& s) { plainouterbits<int32_t>(s, [](int32_t x, int32_t y) { return x == y; }); }
void BM_PlainOuterLessInt32(benchmark::State& s) { plainouterbits<int32_t>(s, [](int32_t x, int32_t y) { return x < y; }); }
void BM_PlainOuterPlusInt32(benchmark::State& s) { plainouter<int32_t>(s, [](int32_t x, int32_t y) { return x + y; }); }
void BM_PlainOuterTimesInt32(benchmark::State& s) { plainouter<int32_t>(s, [](int32_t x, int32_t y) { return x * y; }); }
void BM_PlainOuterEqualFloat(benchmark::State& s) { plainouterbits<double>(s, [](double x, double y) { return x == y; }); }
void BM_PlainOuterLessFloat(benchmark::State& s) { plainouterbits<double>(s, [](double x, double y) { return x < y; }); }
void BM_PlainOuterPlusFloat(benchmark::State& s) { plainouter<double>(s, [](double x, double y) { return x + y; }); }
void BM_PlainOuterTimesFloat(benchmark::State& s) { plainouter<double>(s, [](double x, double y) { return x * y; }); }
BENCHMARK(BM_PlainOuterEqualInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOuterLessInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOuterPlusInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOuterTimesInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOuterEqualFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOuterLessFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOuterPlusFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainOuterTimesFloat)->Unit(benchmark::kMillisecond);

// ---- scans ---------------------------------------------------------------------------------
// int32 that swing by ±50000 (+\ stays in int32); 100000 then ¯1 and 1 for ×\;
// float64 near 1 (×\ stays finite); SW: 40000 then 0…999, whose running sum
// leaves int32 near the 4·10^6th item; SX: ones with a 2 at every 100000th
// item, whose running product leaves int32 at the 3.1·10^6th.
constexpr const char32_t* SCANDATA =
    U"N←10000000 ⋄ SI←(200|7×⍳N)+50000×¯1*⍳N ⋄ SM←100000,¯1*3|⍳N-1 ⋄ SF←1+1E¯9×100|7×⍳N ⋄ SW←40000,1000|7×⍳N-1 ⋄ SX←1+0=100000|⍳N";

BENCHMARK_CAPTURE(runline, PlusScanInt32, SCANDATA, U"SZ←+\\SI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, TimesScanInt32, SCANDATA, U"SZ←×\\SM")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, MaxScanInt32, SCANDATA, U"SZ←⌈\\SI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, MinScanInt32, SCANDATA, U"SZ←⌊\\SI")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, PlusScanFloat, SCANDATA, U"SZ←+\\SF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, TimesScanFloat, SCANDATA, U"SZ←×\\SF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, MaxScanFloat, SCANDATA, U"SZ←⌈\\SF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, MinScanFloat, SCANDATA, U"SZ←⌊\\SF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, PlusScanInt32Overflow, SCANDATA, U"SZ←+\\SW")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, TimesScanInt32Overflow, SCANDATA, U"SZ←×\\SX")->Unit(benchmark::kMillisecond);

template <class T, class G, class F>
void plainscan(benchmark::State& state, G gen, F f) {
    std::vector<T> x(NSCAN), z(NSCAN);
    for (UW i = 0; i < NSCAN; i++) x[i] = gen(i + 1);
    for (auto _ : state) {
        T acc = x[0];
        z[0] = acc;
        for (UW i = 1; i < NSCAN; i++) z[i] = acc = f(acc, x[i]);
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
int32_t genint(UW i) { return int32_t(i * 7 % 200) + (i % 2 ? -50000 : 50000); }
int32_t gensign(UW i) { return i == 1 ? 100000 : (i - 1) % 3 ? -1 : 1; }
double genfloat(UW i) { return 1 + 1e-9 * double(i * 7 % 100); }
// Function objects, so that each loop is compiled with its operation inline.
struct Plus { template <class T> T operator()(T a, T b) const { return a + b; } };
struct Times { template <class T> T operator()(T a, T b) const { return a * b; } };
struct Max { template <class T> T operator()(T a, T b) const { return a > b ? a : b; } };
struct Min { template <class T> T operator()(T a, T b) const { return a < b ? a : b; } };

void BM_PlainPlusScanInt32(benchmark::State& s) { plainscan<int32_t>(s, genint, Plus{}); }
void BM_PlainTimesScanInt32(benchmark::State& s) { plainscan<int32_t>(s, gensign, Times{}); }
void BM_PlainMaxScanInt32(benchmark::State& s) { plainscan<int32_t>(s, genint, Max{}); }
void BM_PlainMinScanInt32(benchmark::State& s) { plainscan<int32_t>(s, genint, Min{}); }
void BM_PlainPlusScanFloat(benchmark::State& s) { plainscan<double>(s, genfloat, Plus{}); }
void BM_PlainTimesScanFloat(benchmark::State& s) { plainscan<double>(s, genfloat, Times{}); }
void BM_PlainMaxScanFloat(benchmark::State& s) { plainscan<double>(s, genfloat, Max{}); }
void BM_PlainMinScanFloat(benchmark::State& s) { plainscan<double>(s, genfloat, Min{}); }
// The sums that leave int32 as a plain loop would keep them: in int64.
void BM_PlainPlusScanInt64(benchmark::State& s) {
    plainscan<int64_t>(s, [](UW i) { return i == 1 ? 40000 : int64_t((i - 1) * 7 % 1000); }, Plus{});
}
// The products that leave int32 as a plain loop would keep them: in float64
// (they leave int64 too).
void BM_PlainTimesScanFloatOfInts(benchmark::State& s) {
    plainscan<double>(s, [](UW i) { return i % 100000 ? 1.0 : 2.0; }, Times{});
}
BENCHMARK(BM_PlainPlusScanInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTimesScanInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMaxScanInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMinScanInt32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPlusScanFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTimesScanFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMaxScanFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMinScanFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPlusScanInt64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTimesScanFloatOfInts)->Unit(benchmark::kMillisecond);

// ---- compress ------------------------------------------------------------------------------
// A mask of half ones at random; items of one, four and eight bytes (the
// int8 ones by ⎕DR from characters: a sum of small integers may be held in
// int32 until something narrows it).
constexpr const char32_t* COMPDATA =
    U"CB←?10000000⍴2 ⋄ CB←CB=1 ⋄ C1←83 ⎕DR ⎕UCS ?10000000⍴255 ⋄ C4←?10000000⍴1E9 ⋄ C8←0.5×?10000000⍴1E9";

// The line on the item type it is meant for.
void runcompress(benchmark::State& state, const char32_t* line, const char16_t* name, uint32_t type) {
    aplworkspace();
    if (runsession(COMPDATA)) return state.SkipWithError("the setup failed");
    if (ptype(P(symget(sym_findtext(name, 2)))) != type) return state.SkipWithError("the items are of another type");
    for (auto _ : state)
        if (runsession(line)) state.SkipWithError("the line failed");
}
BENCHMARK_CAPTURE(runcompress, Int8, U"CZ←CB/C1", u"C1", ET_INT8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runcompress, Int32, U"CZ←CB/C4", u"C4", ET_INT32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runcompress, Float, U"CZ←CB/C8", u"C8", ET_FLOAT)->Unit(benchmark::kMillisecond);

// Every item written, the output place moved on by the mask bit.
template <class T>
void plaincompress(benchmark::State& state) {
    std::mt19937_64 g(3);
    std::vector<uint64_t> m(NCOMP / 64 + 1);
    for (uint64_t& w : m) w = g();
    std::vector<T> x(NCOMP), z(NCOMP);
    for (UW i = 0; i < NCOMP; i++) x[i] = T(g());
    for (auto _ : state) {
        UW k = 0;
        for (UW i = 0; i < NCOMP; i++) {
            z[k] = x[i];
            k += m[i / 64] >> (63 - i % 64) & 1;
        }
        benchmark::DoNotOptimize(z.data());
        benchmark::DoNotOptimize(k);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plaincompress<int8_t>)->Name("BM_PlainCompressInt8")->Unit(benchmark::kMillisecond);
BENCHMARK(plaincompress<int32_t>)->Name("BM_PlainCompressInt32")->Unit(benchmark::kMillisecond);
BENCHMARK(plaincompress<double>)->Name("BM_PlainCompressFloat")->Unit(benchmark::kMillisecond);

// ---- transpose -----------------------------------------------------------------------------
constexpr const char32_t* TRANSDATA = U"TF←1000 1000⍴0.5×⍳1000000 ⋄ TI←1000 1000⍴⍳1000000";

BENCHMARK_CAPTURE(runline, TransposeFloat, TRANSDATA, U"TZ←⍉TF")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(runline, TransposeInt32, TRANSDATA, U"TZ←⍉TI")->Unit(benchmark::kMillisecond);

// Tiles of 32×32 elements, each read row by row and written column by column.
template <class T>
void plaintranspose(benchmark::State& state) {
    constexpr UW B = 32;
    std::vector<T> a(SIDE * SIDE), z(SIDE * SIDE);
    for (UW i = 0; i < a.size(); i++) a[i] = T(i);
    for (auto _ : state) {
        for (UW i0 = 0; i0 < SIDE; i0 += B)
            for (UW j0 = 0; j0 < SIDE; j0 += B) {
                UW ie = std::min(i0 + B, SIDE), je = std::min(j0 + B, SIDE);
                for (UW i = i0; i < ie; i++)
                    for (UW j = j0; j < je; j++) z[j * SIDE + i] = a[i * SIDE + j];
            }
        benchmark::DoNotOptimize(z.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(plaintranspose<double>)->Name("BM_PlainBlockedTransposeFloat")->Unit(benchmark::kMillisecond);
BENCHMARK(plaintranspose<int32_t>)->Name("BM_PlainBlockedTransposeInt32")->Unit(benchmark::kMillisecond);

}  // namespace
