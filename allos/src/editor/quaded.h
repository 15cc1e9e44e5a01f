// ⎕ED, which opens editors from APL code (and, called from a running
// traditional function, waits for them to be closed), and ⎕PFKEY, which
// programs the strings that a function key plays into the session and the
// editors, with the playback the key loop takes its codes from.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The ⎕ED frame on the state indicator (kind 5, class 5): word 5 a slot
// holding the names fixed by its editors (a nested vector, or 0), word 6 the
// option bits.
constexpr uint32_t MK_QUADED = 0x45;
constexpr int EDF_NAMES = 5, EDF_OPTIONS = 6;
constexpr W EDO_READONLY = 1, EDO_DISALLOW = 2, EDO_ALLOW = 4;

// The waiting state of ⎕ED, process-wide: the editors opened by waiting ⎕ED
// calls plus one per waiting call, and the names pushed so far.
struct QuadEdState {
    int32_t waiting;
    int32_t results;
    // the count at which the innermost waiting ⎕ED's editors are all closed
    // (the count it began at plus 1); 0 while none waits
    int32_t floor;
};
extern QuadEdState quadedstate;
// A ⎕ED waits for its editors.
inline bool quaded_waits() { return quadedstate.waiting != 0; }

// What ⎕ED asks of the key loop and the editors (joined to them from the
// start); null entries do nothing.
struct QuadEdHooks {
    // Run the key loop until the editors this wait opened are closed: the
    // close of an editor whose edit object carries a wait level lowers
    // quadedstate.waiting by one, down to the level the wait began at plus 1.
    void (*run)();
    // Close the editor windows opened while a ⎕ED waited, quitting them.
    void (*closewaiting)();
};
extern QuadEdHooks quadedhooks;
// The editors' answer to closewaiting: every editor a waiting ⎕ED opened is
// quit and closed, the scan repeated while the old count, halved at each
// pass, is not 0.
void jedit_closewaiting();
// The editors a wait leaves open (QT in one of them, no more input; those
// opened at count floor or above) wait no more: closed later they would
// count off an outer wait's editors.
void jedit_letgowaiting(int32_t floor);

// The handlers, and their installation.
void quaded();
void quadpfkey();
void quaded_init();

// QT in an editor of a waiting ⎕ED: the wait that runs the key loop ends at
// once (back at its recovery point); nothing while no wait runs it.
void quaded_quit();

// An editor left with EP after a successful fix: its name (a character
// vector in slot, taken over) joins the result of the innermost waiting ⎕ED.
void quaded_fixed(W* slot);

// ⎕ED without a left argument on a comma-separated list of names (UTF-16,
// count units; an empty name stands as the empty vector), under its own
// recovery point: false when it signalled an error.
bool ed_fromtext(const char16_t* text, UW count);

// ---- function-key playback -------------------------------------------------------------------
// Mode 1: start playing key (1 when it started; 0 for a key without a
// string or one already in the chain being played); key -1 stops all
// playback.  Mode 0: the next code of the playing key (32 bits; 0 when
// nothing plays any more).
int32_t pfkey_next(int32_t mode, int32_t key);
// The key loop's side of it: the next code played (1, in *code; the no-key
// code is passed over), 0 when nothing plays; and pressing function key n
// (pfkey_next's mode 1).
int32_t pfkey_nextcode(int32_t* code);
int32_t pfkey_start(int32_t key);
// Stop the playback (a limit was met while a string played).
inline void pfkey_stop() { pfkey_next(1, -1); }
// The key being played, -1 none.
int32_t pfkey_playing();
