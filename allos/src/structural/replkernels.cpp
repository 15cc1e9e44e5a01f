// Replicate, compress, expand and where kernels, and the bit repeat.
#include "structural/replkernels.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "kernels/vshuffle.h"
#include "numeric/cpufeat.h"
#include "structural/bitio.h"
#include "structural/bits.h"

#define BMI2 __attribute__((target("bmi2")))

ReplState replstate;

namespace {

constexpr uint64_t ONES = ~uint64_t{0};

// Mask of the first r elements (1..64) of a word, in element order.
inline uint64_t firstbits(UW r) { return r >= 64 ? ONES : ~(ONES >> r); }
// Word i of bit data in element order (element 0 of the word in bit 63).
inline uint64_t bitword(const uint8_t* d, UW i) { return be64(d + 8 * i); }
inline void putword(uint8_t* d, UW i, uint64_t w) { putbe64(d + 8 * i, w); }

// The cnt (1 to 64) bits from bit q of a string of m bits, right-aligned with
// bit q the highest; bits from m on read as 0 and are never fetched.
inline uint64_t getbits(const uint8_t* s, UW q, unsigned cnt, UW m) {
    if (q >= m) return 0;
    uint64_t r = peek64(s, q, (m + 7) / 8) >> (64 - cnt);
    if (q + cnt > m) r &= ~((uint64_t{1} << (q + cnt - m)) - 1);
    return r;
}

// Set len bits from bit at to the value bit.
void setrun(uint8_t* z, UW at, UW len, int bit) {
    if (!len) return;
    uint8_t v = bit ? 0xFF : 0;
    UW b = at / 8;
    unsigned o = at % 8;
    if (o + len <= 8) {
        uint8_t m = uint8_t((0xFFu >> o) & (0xFFu << (8 - o - len)));
        z[b] = uint8_t((z[b] & ~m) | (v & m));
        return;
    }
    if (o) {
        uint8_t m = uint8_t(0xFFu >> o);
        z[b] = uint8_t((z[b] & ~m) | (v & m));
        len -= 8 - o;
        b++;
    }
    std::memset(z + b, v, len / 8);
    b += len / 8;
    if (len % 8) {
        uint8_t m = uint8_t(0xFFu << (8 - len % 8));
        z[b] = uint8_t((z[b] & ~m) | (v & m));
    }
}

// The first position from i below n whose mask bit is want, or n.
UW findbit(const uint8_t* m, UW i, UW n, int want) {
    while (i < n) {
        UW wi = i / 64;
        uint64_t w = bitword(m, wi);
        if (!want) w = ~w;
        w &= ONES >> (i % 64);
        if (w) return std::min<UW>(wi * 64 + UW(__builtin_clzll(w)), n);
        i = (wi + 1) * 64;
    }
    return n;
}

// Move n bits to a position at or before the source within one string.
void bitmove(uint8_t* z, UW doff, const uint8_t* s, UW soff, UW n) {
    if (z != s || soff - doff >= n) return bitcopy(z, doff, s, soff, n);
    if (doff == soff) return;
    UW gap = soff - doff;
    for (UW done = 0; done < n; done += gap) bitcopy(z, doff + done, s, soff + done, std::min(gap, n - done));
}

// ---- general kernels ---------------------------------------------------------------------
inline int64_t leftat(UW e) { return replstate.lv[replstate.one ? 0 : e]; }

// The walk of the general kernels over pre major cells of L left elements:
// put(item, copies, fills) writes the copies of the current item (v > 0) or
// the fills (-v, or one for a 0 under expand); the item, counted in source
// units, steps by one per element when many, else by one per major cell.
template <class Put>
void generalwalk(UW pre, UW L, int expand, int many, Put put) {
    UW src = 0;
    for (UW c = 0; c < pre; c++) {
        UW item = src;
        for (UW e = 0; e < L; e++) {
            int64_t v = leftat(e);
            put(item, v > 0 ? UW(v) : 0, v > 0 ? 0 : v < 0 ? UW(0) - UW(v) : UW(expand));
            if (many && (!expand || v > 0)) item++;
        }
        src = many ? item : src + 1;
    }
}

// Each of n items of Z bytes written K times in a row.
template <UW Z, UW K>
void repeatk(uint8_t* __restrict z, const uint8_t* __restrict s, UW n) {
    for (UW i = 0; i < n; i++)
        for (UW j = 0; j < K; j++) std::memcpy(z + (i * K + j) * Z, s + i * Z, Z);
}

// Byte units (Z of 1 to 16) and byte blocks (Z 0: I bytes).
template <UW Z>
void replunits(uint8_t* z, const uint8_t* s, UW pre, UW L, UW I, int expand, int many, UW total) {
    const UW sz = Z ? Z : I;
    if constexpr (Z != 0) {
        if (replstate.one && replstate.lv[0] > 0) {
            // Every item of the argument k times in a row; fixed loops for
            // the common small counts.
            UW k = UW(replstate.lv[0]), items = total / k;
            switch (k) {
            case 2: return repeatk<Z, 2>(z, s, items);
            case 3: return repeatk<Z, 3>(z, s, items);
            case 4: return repeatk<Z, 4>(z, s, items);
            case 5: return repeatk<Z, 5>(z, s, items);
            case 6: return repeatk<Z, 6>(z, s, items);
            case 7: return repeatk<Z, 7>(z, s, items);
            case 8: return repeatk<Z, 8>(z, s, items);
            case 16: return repeatk<Z, 16>(z, s, items);
            default:
                for (UW i = 0; i < items; i++, s += sz)
                    for (UW j = 0; j < k; j++, z += sz) std::memcpy(z, s, sz);
                return;
            }
        }
    }
    UW at = 0;
    generalwalk(pre, L, expand, many, [&](UW item, UW copies, UW fills) {
        for (UW j = 0; j < copies; j++, at += sz) std::memcpy(z + at, s + item * sz, sz);
        if (fills) replstate.fill(z, at, fills * sz);
        at += fills * sz;
    });
}

// Cells of I bits.
void replcells_bits(uint8_t* z, const uint8_t* s, UW pre, UW L, UW I, int expand, int many, UW) {
    UW at = 0;
    generalwalk(pre, L, expand, many, [&](UW item, UW copies, UW fills) {
        for (UW j = 0; j < copies; j++, at += I) bitcopy(z, at, s, item * I, I);
        if (fills) replstate.fill(z, at, fills * I);
        at += fills * I;
    });
}

// One-bit cells: short repeats of one count by the bit repeat, otherwise each
// run of equal bits written whole.
void replbits(uint8_t* z, const uint8_t* s, UW pre, UW L, UW, int expand, int many, UW) {
    if (replstate.one && UW(replstate.lv[0]) <= 32) return bitrepeat(z, s, pre * L, UW(replstate.lv[0]));
    UW at = 0;
    generalwalk(pre, L, expand, many, [&](UW item, UW copies, UW fills) {
        setrun(z, at, copies, bitat(s, item));
        setrun(z, at + copies, fills, 0);
        at += copies + fills;
    });
}

// ---- compress -------------------------------------------------------------------------------
// Units of Z bytes: per mask byte, one store per bit and the output advancing
// by the bit, up to the byte's last 1 (so no store lands past the result).
template <UW Z>
void compressunits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW) {
    uint8_t* out = z;
    UW full = n / 8, rest = n % 8;
    for (UW c = 0; c < pre; c++) {
        const uint8_t* cell = s + c * n * Z;
        for (UW g = 0; g <= full; g++) {
            unsigned m = g < full ? mask[g] : rest ? mask[g] & (0xFFu << (8 - rest)) & 0xFF : 0;
            if (!m) continue;
            unsigned lim = 8 - unsigned(__builtin_ctz(m));
            const uint8_t* it = cell + 8 * g * Z;
            for (unsigned b = 0; b < lim; b++) {
                std::memcpy(out, it + b * Z, Z);
                out += Z * ((m >> (7 - b)) & 1);
            }
        }
    }
}

