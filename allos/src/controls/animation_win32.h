// Animation objects: a silent AVI clip, from a file or a library's resource,
// played in a common-control Animate window.
#pragma once

#include <windows.h>

#include <cstdint>

// The window property that holds the library of a resource clip.
constexpr int32_t WP_ANIMLIBRARY = 7;

// The method of Animation n (290 AnimOpen, 291 AnimClose, 292 AnimPlay, 293
// AnimStop): the control's answer, 0 for a clip it refuses; FILE ERROR for
// a missing file or library.
int32_t animmethod(int32_t n, int32_t method, int32_t repeat, int32_t first, int32_t last);
// While Animation n's clip opens, the change of size the control makes of
// itself (wp, its WM_WINDOWPOSCHANGING record) is offered as Configure
// first: when the object's Event list handles Configure the change is held
// back.  Whether it was offered.
bool anim_openresize(int32_t n, WINDOWPOS* wp);
// Install the method in the object system's services.
void animation_install();
