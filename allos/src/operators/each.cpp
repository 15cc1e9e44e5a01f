// The each operator f¨: f applied to every item of the argument, or to
// corresponding items of the two arguments with singleton extension, the
// results collected as a nested array.  Fast paths compute the whole result
// at once for operands that need no call per item; the general loop keeps its
// place in a nested-result frame, so a defined operand returns through the run
// loop and the loop resumes through opapply.
#include "operators/each.h"

#include <cfloat>
#include <cstring>

#include "classes/placeholder.h"
#include "exec/apply.h"
#include "exec/parse.h"
#include "format/fmtfast.h"
#include "memory/acc.h"
#include "memory/argregs.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "kernels/boolreduce.h"
#include "operators/nans.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "scalar/arith.h"
#include "scalar/scalfast.h"
#include "scalar/scalm.h"
#include "search/hashedarray.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/util.h"
#include "structural/match.h"
#include "structural/mixed.h"
#include "structural/selassi.h"

namespace {

// Each-frame words after the nested-result slots: the current item, the item
// count and the state (1 while the operand runs on an item).
enum : int { EF_INDEX = NF_OWN, EF_COUNT = NF_OWN + 1, EF_STATE = NF_OWN + 2 };
constexpr W EACHEXTRA = 7, EACHSLOTS = 4;
constexpr W ES_OPERAND = 1, ES_SELECT = 2;   // the operand runs on an item; in selective each

constexpr W CODE_EACH = 71, CODE_REDUCE = 64;
constexpr W CODE_MATCH = 30, CODE_NOTMATCH = 31, CODE_ROLL = 38, CODE_FORMAT = 48;
constexpr W CODE_ENCLOSE = 50, CODE_FIRST = 51, CODE_LEFT = 82, CODE_RIGHT = 83;

[[noreturn]] void eacherror(uint32_t en, int line) { aplerror(en, 0, 0, "op", line); }

bool emptyarray(W v) { return isref(v) && isarray(P(v)) && pocketcount(P(v)) == 0; }
bool simplearray(W v) { return isref(v) && pkind(P(v)) == PK_SIMPLE; }

// The result register takes the right argument.
void rightisresult() {
    reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
    reg(REG_RIGHT) = RegisterSlot{0, 0, 0};
}

// ⍺≡¨⍵ and ⍺≢¨⍵ (negate) as one boolean array.
bool matcheach(bool negate) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    bool ls = simplearray(l), rs = simplearray(r);
    if (ls != rs) return false;
    if (ls) {
        scalardyadic(negate ? 24 : 21);
        return true;
    }
    if (!isref(l) || !isref(r) || pkind(P(l)) != PK_NESTED || pkind(P(r)) != PK_NESTED) return false;
    // the shapes agreed as opconform agrees them
    W* lp = P(l);
    W* rp = P(r);
    UW ln = pocketcount(lp), rn = pocketcount(rp);
    bool lone = ln == 1, rone = rn == 1;
    bool leftshape = rone && (!lone || prank(lp) > prank(rp));
    if (!lone && !rone) {
        if (prank(lp) != prank(rp)) eacherror(ERR_RANK, 4);
        for (uint32_t i = 0; i < prank(lp); i++)
            if (pshape(lp)[i] != pshape(rp)[i]) eacherror(ERR_LENGTH, 5);
    }
    W* s = leftshape ? lp : rp;
    uint32_t rank = prank(s);
    UW n = leftshape ? ln : rn;
    if (rank == 0) {
        int same = arrmatch(static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[0],
                            static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[0]);
        reg(REG_RESULT).pocket = si_ref(rootarea[same != negate ? RW_ONE : RW_ZERO]);
        return true;
    }
    W* z = getarray(ET_BOOL, rank, n);
    s = P(leftshape ? reg(REG_LEFT).pocket : reg(REG_RIGHT).pocket);
    std::memcpy(pshape(z), pshape(s), rank * sizeof(W));
    std::memset(pdata(z), 0, (n + 7) / 8);
    reg(REG_RESULT).pocket = A(z);
    for (UW i = 0; i < n; i++) {
        // the match may move every pocket: the items are read afresh
        W li = static_cast<W*>(pdata(P(reg(REG_LEFT).pocket)))[lone ? 0 : i];
        W ri = static_cast<W*>(pdata(P(reg(REG_RIGHT).pocket)))[rone ? 0 : i];
        int same = li == ri || arrmatch(li, ri);
        if (same != negate)
            static_cast<uint8_t*>(pdata(P(reg(REG_RESULT).pocket)))[i / 8] |= uint8_t(0x80 >> (i % 8));
    }
    return true;
}

