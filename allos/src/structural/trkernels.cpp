// The transpose kernels and their drivers.
#include "structural/trkernels.h"

#include <immintrin.h>

#include <cstring>

#include "memory/memory.h"
#include "structural/bitio.h"
#include "structural/bits.h"
#include "wsimage/tp_select.h"

namespace {

struct Item16 {
    uint64_t a, b;
};

// ---- general, in-place and diagonal kernels of the item classes --------------------------------

template <class T>
void trgen(TrDest* d, const uint8_t* src, UW, UW start, UW end, UW ostep, UW span, UW istep) {
    T* o = reinterpret_cast<T*>(d->p);
    const T* s = reinterpret_cast<const T*>(src);
    for (UW a = start; a < end; a += ostep)
        for (UW i = a, e = a + span; i < e; i += istep) *o++ = s[i];
    d->p = reinterpret_cast<uint8_t*>(o);
}

// The same walk for a large result of 4- or 8-byte items, its stores past the
// caches: the result is written in order, so whole lines reach memory without
// first being read in, and it would not stay in the caches anyway.  Two
// result rows at a time, whose sources lie side by side in a transposed matrix.
template <class T>
inline void streamput(T* o, T v) {
    if constexpr (sizeof(T) == 8) _mm_stream_si64(reinterpret_cast<long long*>(o), static_cast<long long>(v));
    else _mm_stream_si32(reinterpret_cast<int*>(o), static_cast<int>(v));
}
template <class T>
void trstream(TrDest* d, const uint8_t* src, UW, UW start, UW end, UW ostep, UW span, UW istep) {
    T* o = reinterpret_cast<T*>(d->p);
    const T* s = reinterpret_cast<const T*>(src);
    UW n = (span + istep - 1) / istep, a = start;
    for (; a + ostep < end; a += 2 * ostep, o += 2 * n)
        for (UW i = a, k = 0; k < n; i += istep, k++) {
            streamput(o + k, s[i]);
            streamput(o + n + k, s[i + ostep]);
        }
    for (; a < end; a += ostep)
        for (UW i = a, e = a + span; i < e; i += istep) streamput(o++, s[i]);
    _mm_sfence();
    d->p = reinterpret_cast<uint8_t*>(o);
}

template <class T>
void trdiag(TrDest* d, const uint8_t* src, UW, UW start, UW end, UW step, UW, UW) {
    T* o = reinterpret_cast<T*>(d->p);
    const T* s = reinterpret_cast<const T*>(src);
    for (UW i = start; i < end; i += step) *o++ = s[i];
    d->p = reinterpret_cast<uint8_t*>(o);
}

// The in-place walk: the destination runs through the data in result order;
// the piece that belongs there is swapped in when its source lies before it.
// Along a run the sources grow at least as fast as the destinations, so once
// a source reaches its destination the rest of the run is already in place
// (for a permutation that is its own inverse and keeps every length).
template <class Swap>
inline void swapwalk(UW* dpos, UW start, UW end, UW ostep, UW span, UW istep, UW piece, Swap swap) {
    UW dp = *dpos;
    for (UW a = start; a < end; a += ostep)
        for (UW i = a, e = a + span; i < e; i += istep, dp += piece) {
            if (i >= dp) {
                dp += (e - i + istep - 1) / istep * piece;
                break;
            }
            swap(i, dp);
        }
    *dpos = dp;
}

template <class T>
void trswap(TrDest* d, const uint8_t* src, UW, UW start, UW end, UW ostep, UW span, UW istep) {
    T* base = reinterpret_cast<T*>(const_cast<uint8_t*>(src));
    UW dp = UW(reinterpret_cast<T*>(d->p) - base);
    swapwalk(&dp, start, end, ostep, span, istep, 1, [base](UW i, UW j) {
        T t = base[i];
        base[i] = base[j];
        base[j] = t;
    });
    d->p = reinterpret_cast<uint8_t*>(base + dp);
}

// ---- byte runs ------------------------------------------------------------------------------------

void trgen_bytes(TrDest* d, const uint8_t* src, UW unit, UW start, UW end, UW ostep, UW span, UW istep) {
    uint8_t* o = d->p;
    for (UW a = start; a < end; a += ostep)
        for (UW i = a, e = a + span; i < e; i += istep, o += unit) std::memcpy(o, src + i, unit);
    d->p = o;
}

void trdiag_bytes(TrDest* d, const uint8_t* src, UW unit, UW start, UW end, UW step, UW, UW) {
    trgen_bytes(d, src, unit, start, start + 1, 1, end - start, step);
}

void trswap_bytes(TrDest* d, const uint8_t* src, UW unit, UW start, UW end, UW ostep, UW span, UW istep) {
    uint8_t* base = const_cast<uint8_t*>(src);
    UW dp = UW(d->p - base);
    swapwalk(&dp, start, end, ostep, span, istep, unit, [base, unit](UW i, UW j) { swapbytes(base + i, base + j, unit); });
    d->p = base + dp;
}

// ---- single bits and bit runs ----------------------------------------------------------------------

// Appends the bits at the positions that visit() offers, 64 at a time.
template <class Visit>
inline void putbits(TrDest* d, Visit visit) {
    BitOut out(d->p, d->bit);
    uint64_t w = 0;
    unsigned k = 0;
    visit([&](unsigned b) {
        w = w << 1 | b;
        if (++k == 64) {
            out.put(w, 64);
            w = 0;
            k = 0;
        }
    });
    if (k) out.put(w, k);
    out.done(&d->p, &d->bit);
}

void trgen_bit(TrDest* d, const uint8_t* src, UW, UW start, UW end, UW ostep, UW span, UW istep) {
    putbits(d, [&](auto put) {
        for (UW a = start; a < end; a += ostep)
            for (UW i = a, e = a + span; i < e; i += istep) put(bitat(src, i));
    });
}

void trdiag_bit(TrDest* d, const uint8_t* src, UW, UW start, UW end, UW step, UW, UW) {
    putbits(d, [&](auto put) {
        for (UW i = start; i < end; i += step) put(bitat(src, i));
    });
}

inline void advancebits(TrDest* d, UW n) {
    UW b = d->bit + n;
    d->p += b / 8;
    d->bit = unsigned(b % 8);
}

void trgen_bitrun(TrDest* d, const uint8_t* src, UW unit, UW start, UW end, UW ostep, UW span, UW istep) {
    for (UW a = start; a < end; a += ostep)
        for (UW i = a, e = a + span; i < e; i += istep) {
            bitcopy(d->p, d->bit, src, i, unit);
            advancebits(d, unit);
        }
}

void trdiag_bitrun(TrDest* d, const uint8_t* src, UW unit, UW start, UW end, UW step, UW, UW) {
    trgen_bitrun(d, src, unit, start, start + 1, 1, end - start, step);
}

void trswap_bitrun(TrDest* d, const uint8_t* src, UW unit, UW start, UW end, UW ostep, UW span, UW istep) {
    uint8_t* base = const_cast<uint8_t*>(src);
    UW dp = UW(d->p - base) * 8 + d->bit;
    swapwalk(&dp, start, end, ostep, span, istep, unit, [base, unit](UW i, UW j) { swapbits(base, i, j, unit); });
    d->p = base + dp / 8;
    d->bit = unsigned(dp % 8);
}

// ---- bit-matrix kernels: 8 x 8 blocks ---------------------------------------------------------

// Three rounds of interleaving the word's halves: each round rotates the six
// bits of a bit's position by one, three rounds exchange row and column.
__attribute__((target("bmi2"))) inline uint64_t blockpdep(uint64_t x) {
    for (int i = 0; i < 3; i++)
        x = _pdep_u64(x, 0x5555555555555555ULL) | _pdep_u64(x >> 32, 0xAAAAAAAAAAAAAAAAULL);
    return x;
}
inline uint64_t blockmask(uint64_t x) {
    uint64_t t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ULL;
    x ^= t ^ (t << 28);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCULL;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAULL;
    return x ^ t ^ (t << 7);
}

struct BlockPdep {
    __attribute__((target("bmi2"))) static uint64_t tr(uint64_t x) { return blockpdep(x); }
};
struct BlockMask {
    static uint64_t tr(uint64_t x) { return blockmask(x); }
};

// k (1..8) rows of a byte column, rb bytes apart, the first in the high byte.
inline uint64_t loadblock(const uint8_t* s, UW rb, unsigned k) {
    uint64_t x = 0;
    for (unsigned r = 0; r < k; r++) x |= uint64_t(s[r * rb]) << (56 - 8 * r);
    return x;
}
inline void storeblock(uint8_t* s, UW rb, uint64_t x) {
    for (unsigned r = 0; r < 8; r++) s[r * rb] = uint8_t(x >> (56 - 8 * r));
}

// The 8 blocks of 8 rows x 64 columns (rows rb bytes apart): an 8 x 8 byte
// transposition gathers each byte column, the block of byte column b in
// blocks[b] with the first row in the high byte.
inline void loadblocks8(const uint8_t* s, UW rb, uint64_t blocks[8]) {
    __m128i r[8];
    for (int i = 0; i < 8; i++) r[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i * rb));
    __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]), a1 = _mm_unpacklo_epi8(r[2], r[3]);
    __m128i a2 = _mm_unpacklo_epi8(r[4], r[5]), a3 = _mm_unpacklo_epi8(r[6], r[7]);
    __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
    __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
    __m128i c[4] = {_mm_unpacklo_epi32(b0, b2), _mm_unpackhi_epi32(b0, b2), _mm_unpacklo_epi32(b1, b3),
                    _mm_unpackhi_epi32(b1, b3)};
    for (int i = 0; i < 4; i++) {
        blocks[2 * i] = __builtin_bswap64(uint64_t(_mm_cvtsi128_si64(c[i])));
        blocks[2 * i + 1] = __builtin_bswap64(uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(c[i], c[i]))));
    }
}

