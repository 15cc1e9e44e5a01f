// Packed device-independent bitmaps: the one form in which every raster
// image of the GUI layer is kept (a Bitmap's pixels, tool-bar strips,
// clipboard bitmaps, images read from files).  A block holds the 40-byte
// header, the colour table, the bit-field masks when compression is 3, and
// the pixel rows bottom row first, each dibrowbytes long: the bytes of a .BMP
// file after its 14-byte file header, and of the clipboard's CF_DIB.
//
// The portable half: layout, measuring, the bounds check every reader of a
// block from outside makes, the blocks themselves and the pixel kernels.  The
// GDI half (bitmaps, palettes, drawing, resources) is dibgdi_win32.h.
#pragma once

#include <cstddef>
#include <cstdint>

// The header, little-endian, as it stands at the start of a block.
struct DibHeader {
    uint32_t size;          // 40 in every block made or kept here
    int32_t width;
    int32_t height;         // positive: rows bottom first
    uint16_t planes;        // 1
    uint16_t bitcount;      // 1, 4, 8, 16, 24 or 32 (0 counts as 1 for the table)
    uint32_t compression;   // DIB_RGB, or DIB_BITFIELDS with three masks after the table
    uint32_t imagesize;     // bytes of pixels; may be 0
    int32_t xppm, yppm;     // 0
    uint32_t clrused;       // 0, or the number of table entries
    uint32_t clrimportant;  // 0
};
static_assert(sizeof(DibHeader) == 40);
constexpr uint32_t DIB_HEADERSIZE = 40;
constexpr uint32_t DIB_RGB = 0, DIB_BITFIELDS = 3;

// An RGB number is red x 65536 + green x 256 + blue; a colour reference
// (COLORREF) has red in its low byte.
inline uint32_t rgbtocref(uint32_t rgb) { return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16; }
inline uint32_t creftorgb(uint32_t c) { return rgbtocref(c); }

// ---- layout --------------------------------------------------------------------------------------
// Entries of the colour table: 2 for bit counts 0 and 1, 16 for 4, 256 for
// 8 (the colours-used field instead when it is not 0), none for deeper ones.
uint32_t dibcolourcount(const DibHeader* h);
// Bytes of one row: ceil(width x bits / 8) rounded up to a multiple of 4.
uint64_t dibrowbytes(int64_t width, int bitcount);
// Offset of the pixels from the header: 40 + 4 x the table, + 12 with masks.
size_t dibbitsoffset(const DibHeader* h);
inline uint8_t* dibbits(DibHeader* h) { return reinterpret_cast<uint8_t*>(h) + dibbitsoffset(h); }
inline const uint8_t* dibbits(const DibHeader* h) { return reinterpret_cast<const uint8_t*>(h) + dibbitsoffset(h); }
// The colour table (RGBQUAD: blue, green, red, 0).
inline uint8_t* dibtable(DibHeader* h) { return reinterpret_cast<uint8_t*>(h) + h->size; }
inline const uint8_t* dibtable(const DibHeader* h) { return reinterpret_cast<const uint8_t*>(h) + h->size; }
// Bytes the whole block needs: header, table, masks and height rows.
uint64_t dibneeds(const DibHeader* h);

// Whether n bytes at p hold a DIB that every routine here may read: a
// header size from 40 to n, width and height from 1 to 2^31 - 1, one
// plane, a bit count of 1, 4, 8, 16, 24 or 32, compression 0 (or bit
// fields at 16, 24 and 32 bits), and header, table, masks and rows within
// the n bytes.  Blocks from files and from other programs (the clipboard)
// pass here before anything reads them.
bool dibsound(const void* p, size_t n);

// ---- blocks ----------------------------------------------------------------------------------------
// A block is a movable memory handle (a global-memory handle on Windows),
// locked only while it is read or written.  The table is the allocator;
// the Windows side installs the global-memory one at start-up, elsewhere
// it is the process heap.
using DibBlock = void*;
struct DibMemory {
    DibBlock (*alloc)(size_t bytes);   // zeroed; null when memory is short
    void* (*lock)(DibBlock b);
    void (*unlock)(DibBlock b);
    void (*free)(DibBlock b);
    size_t (*size)(DibBlock b);
};
extern DibMemory dibmemory;
inline DibHeader* diblock(DibBlock b) { return static_cast<DibHeader*>(dibmemory.lock(b)); }
inline void dibunlock(DibBlock b) { dibmemory.unlock(b); }
inline size_t dibblocksize(DibBlock b) { return dibmemory.size(b); }
// Free a block (null does nothing).
void dibfree(DibBlock b);

// A zeroed block of exactly bytes (the caller counts header, table and
// pixels) with the header set: size 40, width, height, planes, bit count
// and image size dibrowbytes x height.  Null when memory is short.
DibBlock dibnew(size_t bytes, int32_t width, int32_t height, int planes, int bitcount);
// A block sized for a header, a full table of its depth, 4 spare bytes and
// the rows: dibnew with that count.
DibBlock dibnewfull(int32_t width, int32_t height, int bitcount);
// A copy of n bytes at p in a new block (null when memory is short).
DibBlock dibfrombytes(const void* p, size_t n);
// Width and height of a block's image; false for a null block.
bool dibsize(DibBlock b, int32_t* width, int32_t* height);
// Whether a block holds 32 bits per pixel.
bool dibis32(DibBlock b);

