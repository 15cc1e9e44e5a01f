// The crash file's writers that sit on top of each system's crash_writeall:
// the same on every system.  They may run inside a fault handler: fixed
// buffers, no allocation.
#include "platform/psignal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int64_t crash_writefails;

// The copy of memory that may hold anything: word by word, unchecked, also
// by the address sanitizer of either compiler (a machine stack holds its
// poisoned red zones).
__attribute__((no_sanitize("address"))) static void rawcopy(uint64_t* to, const uint64_t* from, size_t words) {
    for (size_t i = 0; i < words; i++) to[i] = from[i];
}

bool crash_writeraw(int fd, const void* p, size_t n) {
    static uint64_t chunk[512];
    const auto* w = static_cast<const uint64_t*>(p);
    for (size_t words = n / 8; words;) {
        size_t k = words < 512 ? words : 512;
        rawcopy(chunk, w, k);
        if (!crash_writeall(fd, chunk, k * 8)) return false;
        w += k;
        words -= k;
    }
    return true;
}

bool crash_puts(int fd, const char* s) { return crash_writeall(fd, s, std::strlen(s)); }

bool crash_printf(int fd, const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n < 0) return false;
    return crash_writeall(fd, buf, n < static_cast<int>(sizeof buf) ? static_cast<size_t>(n) : sizeof buf - 1);
}
