// The window procedure of forms and containers (Form, SubForm, Group, the
// MDI client and the bars drawn on them): their messages become events of
// their objects, the records follow the windows, and the rest goes to the
// default processing of the kind of window.
#pragma once

#include <windows.h>

#include <cstdint>

// Private messages that the program's windows answer.
enum PrivateMessage : UINT {
    PM_WAKE = 1280,          // posted to the root window: an event loop waiting wakes
    PM_DEFAULTBUTTON = 1024, // the form's default Button
    PM_SETGEOMETRY = 2025,   // the record's geometry changed (lParam the new rectangle, or null)
    PM_SETSTATE = 2135,      // the window state becomes wParam
    PM_SETFOCUS = 2145,      // take the focus
    PM_MOVECURSOR = 2159,    // the cursor to the client point lParam
    PM_BACKGROUND = 2165,    // paint the background into dc wParam over rectangle lParam
    PM_COLOURS = 2166,       // the object's colours changed
    PM_OBJECT = 2178,        // the window's object
    PM_MDIMENU = 2185,       // the MDI client's menu wParam, window menu lParam
    PM_POINTOK = 2191,       // whether the two int32 at lParam are not negative
    PM_FRAME = 2198,         // window wParam's frame changed
    PM_OWNAREA = 2227,       // whether the window computes its own client area
    PM_CONTEXTMENU = 2241,   // the window's own context menu at screen point lParam (wParam the window)
    PM_FRAMECONTEXTMENU = 2242,   // the same for its frame
    PM_DOCKMOVE = 3125,      // a docking move (lParam its record)
    PM_SHOW = 5120,          // Visible set (wParam: the 16-bit flags, when given)
    PM_MENUBAR = 5129,       // the menu bar lParam (0: the object's)
    PM_SAVEPLACEMENT = 5173, // keep the window's placement in its object
    PM_PLACEMENT = 5174,     // the saved placement into the docking record lParam
    PM_GETTEXT = 5187,       // the window's text into buffer lParam of wParam units
};

// The form procedure; base, when given, is the standard class's procedure
// that default processing goes to.
LRESULT formproc(HWND w, UINT m, WPARAM wp, LPARAM lp, WNDPROC base);
// Put the form procedure in front of an MDI client's own.
void mdiclient_subclass(HWND client);
// The message registered under "QuorelCustomMessage1".
extern UINT wm_custom1;
// Object n's saved placement into the docking record lp (PM_PLACEMENT):
// 1 when it had one.
LRESULT placementinto(int32_t n, LPARAM lp);
// The private messages every GUI object window n answers alike; -1 for the others.
LRESULT commonprivate(int32_t n, HWND w, UINT m, WPARAM wp, LPARAM lp);
// What every GUI object window procedure does first: bind the window at
// WM_NCCREATE and release it at WM_NCDESTROY (OBJ_GONE: the caller gives the
// message its default processing), post the custom message's event and hand
// the user's input on (OBJ_DONE: *res is the answer).  *n is the window's object.
enum : int { OBJ_GOON, OBJ_DONE, OBJ_GONE };
int objwindow_first(HWND w, UINT m, WPARAM wp, LPARAM lp, int32_t* n, LRESULT* res);
// Post the custom message's event (its wParam and lParam) for object n and wake a waiting loop.
void custommessage(int32_t n, WPARAM wp, LPARAM lp);
