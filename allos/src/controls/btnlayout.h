// What the drawing of buttons and button-like grid cells computes before
// it touches a device: the unthemed push-button frame as a walk of pen
// moves, the state number of a button's per-state bitmaps and the arrow of
// a spin cell (where a picture goes is picture_place's).
#pragma once

#include <cstdint>

#include "controls/frames.h"

// The walk of an unthemed push button's frame in box (a default button's
// outline first; pressed, or raised; a tool bar's buttons keep to thinner
// edges): the face that is left inside it.
FrameBox buttonframe_walk(FrameBox box, bool isdefault, bool pressed, bool toolbar, FrameSink sink, void* ctx);

// The state number that picks a button's per-state bitmap: 3 disabled,
// else its two state bits plus 1 (1 up, 2 down).
constexpr int32_t buttonstate_number(bool enabled, uint32_t statebits) {
    return enabled ? int32_t(statebits & 3) + 1 : 3;
}

// The rows of a spin cell's arrow in a half height pixels tall: the point
// and the rows of 3 and 5 pixels behind it (the 5 only above 9 pixels).
struct SpinArrow {
    int32_t rows;       // 2 or 3
    int32_t width[3];   // from the point backwards
};
SpinArrow spinarrow(int32_t height);
