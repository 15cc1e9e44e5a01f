// ⎕STOP ⎕TRACE ⎕MONITOR ⎕LOCK ⎕REFS, and the removal of every line mark.
#pragma once

#include <cstdint>

// What cleartsm removed: trace, stop and monitor bits, monitor tables.
struct TsmCounts {
    int32_t trace, stop, monitor, tables;
};

// Clear every stop, trace and monitor mark of the workspace in one walk of
// its heap, and release every monitor table.
TsmCounts cleartsm();

void qmarks_init();
