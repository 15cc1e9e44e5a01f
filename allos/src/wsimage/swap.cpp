// Byte-order conversion of records: an image written by an interpreter of the
// other byte order stores every multi-byte number most significant byte first
// and allocates the bit fields of a 32-bit word from its most significant bit.
//
// Each conversion runs in either direction.  Its steps are reversals (their
// own inverse) and field mirrors, split in two stages: the header (the
// reference count, the kind word and the words that say how long the record's
// parts are) and the body (whatever is read through those).  Into this order
// the header goes first, so that the body is read natively; out of it the
// body goes first, for the same reason.  A record whose header does not
// describe its pocket is not converted further.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "memory/collect.h"
#include "memory/memory.h"
#include "wsimage/wsfile.h"

namespace {

inline uint64_t rev8(uint64_t v) { return __builtin_bswap64(v); }
inline void rev8at(W* w) { *w = W(rev8(uint64_t(*w))); }
inline void revwords(W* p, W from, W to) {
    for (W i = from; i < to; i++) rev8at(p + i);
}
uint64_t bitrev64(uint64_t v) {
    uint64_t r = 0;
    for (int i = 0; i < 64; i++) r |= ((v >> i) & 1) << (63 - i);
    return r;
}

// ---- field mirrors ------------------------------------------------------------------------

// A bit field of a 32-bit word: its lowest bit and width in this order.  In
// the other order it occupies bits 32 - lo - width to 31 - lo, its own bits
// kept in order; bits of no field are 0 after a conversion.
struct Field {
    uint8_t lo, width;
};
struct FieldSet {
    const Field* f;
    int n;
};
template <int N>
constexpr FieldSet fields(const Field (&f)[N]) {
    return {f, N};
}

uint32_t mirror(uint32_t v, FieldSet s, bool tonative) {
    uint32_t out = 0;
    for (int i = 0; i < s.n; i++) {
        uint32_t lo = s.f[i].lo, w = s.f[i].width, far = 32 - lo - w;
        uint32_t mask = w == 32 ? ~0u : (1u << w) - 1;
        out |= tonative ? ((v >> far) & mask) << lo : ((v >> lo) & mask) << far;
    }
    return out;
}

constexpr Field F_ROOT[] = {{0, 4}, {4, 4}, {8, 8}, {16, 16}};
constexpr Field F_SYMBOL[] = {{0, 4},  {4, 6},  {10, 1}, {11, 1}, {12, 4}, {16, 8}, {24, 1},
                              {25, 2}, {27, 1}, {28, 1}, {29, 1}, {30, 1}, {31, 1}};
constexpr Field F_REFVEC[] = {{0, 4}, {4, 12}, {16, 12}, {28, 4}};
constexpr Field F_FUNCTION[] = {{0, 4}, {4, 16}, {20, 1}, {21, 1}, {22, 2}, {24, 2}, {26, 1}, {27, 1}, {28, 4}};
constexpr Field F_FRAME[] = {{0, 4}, {4, 8}, {12, 4}, {16, 1}, {17, 1}, {19, 1}, {28, 4}};   // bit 19: a call without ⍺
constexpr Field F_SUBTYPED[] = {{0, 4}, {4, 16}, {20, 4}, {24, 4}, {28, 4}};
// The oldest layout (0 in bits 28-31) of those two kinds: the fields that
// kindlayout moves to where version 1 has them.
constexpr Field F_FUNCTION0[] = {{0, 4}, {4, 1}, {5, 11}, {16, 1}, {17, 2}, {19, 2}, {21, 1}};
constexpr Field F_SUBTYPED0[] = {{0, 4}, {5, 11}, {16, 4}};
constexpr Field F_ARRAY[] = {{0, 4}, {4, 4}, {8, 4}, {12, 1}, {13, 1}, {14, 1}, {15, 1}};
constexpr Field F_FOREIGN[] = {{0, 4}, {4, 4}};
constexpr Field F_DERIVED[] = {{0, 4}, {6, 1}, {7, 1}, {24, 4}, {28, 4}};   // bit 6: a train
constexpr Field F_VALREF[] = {{0, 4}, {4, 12}, {16, 8}};
constexpr Field F_TABLE[] = {{0, 4}, {4, 4}, {8, 1}, {9, 1}, {12, 4}, {16, 16}};
constexpr Field F_CODE[] = {{0, 4}, {4, 12}, {16, 1}, {17, 7}};
// The entries of a code pocket's line table, the flag word of a table
// entry, and the flags of a dfn record.
constexpr Field F_LINE[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {8, 8}, {16, 16}};
constexpr Field F_ENTRY[] = {{0, 4}, {4, 10}, {14, 18}};
constexpr Field F_DFNFLAGS[] = {{0, 8},  {8, 8},  {16, 2}, {18, 2}, {20, 1}, {21, 1}, {22, 1},
                                {23, 1}, {24, 1}, {25, 1}, {28, 1}, {29, 1}, {30, 1}};

// The 32-bit number at p in the other order (most significant byte first).
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void putbe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (24 - 8 * i));
}

