// Pictures on Windows: a Bitmap, Icon or Metafile drawn into a rectangle in
// its picture style, a window's Picture as its background, Buttons made
// owner-drawn when they have pictures; the icons of windows and a new
// cursor shown at once.
#pragma once

#include <windows.h>

#include <cstdint>

// Picture object p (a Bitmap, Icon or Metafile) into r on dc in style flags
// (the picture styles), brush (null: none) filling first where the style
// says; nothing in outline mode; a Bitmap through the printer path with
// printer.  1 when drawn, 0 when the object has no image.
int drawpicture(HDC dc, const RECT* r, int32_t p, int flags, HBRUSH brush, bool outline, bool printer);
// An icon into r in style flags, the brush (when given) filling r first.
int drawiconstyled(HDC dc, const RECT* r, HICON icon, int flags, HBRUSH brush);
// Play a metafile (null: nothing) scaled into the rectangle at x y of w by h.
void playmetafile(HDC dc, HMETAFILE mf, int x, int y, int w, int h);
// A device bitmap (the caller's to delete) of the Bitmap that object n's
// Picture names; null for none or another class.
HBITMAP objpicturebitmap(int32_t n);
// Object n's Picture as its background over box of dc, brush (its BCol;
// null for None) under it: false when it has none, and nothing was drawn.
bool paintpicture(int32_t n, HDC dc, const RECT& box, HBRUSH brush);
// Button n's owner-drawn mark and window style made to follow its values.
void button_setstyle(int32_t n);
// A click on Button n's window: an owner-drawn check box, toggle or radio
// button (which Windows leaves alone) is checked or unchecked as the
// standard one would be, and drawn again.
void ownerbutton_clicked(int32_t n);
// Object n's Picture or BtnPix was just set (or the object it names made):
// a Button restyled, the window repainted.
void picture_apply(int32_t n);
// Picture object p's image changed: every window that shows it as its
// Picture or in its BtnPix is repainted.
void picture_changed(int32_t p);
// The handle of Icon object icon (0: null).
HICON iconhandle(int32_t icon);
// Object n's Icon value applied: a window gets the big and small icons it
// names (null for none); the Root gives them to every window of the thread.
void setobjicons(int32_t n);
void seticons(HWND w, HICON big, HICON small);
// Object n's Cursor was just set: when the mouse rests over a window of the
// program, that window is asked for its cursor again, as a move would.
void setobjcursor(int32_t n);
