// The mouse of GUI objects: buttons and moves, the wheel, scroll bars,
// dropped files, help requests and context menus become events.
#pragma once

#include <windows.h>

#include <cstdint>

// Private messages: the wheel passed on for its default scrolling; objects
// dropped through a file mapping (wParam the mapping's handle).
constexpr UINT WM_GUIWHEEL = 2228, WM_GUIDROPOBJECTS = 2204;
// Private messages to the window the mouse came over and to the one it
// left; lParam points at their MouseCrossing (sent by this thread only).
constexpr UINT WM_GUIENTERED = 2176, WM_GUILEFT = 2177;
struct MouseCrossing {
    HWND window, other;   // the window the message is about, the one on the other side
    int relation;         // win_relation(window, other)
};

// A mouse message of object n's window posted as event event: whether it was
// posted (a move to the point of the last one posts nothing).
bool mouseevent(int32_t n, int event, WPARAM keys, LPARAM lp, UINT msg);
// Files dropped on object n's window: 1 when an object took them.
int dropfiles(int32_t n, HDROP drop);
// A context-menu request: 1 when the object handles it.
int contextevent(int32_t n, HWND w, LPARAM lp);
// The window's own context menu (private messages 2241 and 2242): WM_CONTEXTMENU
// with wParam and lParam given to deflt, the default processing of the
// window's kind (base its standard procedure), during which no window raises
// a ContextMenu event of its own.
using DefaultProc = LRESULT (*)(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);
LRESULT mouse_owncontextmenu(HWND w, WPARAM wp, LPARAM lp, DefaultProc deflt, WNDPROC base);

// The mouse's answer to a message of an object's window (wininput_message).
bool mouse_message(HWND w, int32_t n, UINT m, WPARAM wp, LPARAM lp, LRESULT* result);
// Press a button window as a click would, without its made mouse events.
void mouse_click(HWND w);
// Whether m is a mouse message re-sent under its private number for the
// window's own handling after its event (gui_msgxlate gives it back).
bool mouse_isreplay(UINT m);
// Forget the last move posted (a window test starts afresh).
void mouse_reset();
// The message loop's note of a mouse message m of window w: when the mouse
// is over another window than before, that one is told that the mouse left
// and w that it came (MouseLeave and MouseEnter); leaving the program's
// windows altogether is told when Windows reports it.
void win_mousemove(HWND w, UINT m);
// Install the mouse's services of the object system.
void winmouse_install();
