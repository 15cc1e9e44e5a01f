// The Keyboard Shortcuts page of the configuration dialog: the commands
// whose keys can be reassigned, listed with their keys; a key pressed in
// the list or the hot key field becomes the shown command's key, with the
// commands already on it named, and the keys are stored when the dialog
// applies its pages.
#pragma once

#include <windows.h>

// The page's controls.
constexpr int KBP_LIST = 500, KBP_COMMAND = 501, KBP_KEY = 502, KBP_CONFLICTS = 503, KBP_CONFIRM = 504;

// The placeholder button id of page replaced by a hot key field with the
// same id and rectangle; nothing for a control of another class.
void cfg_hotkeyfield(HWND page, int id);
// The page (made from the "KEYBOARDSHORTCUTS" template) set up: its hot key
// field, the list filled, the confirmation box from the settings.
void kbsc_initpage(HWND page);
// The shown command's key committed, then every key and the confirmation
// box stored.
void kbsc_savepage(HWND page);
