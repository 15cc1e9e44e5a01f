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

void qmarks_init();
