// Small constructors and services on pockets.
#include "memory/pockutil.h"

#include <cmath>
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/movs.h"
#include "memory/squeeze.h"
#include "numeric/bid.h"
#include "state/aplerror.h"
#include "state/space.h"
#include "state/symtab.h"

constexpr int REG_ITEMAT = 5;   // the scratch register: pock_itemat's result, arr_addint's work

static W counted(W v) {
    if (isref(v)) pcount(P(v))++;
    return v;
}

// A scalar of type with its element bytes; the unused bytes of its data are zero.
static W* scalar(uint32_t type, const void* bytes) {
    W* p = getarray(type, 0, 1);
    std::memset(pdata(p), 0, (pwords(p) - 3) * sizeof(W));
    std::memcpy(pdata(p), bytes, typeinfo[type].bytes);
    return p;
}

static W* narrowscalar(uint32_t type, const void* bytes) {
    W* p = scalar(type, bytes);
    kindword(p) |= KW_NARROWEST;
    return p;
}

W* mkint(int32_t v) {
    W cache = rootarea[RW_INTCACHE];
    if (isref(cache) && v >= intcache_lo && v <= intcache_hi)
        return P(counted(static_cast<W*>(pdata(P(cache)))[v - intcache_lo]));
    if (v == 0 || v == 1) return P(counted(rootarea[v ? RW_ONE : RW_ZERO]));
    if (v >= -128 && v <= 127) {
        int8_t b = int8_t(v);
        return narrowscalar(ET_INT8, &b);
    }
    if (v >= -32768 && v <= 32767) {
        int16_t h = int16_t(v);
        return narrowscalar(ET_INT16, &h);
    }
    return narrowscalar(ET_INT32, &v);
}

static bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

W* mkint64(int64_t v) { return fits32(v) ? mkint(int32_t(v)) : narrowscalar(ET_INT64, &v); }

W* mkintf(int64_t v) {
    if (fits32(v)) return mkint(int32_t(v));
    double x = double(v);
    return narrowscalar(ET_FLOAT, &x);
}

W* mkuint(uint64_t v) {
    if (v <= uint64_t(INT32_MAX)) return mkint(int32_t(v));
    double x = double(v);
    return narrowscalar(ET_FLOAT, &x);
}

W* mkfloat(double x) { return scalar(ET_FLOAT, &x); }

W* mknumrec(const NumRec* r) {
    uint32_t t;
    switch (r->type) {
    case ET_FLOAT: t = ET_FLOAT; break;
    case ET_CMPX: t = ET_CMPX; break;
    case ET_DECF_BID: t = ET_DECF_BID; break;
    default: APLERR(ERR_DOMAIN);
    }
    W* p = scalar(t, r->value);
    squeeze_array(p);
    return p;
}

W* mkdecu64(uint64_t v) {
    NumRec r;
    r.type = ET_DECF_BID;
    BID_UINT128 d = bid128_from_uint64(v);
    std::memcpy(r.value, &d, 16);
    return mknumrec(&r);
}

// ---- character vectors ------------------------------------------------------------------

static W* emptystr() { return P(counted(rootarea[RW_EMPTYSTR])); }

// A vector of n elements, its data zeroed.
static W* zerovec(uint32_t type, UW n) {
    W* p = getarray(type, 1, n);
    std::memset(pdata(p), 0, (pwords(p) - 4) * sizeof(W));
    return p;
}

W* mkstr8(const char* s, UW n) {
    if (n == 0) return emptystr();
    W* p = zerovec(ET_WCHAR8, n);
    std::memcpy(pdata(p), s, n);
    return p;
}

W* mkcstr8(const char* s) { return mkstr8(s, s ? std::strlen(s) : 0); }

UW pockwcslen(const char16_t* s) {
    UW n = 0;
    while (s[n]) n++;
    return n;
}

W* mkwstr(const char16_t* s) {
    UW n = s ? pockwcslen(s) : 0;
    if (n == 0) return emptystr();
    W* p = zerovec(ET_WCHAR16, n);
    std::memcpy(pdata(p), s, n * 2);
    return p;
}

W* mkwstr1(const char16_t* s) { return mkwstr(s); }
W* wstrtoarr(const char16_t* s) { return mkwstr(s); }

W* mkstr32(const char32_t* s) {
    UW n = 0;
    if (s)
        while (s[n]) n++;
    if (n == 0) return emptystr();
    W* p = zerovec(ET_WCHAR32, n);
    std::memcpy(pdata(p), s, n * 4);
    return p;
}

