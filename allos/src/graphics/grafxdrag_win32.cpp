// Dragging drawn objects: the outline that follows the mouse, and the
// object moved where it was dropped.
#include <windows.h>

#include "graphics/dib.h"
#include "graphics/dibgdi_win32.h"
#include "graphics/grafx.h"
#include "graphics/imagebytes.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guiclass.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guitable.h"
#include "state/guard.h"
#include "tools/guitools_win32.h"
#include "winshell/winutil.h"

namespace {

// The drag under way: the object, the window it is drawn on, where the
// press was and how far its outline has moved (client pixels).
struct Drag {
    int32_t obj;
    HWND window;
    POINT start, moved;
} drag;

// Drawn object n's hit region, made now when it has none yet (null when
// none can be made).
HRGN hitregion(int32_t n) {
    if (HRGN g = grafx_region(n)) return g;
    grafxbounds(n, nullptr, true);
    return grafx_region(n);
}

// The Dragable drawn child of object n under client point p: the last in
// child order, which is drawn over the others.
int32_t dragableat(int32_t n, POINT p) {
    int32_t hit = 0;
    for (int32_t c = guilink_live(guiobj_at(n)[GO_CHILD]); c; c = guilink_live(guiobj_at(c)[GO_NEXT])) {
        const uint8_t* r = guirec(c);
        uint32_t f = recflags(r);
        if (!grafx_isdrawn(r) || !(f & GF_DRAGABLE) || !(f & GF_VISIBLE) || !(f & GF_PAINTED)) continue;
        HRGN g = hitregion(c);
        if (g && PtInRegion(g, p.x, p.y)) hit = c;
    }
    return hit;
}

// A picture dragged as itself (an Image of Dragable 2 on a window showing a
// Bitmap, Icon or Metafile): what lies under it where it is shown now,
// its box at its own place (client pixels), and a Bitmap's palette, which
// the window realises while the picture moves.
struct PictureDrag {
    HBITMAP under;
    RECT box;
    HPALETTE palette;
} pic;

// The picture object an Image drags as itself; 0 when it drags an outline.
int32_t draggedpicture(int32_t n) {
    const uint8_t* r = guirec_try(n);
    const uint8_t* parent = guirec_try(guiparent(n));
    if (!r || r[RB_CLASS] != GC_IMAGE || !(recflags(r) & GF_DRAGOWN) || !parent || parent[RB_KIND] != SK_WINDOW)
        return 0;
    int32_t p = grafx_fillat(guiobj_at(n)[grafx_word(GS_PICTURE)], 0, -1).obj;
    int cls = guirec_class(p);
    return cls == GC_BITMAP || cls == GC_ICON || cls == GC_METAFILE ? p : 0;
}

// The palette of a Bitmap's colour table; null for other pictures and for
// a Bitmap without one.
HPALETTE picturepalette(int32_t p) {
    DibBlock b = guirec_class(p) == GC_BITMAP && imagebytes_bitmapdib ? imagebytes_bitmapdib(p) : nullptr;
    if (!b) return nullptr;
    HPALETTE pal = dibpalette(diblock(b));
    dibunlock(b);
    return pal;
}

RECT pictureat(POINT moved) {
    RECT b = pic.box;
    OffsetRect(&b, moved.x, moved.y);
    return b;
}

// The picture moved from its place by `from` to `to`: in a memory copy of
// the two places, what was under the old one put back, what is under the
// new one kept, the picture drawn there as it paints itself, and the copy
// shown at once.
void movepicture(HDC dc, POINT from, POINT to) {
    RECT old = pictureat(from), now = pictureat(to), both;
    UnionRect(&both, &old, &now);
    int w = pic.box.right - pic.box.left, h = pic.box.bottom - pic.box.top;
    HDC mem = CreateCompatibleDC(dc), keep = CreateCompatibleDC(dc);
    HBITMAP area = CreateCompatibleBitmap(dc, both.right - both.left, both.bottom - both.top);
    if (mem && keep && area) {
        HGDIOBJ a = SelectObject(mem, area), k = SelectObject(keep, pic.under);
        BitBlt(mem, 0, 0, both.right - both.left, both.bottom - both.top, dc, both.left, both.top, SRCCOPY);
        BitBlt(mem, old.left - both.left, old.top - both.top, w, h, keep, 0, 0, SRCCOPY);
        BitBlt(keep, 0, 0, w, h, mem, now.left - both.left, now.top - both.top, SRCCOPY);
        SetViewportOrgEx(mem, to.x - both.left, to.y - both.top, nullptr);
        grafxds.dc = mem;
        grafx_setarea(guiparent(drag.obj));
        grafx_drawone(drag.obj);
        grafxds.dc = nullptr;
        SetViewportOrgEx(mem, 0, 0, nullptr);
        HPALETTE was = nullptr;
        if (pic.palette) {
            was = SelectPalette(dc, pic.palette, FALSE);
            RealizePalette(dc);
        }
        BitBlt(dc, both.left, both.top, both.right - both.left, both.bottom - both.top, mem, 0, 0, SRCCOPY);
        if (was) SelectPalette(dc, was, FALSE);
        SelectObject(mem, a);
        SelectObject(keep, k);
    }
    if (area) DeleteObject(area);
    if (keep) DeleteDC(keep);
    if (mem) DeleteDC(mem);
}

// A picture drag of picture p begun: what lies under the picture (the
// picture itself) kept.
bool startpicture(int32_t p) {
    HRGN g = hitregion(drag.obj);
    if (!g || GetRgnBox(g, &pic.box) == NULLREGION) return false;
    HDC dc = GetDC(drag.window);
    if (!dc) return false;
    int w = pic.box.right - pic.box.left, h = pic.box.bottom - pic.box.top;
    pic.under = CreateCompatibleBitmap(dc, w, h);
    HDC keep = pic.under ? CreateCompatibleDC(dc) : nullptr;
    if (keep) {
        HGDIOBJ k = SelectObject(keep, pic.under);
        BitBlt(keep, 0, 0, w, h, dc, pic.box.left, pic.box.top, SRCCOPY);
        SelectObject(keep, k);
        DeleteDC(keep);
        pic.palette = picturepalette(p);
    } else {
        if (pic.under) DeleteObject(pic.under);
        pic = PictureDrag{};
    }
    ReleaseDC(drag.window, dc);
    return keep != nullptr;
}

// The dragged picture's place given back what lay under it.
void endpicture(HDC dc) {
    RECT at = pictureat(drag.moved);
    HDC keep = CreateCompatibleDC(dc);
    if (keep) {
        HGDIOBJ k = SelectObject(keep, pic.under);
        BitBlt(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, keep, 0, 0, SRCCOPY);
        SelectObject(keep, k);
        DeleteDC(keep);
    }
    DeleteObject(pic.under);
    if (pic.palette) DeleteObject(pic.palette);
    pic = PictureDrag{};
}

// The drag's figure at its present place: drawn, or (the same call again)
// taken away; a picture drag's picture is moved to `to` instead.
void outline(const POINT* to = nullptr) {
    HDC dc = GetDC(drag.window);
    if (!dc) return;
    if (!pic.under) grafx_dragoutline(dc, drag.obj, drag.moved.x, drag.moved.y);
    else if (to) movepicture(dc, drag.moved, *to);
    else endpicture(dc);
    ReleaseDC(drag.window, dc);
}

// The drop: the outline taken away, and DragDrop posted to the object the
// point is over (the dragged object's parent when it is dropped on itself
// or on another of its parent's drawn children) with the dragged object
// and where its box now lies on the screen.  Nobody taking it, a drop on
// its own parent moves it.
void drop(int32_t n) {
    outline();
    int32_t obj = drag.obj;
    HWND w = drag.window;
    POINT d = drag.moved;
    // forgotten before the capture goes: its loss is no lost drag then
    drag = Drag{};
    ReleaseCapture();
    if (!guiobj_at(obj) || (d.x == 0 && d.y == 0)) return;
    HRGN g = grafx_region(obj);
    RECT b{};
    if (g) GetRgnBox(g, &b);
    OffsetRect(&b, d.x, d.y);
    // the outline drawn is the box less its last two pixels right and below
    b.right -= 2;
    b.bottom -= 2;
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&b), 2);
    if (drag_postdrop(n, obj, DragBox{b.left, b.top, b.right, b.bottom}) == 0) grafx_dragend(obj, d.x, d.y);
}

}  // namespace

