// Tool window icons taken from the tool bar's picture strip, and the one
// routine through which the program makes image lists.
#pragma once

#include <windows.h>
#include <commctrl.h>

// The resource library (null when it could not be loaded).
extern HMODULE reslibrary;
// Load the resource library "quores171_64.dll".
void loadreslibrary();
// The module that holds the named resource of the type: the resource
// library when it has it, else the program; null when neither has.
HMODULE resmodule(const wchar_t* name, const wchar_t* type);

constexpr int NTOOLPICTURES = 32;
// Icons by picture number, 16 and 32 pixels; null where none was made.
extern HICON toolicons16[NTOOLPICTURES], toolicons32[NTOOLPICTURES];
// Fill the tables from the 16- and 32-pixel "TB_NORMAL" strips for the
// pictures the tool windows show (10, 16, 21 to 25).
void toolbaricons();
// Give window the small and large icons of picture (null outside the tables).
void setwindowicons(HWND window, int picture);
// An image list: the resource library's themed maker when it has one, else
// ImageList_Create.
HIMAGELIST createimagelist(int cx, int cy, UINT flags, int initial, int grow);
