// Component files on disk: kinds, headers, free nodes and checksums.
#include "files/cfformat.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include <immintrin.h>

#include "numeric/cpufeat.h"

namespace {

struct KindRow {
    uint8_t kind, code;   // code: B×16 + S×8 + C×4 + J
};
constexpr KindRow kinds[] = {{1, 0},   {9, 8},   {11, 1},  {12, 9},  {13, 5},  {14, 13}, {15, 6}, {16, 14},
                             {17, 7},  {18, 15}, {19, 4},  {20, 12}, {22, 29}, {23, 30}, {24, 31}};

// One header field: its offset and width in the large and the small layout
// (width 0: absent there), and where it lives in the record.
enum : uint8_t { HF_EXTENDED = 1, HF_RAW = 2, HF_FLAGSWORD = 4, HF_LARGEONLY = 8 };
struct HeaderField {
    uint16_t large, small;
    uint8_t wlarge, wsmall, flags;
    uint16_t member;
    uint8_t size;
};
#define FIELD(l, s, wl, ws, f, m) {l, s, wl, ws, f, uint16_t(offsetof(CfHeader, m)), uint8_t(sizeof(CfHeader::m))}
constexpr HeaderField fields[] = {
    FIELD(0, 0, 1, 1, 0, magic), FIELD(1, 1, 1, 1, 0, kind), FIELD(2, 2, 1, 1, 0, major), FIELD(3, 3, 1, 1, 0, minor),
    FIELD(5, 0, 1, 0, 0, hflags), FIELD(8, 8, 4, 4, 0, slotbase), FIELD(12, 12, 4, 4, 0, first),
    FIELD(16, 16, 4, 4, 0, next), FIELD(20, 28, 4, 4, 0, amchanges), FIELD(24, 20, 8, 4, 0, root),
    FIELD(32, 24, 8, 4, 0, amaddr), FIELD(40, 32, 8, 4, 0, freeaddr), FIELD(48, 36, 8, 4, 0, freesize),
    FIELD(56, 40, 8, 4, HF_LARGEONLY, limit), FIELD(68, 48, 4, 4, HF_FLAGSWORD, flagsword),
    FIELD(72, 52, 8, 4, HF_EXTENDED, journal), FIELD(80, 56, 8, 4, HF_EXTENDED, finalfree),
    FIELD(88, 60, 8, 4, HF_EXTENDED, inuse), FIELD(96, 64, 4, 4, HF_EXTENDED | HF_RAW, updating),
    FIELD(104, 68, 8, 4, HF_EXTENDED, wseq), FIELD(112, 72, 8, 4, HF_EXTENDED, creator),
    FIELD(120, 76, 8, 4, HF_EXTENDED, ctime), FIELD(128, 80, 8, 4, HF_EXTENDED, cfrac),
    FIELD(144, 88, 8, 4, HF_EXTENDED, ttype), FIELD(160, 96, 8, 4, HF_EXTENDED, lastuser),
    FIELD(168, 100, 8, 4, HF_EXTENDED, ltime), FIELD(176, 104, 8, 4, HF_EXTENDED, lfrac),
    FIELD(184, 108, 8, 4, HF_EXTENDED, second), FIELD(192, 112, 8, 4, HF_EXTENDED, tid),
    FIELD(200, 116, 4, 4, HF_EXTENDED, propbits),
};
#undef FIELD

// Where the lock bytes lie; the header is read and written around them.
constexpr UW LOCKS_LARGE = 64, LOCKS_SMALL = 44;
// The architecture byte of files that predate it, by the flags word's nibble.
constexpr uint8_t archbynibble[16] = {0x02, 0x12, 0x02, 0x12, 0x82, 0x92, 0x82, 0x92,
                                      0x02, 0x12, 0x02, 0x12, 0x80, 0x90, 0x82, 0x92};
constexpr bool HOSTLITTLE = std::endian::native == std::endian::little;

// Words of 4 and 8 bytes, nearly all of them, in one move (swapped when the
// file's order is not the host's).
[[gnu::always_inline]] inline uint64_t load(const uint8_t* b, unsigned w, bool little) {
    if (w == 8) {
        uint64_t v;
        std::memcpy(&v, b, 8);
        return little == HOSTLITTLE ? v : __builtin_bswap64(v);
    }
    if (w == 4) {
        uint32_t v;
        std::memcpy(&v, b, 4);
        return little == HOSTLITTLE ? v : __builtin_bswap32(v);
    }
    uint64_t v = 0;
    for (unsigned i = 0; i < w; i++) v |= uint64_t(b[little ? i : w - 1 - i]) << (8 * i);
    return v;
}
[[gnu::always_inline]] inline void store(uint8_t* b, unsigned w, bool little, uint64_t v) {
    if (w == 8) {
        if (little != HOSTLITTLE) v = __builtin_bswap64(v);
        std::memcpy(b, &v, 8);
        return;
    }
    if (w == 4) {
        uint32_t x = little == HOSTLITTLE ? uint32_t(v) : __builtin_bswap32(uint32_t(v));
        std::memcpy(b, &x, 4);
        return;
    }
    for (unsigned i = 0; i < w; i++) b[little ? i : w - 1 - i] = uint8_t(v >> (8 * i));
}

[[gnu::always_inline]] inline uint64_t getmember(const CfHeader* h, const HeaderField& f) {
    const auto* p = reinterpret_cast<const uint8_t*>(h) + f.member;
    if (f.size == 1) return *p;
    if (f.size == 4) return *reinterpret_cast<const uint32_t*>(p);
    return *reinterpret_cast<const uint64_t*>(p);
}
void setmember(CfHeader* h, const HeaderField& f, uint64_t v) {
    auto* p = reinterpret_cast<uint8_t*>(h) + f.member;
    if (f.size == 1) *p = uint8_t(v);
    else if (f.size == 4) *reinterpret_cast<uint32_t*>(p) = uint32_t(v);
    else *reinterpret_cast<uint64_t*>(p) = v;
}

bool extended(const CfHeader* h) { return cf_extended(h); }

// n words of a FreeNode or an index block: 8 bytes each in the large span,
// else 4, in the file's order.  One loop per width and order, so that each
// word is one move.
template <unsigned Wd, bool Little>
void loadrun(uint64_t* v, const uint8_t* b, unsigned n) {
    for (unsigned i = 0; i < n; i++) v[i] = load(b + i * Wd, Wd, Little);
}
template <unsigned Wd, bool Little>
void storerun(uint8_t* b, const uint64_t* v, unsigned n) {
    for (unsigned i = 0; i < n; i++) store(b + i * Wd, Wd, Little, v[i]);
}
void loadwords(uint64_t* v, const uint8_t* b, unsigned n, bool large, bool swapped) {
    bool little = HOSTLITTLE != swapped;
    if (large) little ? loadrun<8, true>(v, b, n) : loadrun<8, false>(v, b, n);
    else little ? loadrun<4, true>(v, b, n) : loadrun<4, false>(v, b, n);
}
void storewords(uint8_t* b, const uint64_t* v, unsigned n, bool large, bool swapped) {
    bool little = HOSTLITTLE != swapped;
    if (large) little ? storerun<8, true>(b, v, n) : storerun<8, false>(b, v, n);
    else little ? storerun<4, true>(b, v, n) : storerun<4, false>(b, v, n);
}


// The least a file of this header may be: older extended headers end after
// the length in use.
UW shortest(const CfHeader* h) {
    if (!extended(h)) return h->large ? 72 : 52;
    return h->large ? 96 : 64;
}

// The flags word of a big-endian file keeps its nibble in the top four bits.
uint32_t rotl4(uint32_t v) { return v << 4 | v >> 28; }
uint32_t rotr4(uint32_t v) { return v >> 4 | v << 28; }

}  // namespace

