// Keyboard shortcut lookup: which command a virtual key and a modifier state
// (1 Shift, 2 Ctrl, 4 Alt) are bound to.  Lookups search sorted copies of the
// rows, rebuilt lazily whenever the owner of the rows marks them changed.
#pragma once

#include <cstdint>

// One shortcut row.  The owner of the table fills the current key from the
// user's settings; the default key is the row's built-in binding.
struct KbShortcut {
    const char16_t* name;  // two-letter code name ("WI", "QT")
    int32_t code;          // command code (negative for editing commands)
    const char16_t* desc;
    int32_t defkey, defstate;
    int32_t flags;  // KBSC_ENABLED: reported by kbsc_enabledcmd
    int32_t curkey, curstate;
    int32_t spare;
};
constexpr int32_t KBSC_ENABLED = 0x10;
constexpr int32_t KBSC_NONE = static_cast<int32_t>(0xfffeac10);  // the illegal-key row's code

// The built-in rows and the user's added rows the lookups search.  Setting
// them (or changing a binding) clears kbsc_ready.  Until the shortcut
// settings provide their table, both are empty and every key is unbound.
void kbsc_settables(const KbShortcut* builtin, int nbuiltin, const KbShortcut* user, int nuser);
extern bool kbsc_ready;
// Set by the keyboard probe when no APL keyboard layout is active: Ctrl+X,
// Ctrl+C and Ctrl+V then reach their clipboard commands whatever they are
// bound to.
extern bool kbd_noaplkeyboard;

void kbsc_init();
// The command bound to the keystroke, or KBSC_NONE.
int32_t kbsc_command(int32_t key, int32_t state);
// The command when its row is marked KBSC_ENABLED, else 0.
int32_t kbsc_enabledcmd(int32_t key, int32_t state);
// The row bound to the keystroke now, else the row whose default it is.
const KbShortcut* kbsc_boundrow(int32_t key, int32_t state);
const KbShortcut* kbsc_defaultrow(int32_t key, int32_t state);
const KbShortcut* kbsc_coderow(int32_t code);
const KbShortcut* kbsc_userrow(int32_t key, int32_t state);
