// The buffered descriptor I/O.  Reads refill to the next 1024-byte boundary
// of a file, so that later reads start on block boundaries; requests of a
// whole buffer or more go past the buffer.  A reader that has gone is a
// write error (EPIPE) for the caller to report, never a signal.
#include "format/fdbuf.h"

#include <cerrno>
#include <cstring>

#include "platform/pposix.h"
#include "platform/pproc.h"
#include "state/util.h"

volatile bool fdbuf_stop;

namespace {

constexpr int READING = 1, WRITING = 2;
constexpr int MAXFD = 512;   // above: auxiliary-processor channels, none here

struct FdBuf {
    uint8_t data[FDBUFSIZE];
    int fd, mode;
    size_t rd, wr;   // reading: bytes rd..wr undelivered; writing: 0..wr unwritten
};
FdBuf fb;

bool retry() { return errno == EINTR || errno == EAGAIN; }

// Read up to n bytes straight into dest, retrying interrupted reads: the bytes read.
size_t direct(int fd, uint8_t* dest, size_t n) {
    size_t got = 0;
    while (got < n) {
        if (fdbuf_stop) break;
        errno = 0;
        ssize_t r = ::read(fd, dest + got, n - got);
        if (fdbuf_stop && r > 0) got += size_t(r);
        if (fdbuf_stop) break;
        if (r <= 0) {
            if (retry()) continue;
            break;
        }
        got += size_t(r);
    }
    return got;
}

// The buffer for fd in mode: a change of either flushes it first.
void take(int fd, int mode) {
    if (fd == fb.fd && mode == fb.mode) return;
    if (fdbuf_flush() < 0) raise_errno();
    fb.fd = fd, fb.mode = mode;
}

}  // namespace

int fdbuf_flush() {
    int r = 0;
    if (fb.mode == READING && fb.rd < fb.wr) {
        // unread input goes back where it came from, or is dropped with the buffer
        ::lseek(fb.fd, -static_cast<off_t>(fb.wr - fb.rd), SEEK_CUR);
    } else if (fb.mode == WRITING && fb.wr) {
        long w;
        do errno = 0, w = child_writefd(fb.fd, fb.data, fb.wr);
        while (w < 0 && errno == EINTR);
        if (w != long(fb.wr)) {
            if (w >= 0) errno = ENOSPC;
            r = -1;
        }
    }
    fb.rd = fb.wr = 0;
    return r;
}

long long fdbuf_write(int fd, const void* src, size_t count) {
    take(fd, WRITING);
    if (fb.wr + count > FDBUFSIZE && fdbuf_flush() < 0) return -1;
    if (fb.wr + count <= FDBUFSIZE) {
        std::memcpy(fb.data + fb.wr, src, count);
        fb.wr += count;
        return (long long)count;
    }
    const uint8_t* s = static_cast<const uint8_t*>(src);
    for (size_t done = 0; done < count;) {
        size_t piece = count - done < FDBUFSIZE ? count - done : FDBUFSIZE;
        errno = 0;
        long w = child_writefd(fd, s + done, piece);
        if (w < 0) {
            if (retry()) continue;
            return -1;
        }
        done += size_t(w);
    }
    return (long long)count;
}

size_t fdbuf_read(int fd, void* dest, size_t count) {
    take(fd, READING);
    uint8_t* d = static_cast<uint8_t*>(dest);
    size_t got = fb.wr - fb.rd < count ? fb.wr - fb.rd : count;
    std::memcpy(d, fb.data + fb.rd, got);
    fb.rd += got;
    if (fb.rd == fb.wr) fb.rd = fb.wr = 0;
    if (got == count) return got;
    // whole buffers straight into the destination
    while (count - got >= FDBUFSIZE) {
        size_t r = direct(fd, d + got, count - got);
        got += r;
        if (!r || fdbuf_stop) return got;
    }
    size_t rest = count - got;
    if (!rest) return got;
    size_t refill;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0) {
        // to the next 1024-byte boundary, in whole blocks until the rest fits
        refill = 1024 - size_t(at % 1024);
        while (refill < rest) refill += 1024;
        if (refill > FDBUFSIZE) refill = FDBUFSIZE;
    } else {
        long long waiting = fdbuf_avail(fd);
        if ((long long)rest >= waiting) return got + direct(fd, d + got, rest);
        refill = size_t(waiting) < FDBUFSIZE ? size_t(waiting) : FDBUFSIZE;
    }
    errno = 0;
    ssize_t r;
    do r = ::read(fd, fb.data, refill);
    while (r < 0 && retry() && !fdbuf_stop);
    fb.rd = 0, fb.wr = r > 0 ? size_t(r) : 0;
    size_t more = fb.wr < rest ? fb.wr : rest;
    std::memcpy(d + got, fb.data, more);
    fb.rd = more;
    if (fb.rd == fb.wr) fb.rd = fb.wr = 0;
    return got + more;
}

int fdbuf_reset() {
    bool held = fb.mode == READING ? fb.rd < fb.wr : fb.wr > 0;
    fb.rd = fb.wr = 0;
    return held;
}

long long fdbuf_avail(int fd) { return fd >= -1 && fd <= MAXFD ? pposix_pending(fd) : 0; }

void fdbuf_drain(int fd) {
    for (;;) {
        fdbuf_reset();
        long long n = fdbuf_avail(fd);
        if (n <= 0) return;
        uint8_t b;
        for (long long i = 0; i < n; i++)
            if (!fdbuf_read(fd, &b, 1)) return;
    }
}

size_t fdbuf_held() { return fb.mode == READING ? fb.wr - fb.rd : fb.wr; }
