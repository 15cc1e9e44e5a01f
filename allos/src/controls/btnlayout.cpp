// Button frames and spin arrows.
#include "controls/btnlayout.h"

namespace {

struct Edges : FrameWalk {
    // The bottom row and right column of b, corners included.
    void bottomright(FrameBox b, uint8_t pen) const {
        move(b.left, b.bottom - 1);
        line(pen, b.right - 1, b.bottom - 1);
        line(pen, b.right - 1, b.top - 1);
    }
    // The left column and top row, short of the two corners that belong to
    // the bottom-right edges.
    void topleft(FrameBox b, uint8_t pen) const {
        move(b.left, b.bottom - 2);
        line(pen, b.left, b.top);
        line(pen, b.right - 1, b.top);
    }
    void outline(FrameBox b, uint8_t pen) const {
        move(b.left, b.top);
        line(pen, b.right - 1, b.top);
        line(pen, b.right - 1, b.bottom - 1);
        line(pen, b.left, b.bottom - 1);
        line(pen, b.left, b.top);
    }
};

FrameBox shrink(FrameBox b, int32_t k) { return FrameBox{b.left + k, b.top + k, b.right - k, b.bottom - k}; }

}  // namespace

FrameBox buttonframe_walk(FrameBox b, bool isdefault, bool pressed, bool toolbar, FrameSink sink, void* ctx) {
    Edges e{{sink, ctx}};
    if (isdefault) {
        e.outline(b, FP_FRAME);
        b = shrink(b, 1);
    }
    if (pressed) {
        if (isdefault) {
            e.outline(b, FP_SHADOW);
            return shrink(b, 1);
        }
        e.bottomright(b, FP_HIGHLIGHT);
        e.topleft(b, toolbar ? FP_FRAME : FP_SHADOW);
        b = shrink(b, 1);
        e.bottomright(b, FP_FACE);
        e.topleft(b, toolbar ? FP_SHADOW : FP_FRAME);
        return shrink(b, 1);
    }
    e.bottomright(b, FP_FRAME);
    if (toolbar) {
        b.right--, b.bottom--;
    } else {
        e.topleft(b, FP_FACE);
        b = shrink(b, 1);
    }
    e.bottomright(b, FP_SHADOW);
    e.topleft(b, FP_HIGHLIGHT);
    return shrink(b, 1);
}

SpinArrow spinarrow(int32_t height) {
    if (height > 9) return SpinArrow{3, {1, 3, 5}};
    return SpinArrow{2, {1, 3, 0}};
}
