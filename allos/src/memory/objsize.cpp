// Object sizes.  A walk over everything an object reaches adds up the size
// words of the pockets met; the conversion memo, with the identity as its
// conversion, tells a pocket met before, so shared pockets count once.
#include "memory/objsize.h"

#include "exec/options.h"
#include "exec/parse.h"
#include "memory/collect.h"
#include "memory/memo.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/traverse.h"
#include "state/aplerror.h"
#include "state/stack.h"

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

[[noreturn]] void statfail(uint32_t en, int line) { aplerror(en, 0, 0, "objsize", line); }

// Words of in-use pockets with a count, and of free blocks or count-0 pockets.
struct HeapCounts {
    W usedwords, live, idle;
};
HeapCounts heapcounts() {
    HeapCounts c = {0, 0, 0};
    for (W* b = heapstart; *b; b += pwords(b)) {
        if (b[0] < 0 && pcount(b)) {
            c.usedwords += -b[0];
            c.live++;
        } else {
            c.idle++;
        }
    }
    return c;
}

double statistic(int64_t code) {
    constexpr W B = W(sizeof(W));
    switch (code) {
    case 0: return double(sizelimit() - heapcounts().usedwords * B);
    case 1: return double(heapcounts().usedwords * B);
    case 2: return gccounters.runs;
    case 3: return gccounters.garbage;
    case 4: return double(gccount());
    case 9: return double(heapcounts().idle);
    case 10: return double(heapcounts().live);
    case 12: return double((freehint - heapstart) * B);
    case 13: return double((heapend - heapstart) * B);
    case 14: return double(((wshigh ? wshigh : heapend) - heapstart) * B);
    case 15: return double(wsminimum);
    case 16: return double(sizelimit());
    case 19: return gccounters.reserves;
    default: return -1;
    }
}

// Set the figure of code to value (DOMAIN ERROR when it cannot be set so).
void setstatistic(int64_t code, double value) {
    W heap = W((heapend - heapstart) * W(sizeof(W)));
    bool zero = value == 0;
    switch (code) {
    case 2: case 3: case 19:
        if (!zero) statfail(ERR_DOMAIN, __LINE__);
        (code == 2 ? gccounters.runs : code == 3 ? gccounters.garbage : gccounters.reserves) = 0;
        return;
    case 5: case 6: case 8: case 11: case 17:
        if (!zero) statfail(ERR_DOMAIN, __LINE__);
        return;
    case 14:
        if (!zero) statfail(ERR_DOMAIN, __LINE__);
        wshigh = heapend;
        return;
    case 15:
        if (value < 0 || value > double(heap) || value != W(value)) statfail(ERR_DOMAIN, __LINE__);
        wsminimum = W(value);
        return;
    case 16:
        if (zero) {
            wslimit = 0;
            return;
        }
        if (value < double(heap) || value > double(MAXWS) || value != W(value)) statfail(ERR_DOMAIN, __LINE__);
        wslimit = W(value);
        return;
    default:
        statfail(ERR_DOMAIN, __LINE__);
    }
}

// A simple numeric array of rank 1 at most in slot; RANK ERROR above.
W* numbers(W v) {
    W* p = isref(v) ? P(v) : nullptr;
    if (!p || !isarray(p) || pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC))
        statfail(ERR_DOMAIN, __LINE__);
    return p;
}

}  // namespace

W sizelimit() { return wslimit ? wslimit : W(MAXWS); }

void ibeamstats() {
    W* r = numbers(reg(REG_RIGHT).pocket);
    UW n = pocketcount(r);
    if (!reg(REG_LEFT).pocket) {
        if (prank(r) > 1) statfail(ERR_RANK, __LINE__);
        W* z = getarray(ET_FLOAT, prank(r), n);
        r = P(reg(REG_RIGHT).pocket);
        if (prank(r)) pshape(z)[0] = pshape(r)[0];
        for (UW i = 0; i < n; i++) {
            double c = pock_realat(r, i, -1);
            static_cast<double*>(pdata(z))[i] = statistic(c == double(int64_t(c)) ? int64_t(c) : -1);
        }
        reg(REG_RESULT).pocket = A(z);
        return;
    }
    W* l = numbers(reg(REG_LEFT).pocket);
    if (prank(l) > 1) statfail(ERR_RANK, __LINE__);
    UW m = pocketcount(l);
    if (m != n && m != 1) statfail(ERR_LENGTH, __LINE__);
    for (UW i = 0; i < n; i++) {
        double code = pock_realat(r, i, -1);
        if (code != int64_t(code)) statfail(ERR_DOMAIN, __LINE__);
        setstatistic(int64_t(code), pock_realat(l, m == 1 ? 0 : i, 0));
    }
    reg(REG_RESULT).pocket = si_ref(rootarea[RW_ZILDE]);
}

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
