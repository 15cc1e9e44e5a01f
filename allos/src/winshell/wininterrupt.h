// The interrupt thread: a thread of its own with a hidden window, a tray
// icon with its pop-up menu, the system-wide hot key Shift+Pause and an
// optional repeating timer, through which the user interrupts the
// interpreter while it runs APL code and does not read its messages.
#pragma once

#include <windows.h>

// Messages of the interrupt window.
enum InterruptMessage : UINT {
    IM_TRAY = 1124,     // the tray icon's callback
    IM_COMMAND = 1125,  // wParam a command code (below)
    IM_REQUEST = 1127,  // lParam a request number (requestadd): run on this thread
    IM_TIMER = 1128,    // lParam a period in ms starts the timer, 0 stops it
    IM_KILLTIMER = 1129,
    IM_REQUEST2 = 1425,  // as IM_REQUEST
};
enum InterruptCommand : WPARAM { IC_WEAK = 100, IC_STRONG = 101, IC_QUIT = 103, IC_SESSION = 104 };

// The published thread id (0 when none runs).
extern volatile DWORD interruptthreadid;
// Start the thread (8 KB stack) unless it runs: whether it runs.
bool interruptthread_start();
// End it and wait until it has gone.
void interruptthread_stop();
// The interrupt window of this process, or null.
HWND findinterruptwindow();
// The tip as the tray shows it: a text longer than 64 characters becomes
// "..." and its last 61 characters.  out holds 128 characters.
void traytiptext(const wchar_t* text, wchar_t* out);
// A window-enumeration callback that sets the tray tip of each window it
// visits to text (a wchar_t*); it always continues.
BOOL CALLBACK traysettipcb(HWND w, LPARAM text);
// The interrupt requests of the session: weak (at the next line) and strong
// (force: even where a strong interrupt is not taken now).
void weakinterrupt();
void stronginterrupt(bool force);
