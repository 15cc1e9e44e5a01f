// The run loop: states, the top level, statement ends and statement sequences.
#include "exec/parse.h"
#include "exec/resultwanted.h"

#include "classes/oo_ctors.h"
#include "exec/aplio.h"
#include "exec/apply.h"
#include "exec/bcexec.h"
#include "exec/runnow.h"
#include "exec/token.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/valframe.h"
#include "operators/op.h"
#include "state/aplerror.h"
#include "state/callfn.h"
#include "state/execute.h"
#include "state/future.h"
#include "sysfns/isolates.h"
#include "state/thread.h"
#include "sysfns/host.h"
#include "wsimage/syscmd.h"

int32_t laststate;
int32_t assignmode;
W pendingapply = -1;
W stmtendapply = -1;
void (*execdisplay)(int code) = hostdisplay;

namespace {

JmpBuf statebuf;        // the register-only buffer for ordinary state jumps
int32_t resumeflag;     // the resume flag of the state being dispatched

constexpr uint32_t TAG_OPERATORDFN = 0x5895;   // a dfn operator's frame

// Frames whose value is never asked for.
bool novalueframe(W* f) {
    uint32_t t = ptag(f);
    return t == 0x5065 || t == 0x5095 || (t == 0x5495 && !sessionbase(f));
}

// The byte offset of the line's last token byte from the start of its pocket.
W lastoffset() { return W(pocketcount(P(reg(REG_LINE).pocket))) + 31; }

// Statement-sequence frames (class 6): word 5 the statements still to run,
// from word 6 the offsets of their last token bytes, last statement first.
constexpr uint32_t TAG_STMTSEQ = frametag(FC_STMTLIST, 0);
constexpr int SQ_LEFT = 5, SQ_ENDS = 6;

// Start the next statement of the sequence at the head; false after the last,
// when the frame has been popped.
bool stmtseq_step() {
    W* f = sitop();
    if (f[SQ_LEFT] == 0) {
        si_pop();
        return false;
    }
    W k = --f[SQ_LEFT];
    uint8_t* b = linebase();
    W end = f[SQ_ENDS + k];
    readpos() = b + end;
    stmt_skipmark();
    statejump(PS_STATEMENT);
}

}  // namespace

void stmt_skipmark() {
    if (!execflags[XF_SKIPMARK]) return;
    uint8_t* p = readpos();
    // A line split by diamonds: the flag waits for the statement the run starts at.
    if (*p == TK_STMT) return;
    execflags[XF_SKIPMARK] = 0;
    if (p[0] == TK_STRUCT && p[-1] == SID_CONDEND) readpos() -= 5;
}

void stmtseq_begin(W at, int after) {
    W n = 0;
    for (uint8_t* p = readpos(); *p == 102; n++) p -= 2 + (p[-2] | p[-1] << 8) + 1;
    W* f = getspace(SQ_ENDS + n);   // may move the line: positions are taken afterwards
    pcount(f) = 1;
    kindword(f) = TAG_STMTSEQ;
    f[4] = 0;
    f[SQ_LEFT] = n;
    uint8_t* base = linebase();
    uint8_t* p = readpos();
    for (W i = 0; i < n; i++) {
        f[SQ_ENDS + i] = (p - 3) - base;
        p -= 2 + (p[-2] | p[-1] << 8) + 1;
    }
    // The statement holding offset at has the last end at or after it.
    if (at) {
        W i = n - 1;
        while (i > 0 && f[SQ_ENDS + i] < at) i--;
        f[SQ_LEFT] = i + 1 - after;
    }
    f[F_LINK] = rootarea[RW_SIHEAD];
    rootarea[RW_SIHEAD] = A(f);
    stmtseq_step();
    __builtin_unreachable();
}

namespace {

}  // namespace

void showresult(int code) {
    RegisterSlot& right = reg(REG_RIGHT);
    slotrelease(&right.pocket);
    right.pocket = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    if (execdisplay && isref(right.pocket)) execdisplay(code);
    slotrelease(&right.pocket);
}

