// The editor's Refactor commands on its windows: the menu's enabling, the
// Add text as commands and Refactor as Method with its "MAPNAMES" dialog.
#pragma once

#include <windows.h>

#include <cstdint>

struct RefactorState;

// The Refactor command (61601 to 61604) of the editor's text window: true
// when command is one of them.
bool refactor_command(HWND text, int32_t command);
// The Refactor commands of menu enabled for the cursor's place in text.
void refactor_menu(HWND text, HMENU menu);
// Refactor as Method on the selection of the editor's text window.
void refactor_method(HWND text);
// Run "MAPNAMES" modally over the prepared state: true for OK, the state's
// call then the call field's text.
bool refactor_dialog(HWND owner, RefactorState* s);
