// The window calls of the development-window manager and the editors'
// views on real windows: the service tables filled by the Windows program.
#pragma once

#include <windows.h>

#include "editor/jwm.h"
#include "memory/pocket.h"

// The window a record's handle word names.
inline HWND editwin_handle(W hwnd) { return static_cast<HWND>(jwm_window(hwnd)); }
// Fill the window entries of the manager's, the views' and the caret's
// service tables, the opener's window creation and caption, the forms'
// painting of their rows and the forms' records from the window table.
void editorwin_install();
// The key loop's caret placement: the manager's, then the session window's
// Windows caret (its input line's while that holds the caret).
void editwin_placecaret();
// The text window of an edit object's window word, and its form.
HWND editwin_text(W* ref);
