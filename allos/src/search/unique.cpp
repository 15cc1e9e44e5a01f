// Monadic ∪: the major cells of the argument without those equal to a cell
// already kept, in order of first occurrence.  Its definition is the
// APL-coded model {⍵⌿⍨(⍳≢⍵)=⍳⍨⍵}; the native routes give the same result:
// booleans by one bit search, 1- and 2-byte items by a table of the values
// not yet met, cells of four bytes (int32 items, rows of four characters) by
// the 4-byte key kernels, tolerant floats by their own tolerant routines,
// other vectors through the search driver, and arrays of rank 2 or more
// through the model itself (or, when tolerant comparison reaches into nested
// or decimal cells, the iterated model, which keeps a cell only when it
// matches no cell kept before it).

#include <cmath>
#include <cstring>

#include "exec/apldefn.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/wsinit.h"
#include "numeric/z.h"
#include "search/fltkeys.h"
#include "search/hashtab.h"
#include "search/ix.h"
#include "search/narrow.h"
#include "search/same.h"
#include "search/sets.h"
#include "search/tolcells.h"
#include "search/tolkeys.h"
#include "sort/grade.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/dfs.h"
#include "structural/match.h"
#include "structural/mixed.h"
#include "structural/replicate.h"

namespace {

constexpr const char* MODEL = "{⍵⌿⍨(⍳≢⍵)=⍳⍨⍵}";
constexpr const char* ITERATED =
    "{X←⍵                   ⋄ f←{                   ⋄   ⍬≡⍵:⍺               ⋄   b←(⍳≢⍵)=⍳⍨t←X⌷⍨⊂⍵   ⋄   "
    "c←(⎕io++/b)=(b⌿t)⍳t ⋄   (⍺,b/⍵)∇ c/⍵        ⋄ }                     ⋄ ⍵ ⌷⍨⊂ {⍵[⍋⍵]} ⍬ f ⍳≢⍵ ⋄ }";

// The argument is its own result.
void itself() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{};
}

// dfs_walk's visitor: stop at the first simple array of a float-class type.
int floatleaf(W leaf, void* found) {
    bool f = isref(leaf) && pkind(P(leaf)) == PK_SIMPLE && floatclass(ptype(P(leaf)));
    if (f) *static_cast<bool*>(found) = true;
    return f;
}

bool hasfloatleaf(W* y) {
    bool found = false;
    dfs_walk(y, floatleaf, &found, 0);
    return found;
}

// Vectors of other types through the search driver: each item is looked up
// among the items kept so far, and appended when it is not there.
void uniquedriver(uint32_t t, UW n) {
    reg(REG_LEFT).pocket = addref(&reg(REG_RIGHT).pocket);
    searchsetup(0);
    openresult(t, n);
    searchdriver(foundprobe, appendprobe, 1, SK_UNIQUE);
    slotrelease(&reg(REG_LEFT).pocket);
    searchfinish();
}

// ---- the group check of the tolerant mask -------------------------------------------------
// Cell number q of the group: the identity, or the list's item less ⎕IO.
template <class I>
inline UW cellat(const I* list, UW q, int io) {
    if constexpr (sizeof(I) == 1 && std::is_same_v<I, uint8_t>) return q;
    else return UW(int64_t(list[q]) - io);
}

template <class T, class I>
void nubgroup(double t, const I* list, UW count, UW L, const T* cells, int8_t* mask, int io) {
    for (UW q = 0; q < count; q++) {
        UW cq = cellat(list, q, io);
        if (!mask[cq]) continue;
        for (UW w = q + 1; w < count; w++) {
            UW cw = cellat(list, w, io);
            if (mask[cw] && cellteq(cells + cq * L, cells + cw * L, L, t)) mask[cw] = 0;
        }
    }
}

template <class T>
void nubby(double t, uint32_t it, const void* list, UW count, UW L, const T* cells, int8_t* mask, int io) {
    switch (it) {
    case 0: return nubgroup(t, static_cast<const uint8_t*>(nullptr), count, L, cells, mask, io);
    case ET_INT8: return nubgroup(t, static_cast<const int8_t*>(list), count, L, cells, mask, io);
    case ET_INT16: return nubgroup(t, static_cast<const int16_t*>(list), count, L, cells, mask, io);
    case ET_INT32: return nubgroup(t, static_cast<const int32_t*>(list), count, L, cells, mask, io);
    default: aplerror(ERR_INTERNAL, 0, 0, "same", 1150);
    }
}

