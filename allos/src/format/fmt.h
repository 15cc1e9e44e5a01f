// Format by format string (⎕FMT with a left argument) and by width and
// decimals (⍕ with a numeric left argument).
//
// A format string is read one phrase at a time into the phrase state; each
// element of the data column a data phrase consumes is written into a field
// of w characters by the formatter of the phrase's code.  Dyadic ⍕ builds a
// phrase state itself and drives the same formatters.  The phrase state is
// process-wide and used by the interpreter thread only.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "numeric/decconv.h"

// A text of the format string: (length, offset into the format string).
struct FmtText {
    int32_t len;
    int32_t at;
};

// Qualifier flags.
constexpr uint32_t FQ_B = 1, FQ_C = 2, FQ_L = 4, FQ_Z = 8, FQ_K = 16, FQ_O = 32;
// Decorators, as indexes into FmtPhrase::deco and bits of FmtPhrase::decos.
enum FmtDeco : int { FD_M = 0, FD_N = 1, FD_P = 2, FD_Q = 3, FD_R = 4, FD_S = 5 };
// The substitutable symbols, in FmtPhrase::sym.
enum FmtSym : int {
    FS_DIGIT = 0,    // "9": a G digit
    FS_ZDIGIT = 1,   // "Z": a G digit without zeros at either end
    FS_OVER = 2,     // "*": fills a field that is too narrow
    FS_POINT = 3,    // "."
    FS_SEP = 4,      // ",": thousands separator
    FS_BEYOND = 5,   // "_": a digit beyond the precision
    FS_ZERO = 6,     // "0": zero fill
    FS_BLANK = 7,    // " ": a G blank
};

// One entry of the O table: a value and the text written in its place.
struct FmtOEntry {
    Decimal128 value;
    FmtText text;
};

struct FmtPhrase {
    int32_t repeat;
    uint32_t qual;       // FQ_ flags
    uint32_t decos;      // 1 << FD_ for each decorator given
    char32_t code;       // "A" "E" "F" "G" "I" "T" "X", or 0 for a text phrase
    int32_t w, d, k;
    FmtText text;        // a text phrase's text or the G pattern
    FmtText deco[6];
    char32_t sym[8];
    // The decorator texts that are not in the format string (dyadic ⍕'s),
    // used when a FmtText's offset is negative: -1 - index into this.
    const char32_t* ownspec;
    int32_t gpos, gneg;        // I and F: digit positions for non-negative and negative numbers
    int32_t spos, sneg;        // E: spare width for non-negative and negative numbers
    int32_t gpre, gsuf, gdig;  // G: the pattern's prefix, suffix and digit positions
    int32_t prec;              // significant digits of the column being formatted
};

extern FmtPhrase fmtph;
// The format string as 4-byte characters (a native copy: it never moves).
extern const char32_t* fmtspec;
extern int32_t fmtspeclen;
// The O table of the current phrase.
extern FmtOEntry* fmtotab;
extern int32_t fmtocount;

// The characters of a text.
inline const char32_t* fmttext(const FmtText& t) { return t.at >= 0 ? fmtspec + t.at : fmtph.ownspec - 1 - t.at; }

// An element on its way into a field: kind 0 a 64-bit integer, 1 a float64,
// 2 a decimal, 3 a character.
struct FmtValue {
    int32_t kind;
    union {
        int64_t i;
        double d;
        Decimal128 dec;
        char32_t c;
    };
};

// The phrase state back to its defaults (the O table emptied).
void fmt_clear();
// The layout values of an E, F, G or I phrase; FORMAT ERROR for E with d of 0
// or not less than w - 1.
void fmt_layout();
// Significant digits for an item of element type t: 16 for complex, else 16
// or 34 by ⎕FR.
int32_t fmt_precision(uint32_t t);
// Exactly n digits of v (n at most 34) rounded half up at a fraction digits
// (10000: no limit) on its shortest digits; NUL-terminated in buf (36 bytes).
void fmt_digits(const FmtValue* v, int32_t n, int32_t a, int32_t* decpt, int32_t* sign, char* buf);
// ⎕FMT with a left argument: the argument registers to the result register.
void fmt_dyadic();
// ⍕ with a numeric left argument.
void fmtwidth();
// One value as ⍕ with the pair w d writes it (d above 0: decimals, 0: an
// integer, below 0: -d digits in E form), prec significant digits, into the
// w characters at out.
void fmt_pairtext(const FmtValue* v, int32_t w, int32_t d, int32_t prec, char32_t* out);
// The element as a decimal (the O table and the scale work on decimals).
Decimal128 fmt_asdec(const FmtValue* v);
// Read every element of the simple array in slot (or nested array of simple
// scalars) in its own kind: characters, 64-bit integers, float64 (complex
// items too: DOMAIN ERROR for an imaginary part) or decimals.
void fmt_readitem(W* slot);
// The values fmt_readitem read (valid until its next call).
FmtValue* fmt_values();
// Write v into the field of w characters at out by the phrase's code.
void fmt_field(char32_t* out, const FmtValue* v);
