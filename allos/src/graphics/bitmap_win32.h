// The Bitmap object on the Windows side: its creation routine, the
// rebuild of its image after its arrays change, I-beam 2032, FileRead and
// FileWrite, installed into the object system's hooks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"
#include "graphics/picture.h"

void bitmap_install();
// After drawing on Bitmap n has finished: its image read back from the GDI
// bitmap it was drawn on (at 32 bits when the image had 32, else 24).
void bitmapsetfromhbitmap(HDC dc, int32_t n, HBITMAP bm);
// A wide name as UTF-8 for the portable readers and writers, into out of
// cap bytes: false when it does not fit.
bool utf8name(const wchar_t* w, char* out, size_t cap);
// Free Bitmap n's image (its destruction).
void bitmap_destroy(int32_t n);


// The screen path: a Bitmap's image into r on dc in the picture style of
// flags (picture.h), its MaskCol cell (kind byte 0: unset; 1 RGB; 2 none;
// negative: a system colour; then red, green, blue) transparent when set.  Non-zero when drawn.
int drawdibstyledmasked(HDC dc, const RECT* r, DibBlock b, int flags, HBRUSH brush, const uint8_t maskcol[4]);
// The printer path, through drawdib: normal and scale stretch onto r.
int drawdibstyled(HDC dc, const RECT* r, DibBlock b, int flags, bool to24);
