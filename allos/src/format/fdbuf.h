// One 4096-byte buffer in front of the descriptors that serialised arrays and
// console text travel through (pipes, files, the console), for reading and
// writing: the road of auxiliary processors' exchanges.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t FDBUFSIZE = 4096;

// Set by the auxiliary-processor link to end a read early (it clears it
// before each exchange).
extern volatile bool fdbuf_stop;

// Bytes delivered; fewer than count at the end of the input, after a read
// error or when stopped.  A descriptor other than the buffer's first has the
// buffer flushed (FILE ERROR when that fails).
size_t fdbuf_read(int fd, void* dest, size_t count);
// count, or -1 on a write error (errno says which; EPIPE when the reader has
// gone).  Up to a buffer's worth waits in the buffer: fdbuf_flush sends it.
long long fdbuf_write(int fd, const void* src, size_t count);
// Write the buffered output (0), -1 when that failed; unread input goes back
// to a seekable descriptor or is dropped.  The buffer is empty afterwards.
int fdbuf_flush();
// 1 when the buffer held bytes (which are dropped), else 0.
int fdbuf_reset();
// Throw away everything waiting to be read on fd.
void fdbuf_drain(int fd);
// Bytes waiting to be read on fd.
long long fdbuf_avail(int fd);
// Bytes in the buffer: unread input or unwritten output.
size_t fdbuf_held();
