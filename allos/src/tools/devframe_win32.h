// The development windows' frame behaviour: a window given it restores and
// saves its place, has "Always on &Top" with a remembered state and takes
// its titles through its caption template; the active one takes the
// message loop's keyboard navigation.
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
// The message loop's keyboard targets: the active framed dialog and the
// active framed property sheet; null while none is active.
extern HWND framedialog, framesheet;
// A key message of the active sheet or dialog: true when it took it (moved
// the focus, pressed a button), and then it is neither translated nor
// dispatched again.
bool frame_dialogmessage(MSG* m);
