// The Grid window's scroll bars and repainting for its scrolling.
#pragma once

#include <windows.h>

// 2 when the left button is held on window w's horizontal scroll bar, 1 on
// its vertical one, else 0.
int grid_scrollbardrag(HWND w);
// The window side of the Grid's scrolling (gridwin) filled in.
void gridscroll_install();
