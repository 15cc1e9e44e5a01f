// The product dot and the outer product ∘.f.  A scalar f runs through the
// boolean outer product, whole-array calls or one whole-array routine call per
// left element; anything else goes item by item through applyfn, with the
// loop's state in a frame so that a defined f can run under the executor and
// resume the loop when it returns.
#include <cstring>
#include <initializer_list>

#include "classes/placeholder.h"
#include "exec/apply.h"
#include "exec/deferred.h"
#include "exec/parse.h"
#include "kernels/boolouter.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "operators/opframe.h"
#include "operators/prod.h"
#include "scalar/arith.h"
#include "scalar/opcores.h"
#include "scalar/scalfast.h"
#include "search/same.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/util.h"
#include "structural/bitio.h"
#include "structural/mixed.h"

namespace {

// Plain words of the outer-product frame after its four slots.
enum : int { OF_I = 9, OF_J, OF_K, OF_NL, OF_NR, OF_WANT, OF_WORDS };
constexpr W OUTERSLOTS = 4;

inline bool isarr(W v) { return isref(v) && isarray(P(v)); }

// An empty boolean array of the result shape.
void emptyresult() {
    acc_result.type = acc_result.want = ET_BOOL;
    acc_alloc(&acc_result, &reg(REG_RESULT).pocket);
    reg(REG_RESULT).data = reg(REG_RESULT).cursor = 0;
}

// The typed row loop: one whole-array routine call per left element, redone
// with the next wider descriptor when a routine gives up on an overflow.
bool outertyped(W f, uint32_t tl, uint32_t tr) {
    opretry = 0;
    if (fast_setjmp(kernel_jmp)) opretry++;
    return opkernel(int(f), tl, tr, true) && outercore(opcurkernel);
}

// f applied to a left argument of 24 or more elements and a short right
// argument: both expanded to the result shape and f applied once, so that
// the scalar function's kernels run over the whole result instead of one
// short row per left element.
void outerexpand(W f, UW nl, UW nr) {
    uint32_t rank = uint32_t(acc_result.rank);
    UW shape[15], count = acc_result.count;
    std::memcpy(shape, acc_result.shape, sizeof shape);
    uint32_t t = ptype(P(reg(REG_LEFT).pocket));
    W* z = getarray(t, rank, count);   // every left element nr times
    std::memcpy(pshape(z), shape, rank * sizeof(UW));
    const uint8_t* l = static_cast<const uint8_t*>(pdata(P(reg(REG_LEFT).pocket)));
    uint8_t* d = static_cast<uint8_t*>(pdata(z));
    if (t == ET_BOOL) {
        std::memset(d, 0, (count + 7) / 8);
        for (UW i = 0; i < nl; i++)
            if (bitat(l, i))
                for (UW j = i * nr; j < (i + 1) * nr; j++) d[j / 8] |= uint8_t(0x80 >> (j % 8));
    } else {
        UW size = typeinfo[t].bytes;
        for (UW i = 0; i < nl; i++)
            for (UW j = 0; j < nr; j++, d += size) std::memcpy(d, l + i * size, size);
    }
    slotrelease(&reg(REG_LEFT).pocket);
    reg(REG_LEFT).pocket = A(z);
    reshape(rank, shape, count);   // the rows of the right argument repeat
    ztow();
    scalardyadic(int(f));
}

// The scalar-function paths; true when the result register holds ⍺∘.f⍵.
bool outerscalar(W f, UW nl, UW nr, uint32_t tl, uint32_t tr) {
    if (f == 14) return false;
    bool nested = tl == ET_NESTED || tr == ET_NESTED;
    if (acc_result.count == 0 && !nested) {
        emptyresult();
        return true;
    }
    if (nl == 1 || nr == 1) {
        uint32_t rank = uint32_t(acc_result.rank);
        UW shape[15], count = acc_result.count;
        std::memcpy(shape, acc_result.shape, sizeof shape);
        scalardyadic(int(f));
        ztow();
        reshape(rank, shape, count);
        return true;
    }
    if (nested) return false;
    if (tl == ET_BOOL && tr == ET_BOOL) {
        boolouter(int(f), nl, nr);
        return true;
    }
    UW lbits = tl == ET_BOOL ? 1 : UW(typeinfo[tl].bytes) * 8;
    bool num = (typeinfo[tl].flags & TF_NUMERIC) && (typeinfo[tr].flags & TF_NUMERIC);
    if (num && nl >= 24 && nr <= 128 && nr * lbits <= 128) {
        outerexpand(f, nl, nr);
        return true;
    }
    return outertyped(f, tl, tr);
}

// The general loop: f applied to every pair through applyfn.  resume 1: the
// application stored in the frame has just returned.
void outereach(int resume) {
    for (;;) {
        W* fr = sitop();
        UW i = UW(fr[OF_I]), j = UW(fr[OF_J]), k = UW(fr[OF_K]);
        if (resume) {
            static_cast<W*>(pdata(P(fr[NF_RESULT])))[k] = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = {};
            fr[OF_K] = W(k + 1);
            if (++j == UW(fr[OF_NR])) j = 0, i++;
            fr[OF_I] = W(i), fr[OF_J] = W(j);
        }
        if (i == UW(fr[OF_NL])) break;
        acc_item(&reg(REG_LEFT).pocket, P(fr[NF_LEFT]), i);
        fr = sitop();
        acc_item(&reg(REG_RIGHT).pocket, P(fr[NF_RIGHT]), j);
        fr = sitop();
        fnreg() = si_ref(P(fr[NF_FN])[DR_RIGHT]);
        execflags[XF_NEEDRESULT] = 1;   // the item is wanted
        // an empty result: f runs once on the fill items, an instance there made
        protofillapply(sitop()[NF_LEFT], sitop()[NF_RIGHT]);
        resume = 1;
    }
    execflags[XF_NEEDRESULT] = uint8_t(sitop()[OF_WANT]);
    opfinish();
}

// ∘.⍳ ∘.∪ (the table item fixed from ⍺) and ∘.∊ ∘.∩ ∘.~ (from ⍵): each fixed
// item becomes the table of a search descriptor, which keeps what the search
// builds on it for every item of the other side.  No APL code runs.
void outersearch(W code) {
    bool fixleft = code == OPC_INDEXOF || code == OPC_UNION;
    ProtectedLocal cache;
    protpush(&cache, A(mkderived(code)));
    W* fr = sitop();
    UW nl = UW(fr[OF_NL]), nr = UW(fr[OF_NR]), base = UW(fr[OF_K]);
    UW outer = fixleft ? nl : nr, inner = fixleft ? nr : nl;
    for (UW a = 0; a < outer; a++) {
        acc_item(&reg(REG_RESULT).pocket, P(sitop()[fixleft ? NF_LEFT : NF_RIGHT]), a);
        P(cache.pocket)[DR_LEFT] = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = {};
        for (UW b = 0; b < inner; b++) {
            acc_item(&reg(REG_RIGHT).pocket, P(sitop()[fixleft ? NF_RIGHT : NF_LEFT]), b);
            fnreg() = si_ref(cache.pocket);
            opsearchdescriptor(0, code);
            UW k = base + (fixleft ? a * nr + b : b * nr + a);
            static_cast<W*>(pdata(P(sitop()[NF_RESULT])))[k] = reg(REG_RESULT).pocket;
            reg(REG_RESULT) = {};
        }
        W* c = P(cache.pocket);
        searchforget(c);
        slotrelease(&c[DR_LEFT]);
    }
    protdrop(&cache);
}

// ∘., on simple arguments: catenate and split, by the ranks.
[[noreturn]] void outercat(uint32_t lr, uint32_t rr) {
    if (lr && !rr) run_apldefn(0, "{↓ ⍺ ,[(⍴⍴⍺)+⎕io-0.5] ⍵}");
    if (!lr) run_apldefn(0, "{↓ ⍺ ,[(⍴⍴⍵)+⎕io-0.5] ⍵}");
    run_apldefn(0, "{((⍴⍺),⍴⍵) ⍴ ↓ ((×/⍴⍵)/,⍺) ,[⎕io+0.5] (×/(⍴⍺),⍴⍵)⍴⍵}");
}

// ∘.≡ and ∘.≢ of nested arrays: the items replaced by their indices in ,⍺.
[[noreturn]] void outermatch(bool match, bool same, bool vector) {
    static const char* const texts[2][2][2] = {
        {{"{((,⍺)⍳⍺)∘.≠((,⍺)⍳⍵)}", "{(  ⍺ ⍳⍺)∘.≠(  ⍺ ⍳⍵)}"}, {"{∘.≠⍨(,⍵)⍳⍵}", "{∘.≠⍨  ⍵ ⍳⍵}"}},
        {{"{((,⍺)⍳⍺)∘.=((,⍺)⍳⍵)}", "{(  ⍺ ⍳⍺)∘.=(  ⍺ ⍳⍵)}"}, {"{∘.=⍨(,⍵)⍳⍵}", "{∘.=⍨  ⍵ ⍳⍵}"}},
    };
    run_apldefn(0, texts[match][same][vector]);
}

}  // namespace

