// Image bytes exchanged with APL: a Bitmap's image as PNG or GIF bytes (the
// methods MakePNG and MakeGIF, and TCPSendPicture on a TCPSocket), and
// image-file bytes back into a packed DIB (for 2032⌶ and images stored as
// raw data).  Bytes are a vector of 8-bit integers, one per byte (a byte
// above 127 as the byte minus 256).
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"
#include "graphics/pngapl.h"
#include "memory/pocket.h"

enum ImageBytesEvent : int { EV_MAKEPNG = 260, EV_MAKEGIF = 261, EV_TCPSENDPICTURE = 380 };
enum ImageFormat : int { IMG_PNG, IMG_GIF };

// The DIB block of Bitmap object n, or null while it has no image.  The
// Bitmap object owns the block; this is the one place the encoders reach it.
extern DibBlock (*imagebytes_bitmapdib)(int32_t n);
// Decoding of image bytes of a kind not read here (JPEG, GIF, BMP, TIFF ...):
// the Windows side installs the system's image decoder.  Null answers, as
// does the pointer while it is null.
extern DibBlock (*imagebytes_otherdecoder)(const uint8_t* bytes, size_t n, bool premultiply);

// The pixels of a sound DIB of any depth as top-down 0xAARRGGBB values in a
// malloc'd block (null when memory is short).  A 32-bit image's fourth byte
// is its alpha, unless every pixel's is 0 (a plain GDI image): then it is
// opaque.
uint32_t* dibtopixels(const DibHeader* h, bool* alpha);
// PNG or GIF bytes of a DIB block: false when it has no image or memory is short.
bool dibencode(DibBlock b, int format, EncodedBytes* out);
// A DIB of image-file bytes: a PNG read here (an opaque one as 24 bits, one
// with alpha as 32, its colours premultiplied when asked for), any other
// kind by the installed decoder; null when they decode to nothing.
DibBlock imagebytes_todib(const uint8_t* bytes, size_t n, bool premultiply);

// The methods: MakePNG and MakeGIF of Bitmap n, TCPSendPicture of TCPSocket
// n with the current message.  The code gui_doaction answers.
int32_t imagebytes_method(int32_t n, int ev, int perform);
