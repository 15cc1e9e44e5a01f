// Reverse and rotate: the data is outer rows of n pieces along the axis, each
// piece inner items long.  Reversal goes through the reverse kernels; a
// rotation copies each row's tail before its head, in bytes or (for boolean
// pieces that are not whole bytes) in bits.
#include "structural/rotate.h"

#include <cstring>

#include "exec/apply.h"
#include "kernels/vshuffle.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/cpufeat.h"
#include "state/aplerror.h"
#include "structural/bits.h"
#include "structural/mixed.h"
#include "structural/revkernels.h"
#include "structural/selassi.h"
#include "structural/transpose.h"

namespace {

// The rows along axis p of the array: outer rows of n pieces of inner items.
struct Rows {
    UW outer, n, inner;
};
Rows rowsalong(W* r, uint32_t p) {
    Rows x{1, pshape(r)[p], 1};
    for (uint32_t i = 0; i < p; i++) x.outer *= pshape(r)[i];
    for (uint32_t i = p + 1; i < prank(r); i++) x.inner *= pshape(r)[i];
    return x;
}

// The result: the argument itself when it may be reused, else a new array of
// its shape with its narrowest flag.  The data of both, in that order.
bool resultstorage(bool inplace, uint8_t** dst, const uint8_t** src) {
    W* r = P(reg(REG_RIGHT).pocket);
    if (inplace) {
        handover();
    } else {
        UW shape[15];
        uint32_t rank = prank(r), flag = kindword(r);
        std::memcpy(shape, pshape(r), rank * sizeof(UW));
        newresult(rank, shape, pocketcount(r), flag);
    }
    *dst = static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)));
    *src = inplace ? *dst : static_cast<const uint8_t*>(pdata(P(reg(REG_RIGHT).pocket)));
    return inplace;
}

// Items held by both argument and result gain a reference; a new boolean
// result gets no stray bits after its last element.
void finishcopy(bool inplace) {
    W* z = P(reg(REG_RESULT).pocket);
    if (inplace) return;
    if (ptype(z) == ET_NESTED) addrefitems(z);
    if (ptype(z) == ET_BOOL) clearpadbits(z);
}

bool nsvalueinright() { return isnsvalue(reg(REG_RIGHT).pocket); }

// The tail of s units of the row moves before its head (row units in all):
// in bytes or in bits.
void rotaterow(uint8_t* dst, const uint8_t* src, UW row, UW s, bool bits, UW at) {
    if (bits) {
        bitcopy(dst, at, src, at + row - s, s);
        bitcopy(dst, at + s, src, at, row - s);
    } else {
        std::memcpy(dst + at, src + at + row - s, s);
        std::memcpy(dst + at + s, src + at, row - s);
    }
}

// The length of the tail that becomes the head for amount k along n.
UW tailfor(int64_t k, UW n) {
    UW m = k >= 0 ? UW(k) % n : (UW(0) - UW(k)) % n;
    return k >= 0 && m ? n - m : m;
}

// ⌽ or ⌽ by one amount along axis p of the whole array in the right register
// under a selection: the positions, made from its shape.  The item j of a row
// comes from item (j + shift) mod n, or n - 1 - j reversed.
void turnwhole(uint32_t p, bool rev, UW shift) {
    W* r = P(reg(REG_RIGHT).pocket);
    SelAxes a;
    selassishape(&a, prank(r), pshape(r));
    UW n = a.len[p];
    if (rev) {
        a.first[p] = int64_t(n ? n - 1 : 0) * a.step[p];
        a.step[p] = -a.step[p];
    } else if (shift) {
        a.tabled = 1u << p;
    }
    ProtectedLocal maps;
    int64_t* t = selassimaps(&maps, a);
    for (UW i = 0; a.tabled && i < n; i++) t[i] = int64_t(i + shift < n ? i + shift : i + shift - n) * a.step[p];
    selassiwalk(&maps, a);
}

