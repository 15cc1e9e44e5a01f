// Small window utilities.
#include "winshell/winutil.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "guiobj/guiclass.h"
#include "guiobj/guitable.h"
#include "winshell/winclipview.h"
#include "winshell/winkeys.h"

HWND win_ofobject(int32_t n) {
    const uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW ? recget<HWND>(r, WR_WINDOW) : nullptr;
}

namespace {

int wheelrest;   // wheel movement not yet turned into lines

// Change style bits: whether any was set before.
bool editstyle(HWND w, LONG_PTR set, LONG_PTR clear) {
    if (!w) return false;
    LONG_PTR s = GetWindowLongPtrW(w, GWL_STYLE);
    SetWindowLongPtrW(w, GWL_STYLE, (s | set) & ~clear);
    return s & (set | clear);
}

}  // namespace

bool win_ischild(HWND w) { return GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD; }

HWND win_toplevel(HWND w) {
    while (w && win_ischild(w)) w = GetParent(w);
    return w;
}

bool win_isnormal(HWND w) { return !IsZoomed(w) && !IsIconic(w); }

bool win_hasfocus(HWND w) {
    int r = win_relation(w, GetFocus());
    return r == 6 || r == 1 || r == 3;
}

bool win_childbounds(HWND w, RECT* out) {
    *out = {32768, 32768, 0, 0};
    bool any = false;
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(HWND_DESKTOP, w, reinterpret_cast<POINT*>(&r), 2);
        UnionRect(out, out, &r);
        any = true;
    }
    return any;
}

bool win_isbutton(HWND w) {
    wchar_t name[256];
    return GetClassNameW(w, name, 256) && _wcsicmp(name, L"BUTTON") == 0;
}

bool win_addstyle(HWND w, LONG_PTR bits) { return editstyle(w, bits, 0); }
bool win_delstyle(HWND w, LONG_PTR bits) { return editstyle(w, 0, bits); }

void win_framechanged(HWND w) {
    SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool win_wheelscroll(HWND w, WPARAM wp) {
    if (LOWORD(wp)) return false;
    wheelrest += GET_WHEEL_DELTA_WPARAM(wp);
    if (std::abs(wheelrest) < WHEEL_DELTA) return true;
    UINT perline = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perline, 0);
    int lines = int(perline) * (wheelrest / WHEEL_DELTA);
    wheelrest %= WHEEL_DELTA;
    for (int i = 0; i < std::abs(lines); i++) SendMessageW(w, WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    SendMessageW(w, WM_VSCROLL, SB_ENDSCROLL, 0);
    return true;
}

void win_wheelreset() { wheelrest = 0; }

bool clip_copytexts(int count, const HWND* windows) {
    constexpr wchar_t SEP[] = L"\r\n\r\n";
    size_t total = 1;
    for (int i = 0; i < count; i++) total += size_t(GetWindowTextLengthW(windows[i])) + 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, total * sizeof(wchar_t));
    if (!block) return false;
    auto* p = static_cast<wchar_t*>(GlobalLock(block));
    size_t at = 0;
    p[0] = 0;
    for (int i = 0; i < count; i++) {
        if (i) {
            std::wcscpy(p + at, SEP);
            at += 4;
        }
        at += size_t(GetWindowTextW(windows[i], p + at, int(total - at)));
    }
    p[at] = 0;
    GlobalUnlock(block);
    return clip_putunicode(block);
}

bool clip_putunicode(HGLOBAL block) {
    clip_ownwritebegin();
    if (!OpenClipboard(nullptr)) {
        clip_ownwriteend();
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    bool set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    CloseClipboard();
    clip_ownwriteend();
    if (!set) GlobalFree(block);
    return set;
}

HMODULE lib_system(const wchar_t* name) {
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE lib_beside(const wchar_t* name, const wchar_t* folder) {
    wchar_t path[MAX_PATH + 64];
    size_t k;
    if (folder && folder[0]) {
        k = wcslen(folder);
        if (k >= MAX_PATH) return nullptr;
        std::memcpy(path, folder, k * sizeof(wchar_t));
    } else {
        DWORD got = GetModuleFileNameW(nullptr, path, MAX_PATH);
        if (!got || got >= MAX_PATH) return nullptr;
        k = got;
        while (k && path[k - 1] != L'\\' && path[k - 1] != L'/') k--;
        if (k) k--;
    }
    size_t m = wcslen(name);
    if (k + 1 + m >= MAX_PATH + 64) return nullptr;
    path[k] = L'\\';
    std::memcpy(path + k + 1, name, (m + 1) * sizeof(wchar_t));
    return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE lib_resources(const wchar_t* path) {
    return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

int dpiscaled(HWND w, int n) {
    HDC dc = GetDC(w);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(w, dc);
    return MulDiv(n, dpi, 96);
}
