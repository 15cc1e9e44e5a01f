// The window property store: data hung on a window under an integer key,
// owned by the store when it has a destructor, released with its window.
#pragma once

#include <windows.h>

#include <cstdint>

using PropDestructor = void (*)(intptr_t value);

struct WinPropEntry {
    int32_t key;
    intptr_t value;
    WinPropEntry* next;
    PropDestructor destroy;   // null: the value is not the store's
};
struct WinPropWindow {
    HWND window;
    WinPropEntry* entries;    // newest first
    WinPropWindow* next;      // most recently used first
};

// Keys with one meaning everywhere.
constexpr int32_t WP_OBJECT = 1;    // the GUI object number of the window
constexpr int32_t WP_RECT = 3;      // the object's rectangle in its own units
constexpr int32_t WP_ATTACH = 27;   // the Attach record

// The record of window, moved to the front; with create a new empty one when
// there is none (sweeping the records of destroyed windows first).  Null
// without create when there is none.
WinPropWindow* window_prop_findwindow(HWND window, bool create);
// The link to the entry with key in the front window's list; with create a
// zeroed entry is added at the front when there is none.
WinPropEntry** window_prop_findkey(int32_t key, bool create);
// Store value under (window, key); a non-null old value is destroyed first
// by its destructor.  The value.
intptr_t window_prop_set(HWND window, int32_t key, intptr_t value, PropDestructor destroy);
// The same with free as the destructor.
void* window_prop_setptr(HWND window, int32_t key, void* p);
// The value, 0 when the window or key has none.  Creates nothing.
intptr_t window_prop_get(HWND window, int32_t key);
// Remove the entry (its destructor runs on a non-null value) and the
// window's record with its last entry; the value that was stored, or 0.
intptr_t window_prop_delete(HWND window, int32_t key);
// Remove every entry of window and its record.
void window_prop_clear(HWND window);
// Release the records of windows that no longer exist, once a window of this
// thread has been destroyed since the hook was installed.
void window_prop_sweep();
// Release everything (at exit) and remove the hook.
void window_prop_freeall();

// ---- Attach records ----------------------------------------------------------------
// Per edge a mode: 1 follows the parent's far edge, 255 keeps the coordinate,
// any other leaves the edge alone.  Modes in the order top, left, bottom, right.
struct AttachRecord {
    int32_t left, top, right, bottom;   // distances as measured
    uint8_t mode[4];                    // top, left, bottom, right
};
// The parent's client size of a window that is a GUI object, or false to
// use the client rectangle of its WS_CHILD parent; set by the object system.
extern bool (*attach_parentsize)(HWND window, SIZE* size);
// Measure window against its parent under the modes (copied from modes when
// given): whether the window has an Attach record.
bool attachcapture(HWND window, const uint8_t* modes);
// Move the edges of r that follow the parent, given its size: whether the
// window has an Attach record.
bool attachapply(HWND window, RECT* r, SIZE parent);
// Capture window again, and with depth above 0 its children to that depth.
BOOL CALLBACK attachrecapture(HWND window, LPARAM depth);
