// Running traditional defined functions: the call, the line loop, the return
// of the result and → (branch and resume).
#include "state/callfn.h"

#include <initializer_list>

#include "classes/oo_lookup.h"
#include "exec/bcexec.h"
#include "exec/bcformat.h"
#include "exec/csrun.h"
#include "exec/ctrl.h"
#include "exec/dfns.h"
#include "exec/fixfn.h"
#include "exec/parse.h"
#include "exec/quickline.h"
#include "exec/runnow.h"
#include "exec/scalardfn.h"
#include "exec/token.h"
#include "exec/tokenise.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "session/session.h"
#include "sysfns/perfmon.h"
#include "state/aplerror.h"
#include "state/localise.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"
#include "state/trap.h"
#include "state/thread.h"

bool si_traceinto;

namespace {

[[noreturn]] void fail(uint32_t en, int32_t msg, int line) { aplerror(en, msg, 0, "stack", line); }

W* codeof(W* f) { return P(P(f[FF_FN])[FP_CODE]); }

// A member's declaration that does nothing when it runs (:Access Public
// and the like, with its text), linked to itself as the keyword table
// needs; the monitor's control clock would time it.
bool declaration(const uint8_t* b, W p) {
    if (b[p - 3] != TK_STRUCT || monactive) return false;
    W k = p - 4;   // the keyword's id
    int id = b[k];
    return (id == CK_ACCESS || id == CK_SIGNATURE || id == CK_ATTRIBUTE) && (W(b[k - 2]) << 8 | b[k - 1]) == k &&
           (b[k - 4] == TK_LINESTART || b[k - 4] == TK_LABEL);
}

// A line the executor need not see: empty, a comment, a label alone, a
// line of local names only, or a declaration.
bool nothingtorun(W* code, uint32_t entry) {
    if (entry & LM_EMPTY) return true;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(code);
    W p = entry >> 16;
    if (b[p] == TK_COMMENT) p -= 3;
    if (b[p] == TK_BLANKS) p -= 2;
    return b[p] == TK_LINESTART || b[p] == TK_LABEL || (b[p] == TK_RESTTEXT && declaration(b, p));
}

[[noreturn]] void leave();

// The stop event: the function suspends before the marked line; the weak
// interrupt does the same at the line it meets.
constexpr uint32_t EV_STOP = 1001, EV_WEAKINTR = 1002;

// Whether the frame was resumed at the line it is about to run, which then
// runs past its stop; the mark holds for that one line only.
bool takeresumed(W* f) {
    bool resumed = kindword(f) & FFK_RESUMED;
    kindword(f) &= ~FFK_RESUMED;
    return resumed;
}

// The marks of a line about to run: a stop suspends, a monitor mark starts
// the line's clocks.  The trace mark acts when the line has run.
void linemarks(W* f, W line, uint32_t e) {
    bool resumed = takeresumed(f);
    if ((e & LM_STOP) && !resumed) fail(EV_STOP, 0, int(line));
    if (e & LM_MONITOR) si_linemark(1);
}

// A call traced into stops before the line it is about to run, in its tracer.
void tracedinto(W* f, W line) {
    kindword(f) &= ~FFK_TRACEINTO;
    if (sihooks.traceinto) sihooks.traceinto(f);
    fail(EV_STOP, 0, int(line));
}

// Run the line that word 5 names: lines with nothing to run are passed over
// without the executor.
[[noreturn]] void lineloop() {
    for (;;) {
        W* f = sitop();
        W* code = codeof(f);
        W line = f[FF_LINE];
        if (line < 1 || UW(line) >= codelines(code)) leave();
        safepoint(SAFE_FNLINE);
        if (kindword(f) & FFK_TRACEINTO) tracedinto(f, line);
        uint32_t e = lineentry(code, uint32_t(line));
        if (e & (LM_STOP | LM_TRACE | LM_MONITOR)) {
            linemarks(f, line, e);
        } else {
            kindword(f) &= ~FFK_RESUMED;
            if (nothingtorun(code, e)) {
                f[FF_LINE] = line + 1;
                continue;
            }
        }
        if (sihooks.profline) {
            sihooks.profline(f, line);
            f = sitop();
        }
        execflags[XF_STMTVALUE] = execflags[XF_TOFRAME] = 0;
        execflags[XF_TRACE] = (e & LM_TRACE) != 0;
        uint8_t* b = linebase();
        W end = e >> 16;
        // A control keyword alone on its line (:EndFor, :Else, :EndIf ...)
        // runs without the executor.
        if (b[end] == TK_STRUCT && (b[end - 5] == TK_LINESTART || b[end - 5] == TK_LABEL) &&
            (b[end - 1] < SID_DFNSTART || b[end - 1] > SID_DFNLINEEND)) {
            execflags[XF_SKIPMARK] = 0;
            readpos() = b + end - 5;
            errpos() = end;
            W to = ctrl_line(b[end - 1], W(b[end - 3]) << 8 | b[end - 2], b[end - 4]);
            sitop()[FF_LINE] = to ? to : line + 1;
            continue;
        }
        // A dfn opened on this line and closed on a later one: the statement
        // is read from the line that closes it, the lines between being the
        // dfn's body; the function goes on after that line.
        while (b[end] == TK_STRUCT && b[end - 1] == SID_DFNLINEEND && UW(line + 1) < codelines(code)) {
            f[FF_LINE] = ++line;
            end = W(lineentry(code, uint32_t(line)) >> 16);
        }
        readpos() = b + end;
        stmt_skipmark();
        // s←s+i, →(i<n)/L and the like: no trace to show, no clocks to stop.
        if (W next = e & (LM_TRACE | LM_MONITOR) ? 0 : quickline(b, end, line)) {
            sitop()[FF_LINE] = next;
            continue;
        }
        statejump(PS_STATEMENT);
    }
}

// The result of a call whose header names a result: the values of the names
// the call localised, in header order.  False when one is undefined.
bool resultvalue(W* fn, uint32_t syntax) {
    W* t = isref(fn[FP_TEMPLATE]) ? P(fn[FP_TEMPLATE]) : nullptr;
    W* l = si_headerframe(sitop());
    if (!t || !l) return false;
    W n = 0, first = -1;
    for (W i = 0; i < t[LF_COUNT] && i < l[LF_COUNT]; i++) {
        if (lentry(t, i)[LE_STATE] != BK_RESULT || !isref(lentry(l, i)[LE_NODE])) continue;
        W* node = P(lentry(l, i)[LE_NODE]);
        uint32_t cls = symclass(node);
        if (cls == NC_UNDEF) return false;
        bool value = cls == NC_VAR || (!(syntax & HF_RESULTLIST) && (cls == NC_NS || cls == NC_OBJNS));
        if (!value) fail(cls == NC_FN && !(syntax & HF_RESULTLIST) ? ERR_NONCE : ERR_SYNTAX, 0, 460);
        if (!n++) first = i;
        if (!(syntax & HF_RESULTLIST)) break;   // the one result
    }
    if (!(syntax & HF_RESULTLIST)) {
        if (first < 0) return false;
        reg(REG_RESULT).pocket = si_ref(symget(P(lentry(l, first)[LE_NODE])));
        return true;
    }
    W* v = getarray(ET_NESTED, 1, UW(n));   // frames may move: read them again
    W* d = static_cast<W*>(pdata(v));
    t = P(P(sitop()[FF_FN])[FP_TEMPLATE]);
    l = si_headerframe(sitop());
    W k = 0;
    for (W i = 0; k < n; i++)
        if (lentry(t, i)[LE_STATE] == BK_RESULT && isref(lentry(l, i)[LE_NODE]))
            d[k++] = si_ref(symget(P(lentry(l, i)[LE_NODE])));
    reg(REG_RESULT).pocket = A(v);
    pocketsimplify(&reg(REG_RESULT).pocket);
    return true;
}

}  // namespace