// The period of the repeated mask for bit cells, in bits: c copies of the
// n-bit mask, c = min(pre, 64 / gcd(n, 64)).
UW maskperiod(UW pre, UW n) {
    UW g = UW(1) << std::min(__builtin_ctzll(n | 64), 6);
    return std::min(pre, 64 / g) * n;
}

// Appends bit groups to an output of 64-bit words.
struct BitOut {
    uint8_t* z;
    UW w = 0;
    uint64_t acc = 0;
    unsigned have = 0;
    void put(uint64_t v, unsigned cnt) {
        if (!cnt) return;
        if (have + cnt < 64) {
            acc = acc << cnt | v;
            have += cnt;
            return;
        }
        unsigned r = have + cnt - 64;
        uint64_t word = (have ? acc << (64 - have) : 0) | (v >> r);
        putword(z, w++, word);
        acc = r ? v & ((uint64_t{1} << r) - 1) : 0;
        have = r;
    }
    void end() {
        if (have) putword(z, w, acc << (64 - have));
    }
};

inline BMI2 uint64_t pext_hw(uint64_t v, uint64_t m) { return _pext_u64(v, m); }
inline BMI2 uint64_t pdep_hw(uint64_t v, uint64_t m) { return _pdep_u64(v, m); }
uint64_t pext_soft(uint64_t v, uint64_t m) {
    uint64_t r = 0;
    while (m) {
        int p = 63 - __builtin_clzll(m);
        r = r << 1 | (v >> p & 1);
        m &= ~(uint64_t{1} << p);
    }
    return r;
}
uint64_t pdep_soft(uint64_t v, uint64_t m) {
    uint64_t r = 0;
    for (uint64_t b = 1; m; b <<= 1) {
        uint64_t low = m & (0 - m);
        if (v & b) r |= low;
        m ^= low;
    }
    return r;
}
struct Hw {
    static BMI2 uint64_t ext(uint64_t v, uint64_t m) { return pext_hw(v, m); }
    static BMI2 uint64_t dep(uint64_t v, uint64_t m) { return pdep_hw(v, m); }
};
struct Soft {
    static uint64_t ext(uint64_t v, uint64_t m) { return pext_soft(v, m); }
    static uint64_t dep(uint64_t v, uint64_t m) { return pdep_soft(v, m); }
};