// Kind-word fields by kind; kinds 3 and 6 by subtype (bits 28-31).
bool kindfields(uint32_t kind, uint32_t subtype, FieldSet* s) {
    switch (kind) {
    case PK_ROOT: *s = fields(F_ROOT); return true;
    case PK_SYMBOL: *s = fields(F_SYMBOL); return true;
    case PK_REFVEC: *s = fields(F_REFVEC); return true;
    case PK_FUNCTION: *s = subtype ? fields(F_FUNCTION) : fields(F_FUNCTION0); return subtype <= 4;
    case PK_FRAME: *s = fields(F_FRAME); return true;
    case PK_SUBTYPED: *s = subtype ? fields(F_SUBTYPED) : fields(F_SUBTYPED0); return subtype <= 1;
    case PK_NESTED:
    case PK_SIMPLE: *s = fields(F_ARRAY); return true;
    case PK_FOREIGN: *s = fields(F_FOREIGN); return true;
    case PK_DERIVED: *s = fields(F_DERIVED); return true;
    case PK_RESOURCE: *s = fields(F_VALREF); return true;
    case PK_ENTRYTABLE: *s = fields(F_TABLE); return true;
    case PK_DATA: *s = fields(F_CODE); return true;
    default: return false;   // 4, 11 and 12 have no conversion
    }
}

}  // namespace

bool kindword_native(uint32_t foreign, uint32_t* native) {
    FieldSet s;
    if (!kindfields(foreign >> 28, foreign & 0xF, &s)) return false;
    *native = mirror(foreign, s, true);
    return true;
}

bool kindword_other(uint32_t native, uint32_t* foreign) {
    FieldSet s;
    if (!kindfields(native & KW_KIND, native >> 28, &s)) return false;
    *foreign = mirror(native, s, false);
    return true;
}

uint32_t dfnflags_native(uint32_t foreign) { return mirror(foreign, fields(F_DFNFLAGS), true); }
uint32_t lineentry_native(uint32_t foreign) { return mirror(__builtin_bswap32(foreign), fields(F_LINE), true); }

