// The Windows menus of MenuBar, Menu, MenuItem and Separator objects: their
// handles, the entries at the places their Posn asks for, the flags of each
// entry, and the entries kept in step with the objects' properties.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

// The menu handle of a MenuBar or Menu (null for other objects).
HMENU menu_handle(int32_t n);
// The menu an entry lies in: its parent's handle when the parent is a
// MenuBar or Menu, else null.
HMENU menu_parenthandle(int32_t n);
// An entry's effective 1-based place, counting only the entries of objects.
int menu_pos(int32_t n);
// The sibling entry whose place is n's place + k (0 for none).
int32_t menu_sibling(int32_t n, int k);
// The Menu object (0 for none) whose handle is h.
int32_t menu_ofhandle(HMENU h);
// The window whose menu bar holds object n's entry, or that a popup
// belongs to (null for none).
HWND menu_window(int32_t n);
// A property just stored in menu object n's record, applied to its menu.
void menu_applystate(int32_t n, int prop);
// Object n's menu or entry taken away: true when n is a menu object.
bool win_destroymenu(int32_t n);
// A radio-style MenuItem turned on checks it alone among its run of radio items.
void checkradioitem(int32_t n, bool on);
// The entry of menu that an owner-draw call names by its identifier (a
// MenuItem's control identifier, or the popup handle of a Menu): 0 for none.
int32_t menu_objfromdraw(UINT_PTR item, HMENU menu);
// Image list k (0 normal, 1 highlighted, 2 disabled; a ToolControl's 3
// pressed) of Menu or ToolControl menu's ImageListObj, or null.
HIMAGELIST menu_imagelist(int32_t menu, int k);
// The k-th ImageList that object n's ImageListObj names (a Menu's or a
// ButtonEdit's), null for none.
HIMAGELIST win_imagelistnamed(int32_t n, int k);
// The image of the entry a draw call names, from its menu's list for its
// state, at the rectangle's top left: whether one was drawn.
bool menu_drawimage(const DRAWITEMSTRUCT* d);
// The creation routines of the four classes installed.
void winmenuobj_install();
