// Virtual memory for the workspace heaps: reserve address space without
// backing it, commit and decommit parts of it, and release it.
#pragma once

#include <cstddef>
#include <cstdint>

// The system's page size in bytes.
size_t pmem_pagesize();
// The unit in which reservations are made and aligned (64 KiB).
size_t pmem_granularity();

// Reserve bytes (a multiple of the granularity) of address space, inaccessible
// until committed and aligned to the granularity.  hint is a preferred address
// (0 = anywhere); it is never forced over an existing mapping.  Null on failure.
void* pmem_reserve(size_t bytes, uintptr_t hint);
// Make [p, p + bytes) of a reservation readable and writable; p and bytes are
// multiples of the page size.  False on failure.
bool pmem_commit(void* p, size_t bytes);
// Give back the memory behind [p, p + bytes) and make it inaccessible again;
// it reads as zero when committed again.
bool pmem_decommit(void* p, size_t bytes);
// Release a whole reservation.
void pmem_release(void* p, size_t bytes);
// Ask for [p, p + bytes) of committed memory about to be filled whole to be
// backed by large pages where the system has them, so that filling it takes
// few page faults.  A hint: nothing changes where it is not followed.
void pmem_largepages(void* p, size_t bytes);

// Total physical memory plus total swap space, in bytes.
uint64_t pmem_totalmemory();
