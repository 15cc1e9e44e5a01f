// Value tips on live windows: the timer a mouse move arms, the check when it
// expires, and the tip shown at the mouse with the hovered window's mouse
// and the keyboard watched until something closes it.
#pragma once

#include <windows.h>

#include <cstdint>

// The name under the mouse, as the window manager finds it.
struct TipName {
    char16_t text[256];
    int32_t nameclass;   // 0 none, 15 a system name
    int32_t editing;     // open in an editor
};

// What the tips need of the window manager; stand-ins until it gives them.
struct ValueTipServices {
    // The name at client point p of window w: false for none.
    bool (*nameat)(HWND w, POINT p, TipName* out);
    // The development window that shows the name's value (its top-level
    // window is the tip's frame), null for none; closing it again.
    HWND (*open)(HWND w, const TipName* name);
    void (*close)(HWND tip);
};
extern ValueTipServices valuetipsvc;

// A mouse move over w: its timer armed (the previous window's killed) when
// tips are on and w lies in the focus window's frame.
void valuetip_arm(HWND w);
// The window whose timer runs, null for none.
HWND valuetip_armed();
// The timer's expiry over w: the tip shown, and run until it closes, when
// nothing holds it back.
void valuetip_timer(HWND w);
// The open tip's window (null: none), and closing it.
HWND valuetip_window();
void valuetip_close();
