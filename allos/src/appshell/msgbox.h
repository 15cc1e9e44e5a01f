// Message boxes of this build.  There are no windows: a box's text goes to
// standard error as one line, after its caption when it has one.
#pragma once

// An information box with a printf-style text.
void msgbox_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A warning box with a caption.
void msgbox_warning(const char* caption, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// A line on the Status window, which this build shows on standard error.
void statusprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
