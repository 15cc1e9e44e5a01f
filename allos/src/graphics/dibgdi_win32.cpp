// Packed DIBs and GDI: bitmaps and palettes from blocks, blocks from
// bitmaps, recolouring with the system colours and drawing.
#include "graphics/dibgdi_win32.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "graphics/imagearrays.h"
#include "graphics/imagebytes.h"
#include "state/aplerror.h"

namespace {

DibBlock globalalloc(size_t bytes) { return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes ? bytes : 1); }
void* globallock(DibBlock b) { return GlobalLock(static_cast<HGLOBAL>(b)); }
void globalunlock(DibBlock b) { GlobalUnlock(static_cast<HGLOBAL>(b)); }
void globalfree(DibBlock b) { GlobalFree(static_cast<HGLOBAL>(b)); }
size_t globalsize(DibBlock b) { return GlobalSize(static_cast<HGLOBAL>(b)); }

// The palette that dc had before p was selected and realized.
HPALETTE selectpalette(HDC dc, HPALETTE p) {
    if (!p) return nullptr;
    UnrealizeObject(p);
    HPALETTE old = SelectPalette(dc, p, FALSE);
    RealizePalette(dc);
    return old;
}

}  // namespace

void dibmemory_install() { dibmemory = {globalalloc, globallock, globalunlock, globalfree, globalsize}; }

HPALETTE dibpalette(const DibHeader* h) {
    uint32_t n = dibcolourcount(h);
    if (!n) return nullptr;
    if (n > 256) n = 256;
    auto* lp = static_cast<LOGPALETTE*>(std::calloc(1, sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY)));
    if (!lp) return nullptr;
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    const uint8_t* t = dibtable(h);
    for (uint32_t i = 0; i < n; i++) lp->palPalEntry[i] = {t[4 * i + 2], t[4 * i + 1], t[4 * i], 0};
    HPALETTE p = CreatePalette(lp);
    std::free(lp);
    return p;
}

