// Native files and the file system on POSIX systems.
#include "platform/pnfs.h"
#include "platform/pfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/vfs.h>
#else
#include <sys/mount.h>
#endif
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

int pnfs_open(const char* name, int flags, int) {
    int f = (flags & 3) == PNO_READ ? O_RDONLY : (flags & 3) == PNO_WRITE ? O_WRONLY : O_RDWR;
    if (flags & PNO_CREATE) f |= O_CREAT;
    if (flags & PNO_TRUNC) f |= O_TRUNC;
    if (flags & PNO_EXCL) f |= O_EXCL;
    int fd;
    while ((fd = open(name, f | O_CLOEXEC, 0666)) < 0 && errno == EINTR) {
    }
    return fd;
}

int pnfs_close(int fd) { return close(fd); }

int64_t pnfs_seek(int fd, int64_t off) {
    pfilecalls.seeks++;
    return lseek(fd, off_t(off), SEEK_SET);
}

int64_t pnfs_size(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

int64_t pnfs_read(int fd, void* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        ssize_t k = read(fd, static_cast<char*>(buf) + got, n - got > 0x40000000 ? 0x40000000 : n - got);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return got ? int64_t(got) : -1;
        if (k == 0) break;
        got += size_t(k);
    }
    return int64_t(got);
}

int64_t pnfs_write(int fd, const void* buf, size_t n) {
    size_t done = 0;
    while (done < n) {
        ssize_t k = write(fd, static_cast<const char*>(buf) + done, n - done > 0x40000000 ? 0x40000000 : n - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
            if (k == 0) errno = ENOSPC;
            return done ? int64_t(done) : -1;
        }
        done += size_t(k);
    }
    return int64_t(done);
}

int pnfs_truncate(int fd, int64_t size) { return ftruncate(fd, off_t(size)); }

bool pnfs_remote(int fd) {
#ifdef __linux__
    // the network file systems' magic numbers: NFS, SMB, CIFS, SMB2, AFS, Coda, NCP, 9P, Ceph
    static const uint32_t network[] = {0x6969,     0x517B,     0xFF534D42, 0xFE534D42, 0x5346414F,
                                       0x73757245, 0x564C,     0x01021997, 0x00C36400};
    struct statfs s;
    if (fstatfs(fd, &s) != 0) return false;
    for (uint32_t m : network)
        if (uint32_t(s.f_type) == m) return true;
    return false;
#else
    struct statfs s;
    return fstatfs(fd, &s) == 0 && !(s.f_flags & MNT_LOCAL);
#endif
}

int pnfs_waitread(int fd, int ms) {
    struct pollfd p = {fd, POLLIN, 0};
    int r = poll(&p, 1, ms);
    if (r < 0) return errno == EINTR ? 0 : -1;
    return r > 0 ? 1 : 0;
}

int pnfs_rename(const char* from, const char* to) { return rename(from, to); }

int pnfs_renamenew(const char* from, const char* to) {
#ifdef SYS_renameat2
    if (syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1 /* no replace */) == 0) return 0;
    if (errno != ENOSYS && errno != EINVAL) return -1;
#endif
    // A hard link fails when the target exists; directories have none.
    if (link(from, to) == 0) return unlink(from) == 0 ? 0 : -1;
    if (errno == EEXIST || errno == EXDEV) return -1;
    struct stat st;
    if (lstat(to, &st) == 0) return errno = EEXIST, -1;
    return rename(from, to);
}

int pnfs_remove(const char* name) { return unlink(name); }
int pnfs_rmdir(const char* name) { return rmdir(name); }
int pnfs_mkdir(const char* name) { return mkdir(name, 0777); }
int pnfs_symlink(const char* target, const char* link, bool) { return symlink(target, link); }

int64_t pnfs_readlink(const char* name, char* buf, size_t cap) {
    if (cap == 0) return errno = ERANGE, -1;
    ssize_t k = readlink(name, buf, cap - 1);
    if (k < 0) return -1;
    buf[k] = 0;
    return k;
}

static int64_t ms(const struct timespec& t) { return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

static void fill(const struct stat& s, PnfsStat* st) {
    st->kind = S_ISDIR(s.st_mode) ? PNK_DIR : S_ISREG(s.st_mode) ? PNK_FILE : S_ISLNK(s.st_mode) ? PNK_LINK
             : S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode) ? PNK_DEVICE : PNK_OTHER;
    st->hidden = false;
    st->size = uint64_t(s.st_size);
    st->mtime = ms(s.st_mtim);
    st->atime = ms(s.st_atim);
    st->btime = 0;
    st->device = uint64_t(s.st_dev);
    st->inode = uint64_t(s.st_ino);
}

