// The line scanner: one line of APL text into a token line and its symbol
// vector, and the small character services the rest of the interpreter uses
// (character classes, name lengths, dotted names, system-variable numbers),
// with the control-keyword table the scanner and the detokeniser read.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- character classes ---------------------------------------------------------------------
// chartoken: below 112 the token code of a character that is a token by itself,
// CC_INVALID for one that is not part of the language; from 112 a class with a
// routine of its own.
enum CharClass : uint8_t {
    CC_INVALID = 81,
    CC_DIGIT = 112,
    CC_QUOTE,
    CC_QUAD,
    CC_NAME,
    CC_COLON,
    CC_HIGHMINUS,
    CC_SPECIAL,   // ∇ ⍺ ⍵
    CC_COMMENT,
    CC_DIAMOND,
    CC_PERIOD,
    CC_HASH,
    CC_ASSIGN,
    CC_LBRACE,
    CC_RBRACE,
    CC_GROUP,     // ( ) [ ]
};
uint8_t chartoken(uint32_t cp);

// Length of the name at the start of a text of ElementType type (0, 7, 8, 9):
// 0 when the first character is no name character, else the run of name
// characters and digits.  count may be ~0 for a 0-ended text.
UW namelen(const void* chars, uint32_t type, UW count);

// Parts of a dotted name, as dottedname reports them.
enum DottedPart : int { DP_ROOT = 0, DP_PARENT = 1, DP_SE = 2, DP_NAME = 3, DP_LAST = 4 };
// Called for each part with its characters; returns the address at which the
// part's characters now stand (the callback may move the text).
using DottedFn = const void* (*)(const void* chars, UW length, uint32_t type, int part, void* user);
// Characters used by the dotted name at the start of the text ("#", "##" and
// "⎕SE" only before a period; a name not followed by a period ends it), or 0
// when the text does not start with one.  fn may be null.
UW dottedname(const void* chars, UW count, uint32_t type, DottedFn fn, void* user);

// The number of the system variable whose name (without the ⎕) is given, as
// written or with a-z upper-cased; -1 for anything else or 32 characters and more.
int quadvarnum(const void* chars, uint32_t type, UW length);

// ---- the scanner ------------------------------------------------------------------------------
constexpr int SCAN_TOOMANY = -2;   // more than 4095 names and constants ("too many names")
constexpr int SCAN_REFUSED = -4;   // the class-script service refused a keyword

// Tokenise the character array in the right-argument register (converted in
// place to 4-byte characters) into a new token line in the line register
// (register slot 1, its data pointer at the last token byte; what the line and
// scratch registers held is released), entering names and constants in the
// symbol vector that the caller has put in root word 36 (symvec_new; one is
// made when the word is empty).  state: null, or a word whose low 32 bits give the dfn depth
// at the start and whose high 32 bits give header bytes 12 to 15.  dfnflags:
// null, or 256 words by dfn depth that receive the use of ⍺ (8), ⍵ (4), ⍺←
// (0x10), ⍺⍺ (0x80) and ⍵⍵ (0x100).  Returns 0, SCAN_TOOMANY or SCAN_REFUSED
// (the line register then empty).  Unscannable text never fails the scan: it
// becomes a TK_UNSCAN token.  The caller removes the name-cache markers
// afterwards (namescache_clear).  Not re-entrant.
int scan(uint64_t* state, uint32_t* dfnflags);

// Join the token line in first (scanned before) and the one in the line
// register (scanned after it, with the state it left and the same symbol
// vector) into one line in the line register: the second line's tokens
// follow the first's without its line-start byte, its keywords chained
// after the first's.  LIMIT ERROR beyond 65535 bytes.
void scan_join(W* first);

// Parenthesis and bracket depth at the end of the last scan (for warnings).
extern int scan_parendepth, scan_bracketdepth;

// Services of other subsystems that the scanner calls once they are installed.
struct ScanHooks {
    // The float representation in force (⎕FR); 645 when not installed.
    int32_t (*curfr)();
    // Script mode: a class-script keyword (id 43 to 65) at text position pos;
    // 0 refuses it.  Accepted when not installed.
    int (*scriptkeyword)(int id, UW pos);
};
extern ScanHooks scanhooks;

// ---- control keywords ---------------------------------------------------------------------------
struct KeywordInfo {
    uint8_t id;       // 0 to 67
    uint8_t flags;    // KWF_
    int8_t outdent;   // level change before the keyword's line (0 or -1)
    uint8_t indent;   // level change after it (0 or 1)
    uint8_t word;     // 0 for ∇, ⋄ and ⍺←
    uint8_t before;   // token classes after which the detokeniser puts a blank
    uint8_t after;    // the class word the keyword leaves
    uint8_t zero;
};
static_assert(sizeof(KeywordInfo) == 8);
constexpr uint8_t KWF_BEGINS = 1;   // must begin a statement
constexpr uint8_t KWF_ENDS = 2;     // must end its statement

struct ControlKeyword {
    const char16_t* name;      // upper case without the colon; "dodgy" on internal rows
    const char16_t* display;   // the text written back
    KeywordInfo info;
    const char16_t* help;      // help topic under "Language/Control Structures/"
};
constexpr int NKEYWORDS = 64;
extern const ControlKeyword controlkeywords[NKEYWORDS];

// Build the name and id views once.
void cskw_init();
// With rec->name set: the row of that exact upper-case name; otherwise the row
// of rec->info.id.  1 with the row copied over rec (a search by name keeps the
// caller's name pointer), or 0.
int cskw_lookup(ControlKeyword* rec);
// The display name of id (a static buffer of 32 units), empty for no row.
const char16_t* cskw_name(int id);
// 0 for no row, 1 for an internal row, else the display length with its colon.
int cskw_namelen(int id);
