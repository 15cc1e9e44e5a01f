// Index-of on byte-string cells and on nested rows.  A cell of a simple array
// is its bytes: it is hashed (CRC-32C or the byte hash) into an open table
// of cell indices, at most half full, and compared byte by byte only with
// the cells on its probe walk.  A row of a nested matrix whose items are
// simple scalars or vectors is hashed over its items' data in place; when a
// column mixes element types (int8 beside int32, say) its elements are
// widened to the column's common type first, so that equal values hash and
// compare equal.
#include "search/ixcells.h"

#include <cstring>

#include "memory/memory.h"
#include "memory/pockutil.h"
#include "search/hashtab.h"
#include "search/ix.h"
#include "search/rowhash.h"
#include "search/same.h"
#include "state/aplerror.h"
#include "state/util.h"

namespace {

// The walk from h's home slot to the slot holding an equal entry or the
// first empty one.
template <class S, class Eq>
UW walk(const S* slot, UW mask, S empty, uint32_t h, Eq eq) {
    UW i = h & mask;
    while (slot[i] != empty && !eq(slot[i])) i = (i + 1) & mask;
    return i;
}

// q slots of S (4 or 8 bytes), each empty (holding c), in the work register.
template <class S>
S* newslots(UW q, UW c) {
    worktable(sizeof(S) == 4 ? ET_INT32 : ET_INT64, q);
    S* s = argdata<S>(REG_WORK);
    fillslots(s, q, S(c));
    return s;
}

// The work register's table becomes the result.
void tableresult() {
    W* t = arg(REG_WORK);
    kindword(t) &= ~KW_KEEPTYPE;
    reg(REG_RESULT).pocket = reg(REG_WORK).pocket;
    reg(REG_WORK) = RegisterSlot{};
}

// ---- byte-string cells ------------------------------------------------------------------

struct Cells {
    UW c, n, L;   // table cells, probe cells, bytes a cell
    bool self;
};

// Both arguments of one admitted type with cells of whole bytes; floats and
// complex numbers only when compared exactly (floats as well).
bool cellsadmit(bool floats, Cells* s) {
    W* a = arg(REG_LEFT);
    W* w = arg(REG_RIGHT);
    uint32_t t = ptype(a), ra = prank(a), rw = prank(w);
    if (t != ptype(w) || ra == 0 || rw + 1 < ra) return false;
    switch (t) {
    case ET_CHAR8: case ET_WCHAR8: case ET_WCHAR16: case ET_WCHAR32:
    case ET_BOOL: case ET_INT8: case ET_INT16: case ET_INT32: break;
    case ET_FLOAT: case ET_CMPX:
        if (floats && curct() == 0) break;
        return false;
    default: return false;
    }
    UW f = shapecount(ra - 1, pshape(a) + 1);
    for (uint32_t k = 1; k < ra; k++)
        if (pshape(a)[k] != pshape(w)[rw - ra + k]) return false;
    if (t == ET_BOOL && f % 8) return false;
    s->L = t == ET_BOOL ? f / 8 : f * typeinfo[t].bytes;
    s->c = pshape(a)[0];
    s->self = reg(REG_LEFT).pocket == reg(REG_RIGHT).pocket;
    s->n = s->self ? s->c : shapecount(rw - ra + 1, pshape(w));
    return s->L && s->c && s->n;
}

// The slot where the walk of cell y stops, among the left cells a.
template <class S>
UW cellslot(const Cells& s, bool crc, const S* slot, const uint8_t* a, const uint8_t* y) {
    return walk(slot, pshape(arg(REG_WORK))[0] - 1, S(s.c), hashrun(crc, HASHSEED, s.L, y),
                [&](S e) { return std::memcmp(a + UW(e) * s.L, y, s.L) == 0; });
}

// Enter every left cell in order, each stopping at an equal earlier cell;
// f(i, slot value) for each.
template <class S, class F>
void insertcells(const Cells& s, bool crc, F f) {
    S* slot = argdata<S>(REG_WORK);
    const uint8_t* a = argdata<uint8_t>(REG_LEFT);
    for (UW i = 0; i < s.c; i++) {
        UW k = cellslot(s, crc, slot, a, a + i * s.L);
        if (slot[k] == S(s.c)) slot[k] = S(i);
        f(i, slot[k]);
    }
}

template <class Z, class S>
void iotacells(const Cells& s, bool crc, int io) {
    newslots<S>(cellslots(s.c), s.c);
    Z* z = argdata<Z>(REG_RESULT);
    insertcells<S>(s, crc, [&](UW i, S e) {
        if (s.self) z[i] = Z(double(e) + io);
    });
    if (s.self) return;
    const S* slot = argdata<S>(REG_WORK);
    const uint8_t* a = argdata<uint8_t>(REG_LEFT);
    const uint8_t* w = argdata<uint8_t>(REG_RIGHT);
    for (UW j = 0; j < s.n; j++) z[j] = Z(double(slot[cellslot(s, crc, slot, a, w + j * s.L)]) + io);
}

// ---- nested rows ---------------------------------------------------------------------------

struct ColInfo {
    uint8_t type, bytes, rank, uniform;
};

bool rowchar(uint32_t t) { return t == ET_CHAR8 || t == ET_WCHAR8 || t == ET_WCHAR16; }
bool rowtype(uint32_t t) {
    return rowchar(t) || t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_FLOAT;
}

const W* rowsof(W* m) { return static_cast<const W*>(pdata(m)); }

// Item (r, j) of a nested matrix of cols columns; null when not an array.
W* itemat(W* m, UW cols, UW r, UW j) {
    W v = rowsof(m)[r * cols + j];
    return isref(v) && isarray(P(v)) ? P(v) : nullptr;
}
UW itemlen(W* x) { return prank(x) ? pshape(x)[0] : 1; }

// One item of a column against what the column has recorded so far: an
// item of a nested matrix, or of a simple one, whose items are scalars of
// its own type.
bool colitem(ColInfo& ci, W* m, UW cols, UW r, UW j, bool first) {
    W* x = ptype(m) == ET_NESTED ? itemat(m, cols, r, j) : m;
    if (!x) return false;
    uint32_t t = ptype(x), rank = x == m ? 0 : prank(x);
    if (rank > 1 || !rowtype(t)) return false;
    if (first) {
        ci = ColInfo{uint8_t(t), 0, uint8_t(rank), 1};
        return true;
    }
    if (rank != ci.rank || rowchar(t) != rowchar(ci.type)) return false;
    if (t != ci.type) {
        ci.uniform = 0;
        if (t > ci.type) ci.type = uint8_t(t);
    }
    return true;
}

// The analysis of every column of two matrices (b null: a against itself):
// 0 not for the row kernels, 1 some column converts, 2 all uniform.
int ix_rowcols(UW cols, ColInfo* info, W* a, W* b) {
    bool floats = false, uniform = true;
    for (UW j = 0; j < cols; j++) {
        ColInfo& ci = info[j];
        for (W* m : {a, b}) {
            if (!m) continue;
            UW rows = pshape(m)[0];
            for (UW r = 0; r < rows; r++)
                if (!colitem(ci, m, cols, r, j, m == a && r == 0)) return 0;
        }
        ci.bytes = typeinfo[ci.type].bytes;
        floats |= ci.type == ET_FLOAT;
        uniform &= ci.uniform != 0;
    }
    if (floats && curct() != 0) return 0;
    return uniform ? 2 : 1;
}

template <bool CRC>
uint32_t mixword(uint32_t h, uint64_t v, UW bytes) {
    if constexpr (CRC) {
        h = crc_word(h, uint32_t(v));
        return bytes == 8 ? crc_word(h, uint32_t(v >> 32)) : h;
    } else {
        for (UW b = 0; b < bytes; b++) h ^= hashmult[b] * uint32_t((v >> (8 * b)) & 0xFF);
        return h;
    }
}

// A row's hash: its items' data in place (uniform columns), or element by
// element in the column's common type.
template <bool CRC, bool CV>
uint32_t rowhash(UW cols, const ColInfo* info, const W* row) {
    uint32_t h = HASHSEED;
    for (UW j = 0; j < cols; j++) {
        W* x = P(row[j]);
        UW n = itemlen(x);
        const uint8_t* d = static_cast<const uint8_t*>(pdata(x));
        if constexpr (!CV) {
            h = CRC ? crc_bytes(h, n * info[j].bytes, d) : hash_bytes(h, n * info[j].bytes, d);
        } else {
            for (UW e = 0; e < n; e++) h = mixword<CRC>(h, itix_cvt(ptype(x), info[j].type, d, e), info[j].bytes);
        }
    }
    return h;
}

bool veceq_cv(UW n, uint32_t ta, const void* a, uint32_t tb, const void* b, uint32_t common) {
    for (UW e = 0; e < n; e++)
        if (itix_cvt(ta, common, a, e) != itix_cvt(tb, common, b, e)) return false;
    return true;
}

template <bool CV>
bool roweq(UW cols, const ColInfo* info, const W* ra, const W* rb) {
    for (UW j = 0; j < cols; j++) {
        W* x = P(ra[j]);
        W* y = P(rb[j]);
        UW n = itemlen(x);
        if (n != itemlen(y)) return false;
        if (!CV || ptype(x) == ptype(y)) {
            if (std::memcmp(pdata(x), pdata(y), n * typeinfo[ptype(x)].bytes)) return false;
        } else if (!veceq_cv(n, ptype(x), pdata(x), ptype(y), pdata(y), info[j].type)) {
            return false;
        }
    }
    return true;
}

// The row search's frame: the column records in a protected local, the
// table in the work register.
struct Rows {
    UW cols, c, n;
    bool self;
    int kind;   // of the analysis: 1 converting, 2 uniform
    ProtectedLocal info;
};

const ColInfo* colinfo(const Rows& s) { return static_cast<const ColInfo*>(pdata(P(s.info.pocket))); }

// Insert every left row; f(i, slot value) for each.  Nothing allocates
// while the rows are walked.
// The slot where the walk of row y stops, among the left rows a.
template <bool CRC, bool CV>
UW rowslot(const Rows& s, const int32_t* slot, const W* a, const W* y) {
    const ColInfo* ci = colinfo(s);
    return walk(slot, pshape(arg(REG_WORK))[0] - 1, int32_t(s.c), rowhash<CRC, CV>(s.cols, ci, y),
                [&](int32_t e) { return roweq<CV>(s.cols, ci, a + UW(e) * s.cols, y); });
}

template <bool CRC, bool CV, class F>
void insertrows(const Rows& s, F f) {
    int32_t* slot = argdata<int32_t>(REG_WORK);
    const W* a = rowsof(arg(REG_LEFT));
    for (UW i = 0; i < s.c; i++) {
        UW k = rowslot<CRC, CV>(s, slot, a, a + i * s.cols);
        if (slot[k] == int32_t(s.c)) slot[k] = int32_t(i);
        f(i, slot[k]);
    }
}

template <bool CRC, bool CV>
void iotarows(const Rows& s, int io) {
    int32_t* z = argdata<int32_t>(REG_RESULT);
    insertrows<CRC, CV>(s, [&](UW i, int32_t e) {
        if (s.self) z[i] = int32_t(e + io);
    });
    if (s.self) return;
    const int32_t* slot = argdata<int32_t>(REG_WORK);
    const W* a = rowsof(arg(REG_LEFT));
    const W* w = rowsof(arg(REG_RIGHT));
    for (UW j = 0; j < s.n; j++) z[j] = int32_t(slot[rowslot<CRC, CV>(s, slot, a, w + j * s.cols)] + io);
}

template <class F>
void byhash(bool crc, int kind, F f) {
    if (crc) {
        if (kind == 2) f(std::true_type{}, std::false_type{});
        else f(std::true_type{}, std::true_type{});
    } else {
        if (kind == 2) f(std::false_type{}, std::false_type{});
        else f(std::false_type{}, std::true_type{});
    }
}

// The checks of the row kernels and their analysis, the column records
// pushed as a protected local: false (nothing pushed) when not for them.
bool rowsopen(Rows* s) {
    if (!reg(REG_LEFT).pocket) aplerror(ERR_SYNTAX, 0, 0, "ix_template", 447);
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!isref(l) || !isref(r) || !isarray(P(l)) || !isarray(P(r))) aplerror(ERR_DOMAIN, 0, 0, "ix_template", 448);
    W* a = P(l);
    W* w = P(r);
    if (prank(a) != 2 || prank(w) != 2 || pshape(a)[0] == 0 || pshape(w)[0] == 0) return false;
    if (ptype(a) != ET_NESTED || ptype(w) != ET_NESTED) return false;
    if (pshape(a)[0] + UW(curio()) > ixlayout.int32max) return false;
    if (pshape(a)[1] != pshape(w)[1]) aplerror(ERR_LENGTH, 0, 0, "ix_template", 457);
    s->cols = pshape(a)[1];
    s->c = pshape(a)[0];
    s->n = pshape(w)[0];
    s->self = l == r;
    if (s->cols == 0) return false;
    s->info = ProtectedLocal{};
    protpushn(&s->info, 1);
    s->info.pocket = A(getarray(ET_INT8, 1, 4 * s->cols));
    std::memset(pdata(P(s->info.pocket)), 0, 4 * s->cols);
    s->kind = ix_rowcols(s->cols, static_cast<ColInfo*>(pdata(P(s->info.pocket))), arg(REG_LEFT),
                         s->self ? nullptr : arg(REG_RIGHT));
    if (s->kind) return true;
    prot_cutback(&s->info);
    return false;
}