// ---- colours -------------------------------------------------------------------------------------
// The table as colour references (at most 256): their count.
int dibgetcolours(DibBlock b, uint32_t* out);
// Overwrite the whole table (same count rule): the count.
int dibsetcolours(DibBlock b, const uint32_t* cref);
// Overwrite entry i when it exists.
void dibsetcolour(DibBlock b, uint32_t i, uint32_t cref);
// The colour reference of pixel (x, y), y counted from the top, of a 4- or
// 8-bit image; -1 for other depths and outside the image.
int64_t dibpixel(const DibHeader* h, int64_t x, int64_t y);

// The stock greys of button images replaced by system colours: sys holds
// the colour references of button shadow, face, highlight and text.  Mode
// 0 changes nothing and answers the text colour; modes 1 to 3 map 128 grey
// to shadow, 192 and 191 grey to the face (the highlight in mode 2), and in
// modes 1 and 2 white to highlight and black to text, in the table or, when
// there is none, in every pixel (keeping its fourth byte).  The answer is
// the face colour as an RGB number.
uint32_t dibmapcolours(DibHeader* h, int mode, const uint32_t sys[4]);

// ---- conversions between depths --------------------------------------------------------------------
// An uncompressed block from a run-length one of n bytes (8 bits with
// compression 1, 4 bits with 2): its runs are read only within the n bytes,
// pixels they skip or that fall outside the image stay index 0.  Null for
// any other block, one whose header and table pass its end, one whose rows
// are more than 128 times its bytes (plus 64 KiB) could fill by runs, or
// when memory is short.
constexpr uint32_t DIB_RLE8 = 1, DIB_RLE4 = 2;
DibBlock dibunrle(const void* p, size_t n);
// An 8-bit block of the same size from a 16-, 24- or 32-bit one, its table
// the distinct colours in order of first appearance: null at the 257th
// colour, for other depths, or when memory is short.
DibBlock dibto8bit(const DibHeader* h);
// A 32-bit block from top-down rows of blue, green, red, alpha pixels
// (with premultiply, each colour byte becomes colour x alpha / 255).
DibBlock dibfromargb(int32_t width, int32_t height, const uint8_t* pixels, bool premultiply);

// ---- pixel kernels -----------------------------------------------------------------------------------
// One row of pixels from one row of CBits values v: blue v mod 256, green,
// red, and with alpha (32 bits) 255 - the high byte; without it 24 bits.
template <class T>
void cbitsrow(uint8_t* out, const T* v, int64_t n, bool alpha);
// One row of CBits from a row of pixels of bit count 24 or 32 (32: the
// high byte is 255 - alpha); masks of 16-bit and bit-field rows in m.
void rowtocbits24(int32_t* out, const uint8_t* row, int64_t n);
void rowtocbits32(double* out, const uint8_t* row, int64_t n);
struct DibMasks {
    uint32_t mask[3];   // red, green, blue
    int shift[3];
    uint32_t scale[3];  // 2^width - 1
};
// Masks as stored after the header of a bit-field DIB, else 5-5-5 (16
// bits) or 8-8-8 (24 and 32).
DibMasks dibmasks(const DibHeader* h);
// A row of 16-, 24- or 32-bit pixels through masks (no alpha part).
void rowtocbitsmasked(int32_t* out, const uint8_t* row, int64_t n, int bytes, const DibMasks& m);
// The colour table as RGB numbers (red high) into rgb, at most 256; the
// rest of rgb is left as it is.
void dibrgbtable(const DibHeader* h, uint32_t rgb[256]);
// A row of 1-, 4- or 8-bit indexes looked up in a table of RGB numbers.
void rowtocbitsindexed(int32_t* out, const uint8_t* row, int64_t n, int bits, const uint32_t* rgb);
// Element v of an index row: its low 4 bits as a nibble (first of a pair
// high) or its low 8 bits; the row's tail up to its length zeroed.
template <class T>
void indexrow4(uint8_t* out, const T* v, int64_t n, uint64_t rowbytes);
template <class T>
void indexrow8(uint8_t* out, const T* v, int64_t n, uint64_t rowbytes);
template <class T>
void indexrow32(uint8_t* out, const T* v, int64_t n);
// n bits starting at bit `from` of src (high bit first) to the start of
// out, zeros after them up to rowbytes (dibrowbytes of n: a multiple of 4).
void bitrow(uint8_t* out, const uint8_t* src, uint64_t from, int64_t n, uint64_t rowbytes);
// n bits from the start of src (high bit first) into dst from bit `at`;
// the bits of dst before `at` are kept, those after the n may change.
void bitrowput(uint8_t* dst, uint64_t at, const uint8_t* src, int64_t n);
// A row of 4- or 8-bit indexes widened to one element each.
template <class T>
void rowindexes(T* out, const uint8_t* row, int64_t n, int bits);