void si_return(uint32_t syntax) {
    if (!(syntax & HF_RIGHT)) {
        si_popctx();
        // Called from native code: back to its caller.
        if (hastag(sitop(), TAG_RUNNOW)) runnow_return();
        if (W* head = sitop(); head && oocallsback(head)) opapply(1, fsubkind(head));
        si_niladicvalue(syntax);
    }
    if ((syntax & HF_SHY) && execflags[XF_NEEDRESULT] != 1) slotrelease(&reg(REG_RESULT).pocket);
    statejump(PS_CALLED);
}

namespace {

// The last line has run, or a branch left the function.
[[noreturn]] void leave() {
    W* f = sitop();
    if (isref(f[FF_CTRL])) ctrl_frameat(-1);   // control structures left open
    f = sitop();
    f[FF_LINE] = 0;
    kindword(f) &= ~FFK_RESUMED;
    W* fn = P(f[FF_FN]);
    uint32_t syntax = fnhdrflags(fn);
    slotrelease(&reg(REG_RESULT).pocket);
    if (syntax & HF_RESULT) resultvalue(fn, syntax);
    si_popfn(1);
    while (W* l = sitop()) {
        if (pclass(l) != FC_LOCALS) break;
        si_poplocals();
    }
    W* t = threadlist();
    if (t && t[4] > 1 && sihooks.thrdepths) sihooks.thrdepths();
    si_return(syntax);
}

// A function run where its names were not bound (a method in an instance)
// had its header names found or made there by the call: the line's names
// start from those nodes instead of being looked for again by their text.
// (Out of line: a call in the function's own namespace passes it by.)
[[gnu::noinline]] void headernames() {
    W* f = sitop();
    W* l = si_headerframe(f);
    W tv = P(f[FF_FN])[FP_TEMPLATE];
    if (!l || !isref(tv)) return;
    bool copied = false;
    for (W i = 0; i < P(tv)[LF_COUNT] && i < l[LF_COUNT]; i++) {
        W tn = lentry(P(tv), i)[LE_NODE], ln = lentry(l, i)[LE_NODE];
        if (tn == ln || !isref(tn) || !isref(ln) || pkind(P(tn)) != PK_SYMBOL || pkind(P(ln)) != PK_SYMBOL) continue;
        if (!copied) {
            pocketunshare(&symvecreg());   // moves what the loop reads
            copied = true;
            f = sitop();
            l = si_headerframe(f);
            tv = P(f[FF_FN])[FP_TEMPLATE];
            tn = lentry(P(tv), i)[LE_NODE];
            ln = lentry(l, i)[LE_NODE];
        }
        W* vec = P(symvecreg());
        for (UW j = 0, n = symveccount(vec); j < n; j++)
            if (vec[3 + j] == tn) {   // a name stands once in the vector
                vec[3 + j] = si_ref(ln);
                _relpref(&tn);
                break;
            }
    }
}

// The running frame of the function in the function register, its header
// bound (in the current namespace in place of its own nodes when elsewhere);
// monadic: it was called without a left argument.
W* runframe(bool elsewhere, bool monadic) {
    // Arguments that the header does not name are not kept.
    slotrelease(&reg(REG_LEFT).pocket);
    slotrelease(&reg(REG_RIGHT).pocket);
    si_pushfn(FN_RUNNING);
    W* f = sitop();
    if (monadic) kindword(f) |= FFK_MONADIC;
    W* fn = P(fnreg());
    f[FF_FN] = fnreg();
    fnreg() = 0;
    f[FF_OWNNAMES] = si_ref(fn[FP_SYMVEC]);
    symvecreg() = si_ref(fn[FP_SYMVEC]);
    if (elsewhere) {
        headernames();   // the names' copy may have moved the frame and the function
        f = sitop();
        fn = P(f[FF_FN]);
    }
    reg(REG_LINE).pocket = si_ref(fn[FP_CODE]);
    si_drop(&rootarea[RW_AUX]);
    f[FF_LINE] = 1;
    if (sihooks.profenter) sihooks.profenter(f);
    return sitop();
}

// Call the function in the function register.
[[noreturn]] void call() {
    // Nearly every function has no compiled code: its slot is tested first.
    W* fn = P(fnreg());
    // a call traced into runs line by line, where it can stop
    const bool traced = si_traceinto && !(kindword(pkind(fn) == PK_DERIVED ? P(fn[DR_OP]) : fn) & FNK_LOCKED);
    if (!traced && (pkind(fn) == PK_FUNCTION ? isref(fn[FP_BYTECODE]) && bc_usable(fn) : bc_operatorusable(fn)))
        bcexec(0);
    // An operator's derived function: the record gives the operands, the
    // operator runs.
    bool derived = pkind(P(fnreg())) == PK_DERIVED;
    // The start (header, locals, frame) is timed as the monitor's category;
    // one that fails is not counted.
    const uint32_t timed = monactive ? moncategory(MONCAT_TRADFN) : 0;
    uint32_t syntax = fnhdrflags(P(derived ? P(fnreg())[DR_OP] : fnreg()));
    si_valence(syntax);
    // binding the header takes the arguments out of their registers
    bool monadic = !isref(reg(REG_LEFT).pocket);
    bool elsewhere = si_bindheader();
    if (derived) {
        W op = si_ref(P(fnreg())[DR_OP]);
        _relpref(&fnreg());
        fnreg() = op;
    }
    runframe(elsewhere, monadic);
    if (timed) monstop(timed);
    if (traced) {
        si_traceinto = false;
        kindword(sitop()) |= FFK_TRACEINTO;
    }
    // A recursion over whole-number scalars may run natively, to its end.
    if (!traced && !elsewhere && scalarfnmay(P(sitop()[FF_FN])) && !oobaseflag && quickready()) scalarfn(sitop());
    lineloop();
}

// A line has run: an unassigned value is shown, or with the line's trace
// mark its value is traced; a monitored line's times are added up.
[[noreturn]] void afterline() {
    assignmode = 0;
    W* f = sitop();
    uint32_t e = lineentry(codeof(f), uint32_t(f[FF_LINE]));
    if ((e & LM_TRACE) && sihooks.tracehead) sihooks.tracehead(f, isref(reg(REG_RESULT).pocket));
    showresult(53);
    if (e & LM_MONITOR) si_linetime();
    sitop()[FF_LINE]++;
    lineloop();
}

// The error report of a line of a running function: its name, line number
// and text with the caret at the error position.
int fnline(char32_t* name, int64_t namecap, int64_t* lineno, char32_t* text, int64_t cap, int64_t* len,
           int64_t* caret) {
    W line = reg(REG_LINE).pocket;
    if (!isref(line) || pkind(P(line)) != PK_DATA) return 0;
    W* f = sitop();
    W* dfn = nullptr;   // a dfn fixed over lines runs its own code
    while (f && (pclass(f) == FC_STMTLIST || pclass(f) == FC_CONTEXT || pclass(f) == FC_ASSIGN ||
                 (hastag(f, TAG_DFN) && f[DF_CODE] == line))) {
        if (hastag(f, TAG_DFN) && !dfn) dfn = f;
        f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr;
    }
    bool infn = f && pclass(f) == FC_FUNCTION && fsubkind(f) == FN_RUNNING && codeof(f) == P(line);
    if (!infn && !dfn) return 0;
    W* code = P(line);
    W pos = errpos();
    // In a dfn written over the function's lines, the line of the error.
    W n = infn && !dfn ? f[FF_LINE] : linetab_find(code, pos);
    if (n < 0 || UW(n) >= codelines(code)) return 0;
    W names = infn ? P(f[FF_FN])[FP_SYMVEC] : dfn[DF_SYMVEC];
    // Line 0's label code names the function; a dfn's record names it.
    W* node = infn ? P(P(names)[3 + labelindex(linelabelcode(code, 0))]) : si_fnname(dfn);
    int64_t i = 0;
    for (const char16_t* s = node ? symname(node) : u""; *s && i + 1 < namecap; s++) name[i++] = *s;
    name[i] = 0;
    *lineno = n;
    W last = lineentry(code, uint32_t(n)) >> 16;
    W first = linefirst(code, uint32_t(n));
    if (pos < first || pos > last) pos = 1;
    *caret = renderline(line, last, names, first, pos);
    *len = renderedtext(text, cap);
    if (*caret < 0 || *caret > *len) *caret = 0;
    return 1;
}

}  // namespace

