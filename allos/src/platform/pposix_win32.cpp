// The POSIX calls that the C runtime lacks, and console-aware reading and
// writing, on Windows.
//
// Files and standard streams are in binary mode: the interpreter's output
// reaches a pipe or file exactly as written.  A console is read and written as
// UTF-16 and the interpreter sees UTF-8.  Input from standard input or a pipe
// with CR LF line ends reads as LF.
#include "platform/pposix.h"

#include <windows.h>

#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <direct.h>
#include <io.h>

#include "platform/penv.h"

#undef isatty

// Everything the program opens is binary, the standard streams too.
static const int binarymode = [] {
    _fmode = _O_BINARY;
    for (int fd = 0; fd < 3; fd++) _setmode(fd, _O_BINARY);
    return 0;
}();

static HANDLE handleof(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

static bool isconsole(int fd) {
    DWORD mode;
    HANDLE h = handleof(fd);
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode);
}

int pposix_isatty(int fd) { return isconsole(fd); }

int fsync(int fd) { return _commit(fd); }

char* ctime_r(const time_t* t, char* buf) { return ctime_s(buf, 26, t) == 0 ? buf : nullptr; }

ssize_t getline(char** line, size_t* cap, FILE* f) {
    size_t n = 0;
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (n + 2 > *cap) {
            size_t grown = *cap ? *cap * 2 : 128;
            auto p = static_cast<char*>(std::realloc(*line, grown));
            if (!p) return -1;
            *line = p;
            *cap = grown;
        }
        (*line)[n++] = char(c);
        if (c == '\n') break;
    }
    if (n == 0) return -1;
    (*line)[n] = 0;
    return ssize_t(n);
}

// The heap's blocks are 16-byte aligned, which is all that is asked for.
void* aligned_alloc(size_t align, size_t bytes) { return align <= 16 ? std::malloc(bytes) : nullptr; }

long sysconf(int name) {
    if (name != _SC_NPROCESSORS_ONLN) return -1;
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return long(si.dwNumberOfProcessors);
}

int tcgetattr(int fd, struct termios* t) {
    DWORD mode;
    if (!GetConsoleMode(handleof(fd), &mode)) return -1;
    *t = {};
    t->c_iflag = ICRNL;
    if (mode & ENABLE_PROCESSED_INPUT) t->c_lflag |= ISIG;
    if (mode & ENABLE_LINE_INPUT) t->c_lflag |= ICANON;
    if (mode & ENABLE_ECHO_INPUT) t->c_lflag |= ECHO;
    return 0;
}

int tcsetattr(int fd, int, const struct termios* t) {
    HANDLE h = handleof(fd);
    DWORD mode;
    if (!GetConsoleMode(h, &mode)) return -1;
    mode &= ~DWORD(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    if (t->c_lflag & ISIG) mode |= ENABLE_PROCESSED_INPUT;
    if (t->c_lflag & ICANON) mode |= ENABLE_LINE_INPUT;
    // The console echoes only in line mode.
    if ((t->c_lflag & ECHO) && (t->c_lflag & ICANON)) mode |= ENABLE_ECHO_INPUT;
    return SetConsoleMode(h, mode) ? 0 : -1;
}

// The console's window, which is what it shows of its buffer.
bool pposix_winsize(int fd, int* rows, int* cols) {
    CONSOLE_SCREEN_BUFFER_INFO b;
    if (!GetConsoleScreenBufferInfo(handleof(fd), &b)) return false;
    *rows = b.srWindow.Bottom - b.srWindow.Top + 1;
    *cols = b.srWindow.Right - b.srWindow.Left + 1;
    return *rows > 0 && *cols > 0;
}

static void totimeval(const FILETIME& f, struct timeval* v) {
    uint64_t t = uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime;   // 100 ns units
    v->tv_sec = long(t / 10000000);
    v->tv_usec = long(t % 10000000 / 10);
}

int getrusage(int who, struct rusage* u) {
    FILETIME c, e, k, usr;
    BOOL ok = who == RUSAGE_THREAD ? GetThreadTimes(GetCurrentThread(), &c, &e, &k, &usr)
                                   : GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &usr);
    if (!ok) return -1;
    totimeval(usr, &u->ru_utime);
    totimeval(k, &u->ru_stime);
    return 0;
}

// ---- file names ------------------------------------------------------------------------------

