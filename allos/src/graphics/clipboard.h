// The Clipboard object, the part that needs no clipboard: what its
// properties read from the bytes of each format and what they put, and
// Windows metafile records taken apart into drawing elements (the values
// Poly, Rect, Ellipse, Text and Font objects take).  Data on the clipboard
// comes from other programs: every reader here is bounded by the bytes of
// its block.  The clipboard itself is clipboard_win32.cpp's, reached
// through clipsvc; where it is empty a Clipboard cannot be made.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/fonts.h"
#include "memory/pocket.h"

// The Clipboard's property numbers.
enum ClipPropNo : int {
    CP_FORMATS = 182, CP_TEXT = 183, CP_BITS = 184, CP_CMAP = 185, CP_BITMAP = 186, CP_CBITS = 187,
    CP_METAFILE = 188, CP_METAFILEOBJ = 189, CP_PICTURE = 190, CP_ARRAY = 191, CP_RTFTEXT = 227,
};
// Whether prop is one of the clipboard's format properties (Formats aside).
bool clip_isformatprop(int prop);
// The stage items through which ⎕WC and ⎕WS bring the values to be put
// (items no other class and no creation step takes).
enum ClipStage : int { CLS_TEXT = 43, CLS_RTF, CLS_BITS, CLS_CMAP, CLS_CBITS, CLS_BITMAP, CLS_METAFILE, CLS_ARRAY };
// The stage item of a format property; -1 for others.
int clip_stageitem(int prop);

// ---- text ------------------------------------------------------------------------------------------
// Bytes of rich text in a block of size bytes: up to its first zero byte,
// or the whole block when it holds none.
uint64_t clip_rtflength(const uint8_t* data, uint64_t size);
// Text of n UTF-16 units as the Text property reads it, into slot: a text
// of one line is that line, a simple vector; more lines (cut at CR LF) are
// a vector of lines.
void clip_textvalue(const char16_t* text, UW n, W* slot);
// Check a value given to RTFText: a simple vector (or scalar) of 1-byte
// characters, else DOMAIN ERROR.  Its bytes are then its data.
void clip_rtfcheck(W* v);

// ---- metafile records as elements ------------------------------------------------------------------
// Function numbers of the records that become elements.
enum MetaFn : uint16_t {
    MF_LINETO = 0x0213, MF_POLYGON = 0x0324, MF_POLYLINE = 0x0325, MF_ELLIPSE = 0x0418, MF_ARC = 0x0817,
    MF_PIE = 0x081A, MF_RECTANGLE = 0x041B, MF_ROUNDRECT = 0x061C, MF_TEXTOUT = 0x0521, MF_EXTTEXTOUT = 0x0A32,
    MF_SELECTOBJECT = 0x012D,
};
// Whether records of function fn become elements (they are not played).
bool mf_drawing(uint16_t fn);

// The drawing state a record is met in, as the context playing the other
// records has it.  Colours are colour references (red in the low byte).
struct MetaState {
    uint8_t pen, brush, font, opaque;   // 1 when one is selected; background opaque
    int32_t penstyle;                   // PS_ style (0 solid)
    int32_t lwidth;                     // the pen's width in the reference context's units
    uint32_t pencolour;
    uint32_t brushstyle;                // BS_SOLID 0, BS_HATCHED 2; others give no fill
    int32_t hatch;
    uint32_t brushcolour, bkcolour, textcolour;
    int32_t curx, cury;                 // the current position (start of a LineTo)
    FontRecord fontrec;                 // the selected font, when font is 1
    char16_t face[32];                  // its face name, 0-ended
};
// One drawing record met: the state, and where its bytes lie in the pool.
struct MetaItem {
    MetaState state;
    size_t at, bytes;
};
// The elements of n drawing records into slot: a nested vector of
// ('cN' definition) pairs, a FONT element before each text drawn in a font,
// numbered in order from c1.  A record's parameters, points and text are
// read only within its size word and the bytes kept for it; a record too
// short for its positional parameters gives no element.  With no elements
// the empty vector carries the prototype (' ' (0⍴⊂' ')).
void mf_elements(const MetaItem* items, size_t n, const uint8_t* pool, W* slot);

// ---- the object's properties -----------------------------------------------------------------------
// What the clipboard itself does; null routines where there is none.
struct ClipServices {
    // The value of format property prop (or Formats) into REG_RESULT,
    // nothing when its format is absent.  DOMAIN ERROR for Bitmap and
    // Picture, and for Array when no array is offered.
    void (*get)(int prop);
    // Put the values staged by one ⎕WC or ⎕WS on the clipboard, emptied once.
    void (*put)();
};
extern ClipServices clipsvc;

// Check a value given to a format property and stage it: Text as a text
// value of rank 2 at most, RTFText by clip_rtfcheck, Bits, CMap and CBits
// as image arrays; others (object names, any array) as they are.
void clip_stageprop(int prop, W* val);
// The value of property prop as ⎕WG gives it: an absent format gives the
// empty character vector for Text and RTFText, a 0 by 0 matrix otherwise.
W clip_getprop(int prop);

// ---- formats and arrays ------------------------------------------------------------------------------
// The clipboard formats that properties read, by number (the rich-text and
// array formats are numbered when registered).
enum ClipFormatNo : uint32_t { CF_TEXT_ = 1, CF_BITMAP_ = 2, CF_METAFILEPICT_ = 3, CF_DIB_ = 8, CF_PALETTE_ = 9,
                               CF_UNICODETEXT_ = 13 };
// The Formats value of n formats in the clipboard's order into slot: the
// names of the properties that read them, each once, in order of first
// appearance; nothing (slot left empty) when none is recognised.
void clip_formatsvalue(const uint32_t* formats, size_t n, uint32_t rich, uint32_t array, W* slot);
// The array format's bytes of the value in slot: the serialised array
// stream with its architecture byte, into res (a byte vector).
void clip_arraybytes(W* res, W* slot);
// The array that n bytes of the array format hold, into slot; only the
// validating reader takes them apart: DOMAIN ERROR for bytes that are no
// array.
void clip_arrayvalue(const uint8_t* bytes, uint64_t n, W* slot);