bool grafx_dragmessage(int32_t n, HWND w, UINT m, LPARAM lp) {
    POINT p{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
    if (drag.obj && drag.window == w) {
        // the capture taken by another window, or the window going: the
        // figure (and a picture's kept background) goes, and nothing drops
        if ((m == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lp) != w) || m == WM_DESTROY) {
            outline();
            drag = Drag{};
            return false;
        }
        if (m == WM_MOUSEMOVE) {
            POINT to{p.x - drag.start.x, p.y - drag.start.y};
            if (pic.under) {
                outline(&to);
                drag.moved = to;
                return true;
            }
            outline();
            drag.moved = to;
            outline();
            return true;
        }
        if (m == WM_LBUTTONUP) {
            drop(n);
            return true;
        }
        return m == WM_LBUTTONDOWN || m == gui_msgxlate(WM_LBUTTONDOWN);
    }
    if (m != WM_LBUTTONDOWN && m != gui_msgxlate(WM_LBUTTONDOWN)) return false;
    int32_t obj = dragableat(n, p);
    if (!obj) return false;
    drag = Drag{obj, w, p, POINT{0, 0}};
    SetCapture(w);
    int32_t picture = draggedpicture(obj);
    if (!picture || !startpicture(picture)) {
        outline();
        return true;
    }
    if (guirec_class(picture) == GC_ICON) {
        // an icon is held by its middle: the pointer jumps there and the
        // picture moves on from it
        drag.start = POINT{(pic.box.left + pic.box.right) / 2, (pic.box.top + pic.box.bottom) / 2};
        POINT at = drag.start;
        ClientToScreen(w, &at);
        SetCursorPos(at.x, at.y);
    }
    return true;
}

