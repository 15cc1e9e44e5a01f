// Token lines: the byte form into which the scanner turns a line of APL and
// which the executor, the detokeniser, the fixer and the compiler read.
//
// A token line is a character vector of 1-byte elements: a 16-byte LineHeader,
// then the token bytes, the first of which is always TK_LINESTART.  Tokens are
// read from the end of the line towards its start, so every operand byte of a
// token stands before its code byte.  Token lines are saved inside defined
// functions: the layout is a stored format.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- token codes ------------------------------------------------------------------------
// Codes 2-12, 14-24, 30-55, 79, 82, 83 and 92 are primitive functions, 64-67
// the slash family, 71, 73-75 and 89 monadic operators, 56, 72, 84, 85, 91, 93
// dyadic operators: each is the code of its glyph (dscan's TokenSymbols).
enum TokenCode : int {
    TK_COMMENT = 13,      // [hi] [lo] 13: pooled text after the lamp, trailing blanks removed
    TK_TEXT25 = 25,       // [text] [len] 25: inline text of the older format
    TK_RESTTEXT = 26,     // [hi] [lo] 26: the text after a class-script keyword
    TK_IDIOM = 27,        // [d] [n] 27: the d bytes before spell idiom n
    TK_MEMBER = 28,       // [hi] [lo] 28: member access; distance from the left operand's start
    TK_MEMBEREND = 29,    // [hi] [lo] 29: end of a member access's right operand; its distance
    TK_BRANCH = 57,
    TK_ASSIGN = 58,
    TK_QUAD = 59,         // ⎕ alone
    TK_QUOTEQUAD = 60,
    TK_SYSFN = 61,        // [b] 61 system function, function code 239 - b
    TK_SYSVAR = 62,       // [n] 62 system variable
    TK_SYSNILADIC = 63,   // [n] 63 niladic system name
    TK_DOT = 68,          // the period of an inner product
    TK_SYSOP = 69,        // [b] 69 system operator
    TK_SPECIAL = 76,      // [k] 76 ⍺ ⍵ ∇ ⍺⍺ ⍵⍵ ∇∇ (k = SpecialName)
    TK_PARENT = 77,       // ##
    TK_ROOT = 78,         // #
    TK_UNSCAN = 81,       // [hi] [lo] 81: text that could not be scanned; SYNTAX ERROR when run
    TK_CONSTVEC = 86,     // [lo] 86: a numeric vector of two or more numbers
    TK_CONST = 87,        // [lo] 87: one number or one string
    TK_BLANKS = 94,       // [n] 94: blanks before a comment
    TK_LONG = 95,         // [hi] [lo] 95 after 112, [lo] 86, [lo] 87, [lo] 94 or a long 101
    TK_LPAR = 96,
    TK_RPAR = 97,
    TK_LBRACK = 98,
    TK_RBRACK = 99,
    TK_SEMI = 100,
    TK_TEXT = 101,        // [text] [len] 101: inline text, shown as a comment
    TK_STMT = 102,        // [lo] [hi] 102 (low byte first): length of the statement it ends
    TK_LINESTART = 103,
    TK_LABEL = 106,       // the colon after a label
    TK_ZILDE = 107,
    TK_STRUCT = 111,      // [0] [hi] [lo] [id] 111; 7 bytes for id 35: [t1] [t2] [0] [hi] [lo] 35 111
    TK_NAME = 112,        // 112 + k for symbol index k below 144; 112 [hi] [lo] 95 above
};
constexpr int SHORTNAMES = 144;

// SN_CODEDLEFT and SN_CODEDRIGHT are ⍺⍺ and ⍵⍵ as an APL-coded definition of a
// primitive operator refers to them.
enum SpecialName : int {
    SN_ALPHA = 0, SN_OMEGA, SN_DEL, SN_ALPHAALPHA, SN_OMEGAOMEGA, SN_DELDEL, SN_CODEDLEFT, SN_CODEDRIGHT,
};

