// The POSIX file, terminal and clock calls that the interpreter makes, for both
// halves of the layer: on POSIX systems the system's own; on Windows the C
// runtime's where it has them (files in binary mode) and this layer's Win32
// versions of the rest (a terminal's modes are the console's input modes).
#pragma once

#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

// Reading and writing the standard streams and pipes: read and write, except
// that on Windows a console is read and written in UTF-16 (the caller sees
// UTF-8) and standard input and pipes with CR LF read as LF.
#ifndef _WIN32
#include <sys/resource.h>
#include <termios.h>

inline ssize_t pposix_read(int fd, void* buf, size_t n) { return read(fd, buf, n); }
inline ssize_t pposix_write(int fd, const void* buf, size_t n) { return write(fd, buf, n); }
// Write up to n bytes at offset off without moving the file's position.
inline ssize_t pposix_pwrite(int fd, const void* buf, size_t n, uint64_t off) { return pwrite(fd, buf, n, off_t(off)); }
#include <sys/ioctl.h>
// Bytes waiting to be read on a descriptor: a pipe's queue, a file's length.
inline long long pposix_pending(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return 0;
    if (S_ISREG(st.st_mode)) return st.st_size;
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}
// The rows and columns a terminal shows; false when fd is no terminal or
// does not tell.
inline bool pposix_winsize(int fd, int* rows, int* cols) {
    struct winsize w;
    if (ioctl(fd, TIOCGWINSZ, &w) != 0 || !w.ws_row || !w.ws_col) return false;
    *rows = w.ws_row;
    *cols = w.ws_col;
    return true;
}
// Open a file to read without waiting for a writer when it is a pipe: an
// empty pipe then reads as empty instead of blocking the open.
inline int pposix_openread(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}
#else
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <direct.h>
#include <io.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
int fsync(int fd);
char* ctime_r(const time_t* t, char* buf);
ssize_t getline(char** line, size_t* cap, FILE* f);
void* aligned_alloc(size_t align, size_t bytes);
enum { _SC_NPROCESSORS_ONLN = 84 };
long sysconf(int name);

ssize_t pposix_read(int fd, void* buf, size_t n);
ssize_t pposix_write(int fd, const void* buf, size_t n);
ssize_t pposix_pwrite(int fd, const void* buf, size_t n, uint64_t off);
long long pposix_pending(int fd);
bool pposix_winsize(int fd, int* rows, int* cols);

// File names are UTF-8 as on POSIX systems: these open, inspect, make and
// remove files by their wide names, and a name longer than the system's plain
// limit goes as a full name with the \\?\ prefix, which has none.
// pposix_widename gives that wide form in w (32768 characters); false with
// errno ENAMETOOLONG when it cannot be had.
bool pposix_widename(const char* path, wchar_t* w);
// errno for the Windows error e of a call on files.
void pposix_errno(unsigned long e);
#include <climits>
#undef PATH_MAX
#define PATH_MAX 4096
int pposix_open(const char* path, int flags, int mode = 0);
int pposix_stat(const char* path, struct stat* st);
int pposix_unlink(const char* path);
int pposix_access(const char* path, int mode);
int pposix_mkdir(const char* path);
int pposix_rmdir(const char* path);
#define open(...) pposix_open(__VA_ARGS__)
#define stat(path, st) pposix_stat(path, st)
#define unlink(path) pposix_unlink(path)
#define access(path, mode) pposix_access(path, mode)
#define rmdir(path) pposix_rmdir(path)

// A console is a terminal; the null device is not.
int pposix_isatty(int fd);
#define isatty pposix_isatty
// No named pipe lives among the files here: a plain open.
inline int pposix_openread(const char* path) { return open(path, O_RDONLY | O_CLOEXEC); }

// The console's input modes in the shape of a terminal's.
typedef unsigned tcflag_t;
struct termios {
    tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
};
enum : tcflag_t { ICRNL = 1, ISIG = 1, ICANON = 2, ECHO = 4 };
enum { TCSANOW = 0 };
int tcgetattr(int fd, struct termios* t);
int tcsetattr(int fd, int when, const struct termios* t);

// The calling thread's processor time.
struct rusage {
    struct timeval ru_utime, ru_stime;
};
enum { RUSAGE_SELF = 0, RUSAGE_THREAD = 1 };
int getrusage(int who, struct rusage* u);
#endif
