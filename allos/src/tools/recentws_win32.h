// The recent workspaces as items of the session's File menu, and what
// choosing one does.
#pragma once

#include <windows.h>

#include <cstdint>

// The separator before the items; the items are SFC_RECENTFIRST + entry.
constexpr UINT RECENTWS_SEPARATOR = 62489;
// Names handed to the load: at most this many characters, then a 0.
constexpr unsigned RECENTWS_OPENMAX = 259;

// When the list has entries and menu holds [WSLoad]: the items added before
// are taken away, then a separator and one item per entry (texts of
// recentws_text) are appended, and the menu is remembered until
// recentws_unmenu.
void recentws_menu(HMENU menu);
// Remove the separator and every item after it from the remembered menu, and
// forget it.
void recentws_unmenu();
// The item of command (SFC_RECENTFIRST + entry) chosen: the entry's load
// posted to the session form, [WSXLoad] while Shift is held, else [WSLoad];
// nothing for an entry without a name.
void recentws_open(int32_t command);
