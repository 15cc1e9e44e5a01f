// Whole reads and writes of files and the temporary names of new files, the
// same on every system.
#include "platform/pfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/pposix.h"
#include "platform/prand.h"

int (*pfile_iohook)(int step);

bool pfile_hookfails(int step) {
    int e = pfile_iohook ? pfile_iohook(step) : 0;
    if (e) errno = e;
    return e != 0;
}

PfileCalls pfilecalls;

namespace {

// The writers' loop: put(p, k, done) writes up to k bytes from p, done bytes
// of the n already written.
template <class Put>
bool writepieces(const void* buf, size_t n, size_t piece, Put put) {
    constexpr size_t SMALL = 4096;
    auto p = static_cast<const char*>(buf);
    size_t done = 0;
    while (done < n) {
        if (pfile_hookfails(PIO_WRITE)) return false;
        size_t k = n - done < piece ? n - done : piece;
        pfilecalls.writes++;
        ssize_t w = put(p + done, k, done);
        if (w > 0) {
            done += size_t(w);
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

}  // namespace

bool fwriteall(int fd, const void* buf, size_t n, size_t piece) {
    return writepieces(buf, n, piece, [fd](const char* p, size_t k, size_t) {
        return write(fd, p, static_cast<unsigned>(k));
    });
}

bool fwriteat(int fd, const void* buf, size_t n, uint64_t off, size_t piece) {
    return writepieces(buf, n, piece, [fd, off](const char* p, size_t k, size_t done) {
        return pposix_pwrite(fd, p, k, off + done);
    });
}

size_t freadall(int fd, void* buf, size_t n) {
    constexpr size_t BIG = size_t(1) << 30;
    auto p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < n) {
        size_t k = n - got < BIG ? n - got : BIG;
        pfilecalls.reads++;
        ssize_t r = read(fd, p + got, static_cast<unsigned>(k));
        if (r > 0) got += size_t(r);
        else if (r < 0 && errno == EINTR) continue;
        else break;
    }
    return got;
}

size_t pfile_tempname(const char* path, size_t dirlen, char* tmp, size_t cap, bool random) {
    // FNV-1a of the last part
    uint32_t h = 2166136261u;
    for (const char* c = path + dirlen; *c; c++) h = (h ^ uint8_t(*c >= 'A' && *c <= 'Z' ? *c + 32 : *c)) * 16777619u;
    uint32_t r = 0;
    int err;
    if (random && !sysrandom32(&r, &err)) {
        errno = err;
        return 0;
    }
    size_t n = dirlen + (random ? PFILE_TEMPLEN : PFILE_TEMPSTART);
    if (n >= cap) {
        errno = ENAMETOOLONG;
        return 0;
    }
    std::memcpy(tmp, path, dirlen);
    std::snprintf(tmp + dirlen, cap - dirlen, random ? "QUO%08x%08x" : "QUO%08x", h, r);
    return n;
}