// Length of the name that mknamestr gives: ⎕ and ⍞ are one character.
static UW namestrlen(W* node) {
    uint32_t k = symsysnum(node);
    if (symclass(node) == NC_SYS && (k == 11 || k == 12)) return 1;
    return symnamelen(node);
}

W* mknamestrat(W* slot) {
    UW n = namestrlen(P(*slot));
    if (n == 0) return emptystr();
    W* p = zerovec(ET_WCHAR16, n);
    std::memcpy(pdata(p), symname(P(*slot)), n * 2);
    return p;
}

W* mknamestr(W* node) {
    ProtectedLocal keep;
    pcount(node)++;
    protpush(&keep, A(node));
    W* p = mknamestrat(&keep.pocket);
    // the node stays in its tree: take the count back without a release
    pcount(P(keep.pocket))--;
    prothead = keep.next;
    return p;
}

static int b64digit(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

W* b64toarr(const char* text, UW n) {
    UW m = 0;
    while (m < n && b64digit(static_cast<unsigned char>(text[m])) >= 0) m++;
    UW len = m / 4 * 3 + (m % 4 ? m % 4 - 1 : 0);
    W* p = zerovec(ET_INT8, len);   // the text is the caller's, outside the heap
    uint8_t* d = static_cast<uint8_t*>(pdata(p));
    uint32_t acc = 0;
    int bits = 0;
    UW k = 0;
    for (UW i = 0; i < m && k < len; i++) {
        acc = acc << 6 | uint32_t(b64digit(static_cast<unsigned char>(text[i])));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            d[k++] = uint8_t(acc >> bits);
        }
    }
    return p;
}

// ---- readers and tests -----------------------------------------------------------------------

bool charcursor(AccCursor* c, W* slot, W* array) {
    if (!array || pkind(array) != PK_SIMPLE || !(typeinfo[ptype(array)].flags & TF_CHAR)) return false;
    slot[0] = A(array);
    slot[1] = slot[2] = 0;
    acc_open(c, slot, 0);
    c->cur = c->start;
    c->mask = 128;
    c->want = ET_WCHAR32;
    c->step = acc_readers[c->type][ET_WCHAR32];
    return true;
}

UW arrtostr32(W* array, char32_t* buffer, UW n) {
    AccCursor c;
    W slot[3];
    UW k = 0;
    if (charcursor(&c, slot, array)) {
        UW m = c.count < n ? c.count : n;
        for (; k < m; k++) {
            acc_step(&c);
            buffer[k] = c.value.u32;
        }
    }
    buffer[k] = 0;
    return k;
}

int arrnameeq(W* array, W* node) {
    AccCursor c;
    W slot[3];
    if (!charcursor(&c, slot, array)) return 0;
    UW len = symnamelen(node);
    if (c.count != len) return 0;
    const char16_t* s = symname(node);
    for (UW i = 0; i < len; i++) {
        acc_step(&c);
        if (c.value.u32 != s[i]) return 0;
    }
    return 1;
}

UW mulchk(UW a, UW b) {
    UW r;
    if (__builtin_mul_overflow(a, b, &r)) APLERR(ERR_LIMIT);
    return r;
}

UW shapecount(UW n, const UW* shape) {
    UW r = 1;
    for (UW i = 0; i < n; i++) {
        if (!__builtin_mul_overflow(r, shape[i], &r)) continue;
        // a later 0 makes the whole product 0
        for (UW j = i + 1; j < n; j++)
            if (shape[j] == 0) return 0;
        APLERR(ERR_LIMIT);
    }
    return r;
}

int pocketsame(W* p, W* q) {
    if (p == q) return 1;
    if (p[0] != q[0]) return 0;
    W n = pwords(p);
    return std::memcmp(p + 2, q + 2, (n - 2) * sizeof(W)) == 0;
}

static bool simplescalar(W v) {
    return isref(v) && pkind(P(v)) == PK_SIMPLE && prank(P(v)) == 0;
}

int allsimplescalars(W* p) {
    if (pkind(p) == PK_SIMPLE) return 1;
    if (pkind(p) != PK_NESTED) return 0;
    UW n;
    W* d = nestedwords(p, &n);
    for (UW i = 0; i < n; i++)
        if (!simplescalar(d[i])) return 0;
    return 1;
}

W addref(W* slot) { return counted(*slot); }

