// Named bitmaps from the program's resources.
#include "graphics/namedbitmaps_win32.h"

#include <cstring>

#include "graphics/dibgdi_win32.h"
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
    DibBlock b = loadresdibany(reinterpret_cast<const wchar_t*>(variant), 0, premultiply);
    if (!b || found == wanted) return b;
    int32_t w = 0, h = 0;
    dibsize(b, &w, &h);
    DibBlock resized = h > 0 ? dibresize(b, wanted * (w / h), wanted) : nullptr;
    dibfree(b);
    return resized;
}

HIMAGELIST imagelistfromres(const char16_t* name, int size) {
    DibBlock b = loadnamedbitmap(0, name, size);
    int32_t w = 0, h = 0;
    if (!dibsize(b, &w, &h) || h <= 0) return nullptr;
    HBITMAP bm = nullptr;
    dibtobitmap(nullptr, b, &bm, nullptr, false);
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
    if (coordscale.mode != 1)
        if (HCURSOR c = LoadCursorW(ownmodule(), w)) return c;
    // without a cursor resource of that name, made from its image at full size
    int32_t pc = coordscale.mode == 1 ? coordscale.percent : 100, side = coord_muldiv(32, pc, 100);
    DibBlock b = loadnamedbitmap(0, name, 32);
    HBITMAP colour = nullptr;
    if (b) dibtobitmap(nullptr, b, &colour, nullptr, false);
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
