// The window of years into which two-digit years fall (setting YY_WINDOW).
#pragma once

#include <cstdint>

// Read YY_WINDOW once at start-up; a malformed value is reported on the
// Status window and leaves the window off.
void yywindow_init();
// The full year of a two-digit year (0 to 99), or 0 when it falls outside the
// window.
int32_t yyexpand(int32_t yy);

// The system's largest year that a two-digit year stands for when no window
// is set (2049 here, the common default).
extern int32_t yymax;
