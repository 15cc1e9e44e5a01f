#include "tools/sheetmath.h"

uint32_t psheet_wizbuttons(bool hasprev, bool hasnext) {
    return (hasprev ? WB_BACK : 0) | (hasnext ? WB_NEXT : WB_FINISH);
}

DragBox psheet_childmoved(const DragBox& r, SheetChild kind, bool tabbed, int32_t dx, int32_t dy) {
    if (kind == SC_TABS) return tabbed ? DragBox{r.left, r.top, r.right + dx, r.bottom + dy} : r;
    if (kind == SC_BUTTON) return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    return {r.left, r.top + dy, r.right + dx, r.bottom + dy};
}

DragBox psheet_wizardpage(int32_t l, const DragBox& line) { return {l, l, line.right, line.top - l}; }
