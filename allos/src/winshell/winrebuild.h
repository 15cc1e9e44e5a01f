// The report of the GUI objects a loaded workspace could not rebuild: an
// event-log entry and the dialog RebuildErr with the report's lines.
#pragma once

#include <windows.h>

// The report shown modally: 1 when closed with its button, 0 from its
// frame, 2 when pop-ups are suppressed (nothing shown; the event-log entry
// is still written when the logging level asks for it).
int rebuilderr_show(const char16_t* text);
INT_PTR CALLBACK rebuilderr_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// The dialog while it is up (tests).
extern HWND rebuilderrwindow;

// The report as the object system's, unless a console-style process keeps
// its reports on the Status window.
void winrebuild_install();
