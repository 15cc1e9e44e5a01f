// Dfns and traditional functions of whole-number scalars run as native code
// on plain integers.
//
// A dfn whose body is only guards and results over ⍺, ⍵, whole-number
// constants, + - × ⌈ ⌊, the comparisons and calls of itself (∇), called on
// whole-number scalars: the body is read from its tokens into a small program
// at the call (no record is kept or saved), and the calls of itself run
// without frames.
//
// A traditional function of the same kind: a result, one or two arguments
// and plain locals; lines that assign such expressions to the result or a
// local, and branches →T and →C/T (C one such array, T a label or a
// whole-number constant), where a call of the function by its own name is
// a call of itself.  A function found of another kind at its first call
// is marked so in its function pocket's kind word, where no match
// sees it (a refix makes a new pocket; a save, a load and ⎕OR leave the mark
// out); a function of the kind has no mark and its lines are read at each
// run, so a mark that came from elsewhere can only keep a function on the
// token path.  Before each
// run the function's name must still mean the function itself where its
// lines read it, and its header names must be plain (no trigger, no open
// window); the run then gives its result name the value it would have.
//
// Nothing in such code reads a name of the caller's or has an effect, so the
// run can be given up at any point without a trace: on anything it cannot
// carry on (a result beyond 32 bits, a guard or branch condition neither 0
// nor 1, an argument missing or a value not set, a deep recursion, an
// interrupt waiting) the call starts again at its beginning on the token
// path, which then gives the results, errors, messages and state indicator
// it always gives.  It runs only where the executor's safe points could not
// give way to another thread or run a pending trigger, and not under stops,
// traces, the monitor or the profiler.
#pragma once

#include "exec/fixfn.h"
#include "memory/pocket.h"

// The dfn frame d at the head, its arguments bound and its first statement
// about to run: when its body and arguments are such, its result into the
// result register and true (the caller then exits the dfn); false, with
// nothing changed, for anything else.
bool scalardfn(W* d);

// The running frame f of a traditional function at the head, its header
// bound and line 1 next: when the function and its arguments are such, the
// result name set, f's line past the last and true (the line loop then
// leaves the function); false, with nothing changed, for anything else.
bool scalarfn(W* f);
// Whether function pocket fn may be such, as far as its mark says: a
// function found of another kind once is passed by at the cost of this test.
inline bool scalarfnmay(W* fn) { return !(kindword(fn) & FPK_NOTNATIVE); }
