// The recent workspaces in the session's File menu.
#include "tools/recentws_win32.h"

#include "appshell/sesscmd.h"
#include "appshell/sessform.h"
#include "format/utf.h"
#include "session/recentws.h"
#include "winshell/winmenuupd.h"

namespace {

// The menu that holds the items, from its opening to its closing.
HMENU shown;

}  // namespace

void recentws_menu(HMENU menu) {
    int n = recentws_count();
    if (!n || !findmenuitem(menu, SC_WSLOAD)) return;
    // a menu that opens again before it was seen to close gets no second set
    recentws_unmenu();
    shown = menu;
    AppendMenuW(menu, MF_SEPARATOR, RECENTWS_SEPARATOR, nullptr);
    for (int i = 0; i < n; i++) {
        char16_t text[RECENTWSCAP + 8];
        recentws_text(recentws_name(i), i, text, RECENTWSCAP + 8);
        AppendMenuW(menu, MF_STRING, UINT_PTR(SFC_RECENTFIRST + i), reinterpret_cast<const wchar_t*>(text));
    }
}

void recentws_unmenu() {
    HMENU menu = shown;
    shown = nullptr;
    if (!menu || !IsMenu(menu)) return;
    int n = GetMenuItemCount(menu), first = n;
    while (first > 0 && GetMenuItemID(menu, first - 1) != UINT(SFC_RECENTFIRST)) first--;
    if (!first) return;
    // the separator stands just before the first item
    for (int k = n - 1; k >= first - 2 && k >= 0; k--) DeleteMenu(menu, UINT(k), MF_BYPOSITION);
}

void recentws_open(int32_t command) {
    const char16_t* name = recentws_name(command - SFC_RECENTFIRST);
    if (!name || !name[0]) return;
    char32_t wide[RECENTWS_OPENMAX + 1];
    wide[wtochar32(wide, RECENTWS_OPENMAX, name)] = 0;
    postsessioncommand(GetKeyState(VK_SHIFT) < 0 ? SC_WSXLOAD : SC_WSLOAD, wide);
}
