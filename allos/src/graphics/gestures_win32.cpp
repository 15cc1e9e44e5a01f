// Gesture messages, through the system's gesture calls bound by name.
#include "graphics/gestures_win32.h"

#include "graphics/gestures.h"
#include "guiobj/guinow.h"
#include "memory/memory.h"

namespace {

using GetInfo = BOOL(WINAPI*)(HGESTUREINFO, PGESTUREINFO);
using CloseInfo = BOOL(WINAPI*)(HGESTUREINFO);
using SetConfig = BOOL(WINAPI*)(HWND, DWORD, UINT, PGESTURECONFIG, UINT);
GetInfo getinfo;
CloseInfo closeinfo;
SetConfig setconfig;
bool bound;

void gesture_bind() {
    if (bound) return;
    bound = true;
    if (HMODULE u = GetModuleHandleW(L"user32.dll")) {
        getinfo = reinterpret_cast<GetInfo>(reinterpret_cast<void*>(GetProcAddress(u, "GetGestureInfo")));
        closeinfo = reinterpret_cast<CloseInfo>(reinterpret_cast<void*>(GetProcAddress(u, "CloseGestureInfoHandle")));
        setconfig = reinterpret_cast<SetConfig>(reinterpret_cast<void*>(GetProcAddress(u, "SetGestureConfig")));
    }
}

// Zoom, one-finger panning both ways with inertia and gutter, and rotation;
// the taps keep the system's own configuration.
void configure(HWND w) {
    if (!setconfig) return;
    GESTURECONFIG c[3] = {{GID_ZOOM, GC_ZOOM, 0}, {GID_PAN, 0x16, 8}, {GID_ROTATE, GC_ROTATE, 0}};
    setconfig(w, 0, 3, c, sizeof c[0]);
}

// Run the gesture's event: whether its callback answered 0.
bool run(int32_t n, HWND w, int ev, HGESTUREINFO h) {
    GESTUREINFO gi{};
    gi.cbSize = sizeof gi;
    if (!getinfo || !getinfo(h, &gi)) return false;
    POINT p{gi.ptsLocation.x, gi.ptsLocation.y};
    ScreenToClient(w, &p);
    RECT c{};
    GetClientRect(w, &c);
    GestureRecord g{gi.dwID, gi.dwFlags, p.x, p.y, c.right, c.bottom, gi.ullArguments};
    ProtectedLocal items;
    protpush(&items, gesture_eventargs(n, ev, g));
    int answer = gui_eventnow(ev, n, 0, p.y, p.x, int64_t(reinterpret_cast<intptr_t>(h)), 0, &items.pocket);
    protdrop(&items);
    return answer == 0;
}

}  // namespace

bool gesture_message(int32_t n, HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (m != WM_GESTURENOTIFY && m != WM_GESTURE) return false;
    gesture_bind();
    if (m == WM_GESTURENOTIFY) {
        configure(w);
        return false;
    }
    int ev = gesture_event(uint32_t(wp));
    if (!ev) return false;
    auto h = reinterpret_cast<HGESTUREINFO>(lp);
    if (!run(n, w, ev, h)) return false;
    if (closeinfo) closeinfo(h);
    *result = 0;
    return true;
}
