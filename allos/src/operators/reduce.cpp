// Reduce: the typed kernels first, then the scalar functions' kernel
// descriptors through the reduction core, then a general loop that applies
// the operand pair by pair from the right, resumable from its frame.
#include "operators/reduce.h"

#include <cstring>
#include <type_traits>

#include "exec/apply.h"
#include "exec/parse.h"
#include "kernels/boolreduce.h"
#include "kernels/elems.h"
#include "memory/collect.h"
#include "memory/acc.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "numeric/fpround.h"
#include "operators/nans.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "scalar/arith.h"
#include "scalar/dispatch.h"
#include "scalar/reducecore.h"
#include "scalar/scalfast.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/mixed.h"
#include "operators/nwise.h"
#include "operators/selectends.h"

namespace {

[[noreturn]] void operror(uint32_t en, int line) { aplerror(en, 0, 0, "op", line); }

// The reduce frame: the derived function, the nested result, ⍵, then the
// loop record (j, k, base, out, N, g, fg, saved).
enum : int { RF_FN = NF_FN, RF_RESULT = NF_RESULT, RF_OMEGA = NF_RIGHT, RF_REC, RF_SLOTS = 3, RF_WORDS = 11 };
enum : int { LR_J, LR_K, LR_BASE, LR_OUT, LR_N, LR_G, LR_FG, LR_SAVED };

}  // namespace

W operandof(W fn) {
    W f = P(fn)[DR_LEFT];
    while (isref(f) && pkind(P(f)) == PK_DERIVED && P(f)[DR_OP] == 0) f = P(f)[DR_LEFT];
    return f;
}

void reduceempty(W fn, uint32_t r, const UW* s, UW e) {
    if (e == 0) {   // no item: no identity is needed and no function refused
        reshape(r, s, 0);
        return opdrop_aw();
    }
    acc_result.rank = int32_t(r);
    acc_result.count = e;
    std::memcpy(acc_result.shape, s, r * sizeof(UW));
    opidentity(P(fn)[DR_LEFT]);
}

// ---- the general loop ------------------------------------------------------------------------

void reduceloop(int resume, const UW* rec) {
    UW j = rec[LR_J], k = rec[LR_K], base = rec[LR_BASE], out = rec[LR_OUT];
    const UW N = rec[LR_N], g = rec[LR_G], fg = rec[LR_FG], saved = rec[LR_SAVED];
    bool pending = resume;   // the accumulator is in the result register
    while (base < N) {
        W* f = sitop();
        if (!pending) {
            k = fg - g;
            acc_item(&reg(REG_RIGHT).pocket, P(f[RF_OMEGA]), base + k + j);
        }
        for (;;) {
            if (pending) {
                slotrelease(&reg(REG_RIGHT).pocket);
                reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
                reg(REG_RESULT) = {};
                pending = false;
            }
            if (k == 0) break;
            k -= g;
            f = sitop();
            acc_item(&reg(REG_LEFT).pocket, P(f[RF_OMEGA]), base + k + j);
            f = sitop();
            W c = operandof(f[RF_FN]);
            fnreg() = si_ref(c);
            execflags[XF_NEEDRESULT] = uint8_t(k != 0 || saved);
            const UW now[8] = {j, k, base, out, N, g, fg, saved};
            std::memcpy(f + RF_REC, now, sizeof now);
            applyfn(APPLY_FILLS);   // a defined operand, or fills made by constructors, come back through the run loop: reduceloop(1, ...)
            pending = true;
        }
        f = sitop();
        P(f[RF_RESULT])[3 + out] = reg(REG_RIGHT).pocket;   // the accumulator becomes the item
        reg(REG_RIGHT) = {};
        out++;
        if (++j == g) {
            j = 0;
            base += fg;
        }
    }
    execflags[XF_NEEDRESULT] = uint8_t(saved);
    opfinish();
}

// ---- the kernel path ------------------------------------------------------------------------

bool reducekernel(W c, int axis) {
    if (c >= 15 && c <= 18) squeeze_array(P(reg(REG_RIGHT).pocket));
    W* w = P(reg(REG_RIGHT).pocket);
    uint32_t t = ptype(w);
    if (pkind(w) != PK_SIMPLE || t >= NTYPES || !(typeinfo[t].flags & TF_NUMERIC)) return false;
    bool shortaxis = pshape(w)[axis] <= 2;
    opretry = 0;
    if (fast_setjmp(kernel_jmp)) opretry++;   // a routine gave up: the next wider member
    if (isref(c) || !opkernel(int(c), t, t, shortaxis)) return false;
    return reducecore(opcurkernel, axis);
}

