// Counting and radix kernels: cells of 1, 2, 4 and 8 bytes read as one
// integer key each, ordered without comparisons.  The grade kernels write
// indices; the direct sort (sortcells) moves the cells themselves.
#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "memory/memory.h"
#include "sort/grade.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/match.h"

namespace {

constexpr UW BUCKETS = 65536;
constexpr uint64_t NEGZERO = uint64_t(1) << 63;

// A float64 key with ¯0 read as 0, so that the two are one key.
inline uint64_t floatkey(uint64_t k) { return k == NEGZERO ? 0 : k; }

// Counts into first positions in the bucket order of flags; negative digits
// of a float pass get the end of their bucket (they are written backwards).
void bucketpositions(int64_t* c, unsigned flags) {
    int64_t pos = 0;
    bool desc = flags & RK_DESC;
    if (flags & RK_FLOAT) {
        auto negatives = [&] {
            for (unsigned i = 0; i < 0x8000; i++) {
                unsigned v = desc ? 0x8000 + i : 0xFFFF - i;
                pos += c[v];
                c[v] = pos;
            }
        };
        auto positives = [&] {
            for (unsigned i = 0; i < 0x8000; i++) {
                unsigned v = desc ? 0x7FFF - i : i;
                int64_t k = c[v];
                c[v] = pos;
                pos += k;
            }
        };
        if (desc) {
            positives();
            negatives();
        } else {
            negatives();
            positives();
        }
        return;
    }
    unsigned major = desc ? 255 : 0, minor = major, step = desc ? 255 : 1;
    if (flags & RK_SIGNED) {
        major ^= 0x80;
        if (flags & RK_BYTES) minor ^= 0x80;
    }
    for (unsigned i = 0, hi = major; i < 256; i++, hi = (hi + step) & 255)
        for (unsigned j = 0, lo = minor; j < 256; j++, lo = (lo + step) & 255) {
            unsigned v = flags & RK_STRING ? hi | lo << 8 : lo | hi << 8;
            int64_t k = c[v];
            c[v] = pos;
            pos += k;
        }
}

// One stable counting pass over the histogram c of the pass's digit: the n
// items src(0) ... src(n-1) into out, by their digits dig(item) in the bucket
// order of flags.
template <class T, class Src, class Dig>
void countpass(UW n, int64_t* c, unsigned flags, Src src, Dig dig, T* out) {
    bucketpositions(c, flags);
    if (flags & RK_FLOAT) {
        for (UW i = 0; i < n; i++) {
            T v = src(i);
            unsigned g = dig(v);
            if (g & 0x8000) out[--c[g]] = v;
            else out[c[g]++] = v;
        }
    } else {
        for (UW i = 0; i < n; i++) {
            T v = src(i);
            out[c[dig(v)]++] = v;
        }
    }
}

// The histograms of every pass's digit, in one read of the keys: digitof(i,
// k) is digit k of key i; histogram p follows histogram p-1.
template <class DigitOf>
void histograms(int64_t* c, UW n, int passes, const int* digits, DigitOf digitof) {
    std::memset(c, 0, UW(passes) * BUCKETS * sizeof(int64_t));
    for (UW i = 0; i < n; i++)
        for (int p = 0; p < passes; p++) c[UW(p) * BUCKETS + digitof(i, digits[p])]++;
}

// The 16-bit digit k of cell i of len bytes.
inline unsigned digitat(const uint8_t* keys, unsigned len, UW i, int k) {
    uint16_t d;
    std::memcpy(&d, keys + i * len + 2 * k, 2);
    return d;
}

// A work vector of words int64 words in the work register, kept as int64.
int64_t* workvector(UW words) {
    W* v = getarray(ET_INT64, 1, words);
    kindword(v) |= KW_KEEPTYPE;
    slotrelease(&reg(REG_WORK).pocket);
    reg(REG_WORK).pocket = A(v);
    return static_cast<int64_t*>(pdata(v));
}

W* right() { return P(reg(REG_RIGHT).pocket); }
W* result() { return P(reg(REG_RESULT).pocket); }

void setresult(W* z) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
}

