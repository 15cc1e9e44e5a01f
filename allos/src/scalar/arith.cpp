// The dyadic scalar frame: the axis form, pervasion into nested arguments
// with frames on the state indicator, references, conformability, the choice
// of a function descriptor and its run, redone with the next wider one when a
// routine gives up.
#include "scalar/arith.h"

#include <cstring>

#include "classes/placeholder.h"
#include "exec/aplio.h"
#include "kernels/firsthit.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "numeric/decconv.h"
#include "numeric/fpround.h"
#include "operators/op.h"
#include "operators/parallel.h"
#include "scalar/convtable.h"
#include "scalar/refarith.h"
#include "scalar/scalfast.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/mixed.h"
#include "structural/transpose.h"

ArgPlan plan_left, plan_right;
RunState runstate;
void* rundata;
int rundiv;
JmpBuf kernel_jmp;
int scald_declineall;

// Declined by the vector driver when nonzero (scald.cpp).
bool scaldyadic(int code);

W* runresult(uint32_t t, uint32_t rank, UW count) {
    UW spare = t == ET_BOOL ? 64 : 8 / typeinfo[t].bytes + 1;
    return getarray(t, rank, count + spare);
}

void tolload(bool needed) {
    if (!needed) return;
    tolinuse = curct();
    BID_UINT128 d = curdct();
    std::memcpy(dectolinuse, &d, sizeof d);
}

void kernelabort() {
    if (par_active) {
        fpcheck();
        decflagsread();
        aplerror(ERR_KERNELABORT, 0, 0, "parallel", 440);
    }
    RegisterSlot& z = reg(REG_RESULT);
    z.data = z.cursor = 0;
    slotrelease(&z.pocket);
    fast_longjmp(kernel_jmp, 1);
}

void conform2() {
    AccCursor& l = acc_left;
    AccCursor& r = acc_right;
    const AccCursor* s = &l;
    if (l.count == 1) {
        if (!(r.count == 1 && r.rank <= l.rank)) s = &r;
    } else if (r.count != 1) {
        if (l.rank != r.rank) aplerror(ERR_RANK, 0, 0, "arith", 95);
        for (int i = 0; i < l.rank; i++)
            if (l.shape[i] != r.shape[i]) aplerror(ERR_LENGTH, 0, 0, "arith", 98);
    }
    acc_result.rank = s->rank;
    acc_result.count = s->count;
    for (int i = 0; i < s->rank; i++) acc_result.shape[i] = s->shape[i];
}

