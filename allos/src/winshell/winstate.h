// The state of live windows that ⎕WS sets: shown or hidden (Visible),
// enabled or not (Active), restored, minimised, maximised or checked
// (State).
#pragma once

#include <windows.h>

#include <cstdint>

// Show or hide object n's window w by its Visible bit: a Form or SubForm in
// its State (normal, minimised, maximised; an MDI child through its client).
void win_setvisible(int32_t n, HWND w);
// Put w into object n's State: a shown Form or SubForm restored,
// minimised (activated only when the focus is inside it) or maximised; a
// check or radio Button checked or not.
void win_setstate(int32_t n, HWND w);
// Enable or disable w by object n's Active bit.
void win_setactive(int32_t n, HWND w);
