// Text search of the development windows: a pattern, literal or a regular
// expression, with or without case, optionally as a whole word, compiled
// once into a search context and then matched in 32-bit character text.
// Positions and lengths are in characters; the matching runs in UTF-8, but
// for a literal that minds case, found in the 32-bit text itself.
#pragma once

#include <cstddef>
#include <cstdint>

// Error codes of compiling and converting (textsearch_error gives the texts).
enum TextSearchError : int {
    TS_NOMEMORY = 1,   // "Not enough memory to search"
    TS_UTF8 = 2,       // "UTF-8 conversion error"
    TS_INTERNAL = 3,   // "Internal error"
    TS_PATTERN = 4,    // the regular-expression library's own message
    TS_NOPATH = 99,    // "Initial path does not exist"
};

// Set by a compile of a regular expression whose first character is ∧
// (U+2227), cleared by every other compile: the callers then accept a match
// only at the start of a line.
extern bool lineanchor;

// A character that may stand in a name (whole-word searches).
bool isnamechar(char32_t c);

// A newly allocated (malloc) 0-ended UTF-8 copy of n characters, its byte
// length in *bytes; null with *err set: 1 no memory, 2 a surrogate or a
// value above U+10FFFF, 3 more than 2147483647 bytes.
char* toutf8z(const char32_t* text, size_t n, size_t* bytes, int* err);

// The most characters the UTF-8 copy makes in one step (8, 4 or 1),
// kept to what the processor allows: tests lower it to check each width.
// The limit before.
int toutf8_lanes(int most);

// Whether regular expressions are searched in the library's machine code
// where it has that (else by its interpreter, with a fixed start looked for
// in the 32-bit text): tests turn it off to check both.  The setting before.
bool textsearch_machinecode(bool on);

// Compile n characters of pattern into the context storage from ctx to end:
// 0, or an error code 1 to 4.  Without regex the pattern is matched
// literally.
int textsearch_compile(const char32_t* pattern, void* ctx, const void* end, size_t n, bool caseless, bool regex,
                       bool wholeword);

// The first (first set) or the last match of the compiled context in n
// characters of text, or null; *length (when given) gets its length.  The
// whole-word test looks past the searched text into the whole text (whole,
// wholelen) when one is given.
const char32_t* textsearch(const void* ctx, const char32_t* text, size_t n, size_t* length, bool first,
                           const char32_t* whole, size_t wholelen);

// The message of an error code (a pattern error: the library's message of
// the latest failed compile, its first letter in upper case).
const char16_t* textsearch_error(int code);
