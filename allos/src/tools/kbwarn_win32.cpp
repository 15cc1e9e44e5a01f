// The keyboard warning's box.
#include "tools/kbwarn_win32.h"

#include <windows.h>

#include "tools/kbwarn.h"
#include "winshell/winbox.h"
#include "winshell/winsession.h"

void kbd_warn() {
    if (!kbd_warnwanted()) return;
    ConfirmRecord c{L"IgnoreKeyboardWarning", L"Keyboard Input", nullptr, false, 250};
    gui_msgbox(sessionwindow, reinterpret_cast<const wchar_t*>(KBD_WARNTEXT), L"Quorel APL Keyboard",
               MB_ICONINFORMATION, IDOK, &c);
}
