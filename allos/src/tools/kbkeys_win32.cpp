// Keyboard commands from the settings and the pre-translation of key presses.
#include "tools/kbkeys_win32.h"

#include "appshell/charwin.h"
#include "appshell/kbcommands.h"
#include "appshell/w3task.h"
#include "controls/hotkey_win32.h"
#include "platform/penv.h"
#include "winshell/wincreate.h"
#include "winshell/winkeyboard.h"
#include "winshell/winsession.h"

namespace {

// Messages a window answers non-zero to keep its keys, and the offer of a command.
constexpr UINT WANTSKEYS1 = 9226, WANTSKEYS2 = 2260, OFFERCOMMAND = 2250;

bool readkey(const char16_t* code, uint32_t* key) {
    char16_t path[KBSC_KEYPATHCAP];
    kbsc_keypath(code, path);
    int32_t v = 0;
    if (regreadbinary(path, &v, 1) != 4) return false;
    *key = uint32_t(v);
    return true;
}

// The character entries' key, opened for the load.
HKEY charkey;

bool readchar(int index, char16_t* name, int cap, uint32_t* data) {
    if (!charkey) return false;
    DWORD namelen = DWORD(cap), type, size = 4;
    BYTE bytes[4] = {};
    // a value of another size is passed over as having no key
    LONG r = RegEnumValueW(charkey, DWORD(index), reinterpret_cast<wchar_t*>(name), &namelen, nullptr, &type, bytes, &size);
    if (r == ERROR_MORE_DATA) {
        *data = 0;
        return true;
    }
    if (r != ERROR_SUCCESS) return false;
    *data = size == 4 ? uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 : 0;
    return true;
}

void openchars() {
    char16_t key[1024];
    const char* base = regbase();
    size_t n = native_to16(base, strlen(base), key, 1000);
    if (n == SIZE_MAX) return;
    const char16_t tail[] = u"\\KeyboardShortcuts\\chars";
    for (size_t i = 0; tail[i]; i++) key[n++] = tail[i];
    key[n] = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<wchar_t*>(key), 0, KEY_READ, &charkey) != ERROR_SUCCESS)
        charkey = nullptr;
}

// The command offered to the target and up its parents, until one takes it
// or a window that is not a child has heard it.
void offer(void* target, int32_t command) {
    for (HWND w = static_cast<HWND>(target); w; w = GetParent(w)) {
        if (SendMessageW(w, OFFERCOMMAND, 0, LPARAM(command))) return;
        if (!(GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) return;
    }
}

// The development windows are the session window and what lies in it until
// the editor's windows come.
bool isdevwindow(void* target) {
    HWND w = static_cast<HWND>(target);
    return w && sessionwindow && (w == sessionwindow || IsChild(sessionwindow, w));
}

void sendchar(void* target, char32_t ch) {
    HWND w = static_cast<HWND>(target);
    if (ch < 0x10000) {
        SendMessageW(w, WM_CHAR, WPARAM(ch), 1);
        return;
    }
    ch -= 0x10000;
    SendMessageW(w, WM_CHAR, WPARAM(0xD800 + (ch >> 10)), 1);
    SendMessageW(w, WM_CHAR, WPARAM(0xDC00 + (ch & 0x3FF)), 1);
}

const KbscWindow windows{offer, isdevwindow, sendchar, nullptr};

// The key under a key message's scan code, for a key an input method took
// (with Num Lock, the keypad's digits and point).
UINT realvk(LPARAM flags) {
    UINT vk = MapVirtualKeyW(UINT((flags >> 16) & 0xff), MAPVK_VSC_TO_VK);
    if (GetKeyState(VK_NUMLOCK) & 1) {
        static const UINT pad[][2] = {{VK_INSERT, VK_NUMPAD0}, {VK_END, VK_NUMPAD1}, {VK_DOWN, VK_NUMPAD2},
                                      {VK_NEXT, VK_NUMPAD3},   {VK_LEFT, VK_NUMPAD4}, {VK_CLEAR, VK_NUMPAD5},
                                      {VK_RIGHT, VK_NUMPAD6},  {VK_HOME, VK_NUMPAD7}, {VK_UP, VK_NUMPAD8},
                                      {VK_PRIOR, VK_NUMPAD9},  {VK_DELETE, VK_DECIMAL}};
        if (!(flags & (1 << 24)))
            for (const auto& p : pad)
                if (p[0] == vk) return p[1];
    }
    return vk;
}

}  // namespace

void kbkeys_load() {
    kbsc_keyname = hotkeytext;
    openchars();
    kbsc_load(KbscSettings{readkey, readchar});
    if (charkey) RegCloseKey(charkey);
    charkey = nullptr;
}

bool kbsc_translate(HWND target, UINT vk, LPARAM flags, int32_t mods) {
    if (vk == VK_PROCESSKEY) vk = realvk(flags);
    return kbsc_translate_keys(windows, target, int32_t(vk), mods);
}

int32_t kbsc_commandnow(UINT vk) { return kbsc_command(int32_t(vk), kbd_shiftstate()); }

bool kbkeys_pretranslate(const MSG* m) {
    if (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN) return false;
    // Alt keys go to the window that has the focus
    HWND target = m->message == WM_SYSKEYDOWN && GetFocus() ? GetFocus() : m->hwnd;
    UINT vk = UINT(m->wParam);
    if (!target || lockormodifierkey(vk) || win_objectof(target)) return false;
    if (SendMessageW(target, WANTSKEYS1, 0, 0) || SendMessageW(target, WANTSKEYS2, 0, 0)) return false;
    return kbsc_translate(target, vk, m->lParam, kbd_shiftstate());
}
