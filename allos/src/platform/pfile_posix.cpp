// File identities, the system time, flushes, locks, temporary files and files
// written whole before they are named, on POSIX systems.
#include "platform/pfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static void fillidentity(const struct stat& st, FileIdentity* id) {
    id->volume = uint64_t(st.st_dev);
    id->index = uint64_t(st.st_ino);
    id->filler = 0;
}

bool fileidentity(int fd, FileIdentity* id) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    fillidentity(st, id);
    return true;
}

bool fileidentity_path(const char* path, FileIdentity* id, bool* regular) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    fillidentity(st, id);
    if (regular) *regular = S_ISREG(st.st_mode);
    return true;
}

bool samefile(const FileIdentity& a, const FileIdentity& b) { return a.volume == b.volume && a.index == b.index; }

uint64_t systemfiletime() {
    // Seconds from 1601 to 1970.
    constexpr uint64_t EPOCHDIFF = 11644473600ull;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (uint64_t(t.tv_sec) + EPOCHDIFF) * 10000000ull + uint64_t(t.tv_nsec) / 100;
}

std::FILE* pfile_fopen(const char* path, const char* mode) { return std::fopen(path, mode); }

bool pfile_mtime(const char* path, int64_t* ms) {
    struct stat st;
    if (stat(path, &st) != 0) return false;
    *ms = int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

size_t freadat(int fd, void* buf, size_t n, uint64_t off) {
    auto p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < n) {
        size_t k = n - got < (size_t(1) << 30) ? n - got : size_t(1) << 30;
        pfilecalls.reads++;
        ssize_t r = pread(fd, p + got, k, off_t(off + got));
        if (r > 0) got += size_t(r);
        else if (r < 0 && errno == EINTR) continue;
        else break;
    }
    return got;
}

// ---- flushes, locks, temporary files ------------------------------------------------------------

bool fdflushall(int fd) {
    if (pfile_hookfails(PIO_FLUSH)) return false;
    while (fsync(fd) != 0)
        if (errno != EINTR) return false;
    return true;
}

namespace {
// The ranges locked through each descriptor, so that an unlock of a range not
// held as given fails as it does on Windows.  The interpreter thread alone locks.
// The table grows: every tie of a component file holds ranges of its own.
struct HeldRange {
    int fd;
    uint64_t off, len;
};
HeldRange* held;
int nheld, capheld;

int heldindex(int fd, uint64_t off, uint64_t len) {
    for (int i = 0; i < nheld; i++)
        if (held[i].fd == fd && held[i].off == off && held[i].len == len) return i;
    return -1;
}
}  // namespace

int fdlock(int fd, uint64_t off, uint64_t len, int mode) {
    if (off > uint64_t(INT64_MAX) || len > uint64_t(INT64_MAX) - off || len == 0) return EINVAL;
    int at = heldindex(fd, off, len);
    if (mode == 0 && at < 0) return EINVAL;
    if (mode != 0 && at < 0 && nheld == capheld) {
        int cap = capheld ? 2 * capheld : 64;
        auto* grown = static_cast<HeldRange*>(std::realloc(held, size_t(cap) * sizeof *held));
        if (!grown) return ENOLCK;
        held = grown;
        capheld = cap;
    }
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = mode == 0 ? F_UNLCK : mode == 1 ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(off);
    fl.l_len = off_t(len);
    if (fcntl(fd, F_OFD_SETLK, &fl) != 0) return errno == EAGAIN || errno == EACCES ? 33 : errno;
    if (mode == 0) held[at] = held[--nheld];
    else if (at < 0) held[nheld++] = HeldRange{fd, off, len};
    return 0;
}

bool fdlock_advisory() { return true; }

int tmpfileopen() {
    const char* dir = std::getenv("TMPDIR");
    if (!dir || !*dir) dir = "/tmp";
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    char name[4096];
    if (std::snprintf(name, sizeof name, "%s/QUOXXXXXX", dir) >= int(sizeof name)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    fd = mkostemp(name, O_CLOEXEC);
    if (fd >= 0) unlink(name);
    return fd;
}

// ---- files written whole before they are named ------------------------------------------------

namespace {

// The bytes of path before its last part.
size_t dirlength(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? size_t(slash - path) + 1 : 0;
}

// The folder of path ("." for none) into dir.
bool folderof(const char* path, char* dir, size_t cap) {
    size_t n = dirlength(path);
    if (n == 0) n = 1, path = ".";
    else if (n > 1) n--;   // the slash goes, unless it is the root
    if (n >= cap) return false;
    std::memcpy(dir, path, n);
    dir[n] = 0;
    return true;
}

// A writer holds this byte of its file locked (a lock of the open file, gone
// with its last descriptor): far past any byte a file's own locks use.
constexpr off_t LIVEBYTE = off_t(1) << 62;

bool livelock(int fd, short type) {
    struct flock fl{};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = LIVEBYTE;
    fl.l_len = 1;
    return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// make(name) under fresh temporary names for path until one is not taken
// already: its result, or -1 with errno set.
template <class Make>
int underfreshname(const char* path, char* tmp, size_t cap, Make make) {
    for (int tries = 0; tries < 100; tries++) {
        if (!pfile_tempname(path, dirlength(path), tmp, cap, true)) return -1;
        int r = make(tmp);
        if (r >= 0 || errno != EEXIST) return r;
    }
    return -1;
}

// Name the file of no name open on fd.
int linkfd(int fd, const char* name) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, self, AT_FDCWD, name, AT_SYMLINK_FOLLOW);
}

// tmp given the name path only when no file has it: one step, so that a file
// made by anyone at any moment before is never replaced.
bool installnew(const char* tmp, const char* path) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, tmp, AT_FDCWD, path, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // file systems without the flag: a second link, then the temporary name goes
    if (link(tmp, path) != 0) return false;
    unlink(tmp);
    return true;
}

