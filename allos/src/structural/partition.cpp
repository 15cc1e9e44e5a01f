// Partition and partitioned enclose.
#include "structural/partition.h"

#include <cstring>

#include "kernels/rowcopy.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "operators/partreduce.h"
#include "state/aplerror.h"
#include "structural/mixed.h"
#include "structural/mixedint.h"
#include "structural/rotate.h"
#include "sysfns/quadvar.h"

namespace {

W* right() { return P(reg(REG_RIGHT).pocket); }

// A cursor on element i of array p's data.
void seat(AccCursor* c, W* p, UW i) {
    c->type = int32_t(ptype(p));
    c->start = c->cur = static_cast<uint8_t*>(pdata(p));
    c->mask = 128;
    rows_advance(c, i);
}

// Copy n elements of src from element si into dst from element di (a nested
// source's items gain a reference each).
void copyelems(W* dst, UW di, W* src, UW si, UW n) {
    AccCursor s, d;
    seat(&s, src, si);
    seat(&d, dst, di);
    acc_moves[ptype(src)][ptype(dst)](&d, &s, n);
}

// The new piece in slot becomes item k of the result: a nested piece with
// elements is simplified first.
void storepiece(ProtectedLocal* piece, UW k) {
    W* p = P(piece->pocket);
    if (pkind(p) == PK_NESTED && pocketcount(p)) pocketsimplify(&piece->pocket);
    static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)))[k] = piece->pocket;
    piece->pocket = 0;
}

// An empty result of n axes of lengths s whose prototype is ⍵'s prototype
// made into an empty vector (proto 0: ⍵ reshaped to length 0, enclosed) or,
// for partitioned enclose, given by the caller in the right register.
void emptyparts(uint32_t n, const UW* s) {
    UW zero = 0;
    reshape(1, &zero, 0);
    ztow();
    encloseslot(&reg(REG_RIGHT).pocket);
    reshape(n, s, 0);
}

}  // namespace

UW partruns(UW n) {
    AccCursor c;
    acc_openas(&c, &reg(REG_LEFT).pocket, ET_INT32);
    // Count pieces and stretches of zeros first, so that the list is made once.
    UW pieces = 0, entries = 0;
    int32_t prev = -1;
    for (UW i = 0; i < n; i++) {
        acc_step(&c);
        int32_t b = c.value.i32;
        if (b < 0) mixerr(ERR_DOMAIN, 0, __LINE__);
        if (b != 0 && prev < b) pieces++, entries++;
        if (b == 0 && prev != 0) entries++;
        prev = b;
    }
    W* runs = getarray(ET_INT32, 1, entries);
    kindword(runs) |= KW_KEEPTYPE;
    ProtectedLocal keep;
    protpush(&keep, A(runs));
    acc_as(&c, &reg(REG_LEFT).pocket, ET_INT32, 0);   // from the start again
    int32_t* out = static_cast<int32_t*>(pdata(P(keep.pocket)));
    W run = 0;   // > 0 a piece of that length, < 0 a stretch of zeros
    prev = -1;
    for (UW i = 0; i < n; i++) {
        acc_step(&c);
        int32_t b = c.value.i32;
        if (b == 0) {
            if (run > 0) *out++ = int32_t(run), run = 0;
            run--;
        } else if (prev < b) {
            if (run) *out++ = int32_t(run);
            run = 1;
        } else {
            run++;
        }
        prev = b;
    }
    if (run) *out = int32_t(run);
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
    return pieces;
}

void partition() {
    rightarray();
    {
        AccCursor c;
        acc_openas(&c, &reg(REG_LEFT).pocket, ET_INT32);
        if (c.rank > 1 || prank(right()) == 0) mixerr(ERR_RANK, 0, __LINE__);
        reg(REG_LEFT).data = reg(REG_LEFT).cursor = 0;   // c ends with this block
    }
    UW a = axisarg(1);
    W* w = right();
    uint32_t r = prank(w);
    UW n = pshape(w)[a];
    UW la = pocketcount(P(reg(REG_LEFT).pocket));
    if (la != 1 && la != n) mixerr(ERR_LENGTH, 0, __LINE__);
    UW pieces = partruns(n);
    UW zshape[MAXRANK];
    UW others = 1;
    w = right();
    for (uint32_t i = 0, k = 0; i < r; i++)
        if (i != a) others = mulchk(others, zshape[k++] = pshape(w)[i]);
    zshape[r - 1] = pieces;
    if (pocketcount(w) == 0 || pieces == 0) {
        for (uint32_t i = 0; i < r; i++) zshape[i] = i == a ? pieces : pshape(w)[i];
        emptyparts(r, zshape);
        return;
    }
    bool moved = a != r - 1;
    if (moved) {
        moveaxes(uint32_t(a), 1);
        ztow();
    }
    W* z = getarray(ET_NESTED, r, mulchk(others, pieces));
    setshape(z, r, zshape);
    reg(REG_RESULT).pocket = A(z);
    ProtectedLocal piece;
    protpush(&piece);
    UW nruns = pocketcount(P(reg(REG_LEFT).pocket)), k = 0;
    for (UW row = 0; row < others; row++) {
        UW pos = row * n;
        for (UW j = 0; j < nruns; j++) {
            int32_t len = static_cast<int32_t*>(pdata(P(reg(REG_LEFT).pocket)))[j];
            if (len < 0) {
                pos += UW(-W(len));
                continue;
            }
            W* v = getarray(ptype(right()), 1, UW(len));
            piece.pocket = A(v);
            copyelems(v, 0, right(), pos, UW(len));
            pos += UW(len);
            storepiece(&piece, k++);
        }
    }
    protdrop(&piece);
    if (moved) {
        ztow();
        moveaxes(uint32_t(a), uint32_t(r - 1 - a));
    }
}