bool cf_extended(const CfHeader* h) {
    CfProps p{};
    cf_props(h->kind, &p);
    return p.checksums || p.journal || (h->large && (h->hflags & 1));
}

uint8_t cf_kind(const CfProps* p) {
    unsigned code = p->transactions * 16u + p->large * 8u + p->checksums * 4u + p->journal;
    for (const KindRow& r : kinds)
        if (r.code == code) return r.kind;
    return 0;
}

constinit const std::array<uint8_t, 256> cf_kindcodes = [] {
    std::array<uint8_t, 256> t{};
    for (const KindRow& r : kinds) t[r.kind] = uint8_t(r.code + 1);
    return t;
}();

UW cf_headerlen(const CfHeader* h) {
    if (h->large) return extended(h) ? 256 : 72;
    return extended(h) ? 144 : 52;
}

void cf_newheader(CfHeader* h, uint8_t kind) {
    std::memset(h, 0, sizeof *h);
    h->magic = CF_MAGIC;
    h->kind = kind;
    h->major = 0x11;
    h->minor = 0x01;
    h->arch = CF_ARCH;
    h->slotbase = h->first = h->next = 1;
    h->flagsword = 12;
    CfProps p{};
    h->large = cf_props(kind, &p) && p.large;
    if (!h->large) {
        // small-span files keep the older form and are never Unicode files
        h->oldform = true;
        h->arch = archbynibble[h->flagsword] & uint8_t(~0x24);
    }
    h->inuse = cf_headerlen(h);
}

