// The operator cores over scalar functions: the outer product by whole-array
// calls, the inner product by whole-array calls and reductions per row, and
// the transposition that puts an inner product's common axis last.
#include "scalar/opcores.h"

#include <cstring>
#include <initializer_list>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/pockutil.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "operators/reduce.h"
#include "scalar/arith.h"
#include "scalar/scalfast.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bits.h"
#include "structural/bitio.h"
#include "structural/mixed.h"
#include "structural/transpose.h"

bool outercore(const FunctionDescriptor* d) {
    if (!d->whole) return false;
    uint32_t ot = d->optype, rt = d->restype;
    for (int s : {REG_LEFT, REG_RIGHT}) {
        RegisterSlot& a = reg(s);
        a.data = a.cursor = 0;
        if (ptype(P(a.pocket)) != ot) retype(&a.pocket, ot);
    }
    // Each row is a run of its own: trimmed afterwards.
    W* z = runresult(rt, uint32_t(acc_result.rank), acc_result.count);
    std::memcpy(pshape(z), acc_result.shape, UW(acc_result.rank) * sizeof(UW));
    reg(REG_RESULT).pocket = A(z);
    acc_result.type = acc_result.want = int32_t(rt);
    tolload(d->tol);
    rundiv = curdiv();
    if (d->check) {
        fpcheck();
        decflagsread();
    }
    // Nothing below allocates: the data addresses stay put.
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    UW nl = pocketcount(l), nr = pocketcount(r), size = typeinfo[ot].bytes;
    const uint8_t* ld = static_cast<const uint8_t*>(pdata(l));
    AccValue v{};   // the left element, as a whole-array routine reads a single one
    plan_left = {0, 0, 0, &v, 0};
    plan_right = {1, 0, 0, pdata(r), 0};
    rundata = pdata(z);
    for (UW i = 0; i < nl; i++) {
        if (ot == ET_BOOL) std::memset(v.b, bitat(ld, i) ? 0xFF : 0, sizeof v.b);
        else std::memcpy(&v, ld + i * size, size);
        runstate = {i * nr, nr, 0};
        d->whole();
    }
    trimarray(P(reg(REG_RESULT).pocket));
    if (d->check) d->check();
    return true;
}

void lastaxisfirst() {
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t n = prank(r), axes[15];
    axes[0] = n - 1;
    for (uint32_t i = 1; i < n; i++) axes[i] = i - 1;
    transposeaxes(axes);
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = {};
}

namespace {

constexpr int REG_GIVENLEFT = 6, REG_FINAL = 7, REG_GIVENRIGHT = 8;

// The row operand of row i: shaped like ⍵ (n rows of c), row k all ⍺[i;k],
// so that g meets ⍺[i;k] with every element of ⍵'s row k.
void rowoperand(UW i, UW n, UW c) {
    W* w = P(reg(REG_GIVENRIGHT).pocket);
    uint32_t t = ptype(P(reg(REG_GIVENLEFT).pocket)), rank = prank(w);
    W* z = getarray(t, rank, n * c);
    std::memcpy(pshape(z), pshape(P(reg(REG_GIVENRIGHT).pocket)), rank * sizeof(UW));
    UW size = typeinfo[t].bytes;
    const uint8_t* a = static_cast<const uint8_t*>(pdata(P(reg(REG_GIVENLEFT).pocket))) + i * n * size;
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    for (UW k = 0; k < n; k++, a += size) {
        // the first element, then doubling copies
        std::memcpy(d, a, size);
        UW have = 1;
        while (have < c) {
            UW m = have < c - have ? have : c - have;
            std::memcpy(d + have * size, d, m * size);
            have += m;
        }
        d += c * size;
    }
    reg(REG_LEFT).pocket = A(z);
}

// The reduction by f of the g result in the result register along its first
// axis (or its last), into the result register; false when the kernels
// decline.
bool reduceresult(int f, bool last) {
    ztow();
    uint32_t rank = prank(P(reg(REG_RIGHT).pocket));
    if (rank == 0) {   // a scalar is its own reduction
        reg(REG_RESULT) = reg(REG_RIGHT);
        reg(REG_RIGHT) = {};
        return true;
    }
    bool ok = reducekernel(f, last ? int(rank) - 1 : 0);
    slotrelease(&reg(REG_RIGHT).pocket);
    return ok;
}

// The row result in the result register joins the final array at element
// offset at: the final array is widened first when the row is wider, the
// row converted when it is narrower.
void appendrow(UW at) {
    W* fin = P(reg(REG_FINAL).pocket);
    uint32_t ft = ptype(fin), rt = ptype(P(reg(REG_RESULT).pocket));
    if (typeinfo[rt].order > typeinfo[ft].order) {
        retype(&reg(REG_FINAL).pocket, rt);
        ft = rt;
    } else if (rt != ft) {
        retype(&reg(REG_RESULT).pocket, ft);
    }
    W* row = P(reg(REG_RESULT).pocket);
    fin = P(reg(REG_FINAL).pocket);
    UW n = pocketcount(row);
    if (ft == ET_BOOL) bitcopy(pdata(fin), at, pdata(row), 0, n);
    else std::memcpy(static_cast<uint8_t*>(pdata(fin)) + at * typeinfo[ft].bytes, pdata(row), n * typeinfo[ft].bytes);
    slotrelease(&reg(REG_RESULT).pocket);
}

}  // namespace

