// File mappings: a file's bytes seen as memory, with room for the
// interpreter's own words just before them.
//
// A region is laid out as: pre bytes of private zeroed read-write memory,
// then the view of the file, then (when asked for) one readable page of
// zeros, so that the last word of the view can be read whole.  The caller
// asks for the page when the view ends within a word of a granule's end:
// on Windows the address space of a view is whole granules, and only what
// follows them can be made readable.
#pragma once

#include <cstddef>
#include <cstdint>

struct MapView {
    char* start;     // the whole region
    size_t size;
    char* view;      // the file's bytes
    size_t viewlen;
};

// Views are copy on write (changes stay private) or shared (changes reach the file).
constexpr int PMAP_COPY = 0, PMAP_SHARED = 1;

// Open an existing file (UTF-8 name) for mapping, for reading only or for
// reading and writing: a descriptor, or -1 with the system's error number in
// *err (*missing set when there is no such file).
int pmap_open(const char* name, bool write, int* err, bool* missing);
// The size of the file open on fd; false when it cannot be had.
bool pmap_filesize(int fd, uint64_t* size);
void pmap_close(int fd);
// Map viewlen bytes of file fd from offset (a multiple of pmem_granularity())
// with pre bytes (a multiple of the granularity, or 0) before the view and,
// with guard, one page after it.  0, or the system's error number.
int pmap_file(int fd, uint64_t offset, size_t viewlen, int mode, size_t pre, bool guard, MapView* v);
// Make the first page of a shared view copy on write.  0, or the system's
// error number.
int pmap_privatefirst(int fd, MapView* v);
// Write a shared view's changes to the file.  0, or the system's error number.
int pmap_flush(MapView* v);
// Release the whole region.
void pmap_unmap(MapView* v);

// Map the first len bytes of file fd copy on write at exactly addr (a
// multiple of the granularity), never over anything already there: 0, or
// the system's error number (EEXIST when the range is in use or the view
// would land elsewhere).
int pmap_fixed(int fd, void* addr, size_t len);
// Unmap a view that pmap_fixed made: 0, or the system's error number.
int pmap_unfixed(void* addr, size_t len);
// The pages of [start, start + len) that writes have made private to this
// process, and those still shared with the file, each page touched first;
// false when the system cannot tell.
bool pmap_pagestats(void* start, size_t len, uint64_t* priv, uint64_t* shared, size_t* pagesize);
