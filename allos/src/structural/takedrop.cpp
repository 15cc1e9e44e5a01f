// Take and drop: counts and axes, and the core that turns them into a reshape,
// a growth in place, a copy followed by fill, or a program for the row-copy
// engine.
#include "structural/takedrop.h"

#include <cstring>

#include "kernels/rowcopy.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "numeric/cpufeat.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "structural/cat.h"
#include "structural/mixed.h"
#include "structural/selassi.h"

namespace {

[[noreturn]] void err(uint32_t en, int msg, int line) { aplerror(en, msg, 0, "takedrop", line); }

W& right() { return reg(REG_RIGHT).pocket; }

// Point the engine's fill cursor at the fill element of a result of type t:
// zero bytes for numbers, a blank for characters, the prototype item (held in
// keep) for nested arrays.
void setfill(uint32_t t, const ProtectedLocal& keep) {
    rows_fillc.value = {};
    if (t == ET_NESTED) rows_fillc.value.p = keep.pocket;
    else if (t == ET_WCHAR16) rows_fillc.value.u16 = ' ';
    else if (t == ET_WCHAR32) rows_fillc.value.u32 = ' ';
    else if (typeinfo[t].flags & TF_CHAR) rows_fillc.value.b[0] = ' ';
}

}  // namespace

