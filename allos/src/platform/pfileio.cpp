// Whole reads and writes of files, the same on every system.
#include "platform/pfile.h"

#include <cerrno>

#include "platform/pposix.h"

int (*pfile_iohook)(int step);

bool pfile_hookfails(int step) {
    int e = pfile_iohook ? pfile_iohook(step) : 0;
    if (e) errno = e;
    return e != 0;
}

bool fwriteall(int fd, const void* buf, size_t n, size_t piece) {
    constexpr size_t SMALL = 4096;
    auto p = static_cast<const char*>(buf);
    while (n) {
        if (pfile_hookfails(PIO_WRITE)) return false;
        size_t k = n < piece ? n : piece;
        ssize_t w = write(fd, p, static_cast<unsigned>(k));
        if (w > 0) {
            p += w;
            n -= size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        // A device that takes no more in large pieces may in small ones; one
        // that takes nothing at all ends the write.
        if (piece == SMALL) return false;
        piece = SMALL;
    }
    return true;
}

size_t freadall(int fd, void* buf, size_t n) {
    constexpr size_t BIG = size_t(1) << 30;
    auto p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < n) {
        size_t k = n - got < BIG ? n - got : BIG;
        ssize_t r = read(fd, p + got, static_cast<unsigned>(k));
        if (r > 0) got += size_t(r);
        else if (r < 0 && errno == EINTR) continue;
        else break;
    }
    return got;
}
