// ToolControl windows on the tool-bar control and their ToolButtons:
// buttons made, changed and taken away, Radio groups, the bar fitted to its
// buttons, the default action of a button, child windows over placeholder
// buttons, and the drop-down menus of buttons and of menu bars on tool bars
// with the keyboard moving between them.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

// Private messages of the tool bars: open the drop-down menu of button wParam.
constexpr UINT PM_TOOLDROP = 1224;
// A screen point (lParam, by value): 1 when it is on no button, else -1.
constexpr UINT PM_TOOLDRAGPOINT = 5170;
// Clear the pending drag: 1.
constexpr UINT PM_TOOLDRAGDONE = 5189;

// The window procedure of a ToolControl, over the tool-bar control's own base.
LRESULT toolcontrol_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);

// The live part of ToolButton n on a changed property (State, Active,
// Visible, Caption, Style), and of ToolControl n on a changed switch.
void toolbutton_apply(int32_t n, int prop);
void toolcontrol_apply(int32_t n, int prop);
// Take ToolButton n's button off its bar: whether n is a ToolButton.
bool toolbutton_destroy(int32_t n);
// Whether ToolButton n may take the keyboard focus: only on a bar whose
// ButtonsAcceptFocus is set, and there an enabled, shown button that is no
// separator (one the bar cannot report counts as focusable).
bool toolbutton_canfocus(int32_t n);
// The focus to ToolButton n: its button hot, its bar focused; whether the bar took it.
bool toolbar_focusbutton(int32_t n);
// The ToolButton of bar's hot button, 0 when none is hot.
int32_t toolbar_hotobject(HWND bar);
// ToolButton n shows its Picture in the system colours of now (after a
// change of them too): nothing without one.
void toolbutton_setpicture(int32_t n);
// ToolButton n shows picture object p (a Bitmap or an Icon; anything else
// changes nothing): a copy of its image with the stock button greys, white
// and black in the system colours added to the bar's images, the button put
// in again at its place showing it.  Whether the button shows it.
bool toolbutton_showpicture(int32_t n, int32_t p);

// A TBN_DROPDOWN from a tool bar: the Popup of its ToolButton dropped down
// under it (the notification's default answer).
LRESULT toolbar_ondropdown(const NMHDR* h);
// A key for menu-bar tool bar bar: a letter opens the menu whose mnemonic
// it is; 0 (the menu key alone) moves the keyboard onto the bar, or back
// off it.  Whether the bar took it.
bool menubar_key(HWND bar, wchar_t key);
// The key offered to the menu-bar tool bars inside object n in turn: whether one took it.
bool menubar_keyeach(int32_t n, wchar_t key);
// The mnemonic underlines of the menu-bar tool bars inside object n shown
// or hidden (unless the system always shows them).
void toolbar_showprefixeach(int32_t n, bool show);
// Child window c of a ToolControl has a new size: its placeholder takes
// its width, the children are placed over their placeholders again and the
// bar fitted.  Nothing for a window on anything else.
void toolbar_childresized(HWND c);
// Bar's height (a vertical bar's width) becomes extent: a bar that follows
// its parent's far edge and not the near one keeps its far side where it is.
void bar_refit(HWND bar, int32_t extent, bool vertical);
// Menu-bar tool bar w shows its menu again after a change of it: whether w
// is one.
bool menubar_refill(HWND w);

// A tool bar without an object showing menu as its buttons, made as child
// -2 of parent (an earlier one replaced): the bar.
HWND menubar_create(HMENU menu, HWND parent);
// Menu as the buttons of tool bar bar, whose window sub is subclassed as a
// menu bar unless it is already: bar, null when either handle is null.
HWND menubar_fill(HMENU menu, HWND bar, HWND sub);
// The button of bar after (step 1) or before (step -1) start whose menu may
// drop down: enabled, shown and with a menu that has items; -1 for none.
int toolbar_nextmenubutton(HWND bar, int start, int step);
// Show menu under button index of bar until it closes: 0 when there is no
// menu or the button is disabled.
int toolbar_dropmenu(HWND bar, int index, HMENU menu);
// The index of the button whose menu is open, -1 for none.
int toolbar_dropping();

// Install the ToolButton's creation routine.
void toolbar_install();
