// Class placeholders: what stands for an instance or namespace in a
// prototype until a fill item is made real.
//
// A placeholder is a deferred value (pocket kind 10, sub-kind 16) of 6 words,
// the size a saved workspace gives it (one may wait on the state indicator
// for its constructor): word 3 holds the namespace itself when it is
// classified as a variable (flag bit 8) or has no class (a plain namespace),
// otherwise the instance's class (0 for a class or an interface); words 4
// and 5 are 0.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

struct ProtectedLocal;

constexpr uint32_t SUB_PLACEHOLDER = 16;
constexpr uint32_t KW_PLACEHOLDER = PK_RESOURCE | SUB_PLACEHOLDER << 4;

inline bool isplaceholder(W v) { return isref(v) && (kindword(P(v)) & 0xFFFF) == KW_PLACEHOLDER; }

// Replace the instance or namespace reference in slot by a new placeholder.
void classplaceholder(W* slot);
// Replace every placeholder in the value in slot, the value itself included,
// by a real value: the shared empty namespace for a namespace classified as a
// variable, a copy of a plain namespace (as ⎕NS makes one, with its errors),
// a new instance of the class for an instance; NONCE ERROR for a placeholder
// without a class, or whose class has a constructor to run.
void protomaterialise(W* slot, int code, int flag);
// The marker under which the fills of a primitive's result wait for their
// constructors, run through the executor; its row of the operator table
// is protofillresume.
constexpr uint32_t MK_PROTOFILL = 154;
// While the executor applies a primitive itself, its code (or FILLS_ANY,
// below): the fills of its result are then left for protofill (fillpending
// set) rather than made at once, so that a constructor that fails suspends
// as ⎕NEW's does.
extern W fillresumecode;
extern bool fillpending;
// Make the placeholders of the result register real, their constructors run
// through the executor under a fill frame: back here when none is to run,
// otherwise the executor goes on as after the primitive's return once the
// last has returned.
void protofillrun();
// For a caller whose return comes through the executor: the fills of what
// primitives applied natively while the function register holds code (none
// for 0, whatever it holds for FILLS_ANY) make are left for protofillsmade...
constexpr W FILLS_ANY = -1;
void protofillsdefer(W code);
// ...which makes those of the result register as protofillrun does (and
// then may not return).
void protofillsmade();
// The prototype in proto (taken, and proto dropped: the last protected
// local) of an empty array of namespaces whose member a chain of names
// reads: its placeholders made real as a primitive's are, then the chain is
// read in it (distprotomade).
void protofilldist(ProtectedLocal* proto);
// Row MK_PROTOFILL of the operator table: a fill's constructor has returned.
void protofillresume(int resume, W code);
// Apply the function register to the argument registers, items of the
// operator arguments larg (0 when monadic) and rarg: when one of these is
// empty its item is its fill, on which the operand runs once, so the
// instances there are made first, their constructors run through the
// executor under a fill frame.  Then the operand's return comes back through
// the executor, as when it runs a defined function; so does a primitive
// operand's whose result has fills to make (the caller resumes through its
// row of the operator table).
void protofillapply(W larg, W rarg);
// After classes are fixed again: every placeholder of a replaced class (for
// which newof gives the new one) stands for the new class, in one walk of the
// heap.  The caller holds the old classes meanwhile.
void placeholdersmove(W* (*newof)(W*));