W* si_entercall(bool bound, bool monadic) {
    // An operator's derived function binds the operands; the operator runs.
    bool derived = pkind(P(fnreg())) == PK_DERIVED;
    // Compiled code that binds its header by name has bound it in the
    // function's own namespace already.
    bool elsewhere = !bound && si_bindheader();
    if (derived) {
        W op = si_ref(P(fnreg())[DR_OP]);
        _relpref(&fnreg());
        fnreg() = op;
    }
    return runframe(elsewhere, monadic);
}

bool si_calledmonadic() {
    for (W v = rootarea[RW_SIHEAD]; isframe(v); v = P(v)[F_LINK]) {
        W* f = P(v);
        bool traditional = (pclass(f) == FC_FUNCTION && (fsubkind(f) == FN_RUNNING || fsubkind(f) == FN_SUSPENDED)) ||
                           (hastag(f, TAG_BYTECODE) && isref(f[BC_FN]) && pkind(P(f[BC_FN])) == PK_FUNCTION);
        if (traditional) return kindword(f) & FFK_MONADIC;
    }
    return false;
}

void si_niladicvalue(uint32_t syntax) {
    // A niladic call that is its whole statement may give nothing.
    if (!isref(reg(REG_RESULT).pocket) && !fnreg() && !reg(REG_LEFT).pocket && stmtstart(readpos()))
        statejump(PS_READ);
    if ((syntax & HF_SHY) && execflags[XF_NEEDRESULT] != 1) slotrelease(&reg(REG_RESULT).pocket);
    execflags[XF_RESITEM] = 1;
    statejump(PS_VALUE);
}