namespace {

inline UW count_of(W v) { return isref(v) && isarray(P(v)) ? pocketcount(P(v)) : 1; }
inline uint32_t rank_of(W v) { return isref(v) && isarray(P(v)) ? prank(P(v)) : 0; }

// ---- the descriptor path ---------------------------------------------------------------------

// Nothing to write: a boolean scalar result stays in the cursor's value.
void acc_nowrite(AccCursor*) {}

void clearstatus() {
    fpcheck();
    decflagsread();
}

// A plan for one argument of a whole-array run.
void argplan(AccCursor* c, ArgPlan* plan, int slot) {
    *plan = {};
    plan->iterate = c->count > 1;
    if (!plan->iterate) {
        if (c->want == ET_BOOL) std::memset(c->value.b, c->value.b[0] ? 0xFF : 0, 4);
        return;
    }
    if (c->type == c->want) return;
    if (c->want != ET_BOOL) {
        plan->convert = 1;
        plan->words = UW(arraywords(c->want, 0, c->count)) - 3;
        return;
    }
    retype(&reg(slot).pocket, ET_BOOL);
    plan->convert = 0;
    acc_open(c, &reg(slot).pocket, 0);
    acc_as(c, &reg(slot).pocket, ET_BOOL, 0);
}

// Point a plan at its data: the value buffer, the argument's own data, or a
// converted copy at *scratch.
void planfill(AccCursor* c, ArgPlan* plan, int slot, uint8_t** scratch) {
    if (!plan->iterate) {
        plan->data = c->value.b;
        return;
    }
    void* own = pdata(P(reg(slot).pocket));
    if (!plan->convert) {
        plan->data = own;
        return;
    }
    UW align = typeinfo[c->want].bytes ? typeinfo[c->want].bytes : 1;
    uintptr_t a = (reinterpret_cast<uintptr_t>(*scratch) + align - 1) & ~uintptr_t(align - 1);
    plan->data = reinterpret_cast<void*>(a);
    *scratch = static_cast<uint8_t*>(plan->data) + plan->words * 8;
    AccCursor src = *c;
    src.cur = src.start = static_cast<uint8_t*>(own);
    src.mask = 128;
    convtable(c->type, c->want)(plan->data, &src);
}

// One allocation for the result and the converted copies; the tail the
// result does not need is given back afterwards.
void wholerun(const FunctionDescriptor* d) {
    runstate = {0, acc_result.count, 0};
    uint32_t rt = d->restype;
    if (d->code == 10 && acc_left.count == 1 && acc_left.rank == 0 && acc_left.type == ET_INT8 &&
        acc_left.value.i8 == 2 && acc_right.type >= int32_t(ET_INT8) && acc_right.type <= int32_t(ET_INT32))
        rt = ET_BOOL;   // 2|V on integers gives bits directly
    argplan(&acc_left, &plan_left, REG_LEFT);
    if (reg(REG_RIGHT).pocket == reg(REG_LEFT).pocket && plan_left.iterate && d->optype == ET_BOOL &&
        acc_right.type != ET_BOOL) {
        plan_right = plan_left;
        acc_open(&acc_right, &reg(REG_RIGHT).pocket, 0);
        acc_as(&acc_right, &reg(REG_RIGHT).pocket, ET_BOOL, 0);
    } else {
        argplan(&acc_right, &plan_right, REG_RIGHT);
    }
    UW zwords = UW(arraywords(rt, 0, acc_result.count)) - 3 + (rt == ET_BOOL);
    W extra = W(plan_left.words + plan_right.words + (plan_left.words ? 2 : 0) + (plan_right.words ? 2 : 0));
    W* z = getaligned(W(acc_result.rank + 3 + zwords) + extra, acc_result.rank, typeinfo[rt].align);
    pcount(z) = 1;
    kindword(z) = freshkind(rt, acc_result.rank);
    for (int i = 0; i < acc_result.rank; i++) pshape(z)[i] = acc_result.shape[i];
    reg(REG_RESULT).pocket = A(z);
    acc_result.type = acc_result.want = int32_t(rt);
    rundata = pdata(z);
    uint8_t* scratch = static_cast<uint8_t*>(rundata) + zwords * 8;
    planfill(&acc_left, &plan_left, REG_LEFT, &scratch);
    if (reg(REG_RIGHT).pocket == reg(REG_LEFT).pocket && plan_left.convert)
        plan_right.data = plan_left.data;
    else
        planfill(&acc_right, &plan_right, REG_RIGHT, &scratch);
    rundiv = curdiv();
    if (d->check) clearstatus();
    d->whole();
    if (extra) trimarray(P(reg(REG_RESULT).pocket));
    if (d->check) d->check();
}

}  // namespace

