// Native files and the file system on Windows: the C runtime's descriptors
// with shared opens, and the wide-character file services.
#include "platform/pnfs.h"
#include "platform/pfile.h"

#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <direct.h>
#include <sys/stat.h>

#include "platform/penv.h"
#include "platform/pposix.h"

namespace {

// A UTF-8 name in the wide form the system's calls take.
struct Wide {
    wchar_t w[32768];
    bool ok;
    explicit Wide(const char* s) : ok(pposix_widename(s, w)) {}
};

int fail(DWORD e) { return pposix_errno(e), -1; }

int64_t ms(FILETIME f) {
    uint64_t t = uint64_t(f.dwHighDateTime) << 32 | f.dwLowDateTime;
    return t ? int64_t(t / 10000) - 11644473600000LL : 0;
}

void fill(DWORD attr, DWORD sizehigh, DWORD sizelow, FILETIME w, FILETIME a, FILETIME c, PnfsStat* st) {
    st->kind = attr & FILE_ATTRIBUTE_REPARSE_POINT ? PNK_LINK : attr & FILE_ATTRIBUTE_DIRECTORY ? PNK_DIR
             : attr & FILE_ATTRIBUTE_DEVICE ? PNK_DEVICE : PNK_FILE;
    st->hidden = attr & FILE_ATTRIBUTE_HIDDEN;
    st->size = uint64_t(sizehigh) << 32 | sizelow;
    st->mtime = ms(w);
    st->atime = ms(a);
    st->btime = ms(c);
    st->device = st->inode = 0;
}

}  // namespace

int pnfs_open(const char* name, int flags, int share) {
    Wide n(name);
    if (!n.ok) return -1;
    int acc = flags & 3;
    DWORD access = acc == PNO_READ ? GENERIC_READ : acc == PNO_WRITE ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE;
    // share codes: 16 deny others reading and writing, 32 writing, 48 reading, 64 nothing
    DWORD sh = share == 32 ? FILE_SHARE_READ : share == 48 ? FILE_SHARE_WRITE : share == 64 ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    if (flags & PNO_RENAMABLE) sh |= FILE_SHARE_DELETE;
    bool create = flags & PNO_CREATE, trunc = flags & PNO_TRUNC;
    DWORD how = create && (flags & PNO_EXCL) ? CREATE_NEW : create && trunc ? CREATE_ALWAYS : create ? OPEN_ALWAYS
              : trunc ? TRUNCATE_EXISTING : OPEN_EXISTING;
    HANDLE h = CreateFileW(n.w, access, sh, nullptr, how, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return fail(GetLastError());
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), (acc == PNO_READ ? _O_RDONLY : 0) | _O_BINARY);
    if (fd < 0) CloseHandle(h);
    return fd;
}

int pnfs_close(int fd) { return _close(fd); }
int64_t pnfs_seek(int fd, int64_t off) {
    pfilecalls.seeks++;
    return _lseeki64(fd, off, SEEK_SET);
}
int64_t pnfs_size(int fd) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) return errno = EBADF, -1;
    // a pipe or a device has no length: 0, as its status gives on POSIX systems
    return GetFileType(h) == FILE_TYPE_DISK ? _filelengthi64(fd) : 0;
}

int64_t pnfs_read(int fd, void* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        int k = _read(fd, static_cast<char*>(buf) + got, unsigned(n - got > 0x40000000 ? 0x40000000 : n - got));
        if (k < 0) return got ? int64_t(got) : -1;
        if (k == 0) break;
        got += size_t(k);
    }
    return int64_t(got);
}

int64_t pnfs_write(int fd, const void* buf, size_t n) {
    size_t done = 0;
    while (done < n) {
        int k = _write(fd, static_cast<const char*>(buf) + done, unsigned(n - done > 0x40000000 ? 0x40000000 : n - done));
        if (k <= 0) {
            if (k == 0) errno = ENOSPC;
            return done ? int64_t(done) : -1;
        }
        done += size_t(k);
    }
    return int64_t(done);
}

int pnfs_waitread(int fd, int ms) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) return -1;
    DWORD mode;
    // a console's handle is signalled while input events wait in it
    if (GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode))
        return WaitForSingleObject(h, DWORD(ms)) == WAIT_OBJECT_0;
    if (GetFileType(h) != FILE_TYPE_PIPE) return 1;
    DWORD avail = 0;
    for (int waited = 0;; waited += 10) {
        if (!PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr)) return 1;   // broken: the read sees the end
        if (avail) return 1;
        if (waited >= ms) return 0;
        Sleep(10);
    }
}

int pnfs_truncate(int fd, int64_t size) {
    int e = _chsize_s(fd, size);
    return e ? (errno = e, -1) : 0;
}

bool pnfs_remote(int fd) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) return false;
    wchar_t path[MAX_PATH + 16];
    DWORD n = GetFinalPathNameByHandleW(h, path, MAX_PATH + 16, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= MAX_PATH + 16) return false;
    // \\?\UNC\server\share\… is a network name; \\?\X:\… a drive of its type
    if (n >= 8 && _wcsnicmp(path, L"\\\\?\\UNC\\", 8) == 0) return true;
    if (n < 7 || path[5] != L':') return false;
    wchar_t root[4] = {path[4], L':', L'\\', 0};
    return GetDriveTypeW(root) == DRIVE_REMOTE;
}

int pnfs_rename(const char* from, const char* to) {
    Wide a(from), b(to);
    if (!a.ok || !b.ok) return -1;
    return _wrename(a.w, b.w);
}

