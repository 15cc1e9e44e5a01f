// File-name wildcards: the last component of a path becomes a regular
// expression that the directory scans of the native-file functions match
// every entry's name against.  One wildcard is current at a time, from
// globcompile to globfree (an APL error in between frees it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Options of globcompile.
enum : uint32_t {
    GLOB_ANYCASE = 1,
    GLOB_NEEDWILD = 2,   // no current wildcard unless the pattern has one
    GLOB_REGEX = 4,      // the text is a regular expression already
    GLOB_STARQ = 8,      // * any run, ? any one character
    GLOB_CLASS = 16,     // [ ... ] a character class
    GLOB_ESCAPE = 32,    // \ takes the next character literally
};
// Longest name or pattern in characters, and the UTF-8 bytes it may take.
constexpr UW GLOBMAX = 260;
constexpr UW GLOBBYTES = 6 * GLOBMAX + 3;

// Compile the character array in slot: 1 when it held a wildcard (always with
// GLOB_REGEX), else 0.  Unless the text was a regular expression that does not
// compile (DOMAIN ERROR "Invalid pattern: ..."), a text that cannot become a
// pattern leaves no wildcard current, and nothing then matches.  LIMIT ERROR
// "File name is too long" beyond GLOBMAX characters.
int globcompile(W* slot, uint32_t options);
// Release the current wildcard.
void globfree();
// The name in slot (a character array) as 0-ended UTF-8 in out (GLOBBYTES):
// 1, or 0 when it has a NUL or a character that has no UTF-8 form.  Bytes of
// a file name that were no UTF-8 (carried as U+DC00 + byte) become private-use
// characters, so the matcher only ever sees valid UTF-8.
int globutf8(W* slot, char* out);
// Whether the current wildcard matches a name given as UTF-8 (false when none
// is current).
bool globmatch(const char* name, size_t len);
// The translated text of the current wildcard (for tests): 0-ended UTF-8.
const char* globtext();

// The matcher's frame pool: the first 100 frames of the matches of one
// pattern come from one block, later ones from the heap.
void* globframealloc(size_t size);
void globframefree(void* block);
// Give the pool back (part of globfree).
void globpoolclear();

// The editor's name callback for a plain name: the length characters of the
// line (a character vector) from index start become a new vector of 4-byte
// characters, flagged never to be narrowed, in the work register, which the
// caller has left empty.  The edit object and line number are not read.
// Returns 1.
int jade_plainname(W* ref, W line, int32_t linenumber, int32_t start, int32_t length);
// The path of the :Namespace, :Class and :Interface blocks of a script outline
// (the vector of block records (kind, name, first line, last line) in slot,
// kinds 1 to 3 those blocks) that enclose line: their names, outermost first,
// joined by full stops, as a new vector of 4-byte characters; empty when none
// encloses it or the slot is empty.
W* oo_scopepath(W* slot, int32_t line);
// The outline of a script (the nested vector of its lines in slot, as ⎕FIX
// takes them and ⎕SRC gives them back): one block record (kind, name, first
// line, last line) for each :Namespace, :Class and :Interface (kinds 1 to
// 3), in the order they open; lines count from 0; an :End… closes the newest
// open block of its kind; a block never closed ends at the last line.
W* oo_outline(W* slot);
// The editor's name callback for a name in a script: as jade_plainname, led
// by the path of the blocks around linenumber in the outline that ref holds
// (nothing, and the name alone, when ref is null or empty) and a full stop.
int jade_scopedname(W* ref, W line, int32_t linenumber, int32_t start, int32_t length);
