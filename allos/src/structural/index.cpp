// Squad and major-cell selection.  indexmajor never loops per element: cells
// of 1 to 8 bytes go through the cell-choice kernels, other cells are copied
// whole, and long indices first build a table of the 256 eight-cell groups so
// that one copy serves eight index bits.
#include "structural/index.h"

#include <algorithm>
#include <cstring>

#include "kernels/cellpick.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "structural/bitio.h"
#include "structural/bits.h"
#include "structural/mixed.h"
#include "structural/replkernels.h"
#include "structural/selassi.h"
#include "structural/transpose.h"

namespace {

W& left() { return reg(REG_LEFT).pocket; }
W& right() { return reg(REG_RIGHT).pocket; }
uint8_t* bytesof(W v) { return static_cast<uint8_t*>(pdata(P(v))); }

// Bytes of whole-word data of a boolean array of n elements.
UW wordbytes(UW n) { return (n + 63) / 64 * 8; }

// A boolean vector 0 1, 1 0 ... indexed by B: zeros, B, ~B or ones.
void boolvector(int code) {
    W* b = P(right());
    UW n = pocketcount(b);
    if (code == 1) {
        handover();
        return;
    }
    W* z = getarray(ET_BOOL, prank(b), n);
    std::memcpy(pshape(z), pshape(P(right())), prank(z) * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    uint8_t* d = bytesof(A(z));
    const uint8_t* s = bytesof(right());
    for (UW i = 0; i < wordbytes(n); i++) d[i] = code == 0 ? 0 : code == 3 ? 0xFF : uint8_t(~s[i]);
    clearpadbits(z);
}

// The 256 groups of eight cells of f bytes, group g cell j being cell 1 when
// bit j (high bit first) of g is set.
void grouptable(uint8_t* t, const uint8_t* c0, const uint8_t* c1, UW f) {
    for (UW g = 0; g < 256; g++)
        for (UW j = 0; j < 8; j++) std::memcpy(t + (8 * g + j) * f, (g & (0x80 >> j)) ? c1 : c0, f);
}

// The result by whole bytes of B from a table of 8-cell groups of f bytes
// each cell (entry size 8f bytes); the last n mod 8 bits copy the first
// `tailbytes` bytes of their entry.
void bytable(uint8_t* z, const uint8_t* b, const uint8_t* t, UW n, UW entry, UW tailbytes) {
    UW full = n / 8;
    for (UW g = 0; g < full; g++) std::memcpy(z + g * entry, t + b[g] * entry, entry);
    if (n % 8) std::memcpy(z + full * entry, t + b[full] * entry, tailbytes);
}

// Cells of f bits, f < 1024: B with each bit repeated f times, combined word
// by word with the patterns of cell 0 and cell 0 XOR cell 1 repeated to a
// whole number of words.
void bitcells(uint8_t* z, const uint8_t* expanded, const uint8_t* a, UW f, UW n) {
    UW words = f >> std::min(__builtin_ctzll(f), 6);
    uint64_t pat0[1024], patx[1024];
    uint8_t* p0 = reinterpret_cast<uint8_t*>(pat0);
    uint8_t* px = reinterpret_cast<uint8_t*>(patx);
    UW bits = words * 64;
    std::memset(pat0, 0, words * 8);
    std::memset(patx, 0, words * 8);
    for (UW q = 0; q < bits; q += f) {
        bitcopy(p0, q, a, 0, std::min(f, bits - q));
        bitcopy(px, q, a, f, std::min(f, bits - q));
    }
    for (UW i = 0; i < words; i++) patx[i] ^= pat0[i];
    UW total = (n * f + 63) / 64;
    for (UW i = 0; i < total; i++) {
        uint64_t e, r;
        std::memcpy(&e, expanded + 8 * i, 8);
        r = (e & patx[i % words]) ^ pat0[i % words];
        std::memcpy(z + 8 * i, &r, 8);
    }
}

}  // namespace

void squadmonadic() {
    if (isselref(right())) selassipositions();
    handover();
}

void indexmajor(UW cellsize) {
    W* a = P(left());
    W* b = P(right());
    uint32_t rb = prank(b), zr = rb + prank(a) - 1;
    if (zr > 15) aplerror(ERR_LIMIT, MSG_RANKLIMIT, 0, "index", 2078);
    UW n = pocketcount(b);
    uint32_t type = ptype(a);
    if (type == ET_BOOL && prank(a) == 1) {
        const uint8_t* d = bytesof(left());
        return boolvector(n == 0 ? 0 : bitat(d, 0) * 2 + bitat(d, 1));
    }
    UW shape[15];
    std::memcpy(shape, pshape(b), rb * sizeof(UW));
    std::memcpy(shape + rb, pshape(a) + 1, (prank(a) - 1) * sizeof(UW));
    W* z = getarray(type, zr, mulchk(n, cellsize));
    std::memcpy(pshape(z), shape, zr * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    if (n == 0) return;
    UW cellbits = cellsize << typeinfo[type].log2bits;
    UW f = cellbits / 8;
    auto zd = [] { return bytesof(reg(REG_RESULT).pocket); };
    auto ad = [] { return bytesof(left()); };
    auto bd = [] { return bytesof(right()); };
    if (cellbits % 8 == 0 && f <= 8 && (f & (f - 1)) == 0) {
        MajorCellKernelTable[__builtin_ctzll(f)](zd(), bd(), ad(), ad() + f, n);
    } else if (cellbits % 8 == 0) {
        if (n <= 2048) {
            for (UW i = 0; i < n; i++) std::memcpy(zd() + i * f, ad() + (bitat(bd(), i) ? f : 0), f);
        } else {
            ProtectedLocal work;
            protpush(&work, A(getarray(ET_WCHAR8, 1, 2048 * f)));
            grouptable(bytesof(work.pocket), ad(), ad() + f, f);
            bytable(zd(), bd(), bytesof(work.pocket), n, 8 * f, (n % 8) * f);
            protdrop(&work);
        }
    } else if (cellbits == 1) {
        int code = bitat(ad(), 0) * 2 + bitat(ad(), 1);
        uint8_t* d = zd();
        const uint8_t* s = bd();
        for (UW i = 0; i < (n + 7) / 8; i++) d[i] = code == 0 ? 0 : code == 3 ? 0xFF : code == 1 ? s[i] : uint8_t(~s[i]);
        clearpadbits(P(reg(REG_RESULT).pocket));
    } else if (n > 3071) {
        // The 256 groups of eight cells come from indexing A by the bytes 0 to 255.
        ProtectedLocal keep, made;
        protpush(&keep, right());
        protpush(&made, reg(REG_RESULT).pocket);
        right() = 0;
        reg(REG_RESULT).pocket = 0;
        W* ramp = getarray(ET_BOOL, 1, 2048);
        for (UW i = 0; i < 256; i++) bytesof(A(ramp))[i] = uint8_t(i);
        right() = A(ramp);
        indexmajor(cellsize);
        W groups = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = made.pocket;
        made.pocket = groups;
        slotrelease(&right());
        right() = keep.pocket;
        keep.pocket = 0;
        bytable(zd(), bd(), bytesof(made.pocket), n, cellbits, ((n % 8) * cellbits + 7) / 8);
        protdrop(&made);
        protdrop(&keep);
        clearpadbits(P(reg(REG_RESULT).pocket));
    } else if (cellbits > 1023) {
        for (UW i = 0; i < n; i++) bitcopy(zd(), i * cellbits, ad(), bitat(bd(), i) ? cellbits : 0, cellbits);
        clearpadbits(P(reg(REG_RESULT).pocket));
    } else {
        ProtectedLocal expanded;
        protpush(&expanded, A(getarray(ET_BOOL, 1, n * cellbits)));
        bitrepeat(bytesof(expanded.pocket), bd(), n, cellbits);
        bitcells(zd(), bytesof(expanded.pocket), ad(), cellbits, n);
        protdrop(&expanded);
        clearpadbits(P(reg(REG_RESULT).pocket));
    }
}