void callfn_init() {
    fnlinehook = fnline;
    traphooks.ctrltrapped = ctrl_trapped;
}

void safepoint_interrupt() {
    strongintr_enabled = false;
    if (strongintr_pending) fail(ERR_INTERRUPT, 0, 975);
    intr_arrived = 0;
    fail(EV_WEAKINTR, 0, 976);
}

bool isniladicfn(W v) {
    return isref(v) && pkind(P(v)) == PK_FUNCTION && !(fnhdrflags(P(v)) & (HF_RIGHT | HF_LOPERAND | HF_ROPERAND));
}

void si_callfn(int mode) {
    switch (mode) {
    case 0: call();
    case 1: afterline();
    default: lineloop();
    }
}

void niladiccall() {
    si_pushctx(0);
    fnreg() = itemreg();
    itemreg() = 0;
    call();
}

void si_valence(uint32_t syntax) {
    if (syntax & HF_OPTLEFT) return;
    bool left = isref(reg(REG_LEFT).pocket);
    if ((syntax & HF_LEFT) && !left) fail(ERR_SYNTAX, 23, 827);
    if (!(syntax & HF_LEFT) && left) fail(ERR_SYNTAX, 24, 832);
}

W* si_headerframe(W* f) {
    for (W v = f[F_LINK]; isref(v) && pclass(P(v)) == FC_LOCALS; v = P(v)[F_LINK])
        if (trap_framevar(P(v)) < 0) return P(v);
    return nullptr;
}

