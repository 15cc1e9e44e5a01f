// Icon and Cursor objects: an icon or cursor handle made from the arrays
// (Bits with CMap, an Icon's CBits, Mask, a Cursor's hot spot) or loaded
// from the File, appended to a parent ImageList, its arrays derived from the
// handle again, written back with its own mask by FileWrite; and the
// release of all the image objects' handles.
#include "graphics/imageobjs_win32.h"

#include <cstring>

#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/imagearrays.h"
#include "graphics/gdiplus_win32.h"
#include "graphics/iconobj.h"
#include "graphics/imagefiles.h"
#include "guiobj/guiclass.h"
#include "guiobj/guinames.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/stack.h"
#include "state/aplerror.h"
#include "winshell/wincreate.h"
#include "winshell/winutil.h"

namespace {

bool present(W v) { return isref(v) && isarray(P(v)) && pocketcount(P(v)); }

// The blocks an icon is made from, freed also when the arrays' errors jump out.
struct IconSources {
    DibBlock colour, mask;
};
void freeiconsources(void* p) {
    auto* t = static_cast<IconSources*>(p);
    dibfree(t->colour);
    dibfree(t->mask);
}

// An icon (or a cursor) of a colour image and its AND-mask rows, bottom
// first, with the hot spot at (x, y); null when GDI makes none.
HICON makeiconfromdib(DibBlock colour, DibBlock maskrows, int x, int y, bool icon) {
    int32_t w = 0, h = 0;
    dibsize(colour, &w, &h);
    HBITMAP image = nullptr;
    dibtobitmap(nullptr, colour, &image, nullptr, false);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD table[2];
    } mono{{sizeof(BITMAPINFOHEADER), w, h, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    HDC screen = GetDC(nullptr);
    bool filled = mask && SetDIBits(screen, mask, 0, UINT(h), dibmemory.lock(maskrows),
                                    reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS) == h;
    dibmemory.unlock(maskrows);
    ReleaseDC(nullptr, screen);
    HICON made = nullptr;
    if (image && filled) {
        ICONINFO ii{icon, DWORD(x), DWORD(y), mask, image};
        made = CreateIconIndirect(&ii);
    }
    if (image) DeleteObject(image);
    if (mask) DeleteObject(mask);
    return made;
}

// The handle Icon or Cursor n's arrays describe: an Icon's CBits stored as
// they are (the high byte alpha), else Bits with CMap at the colour count
// they ask for; Mask, or every pixel shown.  Null when they give no image
// or GDI makes none.  Their errors are the arrays'; a Mask of another shape
// than the image is a LENGTH ERROR, a hot spot outside it a DOMAIN ERROR.
HICON iconfromprops(int32_t n) {
    W* o = guiobj_at(n);
    bool icon = guirec_of(o)[RB_CLASS] == GC_ICON;
    bool cbits = icon && present(o[BMW_CBITS]);
    if (!cbits && !present(o[BMW_BITS])) return nullptr;
    IconSources t{nullptr, nullptr};
    ErrorCleanup undo;
    errclean_push(&undo, freeiconsources, &t);
    si_pushregs(1, 3);
    o = guiobj_at(n);
    reg(IA_FIRST) = {si_ref(o[cbits ? BMW_CBITS : BMW_BITS]), 0, 0};
    if (!cbits && isref(o[BMW_CMAP])) reg(IA_SECOND) = {si_ref(o[BMW_CMAP]), 0, 0};
    t.colour = bitstodib(cbits ? 0 : bitscolourcount());
    int32_t w = 0, h = 0;
    HICON made = nullptr;
    if (dibsize(t.colour, &w, &h)) {
        const uint8_t* r = guirec(n);
        int x = icon ? 16 : recget<int32_t>(r, BR_HOTSPOTX), y = icon ? 16 : recget<int32_t>(r, BR_HOTSPOTY);
        if (!icon && (x >= w || y >= h)) APLERR(ERR_DOMAIN);
        slotrelease(&reg(IA_SECOND).pocket);
        W mask = guiobj_at(n)[BMW_MASK];
        if (present(mask)) {
            W* m = P(mask);
            if (prank(m) != 2 || pshape(m)[0] != UW(h) || pshape(m)[1] != UW(w)) APLERR(ERR_LENGTH);
            slotrelease(&reg(IA_FIRST).pocket);
            reg(IA_FIRST) = {si_ref(mask), 0, 0};
            t.mask = masktobits();
        } else {
            t.mask = dibmemory.alloc(size_t(dibrowbytes(w, 1) * uint64_t(h)));
        }
        if (t.mask) made = makeiconfromdib(t.colour, t.mask, x, y, icon);
    }
    si_popregs(1, 3);
    errclean_pop(&undo);
    freeiconsources(&t);
    return made;
}

// A Cursor's hot spot as its handle has it.
void takehotspot(int32_t n, HICON h) {
    ICONINFO ii{};
    if (!GetIconInfo(h, &ii)) return;
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    recset<int32_t>(guirec(n), BR_HOTSPOTX, int32_t(ii.xHotspot));
    recset<int32_t>(guirec(n), BR_HOTSPOTY, int32_t(ii.yHotspot));
}

constexpr int32_t ERR_FILENOTFOUND = 102;
constexpr uint8_t STYLE_LARGE = 51;   // an Icon's Style "Large"

GuiCreateResult failed(int32_t n, int32_t error, DWORD os = 0) {
    return GuiCreateResult{n, error, MSG_NOTCREATED, os ? 1 : 0, int32_t(os), {}};
}

// Whether nothing is found at a file name (a missing folder counts).
bool missing(const wchar_t* file) {
    if (GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES) return false;
    DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
}

// A File pair's resource as a library's resource identifier: a name copied
// into buf, or a number; null without one.
const wchar_t* resourceid(W res, wchar_t* buf) {
    if (!isref(res)) return nullptr;
    if (!(typeinfo[ptype(P(res))].flags & TF_CHAR)) return MAKEINTRESOURCEW(pock_intat(P(res), 0, 0) & 0xFFFF);
    gui_text16(P(res), reinterpret_cast<char16_t*>(buf));
    return buf;
}

// A copy of the icon or cursor a library, loaded as data only, holds under
// id: false when the library cannot be loaded.
bool fromlibrary(const wchar_t* file, const wchar_t* id, bool cursor, HICON* out) {
    HMODULE lib = lib_resources(file);
    if (!lib) return false;
    HICON got = id ? cursor ? LoadCursorW(lib, id) : LoadIconW(lib, id) : nullptr;
    if (got) {
        *out = CopyIcon(got);
        cursor ? DestroyCursor(got) : DestroyIcon(got);
    }
    FreeLibrary(lib);
    return true;
}

// An icon of an image file GDI+ decodes, at width × height when both are
// given, shown through the image's own alpha.
HICON fromimagefile(const wchar_t* file, int width, int height) {
    DibBlock b = gdipfiletodib(file, false);
    if (b && width && height) {
        DibBlock sized = dibresize(b, width, height);
        dibfree(b);
        b = sized;
    }
    int32_t w = 0, h = 0;
    DibBlock mask = dibsize(b, &w, &h) ? dibmemory.alloc(size_t(dibrowbytes(w, 1) * uint64_t(h))) : nullptr;
    HICON made = mask ? makeiconfromdib(b, mask, 16, 16, true) : nullptr;
    dibfree(mask);
    dibfree(b);
    return made;
}

// Icon n's image from its File (the library or file name completed, its
// resource res, the name's type): a named resource only of a library or of
// the program itself; a library's numbered one, or a file's first without
// a Size, extracted in the size its Style asks; an image file decoded.
GuiCreateResult loadiconfile(int32_t n, const wchar_t* file, W res, int type, HICON* out) {
    *out = nullptr;
    wchar_t name[GUI_NAMEMAX + 1];
    const wchar_t* id = resourceid(res, name);
    bool named = id == name, library = type == IFT_DLL || type == IFT_OCX;
    if (named && !library && type != IFT_EMPTY) return failed(n, ERR_DOMAIN);
    const uint8_t* r = guirec(n);
    bool large = r[RB_STYLE] == STYLE_LARGE;
    int w = imageobj_storedsize(r, BR_ICONWIDTH, 0), h = imageobj_storedsize(r, BR_ICONHEIGHT, 0);
    int number = id && !named ? int(reinterpret_cast<uintptr_t>(id)) : 0;
    auto extract = [&] { ExtractIconExW(file, -number, large ? out : nullptr, large ? nullptr : out, 1); };
    if (type == IFT_EMPTY) {
        *out = id ? loadresicon(id) : nullptr;
    } else if (library) {
        // a library is found where the system looks for one
        if (!fromlibrary(file, named ? id : nullptr, false, out)) return failed(n, ERR_FILENOTFOUND, GetLastError());
        if (!named) extract();
    } else if (missing(file)) {
        return failed(n, ERR_FILENOTFOUND, GetLastError());
    } else if (type == IFT_PNG || type == IFT_JPG || type == IFT_GIF) {
        *out = fromimagefile(file, w, h);
    } else if (w && h) {
        *out = static_cast<HICON>(LoadImageW(nullptr, file, IMAGE_ICON, w, h, LR_LOADFROMFILE));
    } else {
        extract();
    }
    return *out ? gui_created(n) : failed(n, ERR_DOMAIN);
}

// Cursor n's image from its File: a library's resource, the program's own,
// or a cursor file; a program names none and gives no error.
GuiCreateResult loadcursorfile(int32_t n, const wchar_t* file, W res, int type, HICON* out) {
    *out = nullptr;
    wchar_t name[GUI_NAMEMAX + 1];
    const wchar_t* id = resourceid(res, name);
    if (type == IFT_EXE) return gui_created(n);
    if (type == IFT_EMPTY) {
        *out = id ? loadrescursor(id) : nullptr;
    } else if (type == IFT_DLL || type == IFT_OCX) {
        if (!fromlibrary(file, id, true, out)) return failed(n, ERR_FILENOTFOUND, GetLastError());
    } else if (missing(file)) {
        return failed(n, ERR_FILENOTFOUND, GetLastError());
    } else {
        *out = LoadCursorFromFileW(file);
    }
    return *out ? gui_created(n) : failed(n, ERR_DOMAIN);
}

// The icon or cursor of object n's File, its errors in the result; one
// with no File is made without an image.
GuiCreateResult fromfile(int32_t n, HICON* out) {
    *out = nullptr;
    char16_t file[GUI_NAMEMAX + 8];
    W res;
    if (!iconobj_filename(n, file, sizeof file / sizeof *file, &res)) return gui_created(n);
    auto* wide = reinterpret_cast<const wchar_t*>(file);
    int type = imagefiletype(file);
    return guirec(n)[RB_CLASS] == GC_CURSOR ? loadcursorfile(n, wide, res, type, out)
                                            : loadiconfile(n, wide, res, type, out);
}

// Object n's new handle (its hot spot that of the image for a Cursor
// loaded from a file) replaces the old one, which goes.
void sethandle(int32_t n, HICON h, bool loaded) {
    uint8_t* r = guirec(n);
    bool cursor = r[RB_CLASS] == GC_CURSOR;
    if (auto old = recget<HICON>(r, RR_FIRST)) cursor ? DestroyCursor(old) : DestroyIcon(old);
    recset<HICON>(r, RR_FIRST, h);
    if (cursor && loaded) takehotspot(n, h);
}

// A Cursor or Icon made from its arrays, else loaded from its File; one
// with neither has no image yet.  One in an ImageList is added to it: one
// the list cannot take is not made (LIMIT ERROR).
void create_iconlike(GuiCreateResult* res, int32_t n, int) {
    bool cursor = guirec(n)[RB_CLASS] == GC_CURSOR;
    // what a loaded workspace's record holds is no handle of this process
    recset<HANDLE>(guirec(n), RR_FIRST, nullptr);
    W* o = guiobj_at(n);
    bool arrays = present(o[BMW_BITS]) || (!cursor && present(o[BMW_CBITS]));
    HICON h = nullptr;
    if (arrays) {
        h = iconfromprops(n);
        win_fillresult(res, n, h);
    } else {
        *res = fromfile(n, &h);
    }
    if (!h) return;
    sethandle(n, h, !arrays);
    if (!imagelist_addicon(n, h)) {
        sethandle(n, nullptr, false);
        *res = gui_notcreated(n);
        return;
    }
    icon_keepbits(n);
}

// FileRead: the File's image replaces Icon or Cursor n's, and its arrays
// go (kept ones are derived from the new image); a File that gives none
// (a program's) leaves it.
void readiconfile(int32_t n) {
    HICON h = nullptr;
    GuiCreateResult r = fromfile(n, &h);
    if (r.error) aplerror(uint32_t(r.error), r.msgno, 0, __FILE_NAME__, __LINE__);
    if (!h) return;
    sethandle(n, h, true);
    icon_droparrays(n);
    icon_keepbits(n);
}

void droparrays(void* n) { icon_droparrays(int32_t(reinterpret_cast<intptr_t>(n))); }

// Icon or Cursor n after ⎕WS of one of its arrays: the handle they make
// replaces the old one (which goes); arrays that make none leave it.  When
// they are refused, the arrays go too: those it keeps describe its handle.
void refreshicon(int32_t n) {
    ErrorCleanup undo;
    errclean_push(&undo, droparrays, reinterpret_cast<void*>(intptr_t(n)));
    icon_derivemissing(n);
    HICON h = iconfromprops(n);
    W* o = guiobj_at(n);
    bool cursor = guirec_of(o)[RB_CLASS] == GC_CURSOR;
    if (!h && (present(o[BMW_BITS]) || (!cursor && present(o[BMW_CBITS])))) APLERR(ERR_LIMIT);
    errclean_pop(&undo);
    if (!h) return;
    sethandle(n, h, false);
    icon_keepbits(n);
}

// A monochrome icon's bitmaps (its mask twice as high: the AND mask on top,
// the image below) as two of its own height, which replace them.
void splitmonoicon(ICONINFO* ii) {
    BITMAP m{};
    if (ii->hbmColor || !GetObjectW(ii->hbmMask, sizeof m, &m)) return;
    int w = m.bmWidth, h = m.bmHeight / 2;
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ wasfrom = SelectObject(from, ii->hbmMask);
    HBITMAP halves[2] = {CreateBitmap(w, h, 1, 1, nullptr), CreateBitmap(w, h, 1, 1, nullptr)};
    for (int i = 0; i < 2; i++) {
        if (!halves[i]) continue;
        HGDIOBJ was = SelectObject(to, halves[i]);
        BitBlt(to, 0, 0, w, h, from, 0, i * h, SRCCOPY);
        SelectObject(to, was);
    }
    SelectObject(from, wasfrom);
    DeleteDC(from);
    DeleteDC(to);
    DeleteObject(ii->hbmMask);
    ii->hbmMask = halves[0];
    ii->hbmColor = halves[1];
}

// The image and the AND mask of an icon or cursor as blocks: the mask as
// bare rows, bottom first, of 4⌈width÷32⌉ bytes.
bool iconblocks(HICON icon, DibBlock* image, DibBlock* mask, int* hotx, int* hoty) {
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii)) return false;
    splitmonoicon(&ii);
    BITMAP m{}, c{};
    GetObjectW(ii.hbmMask, sizeof m, &m);
    GetObjectW(ii.hbmColor, sizeof c, &c);
    int32_t w = m.bmWidth, h = m.bmHeight;
    *hotx = int(ii.xHotspot), *hoty = int(ii.yHotspot);
    bool sized = w > 0 && h > 0;
    DibBlock rows = sized ? dibfrombitmap(nullptr, ii.hbmMask, w, h, 1) : nullptr;
    // a monochrome image stays one bit deep
    *image = sized && ii.hbmColor ? dibfrombitmap(nullptr, ii.hbmColor, w, h, c.bmBitsPixel == 1 ? 1 : 32) : nullptr;
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    size_t bytes = size_t(dibrowbytes(w, 1) * uint64_t(h));
    *mask = rows && *image ? dibmemory.alloc(bytes) : nullptr;
    if (*mask) {
        std::memcpy(dibmemory.lock(*mask), dibbits(diblock(rows)), bytes);
        dibmemory.unlock(*mask);
        dibunlock(rows);
    }
    dibfree(rows);
    if (*mask) return true;
    dibfree(*image);
    *image = nullptr;
    return false;
}