// Rotation by one amount per row along axis p of the whole array under a
// selection: the positions, the amounts read from the left cursor in turn.
void rotaterowswhole(uint32_t p) {
    W* r = P(reg(REG_RIGHT).pocket);
    Rows x = rowsalong(r, p);
    W* z = getarray(ET_INT64, prank(r), pocketcount(r));
    std::memcpy(pshape(z), pshape(P(reg(REG_RIGHT).pocket)), prank(z) * sizeof(UW));
    kindword(z) |= KW_KEEPTYPE;
    reg(REG_RESULT) = {A(z), 0, 0};
    int64_t* d = static_cast<int64_t*>(pdata(z));
    for (UW o = 0; o < x.outer; o++)
        for (UW b = 0; b < x.inner; b++) {
            acc_step(&acc_left);
            UW shift = x.n ? (x.n - tailfor(acc_left.value.i64, x.n)) % x.n : 0;
            int64_t* row = d + o * x.n * x.inner + b;
            for (UW j = 0, from = shift; j < x.n; j++, from = from + 1 == x.n ? 0 : from + 1)
                row[j * x.inner] = int64_t(o * x.n * x.inner + from * x.inner + b + 1);
        }
}

}  // namespace

void moveaxesvector(uint32_t r, uint32_t p, uint32_t a, uint32_t* axes) {
    for (uint32_t i = 0; i < r; i++) axes[i] = i < p ? i : i < p + a ? r - a + (i - p) : i - a;
}

void moveaxes(uint32_t p, uint32_t a) {
    uint32_t axes[15];
    moveaxesvector(prank(P(reg(REG_RIGHT).pocket)), p, a, axes);
    transposeaxes(axes);
}

void reverse(int axis, int flag) {
    ProtectedLocal sel;
    int selref = selassibegin(&sel, 1);
    W v = reg(REG_RIGHT).pocket;
    if (selref == 2) {
        turnwhole(axis >= 0 ? uint32_t(axis) : uint32_t(axisarg(flag)), true, 0);
        return selassiend(&sel);
    }
    if (!isref(v) || !(isarray(P(v)) || nsvalueinright())) aplerror(ERR_DOMAIN, 0, 0, "rotate", 1);
    if (!isarray(P(v))) {
        if (axis < 0 && reg(REG_AXIS).pocket) aplerror(ERR_INDEX, MSG_INVALIDAXIS, 0, "rotate", 2);
        handover();
    } else {
        uint32_t p = axis >= 0 ? uint32_t(axis) : uint32_t(axisarg(flag));
        W* r = P(reg(REG_RIGHT).pocket);
        if (prank(r) == 0 || pshape(r)[p] < 2 || pocketcount(r) == 0) {
            handover();
        } else {
            Rows x = rowsalong(r, p);
            uint32_t type = ptype(r);
            uint8_t* dst;
            const uint8_t* src;
            bool inplace = resultstorage(reusable(r), &dst, &src);
            reverserows(dst, src, x.outer, x.n, x.inner, type);
            finishcopy(inplace);
        }
    }
    if (selref) selassiend(&sel);
}

void reverselast() { reverse(-1, 1); }
void reversefirst() { reverse(-1, 0); }

