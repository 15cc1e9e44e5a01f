// Painting helpers that the window procedures of GUI objects share: the
// colours of controls, invalidation that keeps a pending background erase,
// the client rectangle last recorded, the shared menu font, and the short
// list of deferred frees that keeps brushes handed to Windows alive.
#pragma once

#include <windows.h>

#include <cstdint>

// Window property keys: a background erase is outstanding; the client
// rectangle's left, right, top and bottom as last recorded.
constexpr int32_t WP_ERASE = 47, WP_CLIENTLEFT = 59, WP_CLIENTRIGHT = 60, WP_CLIENTTOP = 61, WP_CLIENTBOTTOM = 62;
// Sent to an object's window when the system colours changed.
constexpr UINT PM_SYSCOLORS = 2175;
// Broadcast when the shared menu font changes (lParam the new font).
constexpr UINT PM_MENUFONT = 2213;

// Free a GDI object once 20 later ones have been deferred (null: nothing).
void deferfree(HGDIOBJ handle);
// Free every deferred handle, newest first.
void deferfree_flush();
// How many handles wait (tests).
int deferfree_count();

// Invalidate rect (null: all) of window; an erase asked for is kept until
// the window paints, so a later invalidation without one still erases.
void invalidatewin(HWND window, const RECT* rect, bool erase);
// A new region holding the window's update region (the caller deletes it), or null.
HRGN getupdatergn(HWND window);
// Select brush into dc with its origin at the top left; the brush before.
HBRUSH selectbrush(HDC dc, HBRUSH brush);

// Record object n's client rectangle (a minimised Form's from its window
// rectangle; a control's is its place in its parent); an empty one is not kept.
void saveclientrect(int32_t n);
// The client rectangle last recorded for window w: false when none.
bool savedclientrect(HWND w, RECT* out);
// Forget it.
void forgetclientrect(HWND w);
// Whether a size change must repaint object n's window whole.
bool needsfullredraw(int32_t n);

// The colour of a colour cell: 1 an RGB, negative a system colour; false
// for the default (0) and None (2).
bool cellcolour(const uint8_t* cell, COLORREF* c);
// Object n's background as a new solid brush (null: the default colour,
// which the system draws); its foreground colour, or dflt.
HBRUSH objbrush(int32_t n);
COLORREF objforeground(int32_t n, COLORREF dflt);
// Paint object n's background over box of dc: its Picture on its BCol, the
// face colour of buttons by default, no colour for None.
void paintobjback(int32_t n, HDC dc, const RECT& box);
// The brush that answers a WM_CTLCOLOR* message (msg) of control window
// ctl to the window of object n, its text colour set in dc; -1 (as a
// result) for the default processing.
LRESULT ctlcolor(int32_t n, HWND window, UINT msg, HDC dc, HWND ctl);

// The shared font of owner-drawn menus, made again from the system's menu
// font when that changed (then broadcast to the program's windows).
void menufont_update();
HFONT menufont();
void menufont_free();
// After window w painted: the borders its visible child windows draw
// around themselves on it (bars, SubForms and Groups draw their own).
void paintchildborders(HWND w);
// The border object n's visible window draws around itself on its parent.
void drawownborder(int32_t n, HWND w);
// The border object n's window w draws on its parent goes with its old
// place and comes with its new one: its strip is invalidated when message
// m moves, sizes, shows, hides or destroys w.
void borderstrip_follow(int32_t n, HWND w, UINT m, LPARAM lp);
// Tell object n's window and every window inside it that the system colours changed.
void syscolorbroadcast(int32_t n);