W* si_runningfn() {
    W* f = sitop();
    if (f && pclass(f) == FC_STMTLIST) f = isref(f[F_LINK]) ? P(f[F_LINK]) : nullptr;
    return f && pclass(f) == FC_FUNCTION && fsubkind(f) == FN_RUNNING ? f : nullptr;
}

void si_branch() {
    if (execflags[XF_NEEDRESULT] == 1) fail(ERR_SYNTAX, 0, 1030);
    W v = reg(REG_RIGHT).pocket;
    W* p = P(v);
    if (!isarray(p) || pocketcount(p) == 0) {
        if (!isarray(p)) fail(ERR_DOMAIN, 0, 1036);
        return;
    }
    if (prank(p) > 1) fail(ERR_RANK, 0, 1040);
    if (pkind(p) != PK_SIMPLE || !(typeinfo[ptype(p)].flags & TF_NUMERIC)) fail(ERR_DOMAIN, 0, 1042);
    double x = pock_realat(p, 0, 0.5);
    if (x != double(int64_t(x))) fail(ERR_DOMAIN, 0, 1044);
    W target = x < 1 || x > 65535 ? 0 : W(x);
    for (;;) {
        W* f = sitop();
        if (!f) return;
        switch (pclass(f)) {
        case FC_BASE:
            return;
        case FC_STMTLIST:
            si_pop();
            continue;
        case FC_MARKER:
            if (sessionbase(f)) return;
            if (hastag(f, TAG_DFN)) {
                if (!(f[DF_FLAGS] & DFF_SUSPENDED)) fail(ERR_SYNTAX, 0, 1075);
                dfnresume(target);
            }
            if (fsubkind(f) == MK_THREAD || fsubkind(f) == MK_NATIVE) fail(ERR_SYNTAX, 0, 1077);
            si_popmarker();
            continue;
        case FC_FUNCTION:
            break;
        default:
            fail(ERR_SYNTAX, 0, 1090);
        }
        switch (fsubkind(f)) {
        case FN_EVALINPUT:
            return;
        case FN_RUNNING:
            break;
        case FN_SUSPENDED:
            // Resume: the function's line and names come back from its frame.
            si_restoreframe();
            f = sitop();
            kindword(f) = (kindword(f) & ~0xFF0u) | FN_RUNNING << 4 | FFK_RESUMED;
            execflags[XF_SKIPMARK] = 1;
            execflags[XF_TRACE] = 0;   // the session's line was not traced
            si_restorens(f);
            break;
        default:
            si_popfn(1);
            si_drop(&itemreg());
            continue;
        }
        si_gotoline(target ? target : W(codelines(codeof(sitop()))));
    }
}

namespace {

// Abandon the statement being run: its statement-list frame and whatever it
// left in the registers go.
void dropstatement(W line) {
    if (pclass(sitop()) == FC_STMTLIST) si_pop();
    // A branch ends a traced or monitored line.
    if (execflags[XF_TRACE] && sihooks.tracehead) sihooks.tracehead(sitop(), false);
    si_linetime();
    for (int k : {REG_LEFT, REG_RIGHT, REG_RESULT}) slotrelease(&reg(k).pocket);
    si_drop(&fnreg());
    si_drop(&itemreg());
    sitop()[FF_LINE] = line;
}

}  // namespace

void si_gotoline(W line) {
    dropstatement(line);
    // Through the run loop: a jump made by a line that runs without the
    // executor does not deepen the machine stack.
    statejump(PS_FNLINE);
}

void si_gotostmt(W line, W at, int after) {
    dropstatement(line);
    execflags[XF_STMTVALUE] = execflags[XF_TOFRAME] = 0;
    readpos() = linebase() + (lineentry(codeof(sitop()), uint32_t(line)) >> 16);
    stmtseq_begin(at, after);
}
