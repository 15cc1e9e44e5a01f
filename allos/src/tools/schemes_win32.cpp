// The window side of the colour schemes: the schemes listed from the
// registry, the keyboard state and the message pump the hot keys need, and
// the session window repainted in the scheme's colours.
#include "tools/schemes_win32.h"

#include <windows.h>


#include "appshell/schemes.h"
#include "appshell/w3task.h"
#include "editor/editstatus_win32.h"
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

// Every development window recoloured: the editors and tracers in the
// scheme's window colours, and the session window.
void jwm_recolourall() {
    editwin_recolourall();
    if (sessionwindow) InvalidateRect(sessionwindow, nullptr, TRUE);
}

struct Found {
    int id;
    HWND control;
};

// The control with id in the dialog, or in one of its panes.
HWND findcontrol(HWND dialog, int id) {
    if (HWND c = GetDlgItem(dialog, id)) return c;
    Found f{id, nullptr};
    EnumChildWindows(
        dialog,
        [](HWND w, LPARAM p) -> BOOL {
            auto* f = reinterpret_cast<Found*>(p);
            if (GetDlgCtrlID(w) != f->id) return TRUE;
            f->control = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.control;
}

void addname(const char16_t* name, void* data) {
    if (name[0] != u'_') SendMessageW(static_cast<HWND>(data), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

}  // namespace

void scheme_fillcombo(HWND dialog, int id, char16_t* name) {
    HWND c = findcontrol(dialog, id);
    if (!c) return;
    wchar_t own[256];
    wchar_t* want = reinterpret_cast<wchar_t*>(name);
    if (!want || !want[0]) {
        own[0] = 0;
        GetDlgItemTextW(dialog, SCHEMECOMBO, own, 256);
        want = own;
    }
    SendMessageW(c, CB_RESETCONTENT, 0, 0);
    enumschemes(addname, c);
    LRESULT at = want[0] ? SendMessageW(c, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(want)) : CB_ERR;
    SendMessageW(c, CB_SETCURSEL, at == CB_ERR ? WPARAM(-1) : WPARAM(at), 0);
    if (at == CB_ERR && name) name[0] = 0;
}

namespace {

// A scheme's key and all below it, with a development session only.
void deletescheme(const char16_t* name) {
    char16_t path[300], key[2048];
    // a name too long for the path deletes nothing (cut, it could name another key)
    if (sessionless || !name[0] || !schemepath(name, u"x", path, 300) || !registrykey(path, key, 2048)) return;
    RegDeleteTreeW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(key));
}

}  // namespace

void schemes_install() {
    schemesvc.deletescheme = deletescheme;
    schemesvc.enumschemes = enumschemes;
    schemesvc.modifiers = modifiers;
    // the state as the messages read so far leave it: a release pumped ends the display
    schemesvc.keydown = [](int vk) { return GetKeyState(vk) < 0; };
    schemesvc.pump = [] { pumpmessage(nullptr); };
    schemesvc.recolour = jwm_recolourall;
    schemesvc.showname = [](void* window, const char16_t* name, bool enabled) {
        HWND w = static_cast<HWND>(window);
        SetWindowTextW(w, reinterpret_cast<const wchar_t*>(name));
        EnableWindow(w, enabled);
    };
}
