// The process's DPI state: whether lengths designed for 96 pixels per inch
// are scaled (the mode) and by which percentage.  The working percentage and
// the mode are the coordinate conversions' own (`coordscale`); the screen
// percentage is what the screen itself asks for.
#pragma once

#include <cstdint>

extern int32_t dpi_screenpercent;
// The GUI object the window side is laying out (0: none): its coordinate
// system decides whether `dpi_scale` scales.
extern int32_t dpi_currentobject;

// Whether the AutoDPI setting's text (null when absent) asks for a
// DPI-aware process: absent, empty or a non-zero decimal number.
bool dpi_autowanted(const char16_t* value);
// The start's decision once the window side has asked to be aware (madeaware:
// it succeeded) and read the screen's pixels per inch: a screen other than
// 96 scales whatever the request gave; both percentages take the screen's.
void dpi_decide(bool madeaware, int32_t logpixelsx);
// The current object is in ScaledPixel, or the process is an editor-only or
// preview process.
bool dpi_active();
// length scaled by the working percentage while scaling is on and
// `dpi_active`; length itself otherwise.
int32_t dpi_scale(int32_t length);
// The same whenever scaling is on.
int32_t dpi_scale_always(int32_t length);
// Both percentages become percent, scaling on unless it is 100; the screen
// percentage as it was.  The caller checks percent is positive.
int32_t dpi_setpercent(int32_t percent);
