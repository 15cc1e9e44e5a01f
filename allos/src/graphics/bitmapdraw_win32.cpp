// Images drawn into a rectangle in the picture styles, at the places that
// picture_place gives.
#include <windows.h>

#include <commctrl.h>

#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"
#include "winshell/winpaint.h"

namespace {

PictureRect boxof(const RECT* r) { return PictureRect{r->left, r->top, r->right, r->bottom}; }

bool inset(const RECT* r, int w, int h) { return w < r->right - r->left && h < r->bottom - r->top; }

void fill(HDC dc, const RECT* r, HBRUSH brush) {
    if (brush) FillRect(dc, r, brush);
}


// place: the style with the placement flags picture_place reads.
int drawmasked(HDC dc, const RECT* r, HBITMAP bm, int w, int h, int place, HBRUSH brush, bool fillfirst,
               COLORREF mask) {
    int style = place & 15;
    if (fillfirst) fill(dc, r, brush);
    if (style == PS_SCALE) {
        // Straight from the bitmap: an image list's copy has its mask
        // colour turned black.
        HDC mem = CreateCompatibleDC(dc);
        if (!mem) return 0;
        HGDIOBJ old = SelectObject(mem, bm);
        int mode = SetStretchBltMode(dc, COLORONCOLOR);
        int ok = TransparentBlt(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, mem, 0, 0, w, h, mask);
        SetStretchBltMode(dc, mode);
        SelectObject(mem, old);
        DeleteDC(mem);
        return ok;
    }
    HIMAGELIST list = ImageList_Create(w, h, ILC_COLORDDB | ILC_MASK, 1, 0);
    if (!list) return 0;
    int ok = ImageList_AddMasked(list, bm, mask) >= 0;
    if (ok) {
        int saved = SaveDC(dc);
        IntersectClipRect(dc, r->left, r->top, r->right, r->bottom);
        // an image list draws whole images: the clip cuts them
        picture_each(place, boxof(r), w, h, [&](const PictureCopy& c) {
            ok &= ImageList_Draw(list, 0, dc, c.x - c.sx, c.y - c.sy, ILD_NORMAL);
        });
        RestoreDC(dc, saved);
    }
    ImageList_Destroy(list);
    return ok;
}

int drawplain(HDC dc, const RECT* r, HBITMAP bm, HPALETTE pal, int w, int h, int place, HBRUSH brush, bool alpha) {
    int style = place & 15;
    HDC mem = CreateCompatibleDC(dc);
    if (!mem) return 0;
    HGDIOBJ oldbm = SelectObject(mem, bm);
    HPALETTE oldmem = pal ? SelectPalette(mem, pal, FALSE) : nullptr;
    HPALETTE oldpal = pal ? SelectPalette(dc, pal, FALSE) : nullptr;
    if (pal) RealizePalette(dc);
    COLORREF text = 0, back = 0;
    bool mono = false;
    BITMAP info{};
    PALETTEENTRY e[2];
    if (pal && GetObjectW(bm, sizeof info, &info) && info.bmBitsPixel == 1 && GetPaletteEntries(pal, 0, 2, e) == 2) {
        mono = true;
        text = SetTextColor(dc, RGB(e[0].peRed, e[0].peGreen, e[0].peBlue));
        back = SetBkColor(dc, RGB(e[1].peRed, e[1].peGreen, e[1].peBlue));
    }
    int ok = 1;
    if (style == PS_TILE && w == 8 && h == 8 && !alpha) {
        // the pattern's origin where the copies' would be
        HBRUSH pattern = CreatePatternBrush(bm);
        POINT org;
        bool corner = place & PS_BUTTON;
        SetBrushOrgEx(dc, corner ? r->left : picture_tilestart(r->left, 8), corner ? r->top : picture_tilestart(r->top, 8),
                      &org);
        FillRect(dc, r, pattern);
        SetBrushOrgEx(dc, org.x, org.y, nullptr);
        DeleteObject(pattern);
    } else {
        if ((style == PS_NORMAL || style == PS_CENTRE) && inset(r, w, h)) fill(dc, r, brush);
        int mode = SetStretchBltMode(dc, COLORONCOLOR);
        picture_each(place, boxof(r), w, h, [&](const PictureCopy& c) {
            ok &= blitalpha(dc, c.x, c.y, c.w, c.h, mem, c.sx, c.sy, c.sw, c.sh, alpha) != 0;
        });
        SetStretchBltMode(dc, mode);
    }
    if (mono) {
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }
    if (oldpal) SelectPalette(dc, oldpal, FALSE);
    if (oldmem) SelectPalette(mem, oldmem, FALSE);
    SelectObject(mem, oldbm);
    DeleteDC(mem);
    return ok;
}

}  // namespace