void scaldesc(int code) {
    acc_open(&acc_left, &reg(REG_LEFT).pocket, 0);
    acc_open(&acc_right, &reg(REG_RIGHT).pocket, 0);
    conform2();
    setfr(curfr());
    FunctionRecord* rec = &currecords()[code];
    FunctionDescriptor* descs = curdescs();
    int k = rec->sel ? rec->sel(code) : 0;
    uint32_t t = typeinfo[acc_left.type].order > typeinfo[acc_right.type].order ? acc_left.type : acc_right.type;
    // volatile: the index survives the jump back from a give-up
    volatile int di = k > 0 ? int(rec->last) - k : rec->pertype[t];
    bool lch = typeinfo[acc_left.type].flags & TF_CHAR, rch = typeinfo[acc_right.type].flags & TF_CHAR;
    if ((code == 21 || code == 24) && lch != rch) {   // a character and a number: the constant member
        di = int(rec->last);
        while (descs[di].optype != ET_NESTED) di = di - 1;
    }
    if (descs[di].abort && fast_setjmp(kernel_jmp)) {
        di = di + 1;
        // Real-only mode refuses the complex recomputation.
        if (complexv12 && descs[di].optype == ET_CMPX) aplerror(ERR_DOMAIN, 0, 0, "darith", 65);
    }
    const FunctionDescriptor* d = &descs[di];
    tolload(d->tol);
    rundiv = curdiv();
    UW n = acc_result.count;
    if (n) {   // the constant members read nothing, but their cursors are rewound too
        bool any = d->optype == ET_NESTED;
        acc_as(&acc_left, &reg(REG_LEFT).pocket, any ? acc_left.type : d->optype, 0);
        acc_as(&acc_right, &reg(REG_RIGHT).pocket, any ? acc_right.type : d->optype, 0);
    } else {   // nothing is read: the cursors leave their slots
        reg(REG_LEFT).data = reg(REG_LEFT).cursor = reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
    }
    if (acc_result.rank == 0 && d->restype == ET_BOOL) {
        acc_result.step = acc_nowrite;
        acc_result.value.b[0] = 0;
        d->loop(1);
        W v = rootarea[acc_result.value.b[0] ? RW_ONE : RW_ZERO];
        pcount(P(v))++;
        reg(REG_RESULT).pocket = v;
        return;
    }
    if (n >= 8 && d->whole) return wholerun(d);
    acc_result.type = acc_result.want = d->restype;
    acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    if (d->check) clearstatus();
    d->loop(n);
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
    if (d->check) d->check();
}

// ---- the axis form --------------------------------------------------------------------------

namespace {

// The lower-rank argument (right register) extended to the higher-rank
// argument's shape hs along the named axes ax: element i of the result is the
// lower-rank element at the coordinates of i along those axes.  An empty
// result keeps the lower-rank argument's fill item as its prototype.
void axisextend(uint32_t hr, const UW* hs, UW count, const int32_t* ax, int na) {
    if (count == 0) {
        reshape(hr, hs, 0);
        reg(REG_RIGHT) = reg(REG_RESULT);
        reg(REG_RESULT) = RegisterSlot{};
        return;
    }
    W* lo = P(reg(REG_RIGHT).pocket);
    uint32_t t = ptype(lo);
    W* z = getarray(t, hr, count);
    lo = P(reg(REG_RIGHT).pocket);
    for (uint32_t i = 0; i < hr; i++) pshape(z)[i] = hs[i];
    UW stride[15] = {};   // the lower-rank stride of each higher-rank axis
    UW s = 1;
    for (int k = na - 1; k >= 0; k--) {
        stride[ax[k]] = s;
        s *= pshape(lo)[k];
    }
    UW coord[15] = {};
    UW li = 0;
    const uint8_t* src = static_cast<const uint8_t*>(pdata(lo));
    uint8_t* dst = static_cast<uint8_t*>(pdata(z));
    UW size = typeinfo[t].bytes;
    for (UW i = 0; i < count; i++) {
        if (t == ET_BOOL) {
            uint8_t m = uint8_t(0x80 >> (i & 7));
            bool b = (src[li >> 3] >> (7 - (li & 7))) & 1;
            dst[i >> 3] = uint8_t(b ? dst[i >> 3] | m : dst[i >> 3] & ~m);
        } else {
            std::memcpy(dst + i * size, src + li * size, size);
            if (t == ET_NESTED) si_ref(reinterpret_cast<W*>(dst)[i]);
        }
        for (int a = int(hr) - 1; a >= 0; a--) {   // the next coordinates
            li += stride[a];
            if (++coord[a] < hs[a]) break;
            li -= stride[a] * hs[a];
            coord[a] = 0;
        }
    }
    reg(REG_RIGHT).data = reg(REG_RIGHT).cursor = 0;
    slotrelease(&reg(REG_RIGHT).pocket);
    reg(REG_RIGHT).pocket = A(z);
}

void axisdyadic(int code) {
    bool swapped = rank_of(reg(REG_RIGHT).pocket) > rank_of(reg(REG_LEFT).pocket);
    if (swapped) std::swap(reg(REG_LEFT), reg(REG_RIGHT));
    uint32_t hr = rank_of(reg(REG_LEFT).pocket), lr = rank_of(reg(REG_RIGHT).pocket);
    int32_t ax[15];
    int na = axislist(ax, hr);
    if (uint32_t(na) != lr) aplerror(ERR_RANK, 0, 0, "arith", 1288);
    bool seen[15] = {};
    for (int i = 0; i < na; i++) {
        if (seen[ax[i]]) aplerror(ERR_INDEX, 39, 0, "op", 1550);
        seen[ax[i]] = true;
    }
    W hi = reg(REG_LEFT).pocket, lo = reg(REG_RIGHT).pocket;
    UW hs[15];
    for (uint32_t i = 0; i < hr; i++) hs[i] = pshape(P(hi))[i];
    for (int i = 0; i < na; i++)
        if (hs[ax[i]] != pshape(P(lo))[i]) aplerror(ERR_LENGTH, 0, 0, "arith", 1298);
    if (isref(lo) && isarray(P(lo)) && isref(hi) && isarray(P(hi)))
        axisextend(hr, hs, pocketcount(P(hi)), ax, na);
    if (swapped) std::swap(reg(REG_LEFT), reg(REG_RIGHT));
    scalardyadic(code);
}

}  // namespace

