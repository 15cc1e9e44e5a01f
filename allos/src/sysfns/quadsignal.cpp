// ⎕SIGNAL: raising an error by number, with a message, or from ⎕DMX-like
// name-value pairs, reported at the line that called the signalling function.
#include "sysfns/quadsignal.h"

#include "exec/apply.h"
#include "exec/dfns.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/squeeze.h"
#include "memory/valframe.h"
#include "state/aplerror.h"
#include "state/dmx.h"
#include "state/space.h"
#include "state/stack.h"
#include "structural/mixed.h"

namespace {

// The function code of ⎕SIGNAL.
constexpr int CODE_QSIGNAL = 136;
// Catalogue messages of the checks.
constexpr int32_t MSG_BADNUMBER = 9, MSG_SPECFORMAT = 13, MSG_NOLEFT = 14, MSG_BADMESSAGE = 15;

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "quadsignal", line); }

// A nested right argument of name-value pairs: the namespace built from the
// pairs replaces it in the right-argument register, or (a first item that is
// not nested) it is read as a number.
DmxSignal signalspec() {
    if (reg(REG_LEFT).pocket) fail(ERR_DOMAIN, MSG_NOLEFT, __LINE__);
    W* p = P(reg(REG_RIGHT).pocket);
    if (prank(p) > 1) fail(ERR_RANK, MSG_SPECFORMAT, __LINE__);
    if (pocketcount(p) == 0) return {0, true};
    ProtectedLocal first;
    protpush(&first);
    acc_item(&first.pocket, p, 0);
    W f = first.pocket;
    if (!isref(f) || pkind(P(f)) != PK_NESTED) {
        DmxSignal n = signalnumber(&first.pocket);
        protdrop(&first);
        return n;
    }
    // One pair stands as a nested scalar; a list of pairs becomes a matrix.
    slotrelease(&reg(REG_RIGHT).pocket);
    if (prank(P(f)) == 0) {
        W* one = getarray(ET_NESTED, 1, 1);
        static_cast<W*>(pdata(one))[0] = si_ref(static_cast<W*>(pdata(P(first.pocket)))[0]);
        slotrelease(&first.pocket);
        first.pocket = A(one);
    }
    reg(REG_RIGHT).pocket = first.pocket;
    first.pocket = 0;
    protdrop(&first);
    // A fill of instances stays a placeholder, which no pair's name can be:
    // refused as any other such name, no constructor run for it.
    if (prank(P(reg(REG_RIGHT).pocket)) == 1) {
        mix(1);
        reg(REG_RIGHT).pocket = reg(REG_RESULT).pocket;
        reg(REG_RESULT) = RegisterSlot{};
    }
    DmxSignal n = dmx_signalspec(&reg(REG_RIGHT).pocket);
    if (!n.empty && n.en == 0) fail(ERR_DOMAIN, MSG_BADNUMBER, __LINE__);
    return n;
}

// The left argument as the message: 0 when empty, else a private character
// vector or scalar of 1- or 2-byte characters.
W signalmsg() {
    W& left = reg(REG_LEFT).pocket;
    W* l = P(left);
    if (!isarray(l) || pocketcount(l) == 0) {
        if (!isarray(l)) fail(ERR_DOMAIN, MSG_BADMESSAGE, __LINE__);
        return 0;
    }
    if (pkind(l) != PK_SIMPLE || !(typeinfo[ptype(l)].flags & TF_CHAR)) fail(ERR_DOMAIN, MSG_BADMESSAGE, __LINE__);
    pocketunshare(&left);
    squeeze_array(P(left));
    l = P(left);
    if (prank(l) > 1 || ptype(l) == ET_WCHAR32) fail(ERR_RANK, MSG_BADMESSAGE, __LINE__);
    W m = left;
    left = 0;
    return m;
}

// The frame the error is raised at: below the signalling function, so the
// error shows at the line that called it.
W signalframe() {
    int count = 2;
    for (W v = rootarea[RW_SIHEAD]; isref(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        if (pclass(f) == FC_BASE || sessionbase(f) || (count < 2 && (kindword(f) & FFK_STOPPED))) return v;
        if (hastag(f, TAG_DFN)) {
            if (--count == 0) return v;
            f = si_fnframe(f, 0);
            v = A(f);
        } else {
            // A bytecode frame wraps the function or dfn it runs.
            W* look = hastag(f, TAG_BYTECODE) && isref(f[BC_FN]) ? P(f[BC_FN]) : f;
            bool called = pclass(f) == FC_FUNCTION || pkind(look) == PK_FUNCTION || hastag(look, TAG_DFN);
            if (called && --count == 0) return v;
        }
        if (fnframesubkind(f)) return v;
    }
    return 0;
}

}  // namespace

void quadsignal() {
    W right = reg(REG_RIGHT).pocket;
    if (!isref(right) || !isarray(P(right))) APLERR(ERR_DOMAIN);
    DmxSignal n = pkind(P(right)) == PK_NESTED ? signalspec() : signalnumber(&reg(REG_RIGHT).pocket);
    if (!n.empty) {
        if (uint32_t(n.en) > 999) fail(ERR_DOMAIN, MSG_BADNUMBER, __LINE__);
        if (n.en == 0) {
            if (reg(REG_LEFT).pocket) fail(ERR_DOMAIN, MSG_NOLEFT, __LINE__);
            rootarea[RW_EN] = 0;
            W& dm = stateentry(SE_ERRLOC);
            if (isref(dm)) _relpref(&dm);
            dm = 0;
            dmx_reset(0);
        } else {
            // The message, or the namespace built from the name-value pairs, travels
            // with the error.
            ProtectedLocal object;
            protpush(&object);
            if (pkind(P(reg(REG_RIGHT).pocket)) != PK_NESTED && reg(REG_LEFT).pocket) object.pocket = signalmsg();
            else if (isnamespace(P(reg(REG_RIGHT).pocket))) object.pocket = si_ref(reg(REG_RIGHT).pocket);
            slotrelease(&reg(REG_LEFT).pocket);
            slotrelease(&reg(REG_RIGHT).pocket);
            slotrelease(&reg(REG_RESULT).pocket);
            si_cutback(signalframe());
            W& pending = stateentry(SE_PENDINGERR);
            if (isref(pending)) _relpref(&pending);
            pending = object.pocket;
            object.pocket = 0;
            protdrop(&object);
            aplerror(uint32_t(n.en), 0, 0, "quadsignal", __LINE__);
        }
    }
    slotrelease(&reg(REG_LEFT).pocket);
    if (execflags[XF_NEEDRESULT]) {
        reg(REG_RESULT).pocket = reg(REG_RIGHT).pocket;
        reg(REG_RIGHT) = RegisterSlot{};
    } else {
        slotrelease(&reg(REG_RIGHT).pocket);
    }
}

void signal_init() { sethandler(CODE_QSIGNAL, quadsignal, quadsignal); }
