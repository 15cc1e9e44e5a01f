// Tab sets on their windows.  A TabControl is the common tab control: its
// TabButtons are its tab items (each carrying the button's control
// identifier), its SubForm pages are laid out in its page area and the one
// of the selected tab is shown.  A TabBar is the program's own window: its
// TabBtns are outlines it draws, each with a hit region, the selected one
// on top of its neighbours; a click or a step of the keyboard selects one
// through a WM_COMMAND of its identifier, whose Select brings its page to
// the top.
#pragma once

#include <windows.h>

#include <cstdint>

// The procedure of a TabControl's window over the controls' own (base the
// common control's).
LRESULT tabcontrol_proc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);
// A TabControl's window just made takes its TabSize and extended style.
void tabcontrol_created(int32_t n, HWND w);
// Switch prop of TabControl n just kept with its style pairs: its window
// takes the styles; whether n is a TabControl and prop one of its switches.
bool tabcontrol_applystyle(int32_t n, int prop);
// TabControl n's pages laid out in its page area.
void tabcontrol_layout(int32_t n);
// Whether SubForm n is a TabControl's page whose tab is not the selected one.
bool tabcontrol_pagehidden(int32_t n);
// The TabButton of item id when tooltip is a TabControl's (0 otherwise):
// its tips name their tabs by index, not by identifier.
int32_t tabcontrol_tipbutton(HWND tooltip, UINT_PTR id);
// The index of TabButton b's item in its control (-1 for none).
int tabcontrol_itemof(HWND control, int32_t b);

// Object n's live part when it is a tab, gone with it: whether it was one.
bool tabs_destroy(int32_t n);
// Tab n follows property prop just stored (Visible, Caption, ImageIndex,
// State of a TabButton): whether n is a tab.
bool tabs_follow(int32_t n, int prop);
// The default processing of tab n's Select: it becomes its set's selected
// tab and its page comes to the top with the focus.  Nothing for other objects.
void tab_selected(int32_t n);

// SubForm sf has received the focus: its TabBtn becomes the selected one,
// scrolled into view.
void tab_activate(int32_t sf);
// A left button press on TabBar bar at the client point (x low, y high 16
// bits): the tab under it is sent, the selected one winning where it covers
// its neighbours.
void tabbar_click(int32_t bar, LPARAM point);
// The next tab (forward) or the one before from tab that may be selected
// is sent, wrapping round; nothing when tab may not be left or no other may
// be chosen.
void tabbar_nexttab(int32_t tab, bool forward);
// Whether tab and its set are active and its page (if any) is.
bool tab_isactive(int32_t tab);
// The TabBtns of TabBar bar drawn on its window, the selected one last.
void tabbar_paint(int32_t bar, HDC dc);
// The strip that joins the selected TabBtn to its page n, painted on n's
// whole-window device context dc over the frame: whether there was one.
bool subform_tabstrip(HDC dc, int32_t n);
// TabBtn n's rectangle on its TabBar in pixels (empty when it has none).
RECT tabbtn_rect(int32_t n);
// The TabBtns of TabBar bar moved by dx, dy with their hit regions.
void tabbar_shifttabs(int32_t bar, int dx, int dy);
// The union of TabBar bar's TabBtn rectangles into out: false when it has none.
bool tabbar_tabsbounds(int32_t bar, RECT* out);

// Install the tab sets' creation routines and services.
void tabs_install();
