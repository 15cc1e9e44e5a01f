// The keyboard of GUI objects: key messages become KeyPress events, the
// default processing of a KeyPress types its key, the dialog keys (Tab and
// the arrows move the focus, Enter and Esc press the default and cancel
// buttons, Alt with a letter the control its caption marks), and the focus
// helpers.
#pragma once

#include <windows.h>

#include <cstdint>

// Private messages: a container asked for the mnemonic key wParam (lParam
// the object that had the focus); a button-like window pressed.
constexpr UINT WM_GUIMNEMONIC = 2128, WM_GUIPRESS = 2129;

// The shift state now: 1 Shift, 2 Ctrl, 4 Alt.
int kbd_shiftstate();
// The object of the window or of its nearest ancestor that has one; 0 when none.
int32_t win_guiancestor(HWND w);

// A key-down message of object n's window: 1 when it was taken (its
// KeyPress posted), 0 when the window's own procedure is to see it.
int keydownevent(int32_t n, UINT msg, UINT vk, LPARAM lp);
// A key-up: the lock and mode indicators follow.
void keyupstate(int32_t n, UINT vk);
// Deliver a keystroke to object n's window as if typed: 1 when delivered or
// handled, 0 when refused.
int keysim(int32_t n, int32_t input, int32_t ch, int32_t key, int shift, LPARAM lp);
// The default action of a key for object n: 1 when it was used up here.
int dialogkey(int32_t n, UINT vk, int shift);
// Move the focus to the next object in tab order (bytab) or arrow order.
void tabnavigate(int32_t n, bool backwards, bool bytab);
// Press a button-like object (refused while it or a container is disabled).
void pressbutton(int32_t n, int key);
// The button Enter or Esc presses for object n; 0 when none.
int32_t defaultbutton(int32_t n);
int32_t cancelbutton(int32_t n);
// Whether object n can take the focus now (scroll: Scroll objects count).
bool canfocus(int32_t n, bool scroll);
// The object the typed letter key marks in container c, searched from the
// focus object f on; pressed.  1 when one was found.
int domnemonic(int32_t c, wchar_t key, int32_t f);
// The object that letter key marks in container c (searched from f on), not pressed; 0 for none.
int32_t findmnemonic(int32_t c, wchar_t key, int32_t f);
// Remove pending character messages of a window (null: of the thread).
void flushchars(HWND w);
// Set the insert mode (1 insert, 0 replace) that the Insert key toggles.
void kbd_setinsertmode(int on);

// The keyboard's answer to a message of an object's window (wininput_message).
bool keyboard_message(HWND w, int32_t n, UINT m, WPARAM wp, LPARAM lp, LRESULT* result);
// Install the keyboard's services in the object system's tables.
void winkeyboard_install();