// ---- pervasion and references -------------------------------------------------------------

namespace {

// Words of a pervasion frame: three slots (left, right, nested result), then
// the index of the next item, the item count, the code, references met.
enum : int { PF_LEFT = 5, PF_RIGHT, PF_RESULT, PF_INDEX, PF_COUNT, PF_CODE, PF_REFS, PF_PLAIN = 7 };

inline bool isarr(W v) { return isref(v) && isarray(P(v)); }

// Step 2 of a pass for one argument: accept arrays and references, resolve
// a value reference, refuse the rest.  False when the pass must start again.
bool acceptable(int slot, int line) {
    W v = reg(slot).pocket;
    if (!isref(v)) aplerror(ERR_DOMAIN, 0, 0, "arith", line);
    W* p = P(v);
    if (isarray(p)) return true;
    // The placeholder in the prototype of an array of namespaces stands for a
    // namespace: a reference, which no fetch replaces.
    if (isnsref(v) || isplaceholder(v)) return true;
    if (pkind(p) == PK_RESOURCE && acchooks.vrefget) {
        acchooks.vrefget(&reg(slot).pocket, 0, 0);
        // one left as it was would bring the pass back here for ever
        if (reg(slot).pocket == v) aplerror(ERR_DOMAIN, 0, 0, "arith", line);
        return false;
    }
    aplerror(ERR_DOMAIN, 0, 0, "arith", line);
}

// Two references, or a reference and a one-element array.
void refpair(int code) {
    if (refdyadic(code)) return;   // an object of the .NET bridge
    if (code != 0 && code != 21 && code != 24) aplerror(ERR_DOMAIN, 0, 0, "arith", 194);
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    if (!isarr(l) && !isarr(r)) {
        bool eq = nssame(l, r);
        bool b = code == 21 ? eq : code == 24 && !eq;
        W v = rootarea[b ? RW_ONE : RW_ZERO];
        pcount(P(v))++;
        reg(REG_RESULT).pocket = v;
        return;
    }
    if (!isarr(r)) std::swap(reg(REG_LEFT), reg(REG_RIGHT));
    W* a = P(reg(REG_RIGHT).pocket);
    uint32_t rank = prank(a);
    W* z = getarray(ET_INT8, rank, pocketcount(P(reg(REG_RIGHT).pocket)));
    a = P(reg(REG_RIGHT).pocket);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = pshape(a)[i];
    if (pocketcount(z)) *static_cast<int8_t*>(pdata(z)) = code == 24;
    reg(REG_RESULT).pocket = A(z);
}

// Open a pervasion frame over the two arguments in the registers.
void pervade(int code) {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    W shapeof;
    if (!isarr(l)) shapeof = r;
    else if (!isarr(r)) shapeof = l;
    else {
        UW lc = pocketcount(P(l)), rc = pocketcount(P(r));
        if (lc == 1) shapeof = rc == 1 && prank(P(r)) <= prank(P(l)) ? l : r;
        else if (rc == 1) shapeof = l;
        else {
            if (prank(P(l)) != prank(P(r))) aplerror(ERR_RANK, 0, 0, "arith", 151);
            for (uint32_t i = 0; i < prank(P(l)); i++)
                if (pshape(P(l))[i] != pshape(P(r))[i]) aplerror(ERR_LENGTH, 0, 0, "arith", 153);
            shapeof = l;
        }
    }
    uint32_t rank = prank(P(shapeof));
    UW shape[15], n = pocketcount(P(shapeof));
    for (uint32_t i = 0; i < rank; i++) shape[i] = pshape(P(shapeof))[i];
    si_pushframe(0, PF_PLAIN, 3);
    W* f = sitop();
    f[PF_LEFT] = reg(REG_LEFT).pocket;   // the references move into the frame
    f[PF_RIGHT] = reg(REG_RIGHT).pocket;
    reg(REG_LEFT) = {};
    reg(REG_RIGHT) = {};
    W* z = getarray(ET_NESTED, rank, n);
    for (uint32_t i = 0; i < rank; i++) pshape(z)[i] = shape[i];
    std::memset(pdata(z), 0, (n ? n : 1) * sizeof(W));
    f = sitop();
    f[PF_RESULT] = A(z);
    f[PF_INDEX] = 0;
    f[PF_COUNT] = W(n ? n : 1);
    f[PF_CODE] = W(code);
    f[PF_REFS] = 0;
}

// The next pair of items of the head frame into the registers.
void nextpair() {
    W* f = sitop();
    UW i = UW(f[PF_INDEX]);
    acc_item(&reg(REG_LEFT).pocket, P(f[PF_LEFT]), i);
    f = sitop();
    acc_item(&reg(REG_RIGHT).pocket, P(f[PF_RIGHT]), i);
}

}  // namespace