// h rows of w bits (w a multiple of 8), from a byte boundary to a byte
// boundary.  Case 0 (h a multiple of 8) goes by tiles of 64 x 64 bits, so
// that each result row takes 8 bytes at once; then whole groups of 8 rows are
// read 8 byte columns at a time, and the rest block by block.  Case 0 stores
// whole bytes; the other cases store each block row's first k bits where the
// result row lies in its byte.
template <class B, int CASE>
inline __attribute__((always_inline)) void bitmatbody(TrDest* d, const uint8_t* src, UW start, UW total, UW w) {
    const uint8_t* s = src + start / 8;
    uint8_t* o = d->p;
    UW rb = w / 8, h = total / w;
    auto store = [&](uint64_t x, UW c, UW g, unsigned k) {
        for (unsigned j = 0; j < 8; j++) {
            uint8_t v = uint8_t(x >> (56 - 8 * j));
            UW at = (8 * c + j) * h + g;
            if (CASE == 0)
                o[at / 8] = v;
            else
                writebits(o, at, k, v >> (8 - k));
        }
    };
    UW wide = rb / 8 * 8, tiled = CASE == 0 ? h / 64 * 64 : 0;
    for (UW c = 0; c < wide; c += 8)
        for (UW g = 0; g < tiled; g += 64) {
            uint64_t t[8][8];
            for (unsigned q = 0; q < 8; q++) {
                loadblocks8(s + (g + 8 * q) * rb + c, rb, t[q]);
                for (unsigned b = 0; b < 8; b++) t[q][b] = B::tr(t[q][b]);
            }
            for (unsigned b = 0; b < 8; b++) {
                uint8_t col[64];
                uint64_t rows[8];
                for (unsigned q = 0; q < 8; q++) putbe64(col + 8 * q, t[q][b]);
                loadblocks8(col, 8, rows);
                for (unsigned j = 0; j < 8; j++) putbe64(o + ((8 * (c + b) + j) * h + g) / 8, rows[j]);
            }
        }
    for (UW g = tiled; g + 8 <= h; g += 8)
        for (UW c = 0; c < wide; c += 8) {
            uint64_t blocks[8];
            loadblocks8(s + g * rb + c, rb, blocks);
            for (unsigned b = 0; b < 8; b++) store(B::tr(blocks[b]), c + b, g, 8);
        }
    for (UW c = 0; c < rb; c++)
        for (UW g = c < wide ? h / 8 * 8 : 0; g < h; g += 8) {
            unsigned k = h - g < 8 ? unsigned(h - g) : 8;
            store(B::tr(loadblock(s + g * rb + c, rb, k)), c, g, k);
        }
    d->p = o + total / 8;
}

