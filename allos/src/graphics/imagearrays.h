// The pixels of images as APL arrays, and their conversion to and from
// packed DIBs.  Every array is a matrix whose first row is the image's top:
//   Bits   rows x columns of colour indexes (or RGB numbers past 256 colours)
//   CMap   n x 3 of red, green, blue 0 to 255, row i the colour of index i
//   CBits  rows x columns of RGB numbers, red x 65536 + green x 256 + blue,
//          with transparency in the byte above (a Bitmap's 255 - alpha)
//   Mask   rows x columns of booleans, 1 where an icon or cursor is clear
// The converters take their arrays from the register slots IA_FIRST (and
// IA_SECOND) and leave results in REG_RESULT (or those two slots), so that
// arrays stay where the collector finds them while blocks are made.
#pragma once

#include <cstdint>

#include "graphics/dib.h"
#include "memory/pocket.h"

constexpr int IA_FIRST = REG_RIGHT, IA_SECOND = REG_LEFT;

// A block from Bits (IA_FIRST) and CMap (IA_SECOND, empty or 0 for none)
// for colour count 0 (32 bits, each element stored as the pixel), 2 (1 bit
// for boolean Bits, else as 16), 16 (4 bits) or 256 (8 bits).  The table
// takes the first rows of CMap, black beyond; without one entry 0 is black
// and entry 1 white.  DOMAIN ERROR for another count or Bits that is not a
// simple numeric matrix; null when memory is short.
DibBlock bitstodib(int count);
// The colour count an Icon's or Cursor's Bits and CMap ask for: with a CMap
// of r rows 2, 16 or r; without, by the largest element.
int bitscolourcount();
// A block from CBits (IA_FIRST): 32 bits with alpha 255 - the high byte,
// else 24 bits.  DOMAIN ERROR for an element type other than boolean,
// integers and floats or for a value that is not a matrix; LIMIT ERROR when
// memory is short.
DibBlock cbitstodib(bool alpha);
// The AND-mask rows of an icon from Mask (IA_FIRST; empty or 0 for none:
// 65536 zero bytes), bottom row first, each padded to 32 bits, in a block
// of their own.  DOMAIN ERROR for a Mask that is not boolean when narrowed;
// null when memory is short.
DibBlock masktobits();

// CBits of a locked DIB into REG_RESULT (32-bit integers; floats from a
// 32-bit image without bit fields); false (nothing left) for a depth it
// has no colours for.
bool dibtocbits(const DibHeader* h);
// Bits of pixel rows of 1, 4 or 8 bits into REG_RESULT, top row first
// (rows stored bottom first unless topdown); false for other depths.
bool dibbitstoarray(int32_t width, int32_t height, int bits, const uint8_t* rows, bool topdown);
// CMap of a locked DIB into REG_RESULT: one row per table entry.
void dibcmap(const DibHeader* h);
// Bits of a locked DIB into IA_FIRST and, with withcmap, CMap into
// IA_SECOND: the colour count of its depth (2, 4, 16, 256; 0 for deeper
// ones, which leave no Bits).
int dibtobits(const DibHeader* h, bool withcmap);
// The result from IA_FIRST and IA_SECOND: the pair (Bits CMap) when both
// hold arrays, else the one that does.
void pairresult();

// ---- a Bitmap object's arrays and image ------------------------------------------------------------
// The object words that hold its Bits, CMap and CBits (its File is word
// 14), and the stage items through which ⎕WC and ⎕WS bring them there.
// An Icon's or Cursor's Mask has the word a Bitmap's font takes.
enum BitmapWord : int { BMW_BITS = 11, BMW_MASK = 12, BMW_CMAP = 13, BMW_CBITS = 15 };
enum BitmapStage : int { BMS_BITS = 0, BMS_MASK = 4, BMS_CMAP = 3, BMS_CBITS = 2 };
// Its record: the block of its image (null for none) and the largest colour
// index, which picks the depth of an image made from Bits (at most 1: 1 bit,
// 15: 4 bits, 255: 8 bits, more or -1: 32 bits).
// KeepBits (a byte, 1 when on) says whether the arrays are kept in step
// with the image; an Icon and a Cursor keep it there too, and a Cursor its
// hot spot (int32 x and y, in pixels from the image's top left), an Icon in
// the same place the Size its files are loaded at (float32 width and
// height in pixels, as given).
enum BitmapRecordByte : int {
    BR_DIB = 11, BR_DEPTHMARK = 27, BR_KEEPBITS = 31, BR_HOTSPOTX = 32, BR_HOTSPOTY = 36,
    BR_ICONWIDTH = 32, BR_ICONHEIGHT = 36
};
// The colour count of a depth mark: 2, 16, 256 or 0.
int depthmarkcount(int32_t mark);
// The depth mark of an image of bit count bits.
int32_t depthmarkof(int bits);

