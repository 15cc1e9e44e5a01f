// ⎕STATE: how one name is localised along the state indicator.  A level is a
// traditional function's frame or a dfn's; the localisation frames met after
// a level's frame (walking from the head) are that level's.  The result,
// newest level first:
//   1 per level: 1 where the name is localised there;
//   2 per level: 2 when the value the name has below the level is a function
//     that runs further down, 1 when it is only suspended there, else 0;
//   3 per localising level: the class the name had before (¯1 for a system name);
//   4 per localising level whose previous class was not 0: the value it had
//     (the empty numeric vector for a namespace or a function).
#include "state/quadstate.h"

#include "exec/apply.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "state/stack.h"
#include "state/symtab.h"

namespace {

constexpr int CODE_STATE = 135;

W* next(W* f) { return isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr; }

bool islevel(W* f) {
    if (pclass(f) == FC_FUNCTION) return fsubkind(f) == FN_SUSPENDED || fsubkind(f) == FN_RUNNING;
    return hastag(f, TAG_DFN) && !(f[DF_FLAGS] & DFF_HIDDEN);
}

// The localisation entry of node in frame f, or null.
W* entryof(W* f, W node) {
    if (pclass(f) != FC_LOCALS) return nullptr;
    for (W i = 0; i < f[LF_COUNT]; i++)
        if (lentry(f, i)[LE_NODE] == node) return lentry(f, i);
    return nullptr;
}

// 2 when function value v runs in a frame from f down, 1 when it is only
// suspended there, else 0.
int8_t fnactive(W* f, W v) {
    if (!isref(v)) return 0;
    int8_t a = 0;
    for (; f; f = next(f))
        if (pclass(f) == FC_FUNCTION && f[FF_FN] == v) {
            if (fsubkind(f) == FN_RUNNING) return 2;
            if (fsubkind(f) == FN_SUSPENDED) a = 1;
        }
    return a;
}

struct Walk {
    W levels = 0, local = 0, saved = 0;
};

// One pass over the state indicator: the counts, and with z (the four
// items' data) the items too.
Walk walk(W node, W current, int8_t* i1, int8_t* i2, int16_t* i3, W* i4) {
    Walk w;
    W value = current;   // the value in force below the levels passed
    W* level = nullptr;
    bool here = false;
    auto finish = [&](W* below) {
        if (!level) return;
        if (i1) {
            i1[w.levels] = here;
            i2[w.levels] = fnactive(below, value);
        }
        w.levels++;
    };
    for (W* f = sitop(); f; f = next(f)) {
        if (islevel(f)) {
            finish(f);
            level = f;
            here = false;
            continue;
        }
        W* e = level ? entryof(f, node) : nullptr;
        if (!e) continue;
        here = true;
        W cls = e[LE_STATE] & LS_CLASS;
        if (i3) i3[w.local] = int16_t(cls == NC_SYS ? -1 : cls);
        w.local++;
        value = e[LE_SAVED];
        if (cls == 0) continue;
        // A namespace, and a function, stand as the empty numeric vector.
        bool array = isref(value) && isarray(P(value));
        if (i4) i4[w.saved] = si_ref(cls != NC_NS && array ? value : rootarea[RW_ZILDE]);
        w.saved++;
    }
    finish(nullptr);
    return w;
}

void quadstate() {
    W* a = P(reg(REG_RIGHT).pocket);
    uint32_t t = ptype(a);
    bool chars = pkind(a) == PK_SIMPLE && (t == ET_CHAR8 || (t >= ET_WCHAR8 && t <= ET_WCHAR32));
    if (!chars && !(pocketcount(a) == 0 && pkind(a) == PK_SIMPLE)) aplerror(ERR_DOMAIN, 0, 0, "siwalk", 1040);
    if (prank(a) > 1) aplerror(ERR_RANK, 0, 0, "siwalk", 1042);
    // An unknown name is nowhere localised: 1 matches no entry.
    ProtectedLocal node;
    protpush(&node, 1);
    if (W* s = chars && pocketcount(a) ? find_symbol_arr(nullptr, a) : nullptr) node.pocket = si_ref(A(s));
    auto value = [&] { return isref(node.pocket) ? symget(P(node.pocket)) : 0; };
    Walk c = walk(node.pocket, value(), nullptr, nullptr, nullptr, nullptr);
    // One reservation: the second walk cannot run out of room.
    wsreserve(4 * 8 + 2 * c.levels + c.local + c.saved + 16);
    ProtectedLocal z[5];
    protpushn(z, 5);
    z[0].pocket = A(getarray(ET_NESTED, 1, 4));
    z[1].pocket = A(getarray(ET_INT8, 1, UW(c.levels)));
    z[2].pocket = A(getarray(ET_INT8, 1, UW(c.levels)));
    z[3].pocket = A(getarray(ET_INT16, 1, UW(c.local)));
    z[4].pocket = A(getarray(c.saved ? ET_NESTED : ET_INT8, 1, UW(c.saved)));
    wsreserveend();
    walk(node.pocket, value(), static_cast<int8_t*>(pdata(P(z[1].pocket))),
         static_cast<int8_t*>(pdata(P(z[2].pocket))), static_cast<int16_t*>(pdata(P(z[3].pocket))),
         c.saved ? static_cast<W*>(pdata(P(z[4].pocket))) : nullptr);
    if (c.saved) pocketsimplify(&z[4].pocket);
    W* items = static_cast<W*>(pdata(P(z[0].pocket)));
    for (int k = 1; k <= 4; k++) {
        items[k - 1] = z[k].pocket;
        z[k].pocket = 0;
    }
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = z[0].pocket;
    z[0].pocket = 0;
    for (int k = 0; k < 5; k++) protdrop(&z[k]);
    protdrop(&node);
}

}  // namespace

void quadstate_init() { sethandler(CODE_STATE, quadstate, nullptr); }
