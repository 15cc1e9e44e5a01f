// The menus of the session and of the editor and tracer frames brought up
// to date as they drop down (WM_INITMENUPOPUP), and the editor menu's
// commands turned into the window's keyboard commands.
#pragma once

#include <windows.h>

#include <cstdint>

// The item of a menu that carries a command: its id, or 0.
using FindMenuItem = int32_t (*)(HMENU menu, int32_t command);

void menuupdate(HWND window, HMENU menu, FindMenuItem find);
int32_t findmenuitem(HMENU menu, int32_t command);
void showshortcut(HMENU menu, int32_t code, int32_t item);
void shortcuts(HWND window, HMENU menu, FindMenuItem find);
void enableall(void* menuobject, HMENU menu, bool gray);
int32_t idebusy(HWND window);
bool stopcaption(HWND window, HMENU menu, FindMenuItem find);
bool helpcaption(HWND window, HMENU menu, FindMenuItem find);
int32_t editormenucommand(HWND window, int32_t command);
// The shortcut text of a keyboard command code into out (64 units):
// "(None)" when it is bound to no key.
void shortcuttext(int32_t code, char16_t* out);
