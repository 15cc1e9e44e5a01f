// The user's input to GUI objects' windows, handed to the keyboard's and
// the mouse's handling in turn.
#include "winshell/wininput.h"

#include "graphics/gestures_win32.h"
#include "winshell/winkeyboard.h"
#include "winshell/winmouse.h"

LRESULT wininput_message(HWND w, int32_t n, UINT m, WPARAM wp, LPARAM lp, bool* done) {
    LRESULT r = 0;
    *done = n && (keyboard_message(w, n, m, wp, lp, &r) || mouse_message(w, n, m, wp, lp, &r) ||
                  gesture_message(n, w, m, wp, lp, &r));
    return r;
}

void wininput_install() {
    winkeyboard_install();
    winmouse_install();
}
