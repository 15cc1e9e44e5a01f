// The keyboard commands on Windows: the table loaded from the user's
// settings, and the main loop's pre-translation of key presses into
// keyboard commands and user characters.
#pragma once

#include <windows.h>

#include <cstdint>

// Loads the reassigned keys and the user character keys from the settings.
void kbkeys_load();
// Translates a keystroke aimed at target (virtual key, the key message's
// flags, modifiers 1 Shift 2 Ctrl 4 Alt): whether it was consumed.
bool kbsc_translate(HWND target, UINT vk, LPARAM flags, int32_t mods);
// The command virtual key vk is bound to with the modifiers held now,
// KBSC_NONE when none.
int32_t kbsc_commandnow(UINT vk);
// The main loop's look at a message before it is dispatched: true when a
// key press became a command or character and the message is dropped.
bool kbkeys_pretranslate(const MSG* m);
