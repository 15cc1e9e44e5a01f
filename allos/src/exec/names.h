// Names in the executor: the symbol cache of the line being run, the
// resolution of a name by its class, the namespace path (⎕PATH) and member
// access (ns.name, #.a.b).
#pragma once

#include "exec/parse.h"
#include "exec/token.h"
#include "memory/pocket.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

struct ProtectedLocal;

// Entry k of the line's symbol vector, re-bound to the current namespace
// when the line was bound in another one.
W* symrebind(W k);
// Whether a line's node stands for its name in the current namespace as it is.
inline bool symhere(W* node) {
    W* ns = curns();
    return !ns || !(kindword(node) & SYMK_OWNED) || node[SYM_OWNER] == ns[NS_SELF];
}
inline W* symslot(W k) {
    W v = symvecreg();
    if (isref(v) && k < W(symveccount(P(v)))) {
        W* node = P(P(v)[3 + k]);
        if (symhere(node)) return node;
    }
    return symrebind(k);
}

// A name the running code localised (marked while shadowed) is its own,
// even while it has no value: the object's members are not asked for it.
inline bool ownlocal(W* node) { return kindword(node) & SYMK_LINKATTR; }

// Resolve a name token (symbol index k, its code byte at offset at): a value
// arrives in the result register, a function becomes the item.
// Whether the token ending at p can be the target of a modified assignment.
bool targetat(const uint8_t* p);
// Inside the parentheses of (A B)←, where every name is a target.
bool intargetlist();
// Whether the name of *node, read left of a target of an assignment, reads
// as a function or operator (a method of the current object and a function
// on ⎕PATH among them), which ends the list of targets.  *node is kept up
// to date: the lookups allocate.
bool endstargets(W** node);
void nameref(W k, W at);

// The member access whose end marker (29) is at p.  A segment in parentheses
// or brackets is left to the token reader, which calls memberresume when
// membersegmentread says the segment has been read.
void memberref(uint8_t* p);
// The offset of the byte before the member chain whose end marker is at at.
W memberchainstart(W at);
// The variable's symbol node (a new reference) that the chain whose end
// marker is at at names as the target of a selective assignment ((2↑ns.v)←x):
// each segment before the last a name, # or ## that holds one namespace, the
// last a name.  SYNTAX ERROR otherwise: over an array of namespaces or a
// segment in parentheses the selection would store into one variable only.
W membertargetnode(W at);
// A segment in parentheses or brackets is read by the token reader: the
// registers are parked and a marker frame records where the segment starts;
// the reader comes back to memberresume there.  The test runs after every
// token, so it is inline.
constexpr uint32_t TAG_MEMBERSEG = frametag(FC_MARKER, MK_SPACEMARK);
enum : int { MS_END = 5, MS_SEG = 6, MS_STOP = 7, MS_TARGET = 8 };
inline bool membersegmentread() {
    W* f = sitop();
    return f && ptag(f) == TAG_MEMBERSEG && readpos() - linebase() == f[MS_STOP];
}
void memberresume();
// Row 81 of the operator table: a segment in parentheses has been read in one
// namespace of an array of them; the distributed reading goes on with the
// next segment or namespace, or delivers what every namespace gave.
[[noreturn]] void opdistdot(int resume, W code);
// A system variable reached through a member access has been assigned: the
// namespace kept current for it is left.
void membertargetdone();

// The node of the first function or operator of node's name in a namespace
// that ⎕PATH names (the item ↑ searches the parents of the current
// namespace, any other item is a qualified namespace name), or null.
W* pathfind(W* node);

// The value of # or ## (a new reference).
W nsvalue(bool parent);
// A name's function value with a reference: a dfn held in a function value
// is the dfn itself.
W fnof(W v);

// The node a qualified name (#.a.b, ##.x, a.b) of 2-byte text reaches from
// the current namespace, which is current again afterwards; null when a part
// is missing or is not a namespace.
W* nslookup16(const char16_t* text, UW length);

// A bracket pending right of the name being read (A[I;J...]), as a member
// whose accessor takes the indexes meets it: its index items (0 for an
// elided axis) taken into the protected locals ix (room for 15), the
// bracket's frames removed and the registers of its outside back; their
// number, 0 (nothing changed) when no bracket is pending.
int bracketitems(ProtectedLocal* ix);
// The function pending outside that bracket (the arrow of A[I]←V; none
// for (A[I])←V, where the bracket is inside the parentheses), or 0 when no
// bracket is pending.
W bracketoutside();

// The frame of a segment read in each namespace of an array of them (the
// distributed dot's frame).
constexpr uint32_t MK_DISTSEG = 81;
// The prototype of the empty array that frame, on top, reads is made (the
// value, taken): the chain is read in it, or SYNTAX ERROR when it is no
// namespace.
void distprotomade(W made);
// That frame is on top: what is read now is one namespace's of the array.
inline bool distpending() {
    W* f = sitop();
    return f && ptag(f) == frametag(FC_MARKER, MK_DISTSEG);
}
