// Grade: the four handlers, gradecells and the short paths of its own (arrays
// without elements, single-bit cells), the index vector and the narrowing of
// the result.
#include "sort/grade.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "sort/gradeint.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/takedrop.h"

int32_t gradedir = 1;

namespace {

[[noreturn]] void err(uint32_t en, int line) { aplerror(en, 0, 0, "grade", line); }

constexpr double LIMIT53 = 9007199254740992.0;   // 2^53

// Indices from io, of the element type of the result p, at positions given
// by the bits of the boolean vector d: zeros from z, ones from o.
template <class I>
void bitsplace(I* out, const uint8_t* d, UW n, UW z, UW o, int64_t io) {
    for (UW i = 0; i < n; i++) {
        int b = d[i >> 3] >> (7 - (i & 7)) & 1;
        out[b ? o++ : z++] = I(int64_t(i) + io);
    }
}

// The identity 0 1 ... n-1 plus io in a fresh vector of element type t.
W* iotavector(uint32_t t, UW n, int64_t io) {
    W* z = getarray(t, 1, n);
    void* d = pdata(z);
    for (UW i = 0; i < n; i++) {
        int64_t v = int64_t(i) + io;
        switch (t) {
        case ET_INT8: static_cast<int8_t*>(d)[i] = int8_t(v); break;
        case ET_INT16: static_cast<int16_t*>(d)[i] = int16_t(v); break;
        case ET_INT32: static_cast<int32_t*>(d)[i] = int32_t(v); break;
        case ET_INT64: static_cast<int64_t*>(d)[i] = v; break;
        default: static_cast<double*>(d)[i] = double(v); break;
        }
    }
    return z;
}

void setresult(W* z) {
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = A(z);
}

// ⍳n in origin ⎕IO: the grade of n cells without elements.
void gradeempty(UW n, int io) {
    setresult(iotavector(n ? indextypefor(n - 1 + UW(io)) : ET_INT8, n, io));
}

// Single-bit cells: the positions of the zeros, then those of the ones
// (ones first descending), each in ascending order.
void gradebits(int dir, int io) {
    UW n = pocketcount(P(reg(REG_RIGHT).pocket));
    UW ones = popcnt_range(pdata(P(reg(REG_RIGHT).pocket)), 0, n, 0);
    UW z = dir > 0 ? 0 : ones, o = dir > 0 ? n - ones : 0;
    uint32_t t = indextypefor(n - 1 + UW(io));
    setresult(getarray(t, 1, n));
    const uint8_t* d = static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    void* out = pdata(P(reg(REG_RESULT).pocket));
    switch (t) {
    case ET_INT8: bitsplace(static_cast<int8_t*>(out), d, n, z, o, io); break;
    case ET_INT16: bitsplace(static_cast<int16_t*>(out), d, n, z, o, io); break;
    case ET_INT32: bitsplace(static_cast<int32_t*>(out), d, n, z, o, io); break;
    default: bitsplace(static_cast<double*>(out), d, n, z, o, io); break;
    }
}

}  // namespace

UW gradeint32max = INT32_MAX;

uint32_t indextype(unsigned w) {
    return w == 1 ? ET_INT8 : w == 2 ? ET_INT16 : w == 4 ? ET_INT32 : ET_INT64;
}

uint32_t indextypefor(UW m) {
    return m <= 127 ? ET_INT8 : m <= 32767 ? ET_INT16 : m <= 2147483647 ? ET_INT32 : ET_FLOAT;
}

void gradeiota(int whole) {
    W* y = P(reg(REG_RIGHT).pocket);
    UW len = whole ? pocketcount(y) : (prank(y) ? pshape(y)[0] : 1);
    if (double(len) >= LIMIT53) err(ERR_DOMAIN, 461);
    setresult(iotavector(ET_INT64, len, 0));
}

