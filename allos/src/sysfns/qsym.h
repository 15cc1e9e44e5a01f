// Name classes and name lists: the class code of a name (10 × class +
// subclass: 21 a variable, 31 a traditional function, 32 a dfn, 91 a
// namespace ...), ⎕NL, and ⎕NC ⎕EX ⎕SIZE over one driver of name arguments.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Modes of namesubclass: reached through an inherited class part; listing
// mode, in which members that their object lists by itself give 0.
constexpr int NSC_INHERITED = 1, NSC_LISTING = 2;

// The end of a chain of alias entries (the node itself when it is none);
// null when an alias on the way names no entry.
W* aliastarget(W* node);
// The class code of a symbol node.
int namesubclass(W* node, int mode);
// The class code of value held under class c × 10 in a space of flags f.
int valuesubclass(W value, int c, int mode, W f);
// 91 a namespace, 92 an instance, 94 a class, 95 an interface.
int spaceclass(W value);

// Special names of dfns and spaces: 1 ⍺, 2 ⍵, 3 ∇, 4 #, 5 ., 6 ⍺⍺, 7 ⍵⍵,
// 8 ∇∇, 9 ##, 10 ..; 0 for any other text.  With trim, blanks around the
// text are ignored.  wellformed (when given) says whether the text is one
// possibly dotted name.
int specialname(const void* text, uint32_t type, UW length, bool* wellformed, bool trim);

// Erase a name's value (a label too): its class becomes 0.
void symexpunge(W* node);
// Called by symexpunge with the node of a name that holds a namespace (the
// GUI object system deletes the object the name made, so that references
// left to its namespace find it gone).  Null: nothing to do.
extern void (*exspace_hook)(W* node);
// Called by ⎕EX before a function is erased, with its symbol node; gives
// the node's address after (the class system takes the function out of
// instances made before).  Null: nothing to do.
extern W* (*exfunction_hook)(W* node);

// One character of a text of character type t (1, 2 or 4 bytes a unit).
uint32_t textunit(const void* text, uint32_t t, UW i);

// The entry a typed name (a possibly dotted name in a character array)
// stands for, following aliases; null when it has none.
W* namelookup(W* array);

void qsym_init();
