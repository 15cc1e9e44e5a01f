// What the development forms, their toolbar, margin columns, menus, status
// line and ruler see of an editor or tracer: the display entries of the
// window service filled from the window manager's table and the window's
// edit object.  A window that has no record in the table answers as the
// service's stand-in does (no development window).
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// What the entries ask of the windows; null: the character cell is the
// selection's (1 by 1 pixels without a window side).
struct EditDevWinService {
    void (*cellsize)(W hwnd, int32_t* width, int32_t* height);   // the text window's character cell in pixels
};
extern EditDevWinService editdevwinsvc;

// Fill the display entries of the window service; the records entries are
// left as they are.
void editdevwin_init();
// The search options (the SO_ bits; the others kept) and text (null keeps
// it) that every window shares; the window's matches highlighted again.
void editdevwin_setsearch(void* window, uint32_t opts, const char32_t* text, int32_t n);
