#include "tools/droptarget.h"

namespace {

// Rounded down, also left of or above the window.
int32_t floorto(int32_t v, int32_t step) {
    if (step <= 0) return v;
    int32_t q = v / step;
    if (v % step < 0) q--;
    return q * step;
}

}  // namespace

uint32_t droptarget_effect(bool accepted, bool busy, bool ctrl) {
    if (!accepted || busy) return DROP_NONE;
    return ctrl ? DROP_COPY : DROP_MOVE;
}

DropCaret droptarget_caret(int32_t x, int32_t y, int32_t cw, int32_t lh) { return {floorto(x, cw), floorto(y, lh)}; }

DropCaret droptarget_cell(int32_t x, int32_t y, int32_t cw, int32_t lh) {
    const DropCaret c = droptarget_caret(x, y, cw, lh);
    return {cw > 0 ? c.x / cw : 0, lh > 0 ? c.y / lh : 0};
}
