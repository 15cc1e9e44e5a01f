// The detokeniser: one token line back into text, left to right through a
// sink, telling at which column a given token begins (the caret of an error
// report), with the characters of the token codes and the rendering of
// constants.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The character of each token code below 112; 0 where a code has none.
extern const char16_t tokensymbols[112];

// A sink takes count characters from dscan_src (count >= 1, one blank before
// them when blank is 1); count 0 with blank 1 writes one blank; count 0 with
// blank 0 writes nothing.  Every call returns the length of the text so far.
using DscanSink = W (*)(W count, int blank);
extern const char32_t* dscan_src;

// Process-wide layout settings, set by the session's option reader: automatic
// formatting (1 on), characters per indentation level, and the digit limit of
// numbers in E form (2 to 34, or -1 for 17).
extern int dscan_autoformat;
extern int dscan_tabstops;
extern int dscan_emag;

// Render the line whose tokens are in the pocket of register slot 6 (its data
// pointer at the line's last token byte; lineoff the offset of its line-start
// byte within the pocket), with the symbol vector of register slot 7.
// target: a byte offset into the pocket, 0 for none.  level: the indentation
// level counter that control keywords change (null for a local 0).  stored:
// use the line's stored indentation instead of the structural layout (only
// when automatic formatting is off).  Returns the column at which the token
// holding the target begins (after the blanks written for it), or, when there
// is no target or it is not met, the length at the end.
W dscan(W target, DscanSink sink, int* level, int stored, W lineoff);

// The text of the one token whose code byte is at offset p of the line in
// register slot 6 (symbol vector in slot 7), without indentation; a statement
// separator is written as ⋄.
void dscan_token(W p, DscanSink sink);

// The value of entry k of the symbol vector in register slot 7, or null.
W* dscan_constval(uint32_t k);

// Write one constant: the characters between open and close (0: none), the
// character doubled written twice; numbers separated by blanks.  The first
// write carries blank.  Returns the class word the constant leaves: 11, plus 16
// for a type that is not character.
int dscan_const(W* array, DscanSink sink, int blank, char32_t open, char32_t close, char32_t doubled);

// Shorten the digits of one number (len characters) to E form when they have
// more than the digit limit and the exponent form is shorter; the new length.
int dscan_eform(char32_t* text, int len);

// The 99 characters of tokensymbols as an int16 vector in the result register.
void primsyms();
