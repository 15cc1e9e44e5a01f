// The comparison grade: an index vector sorted by the cells it points at,
// ties broken by position.  Vectors compare their keys inline, one copy of
// the sort per key type; cells of several elements go through a comparator.
#include <cstring>

#include "memory/memory.h"
#include "numeric/decconv.h"
#include "sort/cmp.h"
#include "sort/grade.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"
#include "structural/dfs.h"

namespace {

[[noreturn]] void err(int line) { aplerror(ERR_DOMAIN, 0, 0, "grade", line); }

// What the cell comparators read: the data, the cell length in elements
// (bytes for boolean cells), and gradecmp, the comparator in use.
const void* gradedata;
UW gradecell;
int (*gradecmp)(int64_t a, int64_t b);

struct Cmpx {
    double re, im;
};

template <class T>
int keycmp(const T& a, const T& b) { return cmp3(a, b); }
template <>
int keycmp<Cmpx>(const Cmpx& a, const Cmpx& b) {
    int c = cmp3(a.re, b.re);
    return c ? c : cmp3(a.im, b.im);
}
template <>
int keycmp<Decimal128>(const Decimal128& a, const Decimal128& b) {
    if (bid128_quiet_equal(a, b, decstatus())) return 0;
    return bid128_quiet_greater(a, b, decstatus()) ? 1 : -1;
}

// Cells of gradecell elements of type T, element by element.
template <class T>
int cellcmp(int64_t a, int64_t b) {
    const T* d = static_cast<const T*>(gradedata);
    const T* x = d + a * int64_t(gradecell);
    const T* y = d + b * int64_t(gradecell);
    for (UW k = 0; k < gradecell; k++)
        if (int c = keycmp(x[k], y[k])) return c;
    return 0;
}

int nestedcellcmp(int64_t a, int64_t b) {
    const W* d = static_cast<const W*>(gradedata);
    for (UW k = 0; k < gradecell; k++)
        if (int c = cmparrays(d[a * int64_t(gradecell) + k], d[b * int64_t(gradecell) + k])) return c;
    return 0;
}

template <class T>
void gradevec(int64_t* s, int64_t n, int dir, const void* data) {
    const T* d = static_cast<const T*>(data);
    gradeby(s, n, dir, [d](int64_t x, int64_t y) { return keycmp(d[x], d[y]); });
}

// The comparison stack of the right argument's depth in the work register.
void cmpstackfor() {
    int64_t d = depth();
    if (d < 0) d = -d;
    W* st = getarray(ET_INT64, 1, UW(d) * 4 + 4);
    kindword(st) |= KW_KEEPTYPE;
    slotrelease(&reg(REG_WORK).pocket);
    reg(REG_WORK).pocket = A(st);
}

// The index vector in the result register, the data of the right argument:
// both looked up after the last allocation.
int64_t* indices() { return static_cast<int64_t*>(pdata(P(reg(REG_RESULT).pocket))); }
const void* argdata() { return pdata(P(reg(REG_RIGHT).pocket)); }

// A nested vector by the total array ordering.  (A vector of .NET objects
// would be handed to the bridge; there is none, so none is.)
void gradenested(int dir, int64_t n) {
    cmpstackfor();
    cmpstack = static_cast<CmpFrame*>(pdata(P(reg(REG_WORK).pocket)));
    const W* d = static_cast<const W*>(argdata());
    gradeby(indices(), n, dir, [d](int64_t x, int64_t y) { return cmparrays(d[x], d[y]); });
    slotrelease(&reg(REG_WORK).pocket);
}

// Vectors and cells of one element: the key type's own copy of the sort.
void gradevector(uint32_t t, int64_t n, int dir) {
    int64_t* s = indices();
    const void* d = argdata();
    switch (t) {
    case ET_CHAR8: case ET_WCHAR8: return gradevec<uint8_t>(s, n, dir, d);
    case ET_INT8: return gradevec<int8_t>(s, n, dir, d);
    case ET_INT16: return gradevec<int16_t>(s, n, dir, d);
    case ET_WCHAR16: return gradevec<uint16_t>(s, n, dir, d);
    case ET_INT32: return gradevec<int32_t>(s, n, dir, d);
    case ET_WCHAR32: return gradevec<uint32_t>(s, n, dir, d);
    case ET_INT64: return gradevec<int64_t>(s, n, dir, d);
    case ET_FLOAT: return gradevec<double>(s, n, dir, d);
    case ET_CMPX: return gradevec<Cmpx>(s, n, dir, d);
    case ET_DECF_BID: case ET_DECF_DPD: return gradevec<Decimal128>(s, n, dir, d);
    case ET_NESTED: return gradenested(dir, n);
    default: err(342);   // boolean and rationals
    }
}

}  // namespace

void gradegeneral() {
    W* y = P(reg(REG_RIGHT).pocket);
    uint32_t t = ptype(y);
    int64_t n = int64_t(pshape(y)[0]);
    UW e = pocketcount(y) / UW(n);
    if (prank(y) == 1 || e == 1) return gradevector(t, n, gradedir);
    gradecell = e;
    switch (t) {
    case ET_BOOL: gradecell = e / 8; gradecmp = cellcmp<uint8_t>; break;   // cells of whole bytes
    case ET_CHAR8: case ET_WCHAR8: gradecmp = cellcmp<uint8_t>; break;
    case ET_INT8: gradecmp = cellcmp<int8_t>; break;
    case ET_INT16: gradecmp = cellcmp<int16_t>; break;
    case ET_WCHAR16: gradecmp = cellcmp<uint16_t>; break;
    case ET_INT32: gradecmp = cellcmp<int32_t>; break;
    case ET_WCHAR32: gradecmp = cellcmp<uint32_t>; break;
    case ET_FLOAT: gradecmp = cellcmp<double>; break;
    case ET_CMPX: gradecmp = cellcmp<Cmpx>; break;
    case ET_DECF_BID: case ET_DECF_DPD: gradecmp = cellcmp<Decimal128>; break;
    case ET_NESTED: gradecmp = nestedcellcmp; break;
    default: err(137);   // int64 and rational cells
    }
    if (t == ET_NESTED) {
        cmpstackfor();
        cmpstack = static_cast<CmpFrame*>(pdata(P(reg(REG_WORK).pocket)));
    }
    gradedata = argdata();
    gradeby(indices(), n, gradedir, gradecmp);
    if (t == ET_NESTED) slotrelease(&reg(REG_WORK).pocket);
}
