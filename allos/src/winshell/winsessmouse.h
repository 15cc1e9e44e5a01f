// The session window's mouse: the selection services answered for the
// session window (its cells, text positions and lines, the cursor a release
// moves, the commands a drop runs), and the double-click's name under the
// pointer and the name the ED key edits.
#pragma once

#include <windows.h>

#include <cstdint>

// The session window's entries of the selection services, with the
// editors' and tracers' cells, kinds and drop commands (every other window
// is passed to the entries that were there before), and the ED key's editor
// on the (qualified) name under the session's cursor.
void winsessmouse_install();

// Select the name (or the one character that is not blank) at screen cell
// (row, col) of the session window w: whether something was selected.
bool sessselectword(HWND w, int32_t row, int32_t col);
