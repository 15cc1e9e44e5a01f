// PNG and GIF bytes of an image, and PNG bytes back to pixels.  The images
// are plain pixel buffers: top-down rows of 32-bit values 0xAARRGGBB (the
// layout of CBits with alpha in the high byte).  Nothing here signals an
// APL error: a failure is a false result with nothing left allocated, so
// the callers, which run for APL code, choose the error.
#pragma once

#include <cstddef>
#include <cstdint>

struct PixelImage {
    int32_t width, height;
    const uint32_t* pixels;   // width × height values, top row first
    bool alpha;               // false: every pixel is opaque whatever its high byte
};

// Bytes made by an encoder, in a malloc'd block the caller frees.
struct EncodedBytes {
    uint8_t* bytes;
    size_t count;
};

// The largest width or height either format carries here: a GIF's fields
// are 16 bits; a PNG's pixel buffer must stay addressable.
constexpr int32_t IMG_MAXSIDE = 65535;

// PNG (8-bit RGB, or RGBA with alpha) of the image; false when memory is
// short or a side is 0 or above IMG_MAXSIDE.
bool png_encode(const PixelImage& img, EncodedBytes* out);
// GIF89a of the image: its own colours when it has at most 256 (a pixel of
// alpha 0 becomes the transparent index when alpha counts), else the
// nearest colours of a 6×6×6 cube.  False as png_encode.
bool gif_encode(const PixelImage& img, EncodedBytes* out);

// Whether bytes start with the PNG signature.
bool png_signature(const uint8_t* bytes, size_t count);
// Decoded PNG pixels, in a malloc'd block the caller frees.
struct DecodedImage {
    int32_t width, height;
    uint32_t* pixels;   // 0xAARRGGBB, top row first
    bool alpha;         // the file has an alpha channel or transparency
};
// A non-interlaced PNG of any standard depth and colour type into pixels;
// false for anything malformed (bad chunk sizes or checks, short or
// excess data, unknown filters), interlaced files and images of more than
// 2^28 pixels.
bool png_decode(const uint8_t* bytes, size_t count, DecodedImage* out);
