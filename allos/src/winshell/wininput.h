// The user's input to GUI objects' windows: keys, focus, accelerators, the
// mouse, scroll bars, the wheel, dropped files, help, context menus and menus.
#pragma once

#include <windows.h>

#include <cstdint>

// Called first by the window procedures of forms, containers and controls,
// with n the object of window w.
// When the message is the input side's, *done is set and the result is the
// procedure's answer; otherwise *done stays false and the procedure goes on.
LRESULT wininput_message(HWND w, int32_t n, UINT m, WPARAM wp, LPARAM lp, bool* done);
// Install the input side's services in the object system's tables.
void wininput_install();