int cf_readheader(CfHeader* h, const uint8_t* b, UW n, UW size) {
    std::memset(h, 0, sizeof *h);
    if (n < 24 || size < 24) return n && b[0] == CF_MAGIC ? CFH_TOOSHORT : CFH_BADMAGIC;
    if (b[0] != CF_MAGIC) return CFH_BADMAGIC;
    if (b[1] == CF_NASCENT) return CFH_NASCENT;
    CfProps p{};
    bool extvar = b[1] == CF_EXTVAR || b[1] == 6;
    if (!cf_props(b[1], &p) && !extvar) return CFH_BADMAGIC;
    h->kind = b[1];
    h->large = !extvar && p.large;
    bool little;
    if (b[6]) little = b[6] & 0x80;
    else if (b[4]) little = true;
    else if (b[7]) little = false;
    else if (load(b + 8, 4, true) == 1) little = true;
    else if (load(b + 8, 4, true) == 0x01000000) little = false;
    else return CFH_ARCH;
    h->swapped = little != HOSTLITTLE;
    h->hflags = h->large ? b[5] : 0;
    UW len = cf_headerlen(h);
    if (size < shortest(h)) return CFH_TOOSHORT;
    UW avail = n < size ? n : size;
    UW inusefield = h->large ? 88 : 60, width = h->large ? 8 : 4;
    UW inuse = len;
    if (extended(h)) {
        inuse = avail >= inusefield + width ? UW(load(b + inusefield, unsigned(width), little)) : 0;
        UW older = h->large ? 96 : 64;
        if (inuse == 0 || avail < inusefield + width) inuse = len < older ? len : older;
        if (inuse > len) inuse = len;
    }
    if (avail < inuse) return CFH_UNREADABLE;
    for (const HeaderField& f : fields) {
        unsigned w = h->large ? f.wlarge : f.wsmall;
        UW at = h->large ? f.large : f.small;
        if (!w || at + w > inuse || (!h->large && (f.flags & HF_LARGEONLY))) continue;
        uint64_t v;
        if (f.flags & HF_RAW) {
            uint32_t raw;
            std::memcpy(&raw, b + at, 4);
            v = raw;
        } else {
            v = load(b + at, w, little);
        }
        if ((f.flags & HF_FLAGSWORD) && !little) v = rotl4(uint32_t(v));
        setmember(h, f, v);
    }
    h->inuse = inuse;
    // The depth: a byte of its own, or the 32-bit integer of files without an
    // architecture byte (small-span files always).
    h->arch = h->large ? b[6] : 0;
    h->oldform = !h->arch;
    h->depth = uint8_t(h->oldform ? load(b + 4, 4, little) : b[7]);
    if (!h->arch && (!h->large || h->swapped)) {
        h->arch = archbynibble[h->flagsword & 15];
        if (!h->large) h->arch &= uint8_t(~0x24);
    }
    return CFH_OK;
}

namespace {
// The stored fields of one layout and byte order: the loop over the table
// unrolls, each field's place, width and member known as it is compiled, so
// a header (written at every update) costs a store a field.
template <bool Large, bool Little>
void writefields(const CfHeader* h, uint8_t* out, UW len) {
#pragma GCC unroll 32
    for (const HeaderField& f : fields) {
        unsigned w = Large ? f.wlarge : f.wsmall;
        UW at = Large ? f.large : f.small;
        if (!w || at + w > len || (!Large && (f.flags & HF_LARGEONLY))) continue;
        uint64_t v = getmember(h, f);
        if ((f.flags & HF_FLAGSWORD) && !Little) v = rotr4(uint32_t(v));
        if (f.flags & HF_RAW) {
            uint32_t raw = uint32_t(v);
            std::memcpy(out + at, &raw, 4);
        } else {
            store(out + at, w, Little, v);
        }
    }
}
}  // namespace

