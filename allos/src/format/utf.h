// UTF-8 and UTF-16 conversions of character arrays, and changes of a character
// array's unit width (1, 2 or 4 bytes).
//
// Character arrays hold ElementType 7, 8 or 9 (type 0, the older 8-bit set, is
// read like 7).  Routines that build arrays hand them over with one reference;
// routines that store into a slot release the slot's previous value (and clear
// the data pointer and cursor of a register slot).  A slot must be a word that
// compaction relocates: a register slot, a protected local or a root word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// The UTF-8 sequence table: row r (0-5) describes sequences of r+1 bytes as
// {lead mask, lead value, shift, value mask, least value}; row 6 is zeros.
constexpr int UTF8ROWS = 7;
extern const int32_t utf8tab[UTF8ROWS][5];

// ---- UTF-8 ------------------------------------------------------------------------
// Decode one sequence at p: its byte length (1-6), or -1 when malformed; *cp is
// stored only on success.  The overlong 0xC0 0x80 is accepted as U+0000.  A NUL
// inside a sequence ends it as malformed, so a 0-ended text is never overrun.
int utf8_get(int32_t* cp, const uint8_t* p);
// The same reading at most avail bytes.
int utf8_getn(int32_t* cp, const uint8_t* p, UW avail);
// Encode cp into buf (6 bytes at least): bytes written, -1 above 0x7FFFFFFF.
int utf8_put(uint32_t cp, uint8_t* buf);
// As utf8_put, but U+0000 becomes the two bytes 0xC0 0x80.
int utf8_put0(uint32_t cp, uint8_t* buf);
// Flags of toutf8.
enum : int {
    UTF8_NUL = 1,   // U+0000 as 0xC0 0x80
    UTF8_RAW = 2,   // a file name's stand-in for a raw byte (below) as that byte
};
// Encode count units of width 1, 2 or 4 bytes (zero-extended); with dst the
// bytes go there, within cap; without, only the total is counted (against a
// cap of 0x10000000).  Bytes, or -1 for a unit that cannot be encoded, a
// total beyond the capacity or a bad width.
W toutf8(const void* src, int width, UW count, uint8_t* dst, UW cap, int flags);
// toutf8 over the elements of a character array (nul clear).
W arraytoutf8(W* array, uint8_t* dst, UW cap);
// Decode len bytes into elements of width 1, 2 or 4 bytes (truncated to the
// width); without dst only counts.  -1 when cap elements were already stored
// and another comes.  A malformed sequence gives one U+FFFD for its lead byte;
// continuation bytes that belong to no sequence give nothing.
W fromutf8(const uint8_t* bytes, UW len, void* dst, int width, UW cap);
// Code points of a 0-ended text before its end or before its first malformed sequence.
UW utf8_count(const uint8_t* text);
// Whether all n bytes are ASCII (and so UTF-8 as they stand).
bool utf8_isascii(const uint8_t* s, UW n);
// Bytes of [start, end) whose two top bits are not 10; 0 when end < start.
UW utf8_leadcount(const uint8_t* start, const uint8_t* end);
// A new wchar32 vector of the code points of a 0-ended text of at most len
// bytes; DOMAIN ERROR at a malformed sequence.
W* utf8_vector(const uint8_t* text, UW len);

// ---- file names ---------------------------------------------------------------------
// A file name is bytes, which need not be UTF-8.  Each byte that begins no
// sequence of a Unicode scalar value in its shortest form stands as the
// character U+DC00 + byte (U+DC80 to U+DCFF, which no text holds), and
// toutf8 with UTF8_RAW gives such a character back as its byte: every name a
// directory lists can be named again.
constexpr uint32_t UTF8_RAWBASE = 0xDC00;
// Decode one character of a name at p (avail bytes, at least 1): the bytes
// it takes.
int utf8_namegetn(int32_t* cp, const uint8_t* p, UW avail);
// A new wchar32 vector of the characters of a 0-ended name of at most len bytes.
W* utf8_namevector(const uint8_t* text, UW len);
// As fromutf8, for a name.
W fromutf8name(const uint8_t* bytes, UW len, void* dst, int width, UW cap);

