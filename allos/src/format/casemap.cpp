// Upper and lower case of characters (the simple mappings of Unicode 6.0)
// and I-beam 819, which maps a character array or nested arrays of them.
#include "format/casemap.h"

#include <cstdint>

#include "format/utf.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"

namespace {

#include "format/casetables.h"

constexpr int32_t MSG_LEFT = 41;    // "Invalid left argument"
constexpr int32_t MSG_RIGHT = 42;   // "Invalid right argument"
// Nesting deeper than this is refused rather than risk the native stack.
constexpr int MAXDEPTH = 1000;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "casemap", line); }

uint32_t lookup(const CasePair* list, int n, uint32_t c) {
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (list[mid].from == c) return list[mid].to;
        if (list[mid].from < c) lo = mid + 1;
        else hi = mid - 1;
    }
    return c;
}

// Character i of the data of element type t.
void storechar(void* d, uint32_t t, UW i, uint32_t c) {
    if (t == ET_WCHAR8) static_cast<uint8_t*>(d)[i] = uint8_t(c);
    else if (t == ET_WCHAR16) static_cast<uint16_t*>(d)[i] = uint16_t(c);
    else static_cast<uint32_t*>(d)[i] = c;
}

// The array in slot mapped: in place when unshared and of a width that
// holds the result, else into a new array.
void mapchars(W* slot, bool upper) {
    W* a = P(*slot);
    UW n = pocketcount(a);
    uint32_t all = 0;
    for (UW i = 0; i < n; i++) all |= upper ? caseupper(charat(a, i)) : caselower(charat(a, i));
    uint32_t t = ptype(a) == ET_CHAR8 ? ET_WCHAR8 : ptype(a);
    uint32_t need = all < 256 ? ET_WCHAR8 : all < 65536 ? ET_WCHAR16 : ET_WCHAR32;
    if (need > t) t = need;
    bool inplace = pcount(a) == 1 && !(kindword(a) & KW_MAPPED) && t == ptype(a);
    if (!inplace) {
        W* z = getarray(t, prank(a), n);
        a = P(*slot);
        for (uint32_t k = 0; k < prank(a); k++) pshape(z)[k] = pshape(a)[k];
        ProtectedLocal h;
        protpush(&h, A(z));
        for (UW i = 0; i < n; i++) {
            uint32_t c = charat(P(*slot), i);
            c = upper ? caseupper(c) : caselower(c);
            storechar(pdata(P(h.pocket)), t, i, c);
        }
        slotrelease(slot);
        *slot = h.pocket;
        h.pocket = 0;
        protdrop(&h);
        return;
    }
    kindword(a) &= ~KW_NARROWEST;
    void* d = pdata(a);
    for (UW i = 0; i < n; i++) {
        uint32_t c = charat(a, i);
        storechar(d, t, i, upper ? caseupper(c) : caselower(c));
    }
}

// The value in slot (a relocated word) mapped, items of nested arrays at any depth.
void mapvalue(W* slot, bool upper, int depth) {
    W* a = isref(*slot) ? P(*slot) : nullptr;
    if (!a || !isarray(a)) fail(ERR_DOMAIN, MSG_RIGHT, __LINE__);
    if (pkind(a) == PK_SIMPLE) {
        if (!(typeinfo[ptype(a)].flags & TF_CHAR)) fail(ERR_DOMAIN, MSG_RIGHT, __LINE__);
        return mapchars(slot, upper);
    }
    if (depth > MAXDEPTH) fail(ERR_LIMIT, 0, __LINE__);
    pocketunshare(slot);
    UW n = pocketcount(P(*slot));
    ProtectedLocal item;
    protpush(&item);
    // an empty array's prototype is mapped too
    for (UW i = 0; i < (n ? n : 1); i++) {
        W* v = static_cast<W*>(pdata(P(*slot)));
        item.pocket = v[i];
        v[i] = 0;
        mapvalue(&item.pocket, upper, depth + 1);
        static_cast<W*>(pdata(P(*slot)))[i] = item.pocket;
        item.pocket = 0;
    }
    protdrop(&item);
}

}  // namespace

uint32_t caseupper(uint32_t c) { return c < 256 ? upper256[c] : lookup(upperlist, int(sizeof upperlist / sizeof *upperlist), c); }
uint32_t caselower(uint32_t c) { return c < 256 ? lower256[c] : lookup(lowerlist, int(sizeof lowerlist / sizeof *lowerlist), c); }

void ibeam819(int32_t) {
    bool upper = false;
    if (W l = reg(REG_LEFT).pocket) {
        W* a = isref(l) ? P(l) : nullptr;
        if (!a || !isarray(a)) fail(ERR_DOMAIN, MSG_LEFT, __LINE__);
        if (prank(a) > 1) fail(ERR_RANK, MSG_LEFT, __LINE__);
        if (pocketcount(a) != 1) fail(ERR_LENGTH, MSG_LEFT, __LINE__);
        if (pkind(a) != PK_SIMPLE || !(typeinfo[ptype(a)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, MSG_LEFT, __LINE__);
        double v = pock_realat(a, 0, -1);
        if (v != 0 && v != 1) fail(ERR_DOMAIN, MSG_LEFT, __LINE__);
        upper = v == 1;
    }
    ProtectedLocal r;
    protpush(&r, reg(REG_RIGHT).pocket);
    reg(REG_RIGHT) = RegisterSlot{};
    mapvalue(&r.pocket, upper, 0);
    slotrelease(&reg(REG_RESULT).pocket);
    reg(REG_RESULT).pocket = r.pocket;
    r.pocket = 0;
    protdrop(&r);
}
