// Compiled code of a defined function or dfn: a vector of 32-bit words that
// the bytecode interpreter runs instead of the tokens.  Word 0 is the format
// version; then come the entries, the function's own first, each a prologue
// of three words (the localised system variables, the slot count, the loop
// slot count) and its instructions.  The vector is kept with the function
// (word 10 of a function pocket, word 18 of a dfn record), so its layout is a
// stored format.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr int32_t BC_VERSION = 19;

// Opcodes (bits 0 to 4 of a word).
enum BcOp : uint32_t {
    BCO_LOCALS = 0, BCO_SLOTS = 1, BCO_USLOTS = 2, BCO_RET = 3, BCO_EVAL = 4, BCO_LOAD = 5, BCO_STORE = 6,
    BCO_OPTOS = 7, BCO_DERV = 8, BCO_STRAND = 9, BCO_VELT = 10, BCO_QUADCONS = 11, BCO_QUADVAR = 12,
    BCO_SETQUADVAR = 13, BCO_JUMPFALSE = 14, BCO_JUMPTRUE = 15, BCO_TAILRECURSE = 16, BCO_TOKOFF = 17,
    BCO_BRACKETINDEX = 18, BCO_ARGUMENT = 19, BCO_JUMP = 20, BCO_DEFINED = 21, BCO_BRANCH = 22,
    BCO_TARGET = 23, BCO_FORIN = 24, BCO_FORCOND = 25, BCO_FORVELT = 26, BCO_ERROR = 27, BCO_WRAP = 28,
    BCO_UNWRAP = 29, BCO_NAMECHECK = 30,
};

// Operand kinds (bits 9 to 12).
enum BcKind : uint32_t {
    BCK_REG = 0, BCK_SYMVAL = 1, BCK_SYMFN = 2, BCK_SYMNILADIC = 3, BCK_SYMOP1 = 4, BCK_SYMOP2 = 5,
    BCK_CODE = 6, BCK_SLOT = 7, BCK_LST = 8, BCK_PARENT = 9, BCK_ROOT = 10, BCK_NAMEDCONST = 11,
    BCK_OPERAND = 12, BCK_RAWLST = 13, BCK_RAWSYM = 14,
};

// Registers (bits 5 to 7, and operand kind 0).
enum BcReg : uint32_t {
    BCR_NONE = 0, BCR_LARG = 1, BCR_RARG = 2, BCR_RSLT = 3, BCR_SCRATCH = 4, BCR_LPFUN = 5, BCR_PFUN = 6,
    BCR_RPFUN = 7,
};

inline uint32_t bc_op(uint32_t w) { return w & 31; }
inline uint32_t bc_reg(uint32_t w) { return w >> 5 & 7; }
inline bool bc_copy(uint32_t w) { return w >> 8 & 1; }
inline uint32_t bc_kind(uint32_t w) { return w >> 9 & 15; }
inline uint32_t bc_index(uint32_t w) { return w >> 13; }
inline uint32_t bc_value(uint32_t w) { return w >> 8; }
// An instruction that names an operand, and one that carries a 24-bit number.
inline uint32_t bc_word(uint32_t op, uint32_t reg, bool copy, uint32_t kind, uint32_t index) {
    return op | reg << 5 | uint32_t(copy) << 8 | kind << 9 | index << 13;
}
inline uint32_t bc_number(uint32_t op, uint32_t value, uint32_t flags = 0) { return op | flags << 5 | value << 8; }
// optos's flags: the kind of dfn it makes (2 a function, 4 and 5 a monadic
// and dyadic operator), and back.
// A register-field bit of wrap: the entry's last slot keeps the variable of
// no name from one wrap to the next (the register is the field's low bits).
constexpr uint32_t BC_WRAPCELL = 4;
// A flag of the slot count's word: the entry's locals live in their names
// (lst operands), where the functions it calls, ⍎ and the name-reading
// system functions see and change them; a traditional function's header
// is bound by name as the tokens' call binds it, a dfn's local at its first
// assignment as the tokens' assignment binds it.
constexpr uint32_t BC_BYNAME = 1;
// A flag of defined: it asks whether the result register holds a value (a
// statement whose value a dfn returns when there is one).
constexpr uint32_t BC_DEFRESULT = 2;
// A flag of eval: the call gives a value when the dfn's caller wants one
// (a statement whose value, or none, the dfn returns).
constexpr uint32_t BC_EVALCALLER = 4;
// namecheck sym[i]: a statement that reads the non-local name i (or a local
// the code keeps in its name) starts with one for each such name, the last
// followed by a tokoff inside the statement.  When the name holds an
// isolate's proxy, or an array holding one, the call goes on from its tokens
// at that statement, where a proxy's value is asked under the request frame.
inline uint32_t bc_optosflags(W kind) { return kind == 4 ? 1 : kind == 5 ? 2 : 0; }
inline W bc_optoskind(uint32_t w) { return (w >> 5 & 3) == 1 ? 4 : (w >> 5 & 3) == 2 ? 5 : 2; }

// The word of a function pocket or dfn record that holds its bytecode, or
// null for anything else.
W* bc_slot(W* fn);
// That word of a function pocket.
constexpr int FP_BYTECODE = 10;
// Drop a function's bytecode and the constants the compiler appended to its
// symbol vector (their count is in bits 16 to 27 of the vector's kind word).
void bc_drop(W* fn);

// The dump of fn's bytecode ("Dump of bytecode", one line a word) as a
// character vector in the result register, its line ends the character at
// index 3 of ⎕AVU; an empty vector when fn has none.
void bc_dump(W* fn);

// Stored code is checked before its first use: every entry's prologue, every
// opcode, register, operand kind and index (slots and loop slots within the
// entry's counts, names and constants within nsyms entries, operands 0 to
// 2), every jump, tail call and branch table within the vector, and every
// token offset below toklen.  False when anything is out of bounds: the
// function then runs from its tokens.
bool bc_verify(const int32_t* code, UW n, UW nsyms, UW toklen);
// Kind-word bit of a vector that passed the check in this process (a loaded
// image's vectors lose it).
constexpr uint32_t KW_BCCHECKED = 0x20000;

// The compile mode: bit 1 compiles functions as they are fixed, 2 dfn
// operators as they are applied, 4 dfns as they are made; 0 none.
extern int bcmode;
// 400⌶: ⍺ absent or 0 sets the mode (the result is the one it replaces); 1
// asks whether each function named in ⍵ has bytecode, 3 drops it (every
// function's for an empty ⍵), 4 dumps it.
void bcbeam(int32_t number);
