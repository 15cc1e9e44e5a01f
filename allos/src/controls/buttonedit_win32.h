// The ButtonEdit's window procedure and the layout of its two children.
#pragma once

#include <windows.h>

#include <cstdint>

// The window procedure of the program's ButtonEdit class.
LRESULT CALLBACK buttonedit_wndproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
// ButtonEdit n's field and button placed in its client area.
void buttonedit_layout(int32_t n);
// Its button shows image ImageIndex (0 for a negative one) of its first
// ImageList; a tool bar takes its lists (normal, hot, disabled, pressed)
// first, then the layout and the image again.
void buttonedit_setimage(int32_t n);
void buttonedit_setimagelists(int32_t n);

// Whether window w draws with visual styles, which give the tool-bar form of
// the button from Windows 6.1 on (replaced by tests that show that form
// where the system has no styles).
extern bool (*buttonedit_themed)(HWND w);
// A tool-bar button's window style (0 without a button), and a new one set,
// answering the old; ButtonEdit n's button given the Style and Transparent
// it now has (a push button has neither).
uint32_t buttonedit_getbtnstyle(HWND w);
uint32_t buttonedit_setbtnstyle(HWND w, uint32_t style);
void buttonedit_applystyle(int32_t n);
// Stand-in for the development windows' flat border, which a ButtonEdit and
// a Spinner take: with visual styles the control loses its client edge and
// border (the themed border they would draw instead comes with the editor
// frame's windows); without them it keeps both.
void flatedge_standin(HWND w);

// Shared with the Spinner, whose children are alike: the height of a field in window w in object n's font (the letter X's
// height times 1.2, truncated);
// whether a message is a keyboard message, or one of the private key
// messages a typed key is handed back in after its KeyPress; whether it is
// a message the edit field answers for the window holding it (its text, the
// edit messages, the cue banner).
int32_t fieldheight(HWND w, int32_t n);
bool editmessage(UINT m);
bool iskeymsg(UINT m);
bool privatekeymessage(UINT m);
