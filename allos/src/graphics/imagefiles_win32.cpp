// .WMF files through GDI.
#include "graphics/imagefiles_win32.h"

#include <cstdio>
#include <cstdlib>

#include "platform/pfile.h"
#include "state/aplerror.h"

int readwmffile(const char* path, HMETAFILE* mf, WmfInfo* info, int32_t* px, int32_t* py, DWORD* os) {
    *mf = nullptr;
    *px = *py = 0;
    *os = 0;
    DibBlock whole = nullptr;
    if (int e = readwholefile(path, &whole)) return e;
    const auto* bytes = static_cast<const uint8_t*>(dibmemory.lock(whole));
    int e = wmf_read(bytes, dibblocksize(whole), info);
    if (!e) {
        *mf = SetMetaFileBitsEx(UINT(info->nbits), bytes + info->bits);
        if (!*mf) {
            *os = GetLastError();
            e = ERR_LIMIT;
        } else if (info->placeable) {
            HDC screen = GetDC(nullptr);
            double xpermm = double(GetDeviceCaps(screen, HORZRES)) / GetDeviceCaps(screen, HORZSIZE);
            double ypermm = double(GetDeviceCaps(screen, VERTRES)) / GetDeviceCaps(screen, VERTSIZE);
            ReleaseDC(nullptr, screen);
            wmf_pixelsize(*info, xpermm, ypermm, px, py);
        }
    }
    dibmemory.unlock(whole);
    dibfree(whole);
    return e;
}

bool writewmffile(HMETAFILE mf, int32_t width, int32_t height, const char* path) {
    UINT n = GetMetaFileBitsEx(mf, 0, nullptr);
    if (!n) return false;
    void* bits = std::malloc(n);
    if (!bits) return false;
    bool ok = GetMetaFileBitsEx(mf, n, bits) == n;
    uint8_t head[WMF_PLACEABLE];
    wmf_placeable(head, width, height);
    std::FILE* f = ok ? pfile_fopen(path, "wb") : nullptr;
    if (f) {
        ok = std::fwrite(head, 1, sizeof head, f) == sizeof head && std::fwrite(bits, 1, n, f) == n;
        ok = std::fclose(f) == 0 && ok;
    } else {
        ok = false;
    }
    std::free(bits);
    return ok;
}