// A square matrix of a multiple of 8 in place: each block above the diagonal
// and its mirror are transposed and exchanged; diagonal blocks stay put.
template <class B>
inline __attribute__((always_inline)) void bitmatsqbody(TrDest* d, const uint8_t* src, UW start, UW total, UW w) {
    uint8_t* s = const_cast<uint8_t*>(src) + start / 8;
    UW rb = w / 8;
    for (UW i = 0; i < rb; i++)
        for (UW j = i; j < rb; j++) {
            uint8_t* x = s + 8 * i * rb + j;
            uint8_t* y = s + 8 * j * rb + i;
            uint64_t a = B::tr(loadblock(x, rb, 8)), b = B::tr(loadblock(y, rb, 8));
            storeblock(y, rb, a);
            storeblock(x, rb, b);
        }
    d->p = s + total / 8;
}

#define BITMAT(name, body, tgt)                                                                          \
    tgt void name(TrDest* d, const uint8_t* src, UW, UW start, UW, UW, UW total, UW w) { body(d, src, start, total, w); }
#define PDEP __attribute__((target("bmi2")))
BITMAT(bitmat8_pdep, (bitmatbody<BlockPdep, 0>), PDEP)
BITMAT(bitmatodd_pdep, (bitmatbody<BlockPdep, 1>), PDEP)
BITMAT(bitmat2_pdep, (bitmatbody<BlockPdep, 2>), PDEP)
BITMAT(bitmat4_pdep, (bitmatbody<BlockPdep, 3>), PDEP)
BITMAT(bitmatsq_pdep, bitmatsqbody<BlockPdep>, PDEP)
BITMAT(bitmat8_mask, (bitmatbody<BlockMask, 0>), )
BITMAT(bitmatodd_mask, (bitmatbody<BlockMask, 1>), )
BITMAT(bitmat2_mask, (bitmatbody<BlockMask, 2>), )
BITMAT(bitmat4_mask, (bitmatbody<BlockMask, 3>), )
BITMAT(bitmatsq_mask, bitmatsqbody<BlockMask>, )