void cf_writeheader(const CfHeader* h, uint8_t* out) {
    bool little = HOSTLITTLE != h->swapped;
    UW len = cf_headerlen(h), locks = h->large ? LOCKS_LARGE : LOCKS_SMALL;
    std::memset(out, 0, locks);
    std::memset(out + locks + 4, 0, len - locks - 4);
    if (h->large) little ? writefields<true, true>(h, out, len) : writefields<true, false>(h, out, len);
    else little ? writefields<false, true>(h, out, len) : writefields<false, false>(h, out, len);
    if (!h->oldform) {
        out[4] = 0;
        out[6] = h->arch;
        out[7] = h->depth;
    } else {
        store(out + 4, 4, little, h->depth);
    }
}

uint32_t cf_owner(const CfHeader* h) {
    if (h->creator) return uint32_t(h->creator);
    uint32_t u = h->flagsword >> 4;
    return u == 0x0FFFFFFF ? 0 : u;
}

void cf_readfree(CfFreeNode* f, const uint8_t* b, bool large, bool swapped) {
    uint64_t v[6];
    loadwords(v, b, 6, large, swapped);
    *f = {v[0], v[1], v[2], v[3], v[4], W(v[5])};
    if (!large && v[5] == 0xFFFFFFFF) f->chain = -1;
}

void cf_writefree(const CfFreeNode* f, uint8_t* b, bool large, bool swapped) {
    const uint64_t v[6] = {f->size, f->aleft, f->aright, f->sleft, f->sright, uint64_t(f->chain)};
    storewords(b, v, 6, large, swapped);
}

namespace {
constexpr uint32_t fold(uint32_t s) { return (s >> 16) + (s & 0xFFFF); }
constexpr uint32_t FOLDEVERY = 181;
// The group of four bytes at q: its second 16-bit number b (the numbers are
// big-endian) and the sum of both, from one load with shifts and masks only
// (no byte swap), so the loop over groups runs in vectors.
inline void group(const uint8_t* q, uint32_t* b, uint32_t* ab) {
    uint32_t w;
    std::memcpy(&w, q, 4);
    if (!HOSTLITTLE) w = __builtin_bswap32(w);
    // bytes 0 and 2 (the numbers' high bytes) in one half each, then 1 and 3
    uint32_t high = w & 0x00FF00FF, low = w >> 8 & 0x00FF00FF;
    *b = (w >> 8 & 0xFF00) | w >> 24;
    *ab = (((high + (high >> 16)) & 0xFFFF) << 8) + ((low + (low >> 16)) & 0xFFFF);
}
}  // namespace

void cf_suminit(CfSum* s, bool journal) { *s = {journal ? 0u : 0xFFFFu, journal ? 0u : 0xFFFFu, 0}; }

namespace {
// The sums of a run of k groups at d: of the 16-bit numbers (a + b for each
// group), of the second numbers b, and of each group's a + b times its place
// in the run.  One group at a time.
struct RunSums {
    uint32_t sum, bsum, gsum;
};
inline RunSums runsums_plain(const uint8_t* d, uint32_t k) {
    RunSums r{0, 0, 0};
    for (uint32_t g = 0; g < k; g++) {
        uint32_t b, ab;
        group(d + 4 * g, &b, &ab);
        r.sum += ab;
        r.bsum += b;
        r.gsum += g * ab;
    }
    return r;
}

[[gnu::target("avx2")]] inline uint32_t hsum(__m256i v) {
    __m128i x = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, 0x4E));
    x = _mm_add_epi32(x, _mm_shuffle_epi32(x, 0xB1));
    return uint32_t(_mm_cvtsi128_si32(x));
}

