// The window side of the colour schemes: the schemes listed from the
// registry, the keyboard state and the message pump the hot keys need, and
// the session window repainted in the scheme's colours.
#include "tools/schemes_win32.h"

#include <windows.h>

#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "winshell/winapp.h"
#include "winshell/winsession.h"

namespace {

void enumschemes(void (*each)(const char16_t* name, void* data), void* data) {
    char16_t key[2048];
    HKEY k;
    if (!registrykey(u"Colours\\Schemes\\", key, 2048) ||
        RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(key), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return;
    wchar_t name[256];
    for (DWORD i = 0;; i++) {
        DWORD n = 256;
        if (RegEnumKeyExW(k, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY sub;
        if (RegOpenKeyExW(k, name, 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS) continue;
        each(reinterpret_cast<const char16_t*>(name), data);
        RegCloseKey(sub);
    }
    RegCloseKey(k);
}

int modifiers() {
    return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
           (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// The session window is the one development window so far.
void recolour() {
    if (sessionwindow) InvalidateRect(sessionwindow, nullptr, TRUE);
}

}  // namespace

void schemes_install() {
    schemesvc.enumschemes = enumschemes;
    schemesvc.modifiers = modifiers;
    // the state as the messages read so far leave it: a release pumped ends the display
    schemesvc.keydown = [](int vk) { return GetKeyState(vk) < 0; };
    schemesvc.pump = [] { pumpmessage(nullptr); };
    schemesvc.recolour = recolour;
    schemesvc.showname = [](void* window, const char16_t* name, bool enabled) {
        HWND w = static_cast<HWND>(window);
        SetWindowTextW(w, reinterpret_cast<const wchar_t*>(name));
        EnableWindow(w, enabled);
    };
}
