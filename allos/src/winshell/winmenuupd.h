// The menus of the session and of the editor and tracer frames brought up
// to date as they drop down (WM_INITMENUPOPUP), and the editor menu's
// commands turned into the window's keyboard commands.
#pragma once

#include <windows.h>

#include <cstdint>

// The item of a menu that carries a command: its id, or 0.
using FindMenuItem = int32_t (*)(HMENU menu, int32_t command);

// The WM_INITMENUPOPUP handler of the session and of the editor and tracer
// frames: the popup menu of the development window window brought up to date.
void menuupdate(HWND window, HMENU menu, FindMenuItem find);
// The resource menus' finder: the last item whose id (or session action) is command.
int32_t findmenuitem(HMENU menu, int32_t command);
// The item's caption with the shortcut of the keyboard command code after a tab.
void showshortcut(HMENU menu, int32_t code, int32_t item);
// The shortcuts of the session actions that show them (none in the preview).
void shortcuts(HWND window, HMENU menu, FindMenuItem find);
// Every item enabled by position, or all grayed.
void enableall(void* menuobject, HMENU menu, bool gray);
// 1 while the window's menus are to be grayed.
int32_t idebusy(HWND window);
// The [ObjStop] and [ObjHelp] items' captions from their templates and the
// name under the cursor: whether built (the item is enabled only then).
bool stopcaption(HWND window, HMENU menu, FindMenuItem find);
bool helpcaption(HWND window, HMENU menu, FindMenuItem find);
// An editor menu command carried out in the window: 1; any other goes to
// the session's command handler, whose answer it is.  The table alone
// (0 for a command not in it) is what the session's handler hands its own
// unknown commands to, so that neither hands one back.
int32_t editormenucommand(HWND window, int32_t command);
int32_t editormenutable(HWND window, int32_t command);
// The shortcut text of a keyboard command code into out (64 units):
// "(None)" when it is bound to no key.
void shortcuttext(int32_t code, char16_t* out);
