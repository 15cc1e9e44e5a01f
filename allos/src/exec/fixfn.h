// Fixing: the scanned lines of a definition into a defined function, its
// code pocket behind a line table, its structures resolved; and the layout
// of the function and code pockets that the executor, the state indicator
// and the renderings read.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/stack.h"

// ---- the code pocket (kind 14) ----------------------------------------------------------------
// Kind word: the line count in bits 4-15, an indentation byte before each
// line with bit 16, the token format (3) in bits 17-18, bit 24 when a line
// carries a stop.  From byte 24 one
// 4-byte entry per line (line 0 the header): marks in bits 0-3 (LM_ in
// stack.h; LM_EMPTY for a declaration line), the label code in bits 4-15
// (its high four bits first), the offset of the line's last token byte in
// bits 16-31.  The lines' tokens follow, each opened by the line-start byte.
constexpr uint32_t CPK_INDENT = 1u << 16;
constexpr uint32_t CPK_FORMAT = 3u << 17;
constexpr uint32_t CPK_STOPS = 1u << 24;   // a line carries a stop: the dfns written in the lines stop too
constexpr W CODEMAXBYTES = 65535;   // every position fits a 16-bit link
constexpr int MAXLINES = 4095;

inline uint32_t linelast(W* code, uint32_t i) { return lineentry(code, i) >> 16; }
inline uint32_t linelabelcode(W* code, uint32_t i) {
    uint32_t e = lineentry(code, i);
    return (e >> 4 & 0xF) << 8 | (e >> 8 & 0xFF);
}
// Offset of line i's line-start byte.
inline uint32_t linefirst(W* code, uint32_t i) {
    uint32_t indent = (kindword(code) & CPK_INDENT) ? 1 : 0;
    return (i == 0 ? 24 + 4 * codelines(code) : linelast(code, i - 1) + 1) + indent;
}

// A label (or the function's name in line 0) as a 12-bit code: symbol index
// k is k + 112 up to 3983, else 4095 - k; 0 is no label.
constexpr uint32_t labelcode(W k) { return k + 112 <= 4095 ? uint32_t(k + 112) : uint32_t(4095 - k); }
constexpr W labelindex(uint32_t c) { return c >= 112 ? W(c) - 112 : 4095 - W(c); }

// ---- the function pocket (kind 3, 12 words) ----------------------------------------------------
// Kind word: the header flags' low 16 bits in bits 4-19 (HF_ in
// exec/tokenise.h), locked against display with bit 20 (FNK_LOCKED), the
// state that a re-fix carries over in bits 22-23, bit 27 when the function
// was found not to run natively (FPK_NOTNATIVE), layout version 4 in bits
// 28-31; words 6 and 7 are present with bit 21, word 8 with bit 26.
// Word 5 holds the attribute record of a class's member function.
enum : int { FP_ATTR = 5, FP_USER = 6, FP_FIXTIME = 7, FP_DECLS = 8, FNPOCKETWORDS = 12 };
constexpr uint32_t FPK_STATE = 3u << 22;
constexpr uint32_t FPK_HASUSER = 1u << 21;
constexpr uint32_t FPK_HASDECLS = 1u << 26;
// Known only in this process, never saved, and outside the bits a match
// compares, so that a call leaves no trace on the function's value
// (exec/scalardfn.h).
constexpr uint32_t FPK_NOTNATIVE = 1u << 27;
constexpr uint32_t FPK_VERSION = 4u << 28;
inline uint32_t fnhdrflags(W* fn) { return (kindword(fn) >> 4) & 0xFFFF; }
inline W* fncode(W* fn) { return P(fn[FP_CODE]); }

// A function pocket loses its native-run mark; p itself, as a heap walk
// takes it (a save and a load walk the heap with it).
W* fn_dropnative(W* p);

// ---- fixing ------------------------------------------------------------------------------------
// Fix the definition whose scanned lines (header first) are the items of the
// nested vector in lines, with the symbol vector of their scan in root word
// 36 (its name markers still in place).  keepindent keeps each line's
// leading-blank count.  -1 with the new function in the result register (a
// function pocket, or a dfn record for a definition name←{...}); 0
// when it cannot be fixed (no lines or more than 4095, no valid header, code
// above 65535 bytes, a dfn whose braces do not close); a line number j when
// declaration line j fails its check.
int fixfn(int keepindent, W* lines);

// Set by fixfn when two lines carry the same label.
extern bool fix_duplabel;

// The localisation template of a traditional function: a localisation frame
// whose entries are {symbol node, label value, binding kind (BK_ of
// state/localise.h)} for each name a call shadows: the names of its
// declaration lines and the header's locals, its labels with their line
// numbers, then the result, operands and arguments.
W* fn_linetable(W* fn);
