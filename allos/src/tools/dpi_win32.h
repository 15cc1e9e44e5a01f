// The start's DPI decision on Windows: AutoDPI's request to be DPI-aware and
// the screen's pixels per inch.
#pragma once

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
