// Dragging drawn objects: the outline that follows the mouse, and the
// object moved where it was dropped.
#include <windows.h>

#include "graphics/grafx.h"
#include "graphics/grafxwin32.h"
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

void outline() {
    if (HDC dc = GetDC(drag.window)) {
        grafx_dragoutline(dc, drag.obj, drag.moved.x, drag.moved.y);
        ReleaseDC(drag.window, dc);
    }
}

// The drop: the outline taken away, and DragDrop posted to the object the
// point is over (the dragged object's parent when it is dropped on itself
// or on another of its parent's drawn children) with the dragged object
// and where its box now lies on the screen.  Nobody taking it, a drop on
// its own parent moves it.
void drop(int32_t n) {
    outline();
    ReleaseCapture();
    int32_t obj = drag.obj;
    HWND w = drag.window;
    POINT d = drag.moved;
    drag = Drag{};
    if (!guiobj_at(obj) || (d.x == 0 && d.y == 0)) return;
    HRGN g = grafx_region(obj);
    RECT b{};
    if (g) GetRgnBox(g, &b);
    OffsetRect(&b, d.x, d.y);
    MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&b), 2);
    if (drag_postdrop(n, obj, DragBox{b.left, b.top, b.right, b.bottom}) == 0) grafx_dragend(obj, d.x, d.y);
}

}  // namespace

bool grafx_dragmessage(int32_t n, HWND w, UINT m, LPARAM lp) {
    POINT p{int16_t(LOWORD(lp)), int16_t(HIWORD(lp))};
    if (drag.obj && drag.window == w) {
        if (m == WM_MOUSEMOVE) {
            outline();
            drag.moved = POINT{p.x - drag.start.x, p.y - drag.start.y};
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
    outline();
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
