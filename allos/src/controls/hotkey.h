// Hot key values of the development dialogs' key fields: a 32-bit word with
// the virtual key in bits 0-7, Shift 0x100, Control 0x200, Alt 0x400 and the
// key's scan code in bits 16-23 (0 when the value was not typed); 0 is no
// key.  Its readable name (Control+Shift+F5) and the value a key-down makes.
// The key names come from the system through HotKeyNames.
#pragma once

#include <cstdint>

constexpr uint32_t HK_SHIFT = 0x100, HK_CONTROL = 0x200, HK_ALT = 0x400;

// What the system says of keys: the scan code of virtual key vk, and the
// name of the key of a key-down lparam written into buf (at most cap units,
// then a 0): the units written.
struct HotKeyNames {
    uint32_t (*scancode)(uint32_t vk);
    int32_t (*keyname)(uint32_t lparam, char16_t* buf, int32_t cap);
};

// The room hotkeyname needs: the three modifier names and a key name.
constexpr int32_t HOTKEYNAMEMAX = 64;
// The name of value into out (HOTKEYNAMEMAX units with the 0): Alt+, Control+
// and Shift+ as held, then the key's name with the letters after its first
// in lower case; "(None)" for a value with neither.
void hotkeyname(uint32_t value, char16_t* out, const HotKeyNames& names);
// The value a key-down of virtual key vk (lparam keylp) makes with the
// modifiers mods held (1 Shift, 2 Control, 4 Alt): Backspace alone clears
// it, a modifier key counts as no key.
uint32_t hotkey_typed(uint32_t mods, uint32_t keylp, uint32_t vk);
// The key a keypad navigation key stands for while NumLock is on: its digit,
// the decimal point for Delete; any other key as it is.
uint32_t hotkey_numpadkey(uint32_t vk);
