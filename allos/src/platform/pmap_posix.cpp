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