// ---- 2 f/ on vectors --------------------------------------------------------------------------

namespace {

using kern::Elem;

// The pairs from i to n-2 that the kernel left: x[i] f x[i+1].  False when an
// integer result leaves type T.
template <uint32_t T>
bool pairtail(W c, void* z, const void* x, UW i, UW n) {
    using V = std::conditional_t<T == ET_FLOAT, double, int64_t>;
    using S = std::remove_cvref_t<decltype(Elem<T>::at(x, 0))>;
    for (; i + 1 < n; i++) {
        V a = V(Elem<T>::at(x, i)), b = V(Elem<T>::at(x, i + 1));
        if (c >= 19) {
            bool h;
            constexpr bool tol = T == ET_FLOAT;
            double t = tol ? tolinuse : 0;
            switch (c) {
            case 19: h = kern::holds<0, tol, V>(a, b, t); break;
            case 20: h = kern::holds<1, tol, V>(a, b, t); break;
            case 21: h = kern::holds<2, tol, V>(a, b, t); break;
            case 22: h = kern::holds<3, tol, V>(a, b, t); break;
            case 23: h = kern::holds<4, tol, V>(a, b, t); break;
            default: h = kern::holds<5, tol, V>(a, b, t); break;
            }
            uint8_t* zb = static_cast<uint8_t*>(z);
            uint8_t m = uint8_t(0x80 >> (i & 7));
            zb[i >> 3] = uint8_t(h ? zb[i >> 3] | m : zb[i >> 3] & ~m);
            continue;
        }
        V v = c == 2 ? a + b : c == 3 ? a - b : c == 4 ? a * b : c == 6 ? (a > b ? a : b) : (a < b ? a : b);
        if constexpr (T != ET_FLOAT)
            if (v != V(S(v))) return false;
        static_cast<S*>(z)[i] = S(v);
    }
    return true;
}

bool pairtailof(uint32_t t, W c, void* z, const void* x, UW i, UW n) {
    switch (t) {
    case ET_INT8: return pairtail<ET_INT8>(c, z, x, i, n);
    case ET_INT16: return pairtail<ET_INT16>(c, z, x, i, n);
    case ET_INT32: return pairtail<ET_INT32>(c, z, x, i, n);
    default: return pairtail<ET_FLOAT>(c, z, x, i, n);
    }
}

// Arithmetic op index of the dispatch blocks: + - × ⌈ ⌊.
int arithop(W c) { return c == 2 ? 0 : c == 3 ? 1 : c == 4 ? 2 : c == 6 ? 4 : 5; }

// ⍵[⍳n-1] f ⍵[1+⍳n-1] through the scalar function itself, into the result
// register: the left register (⍺) and the right (⍵) end empty.
void pairsbyscalar(W c, uint32_t t, UW n) {
    slotrelease(&reg(REG_LEFT).pocket);
    UW b = typeinfo[t].bytes;
    for (int side = 0; side < 2; side++) {
        W* v = getarray(t, 1, n - 1);
        pshape(v)[0] = n - 1;
        std::memcpy(pdata(v), static_cast<uint8_t*>(pdata(P(reg(REG_RIGHT).pocket))) + side * b, (n - 1) * b);
        if (side) slotrelease(&reg(REG_RIGHT).pocket);
        reg(side ? REG_RIGHT : REG_LEFT).pocket = A(v);
    }
    scalardyadic(int(c));
}

}  // namespace

