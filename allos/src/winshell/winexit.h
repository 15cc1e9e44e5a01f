// The quit confirmation of the session window: the dialog EXIT, whose word
// says whether to quit and what to save first.
#pragma once

#include <windows.h>

// The word's bits: quit, then what to save before.
constexpr int EXIT_QUIT = 0x1000, EXIT_SESSION = 0x2000, EXIT_CONTINUE = 0x4000, EXIT_LOG = 0x8000;

// The dialog's word (0: do not quit), or EXIT_QUIT alone without a window
// when pop-ups are suppressed; "EXIT" goes to the event log first.  The
// choices are kept for the next showing when the user says Yes.
int exitdialog(HINSTANCE instance, HWND owner);
// The dialog while it is up (tests).
extern HWND exitwindow;
