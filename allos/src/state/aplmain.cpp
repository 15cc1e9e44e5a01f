// The error signal and its handler.
#include <cfenv>
#include <csetjmp>
#include <cstdio>

#include "appshell/w3task.h"
#include "memory/collect.h"
#include "memory/fatal.h"
#include "memory/memory.h"
#include "numeric/bid.h"
#include "platform/penv.h"
#include "state/aplerror.h"
#include "state/engine.h"
#include "state/event.h"
#include "state/qem.h"

ErrorCallback error_callback;
ErrorCallback abort_callback;
bool (*quiet_overruled)(uint32_t);
AplErrorInfo lasterr;
std::jmp_buf* startup_jmp;
bool aplstarted;

JmpBuf toplevel_jmp;
std::jmp_buf* quit_jmp;
int32_t exec_restart;
int32_t aplexitcode;
bool aplexit_force2;
bool quieterror;
va_list* errargs;

namespace {

ErrorCleanup* cleanups;   // the innermost region with a clean-up

void errclean_run(uint32_t code) {
    ErrorCleanup* c = cleanups;
    cleanups = c->prev;
    c->fn(c->data);
    if (ErrorCallback outer = c->outer) {
        error_callback = nullptr;
        outer(code);
    }
}

ErrorHookFn errhooks[EH_COUNT];
JmpBuf locjmp;   // around the location builder and the trap search

int hook(ErrorHook h, uint32_t code) {
    ErrorHookFn f = errhooks[h];
    return f ? f(code) : 0;
}

// An error before any recovery point exists: nothing can be resumed.
[[noreturn]] void nowhere(uint32_t code) {
    char text[400];
    const char16_t* t = errtext(code);
    if (native_from16(t, static_cast<size_t>(errtextlen), text, sizeof text) == SIZE_MAX) text[0] = 0;
    std::fprintf(stderr, "Quorel could not initialise: %s (%u).\n", text, code);
    aplexit(1);
}

// The development environment's error hook runs with the head frame marked
// suspended (subkind 8).
void deverrhook(uint32_t code) {
    if (!errhooks[EH_DEVERRHOOK]) return;
    W head = rootarea[RW_SIHEAD];
    if (!isref(head)) {
        hook(EH_DEVERRHOOK, code);
        return;
    }
    uint32_t sub = kindword(P(head)) & 0xFF0;
    kindword(P(head)) = (kindword(P(head)) & ~0xFF0u) | 8u << 4;
    hook(EH_DEVERRHOOK, code);
    head = rootarea[RW_SIHEAD];
    if (isref(head)) kindword(P(head)) = (kindword(P(head)) & ~0xFF0u) | sub;
}

// Who hears about the error; true when the session's report handled it.
bool report(uint32_t code) {
    switch (code) {
    case ERR_SILENT:
        if (hook(EH_TRACEDHEAD, code)) return false;
        break;
    case ERR_CUTSTACK:
    case ERR_DEBUGRESET:
        if (hook(EH_CALLBACKHEAD, code)) hook(EH_CALLBACKERROR, code);
        return false;
    case ERR_QUIET:
        return false;
    default:
        break;
    }
    deverrhook(code);
    if (quieterror) {
        quieterror = false;
        if (!quiet_overruled || !quiet_overruled(code)) return false;
    }
    if (hook(EH_INTERACTIVE, code)) {
        if (hook(EH_CALLBACKHEAD, code)) {
            hook(EH_CALLBACKERROR, code);
            return false;
        }
        return hook(EH_SESSREPORT, code) != 0;
    }
    if (hook(EH_REENTRY, code)) hook(EH_CALLBACKERROR, code);
    return false;
}

// Record an APL error: ⎕EN, the error location, traps, the diagnostic record.
void record(uint32_t code) {
    hook(EH_FFICALLBACK, code);
    hook(EH_FUTUREERROR, code);
    rootarea[RW_EN] = code == 25 ? 24 : code == 35 ? 19 : code;
    errjump(0);
    hook(EH_DFNCUT, code);
    if (hook(EH_EXECUTING, code)) {
        // A nested error comes back here through errjump; a trap that declines
        // comes back with -1.  Either way the signal's values are ours again.
        const AplErrorInfo mine = lasterr;
        va_list* const myargs = errargs;
        int r = fast_setjmp(locjmp);
        if (r == 0) {
            error_callback = errjump;
            hook(EH_ERRLOCATION, code);
            r = 1;
        }
        error_callback = nullptr;
        lasterr = mine;
        errargs = myargs;
        if (r == 1) hook(EH_TRAPSEARCH, code);
    }
    hook(EH_DMXFILL, code);
    hook(EH_FUTUREHOOK, code);
}

// Ending the process (32769) or leaving through a command's recovery point (32773).
[[noreturn]] void shutdown(uint32_t code) {
    error_callback = code == ERR_OFF ? offfatal : offjump;
    hook(EH_AVUPOPALL, code);
    event_signal(EV_EXIT);
    hook(EH_CONSOLERESTORE, code);
    hook(EH_SESSEXIT, code);
    error_callback = nullptr;
    if (code == ERR_CMDJUMP && quit_jmp) std::longjmp(*quit_jmp, -1);
    aplexit(aplexit_force2 ? 2 : aplexitcode);
}

}  // namespace

