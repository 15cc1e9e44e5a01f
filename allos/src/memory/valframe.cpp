// Small state-indicator frames that native routines push to hold values,
// registers, markers and destructor records across allocations and errors.
#include "memory/valframe.h"

#include <cerrno>
#include <cstring>

#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "state/stack.h"

namespace {

// A register slot or a protected local: the two words after the pocket are
// its data pointer and cursor.
bool hascursor(W* slot) {
    W* lo = &reg(1).pocket;
    W* hi = &reg(11).pocket;
    if (slot >= lo && slot <= hi && (slot - lo) % 3 == 0) return true;
    for (ProtectedLocal* l = prothead; l; l = l->next)
        if (&l->pocket == slot) return true;
    return false;
}

// Empty the slot without releasing what it held.
void clearslot(W* slot) {
    *slot = 0;
    if (hascursor(slot)) slot[1] = slot[2] = 0;
}

void releaseslot(W* slot) {
    if (hascursor(slot)) slot[1] = slot[2] = 0;
    if (isref(*slot)) _relpref(slot);
    else *slot = 0;
}

// A cursor saved away from its register does not follow its pocket when the
// heap moves: its positions are kept relative to the pocket meanwhile.
void cursorrelative(W cursor, W pocket, int sign) {
    if (!cursor || !isref(pocket)) return;
    AccCursor* c = reinterpret_cast<AccCursor*>(cursor);
    W off = sign < 0 ? -pocket : pocket;
    if (c->cur) c->cur += off;
    if (c->start) c->start += off;
}

}  // namespace

// ---- generic frames ----------------------------------------------------------------

W* si_newframe(uint32_t subkind, W w, W n) {
    W* f = getspace(5 + w);
    pcount(f) = 1;
    kindword(f) = frametag(FC_MARKER, subkind);
    std::memset(f + 3, 0, (2 + w) * sizeof(W));
    f[4] = n;
    return f;
}

W* si_pushframe(uint32_t subkind, W w, W n) {
    W* f = si_newframe(subkind, w, n);
    si_link(f);
    return f;
}

void si_pop() {
    W f = A(si_unlink());
    _relpref(&f);
}

// ---- value frames ------------------------------------------------------------------------

void si_pushkeep(W* slot) {
    W* f = si_pushframe(MK_VALUE, 1, 1);
    f[5] = si_ref(*slot);   // read after the allocation, which may have moved it
}

W si_pushtake(W* slot) {
    W* f = si_pushframe(MK_TAKE, 1, 1);
    f[5] = *slot;
    clearslot(slot);
    return f[5];
}

void si_popval(W* slot) {
    W* f = si_unlink();
    W v = f[5];
    f[5] = 0;
    if (pcount(f) > 1) pcount(f)--;
    else freespace(f);
    releaseslot(slot);
    *slot = v;
}

void si_popdrop(W* slot) {
    si_popval(slot);
    releaseslot(slot);
}

// ---- markers --------------------------------------------------------------------------------

W si_pushmark() {
    si_pushframe(MK_MARK, 0, 0);
    return 1;
}

void si_popmark() {
    constexpr uint32_t TAG = frametag(FC_MARKER, MK_MARK);
    W v = rootarea[RW_SIHEAD];
    while (isref(v) && !hastag(P(v), TAG)) v = P(v)[F_LINK];
    if (!isref(v)) return;
    v = si_cutback(v);
    if (rootarea[RW_SIHEAD] == v) si_pop();
}

// ---- saved registers ------------------------------------------------------------------------

void si_pushregs(int first, int n) {
    W* f = si_pushframe(MK_REGS, 3 * W(n), n);
    for (int i = 0; i < n; i++) {
        RegisterSlot& r = reg(first + 1 + i);
        f[5 + i] = r.pocket;
        f[5 + n + i] = r.data - r.pocket;
        f[5 + 2 * n + i] = r.cursor;
        cursorrelative(r.cursor, r.pocket, -1);
        r.pocket = 0;
        r.cursor = 0;
    }
}