bool innercore(int f, int g, UW len, UW n, UW c) {
    uint32_t rank = uint32_t(acc_result.rank);
    UW shape[15], count = acc_result.count;
    std::memcpy(shape, acc_result.shape, sizeof shape);
    bool lone = pocketcount(P(reg(REG_LEFT).pocket)) == 1, rone = pocketcount(P(reg(REG_RIGHT).pocket)) == 1;
    reg(REG_GIVENLEFT) = reg(REG_LEFT);
    reg(REG_GIVENRIGHT) = reg(REG_RIGHT);
    reg(REG_LEFT) = reg(REG_RIGHT) = {};
    bool ok = true;
    if (lone || rone) {
        // One pass: g extends the single element, f reduces along ⍵'s first
        // axis (⍺ single) or ⍺'s last (⍵ single).
        reg(REG_LEFT).pocket = si_ref(reg(REG_GIVENLEFT).pocket);
        reg(REG_RIGHT).pocket = si_ref(reg(REG_GIVENRIGHT).pocket);
        scalardyadic(g);
        slotrelease(&reg(REG_LEFT).pocket);
        slotrelease(&reg(REG_RIGHT).pocket);
        ok = reduceresult(f, !lone);
        if (ok) {   // the result's shape
            ztow();
            reshape(rank, shape, count);
            slotrelease(&reg(REG_RIGHT).pocket);
        }
    } else {
        if (ptype(P(reg(REG_GIVENLEFT).pocket)) == ET_BOOL) retype(&reg(REG_GIVENLEFT).pocket, ET_INT8);
        W* fin = getarray(ET_BOOL, rank, count);
        std::memcpy(pshape(fin), shape, rank * sizeof(UW));
        std::memset(pdata(fin), 0, (arraywords(ET_BOOL, rank, count) - 3 - rank) * 8);
        reg(REG_FINAL).pocket = A(fin);
        for (UW i = 0; ok && i < len; i++) {
            rowoperand(i, n, c);
            reg(REG_RIGHT).pocket = si_ref(reg(REG_GIVENRIGHT).pocket);
            scalardyadic(g);
            slotrelease(&reg(REG_LEFT).pocket);
            slotrelease(&reg(REG_RIGHT).pocket);
            ok = reduceresult(f, false);
            if (ok) appendrow(i * c);
        }
        if (ok) {
            reg(REG_RESULT) = reg(REG_FINAL);
            reg(REG_FINAL) = {};
        }
    }
    if (!ok) {   // the registers as they were
        slotrelease(&reg(REG_RESULT).pocket);
        slotrelease(&reg(REG_FINAL).pocket);
        reg(REG_LEFT) = reg(REG_GIVENLEFT);
        reg(REG_RIGHT) = reg(REG_GIVENRIGHT);
        reg(REG_GIVENLEFT) = reg(REG_GIVENRIGHT) = {};
        return false;
    }
    squeeze_array(P(reg(REG_RESULT).pocket));
    reg(REG_LEFT) = reg(REG_GIVENLEFT);
    reg(REG_RIGHT) = reg(REG_GIVENRIGHT);
    reg(REG_GIVENLEFT) = reg(REG_GIVENRIGHT) = {};
    return true;
}
