// Triggers: functions that run after a watched variable or field has been
// assigned.
//
// A namespace with triggers holds its trigger table as the value of the
// hidden name " TRIGGER" (class 14; the leading blank keeps APL names off
// it), and its tree header carries the watch bit, which every node made in
// the tree inherits, so an assignment tests one bit of the node.  The table
// is a nested vector of pairs: a trigger function and the names it watches
// (a nested vector of character vectors, one character vector, or "*" for
// every name).  A pair watches while its function is still defined (held
// by something besides the table); the watch ends with the last such pair.
//
// A field with triggers holds them in its record's trigger list; assigning
// it queues a record with its old and new values.
//
// An assignment to a watched name queues a record; the records run at the
// executor's next safe point, newest first, each in the namespace of its
// name, through a nested run of the executor.  A trigger function that takes
// an argument gets a namespace TriggerArguments (Name, NewValue, OldValue for
// a field, and Indexers for an indexed assignment, in the index origin of
// the code that assigned).
#pragma once

#include "memory/pocket.h"

// The state entry that holds the pending records, newest first.
constexpr int SE_TRIGGERS = 57;

// Enter " TRIGGER" in the current tree with the table in slot as its value
// (replacing an older one) and set the tree's watch bit.
void trig_watch(W* slot);
// Add to the current tree's table the pair of the function in fn and the
// names in names, and watch it.
void trig_add(W* fn, W* names);
// The trigger table of the tree with this header, or null.  A table that
// only the hidden name still holds is dropped with the name and the watch
// bits.
W* trig_find(W* header);
// Queue the trigger of the node in slot, just assigned (the trigger sees
// the node's value when it runs); for an indexed or selective assignment,
// indexers is a slot with the positions it stored (1-based ravel positions,
// 0 where nothing was stored; for a pick, a nested vector of such paths).
// Nothing while triggers are off for the running thread, nor for the field
// initialiser's result name.
void trig_queuename(W* slot, W* indexers = nullptr);
// The positions in slot as Indexers shows them: the stored positions in
// index origin origin, the 0s dropped, each path of a pick alike.  Error 99
// for what is not an array of positions.
void trig_indexers(W* slot, int origin);
// Queue the triggers of the field whose record is in slot field, about to
// take the value in value (its value until then in old, or 0); indexers as
// for a name.  Nothing while triggers are off, nor for the field whose
// trigger is running.
void trig_queuefield(W* field, W* old, W* value, W* indexers = nullptr);
// Run the pending records, newest first (always, with now; else not while
// triggers are off).  When any ran and state is a thread state between
// lines (15) or statements (16), the executor goes on there afresh, since
// the heap has moved under the safe point's caller.
void trig_runpending(W state, bool now);
// I-beam 2007: ⍵ 1 turns triggers off for the running thread, 0 on; the
// previous setting.
void ibeam2007(int32_t);

// I-beam 2008: runs at once the triggers of the names in ⍵ (a name, or a
// vector of names) of the current namespace, as if each had been assigned
// its value; 1 for each name that has triggers, 0 for the others.
void ibeam2008(int32_t);

// The safe point's test: pending records run.
inline void trig_safepoint(W state) {
    if (isref(stateentry(SE_TRIGGERS))) trig_runpending(state, false);
}
