// What the drawing of buttons and button-like grid cells computes before
// it touches a device: the unthemed push-button frame as a walk of pen
// moves, where a picture goes in its rectangle, the state number of a
// button's per-state bitmaps and the arrow of a spin cell.
#pragma once

#include <cstdint>

#include "controls/frames.h"

// The walk of an unthemed push button's frame in box (a default button's
// outline first; pressed, or raised; a tool bar's buttons keep to thinner
// edges): the face that is left inside it.
FrameBox buttonframe_walk(FrameBox box, bool isdefault, bool pressed, bool toolbar, FrameSink sink, void* ctx);

// Picture modes (bits 4-5 of an object's picture word).
enum PictureMode : int32_t { PM_NORMAL = 0, PM_TILE = 1, PM_SCALE = 2, PM_CENTRE = 3 };
constexpr int32_t picturemode_of(uint32_t word) { return int32_t((word >> 4) & 3); }
// Where a picture w by h pixels goes in box in mode normal or centre: a
// centred one lands one pixel right of the middle for an odd width, one
// pixel lower when exactly one of top and bottom is odd.
void picture_origin(int32_t mode, FrameBox box, int32_t w, int32_t h, int32_t* x, int32_t* y);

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
