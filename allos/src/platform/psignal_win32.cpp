// Processor faults and the crash report's system services, on Windows.
//
// A vectored exception handler takes the processor faults in place of signal
// handlers; it runs on the faulting thread, which keeps a reserve of stack (the
// stack guarantee) so that a stack overflow can still be reported.  Aborts
// arrive through the C runtime's SIGABRT.
#include "platform/psignal.h"

#include <windows.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#include "platform/penv.h"

FaultRecord lastfault;
static CONTEXT faultctx;   // the interrupted thread's registers at the last fault
static FaultReportFn reporter;
static int guardcode = 999;
static thread_local void** probejmp;   // a __builtin_setjmp buffer
static thread_local bool inhandler;
static PVOID vectored;

int crash_guard(int code) {
    int prev = guardcode;
    guardcode = code;
    return prev;
}

bool crash_insignal() { return inhandler; }

bool crash_pagingfault() { return DWORD(lastfault.signo) == EXCEPTION_IN_PAGE_ERROR; }

static bool isfault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: case EXCEPTION_IN_PAGE_ERROR: case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION: case EXCEPTION_INT_DIVIDE_BY_ZERO: case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_STACK_OVERFLOW: case EXCEPTION_DATATYPE_MISALIGNMENT: case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: case EXCEPTION_FLT_INVALID_OPERATION: case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW: case EXCEPTION_FLT_INEXACT_RESULT: case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
        return true;
    default:
        return false;
    }
}

// Where a fault inside crash_protected resumes: back out of the probe.
[[noreturn]] static void probeleave() {
    void** b = probejmp;
    probejmp = nullptr;
    __builtin_longjmp(b, 1);
}

static void report(int code, int flags, void* addr) {
    lastfault.err = errno;
    lastfault.signo = code;
    lastfault.code = flags;
    lastfault.addr = addr;
    inhandler = true;
    if (reporter) {
        errno = lastfault.err;
        reporter(guardcode);
    }
    inhandler = false;
}

