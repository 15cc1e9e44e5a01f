// Decoding through the GDI+ flat interface.
#include "graphics/gdiplus_win32.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

#include "graphics/dibgdi_win32.h"
#include "graphics/imagebytes.h"

namespace {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

bool started;

// A 32-bit ARGB image's rows straight into a DIB; null for other formats.
DibBlock argbtodib(GpBitmap* bm, bool premultiply) {
    PixelFormat f = 0;
    UINT w = 0, h = 0;
    if (GdipGetImagePixelFormat(bm, &f) != Ok || f != PixelFormat32bppARGB) return nullptr;
    if (GdipGetImageWidth(bm, &w) != Ok || GdipGetImageHeight(bm, &h) != Ok || !w || !h) return nullptr;
    GpRect all(0, 0, INT(w), INT(h));
    BitmapData d{};
    if (GdipBitmapLockBits(bm, &all, ImageLockModeRead, PixelFormat32bppARGB, &d) != Ok) return nullptr;
    DibBlock b = nullptr;
    if (d.Stride == INT(w * 4)) b = dibfromargb(INT(w), INT(h), static_cast<const uint8_t*>(d.Scan0), premultiply);
    GdipBitmapUnlockBits(bm, &d);
    return b;
}

// Any other image drawn on opaque black and read back as 24 bits.
DibBlock flattodib(GpBitmap* bm) {
    HBITMAP hb = nullptr;
    if (GdipCreateHBITMAPFromBitmap(bm, &hb, 0xFF000000) != Ok || !hb) return nullptr;
    BITMAP info{};
    DibBlock b = nullptr;
    if (GetObjectW(hb, sizeof info, &info) && info.bmWidth > 0 && info.bmHeight > 0)
        b = dibfrombitmap(nullptr, hb, info.bmWidth, info.bmHeight, 24);
    DeleteObject(hb);
    return b;
}

DibBlock todib(GpBitmap* bm, bool premultiply) {
    DibBlock b = argbtodib(bm, premultiply);
    if (!b) b = flattodib(bm);
    GdipDisposeImage(bm);
    return b;
}

DibBlock otherbytes(const uint8_t* bytes, size_t n, bool premultiply) { return gdipbytestodib(bytes, n, premultiply); }

}  // namespace

void gdiplus_install() {
    if (!started) {
        GdiplusStartupInput in;
        ULONG_PTR token = 0;
        started = GdiplusStartup(&token, &in, nullptr) == Ok;
    }
    if (started) imagebytes_otherdecoder = otherbytes;
}

DibBlock gdipfiletodib(const wchar_t* name, bool premultiply) {
    GpBitmap* bm = nullptr;
    if (!started || GdipCreateBitmapFromFile(name, &bm) != Ok || !bm) return nullptr;
    return todib(bm, premultiply);
}

DibBlock gdipbytestodib(const uint8_t* bytes, size_t n, bool premultiply) {
    if (!started || !n) return nullptr;
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
    if (!g) return nullptr;
    void* p = GlobalLock(g);
    std::memcpy(p, bytes, n);
    GlobalUnlock(g);
    IStream* s = nullptr;
    DibBlock b = nullptr;
    if (CreateStreamOnHGlobal(g, FALSE, &s) == S_OK) {
        GpBitmap* bm = nullptr;
        if (GdipCreateBitmapFromStream(s, &bm) == Ok && bm) b = todib(bm, premultiply);
        s->Release();
    }
    GlobalFree(g);
    return b;
}
