// Which GUI objects the development tools' object view can show a live
// image of (the images themselves are drawn by objimage_win32).
#pragma once

#include <cstdint>

// 1 when object n has an image to show: 0 for no object, for Class,
// OCXClass and VBXControl objects, and for an OCXControl whose control has
// no live COM interface; 1 for every other object.
int gui_hasimage(int32_t n);
