// The keyboard, pointer and caret of the character windows (session,
// editor, tracer, SM window): the key filter every key message passes
// first, the Pause key, the delayed lookup of the name under the cursor,
// the input method's composition window, the scroll bars, links under the
// pointer, the context menu and the caret helpers.
#pragma once

#include <windows.h>

#include <cstdint>

// Private messages: complete the queued key; the scroll bars to be brought
// up to date; an interrupt's wake-up of the session window.
constexpr UINT WM_COMPLETEKEY = 2266;

// The filter: non-zero when the message was used up (the window procedure
// then returns 0 without default processing).
int sesskeyfilter(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// The one-shot marker that makes the next typed character replace the one
// before it (a destructive backspace queued first).
constexpr int32_t WP_BACKSPACEMARK = 93;

// The modifier-state word: bit 0 Shift, 1 Ctrl, 2 Alt down, bit 3 Caps
// Lock, 4 Num Lock, 5 Scroll Lock on.
extern uint32_t modifierstate;
void readshiftstate();
// The key-down path of a character window for key vk that the filter left.
void keydownmods(UINT vk);

// The Pause key of the session window: toggles the pause; entering it runs
// a nested message loop until the pause ends.
void pausetoggle();

// start 1 restarts the name-lookup timer, 0 stops it.  The enable word:
// -1 not yet decided, 0 off, 1 on.
void namedelay(int start);
extern int namedelayenabled;
// The name lookup itself, when the timer has gone off (null: none yet).
extern void (*cursornamelookup)(HWND focus);

// The composition window at the caret, with the APL font (imeplace) or
// without (imemove).
void imeplace(HWND w);
void imemove(HWND w);

// The scroll-bar message of a character window: wp as the message gives it
// (the code in its low word); scroll the window owner's routine (mode 0 by
// lines, 1 by pages, 2 to an end, 3 to a position) answers what moved.  0.
using CharScrollFn = int (*)(HWND w, int mode, int amount);
// The 32-bit thumb position: of the container's bar when the window's
// parent holds it, else of the window's own, else the message's 16 bits.
int thumbposition(HWND w, WPARAM wp, bool vertical);
int sessionscroll(HWND w, WPARAM wp, CharScrollFn scroll, bool vertical);
// Scroll the text area by h columns (a horizontal move) or repaint it for
// a vertical one, and repaint the columns uncovered.
void scrollcolumns(HWND w, int h, int v);

// The link under the pointer: the editor's finder of a link at a text cell
// (its first and last column and its text; false for none), and the hover.
extern bool (*linkatcell)(HWND w, int32_t col, int32_t row, int32_t* first, int32_t* last, char32_t* text,
                          size_t cap, size_t* n);
void urlhover(HWND w, POINT at);
// The tracker's routines of a link rectangle: underline it, erase it (and
// forget the link), open it on Ctrl with the left button, forget it.
void urldraw(HWND w, const RECT* r);
void urlerase(HWND w, const RECT* r);
void urlclick(HWND w, const RECT* r);
void urlclear(HWND w, const RECT* r);
// Whether a link rectangle is tracked now, and which.
bool urltracking(RECT* r);

// The context menu of a character window: 1 when the current object's popup
// menu was shown (its choice sent to owner as WM_COMMAND).
int previewpopup(HWND owner, HWND w);
// The popup menu of the current GUI object (null: none).
extern HMENU (*currentpopup)();

// The caret of the session window shown before a line is read.
void sessioncaretshow();
// An empty selection collapses to the caret's text position.
void caretselection(HWND w);

// Mouse presses at client point (x, y): the third of three clicks selects
// the line, else a selection starts; a right press without a selection
// starts one and shows the context menu unless it left a non-empty one.
void triplepress(HWND w, int x, int y);
void rightpress(HWND w, int x, int y);
