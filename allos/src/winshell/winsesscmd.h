// The session commands' Windows side: the deferred command message to the
// session form, the file dialog, Go to Line, and the interrupts
// as the session sees them.
#pragma once

#include <windows.h>

#include <cstdint>

// Fill the session commands' service table.
void winsesscmd_install();
// A deferred command (message 2264) that the message loop took: run it.
void sessioncommandmessage(const MSG& m);
// The Go to Line dialog of a development window.
void gotoline(HWND w);