// Bit cells: the pre cells follow each other bit by bit; each source word is
// matched with the word of the repeated mask and its selected bits extracted.
template <class X>
void compressbits_body(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n) {
    UW total = pre * n, nw = (total + 63) / 64, period = maskperiod(pre, n);
    UW per = period % 64 == 0 ? period / 64 : nw;
    BitOut out{z};
    for (UW i = 0; i < nw; i++) {
        uint64_t mk = bitword(mask, i % per);
        if (i == nw - 1) mk &= firstbits(total - 64 * i);
        if (mk) out.put(X::ext(bitword(s, i), mk), unsigned(__builtin_popcountll(mk)));
    }
    out.end();
}
BMI2 void compressbits_pext(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW) {
    compressbits_body<Hw>(z, s, mask, pre, n);
}
void compressbits_soft(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW) {
    compressbits_body<Soft>(z, s, mask, pre, n);
}
void compressbits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW I) {
    (has_bmi2() ? compressbits_pext : compressbits_soft)(z, s, mask, pre, n, I);
}

// ---- expand ----------------------------------------------------------------------------------
// Units and blocks (Z 0: I bytes): n not 1.
template <UW Z>
void expandunits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW pos, UW I) {
    const UW sz = Z ? Z : I;
    UW at = 0;
    for (UW c = 0; c < pre; c++) {
        UW kept = 0, i = 0;
        for (; i < L && kept < pos; i++) {
            if (bitat(mask, i)) {
                std::memcpy(z + at, s, sz);
                s += sz;
                kept++;
            } else {
                replstate.fill(z, at, sz);
            }
            at += sz;
        }
        replstate.fill(z, at, (L - i) * sz);
        at += (L - i) * sz;
    }
}

// Runs of ones copied and runs of zeros filled whole, in bytes or bits.
template <bool Bits>
void expandruns_body(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW pos, UW I) {
    UW at = 0, sp = 0;
    for (UW c = 0; c < pre; c++) {
        UW i = 0, kept = 0;
        while (i < L) {
            UW a = kept < pos ? findbit(mask, i, L, 1) : L;
            replstate.fill(z, at, (a - i) * I);
            at += (a - i) * I;
            if (a == L) break;
            UW b = findbit(mask, a, L, 0);
            if (Bits) bitcopy(z, at, s, sp, (b - a) * I);
            else std::memcpy(z + at, s + sp, (b - a) * I);
            at += (b - a) * I;
            sp += (b - a) * I;
            kept += b - a;
            i = b;
        }
    }
}
void expandruns(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW pos, UW I) {
    expandruns_body<false>(z, s, mask, pre, L, pos, I);
}
void expandruns_bits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW pos, UW I) {
    expandruns_body<true>(z, s, mask, pre, L, pos, I);
}

// Bit cells: each result word takes as many source bits as its mask word has
// ones and deposits them at the ones.
template <class X>
void expandbits_body(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L) {
    UW total = pre * L, nw = (total + 63) / 64, period = maskperiod(pre, L);
    UW per = period % 64 == 0 ? period / 64 : nw;
    UW sp = 0, sbits = pre * replstate.pos;
    for (UW i = 0; i < nw; i++) {
        uint64_t mk = bitword(mask, i % per);
        if (i == nw - 1) mk &= firstbits(total - 64 * i);
        unsigned cnt = unsigned(__builtin_popcountll(mk));
        uint64_t v = cnt ? getbits(s, sp, cnt, sbits) : 0;
        sp += cnt;
        putword(z, i, cnt ? X::dep(v, mk) : 0);
    }
}
BMI2 void expandbits_pdep(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW, UW) {
    expandbits_body<Hw>(z, s, mask, pre, L);
}
void expandbits_soft(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW, UW) {
    expandbits_body<Soft>(z, s, mask, pre, L);
}
void expandbits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW pos, UW I) {
    (has_bmi2() ? expandbits_pdep : expandbits_soft)(z, s, mask, pre, L, pos, I);
}

