// Native files and the file system by name, for the native-file and
// file-system functions: descriptors of the C runtime, 64-bit offsets, file
// status, directory listings, links and copies.  Names are UTF-8 with "/" as
// the separator; every call that fails returns -1 (or false, or null) with
// errno set.
#pragma once

#include <cstddef>
#include <cstdint>

// Open flags of pnfs_open.
enum PnfsOpen : int {
    PNO_READ = 0, PNO_WRITE = 1, PNO_RDWR = 2,   // access
    PNO_CREATE = 4, PNO_TRUNC = 8, PNO_EXCL = 16,
    PNO_RENAMABLE = 32,   // others may rename or delete the file while it is open
};
// Open name with flags; share is the share code 16 to 64 of the Windows
// half (the POSIX half shares everything, and any open file may be renamed
// there).  Binary, not inherited by children, permission 0666 less the mask
// for a file it creates.
int pnfs_open(const char* name, int flags, int share);
int pnfs_close(int fd);
// Seek to an absolute offset; the offset or -1.
int64_t pnfs_seek(int fd, int64_t off);
// The size of the open file (0 for a pipe or a device), or -1.
int64_t pnfs_size(int fd);
// Read up to n bytes at the current offset; bytes read (0 at the end), -1.
int64_t pnfs_read(int fd, void* buf, size_t n);
// Write n bytes at the current offset in pieces; bytes written (fewer than n
// after a failure, with errno set), or -1 when nothing was written.
int64_t pnfs_write(int fd, const void* buf, size_t n);
// Wait up to ms milliseconds for fd to have input (or its end): 1 ready, 0
// not yet, -1 on failure.  Descriptors that cannot be waited on count as
// ready.
int pnfs_waitread(int fd, int ms);
// Set the size, keeping the offset.
int pnfs_truncate(int fd, int64_t size);
// Whether the open file lies on a network drive, whose writes the system
// may hold back from the server until told to write them through.
bool pnfs_remote(int fd);

// Rename (replacing the target on POSIX systems), without replacing, remove a
// file, a directory, make a directory.
int pnfs_rename(const char* from, const char* to);
int pnfs_renamenew(const char* from, const char* to);
int pnfs_remove(const char* name);
int pnfs_rmdir(const char* name);
int pnfs_mkdir(const char* name);
// A symbolic link at link that points to target (dir: a link to a directory).
int pnfs_symlink(const char* target, const char* link, bool dir);
// The target a link holds, 0-ended, within cap bytes; its length or -1.
int64_t pnfs_readlink(const char* name, char* buf, size_t cap);

// The status of one file.
enum PnfsKind : int { PNK_NONE = 0, PNK_DIR = 1, PNK_FILE = 2, PNK_DEVICE = 3, PNK_LINK = 4, PNK_OTHER = 5 };
struct PnfsStat {
    int kind;            // PnfsKind
    bool hidden;
    uint64_t size;
    int64_t mtime, atime, btime;   // milliseconds since 1970 UTC; btime 0 when unknown
    uint64_t device, inode;        // identity (volume and index on Windows)
};
// By name: follow says whether a link is followed (a link followed to
// nothing fails); by descriptor.
int pnfs_stat(const char* name, bool follow, PnfsStat* st);
int pnfs_fstat(int fd, PnfsStat* st);
// Whether the file opens for reading (write false) or writing.
bool pnfs_canopen(const char* name, bool write);
// The owner of a file (by name, or by descriptor when fd >= 0): its
// identifier as text and its account as domain\name (the POSIX half: the
// user number and the user's name, domain empty).  False when unknown.
bool pnfs_owner(const char* name, int fd, char* id, size_t idcap, char* account, size_t acap);

// The separator the system writes in names it lists.
extern const char pnfs_sep;

// Directory listings: entries in the system's order, "." and ".." included.
struct PnfsDir;
// Null with errno set when the directory cannot be read (ENOENT, ENOTDIR
// for a missing directory or a file).
PnfsDir* pnfs_opendir(const char* name);
// The next entry's name (valid until the next call), null at the end; hidden
// is set for an entry the system hides (a leading "." on POSIX systems).
const char* pnfs_readdir(PnfsDir* d, bool* hidden);
void pnfs_closedir(PnfsDir* d);

// Copy a file's bytes, attributes and times to a new file dst (failing when
// dst exists).
int pnfs_copyattr(const char* src, const char* dst);
// The system's folder for temporary files, without a trailing separator;
// false when there is none.
bool pnfs_tempdir(char* out, size_t cap);
