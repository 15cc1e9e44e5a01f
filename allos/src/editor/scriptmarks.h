// Line marks in the window of a class or namespace script: each function of
// the script keeps its own stops, traces and monitors, counted from its own
// first line, while the window counts the lines of the whole script.  The
// functions and their lines are the member positions kept with the
// script's source.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// fn(ref, symbol slot, first, end, data) for every function or operator of
// the script the window shows, with the lines first .. end-1 its source
// takes in the script; until fn answers true.  Nothing when the edited name
// holds no script.
using ScriptFnFn = bool (*)(W* ref, W* sym, W first, W end, void* data);
void jedit_eachscriptfn(W* ref, ScriptFnFn fn, void* data);
// Whether the frame bound to the window runs the function the symbol holds.
bool jedit_istraced(W* ref, W* sym);
// The marks of one script line (as the line holds them) into the function
// whose source covers it, and into the traced frame's copy when the window
// traces that function.
void jedit_scriptmark(W* ref, W line);
// Every function's marks into the lines its source takes in the script.
void jedit_loadscriptmarks(W* ref);
