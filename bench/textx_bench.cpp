// Text exchange against plain C++: ⎕UCS both ways over 10^7 elements
// against a range-checking copy loop; ⎕NGET of 10 MB of UTF-8 against read()
// and a plain decoding loop; ⎕CSV of 10^6 numeric fields against a split and
// strtod loop; ⎕S over 10 MB against bare library searches; ⎕XML import of
// 10 MB against a plain byte scan.
#include <benchmark/benchmark.h>

#include "runapl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "format/quadcsv.h"
#include "format/quaducs.h"
#include "format/quadvfi.h"
#include "format/rxlib.h"
#include "format/textfile.h"
#include "format/utf.h"
#include "format/xml.h"
#include "platform/pfile.h"
#include "platform/pposix.h"

namespace {

constexpr UW N = 10000000;

void textworkspace() {
    static bool done = false;
    if (done) return;
    done = true;
    benchworkspace(uint64_t(1) << 30);
    aplworkspace();
}

// ---- ⎕UCS ------------------------------------------------------------------------------------------
void BM_UcsNumbersToChars(benchmark::State& state) {
    textworkspace();
    runafter(state, U"n←1114111|⍳10000000", U"z←⎕UCS n");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_UcsNumbersToChars)->Unit(benchmark::kMillisecond);

void BM_UcsCharsToNumbers(benchmark::State& state) {
    textworkspace();
    runafter(state, U"c←⎕UCS 1114111|⍳10000000", U"z←⎕UCS c");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_UcsCharsToNumbers)->Unit(benchmark::kMillisecond);

// The plain loop of the same work: a range check and a copy of 4-byte units.
void BM_PlainUcsLoop(benchmark::State& state) {
    std::vector<int32_t> a(N);
    std::vector<uint32_t> b(N);
    for (UW i = 0; i < N; i++) a[i] = int32_t((i + 1) % 1114111);
    for (auto _ : state) {
        const int32_t* s = a.data();
        uint32_t* d = b.data();
        benchmark::DoNotOptimize(s);
        bool ok = true;
        for (UW i = 0; i < N; i++) ok &= s[i] >= 0 && s[i] <= 0x10FFFF;
        if (!ok) state.SkipWithError("range");
        for (UW i = 0; i < N; i++) d[i] = uint32_t(s[i]);
        benchmark::DoNotOptimize(d);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(N));
}
BENCHMARK(BM_PlainUcsLoop)->Unit(benchmark::kMillisecond);

// ---- ⎕NGET ------------------------------------------------------------------------------------------
constexpr size_t FILEBYTES = 10u << 20;
const char* const TEXTFILE = "textx_bench.txt";

// 10 MB of lines of Latin and Greek letters.
void textfile() {
    static bool done = false;
    if (done) return;
    done = true;
    std::FILE* f = std::fopen(TEXTFILE, "wb");
    size_t n = 0;
    while (n < FILEBYTES) {
        static const char line[] = "alpha beta \xCE\xB1\xCE\xB2\xCE\xB3 gamma delta 0123456789\n";
        std::fwrite(line, 1, sizeof line - 1, f);
        n += sizeof line - 1;
    }
    std::fclose(f);
}

void BM_NgetUtf8(benchmark::State& state) {
    textworkspace();
    textfile();
    runafter(state, U"1", U"z←⎕NGET 'textx_bench.txt'");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILEBYTES));
}
BENCHMARK(BM_NgetUtf8)->Unit(benchmark::kMillisecond);

// read() of the whole file and a plain UTF-8 to 4-byte decoding loop.
void BM_PlainReadDecode(benchmark::State& state) {
    textfile();
    std::vector<uint8_t> buf(FILEBYTES + 16);
    std::vector<uint32_t> out(FILEBYTES);
    for (auto _ : state) {
        int fd = open(TEXTFILE, O_RDONLY);
        size_t n = freadall(fd, buf.data(), FILEBYTES + 16);
        close(fd);
        size_t k = 0;
        for (size_t i = 0; i < n;) {
            uint8_t b = buf[i];
            if (b < 0x80) {
                out[k++] = b, i++;
            } else if (b < 0xE0) {
                out[k++] = uint32_t(b & 0x1F) << 6 | (buf[i + 1] & 0x3F), i += 2;
            } else {
                out[k++] = uint32_t(b & 0x0F) << 12 | uint32_t(buf[i + 1] & 0x3F) << 6 | (buf[i + 2] & 0x3F), i += 3;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(k);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILEBYTES));
}
BENCHMARK(BM_PlainReadDecode)->Unit(benchmark::kMillisecond);

// ---- ⎕CSV ---------------------------------------------------------------------------------------------
constexpr UW FIELDS = 1000000;

void BM_CsvNumericFields(benchmark::State& state) {
    textworkspace();
    // 10^5 records of 10 fields
    runafter(state, U"t←∊100000⍴⊂'12.5,12.5,12.5,12.5,12.5,12.5,12.5,12.5,12.5,7',⎕UCS 10",
             U"z←⎕CSV t 'S' 2");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(FIELDS));
}
BENCHMARK(BM_CsvNumericFields)->Unit(benchmark::kMillisecond);

