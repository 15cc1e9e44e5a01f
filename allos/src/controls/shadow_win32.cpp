// Drop-shadow strips and the screen overlay of drag feedback.
#include "controls/shadow_win32.h"

#include "winshell/winclass.h"
#include "winshell/winprops.h"
#include "winshell/winutil.h"

bool (*overlay_composition)() = dwm_composition;

namespace {

constexpr int STRIP = 2;
constexpr COLORREF OVERLAYKEY = 0x808080;   // the overlay's grey, shown as transparent

HBRUSH shadowbrush;   // kept for the process
HWND overlay;

// A class of windows that draw nothing but their background, registered
// when it is not (the classes go at a clean-up and may be needed again).
bool blankclass(const wchar_t* base, UINT style, HBRUSH brush) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return GetClassInfoExW(shellinstance, classname(base), &wc) ||
           registerclass(base, style, DefWindowProcW, 0, nullptr, nullptr, brush, nullptr, false);
}

bool shadowregister() {
    if (!shadowbrush) shadowbrush = CreateSolidBrush(0);
    return blankclass(L"QuorelShadow", CS_SAVEBITS, shadowbrush);
}

// The right and bottom strips of w in its parent's coordinates (the
// screen's for the hidden parent window): left, top, width, height.
void strips(HWND w, RECT* right, RECT* bottom) {
    RECT r;
    GetWindowRect(w, &r);
    HWND parent = GetParent(w);
    if (parent && parent != parentwindow) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    *right = {r.right, r.top + STRIP, STRIP, r.bottom - r.top - STRIP};
    *bottom = {r.left + STRIP, r.bottom, r.right - r.left, STRIP};
}

void destroystrip(intptr_t w) { DestroyWindow(reinterpret_cast<HWND>(w)); }

}  // namespace

void shadowcreate(HWND w, HWND parent) {
    if (!shadowregister()) return;
    RECT at[2];
    strips(w, &at[0], &at[1]);
    for (int i = 0; i < 2; i++) {
        HWND s = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOPARENTNOTIFY, classname(L"QuorelShadow"), nullptr,
                                 WS_CHILD | WS_CLIPSIBLINGS, at[i].left, at[i].top, at[i].right, at[i].bottom, parent,
                                 nullptr, shellinstance, nullptr);
        window_prop_set(w, i ? WP_SHADOWBOTTOM : WP_SHADOWRIGHT, reinterpret_cast<intptr_t>(s), destroystrip);
    }
}

void shadowmove(HWND w) {
    RECT at[2];
    strips(w, &at[0], &at[1]);
    for (int i = 0; i < 2; i++)
        if (HWND s = reinterpret_cast<HWND>(window_prop_get(w, i ? WP_SHADOWBOTTOM : WP_SHADOWRIGHT))) {
            MoveWindow(s, at[i].left, at[i].top, at[i].right, at[i].bottom, TRUE);
            UpdateWindow(s);
        }
}

bool dwm_composition() {
    using IsEnabled = HRESULT(WINAPI*)(BOOL*);
    static bool tried;
    static IsEnabled fn;
    if (!tried) {
        tried = true;
        if (HMODULE m = lib_system(L"dwmapi.dll"))
            fn = reinterpret_cast<IsEnabled>(reinterpret_cast<void*>(GetProcAddress(m, "DwmIsCompositionEnabled")));
    }
    BOOL on = FALSE;
    return fn && SUCCEEDED(fn(&on)) && on;
}

HDC overlay_getdc() {
    if (!overlay_composition()) return GetDC(nullptr);
    if (overlay) return nullptr;
    static HBRUSH grey = CreateSolidBrush(OVERLAYKEY);
    if (!blankclass(L"QuorelScreen", 0, grey)) return nullptr;
    int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    overlay = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
                              classname(L"QuorelScreen"), nullptr, WS_POPUP, x, y,
                              GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN), nullptr,
                              nullptr, shellinstance, nullptr);
    if (!overlay) return nullptr;
    SetLayeredWindowAttributes(overlay, OVERLAYKEY, 0, LWA_COLORKEY);
    ShowWindow(overlay, SW_SHOWNA);
    HDC dc = GetDC(overlay);
    // callers draw in screen coordinates either way
    SetWindowOrgEx(dc, x, y, nullptr);
    return dc;
}

void overlay_releasedc(HDC dc) {
    if (!overlay) {
        ReleaseDC(nullptr, dc);
        return;
    }
    ReleaseDC(overlay, dc);
    DestroyWindow(overlay);
    overlay = nullptr;
}

HWND overlay_window() { return overlay; }
