// The packed source of a script: what a source record keeps in place of the
// vector of lines a script was fixed from, when the script did not come from
// a file.
//
// The packed record (a tagged record of 7 words, saved with the workspace)
// holds two slots: word 5 the lines in the one-vector compressed form of any
// value (zip_packvalue), word 6 the script's character set: the distinct
// characters of all its lines in ascending order, as a character vector of
// the narrowest type, of at most 257 characters (the scan stops at the 257th).
//
// The character set tells, without expanding the lines, which characters a
// script uses; a set of 257 says that more than 256 distinct characters occur,
// so that the script cannot be written one byte per character through any
// 256-character table.  Only the check of a loaded image reads it (it must be
// ascending); ⎕SRC and the member positions read the lines.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr uint32_t SUB_PACKEDSRC = 0x58;
enum : int { PS_LINES = 5, PS_CHARS = 6, PS_WORDS = 7 };
constexpr int CHARSET_MOST = 257;

// A character set being built: n characters, ascending.
struct CharSet {
    UW n;
    char32_t c[CHARSET_MOST];
};
// Add ch by binary search, inserting it in order when missing; false when the
// set is full (it then holds CHARSET_MOST characters and the scan stops).
bool charset_add(CharSet* s, char32_t ch);
// The character set of the lines of the nested vector p (not moved by this).
void charset_scan(W* p, CharSet* s);

// Whether v is a packed record.
bool ispackedsrc(W v);

// The vector of lines in the relocated slot becomes its packed record (the
// lines' reference is released).  Under a recovery point of its own: an error
// while packing releases what was built and is signalled again.
void fixpacksource(W* slot);

// When the relocated slot holds a packed record, the lines it packs replace
// it (the record's reference is released); anything else stays.  Expansion
// errors are signalled, the slot left empty: DOMAIN ERROR "Invalid
// compressed data" also for a form that expands to anything but a vector of
// character vectors.
void fixunpacksource(W* slot);

// Whether the packed record p (of any size, its references already checked
// to be pockets) has its form: the two slots, the compressed form of an
// array with its header whole, and a set of ascending characters.
bool packedsrc_sound(W* p);
