// StatusBars and their StatusFields: the fields are rectangles of the bar,
// no windows, which the bar paints itself through one off-screen bitmap:
// their backgrounds and pictures, frames, Caption and Text, the size grip,
// and the bar's drawn children kept off the fields.
#pragma once

#include <windows.h>

#include <cstdint>

// WM_PAINT of StatusBar bar: the whole client area drawn at once.
void statusbar_paint(int32_t bar);
// The background of bar over rect of dc: each visible field's own colour
// and picture, the bar's background around them.
void statusbar_erase(int32_t bar, HDC dc, const RECT& rect);
// Every field of the bar window's object drawn on dc.
void statusbar_paintfields(HDC dc, HWND bar);
// StatusField field drawn on dc: its frame, Caption and Text after it;
// nothing for a hidden field or an empty rectangle.  1.
int statusfield_paint(int32_t field, HDC dc);
// The width in pixels of field's Caption in its font (0 without one).
int statusfield_textwidth(int32_t field);
// Field's rectangle in its bar's client area: false when it has none.
bool statusfield_rect(int32_t field, RECT* out);
// Clip dc to object n's client area less its visible StatusFields (each
// grown by the width of its EdgeStyle).
void statusbar_clipfields(int32_t n, HDC dc);
// StatusField field's property prop changed: the bar shows it (a new Text
// repaints only from the end of the Caption).
void statusfield_changed(int32_t field, int prop);
// The StatusField creation routine.
void statusbar_install();
