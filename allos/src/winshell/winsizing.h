// Window state of GUI object windows as it changes: why a window is about
// to move (its pending change code, which Configure carries), the codes of
// MDI activation, restoring, laying children out on a new size, the record
// following the window, Configure offered before a move, and the root
// window's place off the screen.
#pragma once

#include <windows.h>

#include <cstdint>

#include "guiobj/coords.h"

// Window property keys: the pending change code plus 1; the window is
// being placed by the layout code itself.
constexpr int32_t WP_SHOWSTATE = 48, WP_INLAYOUT = 42;

// Change codes: a sizing loop or the restore of an MDI child; an MDI
// child becoming maximised; a moving loop; MDI activation; none.
enum ChangeCode : int { CH_SIZING = 0, CH_MAXIMISING = 2, CH_MOVING = 3, CH_NONE = -1 };

// Store the pending change code of window (CH_NONE clears it): the one before.
int setshowstate(HWND window, int code);
// The pending change code of window (CH_NONE when there is none).
int showstate(HWND window);
// The codes of an MDI child newly active and of the one active before (either null).
void mdi_activationstates(HWND now, HWND before);

// The object the object system is changing itself (its window procedure
// leaves the record alone meanwhile), 0 when none; and the flag set while
// the program moves, sizes or changes the state of a window.
extern int32_t win_changing;
extern bool win_programgeometry;
// The object the user is sizing (1 while a change of state runs), 0 when none.
extern int32_t win_sizingloop;

// Object n's minimised and maximised bits for its window minimised (state
// 1), maximised (2) or neither (0).
void win_recordstate(int32_t n, int state);
// Object n's window changed size (a WM_SIZE of type): its state bits
// follow, its children are laid out for the new client area: whether the
// object still exists.
bool onsize(int32_t n, WPARAM type);
// Record object n's window's place as its Posn and Size.
void gui_recalcgeom(int32_t n);
// Object n's rectangle in pixels and the area its numbers are measured
// against, from its window.
void objplace(int32_t n, PixRect* r, PixRect* ref);
// Restore object n's window from minimised or maximised: the code before.
int restorewindow(int32_t n);
// Whether Configure is not offered to object n now.
bool configuresuppressed(int32_t n);
// Send a message to object n's window with its events blocked meanwhile.
LRESULT sendguarded(int32_t n, UINT msg, WPARAM wp, LPARAM lp);
// The splitter's messages received by object n's window: the answer, or -1.
LRESULT splittermessage(int32_t n, HWND window, UINT msg, WPARAM wp, LPARAM lp);
// Park the root window off the screen (the only move it allows).
void parkrootwindow(HWND root);
extern bool rootmoving;