// n = 1: each cell's one item for a 1, a fill for a 0.
template <UW Z>
void expandone_units(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW, UW I) {
    const UW sz = Z ? Z : I;
    UW at = 0;
    for (UW c = 0; c < pre; c++, s += sz)
        for (UW i = 0; i < L; i++, at += sz) {
            if (bitat(mask, i)) std::memcpy(z + at, s, sz);
            else replstate.fill(z, at, sz);
        }
}
void expandone_bits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW, UW I) {
    UW at = 0;
    for (UW c = 0; c < pre; c++)
        for (UW i = 0; i < L; i++, at += I) {
            if (bitat(mask, i)) bitcopy(z, at, s, c * I, I);
            else replstate.fill(z, at, I);
        }
}
void expandone_bit(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW L, UW, UW) {
    for (UW c = 0; c < pre; c++) {
        if (bitat(s, c)) bitcopy(z, c * L, mask, 0, L);
        else setrun(z, c * L, L, 0);
    }
}

// ---- where -----------------------------------------------------------------------------------
template <class T>
void wheredense(void* zv, const uint8_t* mask, UW e, UW, UW origin) {
    T* z = static_cast<T*>(zv);
    UW full = e / 8, rest = e % 8;
    for (UW g = 0; g <= full; g++) {
        unsigned m = g < full ? mask[g] : rest ? mask[g] & (0xFFu << (8 - rest)) & 0xFF : 0;
        if (!m) continue;
        unsigned lim = 8 - unsigned(__builtin_ctz(m));
        for (unsigned b = 0; b < lim; b++) {
            *z = T(origin + 8 * g + b);
            z += (m >> (7 - b)) & 1;
        }
    }
}
template <class T>
void wheresparse(void* zv, const uint8_t* mask, UW e, UW f, UW origin) {
    T* z = static_cast<T*>(zv);
    T* end = z + f;
    for (UW i = 0; z < end; i++) {
        uint64_t w = bitword(mask, i);
        if (i == (e - 1) / 64) w &= firstbits(e - 64 * i);
        while (w && z < end) {
            unsigned p = unsigned(__builtin_clzll(w));
            *z++ = T(origin + 64 * i + p);
            w &= ~(uint64_t{1} << (63 - p));
        }
    }
}
template <class T>
void whereruns(void* zv, const uint8_t* mask, UW e, UW f, UW origin) {
    T* z = static_cast<T*>(zv);
    T* end = z + f;
    for (UW i = 0; z < end;) {
        UW a = findbit(mask, i, e, 1), b = findbit(mask, a, e, 0);
        for (UW p = a; p < b; p++) *z++ = T(origin + p);
        i = b;
    }
}

// ---- the byte-shuffle members ------------------------------------------------------------
void compress8_shuffle(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW) {
    compress8_ssse3(z, s, mask, pre, n);
}
void compress16_shuffle(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW) {
    compress16_ssse3(z, s, mask, pre, n);
}
void where8_shuffle(void* z, const uint8_t* mask, UW e, UW, UW origin) {
    where8_ssse3(static_cast<uint8_t*>(z), mask, e, origin);
}
void where16_shuffle(void* z, const uint8_t* mask, UW e, UW, UW origin) {
    where16_ssse3(static_cast<uint8_t*>(z), mask, e, origin);
}

}  // namespace

// ---- fill writers ---------------------------------------------------------------------------------
void fillnone(uint8_t*, UW, UW) {}
void fillbits(uint8_t* z, UW at, UW amount) { setrun(z, at, amount, 0); }
void fillbyte(uint8_t* z, UW at, UW amount) { std::memset(z + at, replstate.fillel[0], amount); }
void fillpattern(uint8_t* z, UW at, UW amount) {
    uint8_t pat[16];
    for (UW i = 0; i < 16; i++) pat[i] = replstate.fillel[i % replstate.fillsize];
    UW i = 0;
    for (; i + 16 <= amount; i += 16) std::memcpy(z + at + i, pat, 16);
    std::memcpy(z + at + i, pat, amount - i);
}

