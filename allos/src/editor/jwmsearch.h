// The search and replace texts that every development window shares, kept in
// the window table (words 7, 8 and 10, mode in word 14): the text of the last
// search, its compiled form and the text of the last replace.  The Find and
// Replace dialog, the remote IDE and the searching commands read them here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Search-mode bits of the table's word 14 (Wrap Search is JSM_WRAP).
enum : int32_t {
    JSM_MATCHCASE = 1, JSM_WHOLEWORD = 2, JSM_REGEX = 4, JSM_UPWARDS = 8, JSM_SYMBOL = 0x10, JSM_FOLDED = 0x80,
};
// The first element of the compiled search: a plain search, or one of whole
// words; the second is 1 when it matches only at the start of a line.
constexpr int32_t JCS_PLAIN = 1, JCS_WORDS = 2;
// Elements of the compiled search before the compiled pattern.
constexpr UW JCS_HEAD = 2;

// What the search texts ask of the Find and Replace dialog; null does nothing.
struct JwmSearchService {
    void (*report)(int32_t code);   // a search text that does not compile, by its code
};
extern JwmSearchService jwmsearchsvc;

// Compile n characters of text under the search-mode bits into the storage
// from ctx to end: 0, or the compiler's failure code.  A regular expression
// that begins with ∧ (the APL and, typed for the caret) matches only at the
// start of a line: the ∧ is left out and *anchored set.
int32_t jwm_compilesearch(const char32_t* text, size_t n, int32_t mode, void* ctx, const void* end, bool* anchored);

// Make value (a character array, or 0 for none) the search text and compile
// it with the table's mode: 0; 1 without a table or for a LIMIT ERROR while
// compiling; -1 for any other error; else the compiler's failure code.  Any
// result but 0 leaves no search text and no compiled search, and is given to
// the dialog when report is set.  An empty value leaves an empty text and
// no compiled search.
int32_t jwm_setsearch(W value, int32_t report);
// The same from a 0-ended text.
int32_t jwm_setsearchtext(const char32_t* text, int32_t report);
// Make value (or a 0-ended text) the replace text: 1.  An empty text is a
// replace text (the match is deleted); only none (0, null) is none.
int32_t jwm_setreplace(W value);
int32_t jwm_setreplacetext(const char32_t* text);
// The length of the search or replace text, its characters in *out (null
// when there is none; an empty text has its characters all the same).
size_t jwm_searchtext(const char32_t** out);
size_t jwm_replacetext(const char32_t** out);
// The compiled search for the text search (null when there is none), and
// whether it matches whole words and only at the start of a line.
const void* jwm_searchcompiled(int32_t* words, bool* anchored = nullptr);
// The search mode, and a new one (the text is compiled again under it).
int32_t jwm_searchmode();
void jwm_setsearchmode(int32_t mode);
// Put a 4-byte character form of value (the empty vector for none) in slot,
// whose old reference goes: its length.
UW jwm_valuetext(W* slot, W value);
