// Services that operators and primitives share, and the application of
// derived functions.
#include "operators/op.h"

#include "exec/apply.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "operators/modassign.h"
#include "scalar/scalres.h"
#include "state/aplerror.h"
#include "state/util.h"
#include "structural/at.h"

namespace {
constexpr int MSG_INVALIDAXIS = 43;

[[noreturn]] void operror(uint32_t en, int line) { aplerror(en, 0, 0, "op", line); }

// Which valences take a bracket axis, by function code: bit 1 monadic,
// bit 2 dyadic.
constexpr int axisvalences(W f) {
    if ((f >= 2 && f <= 12) || (f >= 15 && f <= 24) || f == 34 || f == 55 || f == 79) return 2;
    if (f == 33 || f == 36 || f == 37 || f == 42 || f == 43 || f == 50 || (f >= 64 && f <= 67) || f == 266 ||
        f == 304 || (f >= 308 && f <= 311))
        return 3;
    if (f == 51) return 1;
    return 0;
}

// f[k]: the axis register takes k and the function register f (the record
// dropped in their favour), and f is applied.
void opaxis() {
    W* rec = P(fnreg());
    W f = rec[3], axis = rec[5];
    if (pcount(rec) == 1) {
        rec[3] = rec[5] = 0;   // the record's references pass to the registers
    } else {
        if (isref(f)) pcount(P(f))++;
        pcount(P(axis))++;
    }
    _relpref(&fnreg());
    fnreg() = f;
    reg(REG_AXIS).pocket = axis;
    // A reduction or scan with an axis takes it itself; no other derived
    // function, and no defined function, takes one.
    if (isref(f)) {
        W* p = P(f);
        if (pkind(p) != PK_DERIVED || p[4] < 64 || p[4] > 67) operror(ERR_SYNTAX, 10);
    } else if (!(axisvalences(f) & (reg(REG_LEFT).pocket ? 2 : 1))) {
        operror(ERR_SYNTAX, 11);
    }
    applyfn(1);
}
}  // namespace

int axislist(int32_t* out, uint32_t limit) {
    RegisterSlot& ax = reg(REG_AXIS);
    AccCursor c;
    acc_openas_msg(&c, &ax.pocket, ET_INT32, MSG_INVALIDAXIS);
    if (c.rank > 1) aplerror(ERR_RANK, MSG_INVALIDAXIS, 0, "op", 1);
    if (c.count > 15) aplerror(ERR_LENGTH, MSG_INVALIDAXIS, 0, "op", 2);
    int32_t io = curio();
    int n = int(c.count);
    for (int i = 0; i < n; i++) {
        acc_step(&c);
        uint32_t a = uint32_t(c.value.i32 - io);
        if (a >= limit) aplerror(ERR_RANK, MSG_INVALIDAXIS, 0, "op", 3);
        out[i] = int32_t(a);
    }
    slotrelease(&ax.pocket);
    return n;
}

W* mkderived(W code) {
    W* r = getspace(6);
    pcount(r) = 1;
    kindword(r) = PK_DERIVED;
    r[3] = 0;
    r[4] = code;
    r[5] = 0;
    return r;
}

void opapply(int resume, W code) {
    if (!resume && code == CODE_ASSIGN) return modassignop();
    if (code == CODE_AT) atoper(resume);
    if (resume || code != 98) operror(ERR_NONCE, 12);
    opaxis();
}
