// The bytecode compiler: a dfn or traditional function into the code that
// bcexec runs.  Compiling is an optimisation: what cannot be compiled keeps
// running from its tokens.
#pragma once

#include "memory/pocket.h"

struct ProtectedLocal;

// While 400⌶ compiles with a namespace's services: its functions quadNC,
// quadAT and getValue (each empty when the namespace has none), which
// compiles with helper 2 ask.
extern ProtectedLocal* bcservices;

// Compile fn (a dfn record or a function pocket) unless it has code already.
// lknown, rknown: a dfn operator's operands are known; force: record every
// reason and leave the report (a matrix of rows {error, line, 0, text}) in
// the result register; helper: non-local names take the classes the symbol
// table gives them (as ⎕NC and ⎕AT; helper 2: as the services answer),
// else none is known.  1 when the
// workspace ran out, else 0.
int bccompile(W* fn, int lknown, int rknown, int force, int helper);

// A local of a compiled dfn that names a nested dfn (name←{...}) and no
// slot: its symbol index, the nested dfn's entry among the tokens and its
// kind (2 a function, 4 and 5 an operator).
struct BcNamedDfn {
    int32_t sym;
    W entry, kind;
};
constexpr int BC_MAXNAMEDDFNS = 64;

// The local names in the slots of compiled dfn fn once its code has run up
// to token offset upto: names[s] is the symbol index of the name slot s
// holds, or -1 (⍺, ⍵ and what is not a name's yet: a name first assigned
// after upto may share its slot with a temporary before it); and the
// *ndfns locals that name nested dfns by then, in dfns (at most
// BC_MAXNAMEDDFNS).  Its tokens are compiled again, non-local names taking
// their current classes, keeping no code; false when they no longer compile
// to the n slots of its code.
bool bc_dfnslots(W* fn, W upto, int32_t* names, W n, BcNamedDfn* dfns, int* ndfns);

// Operator op (a dfn operator) is applied with operands left and right:
// under compile mode 2 it is compiled for them, once, when they are
// functions.
void bc_opapplied(W* op, W left, W right);

// A report of rows rows (their items to be filled); with none, the empty
// 0 by 4 matrix of a compile without reasons.
W* bc_reportmatrix(UW rows);
