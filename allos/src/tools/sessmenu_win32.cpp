// The menu items of session actions greyed and checked in their menus.
#include "tools/sessmenu_win32.h"

#include <windows.h>

#include "ole/ctlid.h"
#include "tools/sessmenu.h"
#include "winshell/winmenuobj.h"

void menu_enableaction(int32_t m, int32_t id, bool enable) {
    if (int32_t c = menu_boundchild(m, id); c && menu_handle(m))
        EnableMenuItem(menu_handle(m), UINT(guictlid(c)), MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void menu_checkaction(int32_t m, int32_t id, bool check) {
    if (int32_t c = menu_boundchild(m, id); c && menu_handle(m))
        CheckMenuItem(menu_handle(m), UINT(guictlid(c)), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}
