// Thread tokens: numbered tokens, each with a value, in one pool that all
// threads share.  ⎕TPUT adds tokens, ⎕TGET takes them (waiting, with an
// optional time-out, until all it asks for are there), ⎕TPOOL shows the
// pool and ⎕TREQ what threads wait for.
//
// A requested token r matches a pool token p when r = p, or when p is
// negative and r = -p; the match uses p up only when both are positive or
// both negative, so a negative token serves any number of requests for its
// absolute value until a request for the negative number itself takes it.
#pragma once

#include "memory/pocket.h"

// ⎕TPOOL: a private copy of the pool's tokens.
W* tok_pool();
// The pool's tokens in place (n of them), null when there is no pool; good
// until the next allocation.
const int32_t* tok_poolints(UW* n);
// Told after tokens joined or left the pool (the Token Pool window); it may
// not allocate.
extern void (*tok_poolchanged)();
// The run loop resumes a thread that waits in ⎕TGET (state 29), or one whose
// ⎕TGET a ⎕TPUT has served (state 30).
[[noreturn]] void tget_resume();
[[noreturn]] void tget_result();
// The earliest ⎕TGET deadline of the waiting threads on the tick count, 0
// for none; the wait for outside events wakes up then.
uint64_t tget_deadline();
// Install the handlers of ⎕TPUT ⎕TGET ⎕TREQ.
void tokens_init();
