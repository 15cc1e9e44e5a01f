// The object under the caret of a development window: the name records the
// finders make (the name's characters, its symbol, the line number written
// in brackets after it), the editor's finder, and the current object that
// the session's menus, Object Properties and the status bar read.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Root slot of the current object, a name record or empty.
constexpr int SE_CUROBJ = 17;
// Items of a name record (a 3-item nested vector): the name as 2-byte
// characters; the symbol found for it (an empty vector when no lookup was
// asked or none was found); the bracketed line number after it (an empty
// vector when there is none).
enum : UW { NR_NAME, NR_SYMBOL, NR_LINE, NR_ITEMS };
// The StatusFields that show the current object.
constexpr int32_t ST_CUROBJ = 37;

// A name record for the length characters from start of the text held in
// line (a 4-byte character vector): with lookup, the name is looked up from
// the current namespace.
W* jwm_namerecord(W* line, UW start, UW length, int lookup);
// The symbol of a name record (null when none) and its bracketed line (-1).
W* namerec_symbol(W rec);
int64_t namerec_line(W rec);

// The editor's finder: the name record of the name at the cursor of the
// edit object (looked up within the window's namespace); when the cursor is
// in column 0, or no name on the line reaches it, the record of the single
// character before it (at column 0: under it) without a lookup.  The
// cursor's column and line and the edited symbol (a new reference, 0 for
// none) into the outs that are not null.
W* jedit_finder(W* ref, W* col, W* line, W* symbol);

// Make the object at the caret of the current window the current object
// (root slot 17), and show its name, with its class's name in brackets for
// an instance, in every StatusField of style 37.  An error while finding it
// stores back the session's input line and leaves the current object as it
// was.
void jwm_nameatcursor();
// The status text of a name record into buf (at most cap characters): its
// length, 0 when its symbol has no value.
constexpr UW NR_STATUSMAX = 1024 + 35;
UW namerec_status(W rec, char32_t* buf, UW cap);

// The editor and tracer kinds' finder for the window manager.
W jedit_objectatcursor(W* ref);
