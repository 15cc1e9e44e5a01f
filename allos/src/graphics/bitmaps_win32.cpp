// Icon and Cursor objects: an icon or cursor handle loaded from the File,
// appended to a parent ImageList, written back with its own mask by
// FileWrite; and the release of all the image objects' handles.
#include "graphics/imageobjs_win32.h"

#include <cstring>

#include "graphics/bitmap_win32.h"
#include "graphics/gdiplus_win32.h"
#include "graphics/iconobj.h"
#include "graphics/imagefiles.h"
#include "guiobj/guiclass.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "state/aplerror.h"
#include "winshell/wincreate.h"

namespace {

// A Cursor or Icon loaded from its File; one with no File has no image yet.
// One in an ImageList is added to it: a Cursor the list cannot take is kept
// out of it, an Icon is not made.
void create_iconlike(GuiCreateResult* res, int32_t n, int) {
    bool cursor = guirec(n)[RB_CLASS] == GC_CURSOR;
    char16_t file[GUI_NAMEMAX + 8];
    if (!iconobj_filename(n, file, sizeof file / sizeof *file)) {
        win_fillresult(res, n, true);
        return;
    }
    HANDLE h = LoadImageW(nullptr, reinterpret_cast<const wchar_t*>(file), cursor ? IMAGE_CURSOR : IMAGE_ICON, 0, 0,
                          LR_LOADFROMFILE);
    win_fillresult(res, n, h != nullptr);
    if (!h) return;
    recset<HANDLE>(guirec(n), RR_FIRST, h);
    if (imagelist_addicon(n, static_cast<HICON>(h)) || cursor) return;
    DestroyIcon(static_cast<HICON>(h));
    recset<HANDLE>(guirec(n), RR_FIRST, nullptr);
    *res = gui_notcreated(n);
}

// The rows of a GDI bitmap as a block of the given depth (a 1-bit one with
// a black and white table); null when they cannot be read.
DibBlock readbitmap(HBITMAP bm, int32_t w, int32_t h, int bits) {
    DibBlock b = dibnewfull(w, h, bits);
    if (!b) return nullptr;
    DibHeader* d = diblock(b);
    if (bits == 1) {
        uint8_t* t = dibtable(d);
        t[4] = t[5] = t[6] = 255;
    }
    HDC dc = GetDC(nullptr);
    int rows = GetDIBits(dc, bm, 0, UINT(h), dibbits(d), reinterpret_cast<BITMAPINFO*>(d), DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // GetDIBits fills the table from the bitmap: the header stays ours
    d->clrused = 0;
    dibunlock(b);
    if (rows == h) return b;
    dibfree(b);
    return nullptr;
}

// The image and the AND mask of an icon or cursor as blocks: the mask as
// bare rows, bottom first, of 4⌈width÷32⌉ bytes.  A monochrome one keeps
// both halves in its mask bitmap, the AND mask on top.
bool iconblocks(HICON icon, DibBlock* image, DibBlock* mask, int* hotx, int* hoty) {
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii)) return false;
    BITMAP m{};
    GetObjectW(ii.hbmMask, sizeof m, &m);
    int32_t w = m.bmWidth, h = ii.hbmColor ? m.bmHeight : m.bmHeight / 2;
    *hotx = int(ii.xHotspot), *hoty = int(ii.yHotspot);
    DibBlock whole = w > 0 && h > 0 ? readbitmap(ii.hbmMask, w, m.bmHeight, 1) : nullptr;
    *image = ii.hbmColor ? readbitmap(ii.hbmColor, w, h, 32) : nullptr;
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    uint64_t stride = dibrowbytes(w, 1), maskbytes = stride * uint64_t(h);
    *mask = whole ? dibmemory.alloc(size_t(maskbytes)) : nullptr;
    if (*mask && !ii.hbmColor) *image = dibnewfull(w, h, 1);
    if (!*mask || !*image) {
        dibfree(whole);
        dibfree(*mask);
        dibfree(*image);
        return false;
    }
    const DibHeader* src = diblock(whole);
    const uint8_t* rows = dibbits(src);
    // stored bottom first: the lower half (the image of a monochrome one) comes first
    std::memcpy(dibmemory.lock(*mask), rows + (ii.hbmColor ? 0 : maskbytes), size_t(maskbytes));
    dibmemory.unlock(*mask);
    if (!ii.hbmColor) {
        DibHeader* d = diblock(*image);
        uint8_t* t = dibtable(d);
        t[4] = t[5] = t[6] = 255;
        std::memcpy(dibbits(d), rows, size_t(maskbytes));
        dibunlock(*image);
    }
    dibunlock(whole);
    dibfree(whole);
    return true;
}

int iconwrite(int32_t n, const char16_t* name) {
    const uint8_t* r = guirec(n);
    auto icon = recget<HICON>(r, RR_FIRST);
    bool cursor = r[RB_CLASS] == GC_CURSOR;
    DibBlock image = nullptr, mask = nullptr;
    int hotx = 0, hoty = 0;
    if (!icon || !iconblocks(icon, &image, &mask, &hotx, &hoty)) return ERR_DOMAIN;
    char path[4 * GUI_NAMEMAX + 32];
    int e = ERR_DOMAIN;
    if (utf8name(reinterpret_cast<const wchar_t*>(name), path, sizeof path))
        e = ico_write(path, image, mask, cursor, cursor ? hotx : 0, cursor ? hoty : 0);
    dibfree(image);
    dibfree(mask);
    return e;
}

}  // namespace

int imageobj_storedsize(const uint8_t* r, int at, int d) {
    float v = recget<float>(r, at);
    return v < POSN_NONE && v >= 1 ? int(v + 0.5f) : d;
}

bool win_destroyresource(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r) return false;
    switch (r[RB_CLASS]) {
    case GC_CURSOR:
        if (auto h = recget<HCURSOR>(r, RR_FIRST)) DestroyCursor(h);
        recset<HANDLE>(r, RR_FIRST, nullptr);
        return true;
    case GC_ICON:
        if (auto h = recget<HICON>(r, RR_FIRST)) DestroyIcon(h);
        if (auto h = recget<HCURSOR>(r, RR_SECOND)) DestroyCursor(h);
        recset<HANDLE>(r, RR_FIRST, nullptr);
        recset<HANDLE>(r, RR_SECOND, nullptr);
        return true;
    case GC_IMAGELIST: imagelist_destroy(r); return true;
    case GC_METAFILE: metafile_destroy(n, r); return true;
    case GC_BITMAP: bitmap_destroy(n); return true;
    default: return false;
    }
}

void winresource_install() {
    guisvc.create[GC_CURSOR] = guisvc.create[GC_ICON] = create_iconlike;
    guisvc.iconwrite = iconwrite;
    imagelist_install();
    metafile_install();
    gdiplus_install();
    bitmap_install();
    clipboard_install();
}
