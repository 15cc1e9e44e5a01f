// Process environment on POSIX systems.
#include "platform/penv.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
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

// Copy a then b into buf; the length, or 0 when it does not fit.
static size_t join2(char* buf, size_t cap, const char* a, const char* b) {
    size_t la = std::strlen(a), lb = std::strlen(b);
    if (la + lb + 1 > cap) return 0;
    std::memcpy(buf, a, la);
    std::memcpy(buf + la, b, lb + 1);
    return la + lb;
}

size_t penv_configdir(char* buf, size_t cap) {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    if (x && x[0] == '/') return join2(buf, cap, x, "");
    const char* h = std::getenv("HOME");
    if (h && h[0]) return join2(buf, cap, h, "/.config");
    return 0;
}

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

// ---- text conversion ---------------------------------------------------------

// Decode one UTF-8 sequence at s (n bytes left); sets *len to the bytes used.
static char32_t utf8_one(const unsigned char* s, size_t n, size_t* len) {
    unsigned char c = s[0];
    *len = 1;
    if (c < 0x80) return c;
    int k;
    char32_t v, min;
    if ((c & 0xE0) == 0xC0) { k = 1; v = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { k = 2; v = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { k = 3; v = c & 0x07; min = 0x10000; }
    else return 0xFFFD;
    if (static_cast<size_t>(k) >= n) return 0xFFFD;
    for (int i = 1; i <= k; i++) {
        if ((s[i] & 0xC0) != 0x80) return 0xFFFD;
        v = v << 6 | (s[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are ill-formed.
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0xFFFD;
    *len = static_cast<size_t>(k) + 1;
    return v;
}

size_t native_to16(const char* s, size_t n, char16_t* out, size_t cap) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        size_t len;
        char32_t c = utf8_one(u + i, n - i, &len);
        i += len;
        size_t need = c > 0xFFFF ? 2 : 1;
        if (o + need >= cap) return SIZE_MAX;
        if (c > 0xFFFF) {
            c -= 0x10000;
            out[o++] = static_cast<char16_t>(0xD800 + (c >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out[o++] = static_cast<char16_t>(c);
        }
    }
    if (o >= cap) return SIZE_MAX;
    out[o] = 0;
    return o;
}

size_t native_from16(const char16_t* s, size_t n, char* out, size_t cap) {
    size_t o = 0;
    for (size_t i = 0; i < n; i++) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        size_t need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (o + need >= cap) return SIZE_MAX;
        if (need == 1) {
            out[o++] = static_cast<char>(c);
        } else {
            static const unsigned char lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
            int shift = 6 * static_cast<int>(need - 1);
            out[o++] = static_cast<char>(lead[need] | (c >> shift));
            for (shift -= 6; shift >= 0; shift -= 6)
                out[o++] = static_cast<char>(0x80 | ((c >> shift) & 0x3F));
        }
    }
    if (o >= cap) return SIZE_MAX;
    out[o] = 0;
    return o;
}