// The radix grade with indices of type I.
template <class I>
void graderadixw(int dir, unsigned len, UW n, int io) {
    int digits[4];
    unsigned flags[4];
    uint32_t t = ptype(right());
    int passes = radixplan(t, len, dir, digits, flags);
    workvector(UW(passes) * BUCKETS + (n * sizeof(I) + 7) / 8);
    setresult(getarray(indextype(sizeof(I)), 1, n));
    int64_t* c = static_cast<int64_t*>(pdata(P(reg(REG_WORK).pocket)));
    I* buf = reinterpret_cast<I*>(c + UW(passes) * BUCKETS);
    I* res = static_cast<I*>(pdata(result()));
    const uint8_t* keys = static_cast<const uint8_t*>(pdata(right()));
    bool isfloat = t == ET_FLOAT && len == 8;
    auto key = [&](I v) {
        uint64_t k;
        std::memcpy(&k, keys + (int64_t(v) - io) * 8, 8);
        return floatkey(k);
    };
    auto digitof = [&](UW i, int k) {
        if (isfloat) return unsigned(key(I(int64_t(i) + io)) >> (16 * k) & 0xFFFF);
        return digitat(keys, len, i, k);
    };
    histograms(c, n, passes, digits, digitof);
    const I* prev = nullptr;
    for (int p = 0; p < passes; p++) {
        I* out = (passes - 1 - p) % 2 ? buf : res;
        int k = digits[p];
        auto dig = [&](I v) { return digitof(UW(int64_t(v) - io), k); };
        int64_t* cp = c + UW(p) * BUCKETS;
        if (prev) countpass<I>(n, cp, flags[p], [prev](UW i) { return prev[i]; }, dig, out);
        else countpass<I>(n, cp, flags[p], [io](UW i) { return I(int64_t(i) + io); }, dig, out);
        prev = out;
    }
    if (!isfloat) return;
    // Negative keys went backwards, so runs of equal ones stand reversed.
    UW neg = 0;
    for (UW i = 0; i < n; i++) neg += key(I(int64_t(i) + io)) >> 63;
    UW lo = dir > 0 ? 0 : n - neg, hi = lo + neg;
    for (UW i = lo; i < hi;) {
        UW j = i + 1;
        while (j < hi && key(res[j]) == key(res[i])) j++;
        for (UW a = i, b = j - 1; a < b; a++, b--) std::swap(res[a], res[b]);
        i = j;
    }
}

// Cells of one byte: 256 buckets, indices typed by the largest index.
template <class I>
void gradebytesw(int dir, UW n, int io) {
    int64_t c[256] = {};
    uint32_t t = ptype(right());
    setresult(getarray(indextypefor(n - 1 + UW(io)), 1, n));
    const uint8_t* d = static_cast<const uint8_t*>(pdata(right()));
    for (UW i = 0; i < n; i++) c[d[i]]++;
    unsigned start = (dir > 0 ? 0 : 255) ^ (t == ET_INT8 ? 0x80 : 0), step = dir > 0 ? 1 : 255;
    int64_t pos = 0;
    for (unsigned i = 0, v = start; i < 256; i++, v = (v + step) & 255) {
        int64_t k = c[v];
        c[v] = pos;
        pos += k;
    }
    I* out = static_cast<I*>(pdata(result()));
    for (UW i = 0; i < n; i++) out[c[d[i]]++] = I(int64_t(i) + io);
}

// int16 or int32 vectors spanning less than 2n: counting over the range.
template <class T, class I>
void gradesmallw(int dir, UW n, int io, int64_t mn, int64_t mx) {
    UW range = UW(mx - mn + 1);
    setresult(getarray(sizeof(I) == 8 ? ET_FLOAT : indextype(sizeof(I)), 1, n));
    if (dir > 0 && mn == io && range == n) {
        // A permutation of ⍳n graded up is its inverse.
        const T* d = static_cast<const T*>(pdata(right()));
        I* out = static_cast<I*>(pdata(result()));
        for (UW j = 0; j < n; j++) out[j] = I(-1);
        UW j = 0;
        for (; j < n; j++) {
            I& slot = out[d[j] - io];
            if (slot >= 0) break;
            slot = I(int64_t(j) + io);
        }
        if (j == n) return;
    }
    // The counts are taken only when the shortcut fails, so that it leaves
    // no work vector held; the allocation may move the arguments.
    int64_t* c = workvector(range);
    const T* d = static_cast<const T*>(pdata(right()));
    I* out = static_cast<I*>(pdata(result()));
    std::memset(c, 0, range * sizeof(int64_t));
    for (UW j = 0; j < n; j++) c[d[j] - mn]++;
    int64_t pos = 0;
    for (UW i = 0; i < range; i++) {
        UW v = dir > 0 ? i : range - 1 - i;
        int64_t k = c[v];
        c[v] = pos;
        pos += k;
    }
    for (UW j = 0; j < n; j++) out[c[d[j] - mn]++] = I(int64_t(j) + io);
    slotrelease(&reg(REG_WORK).pocket);
}

