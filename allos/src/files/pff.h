// The file-system functions (⎕NINFO ⎕NDELETE ⎕MKDIR ⎕NEXISTS ⎕NCOPY ⎕NMOVE
// ⎕NPARTS), I-beams 739 1739 3700 3701, and the services they share with
// the workspace lists and the session: names taken from arguments, the
// tests of whether and as what a name exists, and the directory walker.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Room for a path and an entry name in UTF-8 while a tree is walked.
constexpr size_t WALKCAP = 4096;

// The name in slot (a simple character scalar or vector) in UTF-8, into out
// of NAMEUTF8 bytes: RANK ERROR or DOMAIN ERROR with msg for anything else,
// DOMAIN ERROR for an empty name unless flags bit 1, LIMIT ERROR "Name too
// long" beyond 259 characters; flags bit 2 turns "\" into "/".
void pff_argname(W* slot, int flags, int32_t msg, char* out);

// -1 when the name does not exist, else its kind: 0 status unknown, 1
// directory, 2 file, 3 device, 4 link, 5 other.
int filetype(const char* name, bool follow);
// Whether the name exists: without follow, when its status can be read; with
// follow, a link counts only when its target exists.  A name that ends with
// "/" exists only as a directory.  errno is ENOENT when it does not.
bool fileexists(const char* name, bool follow);

// Walk the directory whose name buf holds (len bytes, in a buffer of
// WALKCAP), "." and ".." left out, hidden entries only when asked: for each
// entry buf holds the path, "/" and the entry name, and fn is called with
// the length of the path part; a non-zero return ends the walk.  A missing
// directory (or any failure when quiet) gives no entries; another failure
// is FILE ACCESS ERROR "%ls: Unable to scan directory".  buf is cut back to
// len at the end, and the listing is closed when an error leaves the walk.
using DirWalkFn = int (*)(char* buf, size_t dirlen, void* data);
int dirwalk(char* buf, size_t len, DirWalkFn fn, void* data, bool hidden, bool quiet);

// The full form of the n characters of a file name at name, by its text
// alone (the file need not exist): the current folder before a relative
// one, "." and ".." folded away, "\" read as "/".  Into out (room for
// 2 × NAMEMAX + 2, NAMEMAX of qnfiles.h) and *len; false when longer than
// 260 characters.
bool absolutename(const char32_t* name, UW n, char32_t* out, UW* len);

// 739⌶ and 1739⌶ (the temporary folder, the unique-name alphabet and its
// length), 3700⌶ and 3701⌶ (links to a file and to a directory).
void ibeam_temp(int32_t number);
void ibeam_symlink(int32_t number);

// Install the handlers.
void pff_init();
