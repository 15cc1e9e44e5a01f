// The operator cores over scalar functions: the descriptor an operator uses,
// the outer product by whole-array calls, and the transposition that puts an
// inner product's common axis last.
#include "scalar/opcores.h"

#include <cstring>
#include <initializer_list>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/squeeze.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "scalar/arith.h"
#include "state/util.h"
#include "structural/transpose.h"

const FunctionDescriptor* opdescriptor(int code, uint32_t lt, uint32_t rt, int retries) {
    if (code < 0 || code >= NRECORDS || lt == ET_NESTED || rt == ET_NESTED) return nullptr;
    setfr(curfr());
    const FunctionRecord* rec = &currecords()[code];
    if (!rec->last) return nullptr;
    int k = rec->opsel ? rec->opsel(code, int(lt), int(rt)) : 0;
    if (k == 1) return nullptr;
    uint32_t t = typeinfo[lt].order > typeinfo[rt].order ? lt : rt;
    int di = k > 1 ? int(rec->last) - k : rec->pertype[t];
    if (di + retries > int(rec->last)) return nullptr;
    const FunctionDescriptor* d = &curdescs()[di + retries];
    return d->optype == ET_NESTED ? nullptr : d;
}

bool outercore(const FunctionDescriptor* d) {
    if (!d->whole) return false;
    uint32_t ot = d->optype, rt = d->restype;
    for (int s : {REG_LEFT, REG_RIGHT}) {
        RegisterSlot& a = reg(s);
        a.data = a.cursor = 0;
        if (ptype(P(a.pocket)) != ot) retype(&a.pocket, ot);
    }
    // A routine writes whole words of its result type from the row's first
    // element, so the last row may write up to a word past the result: the
    // array is made one word longer and trimmed afterwards.
    UW spare = rt == ET_BOOL ? 64 : 8 / typeinfo[rt].bytes + 1;
    W* z = getarray(rt, uint32_t(acc_result.rank), acc_result.count + spare);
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
        if (ot == ET_BOOL) std::memset(v.b, (ld[i / 8] >> (7 - i % 8)) & 1 ? 0xFF : 0, sizeof v.b);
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