[[noreturn]] void needleft(const char* src, int line) { aplerror(ERR_SYNTAX, 0, 0, src, line); }

}  // namespace

uint64_t itix_cvt(uint32_t from, uint32_t to, const void* data, UW i) {
    int64_t v;
    switch (from) {
    case ET_BOOL: v = (static_cast<const uint8_t*>(data)[i >> 3] >> (7 - (i & 7))) & 1; break;
    case ET_INT8: v = static_cast<const int8_t*>(data)[i]; break;
    case ET_INT16: v = static_cast<const int16_t*>(data)[i]; break;
    case ET_INT32: v = static_cast<const int32_t*>(data)[i]; break;
    case ET_INT64: v = static_cast<const int64_t*>(data)[i]; break;
    case ET_CHAR8: case ET_WCHAR8: return static_cast<const uint8_t*>(data)[i];
    case ET_WCHAR16: return static_cast<const uint16_t*>(data)[i];
    case ET_WCHAR32: return static_cast<const uint32_t*>(data)[i];
    default: {   // float64
        uint64_t b;
        std::memcpy(&b, static_cast<const double*>(data) + i, 8);
        return b;
    }
    }
    uint64_t w;
    switch (to) {
    case ET_INT8: return uint8_t(v);
    case ET_INT16: return uint16_t(v);
    case ET_INT32: return uint32_t(v);
    case ET_FLOAT: {
        double d = double(v);
        std::memcpy(&w, &d, 8);
        return w;
    }
    default: return uint64_t(v);
    }
}

