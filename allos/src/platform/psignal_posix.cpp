// Processor faults and the crash report's system services, for Linux.
//
// The fault handlers run on an alternate signal stack so that a stack overflow
// can still be reported.  They are installed with SA_NODEFER: the report may turn
// the fault into an APL error and jump out of the handler, and a fault while the
// report runs must reach the handler again (the reporter then ends the process).
#include "platform/psignal.h"

#include <cerrno>
#include <csignal>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

FaultRecord lastfault;
static ucontext_t faultctx;   // the interrupted thread's registers at the last fault
static FaultReportFn reporter;

static const int faultsignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
static int guardcode = 999;
static thread_local sigjmp_buf* probejmp;
static thread_local uintptr_t stacklo, stackhi;
static thread_local void* altstackmem;
constexpr size_t ALTSTACKBYTES = 1 << 20;   // the crash file and its texts are written on it

int crash_guard(int code) {
    int prev = guardcode;
    guardcode = code;
    return prev;
}

bool crash_insignal() {
    stack_t ss;
    return sigaltstack(nullptr, &ss) == 0 && (ss.ss_flags & SS_ONSTACK);
}

// Let the fault take its ordinary course: the default action, at once for a
// signal that was sent, on the faulting instruction's retry otherwise.
static void passon(int sig, const siginfo_t* si) {
    signal(sig, SIG_DFL);
    if (si->si_code <= 0 || sig == SIGABRT) raise(sig);
}

static void onfault(int sig, siginfo_t* si, void* uc) {
    if (sigjmp_buf* b = probejmp) {
        probejmp = nullptr;
        siglongjmp(*b, 1);
    }
    lastfault.err = errno;
    lastfault.signo = sig;
    lastfault.code = si->si_code;
    lastfault.addr = si->si_addr;
    std::memcpy(&faultctx, uc, sizeof(ucontext_t));
    if (reporter) {
        errno = lastfault.err;
        reporter(guardcode);
    }
    passon(sig, si);
}

bool crash_stackbounds(uintptr_t* lo, uintptr_t* hi) {
    if (!stackhi) {
        pthread_attr_t a;
        if (pthread_getattr_np(pthread_self(), &a) != 0) return false;
        void* addr;
        size_t size;
        bool ok = pthread_attr_getstack(&a, &addr, &size) == 0;
        pthread_attr_destroy(&a);
        if (!ok) return false;
        stacklo = reinterpret_cast<uintptr_t>(addr);
        stackhi = stacklo + size;
    }
    *lo = stacklo;
    *hi = stackhi;
    return true;
}

void crash_altstack() {
    if (altstackmem) return;
    uintptr_t lo, hi;
    crash_stackbounds(&lo, &hi);   // read now: the crash path must not allocate
    void* m = mmap(nullptr, ALTSTACKBYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                   -1, 0);
    if (m == MAP_FAILED) return;
    stack_t ss{};
    ss.ss_sp = m;
    ss.ss_size = ALTSTACKBYTES;
    if (sigaltstack(&ss, nullptr) != 0) {
        munmap(m, ALTSTACKBYTES);
        return;
    }
    altstackmem = m;
}

bool crash_pagingfault() { return lastfault.signo == SIGBUS && lastfault.code == BUS_ADRERR; }

void crash_install(FaultReportFn report) {
    reporter = report;
    crash_altstack();
    void* warm[1];
    backtrace(warm, 1);   // loads the unwinder now rather than inside a handler
    struct sigaction sa{};
    sa.sa_sigaction = onfault;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (int s : faultsignals) sigaction(s, &sa, nullptr);
}

bool crash_protected(void (*fn)(void*), void* data) {
    sigjmp_buf b;
    sigjmp_buf* outer = probejmp;
    if (sigsetjmp(b, 1)) {
        probejmp = outer;
        return false;
    }
    probejmp = &b;
    fn(data);
    probejmp = outer;
    return true;
}