bool dibtobitmap(HDC dc, DibBlock b, HBITMAP* bm, HPALETTE* pal, bool to24) {
    if (bm) *bm = nullptr;
    if (pal) *pal = nullptr;
    if (!b) return !bm;
    HDC screen = dc ? nullptr : GetDC(nullptr);
    HDC use = dc ? dc : screen;
    DibHeader* h = diblock(b);
    HPALETTE p = pal ? dibpalette(h) : nullptr;
    if (pal) *pal = p;
    bool ok = true;
    if (bm) {
        HPALETTE old = selectpalette(use, p);
        const auto* info = reinterpret_cast<const BITMAPINFO*>(h);
        if (to24 && h->bitcount == 32) {
            BITMAPINFOHEADER bi{};
            bi.biSize = sizeof bi;
            bi.biWidth = h->width;
            bi.biHeight = h->height;
            bi.biPlanes = 1;
            bi.biBitCount = 24;
            void* bits = nullptr;
            HBITMAP s = CreateDIBSection(use, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
            if (s && !SetDIBits(use, s, 0, UINT(h->height), dibbits(h), info, DIB_RGB_COLORS)) {
                DeleteObject(s);
                s = nullptr;
            }
            *bm = s;
        } else {
            bool init = h->width && h->height;
            *bm = CreateDIBitmap(use, &info->bmiHeader, init ? CBM_INIT : 0, init ? dibbits(h) : nullptr, info,
                                 DIB_RGB_COLORS);
        }
        if (old) SelectPalette(use, old, FALSE);
        ok = *bm != nullptr;
    }
    dibunlock(b);
    if (screen) ReleaseDC(nullptr, screen);
    return ok;
}

bool dibtobitmapmapped(HDC dc, DibBlock b, HBITMAP* bm, int mode, bool to24) {
    if (!mode || !b) return dibtobitmap(dc, b, bm, nullptr, to24);
    size_t n = dibblocksize(b);
    DibHeader* h = diblock(b);
    DibBlock copy = dibfrombytes(h, n);
    dibunlock(b);
    if (!copy) return dibtobitmap(dc, b, bm, nullptr, to24);
    dibmapsyscolours(diblock(copy), mode);
    dibunlock(copy);
    bool ok = dibtobitmap(dc, copy, bm, nullptr, to24);
    dibfree(copy);
    return ok;
}

DibBlock dibfrombitmap(HDC dc, HBITMAP bm, int32_t width, int32_t height, int bitcount) {
    DibBlock b = dibnewfull(width, height, bitcount);
    if (!b) return nullptr;
    HDC screen = dc ? nullptr : GetDC(nullptr);
    DibHeader* h = diblock(b);
    int got = GetDIBits(dc ? dc : screen, bm, 0, UINT(height), dibbits(h), reinterpret_cast<BITMAPINFO*>(h),
                        DIB_RGB_COLORS);
    // GetDIBits may set compression and sizes of its own: the block keeps its layout.
    h->size = DIB_HEADERSIZE;
    h->compression = DIB_RGB;
    h->clrused = 0;
    dibunlock(b);
    if (screen) ReleaseDC(nullptr, screen);
    // rows it could not read would be left black: the block is all or nothing
    if (got != height) {
        dibfree(b);
        return nullptr;
    }
    return b;
}

DibBlock bitmaptodib(HDC dc, HBITMAP bm) {
    BITMAP info{};
    if (!GetObjectW(bm, sizeof info, &info)) return nullptr;
    int bits = info.bmPlanes > 1 ? info.bmPlanes : info.bmBitsPixel;
    bits = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : bits;
    return dibfrombitmap(dc, bm, info.bmWidth, info.bmHeight, bits);
}

DibBlock bitmaptodibpal(HBITMAP bm, HPALETTE pal) {
    HDC screen = GetDC(nullptr);
    HPALETTE old = selectpalette(screen, pal);
    DibBlock b = bitmaptodib(screen, bm);
    if (old) SelectPalette(screen, old, FALSE);
    ReleaseDC(nullptr, screen);
    return b;
}

void dibuncompress(DibBlock* b) {
    if (!*b) return;
    DibHeader* h = diblock(*b);
    uint32_t compression = h->compression;
    int32_t w = h->width, ht = h->height;
    int bits = h->bitcount;
    dibunlock(*b);
    if (compression == DIB_RGB || compression == DIB_BITFIELDS) return;
    HBITMAP bm = nullptr;
    DibBlock out = nullptr;
    if (dibtobitmap(nullptr, *b, &bm, nullptr, false) && bm) out = dibfrombitmap(nullptr, bm, w, ht, bits);
    if (bm) DeleteObject(bm);
    dibfree(*b);
    *b = out;
}

DibBlock dibresize(DibBlock b, int32_t width, int32_t height) {
    if (!b || width <= 0 || height <= 0) return nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, width, height);
    DibBlock out = nullptr;
    if (mem && bm) {
        DibHeader* h = diblock(b);
        HPALETTE pal = dibpalette(h);
        HGDIOBJ oldbm = SelectObject(mem, bm);
        HPALETTE oldpal = selectpalette(mem, pal);
        SetStretchBltMode(mem, COLORONCOLOR);
        StretchDIBits(mem, 0, 0, width, height, 0, 0, h->width, h->height, dibbits(h),
                      reinterpret_cast<const BITMAPINFO*>(h), DIB_RGB_COLORS, SRCCOPY);
        int bits = h->bitcount;
        dibunlock(b);
        SelectObject(mem, oldbm);
        if (oldpal) SelectPalette(mem, oldpal, FALSE);
        out = dibfrombitmap(screen, bm, width, height, bits);
        if (pal) DeleteObject(pal);
    }
    if (bm) DeleteObject(bm);
    if (mem) DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return out;
}

uint32_t dibmapsyscolours(DibHeader* h, int mode) {
    const uint32_t sys[4] = {GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT),
                             GetSysColor(COLOR_BTNTEXT)};
    return dibmapcolours(h, mode, sys);
}

BOOL blitalpha(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, bool alpha) {
    if (alpha) {
        BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        if (AlphaBlend(dst, x, y, w, h, src, sx, sy, sw, sh, bf)) return TRUE;
    }
    if (w == sw && h == sh) return BitBlt(dst, x, y, w, h, src, sx, sy, SRCCOPY);
    return StretchBlt(dst, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY);
}

