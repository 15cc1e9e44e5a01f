// Pictures drawn, window backgrounds, owner-drawn Buttons.
#include "graphics/picture_win32.h"

#include <cstring>

#include "controls/coolbar_win32.h"
#include "controls/statusbar_win32.h"
#include "graphics/bitmap_win32.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/grafx.h"
#include "graphics/imagebytes.h"
#include "graphics/imageobjs_win32.h"
#include "graphics/picture.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/wincreate.h"
#include "winshell/winpaint.h"
#include "winshell/winutil.h"

namespace {

PictureRect boxof(const RECT* r) { return PictureRect{r->left, r->top, r->right, r->bottom}; }

// The MaskCol cell of Bitmap p (kind 0: none).
void maskcellof(int32_t p, uint8_t cell[4]) {
    int32_t pair[2] = {0, 256};
    guilayered_get(p, pair);
    std::memcpy(cell, pair, 4);
}

// Whether object n's Picture or one of its BtnPix names picture object p.
bool showspicture(int32_t n, int32_t p) {
    if (objpicture(n) == p) return true;
    for (int state = 1; state <= 3; state++)
        if (btnpix_object(n, state) == p) return true;
    return false;
}

}  // namespace

void playmetafile(HDC dc, HMETAFILE mf, int x, int y, int w, int h) {
    if (!mf) return;
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    OffsetViewportOrgEx(dc, x, y, nullptr);
    SetViewportExtEx(dc, w, h, nullptr);
    metaplay(dc, mf);
    RestoreDC(dc, saved);
}

int drawiconstyled(HDC dc, const RECT* r, HICON icon, int flags, HBRUSH brush) {
    if (brush) FillRect(dc, r, brush);
    int w, h;
    iconsize(icon, &w, &h);
    int style = flags & 15;
    if (style == PS_SCALE) {
        // drawn at its own size on the brush, then stretched
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bm = mem ? CreateCompatibleBitmap(dc, w, h) : nullptr;
        if (bm) {
            HGDIOBJ was = SelectObject(mem, bm);
            RECT all{0, 0, w, h};
            FillRect(mem, &all, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            DrawIconEx(mem, 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
            int mode = SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, mem, 0, 0, w, h, SRCCOPY);
            SetStretchBltMode(dc, mode);
            SelectObject(mem, was);
            DeleteObject(bm);
        }
        if (mem) DeleteDC(mem);
        return 1;
    }
    // an icon is drawn whole: the clip keeps it to its cut copy
    int saved = SaveDC(dc);
    IntersectClipRect(dc, r->left, r->top, r->right, r->bottom);
    picture_each(flags & (15 | PS_BUTTON), boxof(r), w, h, [&](const PictureCopy& c) {
        DrawIconEx(dc, c.x - c.sx, c.y - c.sy, icon, w, h, 0, nullptr, DI_NORMAL);
    });
    RestoreDC(dc, saved);
    return 1;
}

int drawpicture(HDC dc, const RECT* r, int32_t p, int flags, HBRUSH brush, bool outline, bool printer) {
    const uint8_t* rec = guirec_try(p);
    if (!rec) return 0;
    if (outline) return 1;
    switch (rec[RB_CLASS]) {
    case GC_BITMAP: {
        DibBlock b = imagebytes_bitmapdib(p);
        if (!b) return 0;
        uint8_t cell[4];
        maskcellof(p, cell);
        int done = printer ? drawdibstyled(dc, r, b, flags, cell[0] != 0)
                           : drawdibstyledmasked(dc, r, b, flags, brush, cell);
        if (!done && brush) FillRect(dc, r, brush);
        return 1;
    }
    case GC_ICON: {
        HICON icon = recget<HICON>(rec, RR_FIRST);
        return icon ? drawiconstyled(dc, r, icon, flags, brush) : 0;
    }
    case GC_METAFILE: {
        if (brush) FillRect(dc, r, brush);
        HMETAFILE mf = metaclose(p);
        if (!mf) return 0;
        playmetafile(dc, mf, r->left, r->top, r->right - r->left, r->bottom - r->top);
        return 1;
    }
    default: return 0;
    }
}

HBITMAP objpicturebitmap(int32_t n) {
    int32_t p = objpicture(n);
    DibBlock b = guirec_class(p) == GC_BITMAP ? imagebytes_bitmapdib(p) : nullptr;
    HDC screen = b ? GetDC(nullptr) : nullptr;
    HBITMAP bm = nullptr;
    if (screen && !dibtobitmap(screen, b, &bm, nullptr, false)) bm = nullptr;
    if (screen) ReleaseDC(nullptr, screen);
    return bm;
}

bool paintpicture(int32_t n, HDC dc, const RECT& box, HBRUSH brush) {
    int32_t p = objpicture(n);
    if (!p) return false;
    const uint8_t* r = guirec(n);
    int style = picturestyle_of(recget<uint32_t>(r, WR_FLAGS2));
    RECT at = box;
    // a scaled picture, and an Icon at the corner or centred, take the whole client area
    bool whole = style == PS_SCALE || (guirec_class(p) == GC_ICON && (style == PS_NORMAL || style == PS_CENTRE));
    if (whole && r[RB_CLASS] != GC_STATUSFIELD)
        if (HWND w = win_ofobject(n)) GetClientRect(w, &at);
    drawpicture(dc, &at, p, style | PS_FILL, brush, false, false);
    return true;
}

void button_setstyle(int32_t n) {
    uint8_t* r = guirec_try(n);
    if (!r || r[RB_KIND] != SK_WINDOW || r[RB_CLASS] != GC_BUTTON) return;
    bool drawn = button_ownerdrawn_of(n);
    recsetflags(r, drawn ? recflags(r) | GF_OWNERDRAWN : recflags(r) & ~GF_OWNERDRAWN);
    HWND w = win_ofobject(n);
    if (!w) return;
    LONG_PTR s = GetWindowLongPtrW(w, GWL_STYLE);
    uint32_t want = win_style(guirec_try(guiparent(n)), guirec(n)) & BS_TYPEMASK;
    if ((s & BS_TYPEMASK) != LONG_PTR(want)) SetWindowLongPtrW(w, GWL_STYLE, (s & ~LONG_PTR(BS_TYPEMASK)) | want);
}

void ownerbutton_clicked(int32_t n) {
    const uint8_t* r = guirec_try(n);
    HWND w = win_ofobject(n);
    if (!r || !w || r[RB_CLASS] != GC_BUTTON || !(recflags(r) & GF_OWNERDRAWN)) return;
    int style = r[RB_STYLE];
    if (style != ST_CHECK && style != ST_TOGGLE && style != ST_RADIO) return;
    bool checked = (recflags(r) >> 16) & 1;
    // the window's own BM_SETCHECK keeps the record, and a radio button's siblings
    SendMessageW(w, BM_SETCHECK, style == ST_RADIO || !checked ? BST_CHECKED : BST_UNCHECKED, 0);
    InvalidateRect(w, nullptr, FALSE);
}

void picture_apply(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r) return;
    button_setstyle(n);
    if (r[RB_CLASS] == GC_COOLBAND) coolband_setpicture(n);
    if (r[RB_CLASS] == GC_STATUSFIELD) statusfield_changed(n, GP_PICTURE);
    if (HWND w = win_ofobject(n)) invalidatewin(w, nullptr, true);
}

