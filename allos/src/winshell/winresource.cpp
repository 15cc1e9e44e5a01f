// Resource objects without a window.
#include "winshell/winresource.h"

#include <commctrl.h>

#include <algorithm>

#include "graphics/bitmap_win32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/pockutil.h"
#include "state/aplerror.h"
#include "winshell/wincreate.h"
#include "winshell/winicons.h"

namespace {

// Object n's File (slot word 14) as a 0-ended wide text: false when it has none.
bool filenameof(int32_t n, wchar_t* buf) {
    W* o = guiobj_at(n);
    W v = GO_SLOT + 3 <= 4 + o[GO_NSLOTS] ? o[GO_SLOT + 3] : 0;
    if (!isref(v) || pkind(P(v)) != PK_SIMPLE || !pocketcount(P(v))) return false;
    char16_t t[GUI_NAMEMAX + 1];
    gui_text16(P(v), t);
    std::copy(t, t + GUI_NAMEMAX + 1, buf);
    return buf[0] != 0;
}

// The list of the ImageList object n sits in, or null.
HIMAGELIST parentlist(int32_t n) {
    const uint8_t* pr = guirec_try(guiparent(n));
    return pr && pr[RB_CLASS] == GC_IMAGELIST ? recget<HIMAGELIST>(pr, RR_IMAGELIST) : nullptr;
}

// A stored width or height in pixels; one not given is d.
int storedsize(const uint8_t* r, int at, int d) {
    float v = recget<float>(r, at);
    return v < POSN_NONE && v >= 1 ? int(v + 0.5f) : d;
}

// A Cursor or Icon loaded from its file; one in an ImageList is added to
// it.  A Cursor the list cannot take is kept out of it, an Icon is not made.
void create_iconlike(GuiCreateResult* res, int32_t n, int) {
    bool cursor = guirec(n)[RB_CLASS] == GC_CURSOR;
    wchar_t file[GUI_NAMEMAX + 1];
    if (!filenameof(n, file)) {
        *res = gui_notcreated(n);
        return;
    }
    HANDLE h = LoadImageW(nullptr, file, cursor ? IMAGE_CURSOR : IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
    win_fillresult(res, n, h != nullptr);
    if (!h) return;
    recset<HANDLE>(guirec(n), RR_FIRST, h);
    HIMAGELIST list = parentlist(n);
    if (!list || ImageList_ReplaceIcon(list, -1, static_cast<HICON>(h)) >= 0) return;
    if (cursor) return;
    DestroyIcon(static_cast<HICON>(h));
    recset<HANDLE>(guirec(n), RR_FIRST, nullptr);
    *res = gui_notcreated(n);
}

// An ImageList of its stored size (16 pixels each way when none was given),
// with a mask when Masked asks for one.
void create_imagelist(GuiCreateResult* res, int32_t n, int) {
    const uint8_t* r = guirec(n);
    static constexpr UINT byflag[] = {ILC_COLORDDB, ILC_COLORDDB | ILC_MASK, ILC_COLOR32, ILC_COLORDDB | ILC_MASK};
    UINT flags = byflag[(recflags(r) >> 2) & 3];
    HIMAGELIST list = createimagelist(storedsize(r, RR_WIDTH, 16), storedsize(r, RR_HEIGHT, 16), flags, 16, 256);
    win_fillresult(res, n, list != nullptr);
    if (list) recset<HIMAGELIST>(guirec(n), RR_IMAGELIST, list);
}

// A Metafile read from its file, or an empty recording of its stored size.
void create_metafile(GuiCreateResult* res, int32_t n, int) {
    const uint8_t* r = guirec(n);
    wchar_t file[GUI_NAMEMAX + 1];
    HMETAFILE mf = nullptr;
    if (filenameof(n, file)) {
        mf = GetMetaFileW(file);
    } else if (HDC dc = CreateMetaFileW(nullptr)) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, storedsize(r, RR_WIDTH, 1), storedsize(r, RR_HEIGHT, 1), nullptr);
        mf = CloseMetaFile(dc);
    }
    win_fillresult(res, n, mf != nullptr);
    if (!mf) return;
    uint8_t* w = guirec(n);
    recset<int32_t>(w, RR_MAPMODE, MM_ANISOTROPIC);
    recset<HMETAFILE>(w, RR_METAFILE, mf);
}

}  // namespace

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
    case GC_IMAGELIST:
        if (auto h = recget<HIMAGELIST>(r, RR_IMAGELIST)) ImageList_Destroy(h);
        recset<HIMAGELIST>(r, RR_IMAGELIST, nullptr);
        return true;
    case GC_METAFILE:
        if (auto h = recget<HMETAFILE>(r, RR_METAFILE)) DeleteMetaFile(h);
        recset<HMETAFILE>(r, RR_METAFILE, nullptr);
        return true;
    case GC_BITMAP:
        bitmap_destroy(n);
        return true;
    default: return false;
    }
}

void winresource_install() {
    guisvc.create[GC_CURSOR] = guisvc.create[GC_ICON] = create_iconlike;
    guisvc.create[GC_IMAGELIST] = create_imagelist;
    guisvc.create[GC_METAFILE] = create_metafile;
    bitmap_install();
}
