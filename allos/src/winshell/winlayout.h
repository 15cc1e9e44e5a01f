// Live windows following their objects: a later ⎕WS of Posn and Size moves
// and sizes the window and lays its children out again, one of Caption or
// Text relabels it, and a container's new XRange or YRange moves the
// children that use User coordinates (a plain scroll when only the origin
// moved); Visible, Active, State and IconPosn change its state.
#pragma once

#include <windows.h>

#include <cstdint>

// The rectangle child n takes in its container's client area when that
// went from old to now: from its numbers in its coordinate system, its
// window's attached edges and its flips.
RECT win_attachrect(int32_t n, const RECT& old, const RECT& now);
// Lay the windowed children of object n out for its client area, which
// was old before.
void win_layoutchildren(int32_t n, const RECT& old);
// Install the following of properties in the object system's services.
void winlayout_install();
