// The performance monitor: while it is on, applications of primitives,
// system functions, idioms, operators and auxiliary-processor functions are timed per
// token, operand codes and the element types, ranks and size classes of
// their arguments; switching it off writes the counts and times as a
// comma-separated text file.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// On while a run has a file to be written; the callers' one branch.
extern bool monactive;

// Token codes of the monitor's own rows and of the calls it times.
enum : int32_t {
    MON_INDEX = 435, MON_REACHINDEX = 436, MON_INDEXASSIGN = 437, MON_SELECTASSIGN = 438, MON_APCALL = 439,
    MON_NACALL = 440, MON_STRAND = 441, MON_OTHER = 512
};
// The interpreter's own activities that are timed as categories: the scan
// of a parenthesised left side for a selective assignment, a traditional
// function's start (header, locals, frame) and a control-structure keyword.
enum : int { MONCAT_SELPRESCAN = 4, MONCAT_TRADFN = 5, MONCAT_CONTROL = 15 };
// The kind-word flag (beside the SRF_ flags of structural/selassi.h) of a
// selection reference made for a selective assignment, (f A)←V, which the
// monitor counts apart from an indexed one.
constexpr uint32_t SRF_SELECTIVE = 0x100;

// Switch: name null ends a run without starting one (and forgets the
// previous name: the result is null); "" ends one; any other name ends the
// run in progress and starts one into that file (created empty at once:
// FILE NAME ERROR when it cannot be, the state unchanged; LIMIT ERROR for
// more than 259 characters).  Ending a run writes its report.  The result
// is the file name of the run that ended ("" when none).
const char16_t* monswitch(const char16_t* name);

// Start timing one operation: its left and right values (0 for none),
// token and operand function codes; the id to stop it with.
uint32_t monstart(W left, int32_t lfn, int32_t token, int32_t rfn, W right);
// Start timing one of the interpreter's own activities (0-15).
uint32_t moncategory(int index);
// Stop: only the latest start is timed; an older id stops nothing.
void monstop(uint32_t id);

// An operator's application, which its operands' calls may leave through
// the run loop: timed from its start to its completion as a whole, its
// operands' operations included, while the operations inside get rows of
// their own as usual (operators nest).  The completion is the stop with the
// same token at the same depth of the state indicator; an operator left by
// an error is forgotten.
void monopstart(W left, int32_t lfn, int32_t token, int32_t rfn, W right);
void monopstop(int32_t token);

void perfmon_init();
