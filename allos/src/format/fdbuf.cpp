// The buffered descriptor I/O.  Reads refill to the next 1024-byte boundary
// of a file, so that later reads start on block boundaries; requests of a
// whole buffer or more go past the buffer.  A reader that has gone is a
// write error (EPIPE) for the caller to report, never a signal, unless the
// buffer carries a write of its own.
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

bool retry() { return errno == EINTR || errno == EAGAIN; }

long long sysread(FdBuf* b, int fd, void* dest, size_t n) {
    return b->readfn ? b->readfn(fd, dest, n) : ::read(fd, dest, n);
}
long long syswrite(FdBuf* b, int fd, const void* src, size_t n) {
    return b->writefn ? b->writefn(fd, src, n) : child_writefd(fd, src, n);
}

// Read up to n bytes straight into dest, retrying interrupted reads: the bytes read.
size_t direct(FdBuf* b, int fd, uint8_t* dest, size_t n) {
    size_t got = 0;
    while (got < n) {
        if (fdbuf_stop) break;
        errno = 0;
        long long r = sysread(b, fd, dest + got, n - got);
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

// Write n bytes in pieces of at most a buffer, going on after a write that
// was interrupted or cut short (by a signal): false when one failed, with
// ENOSPC for a write of nothing.
bool sendall(FdBuf* b, int fd, const uint8_t* s, size_t n) {
    for (size_t done = 0; done < n;) {
        size_t piece = n - done < FDBUFSIZE ? n - done : FDBUFSIZE;
        errno = 0;
        long long w = syswrite(b, fd, s + done, piece);
        if (w < 0 && retry()) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(w);
    }
    return true;
}

// The buffer for fd in mode: a change of either flushes it first.
void take(FdBuf* b, int fd, int mode) {
    if (fd == b->fd && mode == b->mode) return;
    if (fdbuf_flush(b) < 0) raise_errno();
    b->fd = fd, b->mode = mode;
}

}  // namespace

FdBuf fdbuf_shared;

int fdbuf_flush(FdBuf* b) {
    int r = 0;
    if (b->mode == READING && b->rd < b->wr) {
        // unread input goes back where it came from, or is dropped with the buffer
        ::lseek(b->fd, -static_cast<off_t>(b->wr - b->rd), SEEK_CUR);
    } else if (b->mode == WRITING && b->wr) {
        if (!sendall(b, b->fd, b->data, b->wr)) r = -1;
    }
    b->rd = b->wr = 0;
    return r;
}

long long fdbuf_write(FdBuf* b, int fd, const void* src, size_t count) {
    take(b, fd, WRITING);
    if (b->wr + count > FDBUFSIZE && fdbuf_flush(b) < 0) return -1;
    if (b->wr + count <= FDBUFSIZE) {
        std::memcpy(b->data + b->wr, src, count);
        b->wr += count;
        return (long long)count;
    }
    return sendall(b, fd, static_cast<const uint8_t*>(src), count) ? (long long)count : -1;
}

size_t fdbuf_read(FdBuf* b, int fd, void* dest, size_t count) {
    take(b, fd, READING);
    uint8_t* d = static_cast<uint8_t*>(dest);
    size_t got = b->wr - b->rd < count ? b->wr - b->rd : count;
    std::memcpy(d, b->data + b->rd, got);
    b->rd += got;
    if (b->rd == b->wr) b->rd = b->wr = 0;
    if (got == count) return got;
    // whole buffers straight into the destination
    while (count - got >= FDBUFSIZE) {
        size_t r = direct(b, fd, d + got, count - got);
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
        if ((long long)rest >= waiting) return got + direct(b, fd, d + got, rest);
        refill = size_t(waiting) < FDBUFSIZE ? size_t(waiting) : FDBUFSIZE;
    }
    errno = 0;
    long long r;
    do r = sysread(b, fd, b->data, refill);
    while (r < 0 && retry() && !fdbuf_stop);
    b->rd = 0, b->wr = r > 0 ? size_t(r) : 0;
    size_t more = b->wr < rest ? b->wr : rest;
    std::memcpy(d + got, b->data, more);
    b->rd = more;
    if (b->rd == b->wr) b->rd = b->wr = 0;
    return got + more;
}

size_t fdbuf_fill(FdBuf* b, int fd) {
    take(b, fd, READING);
    if (b->rd < b->wr) return b->wr - b->rd;
    long long r;
    do errno = 0, r = sysread(b, fd, b->data, FDBUFSIZE);
    while (r < 0 && errno == EINTR);
    b->rd = 0, b->wr = r > 0 ? size_t(r) : 0;
    return b->wr;
}

int fdbuf_reset(FdBuf* b) {
    bool held = b->mode == READING ? b->rd < b->wr : b->wr > 0;
    b->rd = b->wr = 0;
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

size_t fdbuf_held(const FdBuf* b) { return b->mode == READING ? b->wr - b->rd : b->wr; }