// ---- small bit-matrix kernels --------------------------------------------------------------------

// Gather every n-th bit (bit t of the result from bit t n) and its inverse,
// with the deposit instructions or with the prepared rounds.
struct DepBmi2 {
    __attribute__((target("bmi2"))) static uint64_t gather(uint64_t x) { return _pext_u64(x, tpmasks.deposit); }
    __attribute__((target("bmi2"))) static uint64_t spread(uint64_t x) { return _pdep_u64(x, tpmasks.deposit); }
};
struct DepSoft {
    static uint64_t gather(uint64_t x) { return tp_gather(x); }
    static uint64_t spread(uint64_t x) { return tp_spread(x); }
};

// Tall (rows h exceed columns w, w < 16 or h w <= 64): each result row is one
// source column, gathered c rows at a time from a 64-bit window that starts at
// the column's bit (c = ceil(64 / w), so the c bits lie within the window).
// A whole matrix of 64 bits or less is read once, which also serves in place.
template <class Dep, bool WORD>
inline __attribute__((always_inline)) void smalltall(TrDest* d, const uint8_t* src, UW start, UW total, UW w) {
    UW h = total / w, lim = (start + total + 7) / 8;
    unsigned c = tpmasks.c, top = unsigned(63 - (c - 1) * w);
    uint64_t whole = WORD ? peek64(src, start, lim) : 0;
    BitOut out(d->p, d->bit);
    for (UW j = 0; j < w; j++)
        for (UW r = 0; r < h; r += c) {
            uint64_t v = WORD ? whole << j : peek64(src, start + r * w + j, lim);
            unsigned k = h - r < c ? unsigned(h - r) : c;
            out.put(Dep::gather(v >> top) >> (c - k), k);
        }
    out.done(&d->p, &d->bit);
}

// Wide (rows h at most the columns, h < 16 or h w <= 64): g = 64 div h result
// rows at a time; each source row's g bits are spread h places apart.
template <class Dep, bool WORD>
inline __attribute__((always_inline)) void smallwide(TrDest* d, const uint8_t* src, UW start, UW total, UW w) {
    UW h = total / w, lim = (start + total + 7) / 8;
    UW g = WORD ? w : 64 / h;
    uint64_t whole = WORD ? peek64(src, start, lim) : 0;
    BitOut out(d->p, d->bit);
    for (UW j = 0; j < w; j += g) {
        unsigned k = w - j < g ? unsigned(w - j) : unsigned(g);
        uint64_t acc = 0;
        for (UW i = 0; i < h; i++) {
            uint64_t v = WORD ? whole << (i * w + j) : peek64(src, start + i * w + j, lim);
            acc |= Dep::spread(v >> (64 - k)) << (h - 1 - i);
        }
        out.put(acc, unsigned(k * h));
    }
    out.done(&d->p, &d->bit);
}

#define SMALL(name, body, tgt)                                                                          \
    tgt void name(TrDest* d, const uint8_t* src, UW, UW start, UW, UW, UW total, UW w) { body(d, src, start, total, w); }
