// Keyboard layout probing on Windows.
#include "tools/kblayout_win32.h"

#include <windows.h>

#include "appshell/kblayout.h"

namespace {

bool systemname(wchar_t* name) { return GetKeyboardLayoutNameW(name) != 0; }

bool apllayout(char16_t* id, int cap) {
    wchar_t name[KL_NAMELENGTH] = {};
    if (!kblayout_activename(name) || cap < KL_NAMELENGTH) return false;
    for (int i = 0; i < KL_NAMELENGTH; i++) id[i] = char16_t(name[i]);
    return kbd_isaplid(id);
}

// The layout's library, loaded from the "IME file" its registry entry names; null when none.
HMODULE loadlibrary(const char16_t* id) {
    wchar_t key[128] = L"SYSTEM\\CurrentControlSet\\Control\\Keyboard Layouts\\";
    size_t n = wcslen(key);
    for (size_t i = 0; id[i] && n + 1 < 128; i++) key[n++] = wchar_t(id[i]);
    key[n] = 0;
    wchar_t file[129] = {};
    DWORD size = 256;  // bytes
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, L"IME file", RRF_RT_REG_SZ, nullptr, file, &size) != ERROR_SUCCESS)
        return nullptr;
    // a handle of 32 or less is a failure
    HMODULE m = LoadLibraryW(file);
    return uintptr_t(m) > 32 ? m : nullptr;
}

template <class F>
F entry(HMODULE m, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name)));
}

uint32_t libkeyscan(const char16_t* id, char32_t ch) {
    HMODULE m = loadlibrary(id);
    if (!m) return 0xffff;
    uint32_t r = 0xffff;
    using Scan = UINT(WINAPI*)(UINT);
    if (auto u = entry<Scan>(m, "APLKeyScanUnicode")) r = u(UINT(ch));
    else if (auto a = entry<Scan>(m, "APLKeyScan")) {
        // asked by the character's place in the atomic vector
        int pos = kbd_avposition(ch);
        if (pos >= 0) r = a(UINT(pos));
    }
    FreeLibrary(m);
    return r;
}

int isaplkey(const char16_t* id) {
    HMODULE m = loadlibrary(id);
    if (!m) return 0;
    using Is = BOOL(WINAPI*)(UINT, UINT);
    auto f = entry<Is>(m, "IsAPLKey");
    int r = f ? f('X', 2) != 0 : 0;
    FreeLibrary(m);
    return r;
}

int32_t syskeyscan(char32_t ch) { return ch < 0x10000 ? int32_t(uint16_t(VkKeyScanW(wchar_t(ch)))) : -1; }

}  // namespace

bool (*kblayout_activename)(wchar_t* name) = systemname;

void kblayout_install() { kbdlayoutsvc = KbdLayoutSvc{apllayout, libkeyscan, isaplkey, syskeyscan}; }
