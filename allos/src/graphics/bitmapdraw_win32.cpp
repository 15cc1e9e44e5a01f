// Images drawn into a rectangle in the picture styles: normal at the
// top-left, tiled from multiples of the image size (so that tiles line up
// across neighbouring rectangles), scaled to the rectangle, or centred
// (never above or left of the rectangle, a larger image cut evenly).
#include <windows.h>

#include <commctrl.h>

#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"

namespace {

// Where an image of w x h goes in r, and which part of it, for one style.
struct Place {
    int x, y, w, h;      // destination
    int sx, sy, sw, sh;  // source
};

Place centred(const RECT* r, int w, int h) {
    int rw = r->right - r->left, rh = r->bottom - r->top;
    Place p{r->left, r->top, w, h, 0, 0, w, h};
    if (w > rw) p.sx = (w - rw) / 2, p.w = p.sw = rw;
    else p.x += (rw - w) / 2;
    if (h > rh) p.sy = (h - rh) / 2, p.h = p.sh = rh;
    else p.y += (rh - h) / 2;
    return p;
}

// The first tile's corner: the rectangle's, rounded down to a multiple of the size.
int tilestart(int at, int size) { return at >= 0 ? at / size * size : -((-at + size - 1) / size) * size; }

template <class F>
void eachtile(const RECT* r, int w, int h, F f) {
    for (int y = tilestart(r->top, h); y < r->bottom; y += h)
        for (int x = tilestart(r->left, w); x < r->right; x += w) f(x, y);
}

bool inset(const RECT* r, int w, int h) { return w < r->right - r->left && h < r->bottom - r->top; }

void fill(HDC dc, const RECT* r, HBRUSH brush) {
    if (brush) FillRect(dc, r, brush);
}

// The transparent colour of a set MaskCol cell.
COLORREF maskcolour(const uint8_t cell[4]) {
    auto kind = static_cast<int8_t>(cell[0]);
    return kind < 0 ? GetSysColor(-kind - 1) : RGB(cell[1], cell[2], cell[3]);
}

int drawmasked(HDC dc, const RECT* r, HBITMAP bm, int w, int h, int style, HBRUSH brush, bool fillfirst,
               COLORREF mask) {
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
        if (style == PS_NORMAL) {
            ok = ImageList_Draw(list, 0, dc, r->left, r->top, ILD_NORMAL);
        } else if (style == PS_TILE) {
            eachtile(r, w, h, [&](int x, int y) { ImageList_Draw(list, 0, dc, x, y, ILD_NORMAL); });
        } else {
            Place p = centred(r, w, h);
            ok = ImageList_Draw(list, 0, dc, p.x - p.sx, p.y - p.sy, ILD_NORMAL);
        }
        RestoreDC(dc, saved);
    }
    ImageList_Destroy(list);
    return ok;
}

int drawplain(HDC dc, const RECT* r, HBITMAP bm, HPALETTE pal, int w, int h, int style, HBRUSH brush, bool alpha) {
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
    int rw = r->right - r->left, rh = r->bottom - r->top, ok = 1;
    switch (style) {
    case PS_NORMAL:
        if (inset(r, w, h)) fill(dc, r, brush);
        ok = blitalpha(dc, r->left, r->top, w < rw ? w : rw, h < rh ? h : rh, mem, 0, 0, w < rw ? w : rw,
                       h < rh ? h : rh, alpha);
        break;
    case PS_TILE:
        if (w == 8 && h == 8 && !alpha) {
            HBRUSH pattern = CreatePatternBrush(bm);
            POINT org;
            SetBrushOrgEx(dc, tilestart(r->left, 8), tilestart(r->top, 8), &org);
            FillRect(dc, r, pattern);
            SetBrushOrgEx(dc, org.x, org.y, nullptr);
            DeleteObject(pattern);
        } else {
            int saved = SaveDC(dc);
            IntersectClipRect(dc, r->left, r->top, r->right, r->bottom);
            eachtile(r, w, h, [&](int x, int y) { blitalpha(dc, x, y, w, h, mem, 0, 0, w, h, alpha); });
            RestoreDC(dc, saved);
        }
        break;
    case PS_SCALE: {
        int mode = SetStretchBltMode(dc, COLORONCOLOR);
        ok = blitalpha(dc, r->left, r->top, rw, rh, mem, 0, 0, w, h, alpha);
        SetStretchBltMode(dc, mode);
        break;
    }
    default: {
        Place p = centred(r, w, h);
        if (inset(r, w, h)) fill(dc, r, brush);
        ok = blitalpha(dc, p.x, p.y, p.w, p.h, mem, p.sx, p.sy, p.sw, p.sh, alpha);
    }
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
    bool masked = maskcol && maskcol[0] != 0;
    bool deep = dibis32(b);
    HBITMAP bm = nullptr;
    HPALETTE pal = nullptr;
    if (!dibtobitmap(dc, b, &bm, &pal, masked) || !bm) {
        if (pal) DeleteObject(pal);
        return 0;
    }
    bool fillfirst = brush && (flags & PS_FILL);
    if (deep && fillfirst && !masked) fill(dc, r, brush);
    int ok = masked ? drawmasked(dc, r, bm, w, h, style, brush, fillfirst, maskcolour(maskcol))
                    : drawplain(dc, r, bm, pal, w, h, style, brush, deep);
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
    int rw = r->right - r->left, rh = r->bottom - r->top, ok = 1;
    switch (style) {
    case PS_TILE:
        if (w == 8 && h == 8) {
            HBITMAP bm = nullptr;
            dibtobitmap(dc, b, &bm, nullptr, to24);
            HBRUSH pattern = bm ? CreatePatternBrush(bm) : nullptr;
            if (pattern) FillRect(dc, r, pattern);
            if (pattern) DeleteObject(pattern);
            if (bm) DeleteObject(bm);
        } else {
            eachtile(r, w, h, [&](int x, int y) { drawdib(dc, b, x, y, w, h, 0, 0, w, h, 0); });
        }
        break;
    case PS_CENTRE: {
        Place p = centred(r, w, h);
        ok = drawdib(dc, b, p.x, p.y, p.w, p.h, p.sx, h - p.sy - p.sh, p.sw, p.sh, 0);
        break;
    }
    default:
        ok = drawdib(dc, b, r->left, r->top, rw, rh, 0, 0, w, h, 0);
    }
    if (mono) {
        SetTextColor(dc, text);
        SetBkColor(dc, back);
    }
    if (oldpal) SelectPalette(dc, oldpal, FALSE);
    if (pal) DeleteObject(pal);
    return ok;
}
