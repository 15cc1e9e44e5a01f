// Animation objects: a silent AVI clip, from a file or a library's resource,
// played in a common-control Animate window.
#pragma once

#include <cstdint>

// The window property that holds the library of a resource clip.
constexpr int32_t WP_ANIMLIBRARY = 7;

// The method of Animation n (290 AnimOpen, 291 AnimClose, 292 AnimPlay, 293
// AnimStop): the control's answer, 0 for a clip it refuses; FILE ERROR for
// a missing file or library.
int32_t animmethod(int32_t n, int32_t method, int32_t repeat, int32_t first, int32_t last);
// Install the method in the object system's services.
void animation_install();