// One simple numeric vector's sum, maximum or minimum, of any element type up
// to float64, as a double.
double itemreduce(W g, W* v) {
    UW n = pshape(v)[0];
    const void* d = pdata(v);
    uint32_t t = ptype(v);
    if (n == 0) return g == 2 ? 0 : g == 6 ? -DBL_MAX : DBL_MAX;
    if (g == 2) {
        alignas(16) uint8_t cell[16];
        if (vecsum(t, n, d, cell) == ET_INT32) return *reinterpret_cast<int32_t*>(cell);
        return *reinterpret_cast<double*>(cell);
    }
    if (t == ET_BOOL) {   // ⌈ has a 1, ⌊ has no 0
        const uint8_t* b = static_cast<const uint8_t*>(d);
        UW ones = 0;
        for (UW i = 0; i < n; i++) ones += b[i / 8] >> (7 - i % 8) & 1;
        return g == 6 ? double(ones != 0) : double(ones == n);
    }
    bool max = g == 6;
    switch (t) {
    case ET_INT8: return int8_t(max ? int8max(d, n) : int8min(d, n));
    case ET_INT16: return int16_t(max ? int16max(d, n) : int16min(d, n));
    case ET_INT32: return max ? int32max(d, n) : int32min(d, n);
    default: return max ? dblmax(d, n) : dblmin(d, n);
    }
}

// g/¨⍵ for + ⌈ ⌊ over a nested array of simple numeric vectors, in one loop.
bool reduceeach(W g) {
    if (!isref(reg(REG_RIGHT).pocket) || isref(g) || g > 24 || g == 14) return false;
    W* r = P(reg(REG_RIGHT).pocket);
    if (pkind(r) != PK_NESTED) return false;
    UW n = pocketcount(r);
    if (n == 0) return false;
    const W* items = static_cast<const W*>(pdata(r));
    uint32_t wide = 0;
    UW longest = 0;
    bool someempty = false;
    for (UW i = 0; i < n; i++) {
        if (!isref(items[i])) return false;
        W* v = P(items[i]);
        if (pkind(v) != PK_SIMPLE || prank(v) != 1) return false;
        UW len = pshape(v)[0];
        if (len == 0) {
            someempty = true;
            continue;
        }
        uint32_t t = ptype(v);
        if (t < ET_BOOL || t > ET_FLOAT) return false;
        if (t > wide) wide = t;
        if (len > longest) longest = len;
    }
    if (someempty) {
        if (g == 17 || g == 18) eacherror(ERR_DOMAIN, 11);   // ⍱ ⍲ have no identity
        if (g == 6 || g == 7) {
            if (curfr() == 1287) return false;
            wide = ET_FLOAT;
        }
    }
    if (wide == ET_BOOL) return boolreduceeach(n, longest, g);
    if (wide < ET_BOOL || (g != 2 && g != 6 && g != 7)) return false;
    uint32_t zt = wide;
    if (g == 2) {
        bool int32sum = (wide == ET_INT8 && longest <= 16777216) || (wide == ET_INT16 && longest <= 65536);
        if (!int32sum && curfr() == 1287) return false;
        zt = int32sum ? ET_INT32 : ET_FLOAT;
    }
    uint32_t rank = prank(r);
    W* z = getarray(zt, rank, n);
    r = P(reg(REG_RIGHT).pocket);
    std::memcpy(pshape(z), pshape(r), rank * sizeof(W));
    items = static_cast<const W*>(pdata(r));
    void* zd = pdata(z);
    for (UW i = 0; i < n; i++) {
        double x = itemreduce(g, P(items[i]));
        switch (zt) {
        case ET_INT8: static_cast<int8_t*>(zd)[i] = int8_t(x); break;
        case ET_INT16: static_cast<int16_t*>(zd)[i] = int16_t(x); break;
        case ET_INT32: static_cast<int32_t*>(zd)[i] = int32_t(x); break;
        default:
            if (!(x >= -DBL_MAX && x <= DBL_MAX)) {
                freespace(z);
                eacherror(ERR_DOMAIN, 11);
            }
            static_cast<double*>(zd)[i] = x;
        }
    }
    if (g == 2) squeeze_array(z);
    reg(REG_RESULT).pocket = A(z);
    return true;
}