#undef open
#undef stat
#undef unlink
#undef access
#undef rmdir

void pposix_errno(unsigned long e) {
    errno = e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? ENOENT
          : e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS   ? EEXIST
          : e == ERROR_NOT_SAME_DEVICE                             ? EXDEV
          : e == ERROR_DIRECTORY                                   ? ENOTDIR
          : e == ERROR_DIR_NOT_EMPTY                               ? ENOTEMPTY
          : e == ERROR_FILENAME_EXCED_RANGE                        ? ENAMETOOLONG
          : e == ERROR_INVALID_NAME                                ? EINVAL
          : e == ERROR_TOO_MANY_OPEN_FILES                         ? EMFILE
          : e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL    ? ENOSPC
                                                                   : EACCES;
}

bool pposix_widename(const char* path, wchar_t* w) {
    wchar_t* u = w + 4;   // room for the prefix
    size_t n = native_to16(path, std::strlen(path), reinterpret_cast<char16_t*>(u), 32768 - 4);
    if (n == SIZE_MAX) return errno = ENAMETOOLONG, false;
    if (n < MAX_PATH - 12) {
        std::memmove(w, u, (n + 1) * sizeof(wchar_t));
        return true;
    }
    // Too long for the plain form (folders stop 12 short of MAX_PATH).
    wchar_t full[32768];
    DWORD k = GetFullPathNameW(u, 32768, full, nullptr);
    bool unc = full[0] == L'\\' && full[1] == L'\\';
    const wchar_t* prefix = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
    size_t p = std::wcslen(prefix), from = unc ? 1 : 0;
    if (k == 0 || k - from + p >= 32768) return errno = ENAMETOOLONG, false;
    std::wmemcpy(w, prefix, p);
    std::wmemcpy(w + p, full + from, k - from + 1);
    return true;
}

namespace {
struct WideName {
    wchar_t w[32768];
    bool ok;
    explicit WideName(const char* path) : ok(pposix_widename(path, w)) {}
};
}  // namespace

int pposix_open(const char* path, int flags, int mode) {
    WideName n(path);
    if (!n.ok) return -1;
    return _wopen(n.w, flags | _O_BINARY, mode);
}

int pposix_stat(const char* path, struct stat* st) {
    WideName n(path);
    if (!n.ok) return -1;
    struct _stat64 s;
    if (_wstat64(n.w, &s) != 0) return -1;
    *st = {};
    st->st_mode = s.st_mode;
    st->st_nlink = s.st_nlink;
    st->st_size = _off_t(s.st_size);
    st->st_atime = s.st_atime;
    st->st_mtime = s.st_mtime;
    st->st_ctime = s.st_ctime;
    return 0;
}

int pposix_unlink(const char* path) {
    WideName n(path);
    if (!n.ok) return -1;
    return _wunlink(n.w);
}

int pposix_access(const char* path, int mode) {
    WideName n(path);
    if (!n.ok) return -1;
    return _waccess(n.w, mode);
}

int pposix_mkdir(const char* path) {
    WideName n(path);
    if (!n.ok) return -1;
    return _wmkdir(n.w);
}

int pposix_rmdir(const char* path) {
    WideName n(path);
    if (!n.ok) return -1;
    return _wrmdir(n.w);
}

// ---- reading and writing -------------------------------------------------------------------

// Console input converted to UTF-8 and not yet taken.
static char conin[4 * 4096];
static size_t coninpos, coninlen;

static ssize_t consoleread(HANDLE h, uint8_t* out, size_t n) {
    if (coninpos == coninlen) {
        wchar_t w[4096];
        DWORD got = 0;
        if (!ReadConsoleW(h, w, 4096, &got, nullptr)) return -1;
        // Ctrl-Z at the start of a line ends the input.
        if (got == 0 || w[0] == 0x1A) return 0;
        size_t k = 0;
        for (DWORD i = 0; i < got; i++)
            if (!(w[i] == L'\r' && i + 1 < got && w[i + 1] == L'\n')) w[k++] = w[i];
        size_t len = native_from16(reinterpret_cast<const char16_t*>(w), k, conin, sizeof conin);
        if (len == SIZE_MAX) return -1;
        coninpos = 0;
        coninlen = len;
    }
    size_t k = coninlen - coninpos < n ? coninlen - coninpos : n;
    std::memcpy(out, conin + coninpos, k);
    coninpos += k;
    return ssize_t(k);
}

