// The FileBox's values on their way to the system's file dialog and back:
// its Filters checked and made into the dialog's list of (description,
// pattern) pairs, its start folder trimmed, and the names the user chose
// spread into Directory and File.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Filters as a FileBox takes them: one character vector (description and
// pattern alike), or a vector of items of one or two character vectors
// (pattern, description).  Returns, or RANK, LENGTH or DOMAIN ERROR.
void filterscheck(W* v);

// The dialog's filter list for Filters v (0: none given, all files): each
// description and pattern followed by a 0, one more 0 at the end.  With out
// null only counted; the count of UTF-16 units written, the last 0 included.
size_t filterstring(W v, char16_t* out);

// The text of a property for the dialog: a character vector, or the first
// item of a vector of them (else empty), cut to cap - 1 units, 0-ended.
void filebox_text(W v, char16_t* out, size_t cap);

// A start folder as the dialog takes it, in place: a doubled backslash at
// the end becomes one, and a last backslash goes unless a colon is before it
// (a drive root keeps its own).
void filebox_startdir(char16_t* dir);

// What the dialog gave back in buf (its own layout: for one name the full
// path; for several the folder, a 0 and the names, each 0-ended, a 0 after
// the last; offset the place of the first name), made into FileBox n's
// Directory (the folder with one backslash at its end, a drive root's
// not doubled) and File (a character
// vector, or with multi a vector of all names).  buf is changed.
void filebox_store(int32_t n, char16_t* buf, size_t len, unsigned offset, bool multi);
