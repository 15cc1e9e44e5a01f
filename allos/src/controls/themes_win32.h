// Visual styles: the application manifest's activation context switched on
// at start-up, one cached theme handle per theme class, and the themed
// drawing of push buttons, check boxes, radio buttons, the combo box's
// drop-down button, header cells and the edit border.  Every drawing
// routine that answers an int answers 0 when themes are not in use, and the
// caller then draws without them.
#pragma once

#include <windows.h>

#include <cstdint>

// 1 when the manifest's activation context was made and activated at
// start-up: no theme is ever opened while it is 0.
extern int32_t visualstyles;

enum ThemeClass : int { TH_BUTTON, TH_COMBO, TH_EDIT, TH_HEADER, TH_WINDOW, TH_SPIN, TH_STATUS, NTHEMECLASSES };

// At start-up, unless the setting XPLookAndFeel is 0: the activation
// context, the flag, and the common controls it chooses loaded.
void visualstyles_init();
// Make and activate the context of resource "MANIFEST": 0, else the
// system's error code.  It stays active for the life of the process.
DWORD actctx_activate();
// Close every cached theme and the header edge pen (on WM_THEMECHANGED):
// the next drawing opens them afresh.
void themes_close();
// The cached theme of a class, opened on w at the first need: null while
// themes are off or the class has none.
HANDLE theme_get(HWND w, int cls);
HANDLE theme_button(HWND w);
// The window side's themed services: the header style switch.
void themes_install();

// One line centred both ways in transparent mode, in font or else the
// theme's font for the state (else the default GUI font).
void themefonttext(HANDLE theme, HDC dc, int state, const wchar_t* text, HFONT font, int length, RECT* r);
int themepushbutton(HWND w, HDC dc, int state, const RECT* r, const wchar_t* text, HFONT font, bool parentback);
int themebutton_draw(HWND w, HDC dc, const RECT* r, bool pressed, bool hot, const wchar_t* text, HFONT font,
                     bool parentback);
int themecheckbox_draw(HWND w, HDC dc, const RECT* r, bool checked, bool hot, const wchar_t* text, int align,
                       bool focus, bool parentback);
int themeradio_draw(HWND w, HDC dc, const RECT* r, bool checked, bool hot, const wchar_t* text, int align, bool focus,
                    bool parentback);
int themecombobutton_draw(HWND w, HDC dc, const RECT* r, bool enabled, bool hot);
// A colour of the header theme into out (white first): whether it has it.
int themeheadercolor(HWND w, COLORREF* out, int prop);
// The header edge pen: one pixel in the header theme's edge fill colour,
// white without one; cached.
HPEN themeheaderpen(HWND w);
int themeheaderitem_draw(HWND w, HDC dc, const RECT* r, bool pressed, bool hot);
int themeheadertext_draw(HWND w, HDC dc, const RECT* r, UINT format, const wchar_t* text, int length);
// These two answer 1 even when nothing could be drawn.
int themeheader_draw(HWND w, HDC dc, const RECT* r, bool hot, bool pressed);
int themeeditborder_draw(HWND w, HDC dc, const RECT* r, bool hot, bool focused);