int drawdib(HDC dc, DibBlock b, int x, int y, int w, int h, int sx, int sy, int sw, int sh, int mode) {
    if (!b) return 0;
    DibHeader* d = diblock(b);
    // Recolouring is for this drawing only: the table (or the pixels) is
    // saved first and put back after.
    void* saved = nullptr;
    size_t savedn = 0;
    uint8_t* savedat = nullptr;
    if (mode) {
        uint32_t n = dibcolourcount(d);
        savedat = n ? dibtable(d) : dibbits(d);
        savedn = n ? 4 * size_t{n} : d->imagesize ? d->imagesize : size_t(dibrowbytes(d->width, d->bitcount) * uint64_t(d->height));
        saved = std::malloc(savedn);
        if (saved) {
            std::memcpy(saved, savedat, savedn);
            dibmapsyscolours(d, mode);
        }
    }
    int oldmode = SetStretchBltMode(dc, COLORONCOLOR);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(d);
    int r = 0;
    bool done = false;
    if (d->bitcount == 32) {
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bm = mem ? CreateCompatibleBitmap(dc, w, h) : nullptr;
        if (bm) {
            HGDIOBJ old = SelectObject(mem, bm);
            SetStretchBltMode(mem, COLORONCOLOR);
            if (StretchDIBits(mem, 0, 0, w, h, sx, sy, sw, sh, dibbits(d), info, DIB_RGB_COLORS, SRCCOPY) &&
                blitalpha(dc, x, y, w, h, mem, 0, 0, w, h, true)) {
                r = 1;
                done = true;
            }
            SelectObject(mem, old);
            DeleteObject(bm);
        }
        if (mem) DeleteDC(mem);
    }
    if (!done) r = StretchDIBits(dc, x, y, w, h, sx, sy, sw, sh, dibbits(d), info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, oldmode);
    if (saved) {
        std::memcpy(savedat, saved, savedn);
        std::free(saved);
    }
    dibunlock(b);
    return r;
}

int drawdibmasked(HDC dc, DibBlock b, int x, int y, int w, int h, int sx, int sy, int sw, int sh, int mode,
                  int64_t mask) {
    if (mask == -1) return drawdib(dc, b, x, y, w, h, sx, sy, sw, sh, mode);
    int32_t iw, ih;
    if (!dibsize(b, &iw, &ih)) return 0;
    HIMAGELIST list = ImageList_Create(iw, ih, ILC_COLORDDB | ILC_MASK, 1, 0);
    HBITMAP bm = nullptr;
    int r = 0;
    if (list && dibtobitmapmapped(nullptr, b, &bm, mode, true) && bm &&
        ImageList_AddMasked(list, bm, COLORREF(mask)) >= 0) {
        int saved = SaveDC(dc);
        POINT org;
        GetWindowOrgEx(dc, &org);
        HRGN clip = CreateRectRgn(x - org.x, y - org.y, x + w - org.x, y + h - org.y);
        SelectClipRgn(dc, clip);
        DeleteObject(clip);
        r = ImageList_Draw(list, 0, dc, x - sx, y - sy, ILD_NORMAL);
        RestoreDC(dc, saved);
    }
    if (bm) DeleteObject(bm);
    if (list) ImageList_Destroy(list);
    return r;
}

HBRUSH dibpatternbrush(DibBlock b, int mode) {
    int32_t w, h;
    if (!dibsize(b, &w, &h) || w != 8 || h != 8) return nullptr;
    HBITMAP bm = nullptr;
    if (!dibtobitmapmapped(nullptr, b, &bm, mode, false) || !bm) return nullptr;
    HBRUSH brush = CreatePatternBrush(bm);
    DeleteObject(bm);
    return brush;
}

