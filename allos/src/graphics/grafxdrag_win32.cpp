// Dragging drawn objects: the outline that follows the mouse, and the
// object moved where it was dropped.
#include <windows.h>

#include "graphics/grafx.h"
#include "graphics/grafxwin32.h"
#include "guiobj/guitable.h"
#include "state/guard.h"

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
        HRGN g = grafx_region(n);
        if (!g) grafxbounds(n, nullptr, true), g = grafx_region(n);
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