// Structure-token ids that the scanner itself writes (control keywords carry
// the ids of the keyword table).
enum StructId : int {
    SID_CONDEND = 17,      // end of the condition of :ElseIf, :Case or :CaseList
    SID_DFNSTART = 27,     // {
    SID_GUARD = 28,        // :
    SID_DFNDIAMOND = 29,   // ⋄ inside a dfn
    SID_DFNEND = 30,       // } of a dfn using neither ⍺⍺ nor ⍵⍵
    SID_DFNENDOP1 = 31,    // } of a dfn using ⍺⍺ only
    SID_DFNENDOP2 = 32,    // } of a dfn using ⍵⍵
    SID_DEFALPHA = 33,     // ⍺← (default left argument)
    SID_ERRGUARD = 34,     // ::
    SID_DFNLINEEND = 35,   // end of a line inside a dfn (the 7-byte form)
};

// ---- the line header ----------------------------------------------------------------------
struct LineHeader {
    uint16_t label;     // symbol index of the line's label, NOLABEL for none
    uint16_t chain;     // pocket offset of the id byte of the last structure token, 0 none
    uint32_t lead;      // blanks and tabs before the first token when below 256, else 0
    uint32_t depth;     // open braces at the end of the line, modulo 256
    uint8_t condend;    // a :ElseIf, :Case or :CaseList condition is open outside a dfn
    uint8_t script;     // class-script keywords go to the script service
    uint8_t locals;     // locals-line state (2: the line continues a header's locals)
    uint8_t spare;      // carried from the caller's state word
};
static_assert(sizeof(LineHeader) == 16);
constexpr uint16_t NOLABEL = 65535;
constexpr W LINEHEADEROFF = 32;   // byte offset of the header within the pocket
constexpr W FIRSTTOKENOFF = 48;   // byte offset of the line-start byte within the pocket

inline LineHeader* lineheader(W* line) {
    return reinterpret_cast<LineHeader*>(reinterpret_cast<uint8_t*>(line) + LINEHEADEROFF);
}
// The token bytes of a line: [0] is the line-start byte.
inline uint8_t* linetokens(W* line) { return reinterpret_cast<uint8_t*>(line) + FIRSTTOKENOFF; }
// Number of token bytes of a scanned line.
inline UW linetokencount(W* line) { return UW(line[3]) - 16; }

// ---- the token table ------------------------------------------------------------------------
// Step class: the length of the token that ends with a code byte.
enum StepClass : int32_t {
    STEP_ONE = 0,       // one byte
    STEP_TWO = 1,       // two bytes
    STEP_THREE = 2,     // three bytes
    STEP_COUNTED = 3,   // the byte before the code (a text length) plus two
    STEP_STRUCT = 4,    // seven bytes when the id is 35, else five
    STEP_LONG = 5,      // suffix 95: 4 after 112, 5 after 86, 87 or 94, 5 + length after 101
    STEP_STMT = 6,      // stop
    STEP_START = 7,     // stop
};

// Token kind, by which member access classifies a segment's last token.
enum TokenKind : int32_t {
    TKK_NONE = 0, TKK_NAME, TKK_PRIMITIVE, TKK_MONADICOP, TKK_SLASH, TKK_LPAR, TKK_LBRACK, TKK_RPAR,
    TKK_RBRACK, TKK_ROOT, TKK_PARENT, TKK_SYSFN, TKK_SYSVAR, TKK_LONG, TKK_NILADIC, TKK_STRUCT,
    TKK_SPECIAL, TKK_IDIOM, TKK_OTHER,
};

struct TokenRow {
    int32_t step;     // StepClass
    int32_t period;   // 1: a period after this token is an inner product's
    int32_t kind;     // TokenKind
};

constexpr bool inrange(int c, int lo, int hi) { return c >= lo && c <= hi; }