uint8_t takedropcore(int op, uint32_t axes, const UW* counts, uint32_t neg, int noaxis) {
    nsasitem(&right());
    W v0 = right();
    if (!isref(v0) || !isarray(P(v0))) err(ERR_DOMAIN, 0, 410);
    W* w = P(v0);
    uint32_t r = prank(w), zr = r;
    if (axes >> r) {
        if (noaxis == 0 || (noaxis == 1 && r != 0)) err(ERR_RANK, 0, 414);
        zr = uint32_t(__builtin_ctz(~axes));   // consecutive axes from 0 with counts
        if (axes >> zr || zr < r) err(ERR_RANK, 0, 416);
    }
    if (zr == 0) {
        reshape(0, nullptr, 1);
        return 0;
    }
    // The argument's lengths in the result's axes, then the result's.
    UW es[15], zs[15];
    for (uint32_t i = 0; i < zr; i++) es[i] = i < zr - r ? 1 : pshape(w)[i - (zr - r)];
    uint32_t over = 0;
    bool emptyarg = false;
    for (uint32_t i = 0; i < zr; i++) {
        UW e = es[i];
        emptyarg |= e == 0;
        zs[i] = e;
        if (!(axes >> i & 1)) continue;
        UW u = counts[i];
        if (op == 0) {
            zs[i] = u;
            if (u > e) over |= 1u << i;
        } else {
            zs[i] = u >= e ? 0 : e - u;
        }
        if (zs[i] == e) axes &= ~(1u << i);
    }
    if (!axes && zr == r) {
        reg(REG_RESULT).pocket = right();
        right() = 0;
        return 0;
    }
    UW v = shapecount(zr, zs);
    uint32_t ends = axes & (op == 0 ? neg : ~neg);
    if (emptyarg || v == 0 || ((axes & ~1u) == 0 && !over && !ends)) {
        return reshape(zr, zs, v);
    }

    // The result keeps the argument's type; the shared 0 and 1 are boolean.
    uint32_t st = ptype(w);
    uint32_t t = v0 == rootarea[RW_ZERO] || v0 == rootarea[RW_ONE] ? uint32_t(ET_BOOL) : st;
    UW cnt = pocketcount(w);
    uint8_t instance = 0;
    ProtectedLocal fill;
    protpush(&fill);
    if (over && t == ET_NESTED) {
        instance = arrproto();
        fill.pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT).pocket = 0;
    }
    rows_src = &acc_right;
    rows_dst = &acc_result;
    rows_copier = acc_moves[st][t];
    rows_filler = acc_fills[t][t];

    // Suffix case: the argument's elements are a prefix of the result's ravel.
    uint32_t first = 0;
    while (first < zr && es[first] == 1) first++;
    bool suffix = !ends && (axes & ~(1u << first)) == 0 && (axes & ~over) == 0;
    if (suffix) {
        w = P(right());
        if (t == st && zr == r && growinplace(w, t, zr, v)) {
            std::memcpy(pshape(w), zs, zr * sizeof(UW));
            if (t == ET_INT8 && cnt < 2) kindword(w) &= ~KW_NARROWEST;
            reg(REG_RESULT).pocket = right();
            right() = 0;
            openstart(&acc_result, &reg(REG_RESULT).pocket);
            rows_advance(&acc_result, cnt);
        } else {
            newresult(t, zr, zs, v);
            openstart(&acc_right, &right());
            rows_copier(&acc_result, &acc_right, cnt);
        }
        setfill(t, fill);   // after the allocation, which may move the fill item
        rows_filler(&acc_result, &rows_fillc.value, v - cnt);
        protdrop(&fill);
        return instance;
    }

    // The program: a level for axis 0 and for every changed axis, outermost
    // first; unchanged axes between them multiply the passes of the level below.
    RowStep prog[16];
    uint32_t lev[16], nlev = 0;
    for (uint32_t i = 0; i < zr; i++)
        if (i == 0 || (axes >> i & 1)) lev[nlev++] = i;
    for (uint32_t k = 0; k < nlev; k++) {
        uint32_t a = lev[k];
        UW e = es[a], kept = e, gap = 0;
        bool fills = false;
        if (axes >> a & 1) {
            UW u = counts[a];
            if (op == 1) kept = e - (u < e ? u : e), gap = e - kept;
            else if (u > e) gap = u - e, fills = true;
            else kept = u, gap = e - u;
        }
        uint32_t stop = k + 1 < nlev ? lev[k + 1] : zr;
        UW between = 1, srcbelow = 1, dstbelow = 1;
        for (uint32_t i = a + 1; i < zr; i++) {
            srcbelow *= es[i];
            dstbelow *= zs[i];
            if (i < stop) between *= es[i];
        }
        RowStep& s = prog[k];
        RowFn data = k + 1 < nlev ? rows_repeat : rows_copy;
        RowFn gapfn = fills ? rows_fill : rows_skipsrc;
        bool gapfirst = ends >> a & 1;
        s.first = gapfirst ? gapfn : data;
        s.second = gapfirst ? data : gapfn;
        s.count = kept * between;
        s.length = W(gap * (fills ? dstbelow : srcbelow));
    }

    newresult(t, zr, zs, v);
    openstart(&acc_right, &right());
    setfill(t, fill);
    // Rows copied without conversion: boolean rows that receive fill by bit
    // deposit; short rows of other simple types by byte shuffles, when their
    // fill (if any) is zero bytes.
    if (nlev > 1 && st == t && t != ET_NESTED) {
        RowStep* inner = &prog[nlev - 1];
        bool filled = inner->first == rows_fill || inner->second == rows_fill;
        bool fast = t == ET_BOOL ? filled && bitrows_plan(inner)
                                 : has_ssse3() && (!filled || (typeinfo[t].flags & TF_NUMERIC)) && byterows_plan(inner);
        if (fast) {
            RowStep* above = inner - 1;
            (above->first == rows_repeat ? above->first : above->second) = t == ET_BOOL ? bitrows_copy : byterows_copy;
        }
    }
    prog[0].first(&prog[0]);
    prog[0].second(&prog[0]);
    protdrop(&fill);
    if (t == ET_NESTED && axes != over) pocketsimplify(&reg(REG_RESULT).pocket);
    return instance;
}

void padrows(UW rows, UW a, UW b, uint32_t rank) {
    if (a == b) return;
    W* z = getarray(ET_BOOL, rank, mulchk(rows, b));
    reg(REG_RESULT).pocket = A(z);
    openstart(&acc_result, &reg(REG_RESULT).pocket);
    openstart(&acc_right, &right());
    rows_src = &acc_right;
    rows_dst = &acc_result;
    rows_copier = acc_moves[ET_BOOL][ET_BOOL];
    rows_filler = acc_fills[ET_BOOL][ET_BOOL];
    rows_fillc.value = {};
    RowStep prog[2] = {{rows_repeat, rows_skipsrc, rows, 0}, {rows_copy, rows_fill, a, W(b - a)}};
    if (a <= 64 && bitrows_plan(&prog[1])) prog[0].first = bitrows_copy;
    prog[0].first(&prog[0]);
    slotrelease(&right());
    right() = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
}