void grafx_dropped(int32_t target, int32_t obj, int32_t top, int32_t left) {
    if (!grafx_isdrawn(guirec_try(obj)) || guiparent(obj) != target) return;
    HRGN g = hitregion(obj);
    RECT b;
    if (g && GetRgnBox(g, &b) != NULLREGION) grafx_dragend(obj, left - b.left, top - b.top);
}

void grafx_dragoutline(HDC dc, int32_t n, int dx, int dy) {
    const uint8_t* r = guirec_try(n);
    if (!grafx_isdrawn(r)) return;
    // inverted, so that the same call again takes it away
    int saved = SaveDC(dc);
    SetROP2(dc, R2_NOT);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    POINT org;
    GetViewportOrgEx(dc, &org);
    SetViewportOrgEx(dc, org.x + dx, org.y + dy, nullptr);
    if (recflags(r) & GF_DRAGOWN) {
        grafxds.dc = dc;
        grafx_setarea(guiparent(n));
        grafx_drawoutline(n);
        grafxds.dc = nullptr;
    } else {
        HRGN g = hitregion(n);
        RECT b;
        // the box the object covers, its margin of a pixel inside
        if (g && GetRgnBox(g, &b) != NULLREGION) grafx_outlinebox(dc, PixRect{b.left, b.top, b.right - 1, b.bottom - 1});
    }
    RestoreDC(dc, saved);
}

void grafx_dragend(int32_t n, int dx, int dy) {
    if (!grafx_isdrawn(guirec_try(n)) || (dx == 0 && dy == 0)) return;
    // the old place is kept by the region until the object is shown anew
    guarded([&] { grafx_movepoints(n, dx, dy); });
    grafx_refresh(n);
}
