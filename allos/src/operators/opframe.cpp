// Nested-result frames, reduction identities and the kernel choice of the
// operators.
#include "operators/opframe.h"

#include <cstring>

#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/argregs.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/traverse.h"
#include "memory/valframe.h"
#include "memory/wsinit.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/mixed.h"
#include "structural/replicate.h"

const FunctionDescriptor* opcurkernel;

namespace {

[[noreturn]] void operror(uint32_t en, int line) { aplerror(en, 0, 0, "op", line); }

constexpr int REG_SCRATCH = 5, REG_SCRATCH2 = 6;
constexpr W CODE_AXISOP = 98;
constexpr int LINE_NOIDENTITY = 4883, LINE_AXISLEFT = 4885;

}  // namespace

void opdrop_w2() { releaseargs(); }

void opdrop_aw() {
    opdrop_w2();
    si_drop(&fnreg());
}

void enclosens(W* slot) {
    if (!isnsvalue(*slot)) return;
    W* s = getarray(ET_NESTED, 0, 1);
    static_cast<W*>(pdata(s))[0] = *slot;
    *slot = A(s);
}

void opframe(W code, W extra, W nslots) {
    acc_result.type = acc_result.want = ET_NESTED;
    acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    W* f = si_pushframe(uint32_t(code), extra, nslots);
    f[NF_FN] = fnreg();
    fnreg() = 0;
    f[NF_RESULT] = reg(REG_RESULT).pocket;
    f[NF_RIGHT] = reg(REG_RIGHT).pocket;
    if (reg(REG_LEFT).pocket) f[NF_LEFT] = reg(REG_LEFT).pocket;
    for (int s : {REG_LEFT, REG_RIGHT, REG_RESULT}) reg(s) = RegisterSlot{0, 0, 0};
}

void opfinish() {
    W* f = sitop();
    reg(REG_RESULT) = RegisterSlot{f[NF_RESULT], 0, 0};
    f[NF_RESULT] = 0;
    si_pop();
    W* z = P(reg(REG_RESULT).pocket);
    UW n;
    W* d = nestedwords(z, &n);
    bool some = false, none = false;
    for (UW i = 0; i < n; i++) (d[i] ? some : none) = true;
    if (none) {
        if (some && execflags[XF_NEEDRESULT]) operror(ERR_VALUE, 4644);
        slotrelease(&reg(REG_RESULT).pocket);
        return;
    }
    if (pocketcount(z) == 0) opemptyproto();
    pocketsimplify(&reg(REG_RESULT).pocket);
}

void opemptyproto() {
    si_pushtake(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_SCRATCH).pocket = si_ref(reg(REG_RIGHT).pocket);
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    arrproto();
    W* z = P(reg(REG_SCRATCH).pocket);
    W* proto = static_cast<W*>(pdata(z));
    si_drop(proto);
    *proto = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = reg(REG_SCRATCH);
    reg(REG_SCRATCH) = RegisterSlot{0, 0, 0};
    slotrelease(&reg(REG_RIGHT).pocket);
    si_popval(&reg(REG_RIGHT).pocket);
}