constexpr TokenRow tokenrow(int c) {
    TokenRow r{STEP_ONE, 0, TKK_OTHER};
    if (c == 61 || c == 62 || c == 63 || c == 69 || c == 76 || c == 80 || c == 86 || c == 87 || c == 94 ||
        c == 105)
        r.step = STEP_TWO;
    else if (c == 13 || c == 26 || c == 27 || c == 28 || c == 29 || c == 81) r.step = STEP_THREE;
    else if (c == 25 || c == 101) r.step = STEP_COUNTED;
    else if (c == 111) r.step = STEP_STRUCT;
    else if (c == 95) r.step = STEP_LONG;
    else if (c == 102) r.step = STEP_STMT;
    else if (c == 103) r.step = STEP_START;

    if (inrange(c, 2, 12) || inrange(c, 14, 24) || inrange(c, 30, 61) || inrange(c, 64, 67) || c == 69 ||
        c == 71 || c == 74 || c == 75 || inrange(c, 82, 85) || c == 92 || c == 93)
        r.period = 1;

    if (c >= 112) r.kind = TKK_NAME;
    else if (c <= 1 || c == 13 || c == 25 || c == 26 || c == 80 || c == 81 || c == 104 || c == 105 ||
             inrange(c, 108, 110))
        r.kind = TKK_NONE;
    else if (inrange(c, 2, 12) || inrange(c, 14, 24) || inrange(c, 30, 55) || c == 79 || c == 82 || c == 83 ||
             c == 92)
        r.kind = TKK_PRIMITIVE;
    else if (c == 69 || c == 71 || inrange(c, 73, 75) || c == 89) r.kind = TKK_MONADICOP;
    else if (inrange(c, 64, 67)) r.kind = TKK_SLASH;
    else if (c == 96) r.kind = TKK_LPAR;
    else if (c == 98) r.kind = TKK_LBRACK;
    else if (c == 97) r.kind = TKK_RPAR;
    else if (c == 99) r.kind = TKK_RBRACK;
    else if (c == 78) r.kind = TKK_ROOT;
    else if (c == 77) r.kind = TKK_PARENT;
    else if (c == 61) r.kind = TKK_SYSFN;
    else if (c == 62) r.kind = TKK_SYSVAR;
    else if (c == 95) r.kind = TKK_LONG;
    else if (c == 63) r.kind = TKK_NILADIC;
    else if (c == 111) r.kind = TKK_STRUCT;
    else if (c == 76) r.kind = TKK_SPECIAL;
    else if (c == 27) r.kind = TKK_IDIOM;
    return r;
}

struct TokenTable {
    TokenRow row[256];
};
constexpr TokenTable maketokentable() {
    TokenTable t{};
    for (int c = 0; c < 256; c++) t.row[c] = tokenrow(c);
    return t;
}
inline constexpr TokenTable tokentable = maketokentable();

// ---- reading a token backwards ---------------------------------------------------------------
// A token decoded from its code byte.  For the long form the code is that of
// the token the suffix belongs to (112, 86, 87, 94 or 101).
struct Token {
    int code;
    W start;         // position of its first byte
    uint32_t a;      // names, constants, texts, comments, blank runs: the index or count;
                     // 61-63, 69, 76: the operand byte; 102: the statement length;
                     // 27: the idiom number; 111: the id; 25, 101: the text length
    uint32_t b;      // 27: the distance; 111: the link
};

// Decode the token whose code byte is b[p], reading nothing before b[first];
// the position of its first byte, or -1 when the bytes do not form a token
// (a suffix after another code, or a token running over first).
W tokread(const uint8_t* b, W first, W p, Token* t);

// ---- the symbol vector --------------------------------------------------------------------------
// The symbol vector of the line being scanned or run: a reference vector in
// root word 36, entries in use in kind-word bits 4-15.  Entry k is a name's
// symbol node or a pooled constant's holder node (word 5 the value).
constexpr int SYMVECFIRST = 144;   // entries of a new vector
constexpr int SYMVECMAX = 4095;    // entries at most
inline W& symvecslot() { return rootarea[RW_WORKVEC]; }
inline UW symveccount(W* v) { return (kindword(v) >> 4) & 0xFFF; }
// A new symbol vector of capacity entries, count of them in use (reference
// count 1, held by the caller; the entries empty).
W* symvec_new(UW capacity = SYMVECFIRST, UW count = 0);
