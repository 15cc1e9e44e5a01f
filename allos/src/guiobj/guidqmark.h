// Which objects take input while ⎕DQ waits: the objects a wait names and
// everything below them take part (the ⎕DQ bit of their records); the other
// forms are disabled, so that a ⎕DQ on one dialog makes it modal, and get
// their Active state back when the wait ends.  The system dialogs that a wait
// names (MsgBox, FileBox, BrowseBox) run modally at its start.
#pragma once

#include <cstdint>

#include "guiobj/guitable.h"
#include "memory/pocket.h"

// The ⎕DQ bit of a record's flags: the object takes part in the current ⎕DQ
// (a Timer always does).
constexpr uint32_t GF_DQ = GF_SYSTEM;

// Whether frame f is a ⎕DQ's wait (it names the objects it waits on).
bool gui_isdqwait(W* f);
// The innermost wait at or below frame f (null when none).
W* gui_dqframe(W* f);
// Set up the running thread's objects for the innermost wait: mark those
// that take part, disable the windows of the others, run the dialogs it
// waits on; with refocus, then put the focus window on top.
void gui_dqapply(bool refocus);
// At the end of a wait (its frame gone): marks and windows as the enclosing
// wait asks, or, with none left, every form and timer taking part again and
// every window enabled as its Active property says.
void gui_dqrestore();
// Object n no longer holds any wait of the running thread (its dialog ran).
void gui_dqforget(int32_t n);
// Object n's ⎕DQ bit, and its descendants' and their live queued records'
// deliver flags, set to flag's low bit (the records of window objects keep
// theirs); for the Root its own bit only.  Always 1.
int gui_setenabled_tree(int32_t n, int flag);
// 1 when object n is the Session object or lies below it; 0 for any other
// object, and for a number that names none.
int gui_inse(int32_t n);