// The runtime library's status of a pipe gives the bytes waiting in it.
long long pposix_pending(int fd) {
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 ? st.st_size : 0;
}

// A byte read after a CR that turned out not to be an LF, one per descriptor
// (plus one; 0 for none).
static int held[64];

// Whether a descriptor's input is text whose CR LF reads as LF: standard input
// and pipes.
static bool crlfinput(int fd) { return fd == 0 || GetFileType(handleof(fd)) == FILE_TYPE_PIPE; }

ssize_t pposix_read(int fd, void* buf, size_t n) {
    if (n == 0) return 0;
    auto* out = static_cast<uint8_t*>(buf);
    if (isconsole(fd)) return consoleread(handleof(fd), out, n);
    if (fd < 0 || fd >= 64 || !crlfinput(fd)) return _read(fd, buf, unsigned(n < 0x40000000 ? n : 0x40000000));
    size_t got = 0;
    if (held[fd]) {
        out[got++] = uint8_t(held[fd] - 1);
        held[fd] = 0;
    }
    int k = 0;
    if (got < n) {
        k = _read(fd, out + got, unsigned(n - got < 0x40000000 ? n - got : 0x40000000));
        if (k < 0 && got == 0) return -1;
        if (k > 0) got += size_t(k);
    }
    size_t w = 0;
    for (size_t i = 0; i < got; i++)
        if (!(out[i] == '\r' && i + 1 < got && out[i + 1] == '\n')) out[w++] = out[i];
    // A CR at the end may stand before an LF not read yet.
    if (w && out[w - 1] == '\r') {
        uint8_t c;
        if (_read(fd, &c, 1) == 1) {
            if (c == '\n') out[w - 1] = '\n';
            else held[fd] = c + 1;
        }
    }
    return ssize_t(w);
}

// The bytes of a UTF-8 sequence cut short at the end of a write to the
// console, kept for the next one.
static uint8_t conpart[3][4];
static size_t conpartlen[3];

static ssize_t consolewrite(int fd, HANDLE h, const uint8_t* p, size_t n) {
    static char buf[8192 + 4];
    static wchar_t w[8192 + 4];
    int slot = fd >= 1 && fd <= 2 ? fd : 0;
    size_t done = 0;
    while (done < n) {
        size_t k = conpartlen[slot];
        std::memcpy(buf, conpart[slot], k);
        size_t take = n - done < 8192 ? n - done : 8192;
        std::memcpy(buf + k, p + done, take);
        k += take;
        done += take;
        // Hold back an incomplete sequence at the end.
        size_t cut = k, back = 0;
        while (back < 3 && cut > 0 && (uint8_t(buf[cut - 1]) & 0xC0) == 0x80) cut--, back++;
        if (cut > 0 && uint8_t(buf[cut - 1]) >= 0xC0) {
            uint8_t lead = uint8_t(buf[cut - 1]);
            size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (back + 1 < need) cut--;
            else cut = k;
        } else {
            cut = k;
        }
        conpartlen[slot] = k - cut;
        std::memcpy(conpart[slot], buf + cut, k - cut);
        size_t units = native_to16(buf, cut, reinterpret_cast<char16_t*>(w), 8192 + 4);
        if (units == SIZE_MAX) return -1;
        for (size_t off = 0; off < units;) {
            DWORD wrote = 0;
            if (!WriteConsoleW(h, w + off, DWORD(units - off), &wrote, nullptr) || wrote == 0) return -1;
            off += wrote;
        }
    }
    return ssize_t(n);
}

ssize_t pposix_write(int fd, const void* buf, size_t n) {
    if (isconsole(fd)) return consolewrite(fd, handleof(fd), static_cast<const uint8_t*>(buf), n);
    return _write(fd, buf, unsigned(n < 0x40000000 ? n : 0x40000000));
}

ssize_t pposix_pwrite(int fd, const void* buf, size_t n, uint64_t off) {
    OVERLAPPED o{};
    o.Offset = DWORD(off);
    o.OffsetHigh = DWORD(off >> 32);
    DWORD w = 0;
    if (!WriteFile(handleof(fd), buf, DWORD(n < 0x40000000 ? n : 0x40000000), &w, &o)) {
        DWORD e = GetLastError();
        errno = e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL ? ENOSPC : EIO;
        return -1;
    }
    return ssize_t(w);
}