W* resultlike(int slot, uint32_t t) {
    W* a = P(reg(slot).pocket);
    uint32_t rank = prank(a);
    W* z = getarray(t, rank, pocketcount(a));
    std::memcpy(pshape(z), pshape(P(reg(slot).pocket)), rank * sizeof(W));
    reg(REG_RESULT).pocket = A(z);
    return z;
}

constexpr uint32_t NUMERICBITS = 0x643E;
constexpr uint32_t CHARBITS = 0x0381;

uint32_t mixtype(uint32_t bits) {
    if (bits & (1u << ET_NESTED)) return ET_NESTED;
    if (bits & NUMERICBITS) {
        if (bits & CHARBITS) return ET_NESTED;
        if (bits & (1u << ET_CMPX)) return ET_CMPX;
        return 31 - __builtin_clz(bits & NUMERICBITS);
    }
    return bits ? 31 - __builtin_clz(bits) : 0;
}

// ---- conversions in place ---------------------------------------------------------------------

void ztow() {
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
}

// Put the new pocket into slot; the old one loses the slot's reference.
static void replace(W* slot, W v) {
    W old = *slot;
    *slot = v;
    if (isref(old)) _relpref(&old);
}

static bool namespaceitem(W* q) {
    if (pkind(q) != PK_FRAME) return false;
    if (ptag(q) == TAG_NSREF) return true;
    return ptag(q) == TAG_NAMESPACE && !(q[NS_FLAGS] & NSF_OBJREP);
}

// A read cursor registered in rec over the pocket it holds, at its first element.
static void readcursor(AccCursor* c, ProtectedLocal* rec, int32_t want) {
    acc_openmove(c, &rec->pocket);
    c->want = want;
}

// A cursor for a result of type t shaped like array a.
static void resultcursor(AccCursor* c, W* a, int32_t t, int32_t want) {
    c->type = t;
    c->want = want;
    c->rank = int32_t(prank(a));
    c->count = pocketcount(a);
    for (int r = 0; r < c->rank; r++) c->shape[r] = pshape(a)[r];
}

void pocketsimplify(W* slot) {
    W* p = P(*slot);
    if (pkind(p) != PK_NESTED) return;
    if (prank(p) == 0) {
        W it = p[3];
        if (isref(it) && (simplescalar(it) || namespaceitem(P(it)))) replace(slot, counted(it));
        return;
    }
    UW n;
    W* d = nestedwords(p, &n);
    uint32_t bits = 0;
    bool narrow = true;
    for (UW i = 0; i < n; i++) {
        if (!simplescalar(d[i])) return;
        W* q = P(d[i]);
        bool shared = d[i] == rootarea[RW_ZERO] || d[i] == rootarea[RW_ONE];
        bits |= 1u << (shared ? uint32_t(ET_BOOL) : ptype(q));
        narrow = narrow && (kindword(q) & KW_NARROWEST);
    }
    uint32_t t = mixtype(bits);
    if (t == ET_NESTED) return;
    if (t == ET_BOOL && n == 1) t = ET_INT8;   // one element or empty: never boolean
    if (t == ET_DECF_DPD) t = ET_DECF_BID;
    ProtectedLocal rec[2];
    protpushn(rec, 2);
    rec[1].pocket = addref(slot);
    AccCursor src, dst;
    readcursor(&src, &rec[1], int32_t(t));
    resultcursor(&dst, P(rec[1].pocket), int32_t(t), int32_t(t));
    acc_alloc(&dst, &rec[0].pocket);
    acc_moves[ET_NESTED][t](&dst, &src, dst.count);
    W r = rec[0].pocket;
    if (narrow && t != ET_INT8) kindword(P(r)) |= KW_NARROWEST;
    rec[0].pocket = 0;
    protdrop(&rec[0]);
    protdrop(&rec[1]);
    replace(slot, r);
}

// The prototype of an empty nested array made from an empty array of type t.
static W emptyproto(uint32_t t) {
    if (typeinfo[t].flags & TF_CHAR) return counted(P(P(rootarea[RW_POOL])[3 + 7])[5]);   // the blank
    return counted(rootarea[RW_ZERO]);
}

