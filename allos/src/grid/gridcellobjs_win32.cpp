#include "grid/gridcellobjs_win32.h"

#include "graphics/grafx.h"
#include "graphics/grafxwin32.h"
#include "grid/celleditor.h"
#include "grid/gridcursor.h"
#include "grid/gridlayout.h"
#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/winnotify.h"

namespace {

// The visible cells of grid n that meet update (all of them for null): false when none do.
bool cellsmeeting(int32_t n, const RECT* update, RECT* out) {
    PixRect cells;
    grid_cellsfill(n, &cells);
    RECT c{cells.left, cells.top, cells.right, cells.bottom};
    if (!update) return *out = c, !IsRectEmpty(&c);
    return IntersectRect(out, &c, update) != 0;
}

struct ClipWalk {
    HDC dc;
    RECT within;
    int32_t count;
};

int32_t clipchild(int32_t c, void* arg) {
    auto* w = static_cast<ClipWalk*>(arg);
    const uint8_t* r = guirec(c);
    if (!grafx_isdrawn(r) || grafx_ontop(r) != 2 || !(recflags(r) & GF_VISIBLE) || !grafx_hascontent(c)) return 0;
    if (!grafx_region(c)) grafxbounds(c, nullptr, true);
    HRGN g = grafx_region(c);
    RECT box, meet;
    if (!g || GetRgnBox(g, &box) == NULLREGION || !IntersectRect(&meet, &box, &w->within)) return 0;
    if (ExtSelectClipRgn(w->dc, g, RGN_DIFF) != ERROR) w->count++;
    return 0;
}

}  // namespace

int32_t grid_clipcellobjs(int32_t n, HDC dc, const RECT* update) {
    ClipWalk w{dc, {}, 0};
    if (!cellsmeeting(n, update, &w.within)) return 0;
    guichild_find(n, clipchild, &w);
    return w.count;
}

void grid_paintcellobjs(int32_t n, HDC dc, const RECT* update, int pass) {
    RECT within;
    if (cellsmeeting(n, update, &within)) paintgraphics(n, dc, &within, pass);
}

int32_t grid_editorgrid(int32_t e) {
    int cls = guirec_class(e);
    int32_t g = cls == GC_GRID ? 0 : grid_owner(e);
    if (!g) return 0;
    bool plain = cls == GC_BUTTON || cls == GC_LABEL || (cls == GC_EDIT && guirec(e)[RB_STYLE] == ST_SINGLE);
    if (plain && !droppedcombo) return g;
    return grid_getmode(g) != 1 ? g : 0;
}
