// The Bitmap object on the Windows side: its creation routine, the
// rebuild of its image after its arrays change, I-beam 2032, FileRead and
// FileWrite, installed into the object system's hooks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

void bitmap_install();
// After drawing on Bitmap n has finished: its image read back from the GDI
// bitmap it was drawn on (at 32 bits when the image had 32, else 24).
void bitmapsetfromhbitmap(HDC dc, int32_t n, HBITMAP bm);
// A wide name as UTF-8 for the portable readers and writers, into out of
// cap bytes: false when it does not fit.
bool utf8name(const wchar_t* w, char* out, size_t cap);
// Free Bitmap n's image (its destruction).
void bitmap_destroy(int32_t n);


// Picture styles of drawing an image into a rectangle: the low 4 bits
// normal, tile, scale or centre; PS_NOTHING draws nothing and reports
// success; PS_FILL fills with the brush first where the style says.
enum PictureStyle : int { PS_NORMAL = 0, PS_TILE = 1, PS_SCALE = 2, PS_CENTRE = 3, PS_NOTHING = 0x40, PS_FILL = 0x80 };
// The screen path: a Bitmap's image into r on dc, its MaskCol cell (kind
// byte 0: unset; 1 RGB; negative: a system colour; then red, green, blue)
// transparent when set.  Non-zero when drawn.
int drawdibstyledmasked(HDC dc, const RECT* r, DibBlock b, int flags, HBRUSH brush, const uint8_t maskcol[4]);
// The printer path, through drawdib: normal and scale stretch onto r.
int drawdibstyled(HDC dc, const RECT* r, DibBlock b, int flags, bool to24);
