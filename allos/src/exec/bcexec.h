// The bytecode interpreter: runs a defined function or dfn from its compiled
// code instead of its tokens, on the executor's own registers and state
// indicator, so that compiled and token code call each other freely.
//
// A compiled call runs under a frame of its own (tag TAG_BYTECODE): words 5
// to 13 the caller's line, names, a spare word, the caller's item, the
// function, two operand words and the parked argument registers; from word
// 14 the slots (references the frame owns); then the caller's read offset,
// the marker word, the caller's error position, the entry word and the
// caller's executor flags (three words); the loop slots (plain integers)
// last.  While it runs, the line register holds the bytecode vector and the
// read position its next word.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Run-loop states of compiled code: start the compiled function in the
// function register, and go on after a thread switch.
constexpr int PS_BCSTART = 71;
constexpr int PS_BCSWITCH = 85;
// Go on at the eval whose arguments held proxies, their values now asked.
constexpr int PS_BCEVAL = 88;

// The function's bytecode, fit to run: present, of this version and checked
// once (code failing the check is dropped: the function then runs from its
// tokens).  A stale version word is dropped too.  While a stop is set on
// one of its lines the function runs from its tokens, where stops act.
bool bc_usable(W* fn);
// A traditional operator's derived function whose operator's code is
// usable and whose operands are functions that read no names (primitives,
// and operators of primitives over them and arrays): the code keeps the
// operator's locals in slots, where an operand could not see them.
bool bc_operatorusable(W* rec);

// state 0 (or PS_BCSTART): start the function in the function register on
// the argument registers.  PS_BCSWITCH: go on after a thread switch;
// PS_BCEVAL: at the eval before the read position, again.  Any
// other state: a call made by an instruction has returned (its value, if
// any, in the result register).  Leaves by a state jump.
[[noreturn]] void bcexec(int state);

// The head frame is a compiled call waiting for the call it made.
bool bc_waiting();

// Whether the last compiled frame that could not go on as the executor's
// found no room for it (the workspace full even after a collection).
bool bc_roomless();

// Install the state indicator's hooks for compiled frames.
void bcexec_init();