void tonested(W* slot) {
    W* p = P(*slot);
    if (pkind(p) != PK_SIMPLE) return;
    uint32_t t = ptype(p);
    ProtectedLocal rec;
    protpush(&rec, addref(slot));
    AccCursor src, dst;
    readcursor(&src, &rec, ET_NESTED);
    resultcursor(&dst, P(rec.pocket), ET_NESTED, int32_t(t));
    RegisterSlot& z = reg(REG_RESULT);
    acc_alloc(&dst, &z.pocket);
    if (dst.count == 0) *static_cast<W*>(pdata(P(z.pocket))) = emptyproto(t);
    else acc_moves[t][ET_NESTED](&dst, &src, dst.count);
    W r = z.pocket;
    z = RegisterSlot{0, 0, 0};
    protdrop(&rec);
    replace(slot, r);
}

static void addchild(W* slot, void*) {
    if (isref(*slot)) pcount(P(*slot))++;
}

void pocketunshare(W* slot) {
    W* p = P(*slot);
    bool mapped = pkind(p) == PK_SIMPLE && (kindword(p) & KW_MAPPED);
    if (pcount(p) < 2 && !mapped) return;
    pocketcopy(slot);
}

void pocketcopy(W* slot) {
    W* p = P(*slot);
    bool simple = pkind(p) == PK_SIMPLE;
    W n = pwords(p);
    ProtectedLocal keep;
    protpush(&keep, addref(slot));
    W* q = simple ? getaligned(n, prank(p), typeinfo[ptype(p)].align) : getspace(n);
    p = P(keep.pocket);
    std::memcpy(q + 2, p + 2, (n - 2) * sizeof(W));
    pcount(q) = 1;
    if (simple) kindword(q) &= ~KW_MAPPED;
    W h = A(q);
    visitrefs(addchild, &h, 0, nullptr);
    replace(slot, A(q));
    protdrop(&keep);
}

// ---- services for I-beams ------------------------------------------------------------------------

W* scribblefree() {
    W r = reg(REG_RIGHT).pocket;
    if (r != rootarea[RW_ZILDE]) {
        if (!isref(r) || !isarray(P(r)) || prank(P(r)) != 1) APLERR(ERR_RANK);
        if (pshape(P(r))[0] != 0) APLERR(ERR_LENGTH);
    }
    for (W* b = heapstart; *b; b += pwords(b))
        if (*b > 0) std::memset(b + 1, 0xAA, UW(*b - 1) * sizeof(W));
    return P(rootarea[RW_ONE]);
}

void ibeam2041set(int n, W value) {
    if (n != 1 && n != 2) APLERR(ERR_DOMAIN);
    W& entry = stateentry(SE_IBEAMHOOKS);
    value = counted(value);
    if (!isref(entry)) {
        entry = value;   // parked with its reference, so that compaction moves it
        W* v = getarray(ET_NESTED, 1, 2);
        value = entry;
        entry = A(v);
    }
    W* items = static_cast<W*>(pdata(P(entry)));
    W old = items[n - 1];
    items[n - 1] = value;
    if (isref(old)) _relpref(&old);
}

W ibeam2041get(int n) {
    W entry = stateentry(SE_IBEAMHOOKS);
    if (!isref(entry) || n < 1 || n > 2) return 0;
    W item = static_cast<W*>(pdata(P(entry)))[n - 1];
    return isref(item) ? item : 0;
}

static W* countunique(W* p, void* data) {
    if (isnamespace(p) && pcount(p) == 1) ++*static_cast<UW*>(data);
    return p;
}

struct UniqueFill {
    W* at;
    W* end;
};

static W* fillunique(W* p, void* data) {
    auto* f = static_cast<UniqueFill*>(data);
    if (isnamespace(p) && pcount(p) == 1 && f->at < f->end) *f->at++ = A(p);
    return p;
}

W* nsdropunique() {
    UW n = 0;
    heapwalkdata(countunique, &n);
    if (n == 0) return P(counted(rootarea[RW_ZILDE]));
    W* v = getarray(ET_NESTED, 1, n);
    W* items = static_cast<W*>(pdata(v));
    UniqueFill f{items, items + n};
    heapwalkdata(fillunique, &f);
    // the allocation may have collected some that were garbage
    UW found = UW(f.at - items);
    if (found == 0) {
        W h = A(v);
        _relpref(&h);
        return P(counted(rootarea[RW_ZILDE]));
    }
    for (W* q = items; q < f.at; q++) pcount(P(*q))++;
    if (found < n) truncarray(v, found);
    return v;
}