// An int16 or int32 vector: counting when it spans less than 2n, else
// wide(lo, hi) (0: declined).
template <class T, class Wide>
int gradesmall(uint32_t type, int dir, UW n, unsigned w, Wide wide) {
    W* y = right();
    if (ptype(y) != type || prank(y) != 1) return 0;
    T lo, hi;
    rangescan(type, n, pdata(y), &lo, &hi);
    if (int64_t(hi) - int64_t(lo) >= int64_t(2 * n)) return wide(lo, hi);
    int io = curio();
    switch (w) {
    case 1: gradesmallw<T, int8_t>(dir, n, io, lo, hi); break;
    case 2: gradesmallw<T, int16_t>(dir, n, io, lo, hi); break;
    case 4: gradesmallw<T, int32_t>(dir, n, io, lo, hi); break;
    default: gradesmallw<T, double>(dir, n, io, lo, hi); break;
    }
    return 1;
}

}  // namespace

unsigned byteflags(uint32_t t, int dir) { return unsigned(dir < 0) + (t == ET_INT8 ? 14 : 8); }

int radixplan(uint32_t t, unsigned len, int dir, int* digits, unsigned* flags) {
    unsigned d = dir < 0;
    auto plan = [&](std::initializer_list<int> ds, std::initializer_list<unsigned> fs) {
        int i = 0;
        for (int x : ds) digits[i++] = x;
        i = 0;
        for (unsigned x : fs) flags[i++] = x;
        return i;
    };
    if (len == 4 && t == ET_INT32) return plan({0, 1}, {d, d + 2});
    if (len == 4 && t == ET_WCHAR32) return plan({0, 1}, {d, d});
    if (len == 8 && t == ET_FLOAT) return plan({0, 1, 2, 3}, {d, d, d, d + 16});
    if (len == 8 && t == ET_INT64) return plan({0, 1, 2, 3}, {d, d, d, d + 2});
    if (len == 8 && t == ET_INT32) return plan({2, 3, 0, 1}, {d, d + 2, d, d + 2});
    if (len == 8 && t == ET_WCHAR32) return plan({2, 3, 0, 1}, {d, d, d, d});
    // Strings of smaller units, the first unit most significant.
    unsigned unit = t == ET_INT16 ? d + 2 : t == ET_WCHAR16 ? d : byteflags(t, dir);
    int n = int(len / 2);
    for (int i = 0; i < n; i++) {
        digits[i] = n - 1 - i;
        flags[i] = unit;
    }
    return n;
}

void gradebytes(int dir) {
    UW n = pshape(right())[0];
    int io = curio();
    switch (indextypefor(n - 1 + UW(io))) {
    case ET_INT8: return gradebytesw<int8_t>(dir, n, io);
    case ET_INT16: return gradebytesw<int16_t>(dir, n, io);
    case ET_INT32: return gradebytesw<int32_t>(dir, n, io);
    default: return gradebytesw<double>(dir, n, io);
    }
}

int gradesmall16(int dir, UW n, unsigned w) {
    return gradesmall<int16_t>(ET_INT16, dir, n, w, [](int16_t, int16_t) { return 0; });
}

void graderadix(int dir, unsigned len) {
    UW n = pshape(right())[0];
    int io = curio();
    if (n <= 127) graderadixw<int8_t>(dir, len, n, io);
    else if (n <= 32767) graderadixw<int16_t>(dir, len, n, io);
    else if (n <= 2147483647) graderadixw<int32_t>(dir, len, n, io);
    else graderadixw<int64_t>(dir, len, n, io);
    slotrelease(&reg(REG_WORK).pocket);
}

// ---- the direct sort ---------------------------------------------------------------