void BM_PlainSplitStrtod(benchmark::State& state) {
    std::string t;
    for (UW r = 0; r < FIELDS / 10; r++) {
        for (int f = 0; f < 9; f++) t += "12.5,";
        t += "7\n";
    }
    std::vector<double> v(FIELDS);
    for (auto _ : state) {
        const char* p = t.c_str();
        size_t k = 0;
        while (*p) {
            char* e;
            v[k++] = std::strtod(p, &e);
            p = *e ? e + 1 : e;
        }
        benchmark::DoNotOptimize(v.data());
        benchmark::DoNotOptimize(k);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(FIELDS));
}
BENCHMARK(BM_PlainSplitStrtod)->Unit(benchmark::kMillisecond);

// ---- ⎕S --------------------------------------------------------------------------------------------------
// 10 MB as one document with a match every 64 characters.
void BM_SearchDocument(benchmark::State& state) {
    textworkspace();
    runafter(state, U"d←(10×2*20)⍴(63⍴'abcdefgh'),'X'", U"z←('X' ⎕S 0 ⍠ 'Mode' 'D' ⍠ 'Optimise' 0) d");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILEBYTES));
}
BENCHMARK(BM_SearchDocument)->Unit(benchmark::kMillisecond);

// The same search of a plain word, without the library.
void BM_SearchLiteral(benchmark::State& state) {
    textworkspace();
    runafter(state, U"d←(10×2*20)⍴(63⍴'abcdefgh'),'X'", U"z←('X' ⎕S 0 ⍠ 'Mode' 'D') d");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILEBYTES));
}
BENCHMARK(BM_SearchLiteral)->Unit(benchmark::kMillisecond);

// Its floor: every occurrence found by std::string_view::find.
void BM_PlainFindLoop(benchmark::State& state) {
    std::string d;
    while (d.size() < FILEBYTES) d += std::string(63, 'a') + "X";
    std::string_view v(d);
    for (auto _ : state) {
        size_t n = 0;
        for (size_t s = v.find('X'); s != v.npos; s = v.find('X', s + 1)) n++;
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILEBYTES));
}
BENCHMARK(BM_PlainFindLoop)->Unit(benchmark::kMillisecond);

void BM_BareLibrarySearch(benchmark::State& state) {
    std::string d;
    while (d.size() < FILEBYTES) d += std::string(63, 'a') + "X";
    const char* err;
    int at;
    RxCode* c = rx_compile("X", 1, 0, &err, &at);
    for (auto _ : state) {
        int ov[6];
        size_t s = 0, n = 0;
        // the library checks the subject's UTF-8 on the first search only
        uint32_t o = 0;
        while (rx_search(c, d.data(), d.size(), s, o, ov, 6) > 0) s = size_t(ov[1]), n++, o = RXE_CHECKED;
        benchmark::DoNotOptimize(n);
    }
    rx_free(c);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FILEBYTES));
}
BENCHMARK(BM_BareLibrarySearch)->Unit(benchmark::kMillisecond);

// ---- ⎕XML ------------------------------------------------------------------------------------------------
// 10 MB of XML: 400 000 elements of 26 characters, each with an attribute and text.
constexpr size_t XMLITEMS = 400000;

void BM_XmlImport(benchmark::State& state) {
    textworkspace();
    runafter(state, U"d←'<a>',(∊400000⍴⊂'<b x=\"1\">text of it</b>'),'</a>'", U"z←⎕XML d");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(XMLITEMS));
}
BENCHMARK(BM_XmlImport)->Unit(benchmark::kMillisecond);

// The floor: one pass over the same bytes counting the tags.
void BM_PlainXmlScan(benchmark::State& state) {
    std::string d = "<a>";
    for (size_t i = 0; i < XMLITEMS; i++) d += "<b x=\"1\">text of it</b>";
    d += "</a>";
    for (auto _ : state) {
        size_t tags = 0;
        for (char c : d) tags += c == '<';
        benchmark::DoNotOptimize(tags);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(XMLITEMS));
}
BENCHMARK(BM_PlainXmlScan)->Unit(benchmark::kMillisecond);

}  // namespace
