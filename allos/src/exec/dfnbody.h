// Reading the body of a one-statement dfn from its token line, for the
// operators that compute a dfn operand of a known shape without calling it
// (a constant mask of @, a scalar step of ⍣).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// A token of a dfn body, by the position of its code byte.
struct DfnToken {
    W start;    // the position of its first byte
    int code;   // TK_CONST (a constant), TK_NAME (a one-byte name), TK_SPECIAL, or a one-byte
                // primitive's or operator's code
    W index;    // the symbol index of a constant or name, the SpecialName of a special name
};

// The token line of fn when it is a dfn function of one statement on one
// line; *last takes the position of the statement's last code byte and
// *close that of the closing brace's id.  Null for anything else.
const uint8_t* dfnbody(W fn, W* last, W* close);

// The same for the first statement of a dfn function of any number of
// statements: it ends at a diamond, a line end or the closing brace, whose
// id's position *close takes.
const uint8_t* dfnfirst(W fn, W* last, W* close);

// The token whose code byte is at end: false when it is none of the kinds
// DfnToken names.
bool dfntoken(const uint8_t* b, W end, DfnToken* t);

// The token ending just before start is the opening brace of the dfn whose
// closing brace's id is at close: the statement began at start.
bool dfnopens(const uint8_t* b, W start, W close);

// Entry k of the dfn's symbol vector (a constant's or a name's node), or null.
W* dfnsymbol(W fn, W k);

// The array a constant token, or a name token of a variable of the current
// namespace (or of none), stands for as the dfn would read it here; 0 for
// anything else.
W dfnvalue(W fn, const DfnToken& t);