void si_popregs(int first, int) {
    W* f = sitop();
    if (!f || !hastag(f, frametag(FC_MARKER, MK_REGS))) syserror(162, "code: %i ", errno);
    int n = int(f[4]);
    for (int i = n - 1; i >= 0; i--) {
        W* slot = &reg(first + 1 + i).pocket;
        slotrelease(slot);
        *slot = f[5 + i];
        f[5 + i] = 0;
    }
    for (int i = 0; i < n; i++) {
        RegisterSlot& r = reg(first + 1 + i);
        r.cursor = f[5 + 2 * n + i];
        r.data = f[5 + n + i] + r.pocket;
        cursorrelative(r.cursor, r.pocket, 1);
    }
    si_pop();
}

int si_pushargs() {
    if (!reg(REG_LEFT).pocket && !reg(REG_RIGHT).pocket && !reg(REG_RESULT).pocket) return 0;
    si_pushregs(1, 3);
    return 1;
}

// ---- localisation frames --------------------------------------------------------------------

W* si_newlocals(W n) {
    W words = LF_ENTRIES + LE_WORDS * n;
    W* f = si_takespare(SE_LOCSPARE, words);
    kindword(f) = KW_LOCALS;
    std::memset(f + 3, 0, (words - 3) * sizeof(W));
    f[LF_COUNT] = n;
    return f;
}

W* si_pushlocals(W n) {
    W* f = si_newlocals(n);
    si_link(f);
    f[LF_NS] = si_ref(stateentry(3));
    f[LF_INST] = si_ref(stateentry(SE_CURINST));
    si_nlocal = 0;
    return f;
}

// ---- destructor records ------------------------------------------------------------------------

void si_pushdtor(W selector, W* out) {
    constexpr W RECWORDS = 8, TAGWORDS = 5;
    wsreserve(RECWORDS + TAGWORDS);
    W* rec = si_pushframe(MK_DTOR, RECWORDS - 5, 1);
    W* tag = si_newframe(MK_DTORTAG, TAGWORDS - 5, 0);
    tag[F_LINK] = A(rec);
    pcount(rec)++;
    rec[5] = A(tag);
    rec[6] = selector;
    wsreserveend();
    if (out) *out = 2;
}

W* mkdtorrec(W selector) {
    si_pushdtor(selector);
    W* rec = P(rootarea[RW_SIHEAD]);
    rootarea[RW_SIHEAD] = rec[F_LINK];   // the head's reference goes to the owner
    rec[F_LINK] = 0;
    return rec;
}

// ---- queries ------------------------------------------------------------------------------------

uint32_t fnframesubkind(W* p) {
    if (!p || pkind(p) != PK_FRAME || pclass(p) != FC_MARKER) return 0;
    uint32_t sub = fsubkind(p);
    switch (sub) {
    case MK_CALLBACK1: case MK_CALLBACK2: case MK_OPJUMP: case MK_CALLBACK3: return sub;
    default: return 0;
    }
}

W* si_findfnframe(W* frame) {
    for (W* f = frame; f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr)
        if (fnframesubkind(f)) return f;
    return nullptr;
}

int si_reentryflags(W* frame) {
    int flags = 0;
    for (W* f = frame; f; f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr) {
        if (pkind(f) != PK_FRAME) continue;
        switch (ptag(f)) {
        case frametag(FC_MARKER, MK_CALLBACK1): flags |= 1; break;
        case frametag(FC_MARKER, MK_CALLBACK2): flags |= 2; break;
        case frametag(FC_MARKER, MK_REENTRY): flags |= 4; break;
        case frametag(FC_MARKER, MK_OUTSIDE): flags |= 8; break;
        case frametag(FC_MARKER, MK_OPJUMP): flags |= 0x20; break;
        case frametag(FC_MARKER, MK_CALLBACK3): flags |= 0x40; break;
        default: break;
        }
    }
    return flags;
}

int si_reentryall() {
    int flags = 0;
    if (W* l = threadlist()) {
        for (W i = 0; i < l[4]; i++) {
            W t = l[5 + i];
            if (!isref(t)) continue;
            W head = i == 0 ? rootarea[RW_SIHEAD] : P(t)[TR_SIHEAD];
            if (isref(head)) flags |= si_reentryflags(P(head));
        }
    } else if (W* f = sitop()) {
        flags = si_reentryflags(f);
    }
    if (sihooks.extcallstate) flags |= sihooks.extcallstate();
    return flags;
}
