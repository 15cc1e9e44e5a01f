// The one warning that the active keyboard layout cannot type APL.
#pragma once

// What the warning says.
extern const char16_t KBD_WARNTEXT[];
// The layout probed again; whether the warning is to be shown: not when
// the user asked for none (IgnoreKeyboardWarning), has character keys of
// their own, boxes are suppressed, the remote IDE is attached, or the
// layout can type the iota after all.
bool kbd_warnwanted();
