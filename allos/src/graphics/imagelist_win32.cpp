// ImageList objects: a system image list made with the colour mode of its
// Masked, and the images of its Icon, Cursor and Bitmap children appended
// in the order they are made.
#include "graphics/imageobjs_win32.h"

#include <shlwapi.h>

#include "controls/items_win32.h"
#include "graphics/dibgdi_win32.h"
#include "guiobj/coords.h"
#include "guiobj/guiclass.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "winshell/wincreate.h"
#include "winshell/winicons.h"

HIMAGELIST imagelist_handle(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_CLASS] == GC_IMAGELIST ? recget<HIMAGELIST>(r, RR_IMAGELIST) : nullptr;
}

HIMAGELIST imagelist_named(W v, int k) {
    if (isref(v) && !gui_isnamedref(v) && !gui_nsvalue(v) && pkind(P(v)) == PK_NESTED && prank(P(v)) == 1)
        v = UW(k) < pocketcount(P(v)) ? static_cast<W*>(pdata(P(v)))[k] : 0;
    else if (k)
        v = 0;
    if (!isref(v)) return nullptr;
    W* ns = gui_isnamedref(v) ? nullptr : gui_nsvalue(v);
    return imagelist_handle(gui_isnamedref(v) ? gui_namedrefobj(v) : ns ? guins_obj(ns) : 0);
}

namespace {

UINT colourflags(uint32_t masked) {
    static constexpr UINT byflag[] = {ILC_COLORDDB, ILC_COLORDDB | ILC_MASK, ILC_COLOR32, 0};
    if (masked < 3) return byflag[masked];
    return themebitmapsok() ? ILC_COLOR32 : ILC_COLORDDB | ILC_MASK;
}

// A list of the stored size (16 pixels each way when none was given), in
// scaled pixels scaled by the DPI.
void create_imagelist(GuiCreateResult* res, int32_t n, int) {
    const uint8_t* r = guirec(n);
    UINT flags = colourflags((recflags(r) >> GF_MASKEDSHIFT) & 3);
    int w = imageobj_storedsize(r, RR_WIDTH, 16), h = imageobj_storedsize(r, RR_HEIGHT, 16);
    if (coordscale.mode == 1 && gui_coordsystem(n) == CO_SCALED) {
        w = coord_muldiv(w, coordscale.percent, 100);
        h = coord_muldiv(h, coordscale.percent, 100);
    }
    HIMAGELIST list = createimagelist(w, h, flags, 16, 256);
    win_fillresult(res, n, list != nullptr);
    if (list) recset<HIMAGELIST>(guirec(n), RR_IMAGELIST, list);
}

int32_t imagecount(int32_t n) {
    HIMAGELIST l = imagelist_handle(n);
    return l ? ImageList_GetImageCount(l) : 0;
}

}  // namespace

bool commoncontrols6() {
    static int v6 = -1;
    if (v6 < 0) {
        v6 = 0;
        HMODULE c = GetModuleHandleW(L"comctl32.dll");
        auto get = c ? reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(c, "DllGetVersion")))
                     : nullptr;
        DLLVERSIONINFO info{};
        info.cbSize = sizeof info;
        if (get && get(&info) == S_OK) v6 = info.dwMajorVersion >= 6;
    }
    return v6;
}

bool themebitmapsok() {
    HDC dc = GetDC(nullptr);
    int bits = dc ? GetDeviceCaps(dc, BITSPIXEL) : 0;
    if (dc) ReleaseDC(nullptr, dc);
    return commoncontrols6() && bits > 31;
}

HIMAGELIST imagelist_parentlist(int32_t n) { return imagelist_handle(guiparent(n)); }

bool imagelist_addicon(int32_t n, HICON h) {
    HIMAGELIST list = imagelist_parentlist(n);
    return !list || ImageList_ReplaceIcon(list, -1, h) >= 0;
}

bool imagelist_addbitmap(int32_t n, DibBlock b, COLORREF mask) {
    HIMAGELIST list = imagelist_parentlist(n);
    if (!list || !b) return true;
    uint32_t f = recflags(guirec(guiparent(n)));
    // a recolouring changes a copy: the Bitmap keeps its own colours
    DibBlock use = b;
    if ((f >> GF_MAPCOLSSHIFT) & 1) {
        use = dibfrombytes(diblock(b), dibblocksize(b));
        dibunlock(b);
        if (!use) return false;
        static constexpr int sys[4] = {COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_BTNTEXT};
        uint32_t c[4];
        for (int i = 0; i < 4; i++) c[i] = GetSysColor(sys[i]);
        dibmapcolours(diblock(use), 1, c);
        dibunlock(use);
    }
    DibHeader* h = diblock(use);
    // a masked device-dependent list takes no alpha
    bool to24 = ((f >> GF_MASKEDSHIFT) & 3) == 1 && h->bitcount == 32;
    dibunlock(use);
    HBITMAP bm = nullptr;
    dibtobitmap(nullptr, use, &bm, nullptr, to24);
    if (use != b) dibfree(use);
    if (!bm) return false;
    int at = mask == CLR_NONE ? ImageList_Add(list, bm, nullptr) : ImageList_AddMasked(list, bm, mask);
    DeleteObject(bm);
    return at >= 0;
}

void imagelist_destroy(uint8_t* r) {
    if (auto h = recget<HIMAGELIST>(r, RR_IMAGELIST)) {
        // no control may draw from it once it is gone
        itemimages_forget(h);
        ImageList_Destroy(h);
    }
    recset<HIMAGELIST>(r, RR_IMAGELIST, nullptr);
}

void imagelist_install() {
    guisvc.create[GC_IMAGELIST] = create_imagelist;
    guisvc.imagecount = imagecount;
}