// The fast paths: the result in the result register when one applies.
bool eachfast() {
    W f = P(fnreg())[DR_LEFT];
    bool dyadic = reg(REG_LEFT).pocket != 0;
    if (!isref(f)) {
        if (f >= 2 && f <= 24 && f != 13 && !(dyadic && f == 14)) {
            // scalar functions are pervasive: f¨ is f
            if (emptyarray(reg(REG_LEFT).pocket) || emptyarray(reg(REG_RIGHT).pocket)) return false;
            if (dyadic) scalardyadic(int(f));
            else monadicbycode(int(f));
            return true;
        }
        if (dyadic) {
            switch (f) {
            case CODE_MATCH: return matcheach(false);
            case CODE_NOTMATCH: return matcheach(true);
            case CODE_LEFT: swapargs(); [[fallthrough]];
            case CODE_RIGHT: opconform(); return true;
            default: return false;
            }
        }
        W r = reg(REG_RIGHT).pocket;
        switch (f) {
        case CODE_NOTMATCH: tallyeach(1); return true;
        case CODE_ROLL: monadicbycode(int(f)); return true;
        case CODE_FORMAT:
            if (!simplearray(r) || prank(P(r)) != 1 || pocketcount(P(r)) == 0) return false;
            // the characters of a simple text vector format as themselves
            if (typeinfo[ptype(P(r))].flags & TF_CHAR) {
                rightisresult();
                return true;
            }
            if (!fmteachchunk(ptype(P(r)))) return false;
            fmteach();
            return true;
        case CODE_ENCLOSE:
        case CODE_FIRST:
            if (!simplearray(r)) return false;
            rightisresult();
            return true;
        case CODE_LEFT:
        case CODE_RIGHT: rightisresult(); return true;
        default: return false;
        }
    }
    W* p = P(f);
    if (pkind(p) == PK_DERIVED && !(kindword(p) & DR_TRAIN) && p[DR_OP] == CODE_REDUCE) return reduceeach(p[DR_LEFT]);
    return false;
}

// Apply the operand to the current item of the arguments.  A defined operand
// leaves this activation; the loop then resumes through opapply in state 1.
void applyitem(W* f) {
    W i = f[EF_INDEX];
    if (f[NF_LEFT]) acc_item(&reg(REG_LEFT).pocket, P(f[NF_LEFT]), UW(i));
    f = sitop();
    acc_item(&reg(REG_RIGHT).pocket, P(f[NF_RIGHT]), UW(i));
    f = sitop();
    f[EF_STATE] = ES_OPERAND;
    W* rec = P(f[NF_FN]);
    if (rec[DR_OP] == CODE_FNARRAY) {   // item i of the functions, a single one for every item
        W* fns = P(rec[DR_RIGHT]);
        fnreg() = si_ref(static_cast<W*>(pdata(fns))[pocketcount(fns) == 1 ? 0 : i]);
    } else {
        fnreg() = si_ref(rec[DR_LEFT]);
    }
    // over an empty argument the operand runs on its fill item: an instance there is made
    protofillapply(sitop()[NF_LEFT], sitop()[NF_RIGHT]);
}

