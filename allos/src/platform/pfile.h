// File services: the identity of an open file or of a path (so that two names
// of one file can be told to be the same), and the system time in the form
// file times use.
#pragma once

#include <cstdint>
#include <cstdio>

// The identity of a file: the volume it lives on and its index there; the
// third word is a filler that keeps the record at 24 bytes.
struct FileIdentity {
    uint64_t volume;
    uint64_t index;
    uint64_t filler;
};

// The identity of the file open on descriptor fd; false when the descriptor
// cannot be described.
bool fileidentity(int fd, FileIdentity* id);
// The identity of the file path names, without opening it; false when there
// is no such file.  *regular (when given) tells whether it is a regular file.
bool fileidentity_path(const char* path, FileIdentity* id, bool* regular);
// Whether two identities name the same file.
bool samefile(const FileIdentity& a, const FileIdentity& b);

// The system time as 100-nanosecond ticks since 1 January 1601 UTC.
uint64_t systemfiletime();

// Open the file path (UTF-8) as the C library's fopen does with mode; null
// with errno set on failure.
std::FILE* pfile_fopen(const char* path, const char* mode);
// When the file path names was last written, in milliseconds since
// 1 January 1970 UTC; false when there is no such file.
bool pfile_mtime(const char* path, int64_t* ms);
