// The variant operator f⍠B (also ⎕OPT and ⎕VARIANT): it marks the call of
// the system function f with a frame holding its options, and the function
// asks for them with variantopts, which parses B into (option, value) pairs
// and looks each name up in the function's own table.
#pragma once

#include <cstdint>
#include <string>

#include "memory/pocket.h"

// One row of an option table: an id chosen by the owner (0 is the principal
// option's in a handler call), the name in 4-byte characters and its length.
// A table ends with a row whose name is null.  Names compare exactly.
struct OptionRow {
    int32_t id;
    int64_t length;
    const char32_t* name;
};
constexpr OptionRow optrow(int32_t id, const char32_t* name) {
    return {id, int64_t(std::char_traits<char32_t>::length(name)), name};
}
constexpr OptionRow OPTEND = {0, 0, nullptr};

// Called once per option: the id and a slot holding the value, which the
// handler may read or take over (the slot is released afterwards).
using OptionHandler = void (*)(int32_t id, W* value, void* userdata);

// Operator words 251 (⎕OPT) and 252 (⍠ and ⎕VARIANT).
void variantapply(int resume, W code);

// Hand every option of the variant frames at and below frame (the top of the
// state indicator at the call) to handler, the outermost ⍠ first.  principal
// 1 when a lone value is the function's principal option.
void variantopts(W* frame, const OptionRow* table, int principal, OptionHandler handler, void* userdata);
// One (name value) pair of a nested two-item vector.
void variantpair(W* pair, const OptionRow* table, OptionHandler handler, void* userdata);
// The id of the row named by the character array in slot; DOMAIN ERROR
// "Invalid use of variant: 'name': invalid option" (or "value") when none.
int32_t variantfind(const OptionRow* table, W* name, int isvalue);

// The option tables of the system functions that take options.
extern const OptionRow optquadr[];        // ⎕R and ⎕S
extern const OptionRow optjson[];
extern const OptionRow optcsv[];
extern const OptionRow optcsvifexists[];
extern const OptionRow optxml[];
extern const OptionRow optxmlwhitespace[];
extern const OptionRow optxmlmarkup[];
extern const OptionRow optxmlentity[];
extern const OptionRow optnget[];
extern const OptionRow optnput[];
extern const OptionRow optnputcontent[];
extern const OptionRow optninfo[];
extern const OptionRow optwildcard[];       // ⎕NDELETE and ⎕NEXISTS
extern const OptionRow optncopy[];
extern const OptionRow optnmove[];
extern const OptionRow optnifexists[];      // IfExists of ⎕NCOPY and ⎕NMOVE
extern const OptionRow optncreate[];
extern const OptionRow optncreateifexists[];
extern const OptionRow optfcreate[];
extern const OptionRow optfcopy[];
extern const OptionRow optftie[];           // tying a component file: no principal option
extern const OptionRow optfchk[];
extern const OptionRow optfchkvalues[];
extern const OptionRow opted[];
extern const OptionRow optedvalues[];
extern const OptionRow optnetcall[];        // .NET method calls
