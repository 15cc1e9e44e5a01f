// The window side of which objects take input during ⎕DQ: object windows
// enabled and disabled, and the system dialog of a MsgBox run modally, with
// every other window of the thread given back its own enabled state after;
// the file and folder dialogs of FileBox and BrowseBox run the same way.
#pragma once

#include <windows.h>

#include <cstdint>

// The message box a MsgBox shows (MessageBoxW; where boxes are suppressed a
// MsgBox shows none); tests may replace it.
extern int (*msgbox_showfn)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Whether a system dialog of a MsgBox runs.
extern bool modaldialog;
// Every Form's window and every dialog window of the thread that does not
// refuse (message 2217): disabled, their states kept, or given their states
// back.
void modal_allwindows(bool disable);
// Install the services in the object system's table.
void winmodal_install();
