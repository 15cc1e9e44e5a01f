// The GDI half of packed DIBs: GDI bitmaps and palettes made from blocks
// and blocks read back from them, drawing a block into a device context
// with and without alpha, and images from resources.  No routine signals an
// APL error: a failure is a null handle or false, and the caller decides.
#pragma once

#include <windows.h>

#include "graphics/dib.h"

// Install the global-memory allocator of blocks (movable, zeroed).
void dibmemory_install();

// A logical palette of the table of a locked header; null without a table.
HPALETTE dibpalette(const DibHeader* h);
// GDI objects from a block, on dc or the screen's: a palette when pal is
// given, a bitmap when bm is given (with to24, a 32-bit block becomes a
// 24-bit DIB section without alpha).  True when no bitmap was asked for or
// one was made.
bool dibtobitmap(HDC dc, DibBlock b, HBITMAP* bm, HPALETTE* pal, bool to24);
// dibtobitmap without a palette after recolouring a copy by mode (0: none).
bool dibtobitmapmapped(HDC dc, DibBlock b, HBITMAP* bm, int mode, bool to24);
// A block of exactly width x height x bitcount read from a GDI bitmap (on
// dc, null: the screen's), its table (up to 8 bits) the bitmap's colours;
// null unless every row could be read.  The one reader of GDI bitmaps.
DibBlock dibfrombitmap(HDC dc, HBITMAP bm, int32_t width, int32_t height, int bitcount);
// A block of a GDI bitmap at the depth it has (1, 4, 8 or deeper).
DibBlock bitmaptodib(HDC dc, HBITMAP bm);
// The same with palette pal (null: none) selected while it is read.
DibBlock bitmaptodibpal(HBITMAP bm, HPALETTE pal);
// A compressed block replaced by an uncompressed one at its bit count (the
// old one freed; null when conversion failed).  Others are left alone.
void dibuncompress(DibBlock* b);
// A new block of the given size, stretched, at the block's bit count; null
// when it could not be made.
DibBlock dibresize(DibBlock b, int32_t width, int32_t height);
// The system colours of button images into a locked header (dibmapcolours
// with the current system colours).
uint32_t dibmapsyscolours(DibHeader* h, int mode);

// Copy a source rectangle to a destination one: AlphaBlend with per-pixel
// alpha when alpha is set (and it works), else BitBlt or StretchBlt.
BOOL blitalpha(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, bool alpha);
// Draw a block into a rectangle (source rectangle in DIB pixels), recoloured
// by mode for the drawing only: the result of the last drawing call.
int drawdib(HDC dc, DibBlock b, int x, int y, int w, int h, int sx, int sy, int sw, int sh, int mode);
// drawdib with the colour mask (a colour reference) transparent, through an
// image list, at the image's own size; mask -1 is drawdib itself.
int drawdibmasked(HDC dc, DibBlock b, int x, int y, int w, int h, int sx, int sy, int sw, int sh, int mode,
                  int64_t mask);
// A pattern brush of an 8 x 8 block (recoloured by mode for the brush only);
// null for any other size.
HBRUSH dibpatternbrush(DibBlock b, int mode);
// A GDI bitmap of the block's header, every 32-bit pixel opaque black.
HBITMAP dibblankbitmap(HDC dc, DibBlock b);
// What was drawn on such a bitmap (selected into dc; GDI leaves alpha 0
// where it draws) laid over the block's image: a new bitmap of the block's
// image with the drawing on top, or null.
HBITMAP dibcompose(HDC dc, DibBlock b, HBITMAP drawn);

// An image resource of module m as a block: a bitmap resource (recoloured
// by mode), else raw data decoded as an image file; null for none.
DibBlock loadresdib(HMODULE m, const wchar_t* name, int mode, bool premultiply);
// loadresdib in the interpreter's own module (which starts the process too).
DibBlock loadresdibany(const wchar_t* name, int mode, bool premultiply);
HCURSOR loadrescursor(const wchar_t* name);
HICON loadresicon(const wchar_t* name);
// The size of an icon's colour bitmap (the system's icon size for a
// monochrome icon or one that cannot be read): the height.
int iconsize(HICON icon, int* width, int* height);

// ---- image arrays of GDI bitmaps -------------------------------------------------------------------
// CMap of a logical palette into REG_RESULT; nothing for a null palette.
void palettecmap(HPALETTE pal);
// The arrays of a GDI bitmap read with palette pal (null: none): CBits with
// cbits, else Bits (through an 8-bit reduction for deeper images, none past
// 256 colours) and with withcmap CMap, in IA_FIRST and IA_SECOND; with pair
// they become the result (pairresult).  False for a null bitmap.
bool bitmaptoarrays(HBITMAP bm, HPALETTE pal, bool withcmap, bool pair, bool cbits);
