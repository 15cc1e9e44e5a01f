#include "winshell/wininput.h"

LRESULT wininput_message(HWND, UINT, WPARAM, LPARAM, bool* done) {
    *done = false;
    return 0;
}
