// Font handles of GUI objects: the font to draw an object's text with, the
// Font object's creation and changes, and the redrawing after a change.
#pragma once

#include <windows.h>

#include <cstdint>

#include "graphics/fonts.h"
#include "memory/pocket.h"

// The handle of the font in effect for object n (a named Font's, or the one
// made for a description of its own), or null when none is.  Not the
// caller's to delete.
HFONT fontobj_handle(int32_t n);
// Font object font's handle; null for an object that is no Font.
HFONT font_handle(int32_t font);
// The font to draw object n's text with: the font in effect, else none for a
// Printer, menus and the session (the device's own), else the stock GUI font.
HFONT objfont(int32_t n);
// The extent of the letter X in a font on a device: height in the high 16
// bits, width in the low 16.
DWORD charsizex(HDC dc, HFONT font);
// charsizex on window w's device in the font the window reports.
DWORD charsizewin(HWND w);
// The extent of a caption array (its rows joined by CR LF, cut to
// CAPTIONEXTENT_MAX characters) or, when it is empty or null, of dflt, in
// object n's font on window w's device: height in the high 16 bits, width
// in the low 16.
constexpr int CAPTIONEXTENT_MAX = 1024;
DWORD captionextent(HWND w, int32_t n, W* caption, const wchar_t* dflt);
// Set by the Printer's side: Printer n's device context, which its record
// keeps (null, as until printers come: fonts on a Printer are made and
// measured on the screen).
extern HDC (*fontprinterdc)(int32_t n);
// Whether window w is of one of this program's own window classes.
bool isownwindow(HWND w);
// Object n's window (or its place on its parent) redrawn in font.
void objrefresh(int32_t n, HFONT font);
// The Windows version: major in the high 16 bits, minor in the low 16.
extern uint32_t osversion;
void osversion_init();
// Font object n takes handle h (its old one deleted), its record and name
// read back from it, and the objects that draw in it are redrawn.
void font_takehandle(int32_t n, HFONT h);
// The FontDescription of the font handle h gives, its size in object n's
// coordinates; a new pocket.
W font_description(HFONT h, int32_t n);
// The record of a logical font as the system describes it: its height,
// weight, angle, character set and style bits (the face apart).
FontRecord fontrec_fromlogfont(const LOGFONTW& lf);
// Install the FontList and ChooseFont services (fontlist_win32).
void fontlist_install();
// Install the Font class's creation and the font services.
void fonts_install();
// Object n is going: a Font's handle is deleted (true for a Font).
bool fonts_destroy(int32_t n);
