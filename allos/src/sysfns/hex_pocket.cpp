// I-beam 16: two walks over the pockets reachable from ⍵, the first
// counting them, the second writing each one's words.
#include "sysfns/hex_pocket.h"

#include "exec/vref.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/traverse.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

// The traversal's bits of every pocket kind, and of the kinds it has a
// layout of references for (the others hold no references to enter).
constexpr W ENTERALL = 0xFFFF;
constexpr W WALKABLE = 1 << PK_SYMBOL | 1 << PK_REFVEC | 1 << PK_FUNCTION | 1 << PK_SUBTYPED | 1 << PK_NESTED |
                       1 << PK_FOREIGN | 1 << PK_DERIVED | 1 << PK_RESOURCE;

struct Dump {
    W options;
    UW count;            // pockets and empty fields met
    ProtectedLocal* out; // the second walk's result, null in the first
};
Dump dump;

// One pocket (or empty field) met: counted, or its text stored; whether
// the walk enters it.
W dumpvisit(W* slot, W, W flags, W) {
    if (isref(*slot) && pkind(P(*slot)) == PK_RESOURCE && !(dump.options & 2)) vref_get(slot, 0, 1);
    const W v = *slot;
    const uint32_t kind = isref(v) ? pkind(P(v)) : PK_ROOT;
    if (isref(v) && kind == PK_FRAME && (dump.options & 4)) aplerror(ERR_NONCE, 0, 0, "hex_pocket", 1);
    if (dump.out && dump.count < pocketcount(P(dump.out->pocket))) {
        W text;
        if (!isref(v)) {
            text = si_ref(rootarea[RW_EMPTYSTR]);
        } else {
            const UW n = UW(-P(v)[0]);
            W* t = getarray(ET_WCHAR8, 1, 17 * n - 1);
            const W* words = P(*slot);   // read again: the allocation may have moved it
            uint8_t* d = static_cast<uint8_t*>(pdata(t));
            static const char digits[] = "0123456789abcdef";
            for (UW i = 0; i < n; i++) {
                const uint64_t w = uint64_t(words[i]);
                for (int k = 0; k < 16; k++) d[17 * i + UW(k)] = uint8_t(digits[(w >> (60 - 4 * k)) & 15]);
                if (i + 1 < n) d[17 * i + 16] = ' ';
            }
            text = A(t);
        }
        static_cast<W*>(pdata(P(dump.out->pocket)))[dump.count] = text;
    }
    dump.count++;
    const bool enter = kind == PK_FRAME ? false : kind == PK_FUNCTION || kind == PK_NESTED ? (dump.options & 1) : true;
    return enter ? (flags & ~ENTERALL) | WALKABLE : flags & ~ENTERALL;
}

}  // namespace

void ibeam16(int32_t) {
    dump = {};
    if (reg(REG_LEFT).pocket) {
        vref_get(&reg(REG_LEFT).pocket, 75, 0);
        W a = reg(REG_LEFT).pocket;
        if (!isref(a) || !isarray(P(a)) || pocketcount(P(a)) != 1) aplerror(ERR_LENGTH, 0, 0, "hex_pocket", 2);
        int32_t o = pock_scalarint(P(a), 0);
        if (o < 0 || o > 7) aplerror(ERR_DOMAIN, 0, 0, "hex_pocket", 3);
        dump.options = o;
    }
    traverse(dumpvisit, nullptr, &reg(REG_RIGHT).pocket, WALKABLE, 0);
    ProtectedLocal z;
    protpush(&z, A(getarray(ET_NESTED, 1, dump.count)));
    dump.count = 0;
    dump.out = &z;
    traverse(dumpvisit, nullptr, &reg(REG_RIGHT).pocket, WALKABLE, 0);
    dump.out = nullptr;
    // A second walk that met fewer pockets leaves no hole.
    W* items = static_cast<W*>(pdata(P(z.pocket)));
    for (UW i = dump.count; i < pocketcount(P(z.pocket)); i++) items[i] = si_ref(rootarea[RW_EMPTYSTR]);
    reg(REG_RESULT).pocket = z.pocket;
    z.pocket = 0;
    protdrop(&z);
}
