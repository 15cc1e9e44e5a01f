// Named bitmaps from the program's resources.
#include "graphics/namedbitmaps_win32.h"

#include <cstring>

#include "graphics/imagebytes.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/namedbitmaps.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guitable.h"
#include "winshell/winicons.h"

namespace {

// The interpreter's own module: the program itself, which also started the
// process, and no host embeds it.
HMODULE ownmodule() { return GetModuleHandleW(nullptr); }

bool resourceexists(const char16_t* name, void*) {
    auto w = reinterpret_cast<const wchar_t*>(name);
    return FindResourceW(ownmodule(), w, RT_BITMAP) || FindResourceW(ownmodule(), w, RT_RCDATA);
}

// The bytes of resource name of type type, or null.
const uint8_t* resourcebytes(HMODULE m, const wchar_t* name, const wchar_t* type, DWORD* n) {
    HRSRC r = FindResourceW(m, name, type);
    HGLOBAL g = r ? LoadResource(m, r) : nullptr;
    *n = r ? SizeofResource(m, r) : 0;
    return g && *n ? static_cast<const uint8_t*>(LockResource(g)) : nullptr;
}

// A DIB stretched to width × height as 32 bits (the stand-in until the
// shared resizing of DIBs joins it).
DibBlock namedbitmap_resize(DibBlock b, int32_t width, int32_t height) {
    DibBlock out = dibnewfull(width, height, 32);
    if (!out) return nullptr;
    DibHeader* o = diblock(out);
    const DibHeader* h = diblock(b);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(o), DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = false;
    if (bm) {
        HGDIOBJ was = SelectObject(dc, bm);
        SetStretchBltMode(dc, COLORONCOLOR);
        ok = StretchDIBits(dc, 0, 0, width, height, 0, 0, h->width, h->height, dibbits(h),
                           reinterpret_cast<const BITMAPINFO*>(h), DIB_RGB_COLORS, SRCCOPY) != 0;
        GdiFlush();
        if (ok) std::memcpy(dibbits(o), bits, size_t(dibrowbytes(width, 32)) * size_t(height));
        SelectObject(dc, was);
        DeleteObject(bm);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    dibunlock(b);
    dibunlock(out);
    if (ok) return out;
    dibfree(out);
    return nullptr;
}

// A resource image as a new DIB: a bitmap resource, else raw data holding
// an image file; null when there is none or it is no sound image (the
// stand-in until the shared resource loading of DIBs joins it).
DibBlock namedbitmap_loadres(HMODULE module, const wchar_t* name, bool premultiply) {
    DWORD n = 0;
    if (const uint8_t* p = resourcebytes(module, name, RT_BITMAP, &n)) return dibsound(p, n) ? dibfrombytes(p, n) : nullptr;
    const uint8_t* p = resourcebytes(module, name, RT_RCDATA, &n);
    return p ? imagebytes_todib(p, n, premultiply) : nullptr;
}

}  // namespace

DibBlock loadnamedbitmap(int32_t obj, const char16_t* name, int size) {
    bool premultiply = obj && guirec_class(guiparent(obj)) != GC_IMAGELIST;
    const char16_t* base = themebitmapname(name, themebitmapsok());
    int wanted = size;
    if (coordscale.mode == 1 && (!obj || gui_coordsystem(obj) == CO_SCALED))
        wanted = coord_muldiv(size, coordscale.percent, 100);
    char16_t variant[256];
    int found = namedbitmap_variant(base, wanted, resourceexists, nullptr, variant, 256);
    if (!found) return nullptr;
    DibBlock b = namedbitmap_loadres(ownmodule(), reinterpret_cast<const wchar_t*>(variant), premultiply);
    if (!b || found == wanted) return b;
    int32_t w = 0, h = 0;
    dibsize(b, &w, &h);
    DibBlock resized = h > 0 ? namedbitmap_resize(b, wanted * (w / h), wanted) : nullptr;
    dibfree(b);
    return resized;
}

HIMAGELIST imagelistfromres(const char16_t* name, int size) {
    DibBlock b = loadnamedbitmap(0, name, size);
    int32_t w = 0, h = 0;
    if (!dibsize(b, &w, &h) || h <= 0) return nullptr;
    HBITMAP bm = imageobj_bitmapofdib(b, false);
    dibfree(b);
    if (!bm) return nullptr;
    bool full = commoncontrols6();
    HIMAGELIST list = createimagelist(h, h, full ? ILC_COLOR32 : ILC_COLORDDB | ILC_MASK, 32, 256);
    if (list && full) ImageList_Add(list, bm, nullptr);
    else if (list) ImageList_AddMasked(list, bm, RGB(192, 192, 192));
    DeleteObject(bm);
    return list;
}

HCURSOR makecursor(const char16_t* name, int x, int y) {
    auto w = reinterpret_cast<const wchar_t*>(name);
    if (coordscale.mode != 1) return LoadCursorW(ownmodule(), w);
    int32_t pc = coordscale.percent, side = coord_muldiv(32, pc, 100);
    DibBlock b = loadnamedbitmap(0, name, 32);
    HBITMAP colour = b ? imageobj_bitmapofdib(b, false) : nullptr;
    dibfree(b);
    if (!colour) return nullptr;
    // every pixel shows its colour: the image's alpha says where it is clear
    HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
    ICONINFO ii{FALSE, DWORD(coord_muldiv(x, pc, 100)), DWORD(coord_muldiv(y, pc, 100)), mask, colour};
    HCURSOR c = mask ? CreateIconIndirect(&ii) : nullptr;
    if (mask) DeleteObject(mask);
    DeleteObject(colour);
    return c;
}
