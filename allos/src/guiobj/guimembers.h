// A GUI object's properties, events and methods used as names in its
// namespace (Caption, F.Caption←'X', F.onClose, F.Close).  Nothing is stored
// beforehand: a name without a value in an object's namespace is resolved
// when it is first used.  A property or event becomes a property-class name
// whose value is a member record; a method gives a function each time.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Member records: resource records of subtype 5 (a property) and 6 (an
// event handler), 7 words: word 3 kept empty, word 4 the namespace the
// member was made in (kept empty: the symbol's own table already holds it),
// word 5 empty, word 6 the number of the object the member was made for in
// its high half and the property or event number in its low half.
constexpr uint32_t SUB_GUIPROP = 5, SUB_GUIEVENT = 6;
enum : int { GM_DATUM = 6, GM_WORDS = 7 };

// The operator word of the function a method name gives: its left slot the
// object's namespace, its right slot the method's number.
constexpr W CODE_GUIMETHOD = 166;

// Run method or event number ev of object obj as a member function, with
// the right argument in *arg (0 when none), leaving its result in the result
// register.  The one place where the event core takes over the call.
void gui_callmember(int32_t obj, int ev, W* arg);

// The operator row of CODE_GUIMETHOD.
void opguimethod(int resume, W code);

// Install the resolver.
void guimembers_init();
