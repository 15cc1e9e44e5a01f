// File mappings through mmap: the region is reserved whole, then the view and
// the pages around it are mapped over the reservation at fixed addresses.
#include "platform/pmap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pmem.h"

int pmap_open(const char* name, bool write, int* err, bool* missing) {
    int fd = open(name, (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    *err = fd < 0 ? errno : 0;
    *missing = fd < 0 && errno == ENOENT;
    return fd;
}

bool pmap_filesize(int fd, uint64_t* size) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = uint64_t(st.st_size);
    return true;
}

void pmap_close(int fd) { close(fd); }

int pmap_file(int fd, uint64_t offset, size_t viewlen, int mode, size_t pre, bool guard, MapView* v) {
    size_t page = pmem_pagesize();
    size_t len = (viewlen + page - 1) / page * page;
    size_t size = pre + len + (guard ? page : 0);
    size_t g = pmem_granularity();
    char* r = static_cast<char*>(pmem_reserve((size + g - 1) / g * g, 0));
    if (!r) return ENOMEM;
    *v = MapView{r, (size + g - 1) / g * g, r + pre, viewlen};
    if (pre && !pmem_commit(r, pre)) {
        int e = errno;
        pmap_unmap(v);
        return e;
    }
    int flags = MAP_FIXED | (mode == PMAP_SHARED ? MAP_SHARED : MAP_PRIVATE);
    int prot = PROT_READ | PROT_WRITE;
    if (mmap(r + pre, viewlen, prot, flags, fd, off_t(offset)) == MAP_FAILED) {
        int e = errno;
        pmap_unmap(v);
        return e;
    }
    // Everything after the view reads as zeros, the page asked for included.
    if (v->size > pre + len && mprotect(r + pre + len, v->size - pre - len, PROT_READ) != 0) {
        int e = errno;
        pmap_unmap(v);
        return e;
    }
    return 0;
}

int pmap_privatefirst(int fd, MapView* v) {
    size_t page = pmem_pagesize();
    void* p = mmap(v->view, page, PROT_READ | PROT_WRITE, MAP_FIXED | MAP_PRIVATE, fd, 0);
    return p == MAP_FAILED ? errno : 0;
}

int pmap_flush(MapView* v) { return msync(v->view, v->viewlen, MS_SYNC) == 0 ? 0 : errno; }

void pmap_unmap(MapView* v) {
    if (v->start) munmap(v->start, v->size);
    v->start = v->view = nullptr;
}

int pmap_fixed(int fd, void* addr, size_t len) {
#ifdef MAP_FIXED_NOREPLACE
    int flags = MAP_PRIVATE | MAP_FIXED_NOREPLACE;
#else
    int flags = MAP_PRIVATE;
#endif
    void* p = mmap(addr, len, PROT_READ | PROT_WRITE, flags, fd, 0);
    if (p == MAP_FAILED) return errno;
    if (p != addr) {   // an older kernel takes the address as a hint only
        munmap(p, len);
        return EEXIST;
    }
    return 0;
}

int pmap_unfixed(void* addr, size_t len) { return munmap(addr, len) == 0 ? 0 : errno; }

bool pmap_pagestats(void* start, size_t len, uint64_t* priv, uint64_t* shared, size_t* pagesize) {
    size_t page = pmem_pagesize();
    *pagesize = page;
    *priv = *shared = 0;
    // Each page's entry tells whether it is still the file's page (bit 61)
    // or a private copy made by a write.
    int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t off = 0; off < len && ok; off += page) {
        volatile char touch = static_cast<volatile char*>(start)[off];
        (void)touch;
        uint64_t entry;
        off_t at = off_t(reinterpret_cast<uintptr_t>(static_cast<char*>(start) + off) / page * 8);
        if (pread(fd, &entry, 8, at) != 8) ok = false;
        else if (entry >> 61 & 1) ++*shared;
        else ++*priv;
    }
    close(fd);
    return ok;
}
