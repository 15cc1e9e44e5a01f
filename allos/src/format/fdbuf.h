// A 4096-byte buffer in front of the descriptors that serialised arrays and
// console text travel through (pipes, files, the console), for reading and
// writing: the road of auxiliary processors' exchanges.  The process-wide
// buffer serves auxiliary processors and child processes; the session's
// output and its key reader keep buffers of their own, so that an exchange
// with a child never drops the keys typed ahead nor sends half a line.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t FDBUFSIZE = 4096;

// Set by the auxiliary-processor link to end a read early (it clears it
// before each exchange).
extern volatile bool fdbuf_stop;

// How a buffer reaches its descriptor: bytes moved, or -1 with errno.  Null
// takes the run-time library's read, and a write for which a reader that has
// gone is EPIPE, never a signal.
using FdReadFn = long long (*)(int fd, void* dest, size_t n);
using FdWriteFn = long long (*)(int fd, const void* src, size_t n);

struct FdBuf {
    uint8_t data[FDBUFSIZE] = {};
    int fd = 0, mode = 0;   // the descriptor served; 1 reading, 2 writing
    size_t rd = 0, wr = 0;  // reading: bytes rd..wr undelivered; writing: 0..wr unwritten
    FdReadFn readfn = nullptr;
    FdWriteFn writefn = nullptr;
};

// The process-wide buffer.
extern FdBuf fdbuf_shared;

// Bytes delivered; fewer than count at the end of the input, after a read
// error or when stopped.  A descriptor other than the buffer's first has the
// buffer flushed (FILE ERROR when that fails).
size_t fdbuf_read(FdBuf* b, int fd, void* dest, size_t count);
// What a terminal or pipe gives at once: the bytes held when there are any,
// else one read of up to a buffer's worth, waiting only while nothing has
// come.  0 at the end of the input or after a read error.  The bytes held are
// data[rd..wr), taken by advancing rd.
size_t fdbuf_fill(FdBuf* b, int fd);
// count, or -1 on a write error (errno says which).  Up to a buffer's worth
// waits in the buffer: fdbuf_flush sends it.
long long fdbuf_write(FdBuf* b, int fd, const void* src, size_t count);
// Write the buffered output (0), -1 when that failed; unread input goes back
// to a seekable descriptor or is dropped.  The buffer is empty afterwards.
int fdbuf_flush(FdBuf* b);
// 1 when the buffer held bytes (which are dropped), else 0.
int fdbuf_reset(FdBuf* b);
// Bytes in the buffer: unread input or unwritten output.
size_t fdbuf_held(const FdBuf* b);

// The same on the process-wide buffer.
inline size_t fdbuf_read(int fd, void* dest, size_t count) { return fdbuf_read(&fdbuf_shared, fd, dest, count); }
inline long long fdbuf_write(int fd, const void* src, size_t count) {
    return fdbuf_write(&fdbuf_shared, fd, src, count);
}
inline int fdbuf_flush() { return fdbuf_flush(&fdbuf_shared); }
inline int fdbuf_reset() { return fdbuf_reset(&fdbuf_shared); }
inline size_t fdbuf_held() { return fdbuf_held(&fdbuf_shared); }
// Throw away everything waiting to be read on fd.
void fdbuf_drain(int fd);
// Bytes waiting to be read on fd.
long long fdbuf_avail(int fd);
