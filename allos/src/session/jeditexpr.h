// The object expression that ends at a caret, as the development windows'
// name-at-position and completion take it: cut out of the line with its
// separating full stops and brackets, blanks dropped, "#." and "##." steps
// folded.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Replace t (*n characters) by the normalised expression that ends at
// position and set *n to its length: true.  False, t unchanged, when there
// is none, when it is not shorter than the text it stands for, or for a text
// of more than 2048 characters.  Never signals.
bool jedit_exprbefore(char32_t* t, UW* n, UW position);