void picture_changed(int32_t p) {
    for (int32_t k = 1; UW(k) <= guiobj_count(); k++) {
        const uint8_t* r = guirec_try(k);
        if (!r || r[RB_KIND] == SK_DRAWN) continue;
        if (HWND w = win_ofobject(k))
            if (showspicture(k, p)) invalidatewin(w, nullptr, true);
    }
}

HICON iconhandle(int32_t icon) { return icon ? recget<HICON>(guirec(icon), RR_FIRST) : nullptr; }

namespace {

struct IconPair {
    HICON big, small;
};
BOOL CALLBACK giveicons(HWND w, LPARAM lp) {
    auto* p = reinterpret_cast<const IconPair*>(lp);
    seticons(w, p->big, p->small);
    return TRUE;
}

}  // namespace

void seticons(HWND w, HICON big, HICON small) {
    SendMessageW(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    SendMessageW(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
}

void setobjicons(int32_t n) {
    const uint8_t* r = guirec_try(n);
    if (!r || (r[RB_KIND] != SK_WINDOW && r[RB_KIND] != SK_ROOT)) return;
    IconPair p{iconhandle(gui_iconobj(n, false)), iconhandle(gui_iconobj(n, true))};
    if (r[RB_KIND] == SK_ROOT) EnumThreadWindows(GetCurrentThreadId(), giveicons, reinterpret_cast<LPARAM>(&p));
    else if (HWND w = win_ofobject(n)) seticons(w, p.big, p.small);
}

void setobjcursor(int32_t) {
    POINT at;
    if (!GetCursorPos(&at)) return;
    HWND under = WindowFromPoint(at);
    if (!under || !win_objectof(under)) return;
    PostMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}