HBITMAP dibblankbitmap(HDC dc, DibBlock b) {
    if (!b) return nullptr;
    DibHeader* h = diblock(b);
    size_t n = size_t(h->width) * size_t(h->height);
    auto* px = static_cast<uint32_t*>(std::malloc(n ? 4 * n : 4));
    HBITMAP bm = nullptr;
    if (px) {
        for (size_t i = 0; i < n; i++) px[i] = 0xFF000000u;
        BITMAPINFOHEADER bi = *reinterpret_cast<const BITMAPINFOHEADER*>(h);
        bi.biBitCount = 32;
        bi.biCompression = BI_RGB;
        bi.biClrUsed = 0;
        bm = CreateDIBitmap(dc, &bi, CBM_INIT, px, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
        std::free(px);
    }
    dibunlock(b);
    return bm;
}

HBITMAP dibcompose(HDC dc, DibBlock b, HBITMAP drawn) {
    if (!b) return nullptr;
    DibHeader* h = diblock(b);
    int32_t w = h->width, ht = h->height;
    BITMAPINFOHEADER bi = *reinterpret_cast<const BITMAPINFOHEADER*>(h);
    dibunlock(b);
    bi.biBitCount = 32;
    bi.biCompression = BI_RGB;
    bi.biClrUsed = 0;
    size_t n = size_t(w) * size_t(ht);
    auto* px = static_cast<uint32_t*>(std::malloc(n ? 4 * n : 4));
    if (!px) return nullptr;
    HBITMAP out = nullptr;
    if (GetDIBits(dc, drawn, 0, UINT(ht), px, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS)) {
        // Drawn pixels (alpha 0) become opaque, the untouched black clear.
        for (size_t i = 0; i < n; i++) px[i] = (px[i] & 0xFFFFFF) | (255 - (px[i] >> 24)) << 24;
        SetDIBits(dc, drawn, 0, UINT(ht), px, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
        if (dibtobitmap(dc, b, &out, nullptr, false) && out) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, out);
            blitalpha(mem, 0, 0, w, ht, dc, 0, 0, w, ht, true);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
    }
    std::free(px);
    return out;
}

DibBlock loadresdib(HMODULE m, const wchar_t* name, int mode, bool premultiply) {
    if (HRSRC r = FindResourceW(m, name, MAKEINTRESOURCEW(2))) {   // RT_BITMAP
        HGLOBAL g = LoadResource(m, r);
        const void* p = g ? LockResource(g) : nullptr;
        DWORD n = SizeofResource(m, r);
        if (!p || !n) return nullptr;
        DibBlock b = dibfrombytes(p, n);
        if (!b) return nullptr;
        if (mode) {
            dibmapsyscolours(diblock(b), mode);
            dibunlock(b);
        }
        dibuncompress(&b);
        return b;
    }
    if (HRSRC r = FindResourceW(m, name, MAKEINTRESOURCEW(10))) {   // RT_RCDATA
        HGLOBAL g = LoadResource(m, r);
        const void* p = g ? LockResource(g) : nullptr;
        DWORD n = SizeofResource(m, r);
        if (!p || !n) return nullptr;
        return imagebytes_todib(static_cast<const uint8_t*>(p), n, premultiply);
    }
    return nullptr;
}

// The interpreter's own module starts the process as well and no host
// embeds it: one module to look in.
DibBlock loadresdibany(const wchar_t* name, int mode, bool premultiply) {
    return loadresdib(GetModuleHandleW(nullptr), name, mode, premultiply);
}

HCURSOR loadrescursor(const wchar_t* name) { return LoadCursorW(GetModuleHandleW(nullptr), name); }
HICON loadresicon(const wchar_t* name) { return LoadIconW(GetModuleHandleW(nullptr), name); }

int iconsize(HICON icon, int* width, int* height) {
    *width = GetSystemMetrics(SM_CXICON);
    *height = GetSystemMetrics(SM_CYICON);
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii)) return *height;
    BITMAP bm{};
    if (ii.hbmColor && GetObjectW(ii.hbmColor, sizeof bm, &bm)) {
        *width = bm.bmWidth;
        *height = bm.bmHeight;
    }
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return *height;
}

void palettecmap(HPALETTE pal) {
    if (!pal) return;
    UINT n = GetPaletteEntries(pal, 0, 0, nullptr);
    PALETTEENTRY e[256];
    if (n > 256) n = 256;
    n = GetPaletteEntries(pal, 0, n, e);
    // As a DIB's table, for the one converter of tables to CMap.
    DibBlock b = dibnew(DIB_HEADERSIZE + 4 * size_t{n}, 1, 1, 1, 8);
    if (!b) APLERR(ERR_LIMIT);
    DibHeader* h = diblock(b);
    h->clrused = n;
    h->bitcount = n ? 8 : 24;
    uint8_t* t = dibtable(h);
    for (UINT i = 0; i < n; i++) t[4 * i] = e[i].peBlue, t[4 * i + 1] = e[i].peGreen, t[4 * i + 2] = e[i].peRed;
    dibcmap(h);
    dibunlock(b);
    dibfree(b);
}

namespace {

// The blocks bitmaptoarrays reads from, freed also when making the arrays signals WS FULL.
struct ArraySources {
    DibBlock whole, reduced;
};
void freesources(void* p) {
    auto* t = static_cast<ArraySources*>(p);
    dibfree(t->reduced);
    dibfree(t->whole);
}

}  // namespace

bool bitmaptoarrays(HBITMAP bm, HPALETTE pal, bool withcmap, bool pair, bool cbits) {
    if (!bm) return false;
    ArraySources t{bitmaptodibpal(bm, pal), nullptr};
    if (!t.whole) return false;
    ErrorCleanup undo;
    errclean_push(&undo, freesources, &t);
    DibHeader* h = diblock(t.whole);
    if (cbits) {
        dibtocbits(h);
    } else {
        t.reduced = h->bitcount > 8 ? dibto8bit(h) : nullptr;
        if (t.reduced) {
            dibtobits(diblock(t.reduced), withcmap);
            dibunlock(t.reduced);
        } else if (h->bitcount <= 8) {
            dibtobits(h, withcmap);
        }
        if (pair) pairresult();
    }
    errclean_pop(&undo);
    dibunlock(t.whole);
    freesources(&t);
    return true;
}