void int64narrow(W* z, bool int32) {
    UW n = pocketcount(z);
    int64_t* d = static_cast<int64_t*>(pdata(z));
    if (int32) {
        int32_t* o = static_cast<int32_t*>(pdata(z));
        for (UW i = 0; i < n; i++) o[i] = int32_t(d[i]);
        kindword(z) = (kindword(z) & ~0xF00u) | ET_INT32 << 8;
        trimarray(z);
    } else {
        double* o = static_cast<double*>(pdata(z));
        for (UW i = 0; i < n; i++) o[i] = double(d[i]);
        kindword(z) = (kindword(z) & ~0xF00u) | ET_FLOAT << 8;
    }
}

void gradefinish() {
    W* z = P(reg(REG_RESULT).pocket);
    if (ptype(z) != ET_INT64) return;
    UW n = pocketcount(z);
    bool int32 = n <= gradeint32max;
    int64narrow(z, int32);
    if (int32 && n <= 32767) squeeze_array(z);
}

namespace {

void gradeinto() {
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v) || !isarray(P(v))) err(ERR_DOMAIN, 1059);
    W* y = P(v);
    if (prank(y) == 0) err(ERR_RANK, 1060);
    int io = curio();
    UW n = pshape(y)[0];
    if (double(n) >= LIMIT53 || double(n) + io >= LIMIT53) err(ERR_LIMIT, 1006);
    UW count = pocketcount(y);
    if (count == 0) return gradeempty(n, io);
    UW e = count / n;
    uint32_t t = ptype(y);
    UW len = e * typeinfo[t].bytes;
    ProtectedLocal saved{};
    bool padded = false;
    if (t == ET_BOOL) {
        if (e == 1) return gradebits(gradedir, io);
        if (e % 8) {
            // Cells padded with zero bits to whole bytes order as the bits did.
            protpush(&saved, v);
            pcount(y)++;
            slotrelease(&reg(REG_RESULT).pocket);
            padrows(n, e, (e + 7) & ~UW(7), 2);
            y = P(reg(REG_RIGHT).pocket);
            pshape(y)[0] = n;
            pshape(y)[1] = (e + 7) & ~UW(7);
            padded = true;
            e = pshape(y)[1];
        }
        len = e / 8;
    }
    unsigned w = n <= 127 ? 1 : n <= 32767 ? 2 : n <= 2147483647 ? 4 : 8;
    double dn = double(n);
    bool kernel = false;
    if (t != ET_NESTED) {
        switch (len) {
        case 1: gradebytes(gradedir); kernel = true; break;
        case 2:
            if (gradesmall16(gradedir, n, w)) return;
            kernel = dn >= 6000;
            break;
        case 4:
            kernel = dn >= 12000;
            if (gradeint32(gradedir, n, w, kernel)) return;
            break;
        case 8: kernel = dn >= 21000; break;
        }
        if (kernel && len > 1) graderadix(gradedir, unsigned(len));
    }
    if (!kernel) {
        gradeiota(0);
        gradegeneral();
        if (io) {
            int64_t* s = static_cast<int64_t*>(pdata(P(reg(REG_RESULT).pocket)));
            for (UW i = 0; i < n; i++) s[i]++;
        }
    }
    if (padded) {
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT).pocket = saved.pocket;
        saved.pocket = 0;
        prot_cutback(&saved);
    }
    gradefinish();
}

}  // namespace

void gradecells() {
    gradeinto();
    // Every index from ⎕IO to n-1+⎕IO is there, so the type that the largest
    // chose is the narrowest unless that index is 1 (a boolean could hold
    // them): flagged, indexing by the grade need not look for a narrower one.
    W* z = P(reg(REG_RESULT).pocket);
    UW n = pocketcount(z);
    if (n && n - 1 + UW(curio()) >= 2 && ptype(z) == indextypefor(n - 1 + UW(curio()))) kindword(z) |= KW_NARROWEST;
}

void gradeup() {
    gradedir = 1;
    gradecells();
}

void gradedown() {
    gradedir = -1;
    gradecells();
}
