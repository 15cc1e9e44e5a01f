// Touch gestures on GUI windows: which gestures a window asks for, and
// each WM_GESTURE run at once as its object's gesture event.
#pragma once

#include <windows.h>

#include <cstdint>

// A gesture message of object n's window w: whether it was handled (its
// answer in *result); other messages are not.
bool gesture_message(int32_t n, HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* result);