// The process's file-creation mask, read without setting it: umask() alone
// would change it for a moment under any other thread making a file.
mode_t creationmask() {
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned m;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &m) == 1;
        std::fclose(f);
        if (found) return mode_t(m);
    }
    mode_t m = umask(022);
    umask(m);
    return m;
}

}  // namespace

int pfile_newbeside(const char* path, PfileNew* f) {
    f->fd = -1;
    f->named = false;
    f->tmp[0] = 0;
    char dir[4096];
    if (!folderof(path, dir, sizeof dir)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Unnamed, where the file system can make such a file and the system
    // can name it later.
    bool unnamed = !pfile_hookfails(PIO_TMPFILE) && access("/proc/self/fd", X_OK) == 0;
    int fd = unnamed ? open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
    if (fd >= 0) {
        livelock(fd, F_WRLCK);
        return f->fd = fd;
    }
    if (unnamed && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    for (int tries = 0; tries < 100; tries++) {
        fd = underfreshname(path, f->tmp, sizeof f->tmp,
                            [](const char* name) { return open(name, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600); });
        if (fd < 0) return -1;
        // A sweep that took the name before the lock leaves it without a
        // link: another name then.  Where nothing can be locked, the file
        // is simply left unlocked.
        bool locked = livelock(fd, F_WRLCK);
        struct stat st;
        if ((locked || (errno != EAGAIN && errno != EACCES)) && fstat(fd, &st) == 0 && st.st_nlink > 0) {
            f->named = true;
            return f->fd = fd;
        }
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Give the new file on fd the owner and group of the file it replaces, when
// it has other ones.
static bool keepowner(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) != 0) return false;
    return (old.st_uid == now.st_uid && old.st_gid == now.st_gid) || fchown(fd, old.st_uid, old.st_gid) == 0;
}

bool pfile_install(PfileNew* f, const char* path, bool keep) {
    // The new file was made for its owner alone: it takes the permissions
    // of the file it replaces, or those any new file gets.
    // A file that replaces another also keeps who owns it (before the mode:
    // a change of owner may clear set-id bits).
    struct stat st;
    const bool replacing = !keep && stat(path, &st) == 0;
    if (replacing && !keepowner(f->fd, st)) return false;
    mode_t mode = replacing ? st.st_mode & 07777 : 0666 & ~creationmask();
    if (fchmod(f->fd, mode) != 0) return false;
    if (pfile_hookfails(PIO_RENAME)) return false;
    if (!f->named && keep) {
        if (linkfd(f->fd, path) != 0) return false;
    } else {
        // a file replaced is replaced by a rename, which takes a name
        if (!f->named) {
            if (underfreshname(path, f->tmp, sizeof f->tmp, [f](const char* name) { return linkfd(f->fd, name); }) < 0)
                return false;
            f->named = true;
        }
        if (pfile_hookfails(PIO_LINKED)) return false;
        if (keep ? !installnew(f->tmp, path) : rename(f->tmp, path) != 0) return false;
    }
    f->named = false;
    livelock(f->fd, F_UNLCK);
    // The directory entry itself must reach the device.
    char dir[4096];
    if (!folderof(path, dir, sizeof dir)) return false;
    int dfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    bool ok = fdflushall(dfd);
    close(dfd);
    return ok;
}

void pfile_dropnew(PfileNew* f) {
    if (f->named) unlink(f->tmp);
    f->named = false;
}

void pfile_sweep(const char* path) {
    char start[4096], dir[4096], name[8192];
    size_t dl = dirlength(path);
    if (!pfile_tempname(path, dl, start, sizeof start, false) || !folderof(path, dir, sizeof dir)) return;
    DIR* d = opendir(dir);
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (std::strlen(e->d_name) != PFILE_TEMPLEN || std::memcmp(e->d_name, start + dl, PFILE_TEMPSTART) != 0) continue;
        std::snprintf(name, sizeof name, "%.*s%s", int(dl), path, e->d_name);
        int fd = open(name, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        // a writer that lives holds its lock; the name must still be the file locked
        struct stat a, b;
        if (livelock(fd, F_WRLCK) && fstat(fd, &a) == 0 && S_ISREG(a.st_mode) && lstat(name, &b) == 0 &&
            a.st_dev == b.st_dev && a.st_ino == b.st_ino)
            unlink(name);
        close(fd);
    }
    closedir(d);
}

bool pfile_fullpath(const char* path, char* out, size_t cap) {
    char* r = realpath(path, nullptr);
    if (!r) return false;
    bool fits = std::strlen(r) < cap;
    if (fits) std::strcpy(out, r);
    std::free(r);
    return fits;
}
