// Virtual memory through mmap: a reservation is an inaccessible private mapping
// that takes no commit charge; committing changes its protection.
#include "platform/pmem.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

constexpr size_t GRANULARITY = 64 * 1024;

size_t pmem_pagesize() {
    static size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

size_t pmem_granularity() { return GRANULARITY; }

static void* mapnone(size_t bytes, uintptr_t hint) {
    void* p = mmap(reinterpret_cast<void*>(hint), bytes, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void* pmem_reserve(size_t bytes, uintptr_t hint) {
    if (bytes == 0 || bytes > SIZE_MAX - GRANULARITY) return nullptr;
    void* p = mapnone(bytes, hint);
    if (!p) return nullptr;
    if (reinterpret_cast<uintptr_t>(p) % GRANULARITY == 0) return p;
    // Not on a granule: map a granule more and trim both ends.
    munmap(p, bytes);
    uint8_t* q = static_cast<uint8_t*>(mapnone(bytes + GRANULARITY, 0));
    if (!q) return nullptr;
    uintptr_t a = (reinterpret_cast<uintptr_t>(q) + GRANULARITY - 1) & ~(GRANULARITY - 1);
    uint8_t* r = reinterpret_cast<uint8_t*>(a);
    if (r > q) munmap(q, r - q);
    size_t tail = (q + bytes + GRANULARITY) - (r + bytes);
    if (tail) munmap(r + bytes, tail);
    return r;
}

bool pmem_commit(void* p, size_t bytes) {
    return bytes == 0 || mprotect(p, bytes, PROT_READ | PROT_WRITE) == 0;
}

bool pmem_decommit(void* p, size_t bytes) {
    if (bytes == 0) return true;
    if (madvise(p, bytes, MADV_DONTNEED) != 0) return false;
    return mprotect(p, bytes, PROT_NONE) == 0;
}

void pmem_release(void* p, size_t bytes) {
    if (p && bytes) munmap(p, bytes);
}

void pmem_largepages(void* p, size_t bytes) {
#ifdef MADV_HUGEPAGE
    // Only whole large pages inside the range.
    constexpr uintptr_t LARGE = uintptr_t(2) << 20;
    uintptr_t a = (reinterpret_cast<uintptr_t>(p) + LARGE - 1) & ~(LARGE - 1);
    uintptr_t e = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(LARGE - 1);
    if (e > a) madvise(reinterpret_cast<void*>(a), e - a, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

uint64_t pmem_totalmemory() {
    struct sysinfo si;
    if (sysinfo(&si) != 0) return 0;
    return (static_cast<uint64_t>(si.totalram) + si.totalswap) * si.mem_unit;
}