namespace {

// The largest finite float64 or (under ⎕FR 1287) decimal, negated for ⌈:
// the identities the descriptors of ⌈ and ⌊ carry.
W extremum(bool negative) {
    FunctionDescriptor d{};
    d.identity = uint8_t((curfr() == 1287 ? 4 : 2) + negative);
    return A(reduceidentity(&d));
}

// ,/ and ⍪/ over an empty axis: an empty item of the argument's cell shape,
// the prototype compressed along the last (,) or first (⍪) axis.
W emptycell(bool first) {
    AccCursor saved = acc_result;
    arrproto();
    if (!isarray(P(reg(REG_RESULT).pocket))) encloseslot(&reg(REG_RESULT).pocket);
    si_pushtake(&reg(REG_LEFT).pocket);
    si_pushtake(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = reg(REG_RESULT);
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    reg(REG_LEFT).pocket = si_ref(rootarea[RW_ZERO]);
    if (first) replicatefirst();
    else replicatelast();
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_popval(&reg(REG_RIGHT).pocket);
    si_popval(&reg(REG_LEFT).pocket);
    W v = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    acc_result = saved;
    return v;
}

// The identity of a function code, with one reference; 0 for none.
W identityof(W code) {
    switch (code) {
    case 2: case 3: case 10: case 15: case 19: case 23: case 24: case 42: case 43: case 46:
        return si_ref(rootarea[RW_ZERO]);
    case 4: case 5: case 8: case 11: case 16: case 20: case 21: case 22: case 64: case 65: case 66: case 67:
        return si_ref(rootarea[RW_ONE]);
    case 6: return extremum(true);
    case 7: return extremum(false);
    case 33: return emptycell(false);
    case 34: return emptycell(true);
    case 52: return si_ref(rootarea[RW_ZILDE]);
    default: return 0;
    }
}

// Traversal callback over a private copy of the argument's prototype: every
// simple array becomes an array of its shape filled with the identity held in
// the second scratch register, every other leaf the identity itself.
W opidentfill(W* slot, W, W flags, W) {
    W v = *slot;
    if (!isref(v)) return flags;
    W* p = P(v);
    if (pkind(p) == PK_NESTED) {
        pocketunshare(slot);
        return flags;
    }
    if (pkind(p) != PK_SIMPLE) {
        si_drop(slot);
        *slot = si_ref(reg(REG_SCRATCH2).pocket);
        return flags;
    }
    W* id = P(reg(REG_SCRATCH2).pocket);
    uint32_t t = ptype(id) == ET_BOOL ? uint32_t(ET_INT8) : ptype(id);
    uint32_t rank = prank(p);
    W* z = getarray(t, rank, pocketcount(p));
    p = P(*slot);
    id = P(reg(REG_SCRATCH2).pocket);
    std::memcpy(pshape(z), pshape(p), rank * sizeof(W));
    UW n = pocketcount(z), size = typeinfo[t].bytes;
    uint8_t* dst = static_cast<uint8_t*>(pdata(z));
    for (UW i = 0; i < n; i++) std::memcpy(dst + i * size, pdata(id), size);
    si_drop(slot);
    *slot = A(z);
    return flags;
}

}  // namespace

void opidentity(W fn) {
    // The function under the wrappers: only codes have identities, so no
    // pocket address is kept past this loop.
    while (isref(fn)) {
        W* p = P(fn);
        if (pkind(p) != PK_DERIVED || (kindword(p) & DR_TRAIN)) break;
        if (p[DR_OP] == CODE_AXISOP || p[DR_OP] == CODE_AXISFN) {
            if (reg(REG_AXIS).pocket) operror(ERR_SYNTAX, 2);
            reg(REG_AXIS).pocket = si_ref(p[DR_RIGHT]);
        } else if (p[DR_OP] != 0 && p[DR_OP] != CODE_NSFN) {
            break;
        }
        fn = p[DR_LEFT];
    }
    W id = isref(fn) ? 0 : identityof(fn);
    if (!id) operror(ERR_DOMAIN, LINE_NOIDENTITY);
    reg(REG_SCRATCH2).pocket = id;
    if (reg(REG_AXIS).pocket) operror(ERR_DOMAIN, LINE_AXISLEFT);
    bool cat = fn == 33 || fn == 34;
    UW n = acc_result.count;
    W r = reg(REG_RIGHT).pocket;
    if (n && !cat && !(isref(r) && pkind(P(r)) == PK_NESTED) && pkind(P(id)) == PK_SIMPLE && prank(P(id)) == 0) {
        // A simple scalar identity everywhere: the identity reshaped.
        uint32_t rank = uint32_t(acc_result.rank);
        UW shape[15];
        std::memcpy(shape, acc_result.shape, sizeof shape);
        slotrelease(&reg(REG_RIGHT).pocket);
        reg(REG_RIGHT) = reg(REG_SCRATCH2);
        reg(REG_SCRATCH2) = RegisterSlot{0, 0, 0};
        reshape(rank, shape, n);
        return opdrop_aw();
    }
    acc_result.type = acc_result.want = ET_NESTED;
    W* z = static_cast<W*>(acc_alloc(&acc_result, &reg(REG_RESULT).pocket));
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    r = reg(REG_RIGHT).pocket;
    if (n == 0) {
        acc_item(&reg(REG_SCRATCH).pocket, P(r), 0);
    } else if (!cat && isref(r) && pkind(P(r)) == PK_NESTED) {
        reg(REG_SCRATCH).pocket = si_ref(*static_cast<W*>(pdata(P(r))));
        traverse(opidentfill, nullptr, &reg(REG_SCRATCH).pocket, TRAV_NESTED, 0);
    } else {   // the identity from its register: the allocation may have moved it
        reg(REG_SCRATCH).pocket = si_ref(reg(REG_SCRATCH2).pocket);
    }
    z = static_cast<W*>(pdata(P(reg(REG_RESULT).pocket)));
    W item = reg(REG_SCRATCH).pocket;
    if (n == 0) {
        z[0] = item;
    } else {
        for (UW i = 0; i < n; i++) z[i] = item;
        pcount(P(item)) += n - 1;
    }
    reg(REG_SCRATCH) = RegisterSlot{0, 0, 0};
    slotrelease(&reg(REG_SCRATCH2).pocket);
    pocketsimplify(&reg(REG_RESULT).pocket);
    opdrop_aw();
}

bool opkernel(int code, uint32_t t1, uint32_t t2, bool exact) {
    if (opretry && isref(reg(REG_RESULT).pocket)) slotrelease(&reg(REG_RESULT).pocket);
    opcurkernel = nullptr;
    if (t1 == ET_NESTED || t2 == ET_NESTED || code < 0 || code > 24) return false;
    setfr(curfr());
    FunctionRecord* rec = &currecords()[code];
    if (rec->last == 0) return false;
    const FunctionDescriptor* descs = curdescs();
    int last = int(rec->last);
    int k = rec->opsel ? rec->opsel(code, int(t1), int(t2)) : 0;
    if (k == 1) return false;
    int di;
    if (k) {
        di = last - k;
    } else {
        uint32_t t = typeinfo[t1].order > typeinfo[t2].order ? t1 : t2;
        di = rec->pertype[t];
        if (!exact)
            for (int i = last; i >= di; i--)
                if (descs[i].link == 2) {
                    di = i;
                    break;
                }
    }
    // Each retry moves one descriptor on, to the next wider operand or result
    // type (÷ gives up from its fast member to its careful one of the same
    // types).  Past the chain's end there is no kernel: a widest member that
    // gave up must not be run again.
    di += opretry;
    if (di > last) return false;
    opcurkernel = &descs[di];
    opkernelfp(opcurkernel);
    return opcurkernel->whole != nullptr;
}

int opkernelfp(const FunctionDescriptor* d) {
    if (!d->check) return 0;
    fpcheck();
    decflagsread();
    return 1;
}
