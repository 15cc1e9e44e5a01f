// Niladic system names (⎕A, ⎕TS, ⎕OFF ...): one dispatcher by the name's code.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr int QC_BASE = 50;   // the code of ⎕BASE

// Evaluate the niladic name with code 16 to 53; the value is left in the
// result register (⎕OFF and ⎕CLEAR act instead and do not return).
void quadcons(int code);

// Expand the stored ⎕DM (the error location record) into its three-line
// nested form under a recovery point of its own.  On success the expansion
// replaces the record; an error leaves the record as it was.
void dmexpand();

// The local time as a seven-item 32-bit integer vector in the result
// register: year, month, day, hour, minute, second, millisecond.
void localtimevec();

// The bytes still available in the workspace, after a full compaction; a
// multiple of 8.
double wsavail();

// The process's user name as a 16-bit character vector, cached in the root
// area after the first call (empty when it cannot be had).  One reference
// for the caller.
W* username();

// ⎕NULL, with one more reference.
W* quadnull();

// ⎕AI's start-up values: the user number (setting APLNID) and the readings
// of the CPU and elapsed clocks.  Called once at start-up, after the clocks
// are reset.
void ai_start();
// The user number read there.
extern int64_t aiuser;
