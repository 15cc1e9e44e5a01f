// The Find and the Find / Replace dialog: one modeless dialog at a time over
// the current development window's search, and the helpers every search
// dialog shares for the find options and the histories.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tools/findopts.h"

// The open dialog (null while none) and the AutoMove box's state kept over
// closing.
extern HWND findreplace_dialog;
extern int findreplace_automovestate;
// The other dialog told when the shared options change (Find Objects).
extern HWND findobjects_dialog;
// The message every window re-reads the shared find options on.
constexpr UINT WM_FINDOPTIONS = 2262;

// Open the dialog: kind 0 Find, 1 Find / Replace; parent anchors it.  A
// Find request while one is open focuses it; a Replace request opens the
// Find / Replace dialog in its place.
void findreplace_open(HWND parent, int kind);
// Enable the controls for the current development window.
void findreplace_enable();
// With AutoMove checked, the dialog moves off the text the current
// development window found (its selection) when it covers it.
void findreplace_automove();
// The enable bits for the current development window.
int32_t findreplace_state();
// Where the dialog sends the keyboard commands: the current development
// window (tests record them instead).
extern void (*findreplace_key)(int32_t code);

// The window manager's Find and Replace keys, its refresh of the buttons
// and the drop's refresh come here.
void findreplace_install();

// The shared option boxes the dialog has, from the shared options.
void find_showopts(HWND dialog);
// Control id's checked state becomes bit of the shared options, every
// search dialog is told, and dialog shows them.
void find_setopt(HWND dialog, int id, int32_t bit);
// The options of the history entry chosen in combo id: they become the
// shared options' bits 0 to 5 and every dialog is told; -1 when none chosen.
int32_t find_pickhistory(HWND dialog, int id);
// The combo's list from the history, newest first, each entry's options
// as its item data; its edit text and selection kept.
void find_fillhistory(HWND combo, const FindHistory* history);
// Put the text at the front of the find (replace) history and refill combo
// (null: none).
void find_pushsearch(HWND combo, const wchar_t* text);
void find_pushreplace(HWND combo, const wchar_t* text);
// The text of 4100 becomes the search text and, when the dialog has 4104,
// that of 4104 the replace text; with remember both go into their
// histories.  Non-zero when the search text was refused.
int find_taketexts(HWND dialog, int remember);
// The control's text: n 4-byte characters (a pair above U+FFFF).
void find_settext(HWND control, const char32_t* text, size_t n);