void partenclose() {
    rightarray();
    UW a = axisarg(1);
    if (a == 0 && partreduce(83)) return;   // pieces of major cells, built directly
    AccCursor c;
    acc_openas(&c, &reg(REG_LEFT).pocket, ET_BOOL);
    if (c.rank > 1) mixerr(ERR_RANK, 0, __LINE__);
    W* w = right();
    uint32_t r = prank(w);
    // A scalar ⍵ stands for a vector of the length along which ⍺ cuts.
    UW n = r ? pshape(w)[a] : c.rank ? c.count : 1;
    if (c.rank == 1 && c.count != n) mixerr(ERR_LENGTH, 0, __LINE__);
    // Piece starts: ⍺'s ones, or every position for a scalar 1.
    UW pieces = 0;
    bool every = false;
    if (c.rank == 0) {
        acc_step(&c);
        every = c.value.b[0];
        pieces = every ? n : 0;
        reg(REG_LEFT).data = reg(REG_LEFT).cursor = 0;   // c ends with this frame
    } else {
        // ⍺ becomes a boolean vector, read by position while pieces are made.
        ProtectedLocal bits;
        protpush(&bits, A(getarray(ET_BOOL, 1, n)));
        uint8_t* d = static_cast<uint8_t*>(pdata(P(bits.pocket)));
        std::memset(d, 0, (n + 7) / 8);
        for (UW i = 0; i < n; i++) {
            acc_step(&c);
            d[i / 8] |= uint8_t(c.value.b[0] << (7 - i % 8));
            pieces += c.value.b[0];
        }
        slotrelease(&reg(REG_LEFT).pocket);
        reg(REG_LEFT).pocket = bits.pocket;
        bits.pocket = 0;
        protdrop(&bits);
    }
    uint32_t pr = r ? r : 1;
    UW pshp[MAXRANK];
    w = right();   // ⍺'s boolean copy may have moved it
    for (uint32_t i = 0; i < pr; i++) pshp[i] = r ? pshape(w)[i] : n;
    if (pieces == 0) {
        pshp[a] = 0;
        arrproto();
        ztow();
        encloseslot(&reg(REG_RIGHT).pocket);
        reshape(pr, pshp, 0);
        pocketsimplify(&reg(REG_RESULT).pocket);
        W* z = getarray(ET_NESTED, 1, 0);
        pshape(z)[0] = 0;
        static_cast<W*>(pdata(z))[0] = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = A(z);
        return;
    }
    UW before = 1, after = 1;
    for (uint32_t i = 0; i < pr; i++) {
        if (i < a) before *= pshp[i];
        if (i > a) after *= pshp[i];
    }
    W* z = getarray(ET_NESTED, 1, pieces);
    pshape(z)[0] = pieces;
    reg(REG_RESULT).pocket = A(z);
    ProtectedLocal piece;
    protpush(&piece);
    UW start = 0, k = 0;
    auto isstart = [every](UW i) {
        return every || ((static_cast<uint8_t*>(pdata(P(reg(REG_LEFT).pocket)))[i / 8] >> (7 - i % 8)) & 1);
    };
    while (start < n && !isstart(start)) start++;
    while (start < n) {
        UW end = start + 1;
        while (end < n && !isstart(end)) end++;
        UW len = end - start;
        pshp[a] = len;
        UW cells = before * len * after;
        W* v = getarray(ptype(right()), pr, cells);
        setshape(v, pr, pshp);
        piece.pocket = A(v);
        if (cells == 0) {
            // An empty nested piece takes ⍵'s prototype.
            if (ptype(v) == ET_NESTED) copyelems(v, 0, right(), 0, 1);
        } else if (r == 0) {
            for (UW i = 0; i < len; i++) copyelems(P(piece.pocket), i, right(), 0, 1);
        } else {
            for (UW i = 0; i < before; i++)
                copyelems(P(piece.pocket), i * len * after, right(), (i * n + start) * after, len * after);
        }
        storepiece(&piece, k++);
        start = end;
    }
    protdrop(&piece);
}

void partencprim() {
    if (sysvarint(SV_QML, 1) >= 3) partition();
    else partenclose();
}
