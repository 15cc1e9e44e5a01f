// The start's DPI decision on Windows, the monitor fitting and the
// double-buffered painting.
#include "tools/dpi_win32.h"

#include "state/settings.h"
#include "tools/devframe.h"
#include "tools/dpi.h"
#include "winshell/winprops.h"

namespace {

// SetProcessDPIAware where user32 has it (looked up: older systems lack it).
bool makeaware() {
    HMODULE user = LoadLibraryW(L"user32.dll");
    auto aware = user ? reinterpret_cast<BOOL(WINAPI*)()>(
                            reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDPIAware")))
                      : nullptr;
    return aware && aware();
}

int logpixelsx() {
    HDC dc = GetDC(nullptr);
    int n = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return n;
}

// The procedure a double-buffered window had before.
constexpr int32_t WP_DBLBUFFER = 33;
// Double-buffered paints under way in the process: a window painted inside
// another's buffered paint paints straight into that buffer.
int dblpainting;

void paintbuffered(HWND w) {
    HDC dc = GetDC(w);
    HDC mem = CreateCompatibleDC(dc);
    dblpainting++;
    RECT u;
    GetUpdateRect(w, &u, FALSE);
    ValidateRect(w, &u);
    int cx = u.right - u.left, cy = u.bottom - u.top;
    if (cx > 0 && cy > 0) {
        HBITMAP bm = CreateCompatibleBitmap(dc, cx, cy);
        HGDIOBJ was = SelectObject(mem, bm);
        POINT org;
        SetWindowOrgEx(mem, u.left, u.top, &org);
        SendMessageW(w, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
        SetWindowOrgEx(mem, org.x, org.y, nullptr);
        BitBlt(dc, u.left, u.top, cx, cy, mem, 0, 0, SRCCOPY);
        SelectObject(mem, was);
        DeleteObject(bm);
    }
    DeleteDC(mem);
    dblpainting--;
    ReleaseDC(w, dc);
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EndPaint(w, &ps);
}

LRESULT CALLBACK dblbufferproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    auto own = reinterpret_cast<WNDPROC>(window_prop_get(w, WP_DBLBUFFER));
    switch (msg) {
    case WM_PAINT:
        if (dblpainting) break;
        paintbuffered(w);
        return 1;
    case WM_ERASEBKGND:
        if (!dblpainting) return 1;
        break;
    case WM_DESTROY:
        window_prop_delete(w, WP_DBLBUFFER);
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        break;
    }
    return CallWindowProcW(own, w, msg, wp, lp);
}

}  // namespace

DpiProbe dpiprobe{makeaware, logpixelsx};

void dpi_init() {
    bool aware = dpi_autowanted(get_setting(u"AutoDPI", SET_USUAL)) && dpiprobe.makeaware();
    dpi_decide(aware, dpiprobe.logpixelsx());
}

void fitonmonitor(POINT anchor, RECT* r, int gap) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST), &mi)) return;
    const RECT& a = mi.rcWork;
    FrameBox b = fitonmonitor(anchor.x, anchor.y, {r->left, r->top, r->right, r->bottom},
                              {a.left, a.top, a.right, a.bottom}, gap);
    *r = RECT{b.left, b.top, b.right, b.bottom};
}

void keeponmonitor(HWND w) {
    if (!w || (GetWindowLongPtrW(w, GWL_STYLE) & WS_CHILD)) return;
    RECT r, was;
    GetWindowRect(w, &r);
    was = r;
    fitonmonitor(POINT{r.left, r.top}, &r, 0);
    if (!EqualRect(&r, &was)) MoveWindow(w, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void dblbuffer_subclass(HWND w) {
    auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    // a second call would keep this procedure as its own and call itself for ever
    if (!own || own == dblbufferproc) return;
    window_prop_set(w, WP_DBLBUFFER, reinterpret_cast<intptr_t>(own), nullptr);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dblbufferproc));
}
