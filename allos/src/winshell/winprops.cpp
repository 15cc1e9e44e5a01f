// The window property store and Attach records.
#include "winshell/winprops.h"

#include <cstdlib>

#include "state/aplerror.h"
#include "winshell/winclass.h"

namespace {

WinPropWindow* windows;   // most recently used first
HHOOK cbthook;
bool sweepneeded;

template <class T>
T* zalloc() {
    auto* p = static_cast<T*>(std::calloc(1, sizeof(T)));
    if (!p) syserror(650, "code: %d", 0);
    return p;
}

void release(WinPropEntry* e) {
    if (e->destroy && e->value) e->destroy(e->value);
    std::free(e);
}

// Free record r (unlinked) with its entries.
void freewindow(WinPropWindow* r) {
    for (WinPropEntry* e = r->entries; e;) {
        WinPropEntry* next = e->next;
        release(e);
        e = next;
    }
    std::free(r);
}

LRESULT CALLBACK cbtproc(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_DESTROYWND) sweepneeded = true;
    return CallNextHookEx(cbthook, code, wp, lp);
}

void unhook() {
    if (cbthook) UnhookWindowsHookEx(cbthook);
    cbthook = nullptr;
}

void freevalue(intptr_t v) { std::free(reinterpret_cast<void*>(v)); }

}  // namespace

WinPropWindow* window_prop_findwindow(HWND window, bool create) {
    // the usual case: the window asked last, which stays where it is
    if (windows && windows->window == window) return windows;
    for (WinPropWindow** l = &windows; *l; l = &(*l)->next) {
        WinPropWindow* r = *l;
        if (r->window != window) continue;
        *l = r->next;
        r->next = windows;
        windows = r;
        return r;
    }
    if (!create) return nullptr;
    auto* r = zalloc<WinPropWindow>();
    if (!cbthook) {
        cbthook = SetWindowsHookExW(WH_CBT, cbtproc, nullptr, GetCurrentThreadId());
        std::atexit(unhook);
    }
    window_prop_sweep();
    r->window = window;
    r->next = windows;
    windows = r;
    return r;
}

WinPropEntry** window_prop_findkey(int32_t key, bool create) {
    if (!windows) return nullptr;
    for (WinPropEntry** l = &windows->entries; *l; l = &(*l)->next)
        if ((*l)->key == key) return l;
    if (!create) return nullptr;
    auto* e = zalloc<WinPropEntry>();
    e->key = key;
    e->next = windows->entries;
    windows->entries = e;
    return &windows->entries;
}

intptr_t window_prop_set(HWND window, int32_t key, intptr_t value, PropDestructor destroy) {
    window_prop_findwindow(window, true);
    WinPropEntry* e = *window_prop_findkey(key, true);
    if (e->value && e->destroy) e->destroy(e->value);
    e->value = value;
    e->destroy = destroy;
    return value;
}

void* window_prop_setptr(HWND window, int32_t key, void* p) {
    return reinterpret_cast<void*>(window_prop_set(window, key, reinterpret_cast<intptr_t>(p), freevalue));
}

intptr_t window_prop_get(HWND window, int32_t key) {
    WinPropWindow* r = window_prop_findwindow(window, false);
    for (WinPropEntry* e = r ? r->entries : nullptr; e; e = e->next)
        if (e->key == key) return e->value;
    return 0;
}

intptr_t window_prop_delete(HWND window, int32_t key) {
    WinPropWindow* r = window_prop_findwindow(window, false);
    if (!r) return 0;
    WinPropEntry** l = window_prop_findkey(key, false);
    if (!l) return 0;
    WinPropEntry* e = *l;
    intptr_t v = e->value;
    *l = e->next;
    if (!r->entries) {
        windows = r->next;   // r is at the front
        std::free(r);
    }
    // a destructor that reaches the store (destroying a window) finds the entry gone
    release(e);
    return v;
}

void window_prop_clear(HWND window) {
    WinPropWindow* r = window_prop_findwindow(window, false);
    if (!r) return;
    windows = r->next;
    freewindow(r);
}

void window_prop_sweep() {
    if (!sweepneeded) return;
    for (WinPropWindow** l = &windows; *l;) {
        WinPropWindow* r = *l;
        if (IsWindow(r->window)) {
            l = &r->next;
            continue;
        }
        *l = r->next;
        freewindow(r);
    }
}

void window_prop_freeall() {
    while (WinPropWindow* r = windows) {
        windows = r->next;
        freewindow(r);
    }
    unhook();
}

// ---- Attach records ----------------------------------------------------------------

bool (*attach_parentsize)(HWND window, SIZE* size);

bool attachcapture(HWND window, const uint8_t* modes) {
    auto* a = reinterpret_cast<AttachRecord*>(window_prop_get(window, WP_ATTACH));
    if (!a) a = static_cast<AttachRecord*>(window_prop_setptr(window, WP_ATTACH, zalloc<AttachRecord>()));
    if (modes)
        for (int i = 0; i < 4; i++) a->mode[i] = modes[i];
    if (!a->mode[0] && !a->mode[1] && !a->mode[2] && !a->mode[3]) return true;
    HWND parent = GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD ? GetParent(window) : nullptr;
    SIZE ps{0, 0};
    if (!attach_parentsize || !attach_parentsize(window, &ps)) {
        RECT pc{};
        if (parent) GetClientRect(parent, &pc);
        ps = {pc.right, pc.bottom};
    }
    RECT r;
    GetWindowRect(window, &r);
    // In the parent's client coordinates; the hidden parent window's
    // children keep their screen coordinates.
    if (parent && parent != parentwindow) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    auto measure = [](uint8_t mode, int32_t* d, LONG coord, LONG extent) {
        if (mode == 1) *d = extent - coord;
        else if (mode == 255) *d = coord;
    };
    measure(a->mode[0], &a->top, r.top, ps.cy);
    measure(a->mode[1], &a->left, r.left, ps.cx);
    measure(a->mode[2], &a->bottom, r.bottom, ps.cy);
    measure(a->mode[3], &a->right, r.right, ps.cx);
    return true;
}

bool attachapply(HWND window, RECT* r, SIZE parent) {
    auto* a = reinterpret_cast<AttachRecord*>(window_prop_get(window, WP_ATTACH));
    if (!a) return false;
    auto place = [](uint8_t mode, int32_t d, LONG* coord, LONG extent) {
        if (mode == 1) *coord = extent - d;
        else if (mode == 255) *coord = d;
    };
    place(a->mode[0], a->top, &r->top, parent.cy);
    place(a->mode[1], a->left, &r->left, parent.cx);
    place(a->mode[2], a->bottom, &r->bottom, parent.cy);
    place(a->mode[3], a->right, &r->right, parent.cx);
    return true;
}

BOOL CALLBACK attachrecapture(HWND window, LPARAM depth) {
    attachcapture(window, nullptr);
    if (depth > 0) EnumChildWindows(window, attachrecapture, depth - 1);
    return TRUE;
}