// Walk the grade g (type I) of the group keys k (type K, read through key)
// in runs of one key, checking each run as one group.
template <class I, class Key>
void groupruns(const I* g, UW R, int io, Key key, double t, uint32_t et, uint32_t it, UW L, const void* cells,
               int8_t* mask) {
    for (UW s = 0; s < R;) {
        int64_t k = key(UW(int64_t(g[s]) - io));
        UW a = s + 1;
        while (a < R && key(UW(int64_t(g[a]) - io)) == k) a++;
        nubcheck(t, it, g + s, a - s, L, et, cells, mask);
        s = a;
    }
}

template <class I>
void groupsby(const I* g, W* keys, UW R, int io, double t, uint32_t et, uint32_t it, UW L, const void* cells,
              int8_t* mask) {
    const void* kd = pdata(keys);
    switch (ptype(keys)) {
    case ET_BOOL: {
        auto key = [kd](UW c) -> int64_t { return static_cast<const uint8_t*>(kd)[c >> 3] >> (7 - (c & 7)) & 1; };
        return groupruns(g, R, io, key, t, et, it, L, cells, mask);
    }
    case ET_INT8: return groupruns(g, R, io, [kd](UW c) -> int64_t { return static_cast<const int8_t*>(kd)[c]; }, t, et, it, L, cells, mask);
    case ET_INT16: return groupruns(g, R, io, [kd](UW c) -> int64_t { return static_cast<const int16_t*>(kd)[c]; }, t, et, it, L, cells, mask);
    case ET_INT32: return groupruns(g, R, io, [kd](UW c) -> int64_t { return static_cast<const int32_t*>(kd)[c]; }, t, et, it, L, cells, mask);
    default: aplerror(ERR_NONCE, 0, 0, "same", 1228);
    }
}

// ---- tolerant float64 vectors -----------------------------------------------------------------
// One pass with a table that holds only the kept items: an item is dropped
// when it is tolerantly equal to an item already kept.
void uniquefltvec() {
    UW n = pocketcount(arg(REG_RIGHT));
    if (n == 0) return itself();
    double t = srch.tol;
    uint64_t M = tolmask(t);
    UW S = tablesize(n);
    int64_t* slot = hashtable_new(S);
    W* z = getarray(ET_FLOAT, 1, n);
    reg(REG_RESULT).pocket = A(z);
    slot = static_cast<int64_t*>(pdata(P(reg(REG_WORK).pocket)));
    const double* x = static_cast<const double*>(pdata(arg(REG_RIGHT)));
    double* out = static_cast<double*>(pdata(z));
    const double down = 1 - t, up = 1 / (1 - t);
    UW kept = 0;
    // Walk the chain of key K: true when a kept item matches v; *end the empty slot met.
    auto walk = [&](uint64_t K, double v, UW* end) {
        UW h = realslot(K, S);
        for (; slot[h] != -1; h = h + 1 == S ? 0 : h + 1) {
            double y = out[slot[h]];
            if (y == v || t * std::fmax(std::fabs(v), std::fabs(y)) >= std::fabs(v - y)) return true;
        }
        *end = h;
        return false;
    };
    for (UW i = 0; i < n; i++) {
        double v = x[i] == 0 ? 0.0 : x[i];
        uint64_t K = fltbits(v) & M;
        UW e, other;
        if (walk(K, v, &e)) continue;
        uint64_t K1 = fltbits(v * down) & M, K2 = fltbits(v * up) & M;
        if (K1 != K && walk(K1, v, &other)) continue;
        if (K2 != K && K2 != K1 && walk(K2, v, &other)) continue;
        slot[e] = int64_t(kept);
        out[kept++] = v;
    }
    slotrelease(&reg(REG_WORK).pocket);
    truncarray(P(reg(REG_RESULT).pocket), kept);
}

}  // namespace

void nubcheck(double t, uint32_t it, const void* list, UW count, UW L, uint32_t et, const void* cells, int8_t* mask) {
    int io = curio();
    if (et == ET_FLOAT) return nubby(t, it, list, count, L, static_cast<const double*>(cells), mask, io);
    if (et == ET_CMPX) return nubby(t, it, list, count, L, static_cast<const Cmpx*>(cells), mask, io);
    aplerror(ERR_INTERNAL, 0, 0, "same", 1150);
}

