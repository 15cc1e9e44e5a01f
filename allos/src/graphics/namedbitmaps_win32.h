// Named bitmaps loaded from the interpreter's resources.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/dib.h"

// Strip or cursor image name for object obj (0 for the interpreter's own
// windows) at size pixels: the themed name when it applies, the size scaled
// by the DPI percentage for an object in ScaledPixel (or none), the
// variant of that size or else the largest, resized to the size wanted
// (keeping the number of images).  A new DIB, or null.
DibBlock loadnamedbitmap(int32_t obj, const char16_t* name, int size);
