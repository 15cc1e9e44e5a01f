// The settings table of the development environment's configuration dialog.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// How a setting is shown in its control and read back.
enum SettingKind : int32_t {
    SK_INT,       // edit field, a base-10 integer in the row's range
    SK_BOOL,      // edit field, 0 or 1
    SK_DECIMAL,   // edit field, a number kept as text
    SK_TEXT,      // edit field (or combo), text
    SK_FILE,      // edit field, a file name
    SK_CHECK,     // check box
    SK_CONTROL,   // a button or another control: no value
    SK_HOTKEY,    // hot-key control
    SK_COMBO,     // combo box, its selected text
    SK_ACTION,    // check box whose hook acts when the dialog's values are stored
    SK_HOOKED,    // shown and read back by its hook
};
// Row flags: the change takes effect at once; the edit field keeps its plain frame.
constexpr int32_t SF_NOW = 1, SF_PLAIN = 4;
// The dialog's hooks; CH_EMPTY a hook that does nothing.
enum SettingHook : int32_t {
    CH_NONE, CH_EMPTY, CH_AUTOCOMPLETE, CH_AUTODPI, CH_AUTOPW, CH_DIRLISTS, CH_DMX, CH_DOTNET, CH_INIFILE,
    CH_INITFULLSCRIPT, CH_KEYBOARDLAYOUT, CH_LOGFILE, CH_PRINTING, CH_RESPONSEBUTTONS, CH_SESSIONFILE,
    CH_SINGLETRACE, CH_VALUETIPS, CH_VENTROMODE,
};

// One row.  minimum is the smallest size in KB for the size settings; value
// is a number, or for the text kinds the dialog's own copy of the text;
// changed marks a row to read back and store; dependents counts the rows
// right after this one that are enabled while its check box is checked.
struct SettingRow {
    int32_t id;
    const char16_t* name;   // registry value name, "\" between subkeys; null for a control alone
    int32_t kind, minimum, maximum, deflt, changed;
    int64_t value;
    int32_t flags;
    int32_t hook;
    int32_t dependents;
};

// The first row for a dialog control, to read and update in place; null
// when no row has that id.
SettingRow* settingrow(int32_t id);
// The number of rows, and row i of them in table order (i below the count).
UW settingrowcount();
SettingRow* settingrowat(UW i);
// The integer setting of the row with that control id (the usual lookup), its
// default when unset, empty or out of range; -1 when no row has that id.
int32_t cfg_int(int32_t id);