// Eight groups a step: each 32-bit lane holds one group.  The numbers are
// turned to the host's order and less 32768, so that the signed 16-bit
// products of vpmaddwd take them whole; the offsets are added back at the
// end (everything is modulo 2^32, as the sums are).  Step v's sums count
// v times in the places of its groups: the running sum of the steps before
// each step gives that without a product.
[[gnu::target("avx2")]] RunSums runsums_avx2(const uint8_t* d, uint32_t k) {
    const __m256i order = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4,
                                           7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    const __m256i half = _mm256_set1_epi16(int16_t(0x8000)), ones = _mm256_set1_epi16(1),
                  second = _mm256_set1_epi32(0x10000),
                  lane = _mm256_setr_epi16(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
    __m256i sums = _mm256_setzero_si256(), bs = sums, places = sums, before = sums;
    uint32_t steps = k / 8;
    for (uint32_t v = 0; v < steps; v++) {
        __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 32 * v));
        x = _mm256_xor_si256(_mm256_shuffle_epi8(x, order), half);
        before = _mm256_add_epi32(before, sums);
        sums = _mm256_add_epi32(sums, _mm256_madd_epi16(x, ones));
        bs = _mm256_add_epi32(bs, _mm256_madd_epi16(x, second));
        places = _mm256_add_epi32(places, _mm256_madd_epi16(x, lane));
    }
    uint32_t n = 8 * steps, sum = hsum(sums);
    // before holds each step's sums (steps - 1 - v) times
    uint32_t gsum = 8 * ((steps - 1) * sum - hsum(before)) + hsum(places);
    RunSums r{sum + 65536 * n, hsum(bs) + 32768 * n, gsum + 32768 * n * (n - 1)};
    RunSums t = runsums_plain(d + 4 * n, k - n);
    r.sum += t.sum;
    r.bsum += t.bsum;
    r.gsum += t.gsum + n * t.sum;
    return r;
}

// The sums of n groups, run by run between the folds.
template <RunSums (*RUN)(const uint8_t*, uint32_t)>
[[gnu::always_inline]] inline void sumgroups(CfSum* s, const uint8_t* d, UW groups) {
    while (groups) {
        UW r = s->groups % FOLDEVERY;
        if (r == FOLDEVERY - 1) {
            s->s1 = fold(s->s1);
            s->s2 = fold(s->s2);
        }
        // the groups up to the next fold at once: for the 16-bit numbers x
        // of the run, s1 gains their sum and s2 gains each x times the
        // number of additions it takes part in, all modulo 2^32 as the
        // running sums are
        UW k = r == FOLDEVERY - 1 ? FOLDEVERY : FOLDEVERY - 1 - r;
        if (k > groups) k = groups;
        // group g holds a (taking part m - 2g times) and b (m - 2g - 1 times)
        uint32_t m = uint32_t(2 * k);
        RunSums run = RUN(d, uint32_t(k));
        s->s2 += m * s->s1 + m * run.sum - 2 * run.gsum - run.bsum;
        s->s1 += run.sum;
        s->groups += uint32_t(k);
        d += 4 * k;
        groups -= k;
    }
}
void sumgroups_plain(CfSum* s, const uint8_t* d, UW groups) { sumgroups<runsums_plain>(s, d, groups); }

// A whole run between two folds adds to s2 its 2×FOLDEVERY numbers, each
// times the additions it takes part in: a fixed weight by its place, the
// first's the largest.  Sixteen numbers a step (22 steps); the last step
// reads the run's last 32 bytes, its lanes already summed weighted 0.
constexpr UW RUNNUMBERS = 2 * FOLDEVERY, RUNSTEPS = RUNNUMBERS / 16, LASTSTEP = RUNNUMBERS - 16;
struct RunWeights {
    alignas(32) int16_t place[RUNSTEPS * 16];
    alignas(32) int16_t lastplace[16], lastone[16];
    constexpr RunWeights() : place(), lastplace(), lastone() {
        for (UW i = 0; i < RUNSTEPS * 16; i++) place[i] = int16_t(RUNNUMBERS - i);
        for (UW j = 0; j < 16; j++) {
            bool fresh = LASTSTEP + j >= RUNSTEPS * 16;
            lastplace[j] = int16_t(fresh ? RUNNUMBERS - LASTSTEP - j : 0);
            lastone[j] = fresh;
        }
    }
};
constexpr RunWeights runweights;

