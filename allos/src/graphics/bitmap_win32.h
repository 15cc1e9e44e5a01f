// The Bitmap object on the Windows side: its creation routine, the
// rebuild of its image after its arrays change, I-beam 2032, FileRead and
// FileWrite, installed into the object system's hooks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

void bitmap_install();
// Free Bitmap n's image (its destruction).
void bitmap_destroy(int32_t n);

// A block from the bytes of an image file of any format the image decoder
// reads (colours premultiplied by alpha with premultiply): null when they
// cannot be decoded.  It calls the decoder that the image-decoding library
// installs; until one is, nothing decodes.
DibBlock imagebytes_todib(const uint8_t* bytes, size_t n, bool premultiply);
extern DibBlock (*imagebytes_decoder)(const uint8_t* bytes, size_t n, bool premultiply);
