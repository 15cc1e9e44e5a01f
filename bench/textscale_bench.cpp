// Text work at scale against plain C++ on the same data:
//   - ⎕R and ⎕S over 10^5 lines given as a vector of lines, against the same
//     lines joined into one text with line feeds;
//   - P⍷T of 2-16 element patterns in 10^6 characters of 1, 2 and 4 bytes,
//     10^6 int32 and 10^6 booleans, against a loop of glibc memmem over the
//     same bytes marking each match in a bit vector;
//   - ⍎ of a text of 10^6 numbers against a strtod loop over the same text;
//   - ⍕ of 10^6 float64 against double-conversion's digits of the same
//     numbers at ten significant digits, laid out with their points and blanks.
#include <benchmark/benchmark.h>

#include <double-conversion/double-conversion.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "benchdata.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "runapl.h"
#include "search/find.h"

namespace {

void textscaleworkspace() {
    static bool done = false;
    if (done) return;
    done = true;
    benchworkspace(uint64_t(1) << 30);
    aplworkspace();
}

// ---- ⎕R and ⎕S over lines ------------------------------------------------------------------------
// form 0 a literal replacement, 1 a regular expression replacement, 2 ⎕S 0
// of a literal, 3 ⎕S '&' of a regular expression.
const char32_t* const QRXFORM[] = {
    U"z←'the' ⎕R 'THE' ⊢ T",
    U"z←'t(h)e' ⎕R '\\1X' ⊢ T",
    U"z←'o' ⎕S 0 ⊢ T",
    U"z←'o.' ⎕S '&' ⊢ T",
};

void qrxlines(benchmark::State& state, bool joined) {
    textscaleworkspace();
    runafter(state,
             joined ? U"T←∊(100000⍴⊂'the quick brown fox jumps over the lazy dog'),¨⎕UCS 10"
                    : U"T←100000⍴⊂'the quick brown fox jumps over the lazy dog'",
             QRXFORM[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
void BM_QrxLines(benchmark::State& state) { qrxlines(state, false); }
void BM_QrxJoined(benchmark::State& state) { qrxlines(state, true); }
BENCHMARK(BM_QrxLines)->ArgName("form")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QrxJoined)->ArgName("form")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// ---- ⍷ ---------------------------------------------------------------------------------------------------
constexpr UW TEXT = 1000000;

// 10^6 characters of words over a small alphabet, in units of `width`
// bytes: above the byte range for 2 and 4 (so the bytes differ from ASCII).
template <class T>
const std::vector<T>& findtext() {
    static std::vector<T> t = [] {
        static const char* const words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                                            "then", "other", "these", "breathe", "to", "a", "them"};
        std::vector<T> v;
        std::mt19937 g(5);
        T off = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 0x300 : 0x1F000;
        while (v.size() < TEXT) {
            for (const char* w = words[g() % 15]; *w; w++) v.push_back(T(T(*w) + off));
            v.push_back(T(' ' + off));
        }
        v.resize(TEXT);
        return v;
    }();
    return t;
}

// The first m elements of "the other dog to" in the same units.
template <class T>
std::vector<T> findpattern(UW m) {
    static const char s[] = "the other dog to";
    std::vector<T> p;
    T off = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 0x300 : 0x1F000;
    for (UW i = 0; i < m; i++) p.push_back(T(T(s[i]) + off));
    return p;
}

// A kept pocket no longer wanted (the last one kept goes first).
void release(ProtectedLocal* k) {
    protdrop(k);
    delete k;
}

uint32_t chartype(int width) { return width == 1 ? ET_WCHAR8 : width == 2 ? ET_WCHAR16 : ET_WCHAR32; }

template <class T>
void findchars(benchmark::State& state) {
    benchworkspace(uint64_t(1) << 30);
    UW m = UW(state.range(0));
    ProtectedLocal* t = keepvector(chartype(sizeof(T)), findtext<T>());
    ProtectedLocal* p = keepvector(chartype(sizeof(T)), findpattern<T>(m));
    callkept(state, find, p, t);
    release(p);
    release(t);
}

// Every occurrence of the m bytes p in the n bytes b by memmem, its unit
// (a character or number of `unit` bytes) marked in a bit vector.
void memmemloop(benchmark::State& state, const void* b, size_t n, const void* p, size_t m, size_t unit) {
    std::vector<uint8_t> z(n / unit / 8 + 1);
    const char* s = static_cast<const char*>(b);
    for (auto _ : state) {
        std::fill(z.begin(), z.end(), 0);
        for (const char* at = s;;) {
            at = static_cast<const char*>(memmem(at, n - size_t(at - s), p, m));
            if (!at) break;
            UW k = UW(at - s) / unit;
            z[k >> 3] |= uint8_t(0x80 >> (k & 7));
            at += unit;
        }
        benchmark::DoNotOptimize(z.data());
    }
}

template <class T>
void memmemchars(benchmark::State& state) {
    const std::vector<T>& t = findtext<T>();
    std::vector<T> p = findpattern<T>(UW(state.range(0)));
    memmemloop(state, t.data(), t.size() * sizeof(T), p.data(), p.size() * sizeof(T), sizeof(T));
}

void BM_FindChars1(benchmark::State& state) { findchars<uint8_t>(state); }
void BM_FindChars2(benchmark::State& state) { findchars<uint16_t>(state); }
void BM_FindChars4(benchmark::State& state) { findchars<uint32_t>(state); }
void BM_MemmemChars1(benchmark::State& state) { memmemchars<uint8_t>(state); }
void BM_MemmemChars2(benchmark::State& state) { memmemchars<uint16_t>(state); }
void BM_MemmemChars4(benchmark::State& state) { memmemchars<uint32_t>(state); }
#define FINDLENGTHS ArgName("m")->Arg(2)->Arg(3)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_FindChars1)->FINDLENGTHS;
BENCHMARK(BM_MemmemChars1)->FINDLENGTHS;
BENCHMARK(BM_FindChars2)->FINDLENGTHS;
BENCHMARK(BM_MemmemChars2)->FINDLENGTHS;
BENCHMARK(BM_FindChars4)->FINDLENGTHS;
BENCHMARK(BM_MemmemChars4)->FINDLENGTHS;

// int32 values 0-15 as the text.
const std::vector<int32_t>& findints() {
    static std::vector<int32_t> v = [] {
        std::vector<int32_t> x(TEXT);
        std::mt19937 g(7);
        for (auto& e : x) e = int32_t(g() % 16);
        return x;
    }();
    return v;
}

void BM_FindInt32(benchmark::State& state) {
    benchworkspace(uint64_t(1) << 30);
    const std::vector<int32_t>& x = findints();
    ProtectedLocal* t = keepvector(ET_INT32, x);
    UW m = UW(state.range(0));
    ProtectedLocal* p = keepvector(ET_INT32, std::vector<int32_t>(x.begin() + 5000, x.begin() + 5000 + m));
    callkept(state, find, p, t);
    release(p);
    release(t);
}
BENCHMARK(BM_FindInt32)->FINDLENGTHS;

void BM_MemmemInt32(benchmark::State& state) {
    const std::vector<int32_t>& x = findints();
    memmemloop(state, x.data(), TEXT * 4, x.data() + 5000, UW(state.range(0)) * 4, 4);
}
BENCHMARK(BM_MemmemInt32)->FINDLENGTHS;

// Booleans: 10^6 random bits, the pattern taken from them.
void BM_FindBool(benchmark::State& state) {
    textscaleworkspace();
    std::string m = std::to_string(state.range(0));
    std::u32string line = U"T←1=?1000000⍴2 ⋄ P←" + std::u32string(m.begin(), m.end()) + U"↑1000↓T";
    runafter(state, line.c_str(), U"z←P⍷T");
}
BENCHMARK(BM_FindBool)->FINDLENGTHS;

// memmem over the same number of bytes as the booleans take (1/8 of 10^6).
void BM_MemmemBoolBytes(benchmark::State& state) {
    const std::vector<uint8_t>& t = findtext<uint8_t>();
    std::vector<uint8_t> p = findpattern<uint8_t>(std::max<UW>(1, UW(state.range(0)) / 8));
    memmemloop(state, t.data(), TEXT / 8, p.data(), p.size(), 1);
}
BENCHMARK(BM_MemmemBoolBytes)->FINDLENGTHS;

// ---- ⍎ and ⍕ of 10^6 numbers ---------------------------------------------------------------------------
constexpr int NUMS = 1000000;

// line after setup, over 10^6 numbers each run.
void numbersline(benchmark::State& state, const char32_t* setup, const char32_t* line) {
    textscaleworkspace();
    runafter(state, setup, line);
    state.SetItemsProcessed(int64_t(state.iterations()) * NUMS);
}

void BM_ExecNumbers(benchmark::State& state) { numbersline(state, U"t←⍕(?1E6⍴1E6)÷7", U"z←⍎t"); }
BENCHMARK(BM_ExecNumbers)->Unit(benchmark::kMillisecond);

// The same kind of text (ten significant digits, blank-separated), read by strtod.
void BM_StrtodNumbers(benchmark::State& state) {
    std::mt19937 g(3);
    std::string text;
    char b[32];
    for (int i = 0; i < NUMS; i++) {
        std::snprintf(b, sizeof b, "%.10g ", double(g() % 1000000 + 1) / 7);
        text += b;
    }
    std::vector<double> v(NUMS);
    for (auto _ : state) {
        const char* p = text.c_str();
        for (int i = 0; i < NUMS; i++) {
            char* end;
            v[size_t(i)] = std::strtod(p, &end);
            p = end;
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * NUMS);
}
BENCHMARK(BM_StrtodNumbers)->Unit(benchmark::kMillisecond);

void BM_FormatFloats(benchmark::State& state) { numbersline(state, U"f←(?1E6⍴1E6)÷7", U"z←⍕f"); }
BENCHMARK(BM_FormatFloats)->Unit(benchmark::kMillisecond);

// double-conversion's ten significant digits of each number, written with
// the point where it falls and a blank after (all these numbers are below
// 10^6 and above 0.1, so no exponent form is needed).
void BM_LibraryFormatFloats(benchmark::State& state) {
    std::mt19937 g(3);
    std::vector<double> v(NUMS);
    for (auto& x : v) x = double(g() % 1000000 + 1) / 7;
    std::vector<char> out(size_t(NUMS) * 16);
    using DC = double_conversion::DoubleToStringConverter;
    for (auto _ : state) {
        char* o = out.data();
        for (double x : v) {
            char d[24];
            bool sign;
            int len, point;
            DC::DoubleToAscii(x, DC::PRECISION, 10, d, sizeof d, &sign, &len, &point);
            while (len > point && d[len - 1] == '0') len--;
            if (point <= 0) {
                *o++ = '0', *o++ = '.';
                for (int k = point; k < 0; k++) *o++ = '0';
                std::memcpy(o, d, size_t(len)), o += len;
            } else if (len <= point) {
                std::memcpy(o, d, size_t(len)), o += len;
                for (int k = len; k < point; k++) *o++ = '0';
            } else {
                std::memcpy(o, d, size_t(point)), o += point;
                *o++ = '.';
                std::memcpy(o, d + point, size_t(len - point)), o += len - point;
            }
            *o++ = ' ';
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(o);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * NUMS);
}
BENCHMARK(BM_LibraryFormatFloats)->Unit(benchmark::kMillisecond);

}  // namespace