int pnfs_stat(const char* name, bool follow, PnfsStat* st) {
    struct stat s;
    if ((follow ? stat(name, &s) : lstat(name, &s)) != 0) return -1;
    fill(s, st);
    const char* base = std::strrchr(name, '/');
    base = base ? base + 1 : name;
    st->hidden = base[0] == '.' && std::strcmp(base, ".") && std::strcmp(base, "..");
#ifdef STATX_BTIME
    struct statx x;
    if (statx(AT_FDCWD, name, follow ? 0 : AT_SYMLINK_NOFOLLOW, STATX_BTIME, &x) == 0 && (x.stx_mask & STATX_BTIME))
        st->btime = int64_t(x.stx_btime.tv_sec) * 1000 + x.stx_btime.tv_nsec / 1000000;
#endif
    return 0;
}

int pnfs_fstat(int fd, PnfsStat* st) {
    struct stat s;
    if (fstat(fd, &s) != 0) return -1;
    fill(s, st);
#ifdef STATX_BTIME
    struct statx x;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &x) == 0 && (x.stx_mask & STATX_BTIME))
        st->btime = int64_t(x.stx_btime.tv_sec) * 1000 + x.stx_btime.tv_nsec / 1000000;
#endif
    return 0;
}

bool pnfs_canopen(const char* name, bool write) {
    int fd = open(name, (write ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool pnfs_owner(const char* name, int fd, char* id, size_t idcap, char* account, size_t acap) {
    struct stat s;
    if ((fd >= 0 ? fstat(fd, &s) : lstat(name, &s)) != 0) return false;
    std::snprintf(id, idcap, "%u", unsigned(s.st_uid));
    char buf[4096];
    struct passwd pw, *r = nullptr;
    if (getpwuid_r(s.st_uid, &pw, buf, sizeof buf, &r) != 0 || !r) *account = 0;
    else std::snprintf(account, acap, "\\%s", r->pw_name);
    return true;
}

struct PnfsDir {
    DIR* d;
};

const char pnfs_sep = '/';

PnfsDir* pnfs_opendir(const char* name) {
    DIR* d = opendir(*name ? name : ".");
    if (!d) return nullptr;
    PnfsDir* r = static_cast<PnfsDir*>(std::malloc(sizeof(PnfsDir)));
    if (!r) {
        closedir(d);
        errno = ENOMEM;
        return nullptr;
    }
    r->d = d;
    return r;
}

const char* pnfs_readdir(PnfsDir* d, bool* hidden) {
    errno = 0;
    struct dirent* e = readdir(d->d);
    if (!e) return nullptr;
    *hidden = e->d_name[0] == '.' && std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..");
    return e->d_name;
}

void pnfs_closedir(PnfsDir* d) {
    closedir(d->d);
    std::free(d);
}

int pnfs_copyattr(const char* src, const char* dst) {
    int in = open(src, O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    struct stat s;
    if (fstat(in, &s) != 0) {
        int e = errno;
        close(in);
        return errno = e, -1;
    }
    int out = open(dst, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, s.st_mode & 07777);
    if (out < 0) {
        int e = errno;
        close(in);
        return errno = e, -1;
    }
    char buf[65536];
    int64_t k;
    bool ok = true;
    while ((k = pnfs_read(in, buf, sizeof buf)) > 0)
        if (pnfs_write(out, buf, size_t(k)) != k) {
            ok = false;
            break;
        }
    if (k < 0) ok = false;
    int e = errno;
    struct timespec t[2] = {s.st_atim, s.st_mtim};
    if (ok) futimens(out, t);
    if (close(out) != 0 && ok) ok = false, e = errno;
    close(in);
    return ok ? 0 : (errno = e, -1);
}

bool pnfs_tempdir(char* out, size_t cap) {
    const char* t = std::getenv("TMPDIR");
    if (!t || !*t) t = "/tmp";
    size_t n = std::strlen(t);
    while (n > 1 && t[n - 1] == '/') n--;
    if (n >= cap) return false;
    std::memcpy(out, t, n);
    out[n] = 0;
    return true;
}