namespace {

// Begin a statement at the read position.
[[noreturn]] void defaultpath() {
    if (resumeflag) {
        resumeflag = 0;
        W* head = sitop();
        if (head && pclass(head) == FC_FUNCTION) aplerror(ERR_NONCE, 0, 0, "parse", 1100);
        toplevel(0);
    }
    W* head = sitop();
    if (*readpos() == 102 && !(head && ptag(head) == TAG_STMTSEQ)) stmtseq_begin(0, 0);
    if (isref(fnreg())) _relpref(&fnreg());
    fnreg() = 0;
    execflags[XF_TARGET] = 0;
    segmentreset();
    readtokens();
}

// A call returned: its result becomes the right argument of the item, which
// becomes the pending function.
[[noreturn]] void takeup() {
    W& right = reg(REG_RIGHT).pocket;
    if (isref(right)) slotrelease(&right);
    right = reg(REG_RESULT).pocket;
    reg(REG_RESULT) = RegisterSlot{0, 0, 0};
    itempending();
    readtokens();
}


[[noreturn]] void dispatch(int state) {
    switch (state) {
    case PS_CALLFN:
        callfn();
    case PS_APPLYDERIVED:
        opapply(0, P(fnreg())[4]);
        [[fallthrough]];
    case PS_RETURNED:
    case PS_CALLED:
        // A call made by compiled code returns into it.
        if (bc_waiting()) bcexec(state);
        needresult();
        // An operator that applied what returned goes on.
        if (operatorwaiting()) {
            if (isolate_proxies) isolate_awaitoperand(fsubkind(sitop()));
            opapply(1, fsubkind(sitop()));
        }
        takeup();
    case PS_VALUE:
        if (bc_waiting()) bcexec(state);
        needresult();
        valueclass();
        readtokens();
    case PS_FUNCTION:
        functionclass();
        readtokens();
    case PS_READ:
        if (bc_waiting()) bcexec(state);
        readtokens();
    case PS_RUNLINE:
        readpos() = linebase() + lastoffset();
        defaultpath();
    case PS_FRESH:
        segmentreset();
        readtokens();
    case PS_FNLINE:
        si_callfn(2);
    case PS_START:
        if (const char16_t* name = loadname) {
            loadname = nullptr;
            wsload_named(name);
        }
        [[fallthrough]];
    case PS_RESET: {
        int32_t flags = resetflags;
        resetflags = 0;
        // A trap's expression waits in the right-argument register.
        if (exec_restart == TRAP_RESTART) {
            exec_restart = 0;
            flags |= 4;
        }
        toplevel(flags);
    }
    case PS_RESUME:
        resumeflag = int32_t(runline_code);
        if (runline_state) dispatch(runline_state);
        if (!resumeflag && !isref(reg(REG_LINE).pocket)) toplevel(0);
        readpos() = linebase() + runline_pos;
        defaultpath();
    case PS_APPLY:
        if (isolate_proxies) isolate_awaitargs(PS_APPLY);
        applyfn(1 | APPLY_FILLS);
        takeup();
    case PS_RUNNOW:
        runnow_apply();
    case PS_BCSTART:
    case PS_BCSWITCH:
    case PS_BCEVAL:
        bcexec(state);
    case PS_DISPLAY:
        if (isolate_proxies) isolate_awaitdeep(REG_RESULT, PS_DISPLAY);
        showresult(53);
        toplevel(0);
    // Operators, threads, events, external calls and workspace services
    // resume here once their subsystems exist.
    case 14: case 15: case 16: case 18: case 19: case 21: case 29: case 30: case 31: case 84:
        thr_resumeat(state);
    case 13: case 23: case 24: case 25:
    case 32: case 33: case 49: case 50: case 51: case 54:
    case 59: case 60: case 61: case 62: case 63: case 64: case 65: case 67: case 68: case 69:
    case 70: case 72: case 80: case 81: case 82: case 83: case 86:
    case 87: case 96: case 240: case 241: case 242: case 243: case 244: case 245: case 246:
        aplerror(ERR_NONCE, 0, 0, "parse", state);
    default:
        defaultpath();
    }
}

}  // namespace

void parseloop(W pos, W code, int state) {
    resumeflag = int32_t(code);
    if (pos) readpos() = linebase() + pos;
    if (int s = fast_setjmp(toplevel_jmp)) {
        laststate = 0;
        dispatch(s);
    }
    int s = fast_setjmp(statebuf);
    dispatch(s ? s : state);
}

void parsejump(int state) {
    laststate = state;
    fast_longjmp(toplevel_jmp, state);
}

void statejump(int state) { fast_longjmp(statebuf, state); }

JmpBuf& parse_statebuf() { return statebuf; }

void segmentreset() {
    execflags[XF_NEEDRESULT] = 1;
    assignmode = 0;
    // A selective assignment left by an error leaves no mark on what runs next.
    execflags[XF_DEFER14] = execflags[XF_DEFER18] = execflags[XF_SELECTIVE] = 0;
}

bool stmtstart(const uint8_t* p) {
    uint8_t c = *p;
    if (c == 102 || c == 103 || c == 106) return true;
    return c == 111 && ((p[-1] >= 27 && p[-1] <= 29) || p[-1] == 34 || p[-1] == 35);
}

bool resultwanted() { return !stmtstart(readpos()) || execflags[XF_NEEDRESULT] == 1; }