bool exactitems() {
    if (curct() == 0) return true;
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    for (W v : {l, r}) {
        W* p = P(v);
        UW n = pocketcount(p);
        const W* d = static_cast<const W*>(pdata(p));
        for (UW i = 0; i < n; i++) {
            if (!isarr(d[i])) continue;
            uint32_t t = ptype(P(d[i]));
            if (t == ET_FLOAT || t == ET_NESTED || t == ET_CMPX || t == ET_RATS || t == ET_INT64 ||
                t == ET_DECF_BID || t == ET_DECF_DPD)
                return false;
        }
        if (l == r) break;
    }
    return true;
}

void prodargs(int line) {
    if (!reg(REG_LEFT).pocket) aplerror(ERR_SYNTAX, 23, 0, "op", line);
    enclosens(&reg(REG_LEFT).pocket);
    enclosens(&reg(REG_RIGHT).pocket);
    if (!isarr(reg(REG_LEFT).pocket) || !isarr(reg(REG_RIGHT).pocket)) aplerror(ERR_DOMAIN, 0, 0, "op", line + 2);
}

void outerprod() {
    prodargs(3907);
    W* l = P(reg(REG_LEFT).pocket);
    W* r = P(reg(REG_RIGHT).pocket);
    uint32_t lr = prank(l), rr = prank(r);
    if (lr + rr > 15) aplerror(ERR_LIMIT, MSG_RANKLIMIT, 0, "op", 3914);
    UW nl = pocketcount(l), nr = pocketcount(r);
    acc_result.rank = int32_t(lr + rr);
    acc_result.count = mulchk(nl, nr);
    std::memcpy(acc_result.shape, pshape(l), lr * sizeof(UW));
    std::memcpy(acc_result.shape + lr, pshape(r), rr * sizeof(UW));
    W f = P(fnreg())[DR_RIGHT];
    if (nl > 1 && nr > 1) {
        squeeze_array(l);
        squeeze_array(r);
    }
    uint32_t tl = ptype(l), tr = ptype(r);
    if (!isref(f) && f <= 24 && outerscalar(f, nl, nr, tl, tr)) return opdrop_aw();
    bool nested = tl == ET_NESTED || tr == ET_NESTED;
    if (f == 33 && !nested) outercat(lr, rr);
    if ((f == 30 || f == 31) && (nl < nr ? nl : nr) >= 11 && tl == ET_NESTED && tr == ET_NESTED && exactitems())
        outermatch(f == 30, l == r, lr == 1);
    // Item by item.  An empty result applies f once, to the prototypes.
    opframe(CODE_DOT, OF_WORDS - 5, OUTERSLOTS);
    W* fr = sitop();
    fr[OF_I] = fr[OF_J] = 0;
    fr[OF_K] = 0;
    fr[OF_NL] = W(acc_result.count ? nl : 1);
    fr[OF_NR] = W(acc_result.count ? nr : 1);
    fr[OF_WANT] = execflags[XF_NEEDRESULT];
    W search = 0;
    switch (isref(f) ? 0 : f) {
    case 35: search = OPC_INDEXOF; break;
    case 52: search = OPC_UNION; break;
    case 44: search = OPC_MEMBER; break;
    case 53: search = OPC_INTERSECT; break;
    case 14: search = OPC_WITHOUT; break;
    }
    if (!search) return outereach(0);
    outersearch(search);
    opfinish();
}

void prodop(int resume, W) {
    if (resume) {
        if (sitop()[4] == OUTERSLOTS) return outereach(1);
        return innereach(1);
    }
    if (P(fnreg())[DR_LEFT] == CODE_JOT) return outerprod();
    innerprod();
}