void takedrop(int op, int mode) {
    W l = reg(REG_LEFT).pocket;
    if (!isref(l) || pkind(P(l)) != PK_SIMPLE || !(typeinfo[ptype(P(l))].flags & TF_NUMERIC))
        err(ERR_DOMAIN, 0, 120);
    if (prank(P(l)) > 1) err(ERR_RANK, 0, 122);
    UW n = pocketcount(P(l));
    int32_t list[15];
    int noaxis = reg(REG_AXIS).pocket == 0;
    if (!noaxis) {
        if (UW(axislist(list, MAXRANK)) != n) err(ERR_LENGTH, 0, 128);
    } else {
        if (n > 15) err(ERR_LIMIT, MSG_RANKLIMIT, 130);
        for (UW i = 0; i < n; i++) list[i] = int32_t(i);
    }
    UW counts[15] = {};
    uint32_t axes = 0, neg = 0;
    acc_openas(&acc_left, &reg(REG_LEFT).pocket, AW_SINT64);
    for (UW i = 0; i < n; i++) {
        acc_step(&acc_left);
        int64_t c = acc_left.value.i64;
        uint32_t bit = 1u << list[i];
        if (axes & bit) err(ERR_INDEX, MSG_REPEATEDAXIS, 139);
        axes |= bit;
        if (c < 0) neg |= bit;
        counts[list[i]] = c < 0 ? 0 - uint64_t(c) : uint64_t(c);
    }
    takedropsel(op, axes, counts, neg, noaxis, mode);
}

namespace {

// Take or drop on a selection that stands for the whole array in the right
// register: the positions of what it selects, made from the array's shape
// alone (0 for an overtake's fills).  False, with nothing made, when a count
// names an axis beyond the array's rank or the result would be too large.
bool takedropbox(int op, uint32_t axes, const UW* counts, uint32_t neg) {
    W* w = P(right());
    uint32_t r = prank(w);
    if (axes >> r) return false;
    SelAxes a;
    selassishape(&a, r, pshape(w));
    int64_t start[MAXRANK];
    UW extent[MAXRANK];
    for (uint32_t j = 0; j < r; j++) {
        UW e = extent[j] = a.len[j], c = counts[j];
        bool back = neg >> j & 1;
        start[j] = 0;
        if (!(axes >> j & 1)) continue;
        if (op == 0) {
            if (c > UW(INT64_MAX) - e) return false;
            a.len[j] = c;
            start[j] = back ? int64_t(e) - int64_t(c) : 0;
        } else {
            a.len[j] = c >= e ? 0 : e - c;
            start[j] = back ? 0 : int64_t(c);
        }
        // An overtake's fills at either end need the axis's table.
        if (start[j] < 0 || start[j] + int64_t(a.len[j]) > int64_t(e)) a.tabled |= 1u << j;
        a.first[j] = start[j] * a.step[j];
    }
    ProtectedLocal maps;
    int64_t* t = selassimaps(&maps, a);
    if (!t) return false;
    for (uint32_t j = 0; j < r; j++) {
        if (!(a.tabled >> j & 1)) continue;
        for (UW i = 0; i < a.len[j]; i++) {
            int64_t c = start[j] + int64_t(i);
            *t++ = c >= 0 && c < int64_t(extent[j]) ? c * a.step[j] : -1;
        }
    }
    selassiwalk(&maps, a);
    return true;
}

}  // namespace

void takedropsel(int op, uint32_t axes, const UW* counts, uint32_t neg, int noaxis, int mode) {
    ProtectedLocal ref;
    int sel = selassibegin(&ref, 1);
    if (sel != 2 || !takedropbox(op, axes, counts, neg)) {
        if (sel == 2) selassiiota();
        firstfill(takedropcore(op, axes, counts, neg, noaxis), mode);
    }
    if (sel) selassiend(&ref);
}

void takeprim() { takedrop(0, 2); }
void dropprim() { takedrop(1, 2); }