void rotate(int flag) {
    ProtectedLocal sel;
    int selref = selassibegin(&sel, 1);
    W v = reg(REG_RIGHT).pocket;
    if (!isref(v) || !(isarray(P(v)) || nsvalueinright())) aplerror(ERR_DOMAIN, 0, 0, "rotate", 3);
    acc_open(&acc_left, &reg(REG_LEFT).pocket, 0);
    bool single = acc_left.count == 1;
    acc_as(&acc_left, &reg(REG_LEFT).pocket, AW_SINT64, 0);
    int64_t k = acc_left.value.i64;
    uint32_t p = uint32_t(axisarg(flag));
    W* r = P(reg(REG_RIGHT).pocket);
    if (!isarray(r)) {
        if (!single) aplerror(ERR_RANK, 0, 0, "rotate", 4);
        handover();
        if (selref) selassiend(&sel);
        return;
    }
    uint32_t rank = prank(r);
    if (!single) {
        if (uint32_t(acc_left.rank) + 1 != rank) aplerror(ERR_RANK, 0, 0, "rotate", 5);
        for (uint32_t i = 0, j = 0; i < rank; i++)
            if (i != p && acc_left.shape[j++] != pshape(r)[i]) aplerror(ERR_LENGTH, 0, 0, "rotate", 6);
    }
    UW n = rank ? pshape(r)[p] : 1;
    if (selref == 2) {
        if (single) turnwhole(p, false, n > 1 ? (n - tailfor(k, n)) % n : 0);
        else rotaterowswhole(p);
        return selassiend(&sel);
    }
    if (rank == 0 || n < 2 || pocketcount(r) == 0 || (single && tailfor(k, n) == 0)) {
        for (UW i = 0; !single && i < acc_left.count; i++) acc_step(&acc_left);   // amounts are still checked
        handover();
        if (selref) selassiend(&sel);
        return;
    }
    Rows x = rowsalong(r, p);
    if (!single && x.inner != 1) {
        // Per-row amounts along an inner axis: the axis goes to the end and back.
        moveaxes(p, 1);
        ztow();
        rotate(1);
        ztow();
        moveaxes(p, rank - p - 1);
        if (selref) selassiend(&sel);
        return;
    }

    uint32_t type = ptype(r);
    bool bits = type == ET_BOOL && x.inner % 8;
    UW piece = type == ET_BOOL ? (bits ? x.inner : x.inner / 8) : x.inner * typeinfo[type].bytes;
    UW row = x.n * piece;
    bool unshared = reusable(r), inplace = false, halves = false;
    UW s = 0;
    if (single) {
        s = tailfor(k, x.n) * piece;
        if (bits && s % 8 == 0 && row % 8 == 0) {
            bits = false;
            s /= 8;
            row /= 8;
        }
        bool small = unshared && !bits && (s <= 32 || row - s <= 32);
        halves = row - s == s && ((unshared && !small) || s == 1 || (!bits && (s == 1 || s == 2 || s == 4 || s == 8)));
        inplace = halves ? unshared : small;
    }
    uint8_t* dst;
    const uint8_t* src;
    resultstorage(inplace, &dst, &src);

    if (single && !bits && row <= 16 && has_ssse3()) {
        // Each short row's tail before its head, several rows per shuffle.
        uint8_t control[16];
        for (UW i = 0; i < row; i++) control[i] = uint8_t(i < s ? row - s + i : i - s);
        shufrows(dst, control, row, src, row, x.outer);
    } else if (halves) {
        reverserows(dst, src, x.outer, 2, s, bits ? ET_BOOL : ET_INT8);
    } else if (inplace) {
        // The shorter piece waits in the scratch while the other one moves over.
        uint8_t scratch[32];
        for (UW o = 0; o < x.outer; o++) {
            uint8_t* d = dst + o * row;
            if (row - s < s) {
                std::memcpy(scratch, d, row - s);
                std::memmove(d, d + row - s, s);
                std::memcpy(d + s, scratch, row - s);
            } else {
                std::memcpy(scratch, d + row - s, s);
                std::memmove(d + s, d, row - s);
                std::memcpy(d, scratch, s);
            }
        }
    } else if (single) {
        for (UW o = 0; o < x.outer; o++) rotaterow(dst, src, row, s, bits, o * row);
    } else {
        if (type == ET_NESTED) {
            // Every amount is checked before any item is shared.
            for (UW i = 0; i < acc_left.count; i++) acc_step(&acc_left);
            acc_as(&acc_left, &reg(REG_LEFT).pocket, AW_SINT64, 0);
        }
        for (UW o = 0; o < x.outer; o++) {
            acc_step(&acc_left);
            rotaterow(dst, src, row, tailfor(acc_left.value.i64, x.n) * piece, bits, o * row);
        }
    }
    finishcopy(inplace);
    if (selref) selassiend(&sel);
}

void rotatelast() { rotate(1); }
void rotatefirst() { rotate(0); }