// What an icon's arrays are read from, released also when making them
// signals WS FULL.
struct IconReading {
    ICONINFO info;
    DibBlock mask;
};
void freereading(void* p) {
    auto* t = static_cast<IconReading*>(p);
    if (t->info.hbmColor) DeleteObject(t->info.hbmColor);
    if (t->info.hbmMask) DeleteObject(t->info.hbmMask);
    dibfree(t->mask);
}

int iconarrays(int32_t n, int form) {
    const uint8_t* r = guirec(n);
    bool icon = r[RB_CLASS] == GC_ICON;
    IconReading t{};
    if (!GetIconInfo(recget<HICON>(r, RR_FIRST), &t.info)) return 0;
    splitmonoicon(&t.info);
    ErrorCleanup undo;
    errclean_push(&undo, freereading, &t);
    BITMAP c{};
    GetObjectW(t.info.hbmColor, sizeof c, &c);
    bool deep = c.bmBitsPixel * c.bmPlanes > 8;
    if (form == IAF_KEPT) form = icon && deep ? IAF_CBITS : IAF_BITS;
    if (!bitmaptoarrays(t.info.hbmColor, nullptr, true, false, form == IAF_CBITS)) form = 0;
    if (form == IAF_CBITS) {
        // an Icon's CBits keep the alpha byte as it is
        cbits_foricon();
        reg(IA_FIRST) = reg(REG_RESULT);
        reg(REG_RESULT) = {0, 0, 0};
    }
    t.mask = form ? bitmaptodibpal(t.info.hbmMask, nullptr) : nullptr;
    if (t.mask) {
        const DibHeader* d = diblock(t.mask);
        dibbitstoarray(d->width, d->height, 1, dibbits(d), false);
        dibunlock(t.mask);
    }
    errclean_pop(&undo);
    freereading(&t);
    return form;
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
    icon_refreshhook = refreshicon;
    iconarrays_hook = iconarrays;
    guisvc.iconwrite = iconwrite;
    guisvc.iconread = readiconfile;
    imagelist_install();
    metafile_install();
    gdiplus_install();
    bitmap_install();
    clipboard_install();
}
