// File identities, the system time, flushes, locks, temporary files and files
// written whole before they are named, on Windows.
#include "platform/pfile.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "platform/penv.h"
#include "platform/pposix.h"
#include "platform/prand.h"

static bool identityof(HANDLE h, FileIdentity* id) {
    BY_HANDLE_FILE_INFORMATION fi;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &fi)) return false;
    id->volume = fi.dwVolumeSerialNumber;
    id->index = uint64_t(fi.nFileIndexHigh) << 32 | fi.nFileIndexLow;
    id->filler = 0;
    return true;
}

bool fileidentity(int fd, FileIdentity* id) { return identityof(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), id); }

bool fileidentity_path(const char* path, FileIdentity* id, bool* regular) {
    wchar_t w[32768];
    if (!pposix_widename(path, w)) return false;
    // No access asked for: the identity only.  Folders open with backup semantics.
    HANDLE h = CreateFileW(w, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = identityof(h, id);
    if (ok && regular) *regular = GetFileType(h) == FILE_TYPE_DISK &&
                                  !(GetFileAttributesW(w) & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    return ok;
}

bool samefile(const FileIdentity& a, const FileIdentity& b) { return a.volume == b.volume && a.index == b.index; }

uint64_t systemfiletime() {
    FILETIME f;
    GetSystemTimePreciseAsFileTime(&f);
    return uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime;
}

std::FILE* pfile_fopen(const char* path, const char* mode) {
    static wchar_t w[32768];
    wchar_t m[8];
    size_t k = 0;
    for (; mode[k] && k < 7; k++) m[k] = wchar_t(mode[k]);
    m[k] = 0;
    if (!pposix_widename(path, w)) return nullptr;
    return _wfopen(w, m);
}

bool pfile_mtime(const char* path, int64_t* ms) {
    static wchar_t w[32768];
    if (!pposix_widename(path, w)) return false;
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(w, GetFileExInfoStandard, &a)) return false;
    // 100-nanosecond ticks since 1601 to milliseconds since 1970.
    uint64_t t = uint64_t(a.ftLastWriteTime.dwHighDateTime) << 32 | a.ftLastWriteTime.dwLowDateTime;
    *ms = int64_t(t / 10000) - 11644473600000LL;
    return true;
}

size_t freadat(int fd, void* buf, size_t n, uint64_t off) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) return 0;
    auto p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < n) {
        DWORD k = DWORD(n - got < (size_t(1) << 30) ? n - got : size_t(1) << 30), r = 0;
        OVERLAPPED o{};
        o.Offset = DWORD(off + got);
        o.OffsetHigh = DWORD((off + got) >> 32);
        pfilecalls.reads++;
        if (!ReadFile(h, p + got, k, &r, &o) || r == 0) break;
        got += r;
    }
    return got;
}

// ---- flushes, locks, temporary files ------------------------------------------------------------

bool fdflushall(int fd) {
    if (pfile_hookfails(PIO_FLUSH)) return false;
    return _commit(fd) == 0;
}

int fdlock(int fd, uint64_t off, uint64_t len, int mode) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE || len == 0) return EINVAL;
    OVERLAPPED o{};
    o.Offset = DWORD(off);
    o.OffsetHigh = DWORD(off >> 32);
    // An unlock of a range not locked as named is refused, never taken for
    // another holder's range to wait for, whatever error the system gives.
    if (mode == 0) return UnlockFileEx(h, 0, DWORD(len), DWORD(len >> 32), &o) ? 0 : EINVAL;
    DWORD f = LOCKFILE_FAIL_IMMEDIATELY | (mode == 2 ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(h, f, 0, DWORD(len), DWORD(len >> 32), &o)) return 0;
    DWORD e = GetLastError();
    return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? 33 : EACCES;
}

// A lock keeps every other handle's writes off its bytes.
bool fdlock_advisory() { return false; }

