// Configuration values, looked up by name.
//
// Sources, tried in this order, each switched on by a bit of the mask; the first
// that has a value wins, an empty value included:
//   1  command-line items NAME=value (name matched without regard to case)
//   2  the environment (skipped while option-word bit 23 is set)
//   4  the special keys QUOREL and INIFILE and the per-user settings file
//   8  the machine-wide settings file
//   16 the built-in defaults, matched exactly on the name as given
// Command line and environment are tried with the name as given and then with
// the normalised name (upper case, "\" as "_").
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SET_CMDLINE = 1;
constexpr int SET_ENV = 2;
constexpr int SET_SPECIAL = 4;
constexpr int SET_MACHINE = 8;
constexpr int SET_DEFAULTS = 16;
constexpr int SET_USUAL = 23;   // all but the machine-wide file

// One row of the defaults table; the table ends with a row whose name is null.
struct SettingDefault {
    const char16_t* name;
    const char16_t* value;
    uint32_t used;   // set when the row's value is handed out
};
extern SettingDefault SettingDefaults[];

// The value text or null.  A value from the environment, the special keys or
// the settings files lives in a static buffer until the next lookup.
const char16_t* get_setting(const char16_t* name, int mask);

// The name upper-cased with "\" as "_" (in a static buffer), or name itself
// when that changes nothing or the name has 255 characters or more.
const char16_t* setting_normname(const char16_t* name);

// The text after "=" of the first command-line setting NAME=value whose NAME
// is name without regard to case, or null.
const char16_t* setting_cmdline(const char16_t* name);

// The usual lookup read as a decimal number; def when absent or empty.
int64_t setting_int(const char16_t* name, int64_t def);

// The usual lookup with an 8-bit name; the value as native text in a static
// buffer, or null.
const char* setting_a(const char* name);

// Copy the value (mask as given) into buf of count units; def instead when the
// value is absent or does not fit.  The value's length + 1, or 0 when absent.
size_t setting_buf(const char16_t* name, const char16_t* def, char16_t* buf, size_t count, int mask);

// LOG_FILE as 4-byte characters in a static buffer, or null; LIMIT ERROR when
// it has 1024 characters or more.
const char32_t* setting_logfile();