int pnfs_renamenew(const char* from, const char* to) {
    Wide a(from), b(to);
    if (!a.ok || !b.ok) return -1;
    return MoveFileExW(a.w, b.w, 0) ? 0 : fail(GetLastError());
}

int pnfs_remove(const char* name) {
    Wide n(name);
    return n.ok ? _wremove(n.w) : -1;
}

int pnfs_rmdir(const char* name) {
    Wide n(name);
    return n.ok ? _wrmdir(n.w) : -1;
}

int pnfs_mkdir(const char* name) {
    Wide n(name);
    return n.ok ? _wmkdir(n.w) : -1;
}

int pnfs_symlink(const char* target, const char* link, bool dir) {
    Wide t(target), l(link);
    if (!t.ok || !l.ok) return -1;
    DWORD f = (dir ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 2 /* unprivileged create */;
    return CreateSymbolicLinkW(l.w, t.w, f) ? 0 : fail(GetLastError());
}

int64_t pnfs_readlink(const char*, char*, size_t) { return errno = EINVAL, -1; }

namespace {
// The status of the open file h, its identity included.
int statof(HANDLE h, PnfsStat* st) {
    BY_HANDLE_FILE_INFORMATION fi;
    if (h == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h, &fi)) return fail(GetLastError());
    fill(fi.dwFileAttributes, fi.nFileSizeHigh, fi.nFileSizeLow, fi.ftLastWriteTime, fi.ftLastAccessTime,
         fi.ftCreationTime, st);
    st->device = fi.dwVolumeSerialNumber;
    st->inode = uint64_t(fi.nFileIndexHigh) << 32 | fi.nFileIndexLow;
    return 0;
}
}  // namespace

int pnfs_stat(const char* name, bool follow, PnfsStat* st) {
    Wide n(name);
    if (!n.ok) return -1;
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExW(n.w, GetFileExInfoStandard, &a)) return fail(GetLastError());
    fill(a.dwFileAttributes, a.nFileSizeHigh, a.nFileSizeLow, a.ftLastWriteTime, a.ftLastAccessTime,
         a.ftCreationTime, st);
    // The identity (and a link's target) from the file opened for no access.
    bool target = follow && st->kind == PNK_LINK;
    HANDLE h = CreateFileW(n.w, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    PnfsStat t;
    int r = statof(h, &t);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (target) return r == 0 ? (*st = t, 0) : -1;
    // a file the system will not open for its identity (a device) has its status without it
    if (r == 0) st->device = t.device, st->inode = t.inode;
    return 0;
}

int pnfs_fstat(int fd, PnfsStat* st) { return statof(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), st); }

bool pnfs_canopen(const char* name, bool write) {
    Wide n(name);
    if (!n.ok) return false;
    HANDLE h = CreateFileW(n.w, write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool pnfs_owner(const char*, int, char*, size_t, char*, size_t) { return false; }

struct PnfsDir {
    HANDLE h;
    bool first;
    WIN32_FIND_DATAW fd;
    char name[4 * MAX_PATH + 4];
};

const char pnfs_sep = '\\';

PnfsDir* pnfs_opendir(const char* name) {
    char spec[32768];
    size_t n = std::strlen(name);
    if (n + 3 > sizeof spec) return errno = ENAMETOOLONG, nullptr;
    std::memcpy(spec, name, n);
    if (n && spec[n - 1] != '/' && spec[n - 1] != '\\') spec[n++] = '/';
    spec[n++] = '*';
    spec[n] = 0;
    Wide w(spec);
    if (!w.ok) return nullptr;
    PnfsDir* d = static_cast<PnfsDir*>(std::malloc(sizeof(PnfsDir)));
    if (!d) return errno = ENOMEM, nullptr;
    d->h = FindFirstFileW(w.w, &d->fd);
    if (d->h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        std::free(d);
        // The search's error for a file or a missing name is not the same
        // everywhere (Wine differs): the name's own status tells.
        PnfsStat st;
        if (*name && pnfs_stat(name, false, &st) != 0) return errno = ENOENT, nullptr;
        if (*name && st.kind != PNK_DIR && st.kind != PNK_LINK) return errno = ENOTDIR, nullptr;
        fail(e);
        return nullptr;
    }
    d->first = true;
    return d;
}

const char* pnfs_readdir(PnfsDir* d, bool* hidden) {
    if (!d->first && !FindNextFileW(d->h, &d->fd)) return nullptr;
    d->first = false;
    const char16_t* w = reinterpret_cast<const char16_t*>(d->fd.cFileName);
    size_t k = 0;
    while (w[k]) k++;
    if (native_from16(w, k, d->name, sizeof d->name) == SIZE_MAX) d->name[0] = 0;
    *hidden = d->fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN;
    return d->name;
}

void pnfs_closedir(PnfsDir* d) {
    FindClose(d->h);
    std::free(d);
}

int pnfs_copyattr(const char* src, const char* dst) {
    Wide a(src), b(dst);
    if (!a.ok || !b.ok) return -1;
    return CopyFileW(a.w, b.w, TRUE) ? 0 : fail(GetLastError());
}

bool pnfs_tempdir(char* out, size_t cap) {
    wchar_t w[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 1, w);
    if (n == 0 || n > MAX_PATH) return false;
    while (n > 1 && (w[n - 1] == L'\\' || w[n - 1] == L'/')) n--;
    size_t k = native_from16(reinterpret_cast<const char16_t*>(w), n, out, cap - 1);
    if (k == SIZE_MAX) return false;
    out[k] = 0;
    return true;
}
