// The menus of GUI objects' windows: owner-drawn entries measured and
// drawn, mnemonics typed while a menu is open, the menu loop's messages
// (DropDown events, hints, moving past separators, the focus given back),
// popup menus shown by APL code, accelerators, and the system menu of a
// form trimmed to the border buttons and frame it has.
#pragma once

#include <windows.h>

#include <cstdint>

// The system menu of form n's window w loses what the form cannot do:
// minimise or maximise without those buttons, move unless Moveable, size
// unless Sizeable.
void trimsysmenu(HWND w, int32_t n);

// The size of an owner-drawn entry; always 1.
int menu_measure(HWND w, MEASUREITEMSTRUCT* item);
// An owner-drawn entry painted in its state.
void menuitem_draw(const DRAWITEMSTRUCT* item);
// The answer to WM_MENUCHAR for object n's window: character ch typed with
// the menu flags, while menu is open.
LRESULT menuchar(int32_t n, wchar_t ch, UINT flags, HMENU menu);
// WM_INITMENUPOPUP, WM_MENUSELECT and WM_ENTERIDLE of object n's window w.
void menumessage(int32_t n, HWND w, UINT msg, WPARAM wp, LPARAM lp);
// The entry just highlighted by the keyboard: a Separator is passed over
// in the direction the highlight moved, unless it ends its menu that way.
void menu_skipseparator(int32_t item);
// The window that owns the menu loop while it runs (null for none).
extern HWND menuloopwindow;
// The menu messages of object n's window w: true when msg was one (its
// answer in res).
bool winmenu_message(int32_t n, HWND w, UINT msg, WPARAM wp, LPARAM lp, LRESULT* res);
// Menu object n shown as a popup: where its Posn says, else at the cursor;
// the messages its choice left are handled.  The pump's state.
int popupmenu(int32_t n);
// A key with shift state (1 Shift, 2 Ctrl, 4 Alt; -1 the current one) that
// an object of window w's form has as its Accelerator selects that object:
// whether one did.
int accelkey(HWND w, UINT vk, int shift);
// The menus of MDI frame frame: the MenuBar of its MDI child child (0 for
// none) when it has one, else its own.
void mdiframe_setmenus(int32_t frame, int32_t child);
// MenuBar bar, just made, shown by its form: on an MDI child by the frame
// while the child is active, on an MDI frame through its client.
void menu_showbar(int32_t bar);
// MDI child child was activated: its frame shows its menus.
void menu_mdiactivated(int32_t child);