void errhook_set(ErrorHook slot, ErrorHookFn fn) { errhooks[slot] = fn; }

void errclean_push(ErrorCleanup* c, void (*fn)(void*), void* data) {
    *c = ErrorCleanup{fn, data, error_callback, cleanups};
    cleanups = c;
    error_callback = errclean_run;
}

void errclean_pop(ErrorCleanup* c) {
    cleanups = c->prev;
    error_callback = c->outer;
}

void aplerror(uint32_t en, int32_t msgno, uint64_t os, const char* src, int line, ...) {
    va_list ap;
    va_start(ap, line);
    aplerror_handle(en, msgno, os, src, line, ap);
}

void aplerror_if(uint32_t n) {
    if (n) aplerror(n, 0, 0, __FILE_NAME__, __LINE__);
}

void aplerror_handle(uint32_t en, int32_t msgno, uint64_t os, const char* src, int line,
                     va_list args) {
    hook(EH_PARALLEL, en | uint32_t(msgno) << 16);   // the message number rides in the high half
    lasterr = {en, msgno, os, src, line};
    va_list mine;
    va_copy(mine, args);
    errargs = &mine;
    uint32_t code = en;

    // Back in the main workspace, out of any reserved sequence.
    hook(EH_FFICLEAR, code);
    setspace(MAINSPACE);
    wsreserveend();

    if (!aplstarted) {
        // No callback runs before start-up: none may be left behind either.
        error_callback = nullptr;
        cleanups = nullptr;
        if (!startup_jmp) nowhere(code);
        // as after start-up: the records of the frames about to go leave the chain while they still exist
        prot_cutback(nullptr);
        std::longjmp(*startup_jmp, 1);
    }

    // Transient state that a report would trip over.
    hook(EH_SCRATCHTEXT, code);
    hook(EH_INDEXNEST, code);
    hook(EH_SESSDISPLAY, code);
    if (stateentry(6)) hook(EH_SESSTIMER, code);
    hook(EH_NAMESCACHE, code);

    // End of input ends the process with exit code 2.
    if (code == ERR_EOF) {
        hook(EH_DEVEOF, code);
        prot_cutback(nullptr);
        hook(EH_STDERRREGS, code);
        aplexitcode = 2;
        code = ERR_OFF;
    }
    if (code == ERR_OFF || code == ERR_CMDJUMP) shutdown(code);

    // One-shot: most callbacks jump away and never come back here.
    if (ErrorCallback cb = error_callback) {
        error_callback = nullptr;   // an error inside the callback cannot come back to it
        cb(code);
    }

    // The other subsystems' transient state, in this order.
    hook(EH_AVUPOPALL, code);
    hook(EH_GUIMSGSTATE, code);
    hook(EH_FILEHOLD, code);
    hook(EH_SCRATCHSPACE, code);
    hook(EH_DEVTRANSIENT, code);
    hook(EH_SEARCHPROMPT, code);
    std::feclearexcept(FE_ALL_EXCEPT);
    *decstatus() = 0;
    hook(EH_APABORT, code);
    clearregs();
    prot_cutback(nullptr);
    hook(EH_SCRATCHRECS, code);
    hook(EH_RETURNPENDING, code);

    if (code == ERR_RESUME) {
        hook(EH_CUTSUSP, code);
        abort_toplevel(-1);
    }
    if (code > 1000) hook(EH_INTERRUPTRESET, code);
    if (code < 32768) record(code);

    // Cut the state indicator back to where execution is suspended, report, go on.
    clearregs();
    hook(EH_CUTBACK, code);

    bool reported = report(code);

    hook(EH_CUTSUSP, code);
    hook(EH_SCRIPTFRAMES, code);
    if (code != ERR_SILENT) {
        hook(EH_THREADPAUSE, code);
        if (!reported) exec_restart = 1;
    }
    abort_toplevel(static_cast<int>(code));
}

void abort_toplevel(int code) {
    prot_cutback(nullptr);
    if (ErrorCallback cb = abort_callback) {
        int32_t restart = exec_restart;
        exec_restart = 0;
        abort_callback = nullptr;
        cb(static_cast<uint32_t>(code));
        exec_restart = restart;
    }
    fast_longjmp(toplevel_jmp, TOPLEVEL_ERROR);
}

void errhandler_resume(int v) { fast_longjmp(locjmp, v); }

void errjump(uint32_t flag) {
    W& loc = stateentry(19);
    if (isref(loc)) _relpref(&loc);
    loc = 0;
    if (flag) errhandler_resume(1);
}

void offjump(uint32_t) {
    if (quit_jmp) std::longjmp(*quit_jmp, -1);
    offfatal(ERR_CMDJUMP);
}

void offfatal(uint32_t) { syserrcode(350); }