namespace {

// Word 2 of p: the kind word of the other order into this one or back.
bool kindword_convert(W* p, bool tonative) {
    auto* b = reinterpret_cast<uint8_t*>(p + 2);
    uint32_t kw;
    if (tonative) {
        uint32_t foreign = be32(b);
        if (!kindword_native(foreign, &kw)) return false;
        // its words read through the layout they have
        p[2] = W(kindlayout(kw, UW(-p[0])));
    } else {
        if (!kindword_other(kindword(p), &kw)) return false;
        p[2] = 0;
        putbe32(b, kw);
    }
    return true;
}

// ---- bodies ---------------------------------------------------------------------------------

struct Within {
    W* p;
    W n;
};
void revslot(W* slot, void* data) {
    auto* w = static_cast<Within*>(data);
    if (slot >= w->p && slot < w->p + w->n) rev8at(slot);
}
// Every child slot of p, codes included.
void revchildren(W* p, W n) {
    Within w{p, n};
    W h = A(p);
    visitrefs(revslot, &h, 1, &w);
}

void reveach(uint8_t* d, UW count, int width) {
    for (UW i = 0; i < count; i++, d += width)
        for (int a = 0, b = width - 1; a < b; a++, b--) std::swap(d[a], d[b]);
}

void elements(W* p) {
    UW n = pocketcount(p);
    auto* d = static_cast<uint8_t*>(pdata(p));
    switch (ptype(p)) {
    case ET_INT16: case ET_WCHAR16: reveach(d, n, 2); break;
    case ET_INT32: case ET_WCHAR32: reveach(d, n, 4); break;
    case ET_FLOAT: case ET_INT64: reveach(d, n, 8); break;
    case ET_CMPX: reveach(d, 2 * n, 8); break;
    case ET_DECF_DPD: case ET_DECF_BID: reveach(d, n, 16); break;
    default: break;   // bytes, bits, references (child slots)
    }
}

// A symbol node's name: 16-bit units to the first 0 unit, inside the pocket.
void symname_units(W* p, W n) {
    uint32_t kw = kindword(p);
    if (n <= 6 || !(kw & (1u << 27))) return;
    auto* u = reinterpret_cast<uint16_t*>(p + (kw & 0x80000000u ? 7 : 6));
    auto* end = reinterpret_cast<uint16_t*>(p + n);
    for (; u < end && *u; u++) *u = __builtin_bswap16(*u);
}

// The count word of a class-5 or class-9 frame and the words after its
// references; class 5 subkind 20 (dfn records) has a flag word among them.
void framecounts(W* p, W n, bool tonative) {
    uint32_t cls = pclass(p);
    if (cls != 5 && cls != 9) {
        revwords(p, 3, n);
        return;
    }
    if (!tonative && cls == 5 && ((kindword(p) >> 4) & 0xFF) == 20) {
        W at = 11 + p[4];
        if (at < n) p[at] = W(mirror(uint32_t(p[at]), fields(F_DFNFLAGS), false));
    }
    if (tonative) rev8at(p + 4);
    W c = p[4];
    if (cls == 5 && ((kindword(p) >> 4) & 0xFF) != 8 && c >= 0 && c < n) revwords(p, 5 + c, n);
    if (!tonative) rev8at(p + 4);
    if (tonative && cls == 5 && ((kindword(p) >> 4) & 0xFF) == 20) {
        W at = 11 + c;
        if (at >= 0 && at < n) p[at] = W(mirror(uint32_t(p[at]), fields(F_DFNFLAGS), true));
    }
}

// The entries of a table, from byte 32, by its class.
void tableentries(W* p, W n, bool tonative) {
    auto* b = reinterpret_cast<uint8_t*>(p);
    uint32_t cls = pclass(p), count = *reinterpret_cast<uint16_t*>(b + 24);
    int width, nums, numw;
    switch (cls) {
    case 0: width = 40, nums = 6, numw = 2; break;
    case 3: width = 40, nums = 6, numw = 4; break;
    case 1: case 2: case 4: width = 48, nums = 6, numw = 4; break;
    default: return;
    }
    int flagat = nums * numw == 12 ? 16 : 24;
    for (uint32_t e = count; e-- > 0;) {
        uint8_t* r = b + 32 + size_t(e) * size_t(width);
        if (r + width > b + n * 8) continue;
        reveach(r, UW(nums), numw);
        uint32_t f;
        std::memcpy(&f, r + flagat, 4);
        if (tonative) f = __builtin_bswap32(f);
        f = mirror(f, fields(F_ENTRY), tonative);
        if (!tonative) f = __builtin_bswap32(f);
        std::memcpy(r + flagat, &f, 4);
        std::memset(r + flagat + 4, 0, 4);
    }
}

}  // namespace

void swap_lines(uint32_t* e, uint32_t lines, bool tonative) {
    for (uint32_t i = 0; i < lines; i++)
        e[i] = tonative ? lineentry_native(e[i]) : __builtin_bswap32(mirror(e[i], fields(F_LINE), false));
}

