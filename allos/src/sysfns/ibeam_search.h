// I-beam 4454: the search settings that the development windows share (the
// text to find, the replacement text and the options), read and replaced
// from APL.  They live in the development-window table while it exists;
// without one (the console) in a record of their own, with the search text
// compiled for the text search.
#pragma once

#include <cstddef>
#include <cstdint>

// Option bits.
enum SearchOption : int32_t {
    SO_MATCHCASE = 1,   // clear: the search ignores case
    SO_WHOLEWORD = 2,
    SO_REGEX = 4,       // clear: the text is searched for literally
};

// 4454⌶0 describes the settings: search text, replace text, options.
// ⍺(4454⌶)1 also replaces them: ⍺ a text (the search text), or 1 to 3 items
// (search text, replace text, options).  Every item is checked before
// anything changes.
void ibeam4454(int32_t number);

// The settings' fields; the search text is compiled again whenever it is
// set, and both are cleared when the compile fails.  The readers below give
// the window table's while there is one.
void jwm_setsearch(const char32_t* text, size_t n);
void jwm_setreplace(const char32_t* text, size_t n);
void jwm_setmode(int32_t clear, int32_t set);
// The search text (null when none) and its length; the compiled search
// context, or null when there is none, and whether it matches only at the
// start of a line.
const char32_t* jwm_searchtext(size_t* n);
const void* jwm_searchcontext(bool* anchored = nullptr);
// The replace text (null when none; an empty one is a replace text) and its
// length; the option bits.
const char32_t* jwm_replacetext(size_t* n);
int32_t jwm_searchoptions();
