// The total array ordering: ⎕NULL before numbers before characters, empty
// arrays before others, contents in ravel order, then the shapes.  Nested
// arrays are compared pair by pair through a stack of frames, never by
// native recursion.
#include "sort/cmp.h"

#include "memory/memory.h"
#include "numeric/decconv.h"
#include "numeric/decconv.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"

CmpFrame* cmpstack;

namespace {

[[noreturn]] void err(int line) { aplerror(ERR_DOMAIN, 0, 0, "cmp", line); }

constexpr uint32_t T_NULL = 16;

// An item as the ordering sees it: element type (T_NULL for ⎕NULL), rank,
// shape and data.
struct Item {
    uint32_t type, rank;
    const UW* shape;
    const void* data;
};

const uint8_t zerobyte = 0, blankbyte = ' ';
const uint8_t bitbytes[2] = {0, 0x80};

// The one null item, when the constant pool holds it.
W nullitem() {
    W pool = rootarea[RW_POOL];
    if (!isref(pool) || ((kindword(P(pool)) >> 4) & 0xFFF) <= 8) return 0;
    W node = P(pool)[3 + 8];
    return isref(node) ? P(node)[5] : 0;
}

Item itemof(W v, int line) {
    if (isref(v) && v == nullitem()) return {T_NULL, 0, nullptr, nullptr};
    if (!isref(v) || !isarray(P(v))) err(line);
    W* p = P(v);
    return {ptype(p), prank(p), pshape(p), pdata(p)};
}

// 0 nested, 1 ⎕NULL, 2 numbers, 3 characters.
int classof(const Item& x) {
    if (x.type == T_NULL) return 1;
    if (x.type == ET_NESTED) return 0;
    return typeinfo[x.type].flags & TF_CHAR ? 3 : 2;
}

bool isempty(const Item& x) {
    for (uint32_t i = 0; i < x.rank; i++)
        if (x.shape[i] == 0) return true;
    return false;
}

// The item compared in place of an empty one: a nested array's prototype,
// else the prototype of the class.
Item prototype(const Item& x) {
    switch (classof(x)) {
    case 0: return itemof(*static_cast<const W*>(x.data), 248);
    case 2: return {ET_INT8, 0, nullptr, &zerobyte};
    case 3: return {ET_WCHAR8, 0, nullptr, &blankbyte};
    default: return x;
    }
}

int cmpshapes(const Item& a, const Item& b) {
    uint32_t m = a.rank < b.rank ? a.rank : b.rank;
    for (uint32_t k = 1; k <= m; k++) {
        UW x = a.shape[a.rank - k], y = b.shape[b.rank - k];
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.rank == b.rank) return 0;
    // The higher rank's extra axes, innermost first: 0 puts it first, 2 or more last.
    const Item& h = a.rank > b.rank ? a : b;
    int hsign = a.rank > b.rank ? 1 : -1;
    for (uint32_t k = h.rank - m; k-- > 0;) {
        if (h.shape[k] == 0) return -hsign;
        if (h.shape[k] >= 2) return hsign;
    }
    return hsign;
}

// The first non-empty simple array (or ⎕NULL) reached through first items;
// false when an empty array stands on the way.
bool firstsimple(W v, Item& out) {
    for (;;) {
        Item x = itemof(v, 84);
        if (isempty(x)) return false;
        if (x.type != ET_NESTED) {
            out = x;
            return true;
        }
        v = *static_cast<const W*>(x.data);
    }
}

bool isint(uint32_t t) { return t == ET_BOOL || t == ET_INT8 || t == ET_INT16 || t == ET_INT32; }

int64_t intat(uint32_t t, const void* d, UW k) {
    switch (t) {
    case ET_BOOL: return static_cast<const uint8_t*>(d)[k >> 3] >> (7 - (k & 7)) & 1;
    case ET_INT8: return static_cast<const int8_t*>(d)[k];
    case ET_INT16: return static_cast<const int16_t*>(d)[k];
    default: return static_cast<const int32_t*>(d)[k];
    }
}

uint32_t charat(uint32_t t, const void* d, UW k) {
    switch (t) {
    case ET_WCHAR16: return static_cast<const uint16_t*>(d)[k];
    case ET_WCHAR32: return static_cast<const uint32_t*>(d)[k];
    default: return static_cast<const uint8_t*>(d)[k];
    }
}

double realat(uint32_t t, const void* d, UW k) {
    return t == ET_FLOAT || t == ET_CMPX ? static_cast<const double*>(d)[t == ET_CMPX ? 2 * k : k]
                                         : double(intat(t, d, k));
}

double imagat(uint32_t t, const void* d, UW k) { return t == ET_CMPX ? static_cast<const double*>(d)[2 * k + 1] : 0; }

Decimal128 decat(uint32_t t, const void* d, UW k) {
    if (t == ET_DECF_BID) return static_cast<const Decimal128*>(d)[k];
    if (t == ET_FLOAT) return dbltodec(static_cast<const double*>(d)[k]);
    return bid128_from_int64(intat(t, d, k));
}

int cmpdec(Decimal128 a, Decimal128 b) {
    if (bid128_quiet_equal(a, b, decstatus())) return 0;
    return bid128_quiet_less(a, b, decstatus()) ? -1 : 1;
}

// A decimal number against a complex one: the real parts, then the sign of
// the imaginary part.
int cmpdeccx(Decimal128 d, double re, double im) {
    int c = cmpdec(d, dbltodec(re));
    if (c) return c;
    return im == 0 ? 0 : im > 0 ? -1 : 1;
}

// The first n elements of two simple arrays of one class, in order: -1 or 1
// at the first that differ, 0 when all are equal.
int cmpelems(const Item& a, const Item& b, UW n) {
    uint32_t ta = a.type, tb = b.type;
    if (typeinfo[ta].flags & TF_CHAR) {
        if ((ta == ET_CHAR8) != (tb == ET_CHAR8)) err(158);
        for (UW k = 0; k < n; k++)
            if (int c = cmp3(charat(ta, a.data, k), charat(tb, b.data, k))) return c;
        return 0;
    }
    auto bad = [](uint32_t t) { return t == ET_INT64 || t == ET_RATS || t == ET_DECF_DPD; };
    if (bad(ta) || bad(tb)) err(158);
    if (ta == ET_DECF_BID || tb == ET_DECF_BID) {
        for (UW k = 0; k < n; k++) {
            int c;
            if (ta == ET_CMPX) c = -cmpdeccx(decat(tb, b.data, k), realat(ta, a.data, k), imagat(ta, a.data, k));
            else if (tb == ET_CMPX) c = cmpdeccx(decat(ta, a.data, k), realat(tb, b.data, k), imagat(tb, b.data, k));
            else c = cmpdec(decat(ta, a.data, k), decat(tb, b.data, k));
            if (c) return c;
        }
        return 0;
    }
    if (isint(ta) && isint(tb)) {
        for (UW k = 0; k < n; k++)
            if (int c = cmp3(intat(ta, a.data, k), intat(tb, b.data, k))) return c;
        return 0;
    }
    for (UW k = 0; k < n; k++) {
        if (int c = cmp3(realat(ta, a.data, k), realat(tb, b.data, k))) return c;
        if (int c = cmp3(imagat(ta, a.data, k), imagat(tb, b.data, k))) return c;
    }
    return 0;
}

// Element k of a simple array as a scalar.
Item elementitem(const Item& a, UW k) {
    if (a.type == T_NULL) return a;
    if (a.type == ET_BOOL) return {ET_BOOL, 0, nullptr, &bitbytes[intat(ET_BOOL, a.data, k)]};
    return {a.type, 0, nullptr, static_cast<const uint8_t*>(a.data) + k * typeinfo[a.type].bytes};
}

int cmpframes;   // frames in use

int pushframe(const Item& a, const Item& b, UW n, int p) {
    cmpstack[cmpframes++] = {static_cast<const W*>(a.data), static_cast<const W*>(b.data), int64_t(n), p};
    return 2;
}

// Two non-empty items: -1 or 1 when decided, p when all compared equal, 2
// when a frame of item pairs was pushed for the main loop.
int cmpcontents(const Item& a, const Item& b, int p) {
    int ca = classof(a), cb = classof(b);
    if (ca != cb && ca && cb) return ca < cb ? -1 : 1;
    uint32_t m = a.rank < b.rank ? a.rank : b.rank;
    UW n = 1;
    uint32_t k = 1;
    for (; k <= m; k++) {
        UW x = a.shape[a.rank - k], y = b.shape[b.rank - k];
        n *= x < y ? x : y;
        if (x != y) {
            p = x < y ? -1 : 1;
            break;
        }
    }
    if (k > m && a.rank != b.rank) p = a.rank < b.rank ? -1 : 1;
    if (!ca && !cb) return pushframe(a, b, n, p);
    if (ca && cb) {
        if (ca == 1) return p;
        int c = cmpelems(a, b, n);
        return c ? c : p;
    }
    // A simple side against the first simple array of each nested item.
    bool left = ca != 0;
    const Item& s = left ? a : b;
    const W* items = static_cast<const W*>((left ? b : a).data);
    for (UW i = 0; i < n; i++) {
        Item x;
        if (!firstsimple(items[i], x)) return left ? 1 : -1;
        Item e = elementitem(s, i);
        int r = left ? cmpcontents(e, x, p) : cmpcontents(x, e, p);
        if (r) return r;
    }
    return p;
}

// One pair with the incoming provisional answer: the new answer, or 2.
int cmppair(Item a, Item b, int p) {
    for (;;) {
        bool ea = a.type != T_NULL && isempty(a), eb = b.type != T_NULL && isempty(b);
        if (ea != eb) return ea ? -1 : 1;
        if (!ea) return cmpcontents(a, b, p);
        int ca = classof(a), cb = classof(b);
        if (ca == cb) {
            if (int s = cmpshapes(a, b)) p = s;
        } else {
            p = ca < cb ? -1 : 1;
        }
        if (ca && cb) return p;
        a = prototype(a);
        b = prototype(b);
    }
}

}  // namespace

int cmparrays(W a, W b) {
    cmpframes = 0;
    int p = cmppair(itemof(a, 248), itemof(b, 249), 0);
    for (;;) {
        if (p == 2) p = 0;
        else if (p || !cmpframes) return p;
        CmpFrame& f = cmpstack[cmpframes - 1];
        W x = *f.a++, y = *f.b++;
        if (--f.count == 0) {
            p = int(f.p);
            cmpframes--;
        } else {
            p = 0;
        }
        p = cmppair(itemof(x, 248), itemof(y, 249), p);
    }
}
