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

// ---- whole reads and writes, flushes, locks, temporary files ---------------------------------
// Steps that the writers below announce to the test hook before they act:
// PIO_TMPFILE before a file of no name is made (its failure makes the file
// one of a temporary name), PIO_LINKED once a new file has its temporary name
// and before it takes its own.
enum PfileStep : int { PIO_WRITE = 1, PIO_FLUSH = 2, PIO_RENAME = 3, PIO_TMPFILE = 4, PIO_LINKED = 5 };
// Null except in tests, which may end the process at a chosen step to show
// what a crash there leaves on disk, or make the step fail as the system
// would: a result other than 0 is the error number it fails with (a write
// then writes nothing more).
extern int (*pfile_iohook)(int step);
// Announce step to the hook: true when it makes the step fail (errno set).
bool pfile_hookfails(int step);

// Write n bytes to fd in pieces of at most piece bytes, retrying a piece that
// an interruption cut short and going on in 4 KB pieces after another error;
// true when every byte was written.
bool fwriteall(int fd, const void* buf, size_t n, size_t piece = 128 * 1024);
// The same at offset off: the file's position is not used (where it stands
// afterwards differs between systems).
bool fwriteat(int fd, const void* buf, size_t n, uint64_t off, size_t piece = 128 * 1024);
// Read up to n bytes, retrying interruptions; the bytes read (fewer only at
// the end of the file or on an error).
size_t freadall(int fd, void* buf, size_t n);
// Read up to n bytes from offset off without moving the file's position,
// retrying interruptions; the bytes read, as freadall.
size_t freadat(int fd, void* buf, size_t n, uint64_t off);
// The system calls the writers and readers above and pnfs_seek have made,
// for tests that count what an operation takes.
struct PfileCalls {
    uint64_t writes, reads, seeks;
};
extern PfileCalls pfilecalls;
// Force the file's data and size to the device; true on success.
bool fdflushall(int fd);
// Lock len bytes at off (mode 1 shared, 2 exclusive) or unlock them (mode 0)
// without waiting.  The lock belongs to the open file, not the process.  0
// done, 33 when another holder has the range, another errno value on any
// other failure; an unlock must name a range locked through fd exactly.
int fdlock(int fd, uint64_t off, uint64_t len, int mode);
// Whether those locks leave their bytes open to every writer (POSIX systems:
// the locks are advisory), so that one write may pass over locked bytes.
bool fdlock_advisory();
// ---- files written whole before they are named ----------------------------------------------
// A new file that path will name once it is written: no process finds it
// part-written under that name, and a crash leaves nothing of it behind but
// at most a temporary file beside path, which the next pfile_sweep for path
// removes.  Until it is installed the file has no name where the file
// system allows (POSIX systems), or a temporary one that goes with its last
// handle (Windows); else, and between the two steps that replace a file, a
// temporary one that sweeps leave alone while its writer lives.
struct PfileNew {
    int fd;          // open to read and write
    bool named;      // tmp is the file's name
    char tmp[4096];
};
// Begin the file; its descriptor, or -1 with errno set.
int pfile_newbeside(const char* path, PfileNew* f);
// Give the file path as its name, replacing what path names (or, with keep,
// failing with EEXIST when path exists, whenever it was made), with the
// owner, group and permissions of the file replaced (false when the owner
// cannot be kept; Windows files take their owner from the folder) or the
// permissions any new file gets (read and write for all, less the
// file-creation mask), and flush the directory so
// that the name survives a crash.  The descriptor stays open; true on
// success.
bool pfile_install(PfileNew* f, const char* path, bool keep);
// Remove the temporary name of a file that is not to be installed; the
// caller closes the descriptor.
void pfile_dropnew(PfileNew* f);
// Remove the temporary files that writers of files for path left when they
// died; those whose writers live are left alone.
void pfile_sweep(const char* path);
// For the two halves: the temporary name of a file for path, whose folder
// part is its first dirlen bytes: the folder, "QUO", eight hexadecimal
// digits of the rest of path (ASCII letters read as small ones, as a folder
// may not tell them apart) and, with random, eight random ones, into tmp of
// cap bytes.  Its length, or 0 (errno set) when it does not fit or no random
// digits can be had.  Without random, the start that a sweep looks for.
size_t pfile_tempname(const char* path, size_t dirlen, char* tmp, size_t cap, bool random);
constexpr size_t PFILE_TEMPSTART = 11, PFILE_TEMPLEN = 19;
// An anonymous temporary file in the system's temporary folder, removed when
// closed (never reachable by a name another process could guess); -1 on failure.
int tmpfileopen();
// The absolute form of path (UTF-8) into out of cap bytes; false when it
// cannot be had or does not fit.
bool pfile_fullpath(const char* path, char* out, size_t cap);
