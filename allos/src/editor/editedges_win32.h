// Decorations that the development windows and several controls share: the
// clear button drawn in the non-client area of an edit control.
#pragma once

#include <windows.h>

#include <cstdint>

// The window property that holds an edit control's previous procedure.
constexpr int32_t PROP_CLEARBUTTON = 105;

// Give an edit control the clear button (once): while it is enabled and not
// read-only, a square at the right end of its client area, as wide as the
// client area is high, whose click clears the text.
void subclass105(HWND edit);
// The square of the clear button in window coordinates; empty when the
// control shows none.
RECT clearbutton_rect(HWND edit);
