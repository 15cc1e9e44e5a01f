// Member lookup: a name undefined in the current symbol table of an
// instance or a class is looked for among the members of its parts and base
// classes, under the visibility rules of public, shared and private members.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The operator word of a derived record that runs its function under a
// class view: {left: the function, or a record binding it to the namespace
// to run in (code 69); right: the class whose part is in force}.
constexpr W CODE_VIEWCALL = 183;

// Markers under which class code called a defined function: a constructor
// run by ⎕NEW, destructors run at the end of a statement, a niladic method
// run where its name was read; also the walk of a member access over an
// array of namespaces.  The return goes to the marker's row of the operator
// table, a niladic function's too.
constexpr uint32_t MK_CTOR = 147, MK_BASECTOR = 152, MK_DTORRUN = 153, MK_NILMETHOD = 180;
bool oocallsback(W* frame);

// Set by ⎕BASE: the next lookup starts at the base class.
extern bool oobaseflag;
// Set by a member access while ⎕BASE is read as the head of a two-part name
// (⎕BASE.f), the one place it may stand.
extern bool oobasehead;

// Resolve the name of node (undefined in the current table) as a member:
// -1 not a member; 1 with a value in *out (for an assignment the member's
// own symbol); 2 with a function in *out, bound to its class view.  dotted:
// the name follows a period, so the session reaching the space through it
// is outside the space, while the session's own space is inside.
int oolookup(W* node, int assigning, W* out, bool dotted);
// Members that another subsystem makes for the names of its namespaces (a
// GUI object's properties, events and methods): asked, as oolookup asks a
// class, for a name without a value where the current namespace is no class
// or instance; the property-class symbols they make hold records of theirs.
struct ForeignMembers {
    int (*lookup)(W** node, int assigning, W* out);   // as oolookup; *node re-read after it
    bool (*owns)(W v);                                // v is one of its member records
    int (*read)(W* node, W* out);                     // as oomemberread
    void (*assign)();                                 // as oomemberassign
};
extern const ForeignMembers* foreignmembers;
// The member named as node read in instance inst, which is not current,
// without entering it: 1 or 2 as oolookup, or 0 when only a lookup from
// inside can tell (a name of the instance's own table, a class view, ⎕BASE,
// a shared or overridden method, a member that would fail or is missing).
int oolookupin(W* inst, W* node, W* out);

// A property-class symbol found directly in the current table, read: 1 with
// a field's value (a new reference) in *out, or 2 with a property's call
// record, which the executor calls where the name stands.
int oomemberread(W* node, W* out);

// Method function fn of class owner bound to the namespace it runs in (the
// class for a shared one, else here, or the current namespace when here is
// null: VALUE ERROR when that is no instance) under owner's view: a record of
// code 183, count 1.  SYNTAX ERROR for a constructor or a destructor.
W oomethod(W fn, W* owner, W* here = nullptr);
// A closed derived record of code whose left and right slots take the
// pockets of the relocated slots left and right, which end empty; count 1.
W oorecord(W code, W* left, W* right);

// A function found in the current table of a class or an instance may be
// called there: a constructor or destructor never by name (SYNTAX ERROR), an
// instance method not in the class itself (VALUE ERROR).
void oodirectcall(W fn);

// Assign the right-argument register to the member symbol in the
// left-argument register (a field).
void oomemberassign();

// The member attribute word of a symbol for a use (the word whose Public bit
// decides whether it may be used from outside).
W oomemberattrs(W* node, int assigning);

// The symbol unless it is hidden from outside: an instance member seen from
// class ns, or a constructor, destructor or accessor function.
W* oovisible(W* node, W* ns);
// The member a part of a compound name stands for in ns, a class, an
// instance or a cast view, when ns's own table lacks it: the first public
// one of ns's parts from its view on, or of ns and its base classes, unless
// oovisible hides it; null for none.  Allocates nothing.
W* oonamesearch(W* ns, const void* text, UW len, uint32_t type);
// Whether node, a name of class ns read through a dotted name, is a member
// of ns that is not public (a field, method or nested space), read by code
// from outside ns: it is then not found.
bool ooprivatemember(W* node, W* ns);

// The namespace in which the innermost running defined function or dfn was
// defined; dflt when there is none (or a call from outside comes first).
W* fnhomeclass(W* dflt);

// The class of the instance part whose table holds member (null for none).
W* oomemberclass(W* member);

// Row 183 of the operator table: run the function under the record's view.
void opviewcall(int resume, W code);

// A method record of row 183 or a function bound to the namespace it was
// found in, whose function is niladic, or a property call record: its name
// alone calls it.
bool oonilmethod(W v);
// Call the niladic method or function or the property's get function in
// the item register at once, under its namespace (and class view), where its
// name was read; its value comes back there.
[[noreturn]] void oonilcall();
// Row 180 of the operator table: the niladic method has returned.
void oonilresume(int resume, W code);
// The value of a member read where its name stood is in the result
// register: back to the walk of an array of namespaces when that read it,
// else on into the statement.
[[noreturn]] void oomembervalue(uint32_t syntax);

// The lookup's walks remembered are forgotten when a workspace is loaded or cleared.
void oolookup_init();

// ⎕BASE: the current namespace, with the base flag set for the member access.
void quadbase();
