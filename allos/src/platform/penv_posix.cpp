// Process environment on POSIX systems.
#include "platform/penv.h"
#include "platform/ptmconv.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <syslog.h>
#include <sys/stat.h>
#include <unistd.h>

const char* penv_getenv(const char* name) { return std::getenv(name); }

bool penv_isatty(int fd) { return isatty(fd) == 1; }

bool penv_fdopen(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0;
}

bool penv_nullfd(int fd) {
    int d = open("/dev/null", O_RDWR);
    if (d < 0) return false;
    if (d == fd) return true;
    bool ok = dup2(d, fd) == fd;
    close(d);
    return ok;
}

size_t penv_exepath(char* buf, size_t cap) {
    if (cap < 2) return 0;
    ssize_t n = readlink("/proc/self/exe", buf, cap - 1);
    // A result that fills the buffer may have been cut short.
    if (n <= 0 || static_cast<size_t>(n) >= cap - 1) return 0;
    buf[n] = 0;
    return static_cast<size_t>(n);
}

size_t penv_username(char* buf, size_t cap) {
    char work[4096];
    struct passwd pw, *found = nullptr;
    if (getpwuid_r(geteuid(), &pw, work, sizeof work, &found) != 0 || !found || !found->pw_name) return 0;
    size_t n = std::strlen(found->pw_name);
    if (n == 0 || n >= cap) return 0;
    std::memcpy(buf, found->pw_name, n + 1);
    return n;
}

size_t penv_errtext(uint32_t code, char* buf, size_t cap) {
    const char* s = std::strerror(int(code));
    size_t n = std::strlen(s);
    if (n >= cap) return 0;
    std::memcpy(buf, s, n + 1);
    return n;
}

void penv_localtime(int32_t t[7]) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm lt{};
    localtime_r(&now.tv_sec, &lt);
    t[0] = lt.tm_year + 1900;
    t[1] = lt.tm_mon + 1;
    t[2] = lt.tm_mday;
    t[3] = lt.tm_hour;
    t[4] = lt.tm_min;
    t[5] = lt.tm_sec;
    t[6] = int32_t(now.tv_nsec / 1000000);
}

bool penv_localtimeat(int64_t secs, int32_t t[7]) {
    time_t s = time_t(secs);
    std::tm lt{};
    if (!localtime_r(&s, &lt)) return false;
    tmtoitems(lt, t);
    return true;
}

int64_t penv_mktime(const int32_t t[7]) {
    std::tm lt = itemstotm(t);
    return int64_t(mktime(&lt));
}

// Copy a then b into buf; the length, or 0 when it does not fit.
static size_t join2(char* buf, size_t cap, const char* a, const char* b) {
    size_t la = std::strlen(a), lb = std::strlen(b);
    if (la + lb + 1 > cap) return 0;
    std::memcpy(buf, a, la);
    std::memcpy(buf + la, b, lb + 1);
    return la + lb;
}

// The folder that environment variable var names when it is an absolute path,
// else the folder home (relative to $HOME).
static size_t userdir(char* buf, size_t cap, const char* var, const char* home) {
    const char* x = std::getenv(var);
    if (x && x[0] == '/') return join2(buf, cap, x, "");
    const char* h = std::getenv("HOME");
    if (h && h[0]) return join2(buf, cap, h, home);
    return 0;
}

size_t penv_configdir(char* buf, size_t cap) { return userdir(buf, cap, "XDG_CONFIG_HOME", "/.config"); }

size_t penv_documentsdir(char* buf, size_t cap) { return userdir(buf, cap, "XDG_DOCUMENTS_DIR", "/Documents"); }

bool penv_mkdirs(const char* path) {
    char p[4096];
    size_t n = std::strlen(path);
    if (n == 0 || n >= sizeof p) return false;
    std::memcpy(p, path, n + 1);
    for (size_t i = 1; i <= n; i++) {
        if (p[i] != '/' && p[i] != 0) continue;
        char c = p[i];
        p[i] = 0;
        if (mkdir(p, 0700) != 0 && errno != EEXIST) return false;
        p[i] = c;
    }
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

const char16_t** penv_args(int argc, char** argv, int* n) {
    *n = argc > 1 ? argc - 1 : 0;
    auto args = static_cast<const char16_t**>(std::calloc(static_cast<size_t>(*n) + 1, sizeof(char16_t*)));
    if (!args) return nullptr;
    for (int i = 0; i < *n; i++) {
        size_t len = std::strlen(argv[i + 1]);
        // UTF-8 never takes fewer bytes than UTF-16 takes units.
        auto t = static_cast<char16_t*>(std::malloc((len + 1) * sizeof(char16_t)));
        if (!t) return nullptr;
        native_to16(argv[i + 1], len, t, len + 1);
        args[i] = t;
    }
    return args;
}

bool penv_optionword(uint32_t*) { return false; }

bool penv_hasregistry() { return false; }

bool penv_regwrite(const char16_t*, const char16_t*, const char16_t*) { return false; }

bool penv_regwritebinary(const char16_t*, const char16_t*, const void*, size_t) { return false; }

size_t penv_regreadbinary(const char16_t*, const char16_t*, void*, size_t) { return 0; }

bool penv_regdeletekey(const char16_t*) { return false; }

long penv_regread(const char16_t*, const char16_t*, char16_t* buf, size_t cap) {
    if (cap) buf[0] = 0;
    return -1;
}

bool penv_eventlog(const char* source, int type, int category, uint32_t id, const char* text) {
    int priority = type == EVT_ERROR ? LOG_ERR : type == EVT_WARNING ? LOG_WARNING : LOG_INFO;
    openlog(source, LOG_PID, LOG_USER);
    syslog(priority, "category %d, id 0x%08x: %s", category, id, text);
    closelog();
    return true;
}

uint64_t penv_pid() { return static_cast<uint64_t>(getpid()); }

bool penv_ppid(uint64_t* id) {
    *id = static_cast<uint64_t>(getppid());
    return true;
}

size_t penv_userid(char* buf, size_t cap) {
    int n = std::snprintf(buf, cap, "%lu", static_cast<unsigned long>(geteuid()));
    return n > 0 && static_cast<size_t>(n) < cap ? static_cast<size_t>(n) : 0;
}

const char penv_nulldevice[] = "/dev/null";

void penv_libfree(void* handle) {
    if (handle) dlclose(handle);
}