// ---- runs -----------------------------------------------------------------------------------------
template <bool Bits>
void compressruns_body(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW I) {
    UW out = 0;
    for (UW c = 0; c < pre; c++) {
        UW base = c * n * I, kept = 0;
        for (UW i = 0; kept < replstate.pos;) {
            UW a = findbit(mask, i, n, 1), b = findbit(mask, a, n, 0);
            if (Bits) bitmove(z, out, s, base + a * I, (b - a) * I);
            else std::memmove(z + out, s + base + a * I, (b - a) * I);
            out += (b - a) * I;
            kept += b - a;
            i = b;
        }
    }
}
void compressruns(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW I) {
    compressruns_body<false>(z, s, mask, pre, n, I);
}
void compressruns_bits(uint8_t* z, const uint8_t* s, const uint8_t* mask, UW pre, UW n, UW I) {
    compressruns_body<true>(z, s, mask, pre, n, I);
}

// ---- bit repeat -----------------------------------------------------------------------------------
// Result word o starts at element 64o, inside the run of source bit q = 64o
// div k.  The runs' lowest bits fall on the positions congruent to
// (64 + 64o mod k) mod k; a deposit of the next source bits there, times
// 2^k - 1, draws the runs (the top one cut by the word's edge), and the bits
// below the lowest such position belong to the run that goes on into the next
// word.
template <class X>
void bitrepeat_body(uint8_t* z, const uint8_t* src, UW m, UW k) {
    uint64_t dmask = 0;
    for (UW p = 0; p < 64; p += k) dmask |= uint64_t{1} << p;
    uint64_t spread = (uint64_t{1} << k) - 1;
    UW nw = (m * k + 63) / 64;
    for (UW o = 0; o < nw; o++) {
        UW q = 64 * o / k, low = (64 + 64 * o % k) % k;
        uint64_t mk = dmask << low;
        unsigned cnt = unsigned(__builtin_popcountll(mk));
        uint64_t word = X::dep(getbits(src, q, cnt, m), mk) * spread;
        if (low && getbits(src, q + cnt, 1, m)) word |= (uint64_t{1} << low) - 1;
        putword(z, o, word);
    }
}
BMI2 void bitrepeat_pdep(uint8_t* z, const uint8_t* src, UW m, UW k) { bitrepeat_body<Hw>(z, src, m, k); }
void bitrepeat_shift(uint8_t* z, const uint8_t* src, UW m, UW k) { bitrepeat_body<Soft>(z, src, m, k); }

void bitrepeat(uint8_t* z, const uint8_t* src, UW m, UW k) {
    if (k == 0 || m == 0) return;
    if (k == 1) return bitcopy(z, 0, src, 0, m);
    if (k <= 32) return (has_bmi2() ? bitrepeat_pdep : bitrepeat_shift)(z, src, m, k);
    for (UW i = 0; i < m; i++) setrun(z, i * k, k, bitat(src, i));
}

// ---- tables -----------------------------------------------------------------------------------------
const GeneralKernel replgeneral[8] = {replbits, replcells_bits, replunits<0>, replunits<1>,
                                      replunits<2>, replunits<4>, replunits<8>, replunits<16>};
const ExpandKernel replexpand[8] = {expandbits, expandruns_bits, expandruns, expandunits<1>,
                                    expandunits<2>, expandunits<4>, expandunits<8>, expandunits<16>};
const ExpandKernel replexpandone[8] = {expandone_bit, expandone_bits, expandone_units<0>, expandone_units<1>,
                                       expandone_units<2>, expandone_units<4>, expandone_units<8>,
                                       expandone_units<16>};

const CompressWhereTable compresswhere_plain = {
    {compressbits, compressruns_bits, compressruns, compressunits<1>, compressunits<2>, compressunits<4>,
     compressunits<8>, compressunits<16>},
    {{wheredense<int8_t>, wheredense<int16_t>, wheredense<int32_t>, wheredense<double>},
     {wheresparse<int8_t>, wheresparse<int16_t>, wheresparse<int32_t>, wheresparse<double>},
     {whereruns<int8_t>, whereruns<int16_t>, whereruns<int32_t>, whereruns<double>}}};
CompressWhereTable compresswhere = compresswhere_plain;

void replkernels_init() {
    compresswhere = compresswhere_plain;
    if (!has_ssse3()) return;
    compresswhere.compress[3] = compress8_shuffle;
    compresswhere.compress[4] = compress16_shuffle;
    compresswhere.where[0][0] = where8_shuffle;
    compresswhere.where[0][1] = where16_shuffle;
}
