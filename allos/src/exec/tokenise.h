// Services that read a scanned line rather than its text: the analysis of a
// function header and the check of a line that continues a header's locals.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Bits of the header flag word (0 in the whole word: not a valid header).
enum : uint32_t {
    HF_VALID = 0x1,
    HF_DUPLICATE = 0x2,     // a name repeats, or a local is not a name first met there
    HF_RIGHT = 0x4,
    HF_LEFT = 0x8,
    HF_OPTLEFT = 0x10,      // {left}
    HF_RESULT = 0x20,
    HF_SHY = 0x40,          // {result}
    HF_LOPERAND = 0x80,
    HF_ROPERAND = 0x100,
    HF_DFN = 0x200,
    HF_ALWAYS = 0x400,
    HF_RIGHTLIST = 0x800,   // (a b c) as the right argument
    HF_RESULTLIST = 0x1000, // (r s)← as the result
    HF_IDIOM = 0x2000,      // name←{...} whose text is an idiom
};

struct HeaderInfo {
    uint32_t flags;
    uint32_t name;    // 112 + the symbol index of the function's name; 0 for a dfn line
    uint32_t idiom;   // 256 + the idiom's number, or 0
};

// Analyse the scanned line (its symbol vector in the work slot) as the
// first line of a function definition; a null line gives all zeros.
HeaderInfo fnheader_flags(W* line);

// A scanned line that continues a header's locals (";a;⎕IO"): 1 when it is
// valid, 3 when valid but naming a name twice, 0 otherwise.
int localsline_check(W* line);

// Walk back from the code byte at *p over the tokens of a statement, by the
// step classes of the token table; the ⍺⍺ and ⍵⍵ met on the way become the
// forms an APL-coded definition uses for the operands of the primitive it
// implements.  Stops at the line start (answer 0) or at a statement
// separator (answer its code), with *p at that byte.
int tokstepback(uint8_t** p);

// 60⌶: the token texts of a line (a character vector: a vector of texts) or
// of several lines (a character matrix or a vector of character vectors: one
// such vector per line, each line scanned in the state the one before left,
// so that a dfn spanning lines keeps its depth).  RANK ERROR for a character
// array of another rank or a nested array that is not a vector; DOMAIN ERROR
// for other arrays and other items; LIMIT ERROR for a line the scanner
// refuses.
void ibeam60();
