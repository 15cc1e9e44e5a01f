// The development windows' frame behaviour: a window given it restores and
// saves its place, has "Always on &Top" with a remembered state and takes
// its titles through its caption template; the active one takes the
// message loop's keyboard navigation.  Also the pop-up menus by name.
#pragma once

#include <windows.h>

#include <cstdint>

// Give window the frame (name null: unnamed) with the frame flags and the
// session-menu command that shows it.  Nothing under the no-pop-ups flag or
// when the window already has a frame.
void dlg_subclass(HWND window, const wchar_t* name, uint32_t flags, int32_t command);
// Whether window has a frame.
bool dlg_hasframe(HWND window);
// Where the frame writes its settings (the settings store); tests may replace it.
extern bool (*frame_store)(const char16_t* path, const char16_t* text);

// Track the first submenu of the named menu (the resource library's, else the
// program's) at the screen point, the right button allowed; the chosen
// command reaches window as a command message.  Non-zero when shown, 0 when
// tracking failed, -1 when neither module has the menu.
int showpopup(HWND window, const wchar_t* name, int x, int y);
// The same, the chosen command returned instead: 0 when none was chosen;
// defitem (when not 0) is shown as the default item.
int showpopup_cmd(HWND window, const wchar_t* name, int x, int y, int defitem = 0);
// The message loop's keyboard targets: the active framed dialog and the
// active framed property sheet; null while none is active.
extern HWND framedialog, framesheet;
// A key message of the active sheet or dialog: true when it took it (moved
// the focus, pressed a button), and then it is neither translated nor
// dispatched again.
bool frame_dialogmessage(MSG* m);
