// Image files decoded by the system's GDI+ (PNG, JPEG, GIF, BMP, TIFF and
// the others it reads) into packed DIBs.  GDI+ starts with the program.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

// Start GDI+ and let image bytes of kinds not read here decode through it.
void gdiplus_install();
// The image of a file, or of bytes in memory, as a DIB: a 32-bit image with
// alpha as 32 bits (its colours premultiplied when asked: images drawn
// with per-pixel alpha), any other as 24 bits on opaque black; null when
// it cannot be decoded.
DibBlock gdipfiletodib(const wchar_t* name, bool premultiply);
DibBlock gdipbytestodib(const uint8_t* bytes, size_t n, bool premultiply);