bool reducepairs(W c) {
    if (c > 24 || c == 14) return false;
    W* w = P(reg(REG_RIGHT).pocket);
    if (!isarray(w) || prank(w) != 1) return false;
    UW n = pshape(w)[0];
    if (n == 0) operror(ERR_LENGTH, 6467);
    uint32_t t = ptype(w);
    bool cmp = c >= 19 && c <= 24, arith = c == 2 || c == 3 || c == 4 || c == 6 || c == 7;
    if (t == ET_BOOL) return boolpairwise(c, n) && (opdrop_aw(), true);
    if (t < ET_INT8 || t > ET_FLOAT || !(cmp || arith)) return false;
    bool fp = t == ET_FLOAT && c <= 4;
    if (fp) fpcheck();
    tolload(cmp && t == ET_FLOAT);
    uint32_t zt = cmp ? ET_BOOL : t;
    // The kernel takes whole words of both operands only: the right operand
    // starts one element in, so the pairs after the last whole word are done
    // here and nothing is read past the vector.
    UW lanes = cmp ? 64 : 8 / typeinfo[t].bytes, m = (n - 1) / lanes * lanes;
    for (;;) {
        W* z = getarray(zt, 1, n - 1);
        pshape(z)[0] = n - 1;
        reg(REG_RESULT).pocket = A(z);
        w = P(reg(REG_RIGHT).pocket);
        const uint8_t* x = static_cast<const uint8_t*>(pdata(w));
        bool ok = true;
        if (m) {
            auto k = reinterpret_cast<ArithKernel>(cmp ? blockb(slot_cmp_aa(int(c) - 19, t, t))
                                                       : blocka(slot_arith_aa(arithop(c), t, t)));
            ok = k(pdata(z), x, x + typeinfo[t].bytes, m);
        }
        if (ok) ok = pairtailof(t, c, pdata(z), x, m, n);
        if (ok) break;
        // An integer result left its type: the whole vector one type wider,
        // or, past int32, what the scalar function gives in the float
        // representation in force.
        slotrelease(&reg(REG_RESULT).pocket);
        if (t == ET_INT32 && curfr() == 1287) {
            pairsbyscalar(c, t, n);
            break;
        }
        if (t == ET_INT32) {
            retype(&reg(REG_RIGHT).pocket, ET_FLOAT);
            fpcheck();
            fp = true;
            m = n - 1;
            t = zt = ET_FLOAT;
            continue;
        }
        retype(&reg(REG_RIGHT).pocket, t + 1);
        t = zt = t + 1;
        lanes = 8 / typeinfo[t].bytes;
        m = (n - 1) / lanes * lanes;
    }
    if (fp && fpcheck()) operror(ERR_DOMAIN, 6488);
    if (zt == ET_BOOL && n == 2) retype(&reg(REG_RESULT).pocket, ET_INT8);   // one element: int8
    opdrop_aw();
    return true;
}

// ---- the entry ----------------------------------------------------------------------------------

void opreduce(W token, int axis) {
    W w = reg(REG_RIGHT).pocket;
    if (isfunctionvalue(w)) operror(ERR_SYNTAX, 1772);
    if (axis < 0) axis = int(axisarg(token == 64));
    if (reg(REG_LEFT).pocket) {
        W a = reg(REG_LEFT).pocket;
        W* ap = isref(a) ? P(a) : nullptr;
        if (ap && pkind(ap) == PK_SIMPLE && prank(ap) == 0 && ptype(ap) == ET_INT8 &&
            *static_cast<int8_t*>(pdata(ap)) == 2 && reducepairs(operandof(fnreg())))
            return;
        return opnwise(0, token, axis);
    }
    if (!isref(w) || !isarray(P(w))) {
        if (!isnsvalue(w)) operror(ERR_DOMAIN, 1784);
        reg(REG_RESULT).pocket = w;
        reg(REG_RIGHT) = {};
        return opdrop_aw();
    }
    W* wp = P(w);
    uint32_t r = prank(wp);
    if (r == 0) {
        reg(REG_RESULT).pocket = w;
        reg(REG_RIGHT) = {};
        return opdrop_aw();
    }
    W c = operandof(fnreg());
    if (!isref(c) && (reducefast(c, axis) || reducekernel(c, axis))) return opdrop_aw();
    // The general path: the shape without the axis, the cells.
    wp = P(reg(REG_RIGHT).pocket);
    if ((c == 82 || c == 83) && selectends(c == 82, UW(axis))) return opdrop_aw();   // ⊣/ ⊢/: a pick
    UW s[15], f = pshape(wp)[axis], g = 1;
    for (uint32_t i = 0, j = 0; i < r; i++)
        if (int(i) != axis) s[j++] = pshape(wp)[i];
    for (uint32_t i = axis + 1; i < r; i++) g *= pshape(wp)[i];
    UW e = shapecount(r - 1, s);
    if (e * f == 0) return reduceempty(fnreg(), r - 1, s, e);
    acc_result.rank = int32_t(r - 1);
    acc_result.count = e;
    std::memcpy(acc_result.shape, s, (r - 1) * sizeof(UW));
    opframe(token, RF_WORDS, RF_SLOTS);
    const UW rec[8] = {0, 0, 0, r - 1, e * f, g, f * g, execflags[XF_NEEDRESULT]};
    reduceloop(0, rec);
}

void onreduce(int resume, W code) {
    if (!resume) return opreduce(code, -1);
    W* f = sitop();
    if (f[4] == NWISE_SLOTS) return opnwise(1, code, 0);
    UW rec[8];
    std::memcpy(rec, f + RF_REC, sizeof rec);
    reduceloop(1, rec);
}
