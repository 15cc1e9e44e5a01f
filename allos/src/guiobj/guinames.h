// Names of GUI objects and their namespaces as text: full names, names
// made absolute (and normalised) or relative to the current namespace, and
// the small character-array services the object code shares.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The full name of a namespace ("#", "#.F.B") as a new 2-byte character vector.
W gui_nsfullname(W* ns);
// The full name of object n's namespace; the empty vector without one.
W gui_objnsname(int32_t n);
// A name (n characters) made absolute and normalised: a relative name gets
// the current namespace's full name and "." in front (names from "#." or
// ⎕SE on are kept); a "##" part backs over the part before it, a "#" part
// starts again at the root.  A new 2-byte character vector.
W gui_absname(const char32_t* name, UW n);
// The absolute name held in slot (a relocated word) shown relative to the
// current namespace (the current namespace's full name and "." taken off its
// front when it starts so), with "&" after it when amp; a new character vector.
W gui_relname(W* slot, bool amp);
// Character i of a simple character array.
char32_t gui_charat(W* v, UW i);
// Up to 255 characters of a character array as 0-ended UTF-16 (a character
// beyond U+FFFF as U+FFFD), for messages and lookups.
void gui_text16(W* v, char16_t* buf);
// A new 4-byte character vector: c, then the characters of the vector in slot.
W gui_prefixed(W* slot, char32_t c);
// A new character vector of count characters of the vector in slot from first.
W gui_chars(W* slot, UW first, UW count);
// A name (a character array) checked and made absolute: "#" or dotted
// parts each "#", "##", ⎕SE or a name; a relative name gets the current
// namespace's full name in front.  DOMAIN ERROR for an empty or malformed
// name.  A new character vector.
W gui_qualified(W* name);

// A property that names an object by name (CursorObj 'C') keeps the name
// made absolute and the number of the object it names, found when it is set
// and again whenever an object is made: a window procedure reads the number
// and never looks a name up (a lookup may signal).
// The value for the name in slot (checked as gui_qualified checks it); a new
// pocket.
W gui_namedref(W* slot);
bool gui_isnamedref(W v);
// The object whose namespace the absolute name v names: a walk down its
// parts from the root (or ⎕SE), each the namespace's own name in the one
// before it; 0 when a part names none.  Nothing is allocated.
int32_t gui_namedobject(W* v);
// The object it names now, 0 for none; the absolute name (borrowed).
int32_t gui_namedrefobj(W v);
W gui_namedrefname(W v);
// Its name relative to the current namespace, as ⎕WG shows it; a new vector.
W gui_namedrefshow(W v);
// Object n has just been made: the value held in slot (a protected local)
// names it when the names are the same, and otherwise no longer names an
// object gone whose number n has taken over.
void gui_namedref_made(int32_t n, W* slot);

// The namespace a value (a namespace or a reference to one) stands for, or null.
W* gui_nsvalue(W v);
// The namespace a name holds, or null.
W* gui_heldns(W* node);
// The position of the last "." of a character vector (its length when none).
UW gui_lastdot(W* v);
// The object a name (in slot, checked) denotes and its context: the nearest
// object of the namespace that holds its last part.  The object is 0 for a
// name not defined and for a plain namespace; VALUE ERROR when a leading
// part names no namespace, DOMAIN ERROR for a name of another kind.  The
// namespace the name holds, or null.  A null context is not looked for.
W* guiname_find(W* slot, int32_t* context, int32_t* obj);