static LONG CALLBACK onfault(EXCEPTION_POINTERS* e) {
    const EXCEPTION_RECORD* r = e->ExceptionRecord;
    if (!isfault(r->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
    if (probejmp) {
        // Resume in probeleave on an aligned stack below the faulting frame.
        e->ContextRecord->Rsp = (e->ContextRecord->Rsp - 256) & ~DWORD64(15);
        e->ContextRecord->Rsp -= 8;
        e->ContextRecord->Rip = reinterpret_cast<DWORD64>(probeleave);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    // An access violation's address is its second parameter.
    void* addr = r->NumberParameters >= 2 && (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION ||
                                              r->ExceptionCode == EXCEPTION_IN_PAGE_ERROR)
                     ? reinterpret_cast<void*>(r->ExceptionInformation[1])
                     : r->ExceptionAddress;
    faultctx = *e->ContextRecord;
    report(int(r->ExceptionCode), int(r->ExceptionFlags), addr);
    return EXCEPTION_CONTINUE_SEARCH;
}

static void onabort(int) { report(SIGABRT, 0, nullptr); }

void crash_altstack() {
    ULONG reserve = 256 * 1024;   // the crash file and its texts are written on it
    SetThreadStackGuarantee(&reserve);
}

void crash_install(FaultReportFn fn) {
    reporter = fn;
    crash_altstack();
    if (!vectored) vectored = AddVectoredExceptionHandler(1, onfault);
    std::signal(SIGABRT, onabort);
    // No dialog boxes of the system's own for faults the report passes on.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

// The probe's frame: __builtin_longjmp must come from another function.
bool crash_protected(void (*fn)(void*), void* data) {
    void* b[5];
    void** outer = probejmp;
    if (__builtin_setjmp(b)) {
        probejmp = outer;
        return false;
    }
    probejmp = b;
    fn(data);
    probejmp = outer;
    return true;
}

// ---- files ------------------------------------------------------------------------
static bool wide(const char* path, wchar_t* w, size_t cap) {
    return native_to16(path, std::strlen(path), reinterpret_cast<char16_t*>(w), cap) != SIZE_MAX;
}

// A protected list that gives the user the process runs as full access and
// nobody else any, built in the caller's buffers (nothing is allocated on the
// crash path).  The user's own SID, not the OWNER RIGHTS one: Wine grants a
// file whose only entry names OWNER RIGHTS no access at all, not even its
// deletion.
static bool owneronly(SECURITY_DESCRIPTOR* sd, ACL* acl, DWORD aclbytes) {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    alignas(8) BYTE user[256];
    DWORD n;
    bool ok = GetTokenInformation(token, TokenUser, user, sizeof user, &n);
    CloseHandle(token);
    PSID sid = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    return ok && InitializeAcl(acl, aclbytes, ACL_REVISION) &&
           AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid) &&
           InitializeSecurityDescriptor(sd, SECURITY_DESCRIPTOR_REVISION) && SetSecurityDescriptorDacl(sd, TRUE, acl, FALSE) &&
           SetSecurityDescriptorControl(sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

int crash_create(const char* path) {
    wchar_t w[32768];
    if (!wide(path, w, 32768)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Full access for the file's owner and nobody else; never an existing file.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, FALSE};
    SECURITY_DESCRIPTOR sd;
    alignas(8) BYTE acl[512];
    if (owneronly(&sd, reinterpret_cast<ACL*>(acl), sizeof acl)) sa.lpSecurityDescriptor = &sd;
    HANDLE h = CreateFileW(w, GENERIC_WRITE, 0, &sa, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD err = GetLastError();
    if (h == INVALID_HANDLE_VALUE) {
        errno = err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS ? EEXIST
                : err == ERROR_ACCESS_DENIED                            ? EACCES
                                                                        : ENOENT;
        return -1;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) CloseHandle(h);
    return fd;
}

bool crash_writeall(int fd, const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    while (n) {
        int k = _write(fd, c, unsigned(n < 128 * 1024 ? n : 128 * 1024));
        if (k <= 0) {
            crash_writefails++;
            return false;
        }
        c += k;
        n -= size_t(k);
    }
    return true;
}

int64_t crash_tell(int fd) { return _lseeki64(fd, 0, SEEK_CUR); }
int64_t crash_seek(int fd, int64_t off) { return _lseeki64(fd, off, SEEK_SET); }
void crash_close(int fd) { _close(fd); }
bool crash_unlink(const char* path) {
    wchar_t w[32768];
    return wide(path, w, 32768) && DeleteFileW(w);
}
bool crash_exists(const char* path) {
    wchar_t w[32768];
    return wide(path, w, 32768) && GetFileAttributesW(w) != INVALID_FILE_ATTRIBUTES;
}
bool crash_fullname(const char* name, char* buf, size_t cap) {
    wchar_t w[32768], full[32768];
    if (!wide(name, w, 32768)) return false;
    DWORD n = GetFullPathNameW(w, 32768, full, nullptr);
    return n && n < 32768 && native_from16(reinterpret_cast<char16_t*>(full), n, buf, cap) != SIZE_MAX;
}
const char* crash_lastsep(const char* name) {
    const char* sep = nullptr;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\' || (*p == ':' && p == name + 1)) sep = p;
    return sep;
}

bool crash_dirwalk(const char* dir, void (*fn)(const CrashDirEntry& e, void* data), void* data) {
    char pattern[4096];
    std::snprintf(pattern, sizeof pattern, "%s%s*", dir, *dir ? "\\" : "");
    wchar_t w[32768];
    if (!wide(pattern, w, 32768)) return false;
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW(w, &f);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        if (f.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        char name[1024];
        if (native_from16(reinterpret_cast<char16_t*>(f.cFileName), wcslen(f.cFileName), name, sizeof name) == SIZE_MAX)
            continue;
        uint64_t t = uint64_t(f.ftLastWriteTime.dwHighDateTime) << 32 | f.ftLastWriteTime.dwLowDateTime;
        CrashDirEntry e{name, {}};
        e.mtime.tv_sec = time_t(t / 10000000);
        e.mtime.tv_nsec = long(t % 10000000 * 100);
        fn(e, data);
    } while (FindNextFileW(h, &f));
    FindClose(h);
    return true;
}

// ---- process ----------------------------------------------------------------------
bool crash_stackbounds(uintptr_t* lo, uintptr_t* hi) {
    ULONG_PTR l, h;
    GetCurrentThreadStackLimits(&l, &h);
    *lo = l;
    *hi = h;
    return true;
}

uintptr_t crash_faultsp() { return lastfault.signo ? uintptr_t(faultctx.Rsp) : 0; }

int crash_registers(const char** names, uint64_t* values, int cap) {
    if (!lastfault.signo || lastfault.signo == SIGABRT) return 0;
    const CONTEXT& c = faultctx;
    const struct {
        const char* name;
        uint64_t value;
    } regs[] = {
        {"Rax:", c.Rax}, {"Rbx:", c.Rbx}, {"Rcx:", c.Rcx}, {"Rdx:", c.Rdx}, {"Rsp:", c.Rsp}, {"Rbp:", c.Rbp},
        {"Rsi:", c.Rsi}, {"Rdi:", c.Rdi}, {"R8:", c.R8},   {"R9:", c.R9},   {"R10:", c.R10}, {"R11:", c.R11},
        {"R12:", c.R12}, {"R13:", c.R13}, {"R14:", c.R14}, {"R15:", c.R15}, {"Rip:", c.Rip}, {"EFlags:", c.EFlags},
    };
    int n = 0;
    for (const auto& r : regs) {
        if (n == cap) break;
        names[n] = r.name;
        values[n++] = r.value;
    }
    return n;
}

int crash_backtrace(void** addrs, int cap) { return RtlCaptureStackBackTrace(0, DWORD(cap), addrs, nullptr); }

bool crash_memmap(int fd, const char* prefix) {
    MEMORY_BASIC_INFORMATION m;
    for (uintptr_t a = 0; VirtualQuery(reinterpret_cast<void*>(a), &m, sizeof m) == sizeof m;) {
        if (m.State != MEM_FREE)
            crash_printf(fd, "%s%016llx-%016llx %s %08lx %s\n", prefix, (unsigned long long)uintptr_t(m.BaseAddress),
                         (unsigned long long)(uintptr_t(m.BaseAddress) + m.RegionSize),
                         m.State == MEM_COMMIT ? "commit" : "reserve", (unsigned long)m.Protect,
                         m.Type == MEM_IMAGE ? "image" : m.Type == MEM_MAPPED ? "mapped" : "private");
        uintptr_t next = uintptr_t(m.BaseAddress) + m.RegionSize;
        if (next <= a) break;
        a = next;
    }
    return true;
}

bool crash_cmdargs(void (*fn)(const char* arg, void* data), void* data) {
    int argc;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return false;
    for (int i = 0; i < argc; i++) {
        char a[1024];
        if (native_from16(reinterpret_cast<char16_t*>(argv[i]), wcslen(argv[i]), a, sizeof a) != SIZE_MAX) fn(a, data);
    }
    LocalFree(argv);
    return true;
}

int crash_pid() { return int(GetCurrentProcessId()); }

void crash_osname(char* buf, size_t cap) {
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
    // The version the system reports to a program that declares no manifest.
    if (GetVersionExW(&v)) snprintf(buf, cap, "Windows %lu.%lu", v.dwMajorVersion, v.dwMinorVersion);
    else snprintf(buf, cap, "Windows");
}

void crash_exit(int code) { TerminateProcess(GetCurrentProcess(), UINT(code)); for (;;) {} }
