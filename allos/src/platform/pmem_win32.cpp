// Virtual memory through VirtualAlloc: a reservation is MEM_RESERVE, committing
// is MEM_COMMIT and decommitting MEM_DECOMMIT; reservations fall on the
// system's 64 KiB allocation granularity by themselves.
#include "platform/pmem.h"

#include <windows.h>

size_t pmem_pagesize() {
    static size_t page = [] {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        return size_t(si.dwPageSize);
    }();
    return page;
}

size_t pmem_granularity() { return 64 * 1024; }

void* pmem_reserve(size_t bytes, uintptr_t hint) {
    if (bytes == 0 || bytes > SIZE_MAX - pmem_granularity()) return nullptr;
    void* p = hint ? VirtualAlloc(reinterpret_cast<void*>(hint), bytes, MEM_RESERVE, PAGE_NOACCESS) : nullptr;
    if (!p) p = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
    return p;
}

bool pmem_commit(void* p, size_t bytes) {
    return bytes == 0 || VirtualAlloc(p, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

bool pmem_decommit(void* p, size_t bytes) { return bytes == 0 || VirtualFree(p, bytes, MEM_DECOMMIT); }

void pmem_release(void* p, size_t bytes) {
    if (p && bytes) VirtualFree(p, 0, MEM_RELEASE);
}

// Large pages here need a privilege and memory committed as such from the
// start: the hint is not followed.
void pmem_largepages(void*, size_t) {}

uint64_t pmem_totalmemory() {
    MEMORYSTATUSEX m;
    m.dwLength = sizeof m;
    if (!GlobalMemoryStatusEx(&m)) return 0;
    return m.ullTotalPageFile;   // physical memory plus the paging file
}
