// The system-name table and its lookups: from a name (as the scanner and the
// line display meet it) to its code and kind, and from a code and kind back
// to the name.
#pragma once

#include <cstdint>

// One row, 16 bytes; a lookup record has the same layout.
struct SysNameRow {
    const char16_t* name;   // upper case, without the quad, 0-ended
    uint32_t code;          // low byte: the number; next byte: the SNF_ flags
    uint32_t kind;          // SNK_
};
static_assert(sizeof(SysNameRow) == 16);

enum SysNameKind : uint32_t {
    SNK_FN = 0,        // system function: number b, function code 239 - b
    SNK_VAR = 1,       // system variable: the variable number (0 ⎕CT ... 23 ⎕DMX)
    SNK_NILADIC = 2,   // niladic system name: 16 to 53
    SNK_OP = 3,        // system operator: b, operator code 240 + b
};

// Flag bits of a row's code.
constexpr uint32_t SNF_AVAILABLE = 0x100;   // the scanner accepts the name
constexpr uint32_t SNF_COMPLETE = 0x200;    // offered by name completion
constexpr uint32_t SNF_HELP = 0x400;        // has a help page

constexpr int NSYSNAMES = 170;
// The rows in their fixed order: 110 functions, 23 variables, 33 niladic
// names, 4 operators.
extern const SysNameRow sysnametable[NSYSNAMES];

// Row numbers sorted by name (16-bit units, a prefix first), and by the low
// byte of the code (unsigned), then by kind.
extern uint8_t sysname_byname[NSYSNAMES];
extern uint8_t sysname_bycode[NSYSNAMES];

// Build both views once.
void sysnameinit();
// With rec->name set: find that exact name; otherwise find the row of
// rec->code's low byte and rec->kind.  1 with the row copied over rec (a
// search by name keeps the caller's name pointer), or 0.
int sysnamelookup(SysNameRow* rec);
// The quad followed by the name of the row of (code, kind), 0-ended, in a
// static buffer; empty when there is no such row.
const char16_t* sysname_fromcode(uint32_t code, uint32_t kind);
