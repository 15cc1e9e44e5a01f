// Live images of GUI objects for the development tools' object view: each
// object drawn by its class into the view's device context, and the view
// kept on the object's window so that the object's repaints reach it.
#pragma once

#include <windows.h>

#include <cstdint>

// The window-store key of an object's window that holds the view showing it.
constexpr int32_t WP_IMAGEVIEW = 36;

// Object n's image painted on dc in view's client area: a window object
// through its own window (WM_PRINT), resources and windowless objects here.  0.
int gui_drawimage(int32_t n, HWND view, HDC dc);
// Object n's window shows its repaints in view from now on; none (null)
// removes the view.
void gui_setimageview(int32_t n, HWND view);
// After window w painted: the view that shows it, if any, is invalidated.
void gui_refreshimageview(HWND w);