void scalardyadic(int code) {
    if (!scaltables.b.records) scalar_tablesinit();
    if (isref(reg(REG_AXIS).pocket)) return axisdyadic(code);
    int depth = 0;   // pervasion frames opened by this call
    bool refs = false;
    for (;;) {
        W* f = depth ? sitop() : nullptr;
        int c = f ? (UW(f[PF_INDEX]) == 0 && pocketcount(P(f[PF_RESULT])) == 0 ? 0 : int(f[PF_CODE])) : code;
        W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
        bool done = false;
        if (isarr(l) && isarr(r) && pkind(P(l)) == PK_SIMPLE && pkind(P(r)) == PK_SIMPLE) {
            if (scald_declineall || !scaldyadic(c)) scaldesc(c);
            done = true;
        } else if (!acceptable(REG_LEFT, 124) || !acceptable(REG_RIGHT, 129)) {
            continue;
        } else if ((isarr(l) && (pkind(P(l)) == PK_NESTED || pocketcount(P(l)) != 1)) ||
                   (isarr(r) && (pkind(P(r)) == PK_NESTED || pocketcount(P(r)) != 1))) {
            pervade(c);
            depth++;
            nextpair();
            continue;
        } else {
            refs = true;
            refpair(c);
            done = true;
        }
        // Completion: the item result into its frame, then the next pair.
        while (done) {
            RegisterSlot& L = reg(REG_LEFT);
            RegisterSlot& R = reg(REG_RIGHT);
            L.data = L.cursor = R.data = R.cursor = 0;
            slotrelease(&L.pocket);
            slotrelease(&R.pocket);
            if (!depth) return;
            f = sitop();
            W z = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = {};
            UW i = UW(f[PF_INDEX]);
            static_cast<W*>(pdata(P(f[PF_RESULT])))[i] = z;
            f[PF_INDEX] = W(i + 1);
            if (i + 1 < UW(f[PF_COUNT])) {
                nextpair();
                done = false;
                break;
            }
            int fc = int(f[PF_CODE]);
            reg(REG_RESULT).pocket = f[PF_RESULT];
            f[PF_RESULT] = 0;
            si_pop();
            depth--;
            if (fc == 21 || fc == 24 || refs) pocketsimplify(&reg(REG_RESULT).pocket);
            if (!depth) return;
            // the finished nested value is an item of the enclosing frame
        }
    }
}
