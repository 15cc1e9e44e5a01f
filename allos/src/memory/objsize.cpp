// Object sizes.  A walk over everything an object reaches adds up the size
// words of the pockets met; the conversion memo, with the identity as its
// conversion, tells a pocket met before, so shared pockets count once.
#include "memory/objsize.h"

#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/traverse.h"
#include "state/aplerror.h"

namespace {

// Kinds the walk descends into: records, subtyped, nested and derived.
constexpr W SIZEWALK = 0x7E0 | (W(1) << PK_SYMBOL) | (W(1) << PK_FUNCTION);
constexpr int32_t MSG_BADOPTION = 412;

W sizeacc;   // the size words added: negative

void same(W*) {}

// Resource records by subkind: 1 counted, 0 no size (NONCE ERROR).
bool resourcesized(uint32_t sub) {
    constexpr uint32_t sized = 0x7F0 | 0x1000 | 0x2000 | 0x10000 | 0x20000 | 0x100000 | 0x400000 |
                               0x4000000 | 0x10000000 | 1;
    return sub < 30 && (sized >> sub & 1);
}

W sizestep(W* slot, W, W flags, W) {
    if (strongintr_enabled && strongintr_pending) {
        strongintr_pending = false;
        APLERR(ERR_INTERRUPT);
    }
    if (!isref(*slot) || memofindorig(*slot)) return 0;
    memoconvert(same, slot);
    W* p = P(*slot);
    switch (pkind(p)) {
    case PK_SIMPLE:
        squeeze_array(p);
        sizeacc += psize(p);
        return 0;
    case PK_RESOURCE:
        if (!resourcesized((kindword(p) >> 4) & 0xFFF)) APLERR(ERR_NONCE);
        sizeacc += psize(p);
        return 0;
    case PK_SYMBOL:
    case PK_FUNCTION:
    case PK_FRAME:
    case PK_SUBTYPED:
    case PK_NESTED:
    case PK_DERIVED:
        sizeacc += psize(p);
        return flags;
    default:
        return 0;
    }
}

}  // namespace

W wsused(W* slot) {
    sizeacc = 0;
    traverse(sizestep, nullptr, slot, SIZEWALK, 0);
    memoclear();
    return sizeacc * -W(sizeof(W));
}

W objsizeof(W* p) {
    ProtectedLocal held;
    protpush(&held, A(p));
    pcount(p)++;
    W n = wsused(&held.pocket);
    protdrop(&held);
    return n;
}

void ibeamcollect() {
    W* r = isref(reg(REG_RIGHT).pocket) ? P(reg(REG_RIGHT).pocket) : nullptr;
    if (!r || !isarray(r) || pocketcount(r) != 1 || prank(r) > 1 || pkind(r) != PK_SIMPLE ||
        !(typeinfo[ptype(r)].flags & TF_NUMERIC))
        aplerror(ERR_LENGTH, MSG_BADOPTION, 0, "objsize", __LINE__);
    int64_t v = pock_firstint64(r);
    if (v < 0) aplerror(ERR_DOMAIN, MSG_BADOPTION, 0, "objsize", __LINE__);
    gccounters.reserves++;
    W words = v ? W((uint64_t(v) + 7) / 8) : 1;
    compact(0, words);
    slotrelease(&reg(REG_RIGHT).pocket);
    if (execflags[XF_NEEDRESULT]) reg(REG_RESULT).pocket = A(mkfloat(double((heapend - heapstart) * W(sizeof(W)))));
}
