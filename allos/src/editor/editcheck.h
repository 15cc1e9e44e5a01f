// The bytecode check of an editor's text: a block of lines defined as a
// function on its own and handed to the bytecode compiler, which says why
// lines would not compile.  Lines that compile carry a flag the bytecode
// column marks; the others carry the compiler's reasons for its tooltip.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Line flag: the line compiles.
constexpr W LF_COMPILES = 0x200;

// Check lines first .. last (0-based, the line being edited as it stands):
// true when they define a function for which the compiler reports nothing.
// Each line's reasons are a nested vector of (error number, text) pairs.
// A block that does not define a function clears the flag on every line.
bool jedit_checkblock(W* ref, W first, W last);
// The check of a window's text while the bytecode column is shown: a
// Function's whole text, in a script the outermost function block that
// holds the current line; false when nothing was checked or the check found reasons.
bool jedit_checktext(W* ref);
// The same over every function block of a script's outline, as a script
// window opens.
void jedit_checkscript(W* ref);
// The bytecode column switched on checks the text.
void jedit_bytecodeonoff(W* ref, int32_t on);
