// The program's base name: the name of its file without the folder and
// without the last extension, which the window side puts before the names
// of the window classes it registers.
#pragma once

#include <cstddef>

// The program file's full path, 0-ended, in process memory (malloc) that the
// caller frees: the buffer starts at cap bytes and grows until the path
// fits, however long.  Null when the path cannot be had.
char* exepath_alloc(size_t cap);
// The base name within a path of n bytes: its start and length.  Folders
// (either slash) and a drive prefix are skipped; the extension is cut at the
// last full stop, but a name whose only full stop is its first character is
// kept whole.
void basename_of(const char* path, size_t n, size_t* start, size_t* len);
// The program's base name, 0-ended, found once; empty when the path cannot be had.
const char* modulebasename();
