// The row-copy engine: loop levels over three cursors, and the two fast paths
// that replace an innermost level (boolean rows by bit deposit, short rows by
// byte shuffle).
#include "kernels/rowcopy.h"

#include <immintrin.h>

#include <cstring>
#include <initializer_list>

#include "kernels/vshuffle.h"
#include "memory/movs.h"
#include "numeric/cpufeat.h"

AccCursor* rows_src;
AccCursor* rows_dst;
AccCursor rows_fillc;
AccMove rows_copier;
AccFill rows_filler;
BitRowsPlan bitplan;
ByteRowsPlan byteplan;

// ---- the generic levels ---------------------------------------------------------------

void rows_repeat(RowStep* level) {
    RowStep* next = level + 1;
    for (UW i = 0; i < level->count; i++) {
        next->first(next);
        next->second(next);
    }
}

void rows_copy(RowStep* level) { rows_copier(rows_dst, rows_src, level->count); }

void rows_fill(RowStep* level) { rows_filler(rows_dst, &rows_fillc.value, UW(level->length)); }

void rows_advance(AccCursor* c, UW n) {
    if (c->type == ET_BOOL) {
        movs::Pos p = movs::posof(c);
        movs::bitskip(p, n);
        movs::setpos(c, p);
    } else {
        c->cur += n << typeinfo[c->type].log2bytes;
    }
}

void rows_skipsrc(RowStep* level) { rows_advance(rows_src, UW(level->length)); }
void rows_skipdst(RowStep* level) { rows_advance(rows_dst, UW(level->length)); }

// ---- boolean rows -----------------------------------------------------------------------

// REP(n): a one at every bit position that is a multiple of n.
static constexpr uint64_t repword(unsigned n) {
    uint64_t w = 0;
    for (unsigned b = 0; b < 64; b += n) w |= uint64_t{1} << b;
    return w;
}
struct RepTable {
    uint64_t w[65]{};
    constexpr RepTable() {
        for (unsigned n = 1; n <= 64; n++) w[n] = repword(n);
    }
};
static constexpr RepTable rep;

__attribute__((target("bmi2"))) uint64_t pdepword(uint64_t x, uint64_t mask) { return _pdep_u64(x, mask); }

static uint64_t pdepkernel(const BitRowsPlan& b, uint64_t x) { return pdepword(x, b.operand); }

uint64_t bitspread(const BitRowsPlan& b, uint64_t x) {
    x &= b.operand;
    unsigned shift = b.levels ? b.s << (b.levels - 1) : 0;
    for (unsigned i = 0; i < b.levels; i++, shift >>= 1) x = (x & b.masks[i]) | ((x & ~b.masks[i]) << shift);
    return x << b.shift;
}

static uint64_t lowmask(unsigned b) { return b >= 64 ? ~uint64_t{0} : (uint64_t{1} << b) - 1; }

void spreadplan(BitRowsPlan& b, unsigned k, unsigned s, unsigned r, unsigned shift) {
    unsigned n = k + s;
    b.k = k;
    b.s = s;
    b.n = n;
    b.rows = r;
    b.shift = shift;
    if (has_bmi2()) {
        b.levels = 0;
        b.operand = (rep.w[n] * lowmask(k)) << shift;
        b.kernel = pdepkernel;
        return;
    }
    unsigned levels = 0;
    while ((1u << levels) < r) levels++;
    b.levels = levels;
    uint64_t f = 1;
    for (unsigned i = 0; i < levels; i++) {
        unsigned span = 1u << (levels - 1 - i);
        b.masks[i] = (f << (k * span)) - f;
        f |= f << (n * span);
    }
    b.operand = lowmask(r * k);
    b.kernel = bitspread;
}

bool bitrows_plan(RowStep* inner) {
    UW k = inner->count;
    W s = inner->length;
    if (s < 0 || s > 64 || k > 64 || k + UW(s) > 64 || k + UW(s) == 0) return false;
    unsigned n = unsigned(k + UW(s));
    unsigned r = 64 / n;
    if (r * k >= 58) {
        if (r == 1 && k != 58 && k != 60) return false;
        if (r > 1) r--;
    }
    spreadplan(bitplan, unsigned(k), unsigned(s), r, inner->first == rows_copy ? unsigned(s) : 0);
    return true;
}

static uint64_t loadbe(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return __builtin_bswap64(w);
}

