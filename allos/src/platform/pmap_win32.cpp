// File mappings through file-mapping objects: the region is reserved to find
// an address, released, and rebuilt there piece by piece (private memory,
// the view, the guard page); another thread may take the address between,
// so the rebuilding is tried a few times.
#include "platform/pmap.h"

#include <windows.h>
#include <psapi.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/pmem.h"
#include "platform/pposix.h"

int pmap_open(const char* name, bool write, int* err, bool* missing) {
    int fd = open(name, (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    *err = fd < 0 ? errno : 0;
    *missing = fd < 0 && errno == ENOENT;
    return fd;
}

bool pmap_filesize(int fd, uint64_t* size) {
    LARGE_INTEGER n;
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &n)) return false;
    *size = uint64_t(n.QuadPart);
    return true;
}

void pmap_close(int fd) { _close(fd); }

namespace {

// Release what a region holds: its pieces are separate allocations.
void release(MapView* v, size_t pre, bool guard, size_t len) {
    if (pre) VirtualFree(v->start, 0, MEM_RELEASE);
    if (v->view) UnmapViewOfFile(v->view);
    if (guard) VirtualFree(v->view + len, 0, MEM_RELEASE);
}

}  // namespace

int pmap_file(int fd, uint64_t offset, size_t viewlen, int mode, size_t pre, bool guard, MapView* v) {
    size_t g = pmem_granularity();
    size_t len = (viewlen + g - 1) / g * g;
    size_t size = pre + len + (guard ? g : 0);
    HANDLE f = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    HANDLE m = CreateFileMappingW(f, nullptr, mode == PMAP_SHARED ? PAGE_READWRITE : PAGE_WRITECOPY, 0, 0, nullptr);
    if (!m) return int(GetLastError());
    DWORD access = mode == PMAP_SHARED ? FILE_MAP_WRITE : FILE_MAP_COPY;
    DWORD e = ERROR_NOT_ENOUGH_MEMORY;
    for (int attempt = 0; attempt < 8; attempt++) {
        char* r = static_cast<char*>(VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS));
        if (!r) break;
        VirtualFree(r, 0, MEM_RELEASE);
        *v = MapView{r, size, nullptr, viewlen};
        if (pre && !VirtualAlloc(r, pre, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)) {
            e = GetLastError();
            continue;
        }
        v->view = static_cast<char*>(MapViewOfFileEx(m, access, DWORD(offset >> 32), DWORD(offset), viewlen, r + pre));
        if (!v->view) {
            e = GetLastError();
            release(v, pre, false, len);
            continue;
        }
        DWORD old;
        if (guard && (!VirtualAlloc(r + pre + len, g, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE) ||
                      !VirtualProtect(r + pre + len, g, PAGE_READONLY, &old))) {
            e = GetLastError();
            release(v, pre, false, len);
            continue;
        }
        CloseHandle(m);
        return 0;
    }
    CloseHandle(m);
    *v = MapView{nullptr, 0, nullptr, 0};
    return int(e);
}

int pmap_privatefirst(int, MapView* v) {
    DWORD old;
    return VirtualProtect(v->view, pmem_pagesize(), PAGE_WRITECOPY, &old) ? 0 : int(GetLastError());
}

int pmap_flush(MapView* v) { return FlushViewOfFile(v->view, v->viewlen) ? 0 : int(GetLastError()); }

void pmap_unmap(MapView* v) {
    if (!v->view) return;
    size_t g = pmem_granularity();
    size_t pre = size_t(v->view - v->start);
    size_t len = (v->viewlen + g - 1) / g * g;
    release(v, pre, v->size > pre + len, len);
    v->start = v->view = nullptr;
}

int pmap_fixed(int fd, void* addr, size_t len) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) return EBADF;
    HANDLE m = CreateFileMappingW(h, nullptr, PAGE_WRITECOPY, 0, 0, nullptr);
    if (!m) return EACCES;
    void* p = MapViewOfFileEx(m, FILE_MAP_COPY, 0, 0, len, addr);
    CloseHandle(m);
    if (!p) return EEXIST;
    if (p != addr) {
        UnmapViewOfFile(p);
        return EEXIST;
    }
    return 0;
}

int pmap_unfixed(void* addr, size_t len) {
    (void)len;
    return UnmapViewOfFile(addr) ? 0 : EINVAL;
}

bool pmap_pagestats(void* start, size_t len, uint64_t* priv, uint64_t* shared, size_t* pagesize) {
    size_t page = pmem_pagesize();
    *pagesize = page;
    *priv = *shared = 0;
    for (size_t off = 0; off < len; off += page) {
        volatile char touch = static_cast<volatile char*>(start)[off];
        (void)touch;
        PSAPI_WORKING_SET_EX_INFORMATION info{};
        info.VirtualAddress = static_cast<char*>(start) + off;
        if (!QueryWorkingSetEx(GetCurrentProcess(), &info, sizeof info)) return false;
        if (info.VirtualAttributes.Shared) ++*shared;
        else ++*priv;
    }
    return true;
}