// The numbers of 32 bytes turned to the host's order, less 32768 (as in
// runsums_avx2), multiplied by their weights in pairs.
[[gnu::target("avx2")]] inline void weighsteps(__m256i* weighted, __m256i* sums, const uint8_t* d, const int16_t* w,
                                               __m256i ones) {
    const __m256i order = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4,
                                           7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    __m256i x = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d)), order);
    x = _mm256_xor_si256(x, _mm256_set1_epi16(int16_t(0x8000)));
    *weighted = _mm256_add_epi32(*weighted, _mm256_madd_epi16(x, _mm256_load_si256(reinterpret_cast<const __m256i*>(w))));
    *sums = _mm256_add_epi32(*sums, _mm256_madd_epi16(x, ones));
}

// runs whole runs at d, the sums standing just before a fold.
[[gnu::target("avx2")]] void wholeruns_avx2(CfSum* s, const uint8_t* d, UW runs) {
    // what the offsets of 32768 took from the weighted sum and the sum
    constexpr uint32_t WEIGHTLOSS = uint32_t(32768 * (RUNNUMBERS * (RUNNUMBERS + 1) / 2)),
                       SUMLOSS = uint32_t(32768 * RUNNUMBERS);
    const __m256i ones = _mm256_set1_epi16(1);
    uint32_t s1 = s->s1, s2 = s->s2;
    for (UW k = 0; k < runs; k++, d += 4 * FOLDEVERY) {
        __m256i weighted = _mm256_setzero_si256(), sums = weighted;
        for (UW v = 0; v < RUNSTEPS; v++) weighsteps(&weighted, &sums, d + 32 * v, runweights.place + 16 * v, ones);
        weighsteps(&weighted, &sums, d + 2 * LASTSTEP, runweights.lastplace,
                   _mm256_load_si256(reinterpret_cast<const __m256i*>(runweights.lastone)));
        s1 = fold(s1);
        s2 = fold(s2) + uint32_t(RUNNUMBERS) * s1 + hsum(weighted) + WEIGHTLOSS;
        s1 += hsum(sums) + SUMLOSS;
    }
    s->s1 = s1;
    s->s2 = s2;
    s->groups += uint32_t(runs * FOLDEVERY);
}

// Up to the first fold run by run, then whole runs by their weights.
[[gnu::target("avx2")]] void sumgroups_avx2(CfSum* s, const uint8_t* d, UW groups) {
    UW lead = FOLDEVERY - 1 - s->groups % FOLDEVERY;
    if (lead > groups) lead = groups;
    sumgroups<runsums_avx2>(s, d, lead);
    UW runs = (groups - lead) / FOLDEVERY;
    wholeruns_avx2(s, d + 4 * lead, runs);
    lead += runs * FOLDEVERY;
    sumgroups<runsums_avx2>(s, d + 4 * lead, groups - lead);
}
}  // namespace

bool cf_sumadd(CfSum* s, const uint8_t* d, UW n) {
    if (n % 4) return false;
    if (has_avx2()) sumgroups_avx2(s, d, n / 4);
    else sumgroups_plain(s, d, n / 4);
    return true;
}

uint32_t cf_sumend(const CfSum* s) {
    uint32_t s2 = ((s->s2 >> 16) + s->s2) & 0xFFFF;
    uint32_t s1 = (s->s1 & 0xFFFF) + (s->s1 >> 16);
    return s2 << 16 | s1;
}

namespace {
// The order a component written by a machine of architecture byte arch is in.
bool archlittle(uint8_t arch) { return arch & 0x80; }
}  // namespace

bool cf_readcomp(CfCompHeader* c, const uint8_t* b, const CfHeader* file) {
    std::memset(c, 0, sizeof *c);
    if (!file->large) {
        bool little = HOSTLITTLE != file->swapped;
        c->length = load(b, 4, little);
        c->seconds = uint32_t(load(b + 4, 4, little));
        c->fraction = uint32_t(load(b + 8, 2, little));
        c->user = uint32_t(load(b + 10, 2, little));
        c->arch = file->arch;
        c->major = file->major;
        c->minor = file->minor;
        return true;
    }
    if (b[4] != b[7]) return false;
    c->arch = b[4];
    c->major = b[5];
    c->minor = b[6];
    bool little = archlittle(c->arch);
    // the high half of the length is taken as stored
    c->length = load(b, 4, little) | load(b + 8, 4, true) << 32;
    c->user = uint32_t(load(b + 12, 4, little));
    c->seconds = uint32_t(load(b + 16, 4, little));
    c->fraction = uint32_t(load(b + 20, 4, little));
    return true;
}