// ---- files ------------------------------------------------------------------------
int crash_create(const char* path) {
    int fd;
    do fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool crash_writeall(int fd, const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    size_t piece = 128 * 1024;
    while (n) {
        ssize_t k = write(fd, c, n < piece ? n : piece);
        if (k <= 0) {   // a write that takes nothing would otherwise loop for ever
            if (k < 0 && errno == EINTR) continue;
            if (piece > 4096) {   // try smaller pieces once before giving up
                piece = 4096;
                continue;
            }
            crash_writefails++;
            return false;
        }
        c += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

int64_t crash_tell(int fd) { return lseek(fd, 0, SEEK_CUR); }
int64_t crash_seek(int fd, int64_t off) { return lseek(fd, off, SEEK_SET); }
void crash_close(int fd) { close(fd); }
bool crash_unlink(const char* path) { return unlink(path) == 0; }
bool crash_exists(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0;
}
bool crash_fullname(const char* name, char* buf, size_t cap) {
    size_t n = std::strlen(name), d = 0;
    if (name[0] != '/') {
        if (!getcwd(buf, cap)) return false;
        d = std::strlen(buf);
        buf[d++] = '/';
    }
    if (d + n >= cap) return false;
    std::memcpy(buf + d, name, n + 1);
    return true;
}
const char* crash_lastsep(const char* name) { return std::strrchr(name, '/'); }

// The records that getdents64 fills in.
struct DirEnt64 {
    uint64_t ino;
    int64_t off;
    unsigned short reclen;
    unsigned char type;
    char name[1];   // NUL-terminated, as long as the record allows
};

bool crash_dirwalk(const char* dir, void (*fn)(const CrashDirEntry& e, void* data), void* data) {
    int dfd = open(*dir ? dir : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    // getdents64 rather than readdir: no allocation inside a fault handler.
    alignas(8) char buf[8192];
    for (;;) {
        long n = syscall(SYS_getdents64, dfd, buf, sizeof buf);
        if (n <= 0) break;
        for (long off = 0; off < n;) {
            auto* d = reinterpret_cast<DirEnt64*>(buf + off);
            off += d->reclen;
            struct stat st;
            if (fstatat(dfd, d->name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
            if (faccessat(dfd, d->name, W_OK, 0) != 0) continue;
            fn(CrashDirEntry{d->name, st.st_mtim}, data);
        }
    }
    close(dfd);
    return true;
}

// ---- process ----------------------------------------------------------------------
#if defined(__x86_64__)
static const struct {
    const char* name;
    int reg;
} regtable[] = {
    {"Rax:", REG_RAX}, {"Rbx:", REG_RBX}, {"Rcx:", REG_RCX}, {"Rdx:", REG_RDX},
    {"Rsp:", REG_RSP}, {"Rbp:", REG_RBP}, {"Rsi:", REG_RSI}, {"Rdi:", REG_RDI},
    {"R8:", REG_R8},   {"R9:", REG_R9},   {"R10:", REG_R10}, {"R11:", REG_R11},
    {"R12:", REG_R12}, {"R13:", REG_R13}, {"R14:", REG_R14}, {"R15:", REG_R15},
    {"Rip:", REG_RIP}, {"EFlags:", REG_EFL}, {"CsGsFs:", REG_CSGSFS},
    {"Err:", REG_ERR}, {"Trapno:", REG_TRAPNO}, {"Cr2:", REG_CR2},
};

uintptr_t crash_faultsp() {
    return lastfault.signo ? static_cast<uintptr_t>(faultctx.uc_mcontext.gregs[REG_RSP]) : 0;
}

int crash_registers(const char** names, uint64_t* values, int cap) {
    if (!lastfault.signo) return 0;
    int n = 0;
    for (const auto& r : regtable) {
        if (n == cap) break;
        names[n] = r.name;
        values[n++] = static_cast<uint64_t>(faultctx.uc_mcontext.gregs[r.reg]);
    }
    return n;
}
#else
uintptr_t crash_faultsp() { return 0; }
int crash_registers(const char**, uint64_t*, int) { return 0; }
#endif

int crash_backtrace(void** addrs, int cap) { return backtrace(addrs, cap); }

// Feed fn the NUL- or newline-ended records of a /proc file, each cut to 1023 bytes.
static bool procrecords(const char* path, char end, void (*fn)(const char* rec, void* data), void* data) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096], rec[1024];
    size_t len = 0;
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; i++) {
            if (buf[i] == end) {
                rec[len] = 0;
                fn(rec, data);
                len = 0;
            } else if (len < sizeof rec - 1) {
                rec[len++] = buf[i];
            }
        }
    }
    if (len) {
        rec[len] = 0;
        fn(rec, data);
    }
    close(fd);
    return true;
}

bool crash_memmap(int fd, const char* prefix) {
    struct Out {
        int fd;
        const char* prefix;
    } out{fd, prefix};
    return procrecords(
        "/proc/self/maps", '\n',
        [](const char* line, void* d) {
            auto* o = static_cast<Out*>(d);
            crash_printf(o->fd, "%s%s\n", o->prefix, line);
        },
        &out);
}

bool crash_cmdargs(void (*fn)(const char* arg, void* data), void* data) {
    return procrecords("/proc/self/cmdline", '\0', fn, data);
}

int crash_pid() { return static_cast<int>(getpid()); }

void crash_osname(char* buf, size_t cap) {
    struct utsname u;
    if (uname(&u) == 0) snprintf(buf, cap, "%s %s", u.sysname, u.release);
    else snprintf(buf, cap, "unknown");
}

void crash_exit(int code) { _exit(code); }
