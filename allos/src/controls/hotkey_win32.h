// The hot key field of the development dialogs: a one-line window of the
// program's class QuorelHotKey that shows the keystroke last pressed in it
// by name and keeps it as a hot key value (controls/hotkey.h).
#pragma once

#include <windows.h>

#include <cstdint>

// Messages of the field: set the value (wparam) without telling the parent,
// answering the old one; answer the value.
constexpr UINT HOTKEY_SETVALUE = WM_USER + 1, HOTKEY_GETVALUE = WM_USER + 2;
// The context menu's commands are the values they set.
constexpr UINT HOTKEY_SHIFTCTRLTAB = 0x300 | VK_TAB, HOTKEY_CTRLTAB = 0x200 | VK_TAB;

// Register the class (once): its atom, 0 when it could not be.
ATOM hotkeyregister();
// A field at x y of w by h in parent with control identifier id.
HWND hotkeycreate(int x, int y, int w, int h, HWND parent, int id);
// The key a key-down of vk (lparam lp) stands for: a key an input method took
// is the key of its scan code, with NumLock's digits on the keypad.
UINT hotkeyvk(UINT vk, LPARAM lp);
// The name of hot key value v into out (HOTKEYNAMEMAX units) by the system's
// key names.
void hotkeytext(uint32_t v, char16_t* out);
