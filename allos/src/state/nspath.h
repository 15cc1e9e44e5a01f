// Qualified names as the namespace system functions take them: the parts of
// a text such as #.util.fmt, ##.x or ⎕SE.menu, the walk through the
// namespace tree that they describe, lists of names, and the full name of a
// namespace.
//
// Every walk changes the current namespace; callers bracket it with
// nspush / nspop, so an error (which cuts the bracket back) leaves the
// caller's namespace current.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// What a walk does with a name that does not hold a namespace.
enum NsWalkMode : int {
    NSW_FIND = 0,     // fails
    NSW_CREATE = 1,   // an undefined name or a variable gets a new namespace
};

// Walk the parts of the qualified name held in *slot (a simple character
// array of rank 0 or 1; it may move) from the current namespace, entering
// each: "#" the root, "##" the parent (kept at the root and in a class
// script), "⎕SE" the session namespace, a name its namespace.  With last
// false the last part is not walked and its node (in the namespace reached,
// inserted when absent) is returned; it must be a name.  With last true all
// parts are walked and the namespace reached is returned.  Null when a part
// names no namespace (and mode does not make one).  DOMAIN ERROR for an
// empty part, a part that is no name, a text that is not characters, and
// ("space" line badline) a name whose class forbids entering it under
// NSW_CREATE; RANK ERROR above rank 1.
W* nswalk(W* slot, bool last, NsWalkMode mode, int badline);

// The number of parts of the qualified name in the array (0 for an empty
// or all-blank text); the text is checked as nswalk checks it.
UW nsparts(W* text);

// A list of names for n names (a reference vector, every slot 0); LIMIT
// ERROR above 4095.
W* nslistalloc(UW n);
constexpr UW NSLISTMAX = 4095;

// Parse the argument in *slot as a list of names into a name list that
// replaces it: a scalar or vector, a matrix by rows, each item a possibly
// qualified name whose leading parts must name namespaces; a single simple
// vector is one name, an empty one none.  check, when given, is called on
// every name's node (which it may not keep).  The nodes are counted; the
// current namespace is the same afterwards.
void nsnamelist(W* slot, void (*check)(W* node));
inline UW nslistcount(W* list) { return (kindword(list) >> 4) & 0xFFF; }

// The full name of a namespace ("#", "#.a.b", "⎕SE.x"; an instance shows as
// its class's name in brackets, "#.[Point]", any other unnamed namespace as
// "[Namespace]"), written backwards so that it ends just before
// end; with a null end only measured.  The length in 16-bit units.
UW nspathput(W* ns, char16_t* end);

// A new 2-byte character vector holding the full name of the current namespace.
W* nscurname();
