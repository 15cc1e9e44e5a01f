// Resolving the structure keywords of scanned code: each keyword's link is
// turned from the scanner's back-chain into the position the executor must go
// to next.
#pragma once

#include "memory/pocket.h"

// Control-keyword ids, as the scanner stores them (the keyword table's ids).
enum KeywordId : int {
    CK_IF = 0, CK_ANDIF = 1, CK_ORIF = 2, CK_ELSEIF = 3, CK_ELSE = 4, CK_ENDIF = 5, CK_WHILE = 6,
    CK_ENDWHILE = 7, CK_REPEAT = 8, CK_UNTIL = 9, CK_ENDREPEAT = 10, CK_FOR = 11, CK_IN = 12, CK_ENDFOR = 13,
    CK_SELECT = 14, CK_CASE = 15, CK_CASELIST = 16, CK_CONDEND = 17, CK_ENDSELECT = 18, CK_END = 19,
    CK_NONE = 20,   // no keyword follows
    CK_UNTILAND = 21, CK_UNTILOR = 22, CK_GOTO = 23, CK_RETURN = 24, CK_CONTINUE = 25, CK_LEAVE = 26,
    CK_DFNSTART = 27, CK_GUARD = 28, CK_DFNDIAMOND = 29, CK_DFNEND = 30, CK_DFNENDOP1 = 31,
    CK_DFNENDOP2 = 32, CK_DEFALPHA = 33, CK_ERRGUARD = 34, CK_DFNLINEEND = 35, CK_TRAP = 36,
    CK_ENDTRAP = 37, CK_HOLD = 38, CK_ENDHOLD = 39, CK_WITH = 40, CK_ENDWITH = 41, CK_INEACH = 42,
    CK_ACCESS = 43, CK_IMPLEMENTS = 44, CK_REQUIRE = 45, CK_PRAGMA = 47, CK_SIGNATURE = 48,
    CK_ATTRIBUTE = 49, CK_CLASS = 50, CK_ENDCLASS = 51, CK_INTERFACE = 52, CK_ENDINTERFACE = 53,
    CK_NAMESPACE = 54, CK_ENDNAMESPACE = 55, CK_PROPERTY = 56, CK_ENDPROPERTY = 57, CK_FIELD = 60,
    CK_DEL = 61, CK_INCLUDE = 62, CK_USING = 63, CK_SECTION = 64, CK_ENDSECTION = 65, CK_DISPOSABLE = 66,
    CK_ENDDISPOSABLE = 67,
};

// The link of the keyword whose id byte is at position p of bytes b (two
// bytes before it, high byte first), and its depth byte.
inline W kwlink(const uint8_t* b, W p) { return W(b[p - 2]) << 8 | b[p - 1]; }
inline void kwsetlink(uint8_t* b, W p, W to) {
    b[p - 2] = uint8_t(to >> 8);
    b[p - 1] = uint8_t(to);
}
inline uint8_t& kwdepth(uint8_t* b, W p) { return b[p - 3]; }

// Reverse a keyword back-chain that ends at position last into text order;
// returns the position of the first keyword (0 for none).
W cs_reverse(uint8_t* b, W last);

// Resolve every structure of the code whose keyword chain (in text order)
// starts at position first of bytes b.  After it an opener and each of its
// clause keywords link to the next clause keyword of the same structure,
// the closing keyword back to the opener (for :For, :EndFor → :In → :For →
// :EndFor), :Continue and :Leave to their loop's keyword, stand-alone
// statements to themselves; keywords of a structure that does not close,
// and every keyword after it, link nowhere (0).  Each keyword's depth byte
// holds its nesting level.
void cs_resolve(uint8_t* b, W first);
// The same over keywords whose links are read and written by the hooks (the
// colouring's keyword list links records by number).  The hooks cover the
// link only: the depth byte (p-3) and a rewritten id (p) are still written
// in place.
struct KeywordLinks {
    W (*read)(const uint8_t* b, W p);
    void (*write)(uint8_t* b, W p, W to);
};
void cs_resolvewith(uint8_t* b, W first, const KeywordLinks& links);

// Tokens from lowest to the last token byte at last were moved by delta
// bytes: every keyword link (both links of a dfn line end) that is not 0
// follows them.  extra: bytes that stand before each line-start byte (an
// indentation byte).
void tokreloclinks(uint8_t* b, W lowest, W last, W delta, int extra);

// A session line (a token-line pocket) may hold dfns and nothing else that is
// a structure: reverse its keyword chain into text order and resolve it.
// After it each dfn's opening brace and each of its statement markers links
// to the marker that ends its statement, and each closing brace back to its
// opening brace; a keyword of a structure that does not close links nowhere.
void cs_resolveline(W* line);