void cf_writecomp(const CfCompHeader* c, uint8_t* b, const CfHeader* file) {
    if (!file->large) {
        bool little = HOSTLITTLE != file->swapped;
        store(b, 4, little, c->length);
        store(b + 4, 4, little, c->seconds);
        store(b + 8, 2, little, c->fraction);
        store(b + 10, 2, little, c->user);
        return;
    }
    bool little = archlittle(c->arch);
    store(b, 4, little, c->length & 0xFFFFFFFF);
    b[4] = b[7] = c->arch;
    b[5] = c->major;
    b[6] = c->minor;
    store(b + 8, 4, true, c->length >> 32);
    store(b + 12, 4, little, c->user);
    store(b + 16, 4, little, c->seconds);
    store(b + 20, 4, little, c->fraction);
}

namespace {
constexpr uint8_t TRAILERFILL = 0xCC;

// Where the trailer's fields lie: fill, zero, first bytes, component,
// checksum, write sequence.
struct TrailerLayout {
    UW fill, first, firstlen, component, checksum, wseq, wseqwidth, total;
};
constexpr TrailerLayout trailerlarge = {8, 16, 48, 64, 68, 72, 8, CF_TRAILER_LARGE};
constexpr TrailerLayout trailersmall = {4, 8, 24, 32, 36, 40, 4, CF_TRAILER_SMALL};

// The checksum of a run: a block's (sums from 0xFFFF) or a journal record's (from 0).
uint32_t runsum(const uint8_t* b, UW n, bool journal) {
    CfSum s;
    cf_suminit(&s, journal);
    cf_sumadd(&s, b, n);
    return cf_sumend(&s);
}
uint32_t blocksum(const uint8_t* block, UW upto) { return runsum(block, upto, false); }
}  // namespace

void cf_sealtrailer(uint8_t* t, const uint8_t* first, CfSum* sum, uint32_t component, uint64_t wseq,
                    const CfHeader* file) {
    const TrailerLayout& l = file->large ? trailerlarge : trailersmall;
    bool little = HOSTLITTLE != file->swapped;
    std::memset(t, TRAILERFILL, l.fill);
    std::memset(t + l.fill, 0, l.first - l.fill);
    std::memcpy(t + l.first, first, l.firstlen);
    store(t + l.component, 4, little, component);
    store(t + l.wseq, unsigned(l.wseqwidth), little, wseq);
    cf_sumadd(sum, t, l.checksum);
    store(t + l.checksum, 4, false, cf_sumend(sum));   // most significant byte first
}

void cf_sealblock(uint8_t* block, UW n, uint32_t component, uint64_t wseq, const CfHeader* file) {
    UW body = n - (file->large ? CF_TRAILER_LARGE : CF_TRAILER_SMALL);
    CfSum sum;
    cf_suminit(&sum, false);
    cf_sumadd(&sum, block, body);
    cf_sealtrailer(block + body, block, &sum, component, wseq, file);
}

bool cf_readtrailer(CfTrailer* tr, const uint8_t* block, UW n, const CfHeader* file) {
    const TrailerLayout& l = file->large ? trailerlarge : trailersmall;
    bool little = HOSTLITTLE != file->swapped;
    std::memset(tr, 0, sizeof *tr);
    if (n % 4 || n < l.total + l.firstlen) return false;
    const uint8_t* t = block + n - l.total;
    std::memcpy(tr->first, t + l.first, l.firstlen);
    tr->component = uint32_t(load(t + l.component, 4, little));
    tr->checksum = uint32_t(load(t + l.checksum, 4, false));
    tr->wseq = load(t + l.wseq, unsigned(l.wseqwidth), little);
    return tr->checksum == blocksum(block, n - l.total + l.checksum);
}

void cf_readindex(uint64_t e[16], const uint8_t* b, bool large, bool swapped) { loadwords(e, b, 16, large, swapped); }

void cf_writeindex(const uint64_t e[16], uint8_t* b, bool large, bool swapped) { storewords(b, e, 16, large, swapped); }