// Create a file exclusively under dir (dirlen bytes of tmp already hold it)
// and a random name; extra open flags as given.  A name taken is simply tried again.
static int randomcreate(char* tmp, size_t dirlen, size_t cap, int extra) {
    if (dirlen + 20 > cap) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (int tries = 0; tries < 100; tries++) {
        uint32_t r[2];
        int err;
        if (!sysrandom32(&r[0], &err) || !sysrandom32(&r[1], &err)) return -1;
        std::snprintf(tmp + dirlen, cap - dirlen, "QUO%08x%04x", r[0], r[1] & 0xFFFF);
        int fd = pposix_open(tmp, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_NOINHERIT | extra,
                             _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

int tmpfileopen() {
    wchar_t dir[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, dir);
    if (!n || n > MAX_PATH) return -1;
    char tmp[4 * MAX_PATH + 32];
    size_t len = native_from16(reinterpret_cast<const char16_t*>(dir), n, tmp, sizeof tmp - 24);
    if (len == SIZE_MAX) return -1;
    return randomcreate(tmp, len, sizeof tmp, _O_TEMPORARY);
}

// ---- files written whole before they are named ------------------------------------------------

namespace {

// The bytes of path before its last part.
size_t dirlength(const char* path) {
    const char* cut = path;
    for (const char* s = path; *s; s++)
        if (*s == '/' || *s == '\\' || *s == ':') cut = s + 1;
    return size_t(cut - path);
}

HANDLE handleof(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Whether the file of h goes when its last handle closes.
bool deleteonclose(HANDLE h, bool yes) {
    FILE_DISPOSITION_INFO d{};
    d.DeleteFile = yes;
    return SetFileInformationByHandle(h, FileDispositionInfo, &d, sizeof d);
}

// A file kept open after it takes its name (a component file stays tied)
// goes on under a handle without delete access: one that has it keeps
// every later open of the file that does not share deletion (a native tie of
// it, say) out.  The descriptor's number and offset stay, so that a writer
// goes on where it was.
void reopenplain(int fd, const char16_t* path) {
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    int nfd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
    if (nfd < 0) {
        CloseHandle(h);
        return;
    }
    __int64 at = _lseeki64(fd, 0, SEEK_CUR);
    _dup2(nfd, fd);
    _close(nfd);
    if (at > 0) _lseeki64(fd, at, SEEK_SET);
}

char16_t wide[32768], widepath[32768];

bool towide(const char* s, size_t n, char16_t* out) {
    if (native_to16(s, n, out, 32768) != SIZE_MAX) return true;
    errno = ENAMETOOLONG;
    return false;
}

}  // namespace

int pfile_newbeside(const char* path, PfileNew* f) {
    f->fd = -1;
    f->named = false;
    for (int tries = 0; tries < 100; tries++) {
        if (!pfile_tempname(path, dirlength(path), f->tmp, sizeof f->tmp, true)) return -1;
        if (!towide(f->tmp, std::strlen(f->tmp), wide)) return -1;
        // Shared for deletion, so that it can be renamed while it is open;
        // until then it goes when its last handle closes, however its
        // writer ends, and nobody else can open it.
        HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(wide), GENERIC_READ | GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD e = GetLastError();
            if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) continue;
            pposix_errno(e);
            return -1;
        }
        int fd = deleteonclose(h, true) ? _open_osfhandle(reinterpret_cast<intptr_t>(h), 0) : -1;
        if (fd < 0) {
            pposix_errno(GetLastError());
            deleteonclose(h, true);
            CloseHandle(h);
            DeleteFileW(reinterpret_cast<const wchar_t*>(wide));
            return -1;
        }
        f->named = true;
        return f->fd = fd;
    }
    errno = EEXIST;
    return -1;
}

bool pfile_install(PfileNew* f, const char* path, bool keep) {
    if (!towide(f->tmp, std::strlen(f->tmp), wide) || !towide(path, std::strlen(path), widepath)) return false;
    if (pfile_hookfails(PIO_RENAME)) return false;
    HANDLE h = handleof(f->fd);
    if (!deleteonclose(h, false)) {
        pposix_errno(GetLastError());
        return false;
    }
    if (!pfile_hookfails(PIO_LINKED)) {
        if (MoveFileExW(reinterpret_cast<const wchar_t*>(wide), reinterpret_cast<const wchar_t*>(widepath),
                        (keep ? 0 : MOVEFILE_REPLACE_EXISTING) | MOVEFILE_WRITE_THROUGH)) {
            f->named = false;
            reopenplain(f->fd, widepath);
            return true;
        }
        pposix_errno(GetLastError());
    }
    // not installed: it goes when closed again
    int e = errno;
    deleteonclose(h, true);
    errno = e;
    return false;
}


void pfile_dropnew(PfileNew* f) {
    if (!f->named) return;
    f->named = false;
    HANDLE h = handleof(f->fd);
    if (h != INVALID_HANDLE_VALUE && deleteonclose(h, true)) return;
    if (towide(f->tmp, std::strlen(f->tmp), wide)) DeleteFileW(reinterpret_cast<const wchar_t*>(wide));
}

void pfile_sweep(const char* path) {
    char start[4096];
    size_t dl = dirlength(path);
    size_t n = pfile_tempname(path, dl, start, sizeof start - 1, false);
    if (!n) return;
    start[n] = '*';
    size_t wl = native_to16(path, dl, widepath, 32768);
    if (!towide(start, n + 1, wide) || wl == SIZE_MAX) return;
    WIN32_FIND_DATAW e;
    HANDLE find = FindFirstFileW(reinterpret_cast<const wchar_t*>(wide), &e);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        size_t len = std::wcslen(e.cFileName);
        if (len != PFILE_TEMPLEN || (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || wl + len >= 32768) continue;
        std::memcpy(widepath + wl, e.cFileName, (len + 1) * sizeof(wchar_t));
        // A file whose writer lives goes when it is closed already, and is
        // not deleted again (one caught between the two steps of its install
        // goes, and that install fails).
        DeleteFileW(reinterpret_cast<const wchar_t*>(widepath));
    } while (FindNextFileW(find, &e));
    FindClose(find);
}

bool pfile_fullpath(const char* path, char* out, size_t cap) {
    static char16_t w[32768], full[32768];
    if (native_to16(path, std::strlen(path), w, 32768) == SIZE_MAX) return false;
    DWORD n = GetFullPathNameW(reinterpret_cast<const wchar_t*>(w), 32768, reinterpret_cast<wchar_t*>(full), nullptr);
    if (n == 0 || n >= 32768) return false;
    // A folder named with a separator at its end is the same folder: one form (a root keeps it).
    while (n > 3 && (full[n - 1] == u'\\' || full[n - 1] == u'/')) n--;
    return native_from16(full, n, out, cap) != SIZE_MAX;
}
