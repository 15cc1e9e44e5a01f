// The directory list control's text form: the folders one a line, lines
// joined by CR LF and taken apart at CR and LF, so that code written for a
// multi-line edit reads and writes the list unchanged.
#pragma once

#include <cstddef>

// The pieces of a text between its CR and LF characters: runs of them are
// one separator and empty pieces are skipped.
struct DirLines {
    const char16_t* at;
    const char16_t* end;
};
// The next piece (*piece, *len): false when there is none left.
bool dirlist_nextline(DirLines* lines, const char16_t** piece, size_t* len);

// Put item (len units) into buf, after CR LF unless it is the first, at
// unit at: the units that fit in cap less one go, buf stays 0-ended and the
// new end is returned.
size_t dirlist_put(char16_t* buf, size_t cap, size_t at, const char16_t* item, size_t len, bool first);
