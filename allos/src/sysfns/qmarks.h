// ⎕STOP ⎕TRACE ⎕MONITOR ⎕LOCK ⎕REFS, and the removal of every line mark.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// What cleartsm removed: trace, stop and monitor bits, monitor tables.
struct TsmCounts {
    int32_t trace, stop, monitor, tables;
};

// Clear every stop, trace and monitor mark of the workspace in one walk of
// its heap, and release every monitor table.
TsmCounts cleartsm();
// The development windows' line marks are cleared with them and counted in
// (nothing without a development environment).
extern void (*cleartsm_windows)(TsmCounts* counts);

// Before a save: when 2400⌶ has asked for it, every mark goes; say, when
// given, reports the trace, stop and monitor bits removed.
void bits_cleared(void (*say)(const char*));

// The lock code of a traditional function: bit 0 its source may not be
// shown, bit 1 it may not be suspended.
int fnlock(W* fn);

// A function's line marks in the editor's line-flag bits.
constexpr int32_t FNF_TRACE = 0x20, FNF_STOP = 0x40, FNF_MONITOR = 0x80;
// The marks of each line of the function named by the symbol node held in
// *node, as an int32 vector; null when its marks cannot be read (not a
// function, or locked).
W* fnflags_get(W* node);
// Whether those marks can be read and set.
bool fnflags_markable(W* node);
// Set lines first .. of that function from the int32 vector held in
// *marks (a dfn takes only stops; a function shared with other names is
// copied first; the monitor table is made again when monitored lines change).
void fnflags_set(W* node, W* marks, W first);
// The same for the function value held in *fn itself, as a stack frame runs
// it (a traditional function, or the dfn frame): its marks as an int32
// vector (null when they cannot be read), and one line's marks set in
// place, in the very function the frame runs; a line past its end is left.
W* lineflags_get(W* fn);
void lineflags_setline(W* fn, W line, W marks);

// The names that the function named by node refers to, as ⎕REFS lists
// them: fn(name's node, data) for each until it answers true; true then.
// Nothing for a function that lists only its own name, or none.  Allocates
// nothing.
bool fnrefs_any(W* node, bool (*fn)(W* name, void* data), void* data);

// ⎕MONITOR's handler: the arguments' registers to the result register.
void quadmonitor();

void qmarks_init();
