// The keyboard commands: the fixed table of commands with their codes,
// descriptions and default keys, the user's reassigned keys and character
// keys, and the translation of a keystroke into a command or a character
// in the keyboard input queue.  The window system's part (offering a
// command to a window, sending a character) comes in through KbscWindow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guiobj/kbshortcut.h"

// Row flags.
constexpr int32_t KBSC_ACTS = 0x1;      // translated, reassignable, saved and loaded
constexpr int32_t KBSC_UNLISTED = 0x2;  // not on the Keyboard Shortcuts page
constexpr int32_t KBSC_USERCHAR = 0x8;  // a user character entry
// the rows the table names (the count it is quoted with, 216, is one more)
constexpr int32_t KBSC_ROWS = 215;
constexpr int32_t KBSC_NOPROCESS = -87022;  // "return the next key with no processing"

// Modifiers in a row and in a key code's bits 8-15.
constexpr int32_t KBM_SHIFT = 1, KBM_CTRL = 2, KBM_ALT = 4;

// The command table (KBSC_ROWS rows, in their fixed order); its current
// keys change through kbsc_load and kbsc_assign.
KbShortcut* kbsc_table();
// The row of the two-letter code, or null.
KbShortcut* kbsc_rowbycode(const char16_t* code);

// The key of the command's row as a hot key value (virtual key, Shift 0x100,
// Control 0x200, Alt 0x400): with which's bit 1 the current key, with bit 2
// the default key when there is no current one; 0 for none.
uint32_t kbsc_keyvalue(int32_t command, int which);

// The text of the command's key (kbsc_keyvalue's which) as a hot key field
// names it, "(None)" for none; in a buffer the next call overwrites.
const char16_t* kbsc_keytext(int32_t command, int which);
// How a key value is named (64 units with the 0): the system's key names
// on Windows; elsewhere the modifiers alone, as no keys have names.
extern void (*kbsc_keyname)(uint32_t value, char16_t* out);

// The listing of every row the Keyboard Shortcuts page shows, one fixed-width
// line each ("code:" then "description:" then the key's text, CR LF), the
// key's text (of kbsc_keyvalue(command, 3)) written by keytext into out
// (64 units with its 0).  The size in characters, room for every row; with
// buf (of that size) also filled, blanks first and a 0 after the last line.
size_t kbsc_listtext(char16_t* buf, void (*keytext)(uint32_t value, char16_t* out));

// A key code: virtual key in bits 0-7, modifiers in bits 8-15, scan code in 16-23.
inline uint32_t kbsc_keycode(int32_t vk, int32_t mods, uint32_t scan = 0) {
    return (uint32_t(vk) & 0xff) | ((uint32_t(mods) & 0xff) << 8) | ((scan & 0xff) << 16);
}

// The settings the table is loaded from: a row's stored key code, and the
// user character entries one by one (name as stored, 4 bytes of data).
struct KbscSettings {
    bool (*readkey)(const char16_t* code, uint32_t* keycode);
    // the index-th value under the character keys: false past the last
    bool (*readchar)(int index, char16_t* name, int namecap, uint32_t* data);
};

// Reads every acting row's key from the settings (a missing value leaves the
// current key) and sets it on every acting row of that command, then the
// character entries; installs the table for the lookups.
void kbsc_load(const KbscSettings& s);
// Sets the current key of every acting row of the command.
void kbsc_assign(int32_t command, int32_t vk, int32_t mods);
// The Keyboard Shortcuts page's work on the table.  Keys are compared as
// virtual key and modifiers (a key code's bits 0-15).
// The conflicts of key for the row of code (null: none) into out (cap
// units with the 0): "<nothing>", else the last other acting row on that
// key as "code:\tdescription\t(key text)", " (and others)" after it when
// there are more.
void kbsc_conflicttext(const char16_t* code, uint32_t key, char16_t* out, size_t cap);
// The key given on the page made the key of the row of code: true when
// done, unneeded (the row has it, or no row has the code) or agreed to by
// ask (null: not asked); false when ask refuses.
bool kbsc_commitkey(const char16_t* code, uint32_t key, bool (*ask)(void* arg), void* arg);
// Every acting row's current key written by code (a key code without its
// scan code), or removed when it has none.
void kbsc_savekeys(void (*write)(const char16_t* code, uint32_t key), void (*remove)(const char16_t* code));

// The setting a row's key is stored under: KeyboardShortcuts\keys\<code>
// into path (KBSC_KEYPATHCAP units).
constexpr size_t KBSC_KEYPATHCAP = 64;
void kbsc_keypath(const char16_t* code, char16_t* path);

// The user character entries loaded (count, array in enumeration order).
int kbsc_charcount();
const KbShortcut* kbsc_chars();
// Parses a character entry's name: "0x" and hexadecimal digits, or decimal
// digits; 0 when it is neither or out of the code range.
char32_t kbsc_charname(const char16_t* name);

// Whether the active keyboard layout can type APL, and whether Ctrl+X is
// free of an APL character (the layout probe sets both).
extern bool kbd_noapllayout;

// What a keystroke's translation asks of the window system.
struct KbscWindow {
    // Offers the command to the target and its parents in turn (message 2250).
    void (*offer)(void* target, int32_t command);
    // Whether the target is a development window.
    bool (*isdevwindow)(void* target);
    // Sends a typed character to the target.
    void (*sendchar)(void* target, char32_t ch);
    // Whether the session window has a binding of its own for the key (may be null: none).
    bool (*winbinding)(int32_t vk, int32_t mods);
};

// Translates a keystroke aimed at target: whether it was consumed (the
// command or character queued, or the character sent).
bool kbsc_translate_keys(const KbscWindow& win, void* target, int32_t vk, int32_t mods);