int tolnubsieve() {
    W* y = arg(REG_RIGHT);
    uint32_t et = ptype(y);
    double t = srch.tol;
    if ((et != ET_FLOAT && et != ET_CMPX) || t == 0) return 0;
    UW R = pshape(y)[0];
    UW L = shapecount(prank(y) - 1, pshape(y) + 1);
    int io = curio();
    if (R + UW(io) > 2147483647) aplerror(ERR_NONCE, 0, 0, "same", 1182);
    if (R < 10) {
        W* m = getarray(ET_INT8, 1, R);
        std::memset(pdata(m), 1, R);
        reg(REG_RESULT).pocket = A(m);
        nubcheck(t, 0, nullptr, R, L, et, pdata(arg(REG_RIGHT)), static_cast<int8_t*>(pdata(m)));
        squeeze_array(m);
        return 1;
    }
    ProtectedLocal keep[2]{};
    protpushn(keep, 2);
    keep[1].pocket = addref(&reg(REG_RIGHT).pocket);
    tolcellkeys(et, 0, L, et, R);
    releaseargs();
    keep[0].pocket = reg(REG_RESULT).pocket;   // the group numbers
    reg(REG_RIGHT).pocket = addref(&keep[0].pocket);
    reg(REG_RESULT) = RegisterSlot{};
    gradedir = 1;
    gradecells();
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;   // the grade
    reg(REG_RESULT) = RegisterSlot{};
    reg(REG_RIGHT).pocket = addref(&keep[1].pocket);
    W* m = getarray(ET_INT8, 1, R);
    std::memset(pdata(m), 1, R);
    reg(REG_RESULT).pocket = A(m);
    W* g = P(reg(REG_LEFT).pocket);
    W* keys = P(keep[0].pocket);
    const void* cells = pdata(arg(REG_RIGHT));
    int8_t* mask = static_cast<int8_t*>(pdata(m));
    switch (ptype(g)) {
    case ET_INT8: groupsby(static_cast<const int8_t*>(pdata(g)), keys, R, io, t, et, ET_INT8, L, cells, mask); break;
    case ET_INT16: groupsby(static_cast<const int16_t*>(pdata(g)), keys, R, io, t, et, ET_INT16, L, cells, mask); break;
    case ET_INT32: groupsby(static_cast<const int32_t*>(pdata(g)), keys, R, io, t, et, ET_INT32, L, cells, mask); break;
    default: aplerror(ERR_NONCE, 0, 0, "same", 1228);
    }
    slotrelease(&reg(REG_LEFT).pocket);
    prot_cutback(&keep[1]);
    squeeze_array(P(reg(REG_RESULT).pocket));
    return 1;
}

void uniquebool() {
    W* y = arg(REG_RIGHT);
    UW n = pocketcount(y);
    const uint8_t* d = static_cast<const uint8_t*>(pdata(y));
    int b = d[0] >> 7;
    if (bitfind(reinterpret_cast<const UW*>(d), 0, n, b) == n) {
        slotrelease(&reg(REG_RESULT).pocket);
        reg(REG_RESULT).pocket = sharedconst(PC_VEC0 + b);
        return;
    }
    W* z = getarray(ET_BOOL, 1, 2);
    static_cast<uint8_t*>(pdata(z))[0] = uint8_t(b ? 0x80 : 0x40);
    reg(REG_RESULT).pocket = A(z);
}

void uniquetol() {
    W* y = arg(REG_RIGHT);
    if (prank(y) == 1 && ptype(y) == ET_FLOAT) return uniquefltvec();
    tolnubsieve();
    reg(REG_LEFT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{};
    replicate(0, 0, 0, 2);
    slotrelease(&reg(REG_LEFT).pocket);
}

void unique() {
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v) || !isarray(P(v)) || prank(P(v)) == 0) return ravel();
    W* y = P(v);
    uint32_t t = ptype(y);
    if (floatclass(t)) {
        squeeze_array(y);
        t = ptype(y);
    }
    searchtol();
    bool tol = srch.tol != 0;
    // A complex vector goes through the driver, whose complex kernel keeps its items.
    if (tol && (t == ET_FLOAT || (t == ET_CMPX && prank(y) > 1))) return uniquetol();
    if (prank(y) == 1 && pshape(y)[0] <= 1) return itself();
    // Cells of four bytes (int32 items, rows of two int16 or four 1-byte items) as keys.
    Keys4 k;
    if (int64_t code = ix_range4(0, REG_RIGHT, REG_RIGHT, &k)) {
        if (code == 1) ix_uniq4_bits(k);
        else ix_uniq4_hash(k, code);
        return;
    }
    if (prank(y) == 1) {
        if (t == ET_BOOL) return uniquebool();
        if (narrowunique()) return;
        return uniquedriver(t, pshape(y)[0]);
    }
    if (tol && (t == ET_DECF_BID || t == ET_DECF_DPD ||
                (t == ET_NESTED && hasfloatleaf(y))))
        run_apldefn(0, ITERATED);
    run_apldefn(0, MODEL);
}
