// Names in the executor: the symbol cache of the line being run, the
// resolution of a name by its class, the namespace path (⎕PATH) and member
// access (ns.name, #.a.b).
#pragma once

#include "memory/pocket.h"

// Entry k of the line's symbol vector, re-bound to the current namespace
// when the line was bound in another one.
W* symslot(W k);

// Resolve a name token (symbol index k, its code byte at offset at): a value
// arrives in the result register, a function becomes the item.
void nameref(W k, W at);

// The member access whose end marker (29) is at p.  A segment in parentheses
// or brackets is left to the token reader, which calls memberresume when
// membersegmentread says the segment has been read.
void memberref(uint8_t* p);
bool membersegmentread();
void memberresume();
// Row 81 of the operator table: a segment in parentheses has been read in one
// namespace of an array of them; the distributed reading goes on with the
// next segment or namespace, or delivers what every namespace gave.
void opdistdot(int resume, W code);
// A system variable reached through a member access has been assigned: the
// namespace kept current for it is left.
void membertargetdone();

// The value of # or ## (a new reference).
W nsvalue(bool parent);

// The node a qualified name (#.a.b, ##.x, a.b) of 2-byte text reaches from
// the current namespace, which is current again afterwards; null when a part
// is missing or is not a namespace.
W* nslookup16(const char16_t* text, UW length);
