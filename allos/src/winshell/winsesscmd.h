// The session commands' Windows side: the deferred command message to the
// session form, the file dialog's stand-in, Go to Line, and the interrupts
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
// The workspace file dialog until the file dialogs come: chooses nothing.
int32_t wsfiledialog_standin(void* owner, int32_t command, char32_t* buf, size_t cap);
