// The window of the character-mode screen manager (class QuorelSM): a
// top-level window "Quorel QuadSM" when ⎕SM is used directly, or the inner
// window of an SM object.  It paints the screen's cells, stays a whole
// number of cells in size, and turns clicks on fields, typed keys and its
// close button into the keys ⎕SR reads.
#pragma once

#include <windows.h>

#include "session/smwindow.h"

LRESULT CALLBACK smproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
// Create the top-level screen window, or repaint the screen's window.
void smwindowshow();
// The screen has gone: a child window is blackened by its SM object's
// window and stays, a top-level one is destroyed.
void smwindowclose();
// The screen's font: the regular caption font of the session's fonts (made
// with them when the session has not made them).
HFONT smfont();
// Paint the cells that rect touches into dc, in the font selected in it
// (the screen's).
void smpaint(HDC dc, const RECT& rect);
// A button going down or up over the window (its message, wParam, lParam).
void smbuttondown(HWND w, UINT m, WPARAM wp, LPARAM lp);
void smbuttonup(HWND w, UINT m, WPARAM wp, LPARAM lp);
// Size window so that its client area of client holds whole cells, its
// top-left corner kept.
void fitwindow(HWND w, SIZE client);
// The screen's window (top-level or inner), null for none.
HWND smwindow();
// ⎕SM is shown in the window from now on (the session's start calls it).
void smwindow_install();
