// Drawn objects on parents other than a plain window: a Bitmap (the
// drawing changes its image), a Metafile (the drawing is recorded), a
// Group (drawn over the frame its button class paints).
#include <windows.h>

#include <algorithm>

#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/grafx.h"
#include "graphics/grafxkids.h"
#include "graphics/grafxwin32.h"
#include "graphics/imagebytes.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/picture_win32.h"
#include "guiobj/guitable.h"
#include "state/guard.h"

namespace {

// The drawn objects that show picture pic (an Image's Picture, a shape's
// picture fill) are shown anew, and the windows that show it repainted.
// Not again from within: a Bitmap may show itself.
void showanew(int32_t pic) {
    static bool busy = false;
    if (busy) return;
    busy = true;
    for (int32_t k = 1; UW(k) <= guiobj_count(); k++) {
        const uint8_t* r = guirec_try(k);
        if (!grafx_isdrawn(r) || r[RB_CLASS] == GC_TEXT) continue;
        int slot = r[RB_CLASS] == GC_IMAGE ? GS_PICTURE : GS_FSTYLE;
        int32_t items = recget<int32_t>(r, DR_ITEMS);
        bool shows = false;
        // a value that names nothing now is no reason to stop
        guarded([&] {
            grafxds.items = items;
            for (int32_t i = 0; i < items && !shows; i++)
                shows = grafx_fillat(guiobj_at(k)[grafx_word(slot)], UW(i), -1).obj == pic;
        });
        if (shows && grafxsvc.changed) grafxsvc.changed(k);
    }
    picture_changed(pic);
    busy = false;
}

// Draw object n on the image of Bitmap bm and keep the result as its image.
// A 32-bit image with alpha is drawn on an opaque blank and the drawing
// laid over it (GDI leaves alpha 0 where it draws); an Image's pictures
// bring their own alpha and go straight onto the image.
void drawonbitmap(int32_t n, int32_t bm) {
    DibBlock b = imagebytes_bitmapdib(bm);
    if (!b) return;
    HDC screen = GetDC(nullptr);
    HDC dc = screen ? CreateCompatibleDC(screen) : nullptr;
    bool overlay = dibis32(b) && guirec_class(n) != GC_IMAGE;
    HBITMAP drawn = nullptr;
    HPALETTE pal = nullptr;
    bool kept = true;
    if (dc) {
        if (overlay) drawn = dibblankbitmap(screen, b);
        else dibtobitmap(screen, b, &drawn, &pal, false);
    }
    if (drawn) {
        HGDIOBJ oldbm = SelectObject(dc, drawn);
        HPALETTE oldpal = pal ? SelectPalette(dc, pal, FALSE) : nullptr;
        if (pal) RealizePalette(dc);
        grafxds.dc = dc;
        grafx_setarea(bm);
        grafx_drawone(n);
        grafxds.dc = nullptr;
        HBITMAP result = overlay ? dibcompose(dc, b, drawn) : drawn;
        if (oldpal) SelectPalette(dc, oldpal, FALSE);
        SelectObject(dc, oldbm);
        // keeping the image makes its arrays (WS FULL): the handles go first
        if (result) kept = guarded([&] { bitmapsetfromhbitmap(dc, bm, result); });
        if (result != drawn) DeleteObject(result);
        DeleteObject(drawn);
    }
    if (pal) DeleteObject(pal);
    if (dc) DeleteDC(dc);
    if (screen) ReleaseDC(nullptr, screen);
    if (!kept) aplerror(guarderror, guardmsgno, 0, __FILE_NAME__, __LINE__);
    showanew(bm);
}

// Record object n into Metafile mf's recording.  A picture smaller than
// the object is given the object's extent first, so that what is drawn
// keeps its size when the picture is shown.
void recordonmetafile(int32_t n, int32_t mf) {
    PixRect b;
    if (!grafxbounds(n, &b, false)) return;
    HDC dc = metarecord(mf);
    if (!dc) return;
    uint8_t* r = guirec(mf);
    int w = imageobj_storedsize(r, RR_WIDTH, 1), h = imageobj_storedsize(r, RR_HEIGHT, 1);
    if (b.right > w || b.bottom > h) {
        w = std::max(w, int(b.right)), h = std::max(h, int(b.bottom));
        SetWindowExtEx(dc, w, h, nullptr);
        recset<float>(r, RR_WIDTH, float(w));
        recset<float>(r, RR_HEIGHT, float(h));
    }
    grafxds.dc = dc;
    grafx_setarea(mf);
    grafx_drawone(n);
    grafxds.dc = nullptr;
    showanew(mf);
}

}  // namespace

bool grafx_drawontarget(int32_t n, int32_t parent) {
    switch (guirec_class(parent)) {
    case GC_BITMAP: drawonbitmap(n, parent); return true;
    case GC_METAFILE: recordonmetafile(n, parent); return true;
    // drawing on a printer's page joins the Printer object
    case GC_PRINTER: return grafx_printerhook && grafx_printerhook(n, parent);
    default: return false;
    }
}

bool (*grafx_printerhook)(int32_t n, int32_t printer);

bool grafx_targetarea(int32_t n, PixRect* out) {
    int32_t w = 0, h = 0;
    switch (guirec_class(n)) {
    case GC_BITMAP:
        if (!dibsize(imagebytes_bitmapdib(n), &w, &h)) return false;
        break;
    case GC_METAFILE: {
        // a recording has the size it is given, else the screen's
        const uint8_t* r = guirec(n);
        w = imageobj_storedsize(r, RR_WIDTH, GetSystemMetrics(SM_CXSCREEN));
        h = imageobj_storedsize(r, RR_HEIGHT, GetSystemMetrics(SM_CYSCREEN));
        break;
    }
    default: return false;
    }
    *out = PixRect{0, 0, w, h};
    return true;
}

bool grafx_paintover(int32_t n, HWND w, WNDPROC base) {
    if (!grafx_hasdrawn(n)) return false;
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    RECT box{};
    bool some = update && GetUpdateRgn(w, update, FALSE) != NULLREGION;
    GetRgnBox(update, &box);
    CallWindowProcW(base, w, WM_PAINT, 0, 0);
    if (some && guiobj_at(n))
        if (HDC dc = GetDC(w)) {
            SelectClipRgn(dc, update);
            paintgraphics(n, dc, &box, GRAFX_BYLEVEL);
            ReleaseDC(w, dc);
        }
    if (update) DeleteObject(update);
    return true;
}
