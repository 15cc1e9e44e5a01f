// The start's DPI decision on Windows, the fitting of rectangles and windows
// onto a monitor's work area, and painting through a memory bitmap.
#pragma once

#include <windows.h>

// What the decision asks of the system; tests may replace them.
struct DpiProbe {
    // Make the process DPI-aware: whether it succeeded.
    bool (*makeaware)();
    // The screen's pixels per inch across.
    int (*logpixelsx)();
};
extern DpiProbe dpiprobe;

// Once at start, before any window exists.
void dpi_init();
// r moved onto the work area of the monitor nearest anchor, beside the
// anchor (gap pixels below it when there is no room above) once it had to
// move left of it.
void fitonmonitor(POINT anchor, RECT* r, int gap);
// A top-level window that lies off its monitor's work area moved onto it
// (fitted from its own top-left corner); unmoved otherwise.
void keeponmonitor(HWND w);
// The window paints into a memory bitmap that is then copied to it in one
// piece, and never erases its background on its own: no flicker.
void dblbuffer_subclass(HWND w);
