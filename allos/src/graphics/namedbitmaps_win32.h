// Named bitmaps loaded from the interpreter's resources.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "graphics/dib.h"

// Strip or cursor image name for object obj (0 for the interpreter's own
// windows) at size pixels: the themed name when it applies, the size scaled
// by the DPI percentage for an object in ScaledPixel (or none), the
// variant of that size or else the largest, resized to the size wanted
// (keeping the number of images).  A new DIB, or null.
DibBlock loadnamedbitmap(int32_t obj, const char16_t* name, int size);
// An image list of a strip for the interpreter's own bars: square images of
// its height, 32-bit ones with version 6 of the common controls, else
// masked device-dependent ones with light grey clear; null when none.
HIMAGELIST imagelistfromres(const char16_t* name, int size);
// One of the interpreter's own cursors with its hot spot at (x, y) of 32
// pixels: with DPI scaling its image scaled from 32, the hot spot with it;
// without, the cursor resource of that name, else one made from its image
// at 32 pixels.  Null when there is neither.
HCURSOR makecursor(const char16_t* name, int x, int y);
