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

// Show or hide object n's window when it does not show what its Visible
// bit says (the settle of each queued object).
void win_syncvisible(int32_t n);
// The focus window that the event loop keeps for the APL thread running now,
// to be given back after a settle; a destroyed object's window is forgotten.
void win_savefocus(HWND w);
void win_forgetfocus(HWND w);
// Give the focus back to the saved window when it belongs to the thread
// running now, still exists, is shown and has not the focus: whether it
// moved.  The saved window is forgotten unless it is another thread's.
bool win_restorefocus();
// The end of a settle: the focus given back (restore set); when it was
// not, the focus window's form brought to the top unless it is minimised,
// a drop-down list is open, or the windows are themed (the first settle
// with themes on opens the "WINDOW" theme data, and from then on no settle
// changes the order of the windows).
void win_settled(int restore);
// The theme calls the settle makes, bound from uxtheme.dll at the first
// settle that needs them (null where there are none); tests put their own
// in place.  The theme data once opened is kept until the theme changes.
struct ThemeCalls {
    BOOL(WINAPI* themed)();
    HANDLE(WINAPI* open)(HWND, LPCWSTR);
    HRESULT(WINAPI* close)(HANDLE);
};
extern ThemeCalls win_themecalls;
// The "WINDOW" entry of the theme cache (controls/themes_win32).
extern HANDLE win_windowtheme;
// Bind the theme calls not yet in place, once.
void win_bindtheme();
// Install the focus services of the event loop.
void winstate_install();
