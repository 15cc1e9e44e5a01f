// Weak references: numbers that name namespaces without keeping them alive.
//
// The list is one record in state entry 55: word 4 its capacity N, then
// three columns of N words: the namespaces (references the collector does
// not count), flag words (WR_INUSE, WR_PINNED) and a 32-bit value per entry.
// A number is an entry's index plus 1.  A namespace that may be named by an
// entry carries the flag NSF_WEAK; its release clears the entries.
#pragma once

#include "memory/pocket.h"

constexpr int SE_WEAKREFS = 55;
constexpr uint32_t TAG_WEAKLIST = 0x5A75;   // the list record's kind word
constexpr W WR_INUSE = 1, WR_PINNED = 2;

// A new number for the namespace (or namespace reference) in slot; DOMAIN
// ERROR for any other value.
W weakref_new(W* slot);
// The number of the namespace's pinned entry, made (pinned) when it has
// none; 0 for an empty slot.
W weakref_pin(W* slot);
// The namespace of number n, or null when it has gone; DOMAIN ERROR for a
// number outside the list.
W* weakref_get(W n);
// Clear entry n: its namespace, or null (also for a number outside the list).
W* weakref_drop(W n);
// Clear every pinned entry; a namespace no entry names any more loses NSF_WEAK.
void weakref_sweep();
// Clear every entry that names ns.
void weakref_forget(W* ns);
// Whether p points into the list record.
bool weakref_inlist(const W* p);
// The list in the result register: one vector per entry of its index (from
// 0), flag word, value and namespace (⍬ once cleared); an empty vector of
// prototype ⎕NULL when there is no list.
void weakref_list();
// Drop the list and the weak mark of every namespace in the heap.
void weakref_release();
// Install the namespace release's hook.
void weakref_init();
