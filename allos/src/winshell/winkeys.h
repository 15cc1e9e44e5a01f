// Key characters, the key-message filter and small window helpers.
#pragma once

#include <windows.h>

#include <cstdint>

// Set while the program itself moves and sizes windows: typed keys are not taken.
extern bool geometryflag;
// QuorelHighAccessibility (read once): dead keys stay with Windows.
bool highaccessibility();
void highaccessibilityreset();

// A key as ToUnicode translates it into buf (cap units): its count, negative
// for a dead key kept pending (only with high accessibility on; otherwise the
// dead key is taken out of Windows' keyboard state and its character given).
int keytounicode(HWND window, UINT vk, UINT scan, const BYTE* state, wchar_t* buf, int cap);
// The key's first character into *out: with high accessibility the
// character (0 when none), otherwise the translation's count.
int keychar(HWND window, UINT vk, wchar_t* out);
// Queue a typed character (WM_CHAR only) as a literal character.
void pushwmchar(UINT msg, wchar_t c);
// The key-message filter of the program's windows: true when the message was
// taken (*result set).  Keys go to the KeyPress of the window's object.
bool keymessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result);

// The sizing-frame code (10 to 17) of a screen point on window's frame, 0 elsewhere.
int framehittest(HWND window, LPARAM point);
// Edge flags of a border code (visual styles: whether themes are on).
int edgestyle(int code, bool styles);
// Relation of b to a: 6 the same, 1 b a child of a, 2 b a's parent, 5 the same
// parent, 3 a an ancestor of b, 4 b an ancestor of a, 0 unrelated or not windows.
int win_relation(HWND a, HWND b);