// The property numbers of the image arrays.
constexpr int GP_BITS = 49, GP_CMAP = 50, GP_CBITS = 347, GP_MASK = 51, GP_HOTSPOT = 52, GP_KEEPBITS = 57;
// Check a value given for one of them: a simple numeric matrix (CMap with
// three columns) or an empty value; RANK, LENGTH or DOMAIN ERROR.
void imagearray_check(W* v, int prop);
// Bits, CMap or CBits of Bitmap n for ⎕WG: the value it keeps, else one
// derived from its image (Bits and CMap of an image deeper than 8 bits are
// empty matrices); a new reference.
W bitmap_getarray(int32_t n, int prop);

// After Bitmap n's image changed: with KeepBits on, its arrays derived
// from the image again (CBits of an image deeper than 8 bits, else Bits
// and CMap, the depth mark following); with it off, its arrays released.
void bitmap_keepbits(int32_t n);

// Before Bitmap n is rebuilt from a new Bits or CMap: the one of the two it
// no longer keeps (KeepBits off) derived from its image of at most 8 bits,
// so that a new CMap recolours the image and new Bits keep its colours.
void bitmap_derivemissing(int32_t n);
// Bitmap n's Size: its image's height and width in pixels (0 0 without one).
W bitmap_size(int32_t n);
// Set by the Windows side: Bitmap n's image resized to height x width
// pixels (values not given are the image's own); LIMIT ERROR when it cannot
// be (null: there are no images).
extern void (*bitmap_resizehook)(int32_t n, float height, float width);

// ---- an Icon's or Cursor's arrays -------------------------------------------------------------------
// Whether class cls keeps its image in an icon handle (Icon, Cursor).
bool isiconclass(int cls);
// The object word and the stage item of an image array property (Bits,
// CMap, CBits, Mask).
int imagearray_word(int prop);
int imagearray_stageitem(int prop);
// Set by the Windows side: the arrays of Icon or Cursor n's image, in form
// IAF_BITS (Bits and CMap into IA_FIRST and IA_SECOND), IAF_CBITS (CBits
// into IA_FIRST) or IAF_KEPT (CBits for an Icon deeper than 8 bits, else
// Bits and CMap), its Mask into REG_RESULT: the form left, 0 (nothing) when
// it has no image (null: there are no images).
enum IconArrayForm : int { IAF_BITS = 1, IAF_CBITS = 2, IAF_KEPT = 3 };
extern int (*iconarrays_hook)(int32_t n, int form);
// Bits, CMap, CBits or Mask of Icon or Cursor n for ⎕WG: the value it keeps,
// else one derived from its image; a Mask neither kept nor derived is zeros
// shaped like its Bits (32 x 32 without); a new reference.
W icon_getarray(int32_t n, int prop);
// Before Icon or Cursor n is rebuilt from a new CMap or Mask while it keeps
// neither Bits nor CBits (KeepBits off): those it does not keep derived
// from its handle, so that the new value applies to its image.
void icon_derivemissing(int32_t n);
// Icon or Cursor n's arrays released (its handle is then their truth).
void icon_droparrays(int32_t n);
// After Icon or Cursor n's image changed: with KeepBits on, its arrays
// derived from the image again; with it off, released.
void icon_keepbits(int32_t n);
// Bitmap CBits of a 32-bit image in REG_RESULT made an Icon's: the high
// byte is the pixel's alpha itself, not 255 - alpha.
void cbits_foricon();

// Set by the Windows side: rebuild Bitmap n's image, or Icon or Cursor n's
// handle, from its arrays after ⎕WS of one of them (null: there are no
// images).
extern void (*bitmap_refreshhook)(int32_t n);
extern void (*icon_refreshhook)(int32_t n);
// Set by the Windows side: I-beam 2032, a Bitmap from the bytes of an image
// file in the right register, its result in the result register (null:
// NONCE ERROR).
extern void (*bitmapbytes_hook)();
// Set by the Windows side: FileRead (write false) and FileWrite of image
// object n (null: NONCE ERROR).
extern void (*imagefileio_hook)(int32_t n, bool write);