namespace {

// A new array of the argument's type and shape in the result register.
uint8_t* sortresult() {
    W* y = right();
    uint32_t rank = prank(y);
    W* z = getarray(ptype(y), rank, pocketcount(y));
    y = right();
    std::memcpy(pshape(z), pshape(y), rank * sizeof(UW));
    setresult(z);
    return static_cast<uint8_t*>(pdata(z));
}

// Single bits: the zeros then the ones (ones first descending).
void sortbits(int dir) {
    UW n = pocketcount(right());
    UW ones = popcnt_range(pdata(right()), 0, n, 0);
    uint8_t* z = sortresult();
    UW first = dir > 0 ? n - ones : ones;   // the bits of the first value
    uint8_t a = dir > 0 ? 0 : 0xFF, b = uint8_t(~a);
    UW bytes = (n + 7) / 8;
    std::memset(z, a, first / 8);
    std::memset(z + first / 8, b, bytes - first / 8);
    if (first % 8) z[first / 8] = uint8_t((a & (0xFF << (8 - first % 8))) | (b & (0xFF >> first % 8)));
    if (n % 8) z[bytes - 1] &= uint8_t(0xFF << (8 - n % 8));
}

void sortbytes(int dir) {
    W* y = right();
    UW n = pshape(y)[0];   // cells of one byte: boolean rows of 8 count once
    uint32_t t = ptype(y);
    UW c[256] = {};
    const uint8_t* d = static_cast<const uint8_t*>(pdata(y));
    for (UW i = 0; i < n; i++) c[d[i]]++;
    uint8_t* z = sortresult();
    unsigned start = (dir > 0 ? 0 : 255) ^ (t == ET_INT8 ? 0x80 : 0), step = dir > 0 ? 1 : 255;
    bool fill = n >= 4500;
    for (unsigned i = 0, v = start; i < 256; i++, v = (v + step) & 255) {
        UW k = c[v];
        if (fill || k > 4) {
            std::memset(z, int(v), k);
            z += k;
        } else {
            for (UW j = 0; j < k; j++) *z++ = uint8_t(v);
        }
    }
}

// Small-range counting of a vector of n elements between lo and hi; 0 when
// the range is 2n or more.
template <class T>
int sortsmall(int dir, UW n, T lo, T hi) {
    UW range = UW(int64_t(hi) - int64_t(lo) + 1);
    if (range >= 2 * n) return 0;
    workvector(range);
    T* z = reinterpret_cast<T*>(sortresult());
    int64_t* c = static_cast<int64_t*>(pdata(P(reg(REG_WORK).pocket)));
    std::memset(c, 0, range * sizeof(int64_t));
    const T* d = static_cast<const T*>(pdata(right()));
    for (UW i = 0; i < n; i++) c[d[i] - lo]++;
    for (UW i = 0; i < range; i++) {
        UW v = dir > 0 ? i : range - 1 - i;
        for (int64_t k = c[v]; k > 0; k--) *z++ = T(int64_t(lo) + int64_t(v));
    }
    slotrelease(&reg(REG_WORK).pocket);
    return 1;
}

// Radix passes that move cells of type T (2, 4 or 8 bytes).
template <class T>
void sortradix(int dir) {
    W* y = right();
    UW n = pshape(y)[0];
    uint32_t t = ptype(y);
    int digits[4];
    unsigned flags[4];
    int passes = radixplan(t, sizeof(T), dir, digits, flags);
    workvector(UW(passes) * BUCKETS + (n * sizeof(T) + 7) / 8);
    T* res = reinterpret_cast<T*>(sortresult());
    int64_t* c = static_cast<int64_t*>(pdata(P(reg(REG_WORK).pocket)));
    T* buf = reinterpret_cast<T*>(c + UW(passes) * BUCKETS);
    const T* keys = static_cast<const T*>(pdata(right()));
    bool isfloat = t == ET_FLOAT;
    auto digit = [isfloat](T v, int k) {
        uint64_t x = uint64_t(v);
        if (isfloat) x = floatkey(x);
        return unsigned(x >> (16 * k) & 0xFFFF);
    };
    histograms(c, n, passes, digits, [keys, digit](UW i, int k) { return digit(keys[i], k); });
    const T* prev = keys;
    for (int p = 0; p < passes; p++) {
        T* out = (passes - 1 - p) % 2 ? buf : res;
        int k = digits[p];
        countpass<T>(n, c + UW(p) * BUCKETS, flags[p], [prev](UW i) { return prev[i]; },
                     [digit, k](T v) { return digit(v, k); }, out);
        prev = out;
    }
    slotrelease(&reg(REG_WORK).pocket);
}

// The n int32 cells of the right argument, between lo and hi, ordered by
// their distance from lo (from hi when descending): the top bits of the
// distance spread the cells over up to 2,048 buckets in one pass through
// memory, keeping their order; each bucket, small enough to stay in the
// cache, is then finished by stable passes of up to 11 bits or, when short,
// by insertion.  A cell is the distance (Cell uint32_t) or the distance above
// the cell's index (uint64_t); make(i, d) builds cell i of distance d, emit
// writes a finished cell as a result element, and alloc(words) makes the
// work vector of that many words and the result and returns the result's
// data.  When cells and result elements are alike (the direct sort) the
// buckets are spread in the result itself and finished where they lie, so
// that only one vector of n cells passes through memory besides the
// argument.  The direction is a template argument: no test per cell.
template <int Dir, class Cell, class Out, class Alloc, class Make, class Emit>
void bucketradix(UW n, int32_t lo, int32_t hi, Alloc alloc, Make make, Emit emit) {
    constexpr int KEY = 8 * (sizeof(Cell) - 4);   // the distance's place in a cell
    constexpr bool INPLACE = std::is_same_v<Cell, Out>;
    const uint32_t base = Dir > 0 ? uint32_t(lo) : uint32_t(hi);
    auto dist = [base](uint32_t v) { return Dir > 0 ? v - base : base - v; };
    int width = std::bit_width(uint32_t(hi) - uint32_t(lo));
    int top = std::min(std::clamp(int(std::bit_width(n)) - 11, 1, 11), width);
    int low = width - top, passes = (low + 10) / 11, bits = passes ? (low + passes - 1) / passes : 0;
    const UW T = UW(1) << top, B = UW(1) << bits;
    uint32_t start[2049];
    std::memset(start, 0, sizeof start);
    const uint32_t* keys = static_cast<const uint32_t*>(pdata(right()));
    for (UW i = 0; i < n; i++) start[dist(keys[i]) >> low]++;
    uint32_t most = 0, pos = 0;
    for (UW b = 0; b < T; b++) {
        most = std::max(most, start[b]);
        uint32_t k = start[b];
        start[b] = pos;
        pos += k;
    }
    start[T] = pos;
    // the cells by bucket (unless in the result), then two areas for a bucket's passes
    UW spread = INPLACE ? 0 : n;
    Out* res = alloc(((spread + 2 * UW(most)) * sizeof(Cell) + 7) / 8);
    Cell* work = reinterpret_cast<Cell*>(pdata(P(reg(REG_WORK).pocket)));
    Cell* buf = INPLACE ? reinterpret_cast<Cell*>(res) : work;
    Cell* tmp[2] = {work + spread, work + spread + most};
    keys = static_cast<const uint32_t*>(pdata(right()));
    uint32_t next[2048];
    std::memcpy(next, start, T * sizeof(uint32_t));
    for (UW i = 0; i < n; i++) {
        uint32_t d = dist(keys[i]);
        buf[next[d >> low]++] = make(i, d);
    }
    uint32_t cnt[3 * 2048];
    for (UW b = 0; b < T; b++) {
        UW s = start[b], m = start[b + 1] - s;
        const Cell* src = buf + s;
        Out* z = res + s;
        if (!passes || m < 48) {
            // equal distances keep their order: cells compare distance first
            Cell* w = tmp[0];
            for (UW i = 0; i < m; i++) {
                Cell v = src[i];
                UW j = i;
                for (; j > 0 && w[j - 1] > v; j--) w[j] = w[j - 1];
                w[j] = v;
            }
            for (UW i = 0; i < m; i++) z[i] = emit(w[i]);
            continue;
        }
        std::memset(cnt, 0, UW(passes) * B * sizeof(uint32_t));
        // every pass's digit from one read of the key, and every pass's first
        // positions in one loop; at most three passes, written out, since a
        // loop over them here costs a sixth of the sort
        for (UW i = 0; i < m; i++) {
            uint32_t k = uint32_t(src[i] >> KEY);
            cnt[k & (B - 1)]++;
            if (passes > 1) cnt[B + (k >> bits & (B - 1))]++;
            if (passes > 2) cnt[2 * B + (k >> 2 * bits & (B - 1))]++;
        }
        uint32_t q0 = 0, q1 = 0, q2 = 0;
        for (UW d = 0; d < B; d++) {
            uint32_t k = cnt[d];
            cnt[d] = q0;
            q0 += k;
            if (passes > 1) {
                k = cnt[B + d];
                cnt[B + d] = q1;
                q1 += k;
            }
            if (passes > 2) {
                k = cnt[2 * B + d];
                cnt[2 * B + d] = q2;
                q2 += k;
            }
        }
        if (INPLACE && passes == 1) {
            // the one pass writes where it reads
            std::memcpy(tmp[1], src, m * sizeof(Cell));
            src = tmp[1];
        }
        for (int p = 0; p < passes; p++) {
            uint32_t* h = cnt + UW(p) * B;
            int shift = KEY + p * bits;
            if (p == passes - 1) {
                for (UW i = 0; i < m; i++) {
                    Cell v = src[i];
                    z[h[v >> shift & (B - 1)]++] = emit(v);
                }
            } else {
                Cell* out = tmp[p % 2];
                for (UW i = 0; i < m; i++) {
                    Cell v = src[i];
                    out[h[v >> shift & (B - 1)]++] = v;
                }
                src = out;
            }
        }
    }
    slotrelease(&reg(REG_WORK).pocket);
}

// The direct sort of an int32 vector: the cells are their distances.
template <int Dir>
void sortint32(UW n, int32_t lo, int32_t hi) {
    const uint32_t base = Dir > 0 ? uint32_t(lo) : uint32_t(hi);
    bucketradix<Dir, uint32_t, uint32_t>(
        n, lo, hi,
        [](UW words) {
            // the result first: a result released after the last sort is then
            // carved again from the same, still cached, block
            sortresult();
            workvector(words);
            return static_cast<uint32_t*>(pdata(result()));
        },
        [](UW, uint32_t d) { return d; }, [base](uint32_t d) { return Dir > 0 ? base + d : base - d; });
}

// The grade of an int32 vector with indices of type I, in origin io: each
// cell carries its index below its distance.
template <int Dir, class I>
void gradeint32w(UW n, int32_t lo, int32_t hi, int io) {
    bucketradix<Dir, uint64_t, I>(
        n, lo, hi,
        [n](UW words) {
            setresult(getarray(indextype(sizeof(I)), 1, n));
            workvector(words);
            return static_cast<I*>(pdata(result()));
        },
        [io](UW i, uint32_t d) { return uint64_t(d) << 32 | uint32_t(int64_t(i) + io); },
        [](uint64_t c) { return I(uint32_t(c)); });
}

}  // namespace