IxLayout ixlayout{2147483647, 4294967294};

int ix_iotacells() {
    Cells s;
    if (!cellsadmit(false, &s)) return 0;
    bool crc = usecrc(0);
    int io = curio();
    // 4-byte slots while every cell index and the empty marker c fit.
    bool wide = s.c > ixlayout.slot32max;
    byindextype(ptype(arg(REG_RESULT)), [&](auto z) {
        using Z = std::decay_t<decltype(z)>;
        if (wide) iotacells<Z, uint64_t>(s, crc, io);
        else iotacells<Z, uint32_t>(s, crc, io);
    });
    slotrelease(&reg(REG_WORK).pocket);
    return 1;
}

int ix_iotarows(int mode) {
    Rows s;
    if (!rowsopen(&s)) return 0;
    newslots<int32_t>(cellslots(s.c), s.c);
    W* z = getarray(ET_INT32, 1, s.n);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
    int io = curio();
    byhash(usecrc(mode), s.kind, [&](auto crc, auto cv) { iotarows<decltype(crc)::value, decltype(cv)::value>(s, io); });
    slotrelease(&reg(REG_WORK).pocket);
    prot_cutback(&s.info);
    return 1;
}

void ix_tablecells(int mode) {
    if (!reg(REG_LEFT).pocket) needleft("ix_template", 355);
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!isref(l) || !isref(r) || !isarray(P(l)) || !isarray(P(r))) aplerror(ERR_DOMAIN, 0, 0, "ix_template", 356);
    Cells s;
    if (!cellsadmit(true, &s) || s.c > ixlayout.int32max - 1) return;
    newslots<int32_t>(cellslots(s.c), s.c);
    if (s.self) insertcells<int32_t>(s, usecrc(mode), [](UW, int32_t) {});
    tableresult();
}