bool operatorwaiting() {
    W* head = sitop();
    return head && pclass(head) == FC_MARKER && ptag(head) != TAG_DFN && ptag(head) != TAG_OPERATORDFN &&
           !sessionbase(head);
}

void needresult() {
    if (isref(reg(REG_RESULT).pocket) || execflags[XF_NEEDRESULT] != 1) return;
    if (execflags[XF_TOFRAME] && stmtstart(readpos())) return;
    W* head = sitop();
    if (head && novalueframe(head)) return;
    aplerror(ERR_VALUE, 22, 0, "parse", 4042);
}

void flushpending() {
    W& item = itemreg();
    if (isref(item)) _relpref(&item);
    item = 0;
    W& left = reg(REG_LEFT).pocket;
    W& right = reg(REG_RIGHT).pocket;
    if (!fnreg()) {
        W& from = left ? left : right;
        reg(REG_RESULT).pocket = from;
        from = 0;
    } else if (left || right) {
        readpos()++;
        pendingapply = readpos() - linebase();
        if (isolate_proxies) isolate_awaitargs(PS_APPLY);
        applyfn(1 | APPLY_FILLS);
        pendingapply = -1;
        readpos()--;
    } else {
        // A slash or arrow still unresolved cannot stand as a function value.
        W f = fnreg();
        if (f == CODE_ASSIGN || (f >= 64 && f <= 67)) aplerror(ERR_SYNTAX, 0, 0, "parse", 7397);
        item = f;
        fnreg() = 0;
    }
}

// A function left as a statement's value: codes and function pockets are
// wrapped in a function-value record; derived records stand as they are.
static void fnvalue() {
    W f = itemreg();
    itemreg() = 0;
    if (isref(f) && pkind(P(f)) == PK_DERIVED) {
        reg(REG_RESULT).pocket = f;
        return;
    }
    ProtectedLocal keep;
    protpush(&keep, f);
    W* r = getspace(6);
    pcount(r) = 1;
    kindword(r) = PK_DERIVED | 0x80;
    r[3] = keep.pocket;
    r[4] = r[5] = 0;
    keep.pocket = 0;
    protdrop(&keep);
    reg(REG_RESULT).pocket = A(r);
}

void stmtend() {
    execflags[XF_NEEDRESULT] = execflags[XF_STMTVALUE];
    stmtendapply = readpos() - linebase() + 1;
    flushpending();
    stmtendapply = -1;
    stmtfinish();
}

void stmtfinish() {
    bool fnresult = itemreg() != 0;
    if (fnresult) fnvalue();
    assignmode = 1;
    W* head = sitop();
    if (head && ptag(head) == TAG_STMTSEQ) {
        if (head[SQ_LEFT] > 0) {
            // An isolate's value to show arrives as a called function's
            // result would: the statement's end is read again.
            if (isolate_proxies && isolate_holdsproxy(reg(REG_RESULT).pocket)) {
                readpos()++;
                isolate_awaitdeep(REG_RESULT, PS_RETURNED);
            }
            showresult(72);
        }
        stmtseq_step();   // returns only after the last statement
        head = sitop();
    }
    uint32_t cls = head ? pclass(head) : FC_BASE;
    // A session line run in a suspended function's or dfn's context, or in a
    // thread stopped at the session on its base frame, has ended.
    bool suspended = cls == FC_FUNCTION ? fsubkind(head) == FN_SUSPENDED
                                        : head && ((ptag(head) == TAG_DFN && (head[DF_FLAGS] & DFF_SUSPENDED)) ||
                                                   sessionbase(head));
    if (cls == FC_BASE || suspended) {
        assignmode = 0;
        if (futures_live) future_awaitshown();
        if (isolate_proxies) isolate_awaitdeep(REG_RESULT, PS_DISPLAY);
        showresult(53);
        oodtorrun();
        abort_toplevel(-1);
    }
    if (cls == FC_FUNCTION && fsubkind(head) == FN_EVALINPUT) {
        assignmode = 0;
        si_evalinput(1);
        statejump(PS_VALUE);
    }
    if (cls == FC_FUNCTION && fsubkind(head) == FN_EXECUTE) {
        // A function left as the text's value is assigned as a function; an
        // array that holds one (⎕OR's result) as a variable.
        assignmode = fnresult && execflags[XF_NEEDRESULT];
        si_execute(1);
    }
    if (cls == FC_FUNCTION && fsubkind(head) == FN_RUNNING) si_callfn(1);
    if (cls == FC_FUNCTION || ptag(head) == TAG_DFN || ptag(head) == TAG_THREADREC)
        aplerror(ERR_NONCE, 0, 0, "parse", 7380);
    aplerror(ERR_SYNTAX, 0, 0, "parse", 7381);
}
