// A dfn whose body is only guards and results over ⍺, ⍵, whole-number
// constants, + - × ⌈ ⌊, the comparisons and calls of itself (∇), called on
// whole-number scalars, runs as native code on plain integers: the body is
// read from its tokens into a small program at the call (no record is kept
// or saved), and the calls of itself run without frames.  Nothing in such a
// body reads a name or has an effect, so the run can be given up at any point
// without a trace: on anything it cannot carry on (a result beyond 32 bits, a
// guard neither 0 nor 1, ⍺ missing, a deep recursion, an interrupt waiting)
// the call starts again from its first statement on the executor, which then
// gives the results, errors, messages and state indicator it always gives.
// It runs only where the executor's safe points could not give way to another
// thread, and not under stops, traces, the monitor or the profiler.
#pragma once

#include "memory/pocket.h"

// The dfn frame d at the head, its arguments bound and its first statement
// about to run: when its body and arguments are such, its result into the
// result register and true (the caller then exits the dfn); false, with
// nothing changed, for anything else.
bool scalardfn(W* d);
