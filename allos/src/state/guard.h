// A recovery point of one's own: run a routine and learn whether it signalled
// an error, for code that must carry on either way.
#pragma once

#include "memory/memory.h"
#include "state/aplerror.h"

extern JmpBuf* guardpoint;
extern ProtectedLocal* guardmark;
// The number and message of the error that ended the last guarded run.
extern uint32_t guarderror;
extern int32_t guardmsgno;
// The error callback of guarded: the protected locals of the abandoned frames
// go while those frames still exist (after the jump their memory is reused).
void guardcatch(uint32_t);

// Run fn under a recovery point of its own: false when it signalled an error.
// The signal being handled stays the one the handler reads afterwards.
template <class F>
bool guarded(F fn) {
    JmpBuf here;
    JmpBuf* const outer = guardpoint;
    ProtectedLocal* const outermark = guardmark;
    const ErrorCallback saved = error_callback;
    const AplErrorInfo err = lasterr;
    va_list* const args = errargs;
    ProtectedLocal mark;
    protpush(&mark);
    bool ok;
    if (fast_setjmp(here) == 0) {
        guardpoint = &here;
        guardmark = &mark;
        error_callback = guardcatch;
        fn();
        protdrop(&mark);
        ok = true;
    } else {
        ok = false;   // guardcatch has released the locals down to mark
    }
    guardpoint = outer;
    guardmark = outermark;
    error_callback = saved;
    lasterr = err;
    errargs = args;
    return ok;
}