namespace {
// The fields of a journaled FreeNode in order, with their widths.
struct JField {
    UW offset;
    unsigned width;
};
constexpr JField jfree[] = {{offsetof(CfJournalFree, akey), 8},   {offsetof(CfJournalFree, aleft), 8},
                            {offsetof(CfJournalFree, aright), 8}, {offsetof(CfJournalFree, abal), 4},
                            {offsetof(CfJournalFree, skey), 8},   {offsetof(CfJournalFree, sleft), 8},
                            {offsetof(CfJournalFree, sright), 8}, {offsetof(CfJournalFree, sbal), 4},
                            {offsetof(CfJournalFree, chain), 8}};

uint64_t jget(const CfJournalFree* f, const JField& d) {
    const auto* p = reinterpret_cast<const uint8_t*>(f) + d.offset;
    if (d.width == 4) return *reinterpret_cast<const uint32_t*>(p);
    return *reinterpret_cast<const uint64_t*>(p);
}
void jset(CfJournalFree* f, const JField& d, uint64_t v) {
    auto* p = reinterpret_cast<uint8_t*>(f) + d.offset;
    if (d.width == 4) *reinterpret_cast<uint32_t*>(p) = uint32_t(v);
    else *reinterpret_cast<uint64_t*>(p) = v;
}

uint32_t journalsum(const uint8_t* b, UW n) { return runsum(b, n, true); }
}  // namespace

uint32_t cf_writejournal(const CfJournal* j, uint8_t* out, const CfHeader* file) {
    bool little = HOSTLITTLE != file->swapped;
    UW hlen = cf_headerlen(file);
    uint8_t* p = out;
    store(p, 4, little, CF_JOURNAL_LEAD);
    store(p + 4, 4, little, j->nindex);
    store(p + 8, 4, little, j->nfree);
    std::memcpy(p + 12, j->header, hlen);
    p += 12 + hlen;
    store(p, 8, little, j->defer);
    std::memcpy(p + 8, j->deferred, CF_DEFERLEN);
    p += 8 + CF_DEFERLEN;
    for (uint32_t i = 0; i < j->nindex; i++, p += CF_JOURNAL_INDEXLEN) {
        store(p, 8, little, j->index[i].addr);
        for (unsigned k = 0; k < 16; k++) store(p + 8 + 8 * k, 8, little, j->index[i].e[k]);
    }
    for (uint32_t i = 0; i < j->nfree; i++, p += CF_JOURNAL_FREELEN) {
        store(p, 8, little, j->free[i].addr);
        UW at = 8;
        for (const JField& d : jfree) {
            store(p + at, d.width, little, jget(&j->free[i], d));
            at += d.width;
        }
    }
    store(p, 4, little, CF_JOURNAL_END);
    return journalsum(out, UW(p + 4 - out));
}

bool cf_readjournal(CfJournal* j, const uint8_t* b, UW n, uint32_t sum, const CfHeader* file, CfJournalIndex* index,
                    CfJournalFree* free, UW room) {
    bool little = HOSTLITTLE != file->swapped;
    UW hlen = cf_headerlen(file);
    std::memset(j, 0, sizeof *j);
    if (n < cf_journallen(hlen, 0, 0) || load(b, 4, little) != CF_JOURNAL_LEAD) return false;
    uint64_t ni = load(b + 4, 4, little), nf = load(b + 8, 4, little);
    if (ni > room || nf > room) return false;
    UW len = cf_journallen(hlen, UW(ni), UW(nf));
    if (len > n || len > CF_JOURNAL_MAX || load(b + len - 4, 4, little) != CF_JOURNAL_END) return false;
    if (journalsum(b, len) != sum) return false;
    j->nindex = uint32_t(ni);
    j->nfree = uint32_t(nf);
    std::memcpy(j->header, b + 12, hlen);
    const uint8_t* p = b + 12 + hlen;
    j->defer = load(p, 8, little);
    std::memcpy(j->deferred, p + 8, CF_DEFERLEN);
    p += 8 + CF_DEFERLEN;
    for (UW i = 0; i < ni; i++, p += CF_JOURNAL_INDEXLEN) {
        index[i].addr = load(p, 8, little);
        for (unsigned k = 0; k < 16; k++) index[i].e[k] = load(p + 8 + 8 * k, 8, little);
    }
    for (UW i = 0; i < nf; i++, p += CF_JOURNAL_FREELEN) {
        free[i].addr = load(p, 8, little);
        UW at = 8;
        for (const JField& d : jfree) {
            jset(&free[i], d, load(p + at, d.width, little));
            at += d.width;
        }
    }
    j->index = index;
    j->free = free;
    return true;
}
