// The colour button: an owner-drawn push button showing a colour swatch
// that drops a palette of colours below itself when clicked.  Its parent is
// told 9729 (CPN_OPENING) before the palette opens and 9728 (CPN_CHOSEN,
// lParam the chosen COLORREF's address) after a choice; a parent answering
// 0 lets the button adopt the colour.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tools/colorpick.h"

constexpr UINT CPN_CHOSEN = 9728, CPN_OPENING = 9729;
// The window-property keys of the button's record and of its parent's
// previous procedure.
constexpr int32_t WP_COLORPICK = 28, WP_COLORPICKPARENT = 29;

HWND colorpick_create(DWORD exstyle, const wchar_t* text, DWORD style, int x, int y, int width, int height,
                      HWND parent, int id, uint32_t flags);
// The record of a colour button, null for any other window.
ColorPick* colorpick_record(HWND button);
void colorpick_set(HWND button, COLORREF colour);
uint32_t* colorpick_setpalette(HWND button, const COLORREF* colours, int count);
uint32_t colorpick_getlist(HWND button, int which, COLORREF* buffer);
// The owner-draw routine (also for the grid's colour-button cells).
void colorpick_draw(HDC dc, HWND button, UINT action, const RECT* item, COLORREF colour, bool hot);

// The edit field of a combo control (an extended combo's edit control, else
// child 1001 of its combo box); item 1000 of a combo control.
HWND comboex_child(HWND control);
HWND combo_edit(HWND control);
