// The session commands' Windows side: the deferred command message to the
// session form, the file dialog, Go to Line, and the interrupts
// as the session sees them.
#pragma once

#include <windows.h>

#include <cstdint>

// Fill the session commands' service table.
void winsesscmd_install();
// A deferred command (message 2264, its wParam and lParam) that a pump or
// the form's procedure took: held for the session's read at the top level.
void sessioncommandmessage(WPARAM wp, LPARAM lp);
// The Go to Line dialog of a development window.
void gotoline(HWND w);
// The dialog alone, owned by w and offering lines 0 to highest: the number
// entered (not below 0, perhaps past highest), -1 when cancelled.
int32_t gotoline_ask(HWND w, int32_t highest);
