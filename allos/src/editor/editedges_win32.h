// Decorations that the development windows and several controls share: the
// flat themed border of a control and the clear button drawn in the
// non-client area of an edit control.
#pragma once

#include <windows.h>

#include <cstdint>

// The window properties that hold a control's previous procedure under the
// flat border and an edit control's under the clear button.
constexpr int32_t PROP_FLATEDGE = 104, PROP_CLEARBUTTON = 105;
// Repaint the flat border, wParam non-zero drawn as focused.
constexpr UINT FEM_FOCUS = 5128;

// Give a control the flat border (once, and only while visual styles are
// on): its sunken edge and border replaced by the theme's one-pixel edit
// border, drawn hot under the pointer and focused with the focus.
void flatedge_subclass(HWND w);

// Give an edit control the clear button (once): while it is enabled and not
// read-only, a square at the right end of its client area, as wide as the
// client area is high, whose click clears the text.
void subclass105(HWND edit);
// The square of the clear button in window coordinates; empty when the
// control shows none.
RECT clearbutton_rect(HWND edit);
