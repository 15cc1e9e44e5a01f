// The entries of index-of (⍺⍳⍵ with a vector ⍺), membership (⍺∊⍵) and
// intersection (⍺∩⍵): their argument checks, the answers that need no
// search (one-item tables, empty tables, characters against numbers, boolean
// sides) and the hand-over to the search driver.
#include <cmath>
#include <cstring>

#include "exec/parse.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "scalar/scalfast.h"
#include "search/cellsearch.h"
#include "search/narrow.h"
#include "search/same.h"
#include "search/same_template.h"
#include "sort/gradeint.h"
#include "state/util.h"
#include "structural/dfs.h"
#include "structural/mixed.h"

using namespace same;

namespace {

constexpr int CODE_EQUAL = 21, CODE_NOTEQUAL = 24, CODE_PLUS = 2;

// A fresh result of the lookup argument's shape.
W* newresult(uint32_t type) {
    W* w = arg(REG_RIGHT);
    uint32_t r = prank(w);
    UW s[15];
    std::memcpy(s, pshape(w), r * sizeof(UW));
    W* z = getarray(type, r, pocketcount(w));
    std::memcpy(pshape(z), s, r * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    return z;
}

// The lookup argument's shape filled with the scalar v (which the right register takes).
void fillshape(W* v) {
    W* w = arg(REG_RIGHT);
    uint32_t r = prank(w);
    UW s[15];
    std::memcpy(s, pshape(w), r * sizeof(UW));
    UW c = pocketcount(w);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(v);
    reshape(r, s, c);
}

bool nested(int k) { return ptype(arg(k)) == ET_NESTED; }

// Element types that the boolean paths read directly.
bool realtype(uint32_t t) { return t == ET_BOOL || t == ET_INT8 || t == ET_INT16 || t == ET_INT32 || t == ET_INT64 || t == ET_FLOAT; }

// Whether item j of d (element type t, one of the real types) equals v, 0 or
// 1, under the tolerance in force.
bool itemis(uint32_t t, const void* d, UW j, int v) {
    switch (t) {
    case ET_FLOAT: return toleq(V<ET_FLOAT>::at(d, j), v, srch.tol);
    case ET_BOOL: return V<ET_BOOL>::at(d, j) == v;
    case ET_INT8: return V<ET_INT8>::at(d, j) == v;
    case ET_INT16: return V<ET_INT16>::at(d, j) == v;
    case ET_INT32: return V<ET_INT32>::at(d, j) == v;
    default: return V<ET_INT64>::at(d, j) == v;
    }
}

// The first positions of 0 and 1 among the items of the array in register k
// (its item count when absent).
void firstbools(int k, UW* p0, UW* p1) {
    W* a = arg(k);
    UW n = pocketcount(a);
    const void* d = pdata(a);
    uint32_t t = ptype(a);
    if (t == ET_BOOL) {
        *p0 = bitfind(static_cast<const UW*>(d), 0, n, 1);
        *p1 = bitfind(static_cast<const UW*>(d), 0, n, 0);
        return;
    }
    *p0 = *p1 = n;
    for (UW i = 0; i < n && (*p0 == n || *p1 == n); i++) {
        if (*p0 == n && itemis(t, d, i, 0)) *p0 = i;
        else if (*p1 == n && itemis(t, d, i, 1)) *p1 = i;
    }
}

// A search with a boolean side answered from the first positions of 0 and 1:
// each lookup item is 0, 1 or neither.  found0/found1 are what the sink gets.
template <class S>
void boolanswer(S s, UW p0, UW p1) {
    W* w = arg(REG_RIGHT);
    uint32_t t = ptype(w);
    s.refresh();
    const void* d = pdata(w);
    for (UW j = 0, m = pocketcount(w); j < m; j++) {
        UW p = itemis(t, d, j, 0) ? p0 : itemis(t, d, j, 1) ? p1 : ~UW(0);
        if (p < srch.tablecount) s.hit(j, p);
        else s.miss(j);
    }
}

// A boolean side against real numbers: the answers depend only on where
// the table holds its first 0 and its first 1.
bool boolside() {
    uint32_t t = srch.tabletype, l = srch.lookuptype;
    return realtype(t) && realtype(l) && (t == ET_BOOL || l == ET_BOOL);
}

// Membership's result: one-element results are int8 (the shared scalars for
// a scalar), as every boolean result of one element is.
void boolfinish() {
    W* z = arg(REG_RESULT);
    if (pocketcount(z) != 1) return;
    int v = (*static_cast<uint8_t*>(pdata(z)) >> 7) & 1;
    if (prank(z) == 0) {
        slotrelease(&reg(REG_RESULT).pocket);
        W s = rootarea[v ? RW_ONE : RW_ZERO];
        pcount(P(s))++;
        reg(REG_RESULT).pocket = s;
        return;
    }
    kindword(z) = (kindword(z) & ~0xF00u) | ET_INT8 << 8;
    *static_cast<int8_t*>(pdata(z)) = int8_t(v);
}

// Zeros of the lookup argument's shape.
void zerosof() {
    W* z = newresult(ET_BOOL);
    std::memset(pdata(z), 0, (pocketcount(z) + 7) / 8);
    boolfinish();
}

}  // namespace

// ---- index-of ------------------------------------------------------------------------------------

void indexof() {
    searchargs(OPC_INDEXOF, REG_LEFT);
    if (prank(arg(REG_LEFT)) != 1) {
        cellsearch(0);
    } else if (UW n = pshape(arg(REG_LEFT))[0]; n == 1 && !nested(REG_LEFT) && !nested(REG_RIGHT)) {
        // ⎕IO + ⍵ ≠ ⊃⍺
        swapargs();
        pickfirst(1);
        ztow();
        scalardyadic(CODE_NOTEQUAL);
        ztow();
        slotrelease(&reg(REG_LEFT).pocket);
        reg(REG_LEFT).pocket = A(mkint(curio()));
        scalardyadic(CODE_PLUS);
    } else if (n == 0 || !searchsetup(0)) {
        fillshape(scalaru64(UW(curio()) + n));
    } else {
        srch.origin = uint32_t(curio());
        newresult(indextypefor(srch.origin + n));
        if (boolside()) {
            UW p0, p1;
            firstbools(REG_LEFT, &p0, &p1);
            withindexsink([&](auto s) { boolanswer(s, p0, p1); });
        } else {
            searchdriver(nullptr, nullptr, 0, SK_INDEXOF);
        }
    }
    if (reg(REG_HASHED).pocket) hashedstore();
}

// ---- membership ---------------------------------------------------------------------------------

void membership() {
    searchargs(OPC_MEMBER, REG_RIGHT);
    UW c = pocketcount(arg(REG_RIGHT));
    if (c == 1 && !nested(REG_LEFT) && !nested(REG_RIGHT)) {
        // ⍺ = ⊃⍵
        pickfirst(1);
        ztow();
        scalardyadic(CODE_EQUAL);
    } else {
        swapargs();
        if (c == 0 || !searchsetup(0)) {
            zerosof();
        } else {
            W* z = newresult(ET_BOOL);
            std::memset(pdata(z), 0, (pocketcount(z) + 7) / 8);
            if (boolside()) {
                UW p0, p1;
                firstbools(REG_LEFT, &p0, &p1);
                boolanswer(MemberSink{nullptr}, p0, p1);
            } else if (!narrowmember()) {
                searchdriver(nullptr, nullptr, 1, SK_MEMBER);
            }
            boolfinish();
        }
    }
    if (reg(REG_HASHED).pocket) hashedstore();
}

// ---- intersection --------------------------------------------------------------------------------

namespace {

// Item j of integer or character data d of type t, as a number.
int64_t intat(uint32_t t, const void* d, UW j) {
    switch (t) {
    case ET_BOOL: return V<ET_BOOL>::at(d, j);
    case ET_INT8: return V<ET_INT8>::at(d, j);
    case ET_INT16: return V<ET_INT16>::at(d, j);
    case ET_INT32: return V<ET_INT32>::at(d, j);
    case ET_INT64: return V<ET_INT64>::at(d, j);
    case ET_WCHAR16: return V<ET_WCHAR16>::at(d, j);
    case ET_WCHAR32: return V<ET_WCHAR32>::at(d, j);
    default: return V<ET_CHAR8>::at(d, j);
    }
}

// Lookup item j as result item k: copied in the lookup's own type, or
// narrowed to the type of the other argument, which holds every item found.
void intersecthit(UW j, UW) {
    W* z = arg(REG_RESULT);
    W* w = arg(REG_RIGHT);
    uint32_t zt = ptype(z), wt = ptype(w);
    UW k = srch.resultcount++;
    void* zd = pdata(z);
    const void* wd = pdata(w);
    if (zt == ET_BOOL) {
        uint8_t* b = static_cast<uint8_t*>(zd) + k / 8;
        uint8_t bit = uint8_t(0x80 >> (k % 8));
        *b = intat(wt, wd, j) ? *b | bit : *b & ~bit;
    } else if (zt == wt) {
        UW b = typeinfo[zt].bytes;
        std::memcpy(static_cast<uint8_t*>(zd) + k * b, static_cast<const uint8_t*>(wd) + j * b, b);
        if (zt == ET_NESTED) pcount(P(static_cast<W*>(zd)[k]))++;
    } else {
        int64_t v = intat(wt, wd, j);
        switch (typeinfo[zt].bytes) {
        case 1: static_cast<int8_t*>(zd)[k] = int8_t(v); break;
        case 2: static_cast<int16_t*>(zd)[k] = int16_t(v); break;
        case 4: static_cast<int32_t*>(zd)[k] = int32_t(v); break;
        default: static_cast<int64_t*>(zd)[k] = v; break;
        }
    }
}

}  // namespace

void intersect() {
    searchargs(OPC_INTERSECT, REG_RIGHT);
    if (prank(arg(REG_LEFT)) > 1 || prank(arg(REG_RIGHT)) > 1) aplerror(ERR_RANK, 0, 0, "same", 4522);
    swapargs();
    if (pocketcount(arg(REG_LEFT)) == 0 || !searchsetup(0)) {
        UW zero = 0;
        reshape(1, &zero, 0);
    } else {
        uint32_t xt = srch.lookuptype, zt;
        if (floatclass(xt) || floatclass(srch.tabletype)) zt = xt == ET_BOOL ? ET_INT8 : xt;
        else if (srch.commontype == ET_NESTED) zt = ET_NESTED;
        else zt = srch.othertype;
        reg(REG_RESULT).pocket = A(getarray(zt, 1, srch.lookupcount));
        srch.resultcount = 0;
        if (!narrowappend(true)) searchdriver(intersecthit, nullptr, 1, SK_INTERSECT);
        searchfinish();
    }
    if (reg(REG_HASHED).pocket) hashedstore();
}
