// Showing, focusing and closing the development windows: shown without
// taking the activation, forms brought to the top and restored to the state
// they were in, the focus after a form closes, forms destroyed as their
// parent needs, every window enabled around a modal edit, and the question
// whether a changed object is saved.
#pragma once

#include <windows.h>

// The focus given as the message pump gives it (stand-in).
void safesetfocus_standin(HWND w);

void showidewindow(HWND w);
void raiseform(HWND w);
// Mode 1: a minimised or hidden form shown, its state kept; mode 0: the
// kept state restored.
void showformstate(HWND w, int mode);
int showform(HWND w);
bool isdocked(HWND w);
bool windowvisible(int id);
// The focus given to w: the previous focus window, null when w does not
// exist, is hidden or is disabled.
HWND focusifable(HWND w);
void warpmousein(HWND w);
HWND refocusafterclose(HWND text, HWND form);
void closeform(int mode, HWND text);
void showsession();
void enableallwindows(bool enable);
// The command to run for command in window id: command, EP, QT or 0.
int confirmexit(int id, int command);
// Yes, No or Cancel for the save question of window text's form.
int changedprompt(HWND text);