void ix_tablerows(int mode) {
    Rows s;
    if (!rowsopen(&s)) return;
    newslots<int32_t>(cellslots(s.c), s.c);
    if (s.self) byhash(usecrc(mode), s.kind, [&](auto crc, auto cv) {
        insertrows<decltype(crc)::value, decltype(cv)::value>(s, [](UW, int32_t) {});
    });
    tableresult();
    prot_cutback(&s.info);
}

void ix_rowinfo() {
    W l = reg(REG_LEFT).pocket ? reg(REG_LEFT).pocket : reg(REG_RIGHT).pocket, r = reg(REG_RIGHT).pocket;
    if (!isref(l) || !isref(r)) aplerror(ERR_RANK, 0, 0, "ix", 489);
    W* a = P(l);
    W* b = P(r);
    if (!isarray(a) || !isarray(b) || prank(a) != 2 || prank(b) != 2) aplerror(ERR_RANK, 0, 0, "ix", 489);
    UW cols = pshape(a)[1];
    if (cols != pshape(b)[1] || cols == 0) aplerror(ERR_LENGTH, 0, 0, "ix", 491);
    if (pshape(a)[0] == 0 || pshape(b)[0] == 0) aplerror(ERR_LENGTH, 0, 0, "ix", 492);
    W* z = getmatrix(ET_INT8, cols, 4);
    std::memset(pdata(z), 0, 4 * cols);
    reg(REG_RESULT).pocket = A(z);
    a = arg(reg(REG_LEFT).pocket ? REG_LEFT : REG_RIGHT);
    b = arg(REG_RIGHT);
    ix_rowcols(cols, static_cast<ColInfo*>(pdata(z)), a, a == b ? nullptr : b);
}

void ixbeam(int32_t number) {
    switch (number) {
    case 9170: case 9171: case 9172: return ix_tablecells(number - 9170);
    case 9174: ix_table4(); return;
    case 9180: case 9182: case 9184: ix_iotarows((number - 9180) / 2); return;
    case 9181: case 9183: case 9185: return ix_tablerows((number - 9181) / 2);
    default: return ix_rowinfo();
    }
}
