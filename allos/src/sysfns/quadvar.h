// The system variables: where each value lives, its checks, its default.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

enum SysVarIndex : int {
    SV_QCT = 0, SV_QDIV = 1, SV_QIO = 2, SV_QLX = 3, SV_QPP = 4, SV_QPW = 5, SV_QRL = 6,
    SV_QRTL = 7, SV_QTRAP = 8, SV_QSM = 9, SV_QWSID = 10, SV_QUAD = 11, SV_QUOTEQUAD = 12,
    SV_QSE = 13, SV_NONE = 14, SV_QML = 15, SV_QPATH = 16, SV_QWX = 17, SV_QUSING = 18,
    SV_QAVU = 19, SV_QTNAME = 20, SV_QFR = 21, SV_QDCT = 22, SV_QDMX = 23, SV_WSDCT = 24,
    SV_WSFR = 25,
};
constexpr int NSYSVARINDEX = 26;

// Check the right-argument register's value and store it as variable i (an
// empty register resets it).  11 (⎕←) and 12 (⍞←) are passed on to quadvarset.
void quadvarassign(int i);
// The variable's value slot; SYNTAX ERROR for 11 and 12; null for 14, and
// for ⎕TNAME and ⎕DMX (the running thread's) when there is no thread system.
W* quadvarslot(int i);
// The same, null instead of an error.
W* quadvarslot_try(int i);
// The slot for writing: a namespace-scoped variable's vector is first made the
// namespace's own (which allocates).
W* quadvarslot_write(int i);
// The current value with one more reference (the caller's), 0 when none;
// ⎕TRAP, ⎕WSID, ⎕AVU and ⎕DMX as their owners present them.
W quadvarget(int i);
// 0 session-wide, 1 workspace-wide, 2 namespace-scoped.
int quadvarscope(int i);
// ⎕WSID's text as read (the extension dropped when it is a workspace one),
// with a reference for the caller.
W quadwsidget();
// Reset variable i to its default (the clear workspace's hook).
void sysvarreset(int i);
// After a workspace is loaded: reset ⎕PW, ⎕PATH and ⎕SE, and every
// workspace-wide variable that the image left empty.
void sysvarloadreset();
// Install the reset hook of the clear workspace, the slots that the names of
// system variables use, and the steps of ⎕TRAP and ⎕AVU.
void sysvarinit();

// Whether a loaded system-variable record of state entry `entry` (5 the
// workspace's, 6 a space's; anything but a nested array is for other checks)
// holds, for every variable kept there whose assignment checks its values,
// nothing or a value such an assignment could have left: the running code
// reads them unchecked.
bool sysvarrecord_sound(int entry, W record);
// The current value of an integer variable (⎕IO, ⎕PP, ⎕PW ...), or def.
int32_t sysvarint(int i, int32_t def);
// The screen manager's check of a value for ⎕SM (in the right register): the
// value to store, with one reference.
extern W* (*smassign_hook)();
