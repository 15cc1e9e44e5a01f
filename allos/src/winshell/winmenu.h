// The menus of GUI objects' windows: the system menu of a form trimmed to
// the border buttons and frame it has.
#pragma once

#include <windows.h>

#include <cstdint>

// The system menu of form n's window w loses what the form cannot do:
// minimise or maximise without those buttons, move unless Moveable, size
// unless Sizeable.
void trimsysmenu(HWND w, int32_t n);