// ---- UTF-16 -----------------------------------------------------------------------
// Code point c as UTF-16 into d (room for two units): the units written, a
// surrogate pair above U+FFFF; 0, nothing written, above U+10FFFF, where no
// pair can stand for it.  Every writer of UTF-16 goes through it.
int utf16_put(uint32_t c, char16_t* d);
// The same for text that is only shown: a code point with no UTF-16 form
// shows as U+FFFD.
int utf16_show(uint32_t c, char16_t* d);
// A typed UTF-16 unit: the character it completes, or 0 while a high half
// waits in *high for the low half after it.  A high half that anything else
// follows is dropped; a lone low half stands for itself.
char32_t utf16_typed(char16_t* high, uint32_t unit);
// The n code points at s as 0-ended UTF-16 in dst (cap units, the 0
// among them): the units before the 0; SIZE_MAX when one of them has no
// UTF-16 form or they do not fit.
size_t utf16_text(char16_t* dst, size_t cap, const char32_t* s, size_t n);
// UTF-16 units a character array may need: the count for types 0, 7 and 8,
// twice the count for type 9, 0 for any other type.
UW widecount(W* array);
// Convert count characters of ElementType type into dst (cap units).  Types 0,
// 7 and 8 convert min(count, cap) units; type 9 writes a surrogate pair above
// U+FFFF and stops when the next character's whole encoding does not fit.
// DOMAIN ERROR for a pair when pairs are not allowed and for a code point
// above U+10FFFF (the units before it are written), or for another type.
// Units written.
UW towide(char16_t* dst, UW cap, const void* src, UW count, uint32_t type, int pairs);
UW arraytowide(char16_t* dst, UW cap, W* array, int pairs);
// A new wchar32 vector of count units: the text at text + start, or, when
// *holder is a pocket, that pocket's data from unit start on (located again
// after the allocation).  A high surrogate followed by a low one becomes one
// character; every other unit stands for itself.  flags bit 1 (value 2): the
// result carries the keep-type bit.  The unused tail goes back to the heap.
W* fromwide(const char16_t* text, W* holder, UW start, UW count, int flags);
// The character at unit i of text of n units, *used the units it takes: a
// high surrogate is joined only with a low one that follows it within the
// text, so a broken pair loses no character.
uint32_t joinpair(const char16_t* s, UW i, UW n, UW* used);
// Join the 0-ended text into dst (at most cap code points, plus a 0 when there
// is room); code points written.
UW wtochar32(char32_t* dst, UW cap, const char16_t* text);
// Store the text of len units into slot as: form 1 one vector; form 3 the same,
// but a one-character text as a scalar; form 0 a vector of lines cut at each
// CR LF (a lone CR or LF stays in its line, a final CR LF ends with an empty
// line, an empty text is one empty line); form 2 those lines as a matrix
// padded with blanks.  flags as for fromwide.
void splitlines16(const char16_t* text, W* slot, UW len, int form, int flags);

// ---- character arrays ----------------------------------------------------------------
// Element index of a character array as a code point; 0 for no array, an index
// beyond its elements or another type.
uint32_t charat(W* array, UW index);
// Convert the simple character array in slot to type 0, 7, 8 or 9 (a copy of
// the same shape whose keep-type bit is flag bit 0); DOMAIN ERROR, the slot
// unchanged, when a character does not fit the narrower width.  Same type and
// flag set: make it private unless it already has the keep-type bit, then set
// that bit.  Anything else is left as it is.
void tochartype(W* slot, uint32_t type, int flag);
// tochartype; for a nested array, a new nested array whose items are converted
// one level deep with the flag set (other items only shared); with the flag
// clear the items' keep-type bits are cleared afterwards.
void tochartype_deep(W* slot, uint32_t type, int flag);
