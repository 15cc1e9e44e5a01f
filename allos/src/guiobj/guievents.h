// Event lists: what an object does with each of its events.  An Event list
// is a chain of EventBinding records (tag 0x50E5, 9 words: word 3 the next
// entry, words 5 and 6 the left argument and the callback, word 7 the event
// number, word 8 the action code with bit 63 set when an event of its
// specification was named and bit 62 when a name carried "on"), in
// ascending event number, at most
// one entry per event; event 0 (All) applies to every event without an entry
// of its own.  While a property list is read the list is built in item 2 of
// the object table; creation and ⎕WS take it over.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Action codes.
enum EventAction : int {
    EA_DEFAULT = 0,    // no entry: the default processing runs at once
    EA_RETURN = 1,     // ⎕DQ ends with the event
    EA_CALL = 100,     // a function is called
    EA_EXECUTE = 101,  // an expression after ⍎ is executed
    EA_SYSOP = 102,    // a system operation
    EA_IGNORE = 103,   // ¯1: discarded
    EA_THREAD = 104,   // a function followed by & runs in a new thread
};
// The bracketed action last refused (empty when none), and its error: the
// property list's error keeps that message rather than the item's position.
extern char16_t evspec_badop[];
[[noreturn]] void evspec_badopfail();
// A system operation's action keeps its row of the session's actions, plus 1, from this bit.
constexpr int EA_ROWSHIFT = 16;
enum EventBindingWord : int { EB_NEXT = 3, EB_LEFT = 5, EB_CALLBACK = 6, EB_EVENT = 7, EB_ACTION = 8 };
constexpr uint64_t EB_BYNAME = 1ull << 63, EB_ON = 1ull << 62;

// Drop the Event list being built.
void evstage_clear();
// Read the value of an Event or AllEvents property (in val: one
// specification or a vector of them) into the list being built, for object
// obj (0 while it is being made).  RANK, LENGTH, DOMAIN or NONCE ERROR for a
// specification that is not one.
void evprop_set(int32_t obj, W* val);
// The entry of an event in a list: its own, else the All entry at the
// list's head; 0 when neither.
W evlist_entry(W list, int event);
// The action of an event in a list (the All entry's when the event has none).
int evlist_find(W list, int event);
// The command identifier of the built-in action bound to the event, 0 when none.
int32_t evlist_sysop(W list, int event);
// How an event of a list is reported: by the entry that serves it, its
// name (with "on" when the entry was given so) when it was named, else its
// number.  A new pocket.
W evident(W list, int event);
// Settle the references of an object's bindings now that it has its
// namespace: an expression's namespace that is the object's own is dropped.
void evlist_fixns(int32_t obj);
// The action of the entry in slot (a relocated word) as ⎕WG shows it: the
// callback's name (with "&" when it runs in a thread), "⍎" and the
// expression, '' for a system operation, or the code.  A new pocket.
W evaction_value(W* entry);
// The value of the Event property of a list, as ⎕WG gives it: one item per
// entry (the event by name or number, the action, the left argument when
// there is one); 0 0 for an empty list.  A new pocket.
W evlist_value(W list);