// nb bits (at most 64) from bit off (0-7) of p, as the low bits of a word.  No
// byte at or after limit is read.
static uint64_t getbits(const uint8_t* p, unsigned off, unsigned nb, const uint8_t* limit) {
    if (!nb) return 0;
    unsigned bytes = (off + nb + 7) / 8;
    uint64_t w;
    if (p + 8 <= limit) {
        w = loadbe(p) << off;
    } else {
        uint8_t t[8] = {};
        std::memcpy(t, p, bytes < 8 ? bytes : 8);
        w = loadbe(t) << off;
    }
    if (off + nb > 64) w |= uint64_t(p[8]) >> (8 - off);
    return w >> (64 - nb);
}

// Write the nb bits (at most 64) held in the low bits of v at bit off (0-7) of
// p: the bits of p's first byte before off are kept, the other bits of the
// last byte written become 0.  No byte at or after limit is written.
static void putbits(uint8_t* p, unsigned off, uint64_t v, unsigned nb, uint8_t* limit) {
    if (!nb) return;
    uint64_t w = v << (64 - nb);   // first bit at the top
    uint8_t keep = uint8_t(*p & ~(0xFFu >> off));
    unsigned bytes = (off + nb + 7) / 8;
    uint64_t hi = __builtin_bswap64(w >> off);
    if (p + 8 <= limit) {
        std::memcpy(p, &hi, 8);
    } else {
        std::memcpy(p, &hi, bytes < 8 ? bytes : 8);
    }
    *p |= keep;
    if (bytes > 8) p[8] = uint8_t(w << (8 - off));
}

void bitrows_copy(RowStep* level) {
    const BitRowsPlan& b = bitplan;
    UW rows = level->count;
    AccCursor* s = rows_src;
    AccCursor* d = rows_dst;
    unsigned soff = movs::bitpos(s->mask), doff = movs::bitpos(d->mask);
    uint8_t* sp = s->cur;
    uint8_t* dp = d->cur;
    // The data reach at least to the end of this level's rows, rounded to words.
    UW sbits = UW(sp - s->start) * 8 + soff + rows * b.k;
    UW dbits = UW(dp - d->start) * 8 + doff + rows * b.n;
    const uint8_t* slimit = s->start + (sbits + 63) / 64 * 8;
    uint8_t* dlimit = d->start + (dbits + 63) / 64 * 8;
    while (rows) {
        unsigned r = rows < b.rows ? unsigned(rows) : b.rows;
        unsigned inbits = r * b.k, outbits = r * b.n;
        uint64_t x = spreadrows(b, getbits(sp, soff, inbits, slimit));
        putbits(dp, doff, x, outbits, dlimit);
        soff += inbits;
        sp += soff / 8;
        soff %= 8;
        doff += outbits;
        dp += doff / 8;
        doff %= 8;
        rows -= r;
    }
    s->cur = sp;
    s->mask = uint8_t(0x80u >> soff);
    d->cur = dp;
    d->mask = uint8_t(0x80u >> doff);
}

// ---- short rows by byte shuffle ----------------------------------------------------------

bool byterows_plan(RowStep* inner) {
    UW count = inner->count;
    W length = inner->length;
    unsigned size = typeinfo[rows_src->type].bytes;
    if (!count || count > 16 || length < 0 || length > 16 || (count + UW(length)) * size > 16) return false;
    unsigned entries = 0, next = 0;
    uint8_t* t = byteplan.control;
    for (RowFn f : {inner->first, inner->second}) {
        if (f == rows_copy) {
            for (UW i = 0; i < count; i++) t[entries++] = uint8_t(next++);
        } else if (f == rows_fill) {
            for (W i = 0; i < length; i++) t[entries++] = 0x80;
        } else if (f == rows_skipsrc) {
            next += unsigned(length);
        } else {
            return false;
        }
    }
    // Element indices become the bytes of each element, from the end so that
    // nothing is overwritten before it is read.
    for (unsigned e = entries; e-- > 0;) {
        uint8_t v = t[e];
        for (unsigned h = 0; h < size; h++) t[e * size + h] = v == 0x80 ? 0x80 : uint8_t(v * size + h);
    }
    for (unsigned e = entries * size; e < 16; e++) t[e] = 0x80;
    byteplan.outbytes = entries * size;
    byteplan.inbytes = next * size;
    return true;
}

void byterows_copy(RowStep* level) {
    UW rows = level->count;
    shufrows(rows_dst->cur, byteplan.control, byteplan.outbytes, rows_src->cur, byteplan.inbytes, rows);
    rows_src->cur += rows * byteplan.inbytes;
    rows_dst->cur += rows * byteplan.outbytes;
}
