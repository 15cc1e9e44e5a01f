// Derived functions in the executor: operator tokens, lazily resolved glyphs,
// operand binding and adjacent functions.  The record layout is the operator
// subsystem's (operators/op.h).
#pragma once

#include "memory/pocket.h"
#include "operators/op.h"

bool isrecord(W v);
// A record whose left operand is not bound yet (flag 0x80 clear).
bool isopenrecord(W v);
bool istrain(W v);
// A closed function-value record (operator word 0) holding f (its reference moves in).
W* mkfnvalue(W f);
// A function value (operator word 0) stands for its function: the function
// with a reference in place of the value's.
W unwrapvalue(W v);
// A dfn that is an idiom, such as {⍵}, as a function value: a record of
// the idiom's code whose right word holds the symbol naming it once it has one.
bool isidiomdfnvalue(W v);
// The symbol naming such a value, or null.
W* idiomdfnname(W v);
// A defined operator: a dfn record of kind 4 or 5, or a traditional function
// whose header names operands.
bool isdfnop(W v);
// A traditional function whose header names operands.
bool istradop(W v);
// A defined operator that takes a right operand.
bool isdyadicop(W v);
// An open record of a dfn operator with neither operand bound: the operator
// itself, as its definition or name leaves it.
bool isbareoperator(W v);

// The pending chain ends in ← / ⌿ \ ⍀ awaiting an operand (the code is then
// wrapped into a record) or in an empty operand slot.
bool ambigop();
// ambigop for the function f (a namespace-bound record is looked through).
bool ambigpending(W f);

// Token actions: a dyadic operator (the item holds its code or pocket), the
// ∘ token, and a monadic operator.
void opderive();
void composetoken();
void monadicoptoken();
// The item (an operator's code or pocket) becomes a record with empty slots.
void itemrecord();
// The item holds a dfn operator (named, or ∇∇), or an array of them that a
// member access over namespaces made: it binds as its kind says.
void operatoritem();
// The monadic handler of / ⌿ \ ⍀ and ←: a function to their left makes them
// operators.
void slashmonadic();
// A pending function has no right argument: a function value, function
// assignment, a train, or an operand to bind.  Never returns.
[[noreturn]] void fnadjacent();
// The pending function becomes the value assigned by the ← item.
[[noreturn]] void fnassign();