int gradeint32(int dir, UW n, unsigned w, bool radix) {
    return gradesmall<int32_t>(ET_INT32, dir, n, w, [&](int32_t lo, int32_t hi) {
        if (!radix || (w != 2 && w != 4)) return 0;
        int io = curio();
        if (dir > 0) {
            if (w == 2) gradeint32w<1, int16_t>(n, lo, hi, io);
            else gradeint32w<1, int32_t>(n, lo, hi, io);
        } else {
            if (w == 2) gradeint32w<-1, int16_t>(n, lo, hi, io);
            else gradeint32w<-1, int32_t>(n, lo, hi, io);
        }
        return 1;
    });
}

int sortcells(int direction) {
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v) || !isarray(P(v))) aplerror(ERR_DOMAIN, 0, 0, "grade", 1120);
    W* y = P(v);
    if (prank(y) == 0) aplerror(ERR_RANK, 0, 0, "grade", 1117);
    UW count = pocketcount(y);
    if (count == 0) {
        pcount(y)++;
        setresult(y);
        return 1;
    }
    uint32_t t = ptype(y);
    if (t == ET_NESTED) aplerror(ERR_DOMAIN, 0, 0, "grade", 1120);
    UW e = count / pshape(y)[0];
    if (t == ET_BOOL) {
        if (e == 1) {
            sortbits(direction);
            return 1;
        }
        if (e % 8) return 0;
    }
    switch (t == ET_BOOL ? e / 8 : e * typeinfo[t].bytes) {
    case 1: sortbytes(direction); return 1;
    case 2:
        if (t == ET_INT16 && prank(y) == 1) {
            int16_t lo, hi;
            rangescan(t, count, pdata(y), &lo, &hi);
            if (sortsmall(direction, count, lo, hi)) return 1;
        }
        sortradix<uint16_t>(direction);
        return 1;
    case 4:
        if (t == ET_INT32 && e == 1 && count < (UW(1) << 32)) {
            int32_t lo, hi;
            rangescan(t, count, pdata(y), &lo, &hi);
            if (prank(y) == 1 && sortsmall(direction, count, lo, hi)) return 1;
            if (direction > 0) sortint32<1>(count, lo, hi);
            else sortint32<-1>(count, lo, hi);
        } else {
            sortradix<uint32_t>(direction);
        }
        return 1;
    case 8: sortradix<uint64_t>(direction); return 1;
    default: return 0;
    }
}
