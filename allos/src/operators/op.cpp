// Services that operators and primitives share, and the application of
// derived functions.
#include "operators/op.h"

#include <array>
#include <cstring>

#include "classes/oo_ctors.h"
#include "classes/oo_lookup.h"
#include "classes/oo_props.h"
#include "classes/placeholder.h"
#include "exec/apldefn.h"
#include "format/qrx.h"
#include "guiobj/guimembers.h"
#include "exec/apply.h"
#include "exec/bccomp.h"
#include "exec/bind.h"
#include "exec/dfns.h"
#include "exec/names.h"
#include "exec/parse.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/compose.h"
#include "operators/each.h"
#include "operators/key.h"
#include "operators/modassign.h"
#include "operators/opframe.h"
#include "operators/power.h"
#include "operators/prod.h"
#include "operators/rank.h"
#include "operators/reduce.h"
#include "operators/scan.h"
#include "operators/stencil.h"
#include "operators/variant.h"
#include "scalar/scalres.h"
#include "search/same.h"
#include "sort/grade.h"
#include "operators/train.h"
#include "sysfns/perfmon.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/space.h"
#include "state/stack.h"
#include "exec/runnow.h"
#include "state/future.h"
#include "sysfns/isolates.h"
#include "state/thread.h"
#include "state/util.h"
#include "structural/at.h"
#include "structural/mixed.h"
#include "sysfns/ibeam.h"