namespace {

// The line entries of a code pocket, as many as it holds.
void linetable(W* p, W n, bool tonative) {
    uint32_t lines = (kindword(p) >> 4) & 0xFFF;
    UW room = UW(n) * 8 > 24 ? (UW(n) * 8 - 24) / 4 : 0;
    swap_lines(reinterpret_cast<uint32_t*>(p + 3), uint32_t(std::min<UW>(lines, room)), tonative);
}

// Value references: the words that hold numbers, by subkind; false for the
// subkinds that no image may hold.
bool valref(W* p, W n) {
    uint32_t sub = (kindword(p) >> 4) & 0xFFF;
    auto rev = [&](W i) {
        if (i < n) rev8at(p + i);
    };
    switch (sub) {
    case 2: for (W i = 7; i < n; i++) p[i] = 0; return true;
    case 3: for (W i = 4; i < n; i++) p[i] = 0; return true;
    case 4: case 5: case 6: case 7: case 8: case 13: case 18: case 27: rev(6); return true;
    case 9: case 10: case 14: case 16: case 19: return true;
    case 11: case 12: case 15: case 17: rev(7); return true;
    case 22: rev(4); return true;
    case 26: for (W i : {4, 5, 6, 7, 13}) rev(i); return true;
    default: return false;
    }
}

// The header stage: word 1, the kind word and the words that measure the rest.
bool header(W* p, W n, bool tonative) {
    rev8at(p + 1);
    uint32_t kind;
    if (tonative) {
        if (!kindword_convert(p, true)) return false;
        kind = pkind(p);
    } else {
        kind = pkind(p);
    }
    switch (kind) {
    case PK_NESTED:
    case PK_SIMPLE: {
        W r = W(prank(p));
        if (3 + r > n) return false;
        revwords(p, 3, 3 + r);
        break;
    }
    case PK_FRAME: {
        uint32_t cls = pclass(p);
        if (cls == 8 || cls >= 10 || ((cls == 5 || cls == 9) && n < 5)) return false;
        framecounts(p, n, tonative);
        if (cls == 2) p[8] = W(bitrev64(uint64_t(p[8])));
        if (cls == 3 && n > 10) p[10] = W(bitrev64(uint64_t(p[10])));
        break;
    }
    case PK_ENTRYTABLE: {
        if (n < 4) return false;
        auto* h = reinterpret_cast<uint16_t*>(p + 3);
        h[0] = __builtin_bswap16(h[0]);
        h[1] = __builtin_bswap16(h[1]);
        break;
    }
    case PK_DATA: linetable(p, n, tonative); break;
    case PK_FUNCTION:
        if ((kindword(p) & (1u << 21)) && n > 7) rev8at(p + 7);
        break;
    default: break;
    }
    if (!tonative && !kindword_convert(p, false)) return false;
    return true;
}

// The body stage: everything read through the header, the child slots last
// (the same slots either way).
bool body(W* p, W n) {
    switch (pkind(p)) {
    case PK_SIMPLE: elements(p); return true;
    case PK_SYMBOL: symname_units(p, n); break;
    case PK_RESOURCE: if (!valref(p, n)) return false; break;
    case PK_ENTRYTABLE: break;
    case PK_FRAME:
        if (pclass(p) != 5 && pclass(p) != 9) return true;   // all reversed with the header
        break;
    case PK_DATA: return true;
    default: break;
    }
    revchildren(p, n);
    return true;
}

}  // namespace

bool swap_record(W* p, bool tonative) {
    W n = pwords(p);
    if (tonative) {
        if (!header(p, n, true) || !recordwords(p, UW(n))) return false;
        if (pkind(p) == PK_ENTRYTABLE) tableentries(p, n, true);
        return body(p, n);
    }
    if (!recordwords(p, UW(n)) || !body(p, n)) return false;
    if (pkind(p) == PK_ENTRYTABLE) tableentries(p, n, false);
    return header(p, n, false);
}

bool swap_root(W* root, bool tonative) {
    if (tonative && !kindword_convert(root, true)) return false;
    // the numbers among the words that hold no reference (98: the position
    // of the token being run)
    for (int i : {41, 82, 83, 98}) rev8at(root + i);
    root[45] = W(bitrev64(rev8(uint64_t(root[45]))));
    revchildren(root, ROOTWORDS);
    if (!tonative && !kindword_convert(root, false)) return false;
    return true;
}

bool swap_heap(W* heap, UW words, bool tonative) {
    for (UW i = 0; i < words;) {
        W* p = heap + i;
        if (tonative) rev8at(p);
        W s = *p;
        UW n = s < 0 ? UW(0) - UW(s) : UW(s);
        if (s == 0 || n > words - i || (s < 0 && n < 3)) return false;
        if (s < 0 && !swap_record(p, tonative)) return false;
        if (!tonative) rev8at(p);
        i += n;
    }
    return true;
}
