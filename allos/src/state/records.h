// Small tagged records and the link records attached to objects.
//
// The records have the generic frame layout (word 3 a link, word 4 the
// number n of reference slots, n references from word 5, plain words after
// them): a four-slot record, a record of m reference pairs, a three-slot
// record that a chain can share, and the link record {object, a, b} that a
// function record (word 11), a dfn record (word 19) or a namespace (word 6 of
// its class record, word 10) holds in its link slot.  A function record whose
// kind word has KW_ATTACHED set carries one more reference, its attachment,
// in word 8.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr uint32_t TAG_FOURSLOT = 0x5BC5, TAG_PAIRS = 0x53B5, TAG_TRIPLE = 0x5405, TAG_LINK = 0x5575;
constexpr uint32_t KW_ATTACHED = 0x4000000;
// Words of a link record after the object (word 5): two plain values.
enum : int { LR_OBJECT = 5, LR_A = 6, LR_B = 7 };

// New records, count 1, word 3 zero, every slot zero (the caller sets word 9
// of a four-slot record).
W* si_newtag();
W* si_newpairs(W m);
W* newtriple();

// The record among the three-slot records chained through word 3 from *list
// whose slots match r's (by ≡; empty slots match empty ones); when there is
// none, r goes first in the chain with one more reference.  Returns the
// record found or r.  *list is a word that compaction updates (a root word,
// a protected local).
W* tripleintern(W* list, W* r);

// The shared empty three-slot record of the attachment S of the flagged
// function record that symbol node holds: the first of the chain in S's word
// 6, made and chained there when the chain is empty (the chain holds its
// reference).  Null when the node's value has no attachment pocket.
W* sharedtriple(W* node);

// Conversions of records saved in older layouts, run once after a load.
// convwrap: a function record r whose attachment S holds a pair record in
// its word 6 gets it wrapped: a three-slot record takes S's words 5 and 6,
// S's word 5 is cleared, its word 6 becomes the new record and its word 7 is
// released.  convnslink: a namespace whose class record holds a nested array
// in its link slot gets a link record for that array (values 0 and 0) there.
void convwrap(W* r);
void convnslink(W* ns);

// The address of the attachment word of the function record that symbol node
// holds (its value, or for a system name the system variable's value), when
// that record is flagged KW_ATTACHED; null otherwise.
W* symsysvalptr(W* node);
// The attachment (borrowed), or 0; setting releases the old one and stores
// the reference of slot with one more reference.  Nothing when the node's
// value has no attachment word.
W attachget(W* node);
void attachset(W* node, W* slot);

// The link slot of obj (a function record, a dfn record or a namespace with
// a class record), or null.
W* linkslot(W* obj);
bool linkpresent(W* obj);
void linkclear(W* obj);
// to's link slot takes from's link record (one more reference; to's old one
// is released).  For a dfn record, so do the records of the same code that
// run on any thread's state indicator.
void linkcopy(W* from, W* to);
// After a workspace of an older layout is loaded: the vector that each link
// record holds lets go of the item that older layouts cached in its word 5.
void linkobjclear();
// A new link record {the object in slot (one more reference), a, b}; slot is
// a word the heap's compaction updates (a register slot, a protected local).
W* newlink(W* slot, W a, W b);
// Attach newlink(slot, a, b) to the value of symbol node (for a system name,
// of the system variable); released again when the value has no link slot.
void linkset(W* node, W* slot, W a, W b);

// A vector of at least 5 items: items 4 and 5 as integers into *first and
// *last, and 1; 0 (outputs untouched) for a shorter one.
int linkitems(W* v, int32_t* first, int32_t* last);
// When vector v has more than 3 items, its item 3 becomes the object in slot
// (one more reference, the old item released); the slot's own reference is
// released in any case and the slot ends empty.
void linkvalset(W* v, W* slot);