int32_t pock_scalarint(W* p, int32_t msg) {
    if (!p || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC) || pocketcount(p) != 1)
        aplerror(ERR_DOMAIN, msg, 0, "pockutil", 1);
    // The element as a float (a complex one only when its imaginary part is 0).
    const void* d = pdata(p);
    double x;
    switch (ptype(p)) {
    case ET_BOOL: return *static_cast<const uint8_t*>(d) >> 7;
    case ET_INT8: return *static_cast<const int8_t*>(d);
    case ET_INT16: return *static_cast<const int16_t*>(d);
    case ET_INT32: return *static_cast<const int32_t*>(d);
    case ET_INT64: {
        int64_t v = *static_cast<const int64_t*>(d);
        if (v != int32_t(v)) aplerror(ERR_DOMAIN, msg, 0, "pockutil", 2);
        return int32_t(v);
    }
    case ET_FLOAT: x = *static_cast<const double*>(d); break;
    case ET_CMPX:
        if (static_cast<const double*>(d)[1] != 0) aplerror(ERR_DOMAIN, msg, 0, "pockutil", 3);
        x = *static_cast<const double*>(d);
        break;
    default: {
        W slot[3] = {A(p), 0, 0};   // nothing allocates while the cursor reads
        AccCursor c;
        acc_openas_msg(&c, slot, ET_FLOAT, msg);
        x = c.value.d;
    }
    }
    int32_t v;
    double r = std::nearbyint(x);
    if (std::fabs(x - r) > 1e-14 * std::fmax(1.0, std::fabs(x)) || !dblint32(r, &v))
        aplerror(ERR_DOMAIN, msg, 0, "pockutil", 4);
    return v;
}

namespace {

bool readable(W* p, uint32_t accepted) {
    return p && pkind(p) == PK_SIMPLE && ((accepted >> ptype(p)) & 1);
}

BID_UINT128 decelem(const void* d, UW i) {
    BID_UINT128 v;
    std::memcpy(&v, static_cast<const uint8_t*>(d) + 16 * i, 16);
    return v;
}

// Element i of the data of a boolean or integer array of type t (1 to 4).
int32_t smallint(const void* d, uint32_t t, UW i) {
    switch (t) {
    case ET_BOOL: return (static_cast<const uint8_t*>(d)[i / 8] >> (7 - i % 8)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[i];
    case ET_INT16: return static_cast<const int16_t*>(d)[i];
    default: return static_cast<const int32_t*>(d)[i];
    }
}

// The first element of p read as type want.
AccValue firstas(W* p, int32_t want) {
    if (!p || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) aplerror(ERR_DOMAIN, 0, 0, "pockutil", 5);
    W slot[3] = {A(p), 0, 0};   // nothing allocates while the cursor reads
    AccCursor c;
    acc_openas(&c, slot, want);
    acc_step(&c);
    return c.value;
}

}  // namespace

int32_t pock_intat(W* p, UW index, int32_t dflt) {
    constexpr uint32_t ACCEPTED = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT |
                                  1u << ET_INT64 | 1u << ET_DECF_DPD | 1u << ET_DECF_BID;
    if (!readable(p, ACCEPTED)) return dflt;
    UW n = pocketcount(p);
    if (n == 1) index = 0;
    if (index >= n) return dflt;
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: case ET_INT8: case ET_INT16: case ET_INT32: return smallint(d, ptype(p), index);
    case ET_INT64: return int32_t(uint32_t(static_cast<const int64_t*>(d)[index]));
    case ET_FLOAT: {
        // Beyond 32 bits (or a NaN) the truncation has no value.
        double x = std::trunc(static_cast<const double*>(d)[index]);
        return x >= -2147483648.0 && x <= 2147483647.0 ? int32_t(x) : dflt;
    }
    default: {
        _IDEC_flags f = 0;
        int32_t v = bid128_to_int32_int(decelem(d, index), &f);
        return f & BID_INVALID_EXCEPTION ? dflt : v;
    }
    }
}

double pock_realat(W* p, UW index, double dflt) {
    constexpr uint32_t ACCEPTED = 1u << ET_BOOL | 1u << ET_INT8 | 1u << ET_INT16 | 1u << ET_INT32 | 1u << ET_FLOAT |
                                  1u << ET_CMPX | 1u << ET_DECF_DPD | 1u << ET_DECF_BID;
    if (!readable(p, ACCEPTED) || index >= pocketcount(p)) return dflt;
    const void* d = pdata(p);
    switch (ptype(p)) {
    case ET_BOOL: case ET_INT8: case ET_INT16: case ET_INT32: return smallint(d, ptype(p), index);
    case ET_FLOAT: return static_cast<const double*>(d)[index];
    case ET_CMPX: return static_cast<const double*>(d)[2 * index];
    default: {
        _IDEC_flags f = 0;
        return bid128_to_binary64(decelem(d, index), BID_ROUNDING_TO_NEAREST, &f);
    }
    }
}

