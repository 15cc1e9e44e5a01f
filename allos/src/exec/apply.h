// Function application: applyfn and the monadic and dyadic handler tables.
//
// The function register holds a FunctionCode: 0-111 a primitive (its glyph's
// token code), 112-227 a system function (239 - the system-name byte), 240-255
// a system operator, 256-318 an idiom, 512 and above a pocket.  A handler
// takes no parameters: it reads the left (dyadic form), right and axis
// registers and leaves its result in the result register.
#pragma once

#include <array>
#include <cstdint>

#include "memory/pocket.h"

constexpr int NHANDLERS = 228;
constexpr W CODE_SYSFIRST = 112;
constexpr W CODE_IDIOMFIRST = 256;
constexpr W CODE_ASSIGN = 58;
constexpr W CODE_BRANCH = 57;
constexpr W CODE_EXECUTE = 47;
constexpr W CODE_BRACKETFN = 98;   // [ pending: an index or an axis

using Handler = void (*)();
// Indexed by code; the monadic array when the left register is empty.
extern std::array<Handler, NHANDLERS> monadic_handlers;
extern std::array<Handler, NHANDLERS> dyadic_handlers;

// Install the handler of a code (the owners of system functions and
// primitives do this once at start-up).
void sethandler(int code, Handler monadic, Handler dyadic);

// A primitive or system function code applied to the argument registers
// through its row: dyadic when the left register holds a value.
void handler(W code);

// Apply the function register to the argument registers.  The result is left
// in the result register; function and argument registers end empty.
// APPLY_FILLS in argflag: the caller (the executor, compiled code, an
// operator applying its operand) takes a return through the executor (state
// 8) there, as from a defined function, so the constructors of the fills of
// a primitive's result run through the executor too.
constexpr int APPLY_FILLS = 2;
// APPLY_FILLSLEFT: those fills are left for the caller (fillpending set),
// which makes them once it has set up its own return through the executor.
constexpr int APPLY_FILLSLEFT = 4;
void applyfn(int argflag);
// Run a defined, direct or auxiliary-processor function (never returns).
[[noreturn]] void callfn();

// Handlers and stubs.
[[noreturn]] void nonce_handler();
[[noreturn]] void needleft();       // SYNTAX ERROR: the function requires a left argument
[[noreturn]] void noleft();         // SYNTAX ERROR: the function does not take a left argument
void assignfn();                    // dyadic ←: a name target
// (A B C)←V: the targets in the left register can take the value in the
// right (SYNTAX, RANK or LENGTH ERROR otherwise).
void strandcheck();
// Item i of (A B C)←V's value in the right register, to *slot (a new reference).
void strandvalue(W* slot, UW i);
// The name node of (A B C)←V takes the value in *item (its reference moves):
// a field its value, an external variable its file, any other name its value.
void strandname(W* node, W* item);
// An assignment's value in the result register, when something takes it.
void assignedvalue();
[[noreturn]] void bracketaxis();    // monadic [: f[k] as a function with an axis

// DOMAIN ERROR when the slot holds a namespace and the function register's
// code does not take one in this position (0x1 monadic right, 0x2 left, 0x4
// dyadic right).
void nsargcheck(W* slot, int bit);
// A namespace reference, or a namespace that is not an object representation:
// a value that the functions taking namespaces accept as an argument.
bool isnsvalue(W v);
// A function: a code, or a defined, derived, external or dfn pocket; anything
// else an operand slot holds is an array.
bool isfunctionvalue(W v);
// The namespace-argument mask of a code (0 for pockets and unknown codes).
int nsargmask(W code);

// Install the executor's services into the array cursors.
void apply_init();
