// Named bitmaps: the interpreter's own image strips (rows of square images)
// and cursor images, stored as resources in size variants named "%s_%i"
// (the base name, an underscore, the size in pixels), with full-colour
// themed strips standing in for the plain ones when visual styles show.
#pragma once

#include <cstddef>
#include <cstdint>

// The sizes the resources are made in: strips and cursor images.
constexpr int NB_STRIPSIZES[] = {16, 20, 24, 28, 32, 48, 64, 128};
constexpr int NB_CURSORSIZES[] = {32, 40, 48, 56, 64, 128};
// Images in each strip.
constexpr int NB_STRIPIMAGES = 27;

// The name a strip is loaded by (case ignored): the tool-bar strips become
// their themed forms when themed images can show, "CLASSES" and
// "EXPLORER" always; any other name is its own.
const char16_t* themebitmapname(const char16_t* name, bool themesok);
// The variant of base name to load for a wanted size: "%s_%i" of that
// size when exists says there is one, else the largest of 128, 124, ...
// down to 16 that exists.  The variant's name (at most cap characters with
// its 0) goes to out; its size is the answer, 0 for none.
int namedbitmap_variant(const char16_t* base, int wanted, bool (*exists)(const char16_t* name, void* ctx), void* ctx,
                        char16_t* out, size_t cap);