// The loop from the operand's return on item i (or from the start).
void eachloop(bool returned) {
    W* f = sitop();
    for (;;) {
        if (returned) {
            W* z = static_cast<W*>(pdata(P(f[NF_RESULT])));
            W v = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = RegisterSlot{0, 0, 0};
            z[f[EF_INDEX]] = v;
            // the operand always runs once, on the prototypes of empty arguments
            if (++f[EF_INDEX] >= f[EF_COUNT]) break;
        }
        applyitem(f);
        f = sitop();
        returned = true;
    }
    opfinish();
}

// The array of functions F of the record in the function register agrees
// with the arguments' agreed shape in acc_result as a scalar function's
// arguments do: a single function goes with every item, a single item with
// every function, and otherwise the shapes must be the same.
void fnarrayconform() {
    W* fns = P(P(fnreg())[DR_RIGHT]);
    UW n = pocketcount(fns);
    uint32_t r = prank(fns);
    if (n == 1) return;
    if (acc_result.count != 1) {
        if (uint32_t(acc_result.rank) != r) eacherror(ERR_RANK, 4);
        for (uint32_t i = 0; i < r; i++)
            if (acc_result.shape[i] != pshape(fns)[i]) eacherror(ERR_LENGTH, 5);
        return;
    }
    acc_result.rank = int32_t(r);
    acc_result.count = n;
    for (uint32_t i = 0; i < r; i++) acc_result.shape[i] = pshape(fns)[i];
}

// ⍺ f¨ ⍵ and f¨ ⍵ through the item loop; with an array of functions (code)
// each item of it applies to the items of the arguments.
void eachgeneral(W code) {
    bool dyadic = reg(REG_LEFT).pocket != 0;
    enclosens(&reg(REG_RIGHT).pocket);
    acc_open(&acc_right, &reg(REG_RIGHT).pocket, 0);
    if (dyadic) {
        enclosens(&reg(REG_LEFT).pocket);
        acc_open(&acc_left, &reg(REG_LEFT).pocket, 0);
        conform2();
    } else {
        acc_result.rank = acc_right.rank;
        acc_result.count = acc_right.count;
        for (int i = 0; i < acc_right.rank; i++) acc_result.shape[i] = acc_right.shape[i];
    }
    // the cursors are not needed past the shape agreement
    for (int s : {REG_LEFT, REG_RIGHT}) reg(s).data = reg(s).cursor = 0;
    if (code == CODE_FNARRAY) fnarrayconform();
    UW n = acc_result.count;
    opframe(code, EACHEXTRA, EACHSLOTS);
    W* f = sitop();
    f[EF_INDEX] = 0;
    f[EF_COUNT] = W(n ? n : 1);
    eachloop(false);
}

// A selection reference is no left argument.
void selectionleft() {
    if (isselref(reg(REG_LEFT).pocket)) eacherror(ERR_DOMAIN, 11);
}

// (f¨A)←V: f selects within each item of the selection.  Item i of the
// reference R (slot 3) is picked from a private copy of R, which f gets; f
// must hand back a reference to the same target, and what it selected, as
// paths from the target's value, is item i of the result: one path when f
// picked one item, an array of paths when it selected several.  The store
// then puts item i of V at the end of path i, or spreads it over the paths
// of item i.
void selectitem(W* f) {
    UW i = UW(f[EF_INDEX]);
    W r = f[NF_RIGHT];
    // A single selected item goes with every left item.
    UW k = pocketcount(P(P(r)[SR_POSITIONS])) == 1 ? 0 : i;
    reg(REG_RIGHT).pocket = si_ref(r);
    // A fill position picks nothing: the store passes its paths over.
    selassipickitem(&reg(REG_RIGHT).pocket, k, 1);
    f = sitop();
    if (f[NF_LEFT]) acc_item(&reg(REG_LEFT).pocket, P(f[NF_LEFT]), i);
    f = sitop();
    f[EF_STATE] = ES_SELECT;
    fnreg() = si_ref(P(f[NF_FN])[DR_LEFT]);
    applyfn(0);
}

