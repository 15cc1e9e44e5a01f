// The decimal floating-point library, as this build links it: the variant that
// passes values by value, takes the rounding mode as an argument and reports
// its status flags through a pointer (no global rounding mode or flags).  The
// status word is kept per thread: pass decstatus() as the library's status
// pointer, so that parallel workers never share one.
#pragma once

#define DECIMAL_CALL_BY_REFERENCE 0
#define DECIMAL_GLOBAL_ROUNDING 0
#define DECIMAL_GLOBAL_EXCEPTION_FLAGS 0
#include <bid_conf.h>
#include <bid_functions.h>

#if DECIMAL_CALL_BY_REFERENCE || DECIMAL_GLOBAL_ROUNDING || DECIMAL_GLOBAL_EXCEPTION_FLAGS
#error "the decimal library is linked in its by-value, argument-status variant"
#endif

// This thread's decimal status flags (BID_INEXACT_EXCEPTION and the others).
inline thread_local _IDEC_flags decflags = 0;
inline _IDEC_flags* decstatus() { return &decflags; }