int drawdibstyledmasked(HDC dc, const RECT* r, DibBlock b, int flags, HBRUSH brush, const uint8_t maskcol[4]) {
    if (flags & PS_NOTHING) return 1;
    int style = flags & 15;
    int32_t w, h;
    if (style > PS_CENTRE || !dibsize(b, &w, &h) || w <= 0 || h <= 0) return 0;
    COLORREF mask = 0;
    bool masked = maskcol && cellcolour(maskcol, &mask);
    bool deep = dibis32(b);
    HBITMAP bm = nullptr;
    HPALETTE pal = nullptr;
    if (!dibtobitmap(dc, b, &bm, &pal, masked) || !bm) {
        if (pal) DeleteObject(pal);
        return 0;
    }
    bool fillfirst = brush && (flags & PS_FILL);
    if (deep && fillfirst && !masked) fill(dc, r, brush);
    int place = style | (flags & PS_BUTTON);
    int ok = masked ? drawmasked(dc, r, bm, w, h, place, brush, fillfirst, mask)
                    : drawplain(dc, r, bm, pal, w, h, place, brush, deep);
    DeleteObject(bm);
    if (pal) DeleteObject(pal);
    return ok;
}

int drawdibstyled(HDC dc, const RECT* r, DibBlock b, int flags, bool to24) {
    if (flags & PS_NOTHING) return 1;
    int style = flags & 15;
    int32_t w, h;
    if (style > PS_CENTRE || !dibsize(b, &w, &h) || w <= 0 || h <= 0) return 0;
    DibHeader* d = diblock(b);
    HPALETTE pal = dibpalette(d);
    PALETTEENTRY e[2];
    bool mono = pal && d->bitcount == 1 && GetPaletteEntries(pal, 0, 2, e) == 2;
    dibunlock(b);
    HPALETTE oldpal = pal ? SelectPalette(dc, pal, FALSE) : nullptr;
    if (pal) RealizePalette(dc);
    COLORREF text = 0, back = 0;
    if (mono) {
        text = SetTextColor(dc, RGB(e[0].peRed, e[0].peGreen, e[0].peBlue));
        back = SetBkColor(dc, RGB(e[1].peRed, e[1].peGreen, e[1].peBlue));
    }
    int ok = 1;
    if (style == PS_TILE && w == 8 && h == 8) {
        HBITMAP bm = nullptr;
        dibtobitmap(dc, b, &bm, nullptr, to24);
        HBRUSH pattern = bm ? CreatePatternBrush(bm) : nullptr;
        if (pattern) FillRect(dc, r, pattern);
        if (pattern) DeleteObject(pattern);
        if (bm) DeleteObject(bm);
    } else {
        // a printer stretches a picture at the corner too; the source rows count from the bottom
        picture_each(style == PS_NORMAL ? PS_SCALE : style, boxof(r), w, h, [&](const PictureCopy& c) {
            ok &= drawdib(dc, b, c.x, c.y, c.w, c.h, c.sx, h - c.sy - c.sh, c.sw, c.sh, 0) != 0;
        });
    }
    if (mono) {
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }
    if (oldpal) SelectPalette(dc, oldpal, FALSE);
    if (pal) DeleteObject(pal);
    return ok;
}
