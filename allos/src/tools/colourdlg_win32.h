// The colour scheme dialog: four tabs of sample pictures whose elements a
// click selects, two colour buttons for the element's colours, the scheme
// list with its hot key, Save As and Delete, and the switches of where
// colouring applies.  Modeless, one at a time.
#pragma once

#include <windows.h>

// The dialog's controls.
constexpr int CD_TABS = 2000, CD_SCHEMES = 1007, CD_HOTKEY = 1022, CD_SAVEAS = 1008, CD_DELETE = 1009,
              CD_FORE = 32, CD_ITALIC = 16, CD_BOLD = 8, CD_BACK = 64, CD_ELEMENTS = 128, CD_SESSIONSCHEME = 130,
              CD_EDITORSCHEME = 131, CD_SINGLEBACK = 1011, CD_IDIOMS = 1017, CD_EDITOR = 1006, CD_TRACER = 1018,
              CD_SESSIONINPUT = 1015, CD_CURRENTLINE = 1016, CD_APPLY = 3, CD_STATUS = 1005, CD_PICK = 1010;

// Open the dialog over owner, or close it when it is open: the dialog, null
// once closed or when it could not be made.
HWND colours_toggle(HWND owner);
// The open dialog, null while none is.
HWND colours_window();
// The picture pane of tab (0 to 3), null for none.
HWND colours_pane(int tab);
INT_PTR CALLBACK colours_dlgproc(HWND dialog, UINT m, WPARAM wp, LPARAM lp);
LRESULT CALLBACK colourtab_wndproc(HWND pane, UINT m, WPARAM wp, LPARAM lp);
// The scheme chosen in the list (empty: none selected) made the current and
// the editor scheme.
void scheme_select(HWND dialog, const char16_t* name);
// A pixel of tab's hit map whose colour is key: false when none has it.
bool colours_findkey(int tab, COLORREF key, POINT* at);