namespace {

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

void optake(W* right) { opdropto(DR_LEFT, right); }

// f[k]: the axis register takes k and the function register f (the record
// dropped in their favour), and f is applied.
void opaxis(int, W code) {
    optake(&reg(REG_AXIS).pocket);
    W f = fnreg();
    // A function bound to its namespace is judged by what it binds.
    while (isref(f) && pkind(P(f)) == PK_DERIVED && P(f)[DR_OP] == CODE_NSFN) f = P(f)[DR_LEFT];
    // A reduction or scan with an axis takes it itself; no other derived
    // function, and no defined function, takes one.
    if (isref(f)) {
        W* p = P(f);
        if (pkind(p) != PK_DERIVED || p[4] < 64 || p[4] > 67) operror(ERR_SYNTAX, 10);
    } else if (!(axisvalences(f) & (reg(REG_LEFT).pocket ? 2 : 1))) {
        operror(ERR_SYNTAX, 11);
    }
    oplastcall(code, 1);
}
[[noreturn]] void opnonce(int, W) { operror(ERR_NONCE, 16); }

// 0: a function value applies its function.
void opfnvalue(int, W code) {
    optake(nullptr);
    oplastcall(code, 1);
}

// 69: a function bound to a namespace runs there.  The space context pushed
// for it is popped through code 138 when the function has completed.
void opnsfn(int resume, W code) {
    if (resume) {
        si_pop();
        return nspop();
    }
    W* ns = nsderef(P(P(fnreg())[DR_RIGHT]));
    if (ns != curns()) {
        nspush();
        nssetcur(nsderef(P(P(fnreg())[DR_RIGHT])));
    }
    optake(nullptr);
    oplastcall(code, 1);
}

// 108: a function with a bound axis.
void opaxisfn(int, W code) {
    optake(&reg(REG_AXIS).pocket);
    oplastcall(code, 1);
}

// 10: an APL-coded definition's operand runs where the primitive was called.
void opcallerfn(int resume, W) { apldefn_operand(resume); }

// 138: the namespace switch of a bound function ends.
void opnsswitch(int, W) { nspop(); }

// 144: a call made in another namespace returned.
void opnscall(int, W) {
    slotrelease(&reg(REG_LEFT).pocket);
    si_pop();
    nspop();
    if (!execflags[XF_NEEDRESULT]) slotrelease(&reg(REG_RESULT).pocket);
}

void opnothing(int, W) {}

// 168: a frame to drop; the value goes on.
void opdropframe(int, W) {
    slotrelease(&reg(REG_LEFT).pocket);
    si_pop();
    statejump(PS_VALUE);
}

// 179: a value is required.
void opneedvalue(int, W) {
    if (!isref(reg(REG_RESULT).pocket)) operror(ERR_VALUE, 6);
    si_pop();
    statejump(PS_VALUE);
}

void ontrain(int resume, W) { trainapply(resume); }

// 93: the at operator (never returns here).
void onat(int resume, W) { atoper(resume); }

// 75: N⌶ runs its service at once.
void onibeam(int, W) { ibeamop(); }

// 85: the rank operator.
void onrank(int resume, W) { rankop(resume); }

// 251, 252: f⍠B (⎕OPT, ⎕VARIANT).
void onvariant(int resume, W code) { variantapply(resume, code); }

// 58: f← (modified assignment); resumed once the fills of its function's
// result are made.
void onmodassign(int resume, W) {
    if (resume) return modassignresume();
    modassignop();
}

// 305, 306: X∘⍋ and X∘⍒ after their first application made them bound
// grades (the record keeps X and its collation table).  Like every bound
// function they take one argument.
void opboundgrade(int, W code) {
    if (reg(REG_LEFT).pocket) aplerror(ERR_SYNTAX, 24, 0, "op", 1487);
    reg(REG_LEFT).pocket = si_ref(P(fnreg())[DR_LEFT]);
    boundgrade(P(fnreg()), code == 305 ? 1 : -1);
    opdrop_aw();
}

// 89: the key operator (its definitions never return here).
void onkey(int, W) { keyop(); }

// 19: a function that native code runs (run-now) has been applied.
void onrunnow(int resume, W code) {
    if (!resume) opnonce(resume, code);
    runnow_return();
}

// 73: & makes a thread, or runs one.
void onthread(int resume, W) { thr_op(resume); }

// 66 \ and 67 ⍀: scan.
void onscan(int resume, W code) { opscan(resume, code, -1); }

// 172: the call or definition an operator ended in has returned: the
// operator is complete (the monitor's wait of oplastcall and opmodel).
void opmonwait(int, W) {
    int32_t token = int32_t(sitop()[5]);
    si_pop();
    if (monactive) monopstop(token);
}

// 91: ⌺ runs a kernel or its APL model, and is never resumed.
void onstencil(int resume, W code) {
    if (resume) opnonce(resume, code);
    stencilop();
}

using OpRow = void (*)(int resume, W code);
constexpr int NOPROWS = 307;

// The dispatch table.  Rows of operators and continuations that are not built
// yet report NONCE ERROR.
constexpr OpRow oprow(int c) {
    switch (c) {
    case 0: return opfnvalue;
    case CODE_CALLERFN: return opcallerfn;
    case CODE_ASSIGN: return onmodassign;
    case CODE_AT: return onat;
    case 56: return opcompose;
    case 64:
    case 65: return onreduce;
    case CODE_DOT: return prodop;
    case 81: return opdistdot;
    case 66:
    case 67: return onscan;
    case 69: return opnsfn;
    case 71: return opeach;
    case 72: return oppowerop;
    case CODE_THREAD:
    case CODE_FUTURE: return onthread;
    case MK_REENTRY: return onrunnow;
    case 74: return opcommute;
    case 75: return onibeam;
    case 85: return onrank;
    case CODE_KEY: return onkey;
    case 91: return onstencil;
    case MK_MONWAIT: return opmonwait;
    case 82:
    case 83:
    case 84: return opfnarray;
    case 98: return opaxis;
    case 108: return opaxisfn;
    case 138: return opnsswitch;
    case 144: return opnscall;
    case 158: return opnothing;
    case 168: return opdropframe;
    case 179: return opneedvalue;
    case CODE_VIEWCALL: return opviewcall;
    case CODE_GUIMETHOD: return opguimethod;
    case MK_CTOR: return ooctorresume;
    case MK_BASECTOR: return oobasectorresume;
    case MK_DTORRUN: return oodtorresume;
    case MK_PROTOFILL: return protofillresume;
    case MK_NILMETHOD: return oonilresume;
    case MK_PROPCALL: return oopropresume;
    case MK_PROPNUM: return oopropnumresume;
    case 210: return ontrain;
    case CODE_ISOLATEFN: return isolateop;
    case 249: case 250: return qrxop;
    case 251: case CODE_VARIANT: return onvariant;
    case 287: case 288: case 289: case 290: case 291: return opsearchdescriptor;
    case 305:
    case 306: return opboundgrade;
    default: return opnonce;
    }
}
constexpr std::array<OpRow, NOPROWS> makeoprows() {
    std::array<OpRow, NOPROWS> t{};
    for (int c = 0; c < NOPROWS; c++) t[c] = oprow(c);
    return t;
}
constexpr std::array<OpRow, NOPROWS> oprows = makeoprows();

// A derived function of a defined operator: the operator (a dfn operator)
// takes the record's operands into its ⍺⍺ and ⍵⍵ and is called.  An operand
// that is a derived function is marked as held as a value.
[[noreturn]] void opdefined() {
    W* rec = P(fnreg());
    if (!isdfnop(rec[DR_OP])) operror(ERR_SYNTAX, 17);
    for (int w : {DR_LEFT, DR_RIGHT})
        if (isrecord(rec[w])) kindword(P(rec[w])) |= DR_CLOSED;
    // A traditional operator binds its operands from the record as its header
    // names them; one bound to a namespace runs there, the space context
    // popped through code 138 when it has completed.
    if (istradop(rec[DR_OP])) {
        if (isrecord(rec[DR_OP])) {
            W* ns = nsderef(P(P(rec[DR_OP])[DR_RIGHT]));
            if (ns != curns()) {
                nspush();
                nssetcur(nsderef(P(P(P(fnreg())[DR_OP])[DR_RIGHT])));
            }
            pocketunshare(&fnreg());
            W* d = P(fnreg());
            W op = si_ref(P(d[DR_OP])[DR_LEFT]);
            _relpref(&d[DR_OP]);
            P(fnreg())[DR_OP] = op;
        }
        si_callfn(0);
    }
    W op = si_ref(rec[DR_OP]), l = si_ref(rec[DR_LEFT]), r = si_ref(rec[DR_RIGHT]);
    _relpref(&fnreg());
    fnreg() = op;
    ProtectedLocal keep[2];
    protpushn(keep, 2);
    keep[0].pocket = l;
    keep[1].pocket = r;
    dfnclose(&keep[0].pocket);
    dfnclose(&keep[1].pocket);
    bc_opapplied(P(fnreg()), keep[0].pocket, keep[1].pocket);
    pocketunshare(&fnreg());
    W* d = P(fnreg());
    si_drop(&d[DF_LOPERAND]);
    si_drop(&d[DF_ROPERAND]);
    d[DF_LOPERAND] = keep[0].pocket;
    d[DF_ROPERAND] = keep[1].pocket;
    keep[0].pocket = keep[1].pocket = 0;
    protdrop(&keep[0]);
    protdrop(&keep[1]);
    // An operator reached through a member access runs in its namespace; the
    // space context pushed for it is popped through code 138 when it has completed.
    if (W home = P(fnreg())[DF_HOME]; isref(home) && nsderef(P(home)) != curns()) {
        nspush();
        nssetcur(nsderef(P(P(fnreg())[DF_HOME])));
    }
    dfncall();
}

// ⍺⍺ A.op ⍵⍵ with A.op an array of operators: one derived function of each
// operator with the same operands, applied as an array of functions.
void oparrayapply() {
    ProtectedLocal fns;
    W* ops = P(P(P(fnreg())[DR_OP])[DR_RIGHT]);
    uint32_t rank = prank(ops);
    UW n = pocketcount(ops);
    W* z = getarray(ET_NESTED, rank, n);
    ops = P(P(P(fnreg())[DR_OP])[DR_RIGHT]);
    std::memcpy(pshape(z), pshape(ops), rank * sizeof(UW));
    std::memset(pdata(z), 0, n * sizeof(W));
    protpush(&fns, A(z));
    for (UW i = 0; i < n; i++) {
        W* d = mkderived(0);
        W* rec = P(fnreg());
        d[DR_OP] = si_ref(static_cast<const W*>(pdata(P(P(rec[DR_OP])[DR_RIGHT])))[i]);
        d[DR_LEFT] = si_ref(rec[DR_LEFT]);
        d[DR_RIGHT] = si_ref(rec[DR_RIGHT]);
        static_cast<W*>(pdata(P(fns.pocket)))[i] = A(d);
    }
    W* fa = mkderived(CODE_FNARRAY);
    kindword(fa) |= DR_CLOSED;
    fa[DR_RIGHT] = fns.pocket;
    fns.pocket = 0;
    protdrop(&fns);
    _relpref(&fnreg());
    fnreg() = A(fa);
    opfnarray(0, CODE_FNARRAY);
}

bool isoperatorarray(W op) {
    return isref(op) && pkind(P(op)) == PK_DERIVED && (P(op)[DR_OP] == CODE_OPARRAY1 || P(op)[DR_OP] == CODE_OPARRAY2);
}

bool istrainrecord(W f) { return isref(f) && pkind(P(f)) == PK_DERIVED && (kindword(P(f)) & DR_TRAIN); }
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

namespace {
uint32_t valuerank(W v) { return isref(v) && isarray(P(v)) ? prank(P(v)) : 0; }
// Every axis of length 1 (a scalar and a non-array value too).
bool singleton(W v) {
    uint32_t n = valuerank(v);
    for (uint32_t i = 0; i < n; i++)
        if (pshape(P(v))[i] != 1) return false;
    return true;
}
}  // namespace

void opconform() {
    W l = reg(REG_LEFT).pocket, r = reg(REG_RIGHT).pocket;
    uint32_t lr = valuerank(l), rr = valuerank(r);
    bool ls = singleton(l);
    if (singleton(r) && (!ls || lr > rr)) {
        UW s[15], c = 1;   // the shape copied out: reshape may move the pockets
        for (uint32_t i = 0; i < lr; i++) c *= s[i] = pshape(P(l))[i];
        reshape(lr, s, c);
        return;
    }
    if (!ls) {
        if (lr != rr) operror(ERR_RANK, 4);
        for (uint32_t i = 0; i < lr; i++)
            if (pshape(P(l))[i] != pshape(P(r))[i]) operror(ERR_LENGTH, 5);
    }
    reg(REG_RESULT).pocket = r;
    reg(REG_RIGHT) = {};
}

void opdropto(int w, W* other) {
    int o = w == DR_LEFT ? DR_RIGHT : DR_LEFT;
    W* rec = P(fnreg());
    W f = rec[w], r = rec[o];
    if (pcount(rec) == 1) {
        rec[w] = 0;   // the record's references pass to the registers
        if (other) rec[o] = 0;
    } else {
        si_ref(f);
        if (other) si_ref(r);
    }
    _relpref(&fnreg());
    fnreg() = f;
    if (other) *other = r;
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

namespace {
void monwait(W code) { si_pushframe(MK_MONWAIT, 1, 0)[5] = code; }
}  // namespace

void oplastcall(W code, int argflag) {
    if (!monactive) return applyfn(argflag | APPLY_FILLS);
    monwait(code);
    applyfn(argflag | APPLY_FILLS);
    // a native call came back at once
    opmonwait(1, MK_MONWAIT);
}

void opmodel(W code, const char* text) {
    modassign_handover();   // before the monitor's frame
    if (monactive) monwait(code);
    run_apldefn(0, text);
}

bool op_resumesfromframe(W code) {
    switch (code) {
    case CODE_CALLERFN: case 56: case 64: case 65: case 66: case 67: case 68: case 71: case 72: case 74: case 85:
    case CODE_AT: case 138: case 144: case CODE_TRAIN: case MK_NILMETHOD:
        return true;
    default:
        return false;
    }
}

void opapply(int resume, W code) {
    if (!resume && istrainrecord(fnreg())) code = CODE_TRAIN;
    if (code < NOPROWS) {
        // A train has no token of its own (its dispatch code is ⎕FPROPS's):
        // it is timed as a non-primitive with its outer tines.
        const int32_t token = code == CODE_TRAIN ? MON_OTHER : int32_t(code);
        if (monactive && !resume) [[unlikely]] {
            // Timed by the operator's token and its operands' codes (512 for
            // defined ones), until the row completes here, at once or when
            // it is resumed after its operands' calls.
            W* d = isref(fnreg()) ? P(fnreg()) : nullptr;
            auto operand = [&](int k) { return d && pkind(d) == PK_DERIVED ? int32_t(d[k] < 512 ? d[k] : 512) : 0; };
            monopstart(reg(REG_LEFT).pocket, operand(DR_LEFT), token, operand(DR_RIGHT), reg(REG_RIGHT).pocket);
        }
        oprows[code](resume, code);
        if (monactive) [[unlikely]] monopstop(token);
    } else if (code >= 512) {
        if (isoperatorarray(code)) oparrayapply();
        else opdefined();
    } else if (code >= CODE_SYSOPFIRST && code < 256) {
        // ⎕R ⎕S ⎕OPT ⍠ come with their operators; no other system operator exists.
        if (code < 249 || code > CODE_VARIANT) syserror(11, "code: %i ", int(code));
        operror(ERR_NONCE, 16);
    } else {
        operror(ERR_NONCE, 16);
    }
    if (resume) statejump(8);
}
