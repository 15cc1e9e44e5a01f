// Image files: how a File name is completed and typed, and the layouts of
// .BMP, one-image .ICO and .CUR and placeable .WMF files, read and written
// as bytes.  Every reader checks its bytes against their length before it
// takes a field, so that a short or forged file is refused, never misread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/dib.h"

// File types by extension (case ignored).
enum ImageFileType : int {
    IFT_OTHER = 1, IFT_DLL = 2, IFT_OCX = 3, IFT_PNG = 4, IFT_AVI = 5, IFT_ICO = 6, IFT_CUR = 7, IFT_EXE = 8,
    IFT_EMPTY = 9, IFT_BMP = 10, IFT_WMF = 11, IFT_JPG = 12, IFT_GIF = 13,
};
int imagefiletype(const char16_t* name);
// The default extension of a class's files (".BMP" for a Bitmap, ".ICO",
// ".CUR", ".WMF", a RichEdit's ".RTF"), ".DLL" for the library of a (library resource) pair;
// null for other classes.
const char16_t* imagefile_defext(int cls, bool library);
// Append the extension to a 0-ended name in a buffer of cap characters when
// its last part has no full stop and it is shorter than 250 characters.
void imagefile_complete(char16_t* name, size_t cap, const char16_t* ext);

// What a reader answers: 0, or the APL error (11 DOMAIN for content that
// is not an image of the kind, 10 LIMIT when memory is short).
// ---- .BMP ------------------------------------------------------------------------------------------
constexpr size_t BMP_FILEHEADER = 14;
// A block from the bytes of a .BMP file: the type must be "BM", the header
// 40 bytes or more (longer ones are cut to 40, keeping the bit-field masks
// they hold), and header, table, masks and rows within the file; run-length
// rows (dibunrle) are expanded.
int bmp_read(const uint8_t* file, size_t n, DibBlock* out);
// The 14-byte file header for a block of n bytes whose pixels start at
// offset bits from its header.
void bmp_fileheader(uint8_t out[BMP_FILEHEADER], size_t n, size_t bits);
// Write a block as a .BMP file at path (UTF-8): whether every byte went.
bool bmp_write(DibBlock b, const char* path);
// The whole file at path (UTF-8) in a block of dibmemory: 0, 102 when it
// cannot be opened, 10 when memory is short.
int readwholefile(const char* path, DibBlock* out);
// readwholefile then bmp_read: 0, 102 or the reader's error.
int bmp_readfile(const char* path, DibBlock* out);

// ---- .WMF ------------------------------------------------------------------------------------------
constexpr uint32_t WMF_KEY = 0x9AC6CDD7u;
constexpr size_t WMF_PLACEABLE = 22;
constexpr int WMF_UNITSPERINCH = 575;
// A Windows metafile's bits within a file and its size in 0.01 mm: a
// placeable file's from its bounds and units per inch, a plain one's
// 10000 x 10000.
struct WmfInfo {
    size_t bits;                 // offset of the metafile bits
    size_t nbits;
    int32_t width, height;       // 0.01 mm
    bool placeable;
    int16_t left, top, right, bottom;
    uint16_t unitsperinch;
};
// 0, or DOMAIN ERROR (11) for a placeable file shorter than its header, a
// units-per-inch of 0, no room for the metafile header after it, or a
// metafile type above 2.
int wmf_read(const uint8_t* file, size_t n, WmfInfo* out);
// Screen pixels of a placeable file's bounds: pixels per millimetre of the
// screen each way (HORZRES / HORZSIZE, VERTRES / VERTSIZE), truncated.
void wmf_pixelsize(const WmfInfo& w, double xpermm, double ypermm, int32_t* px, int32_t* py);
// The placeable header of a metafile of the given size in 0.01 mm: bounds
// at 575 units per inch and the checksum, the exclusive or of the ten
// 16-bit words before it.
void wmf_placeable(uint8_t out[WMF_PLACEABLE], int32_t width, int32_t height);

// ---- .ICO and .CUR -----------------------------------------------------------------------------------
constexpr size_t ICO_HEADER = 22;
// The directory of a one-image icon (hot spot x and y 0) or cursor file
// for an image block (its DIB header's height is set to twice the rows and
// its image size grown by the mask) and mask rows of maskbytes: the file
// holds directory, image and mask.  LIMIT ERROR (10) when a side exceeds
// 256 pixels.
int ico_directory(uint8_t out[ICO_HEADER], DibHeader* image, size_t imagebytes, size_t maskbytes, bool cursor,
                  int hotx, int hoty);
// Write such a file at path (UTF-8): 0, 10 for a side above 256 pixels or
// 11 when not every byte went.
int ico_write(const char* path, DibBlock image, DibBlock mask, bool cursor, int hotx, int hoty);
// Whether the file at path (UTF-8) starts as an icon file: its 6-byte
// directory's type word is 1.  False when it cannot be read.
bool isiconfile(const char* path);
