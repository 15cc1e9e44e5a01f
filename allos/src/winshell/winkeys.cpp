// Key characters, the key-message filter, the frame hit test and window relations.
#include "winshell/winkeys.h"

#include "appshell/kbqueue.h"
#include "appshell/w3task.h"
#include "winshell/winkeyboard.h"

bool geometryflag;

namespace {

int access = -1;

constexpr UINT WM_QUEUECODE = 2253;   // lParam: a code for the keyboard queue

// The parent of a window that has WS_CHILD, else null.
HWND childparent(HWND w) { return GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD ? GetParent(w) : nullptr; }

bool ancestor(HWND a, HWND b) {
    for (HWND p = childparent(b); p; p = childparent(p))
        if (p == a) return true;
    return false;
}

}  // namespace

bool highaccessibility() {
    if (access < 0) access = getintoption(u"QuorelHighAccessibility") != 0;
    return access;
}

void highaccessibilityreset() { access = -1; }

int keytounicode(HWND, UINT vk, UINT scan, const BYTE* state, wchar_t* buf, int cap) {
    UINT flags = state[VK_MENU] & 0x80 ? 1 : 0;
    int n = ToUnicode(vk, scan, state, buf, cap, flags);
    if (highaccessibility() && n < 0) return n;
    // The second call takes a dead key out of Windows' state, so that the
    // program composes dead keys itself.
    return ToUnicode(vk, scan, state, buf, cap, flags);
}

int keychar(HWND window, UINT vk, wchar_t* out) {
    BYTE state[256];
    GetKeyboardState(state);
    wchar_t buf[16] = {};
    int n = keytounicode(window, vk, MapVirtualKeyW(vk, MAPVK_VK_TO_VSC), state, buf, 16);
    *out = buf[0];
    if (highaccessibility()) return n > 0 ? buf[0] : 0;
    return n;
}

void pushwmchar(UINT msg, wchar_t c) {
    if (msg != WM_CHAR || geometryflag) return;
    pushkey(KEY_CHARNEXT);
    pushkey(c);
}

bool keymessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // a key the window's object takes as a KeyPress is not the window's
        *result = 0;
        return !geometryflag && keydownevent(win_guiancestor(window), msg, UINT(wp), lp);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keyupstate(win_guiancestor(window), UINT(wp));
        return false;
    case WM_CHAR:
        pushwmchar(msg, wchar_t(wp));
        *result = 0;
        return true;
    case WM_SYSCHAR:
        *result = 0;
        return true;
    case WM_QUEUECODE:
        pushkey(int32_t(lp));
        return false;
    default:
        return false;
    }
}

int framehittest(HWND window, LPARAM point) {
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    RECT r;
    GetWindowRect(window, &r);
    int x = short(LOWORD(point)), y = short(HIWORD(point));
    // Distances in pixels: the window's first and last pixels are at 0.
    int left = x - r.left, right = r.right - 1 - x, top = y - r.top, bottom = r.bottom - 1 - y;
    constexpr int CORNER = 20;
    int code = 0;
    if (left < fx) code = top < CORNER ? HTTOPLEFT : bottom < CORNER ? HTBOTTOMLEFT : HTLEFT;
    if (right < fx) code = top < CORNER ? HTTOPRIGHT : bottom < CORNER ? HTBOTTOMRIGHT : HTRIGHT;
    if (top < fy) code = left < CORNER ? HTTOPLEFT : right < CORNER ? HTTOPRIGHT : HTTOP;
    if (bottom < fy) code = left < CORNER ? HTBOTTOMLEFT : right < CORNER ? HTBOTTOMRIGHT : HTBOTTOM;
    return code;
}

int edgestyle(int code, bool styles) {
    static const int edges[] = {0, 3, 3, 9, 1};
    if (code >= 0 && code <= 4) return edges[code];
    if (code == 57) return styles ? 14 : 0;
    if (code == 58) return styles ? 12 : 0;
    return 0;
}

int win_relation(HWND a, HWND b) {
    if (a == b) return 6;
    if (!IsWindow(a) || !IsWindow(b)) return 0;
    HWND pa = childparent(a), pb = childparent(b);
    if (pb == a) return 1;
    if (pa == b) return 2;
    if (pa == pb) return 5;
    if (ancestor(a, b)) return 3;
    if (ancestor(b, a)) return 4;
    return 0;
}