// The loop of (f¨A)←V from f's return on the current item (or from the start).
void selectloop(bool returned) {
    W* f = sitop();
    for (;;) {
        if (returned) {
            W z = reg(REG_RESULT).pocket;
            if (!isselref(z) || P(z)[SR_TARGET] != P(f[NF_RIGHT])[SR_TARGET]) eacherror(ERR_SYNTAX, 2);
            selassipaths(&reg(REG_RESULT).pocket);
            W* r = P(reg(REG_RESULT).pocket);
            W sel = isref(r[SR_POSITIONS]) ? r[SR_POSITIONS] : r[SR_PATH];
            if (!isref(sel)) eacherror(ERR_NONCE, 16);   // the whole target is no item of it
            f = sitop();
            static_cast<W*>(pdata(P(f[NF_RESULT])))[f[EF_INDEX]] = si_ref(sel);
            slotrelease(&reg(REG_RESULT).pocket);
            if (++f[EF_INDEX] >= f[EF_COUNT]) break;
        }
        selectitem(f);
        f = sitop();
        returned = true;
    }
    // The result: a reference to the target whose positions are the paths,
    // which start at the target's value.
    ProtectedLocal target, value;
    W t = P(f[NF_RIGHT])[SR_TARGET];
    protpush(&target, si_ref(t));
    protpush(&value, si_ref(pkind(P(t)) == PK_SYMBOL && isref(symget(P(t))) ? hashedvalue(symget(P(t))) : P(f[NF_RIGHT])[SR_VALUE]));
    W z = selrefnew(&target, &value);
    protdrop(&value);
    protdrop(&target);
    f = sitop();
    P(z)[SR_POSITIONS] = f[NF_RESULT];
    f[NF_RESULT] = 0;
    reg(REG_RESULT).pocket = z;
    si_pop();
}

// Selective each: the selection's positions (made when R has none) give the
// items and, with a left argument, agree with it in shape.
void selecteach() {
    selassipositions();
    W* pos = P(P(reg(REG_RIGHT).pocket)[SR_POSITIONS]);
    acc_result.rank = int32_t(prank(pos));
    acc_result.count = pocketcount(pos);
    for (uint32_t i = 0; i < prank(pos); i++) acc_result.shape[i] = pshape(pos)[i];
    if (reg(REG_LEFT).pocket) {
        enclosens(&reg(REG_LEFT).pocket);
        acc_open(&acc_left, &reg(REG_LEFT).pocket, 0);
        acc_right.rank = acc_result.rank;   // the selection's shape stands for ⍵'s
        acc_right.count = acc_result.count;
        for (int i = 0; i < acc_result.rank; i++) acc_right.shape[i] = acc_result.shape[i];
        conform2();
        reg(REG_LEFT).data = reg(REG_LEFT).cursor = 0;
    }
    UW n = acc_result.count;
    if (n == 0) eacherror(ERR_NONCE, 16);
    opframe(CODE_EACH, EACHEXTRA, EACHSLOTS);
    W* f = sitop();
    f[EF_INDEX] = 0;
    f[EF_COUNT] = W(n);
    selectloop(false);
}

}  // namespace

void opeach(int resume, W) {
    if (resume) {
        if (sitop()[EF_STATE] == ES_SELECT) return selectloop(true);
        return eachloop(true);
    }
    selectionleft();
    if (isselref(reg(REG_RIGHT).pocket)) return selecteach();
    if (eachfast()) return opdrop_aw();
    eachgeneral(CODE_EACH);
}

void opfnarray(int resume, W code) {
    if (resume) return eachloop(true);
    // Arrays of operators come with the distributed evaluation of operators.
    if (code != CODE_FNARRAY) eacherror(ERR_NONCE, 16);
    if (isselref(reg(REG_RIGHT).pocket)) eacherror(ERR_NONCE, 16);
    selectionleft();
    eachgeneral(code);
}
