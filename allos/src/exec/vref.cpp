// Value references: the dispatch by sub-kind, the error rules and the generic
// fetches.  The owners' own fetches and stores are installed in the tables.
#include "exec/vref.h"

#include <cstring>

#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"

VrefFetch vreffetch[NVREFKINDS];
VrefStore vrefstore[NVREFKINDS];

namespace {

[[noreturn]] void vreferror(uint32_t en, int line) { aplerror(en, 0, 0, "vref", line); }

W* refof(W* slot) { return P(*slot); }

// The value already fetched or stored, else VALUE ERROR.
W stored(W* slot) {
    W v = refof(slot)[VR_VALUE];
    if (!isref(v)) vreferror(ERR_VALUE, 1);
    return v;
}

// What each sub-kind does without its owner.
W fetchbykind(W* slot, int mode, int need) {
    W* r = refof(slot);
    uint32_t k = vrefkind(r);
    switch (k) {
    case 1: case 26: case 28:
        return stored(slot);
    case 12: case 14: case 16: case 23:
        // Used only through their owners' operations.
        if (need || (mode && (k == 12 || k == 23))) vreferror(ERR_NONCE, 2);
        return VREF_LEAVE;
    case 18: case 19:
        return VREF_LEAVE;
    case 11: case 15: case 25:
        vreferror(ERR_DOMAIN, 3);
    case 21:
        aplerror(uint32_t(r[4]), 0, 0, "vref", 4);   // the error it stands for
    case 27:
        // An externalised variable: its stored value once brought in.
        if (!isref(r[VR_VALUE]) && isref(r[6])) {
            pcount(P(r[6]))++;
            r[VR_VALUE] = r[6];
        }
        return stored(slot);
    case 0: case 20: case 22:
        if (isref(r[VR_VALUE])) return r[VR_VALUE];
        vreferror(ERR_NONCE, 5);
    default:
        vreferror(ERR_NONCE, 6);
    }
}

// A register slot (2 to 11): its data pointer and cursor go with the pocket.
bool isregslot(W* slot) { return slot >= &reg(2).pocket && slot <= &reg(11).pocket; }
}  // namespace

void vref_get(W* slot, int mode, int need) {
    if (!isvref(*slot)) return;
    uint32_t k = vrefkind(refof(slot));
    if (k >= NVREFKINDS) vreferror(ERR_DOMAIN, 7);
    W v = vreffetch[k] ? vreffetch[k](slot, mode, need) : fetchbykind(slot, mode, need);
    if (v == VREF_LEAVE) return;
    pcount(P(v))++;
    if (isregslot(slot)) slot[1] = slot[2] = 0;
    _relpref(slot);
    *slot = v;
}

void vref_resolve(W* slot) { vref_get(slot, 0, 1); }

void vref_set(W* ref, int mode) {
    uint32_t k = vrefkind(ref);
    if (k < NVREFKINDS && vrefstore[k]) return vrefstore[k](ref, mode);
    switch (k) {
    case 7: case 8:
        vreferror(ERR_SYNTAX, 8);
    case 27:
        vreferror(ERR_NONCE, 9);
    case 23:
        vreferror(ERR_NONCE, 10);   // an isolate takes assignments through its owner
    case 12: case 18: case 19: case 29:
        return;                     // nothing without their owners
    case 1: case 3: case 11: case 15: case 16: case 21: case 22: case 24: case 25: case 28:
        vreferror(ERR_DOMAIN, 11);
    default:
        // The owners' stores: not available without them.
        if (k < NVREFKINDS) vreferror(ERR_NONCE, 12);
        vreferror(ERR_DOMAIN, 13);
    }
}

W* vref_new(W words, uint32_t subkind) {
    W* r = getspace(words);
    std::memset(r + 1, 0, (words - 1) * sizeof(W));
    pcount(r) = 1;
    kindword(r) = PK_RESOURCE | (subkind & 0xFFF) << 4 | 1u << 16;
    return r;
}

W vref_take(W* slot) {
    W* r = refof(slot);
    W v = r[VR_VALUE];
    if (!isref(v)) vreferror(ERR_VALUE, 14);
    r[VR_VALUE] = 0;
    pcount(P(v))--;   // the reference's count goes; vref_get gives the slot one
    return v;
}
