// The Language Bar window: a docking pane of buttons, one per APL symbol,
// that types its symbol into the session or editor without taking the
// focus; its items in the registry under LanguageBar\Elements, reordered
// by dragging, with blanks inserted and items deleted from its menu.
#pragma once

#include <windows.h>

#include "tools/dock_win32.h"
#include "tools/langbar.h"

constexpr int32_t CMD_LANGUAGEBAR = 61529;
// The bar's window, null while there is none.
extern HWND langbarwindow;
// [LanguageBar]: the bar shown, or closed when it is open.
void langbar_toggle();
// The docking framework's creation of the "LanguageBar" pane.
HWND langbar_create(uint32_t key, const DockCreateParams* p);
// The bar's items in display order (null for none or no bar).
LangBarItem* langbar_items(HWND bar);
// The button at the client point of the bar, or null.
const LangBarItem* langbar_itemat(HWND bar, POINT p);
// What a click at the client point does: the keyboard button opens the
// keyboard settings, another types its display text.
void langbar_click(HWND bar, POINT p);
// The end of a drag of source onto target: the items moved and saved when
// that changes their order.  Whether they were.
bool langbar_drop(HWND bar, LangBarItem* source, LangBarItem* target);
// The context menu's commands on item (100 insert a blank, 101 delete,
// 105 the session font), without the question of a delete when ask is false.
void langbar_command(HWND bar, LangBarItem* item, UINT command, bool ask);
// What the keyboard button does (the configuration dialog's keyboard
// page); null does nothing.
extern void (*langbar_keyboard)(HWND bar);