int pock_bitat(W* p, UW index) { return smallint(pdata(p), ET_BOOL, index); }

int pock_firstreal(W* p, double* out) {
    *out = firstas(p, ET_FLOAT).d;
    return 1;
}

int pock_firstdec(W* p, void* out) {
    AccValue v = firstas(p, ET_DECF_BID);
    std::memcpy(out, v.dec, 16);
    return 1;
}

int64_t pock_firstint64(W* p) {
    AccValue v = firstas(p, ET_DECF_BID);
    BID_UINT128 d;
    std::memcpy(&d, v.dec, 16);
    return dectoi64(d, nullptr);
}

W* pock_itemat(W* p, UW index) {
    RegisterSlot& work = reg(REG_ITEMAT);
    slotrelease(&work.pocket);
    if (!isarray(p)) {
        work.pocket = counted(A(p));
        return p;
    }
    bool matrix = prank(p) == 2;
    if (matrix && pkind(p) != PK_SIMPLE) {
        work.pocket = counted(A(p));
        return p;
    }
    UW n = matrix ? pshape(p)[0] : pocketcount(p);
    if (n == 0) return nullptr;
    if (index > n - 1) index = n - 1;
    if (!matrix) {
        acc_item(&work.pocket, p, index);
        return P(work.pocket);
    }
    // A row of a simple matrix: a vector of the matrix's element type.
    ProtectedLocal keep;
    protpush(&keep, counted(A(p)));
    uint32_t t = ptype(p);
    UW cols = pshape(p)[1];
    W* r = getarray(t, 1, cols);
    pshape(r)[0] = cols;
    p = P(keep.pocket);
    if (t == ET_BOOL) {
        std::memset(pdata(r), 0, (cols + 7) / 8);
        bitcopy(pdata(r), 0, pdata(p), index * cols, cols);
    } else {
        UW bytes = typeinfo[t].bytes;
        std::memcpy(pdata(r), static_cast<const uint8_t*>(pdata(p)) + index * cols * bytes, cols * bytes);
    }
    protdrop(&keep);
    work.pocket = A(r);
    return r;
}

void arr_addint(W* slot, int32_t offset) {
    W* p = P(*slot);
    if (!isarray(p) || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) aplerror(ERR_DOMAIN, 0, 0, "pockutil", 6);
    if (prank(p) > 2) aplerror(ERR_RANK, 0, 0, "pockutil", 7);
    uint32_t rank = prank(p);
    UW n = pocketcount(p);
    // Every element is read and checked before anything is made, so a
    // failure leaves the value as it was.  The cursor stays registered in
    // the slot when an error leaves: it must outlive the call.
    static AccCursor c;
    for (int pass = 0; pass < 2; pass++) {
        int32_t* out = nullptr;
        if (pass) {
            W* r = getarray(ET_INT32, rank, n);
            p = P(*slot);
            for (uint32_t k = 0; k < rank; k++) pshape(r)[k] = pshape(p)[k];
            slotrelease(&reg(REG_ITEMAT).pocket);
            reg(REG_ITEMAT).pocket = A(r);
        }
        acc_openas(&c, slot, ET_INT32);
        if (pass) out = static_cast<int32_t*>(pdata(P(reg(REG_ITEMAT).pocket)));
        for (UW i = 0; i < n; i++) {
            acc_step(&c);
            int64_t v = int64_t(c.value.i32) + offset;
            if (v < INT32_MIN || v > INT32_MAX) aplerror(ERR_DOMAIN, 0, 0, "pockutil", 8);
            if (out) out[i] = int32_t(v);
        }
    }
    slotrelease(slot);
    *slot = reg(REG_ITEMAT).pocket;
    reg(REG_ITEMAT) = RegisterSlot{};
}

W* vecofheld(ProtectedLocal* held, UW n) {
    W* v = getarray(ET_NESTED, 1, n);
    static_cast<W*>(pdata(v))[0] = held->pocket;
    held->pocket = 0;
    protdrop(held);
    return v;
}