SMALL(bitthinwide_mask, (smallwide<DepSoft, false>), )
SMALL(bitwordwide_mask, (smallwide<DepSoft, true>), )
SMALL(bitthintall_mask, (smalltall<DepSoft, false>), )
SMALL(bitwordtall_mask, (smalltall<DepSoft, true>), )
SMALL(bitthinwide_bmi2, (smallwide<DepBmi2, false>), PDEP)
SMALL(bitwordwide_bmi2, (smallwide<DepBmi2, true>), PDEP)
SMALL(bitthintall_bmi2, (smalltall<DepBmi2, false>), PDEP)
SMALL(bitwordtall_bmi2, (smalltall<DepBmi2, true>), PDEP)

}  // namespace

uint64_t bitblock_pdep(uint64_t x) { return BlockPdep::tr(x); }
uint64_t bitblock_mask(uint64_t x) { return blockmask(x); }

const TrKernel transposekernels[48] = {
    bitmat8_pdep, nullptr, bitmat8_mask,
    bitmatodd_pdep, nullptr, bitmatodd_mask,
    bitmat2_pdep, nullptr, bitmat2_mask,
    bitmat4_pdep, nullptr, bitmat4_mask,
    bitmatsq_pdep, nullptr, bitmatsq_mask,
    nullptr,
    trgen_bit, trgen_bitrun, trgen_bytes, trgen<uint8_t>, trgen<uint16_t>, trgen<uint32_t>, trgen<uint64_t>, trgen<Item16>,
    nullptr, trswap_bitrun, trswap_bytes, trswap<uint8_t>, trswap<uint16_t>, trswap<uint32_t>, trswap<uint64_t>, trswap<Item16>,
    trdiag_bit, trdiag_bitrun, trdiag_bytes, trdiag<uint8_t>, trdiag<uint16_t>, trdiag<uint32_t>, trdiag<uint64_t>, trdiag<Item16>,
    bitthinwide_mask, bitwordwide_mask, bitthintall_mask, bitwordtall_mask,
    bitthinwide_bmi2, bitwordwide_bmi2, bitthintall_bmi2, bitwordtall_bmi2,
};

TrPiece trpiece(uint32_t e, UW block) {
    if (block == 1) return {int(e), 1};
    UW bits = block << e;
    if (bits % 8) return {1, bits};
    UW bytes = bits / 8;
    if (bytes <= 16 && (bytes & (bytes - 1)) == 0) return {__builtin_ctzll(bytes) + 3, 1};
    return {2, bytes};
}

// Axes are taken in pairs from the last; the innermost pair is one kernel call
// per combination of the outer positions, each further pair a loop level.
static void walkpairs(TrKernel k, TrDest* d, const uint8_t* src, UW unit, const UW* step, int m, const UW* len, UW o) {
    if (m == 2) {
        k(d, src, unit, o, o + len[0] * step[0], step[0], len[1] * step[1], step[1]);
        return;
    }
    for (UW x = 0; x < len[0] * step[0]; x += step[0])
        for (UW y = 0; y < len[1] * step[1]; y += step[1]) walkpairs(k, d, src, unit, step + 2, m - 2, len + 2, o + x + y);
}

void transposewalk(TrKernel k, TrDest* d, const uint8_t* src, UW unit, const UW* step, int m, const UW* len) {
    if (m % 2) {
        for (UW x = 0; x < len[0] * step[0]; x += step[0]) walkpairs(k, d, src, unit, step + 1, m - 1, len + 1, x);
        return;
    }
    walkpairs(k, d, src, unit, step, m, len, 0);
}

void transpose2d(UW rows, UW cols, int cls, bool inplace) {
    uint8_t* z = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    const uint8_t* s = inplace ? z : static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    TrKernel k = cls == 0 ? tp_select(rows, cols, inplace) : transposekernels[(inplace ? TK_INPLACE : TK_GENERAL) + cls];
    // A result beyond half a core's cache goes past it.
    constexpr UW STREAMBYTES = UW(1) << 20;
    if (!inplace && (cls == 5 || cls == 6) && (rows * cols << (cls - 3)) >= STREAMBYTES)
        k = cls == 5 ? trstream<uint32_t> : trstream<uint64_t>;
    if (!k) k = transposekernels[TK_GENERAL];   // bit by bit when no bit-matrix kernel serves
    TrDest d{z, 0};
    k(&d, s, 1, 0, cols, 1, rows * cols, cols);
}
