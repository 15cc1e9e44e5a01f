// Fonts of GUI objects, the part that needs no windows: the Font object's
// record, FontDescriptions (PName Size Fixed Italic Underline Weight Rotate
// CharSet) and their checks, Rotate's units, the Font class's properties,
// and which font is in effect for an object.  The window side
// (fonts_win32.cpp) makes the font handles from what these give.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The font part of a Font object's record (storage kind 16), its fields at
// these record offsets, unaligned.
struct FontRecord {
    intptr_t handle;      // the font handle; 0 while none is made
    int32_t weight;       // 0 to 1000; 0 lets the system choose
    int32_t escapement;   // the baseline's angle in tenths of a degree
    int32_t size;         // the height as the system takes it (negative: character height)
    int32_t charset;
    int32_t style;        // FS_ bits; others kept
    int32_t coord;        // the coordinate code the size was taken in (low byte)
};
enum FontRecordByte : int { FR_HANDLE = 11, FR_WEIGHT = 19, FR_ESCAPEMENT = 23, FR_SIZE = 27, FR_CHARSET = 31,
                            FR_STYLE = 35, FR_COORD = 39 };
constexpr int32_t FS_ITALIC = 1, FS_UNDERLINE = 2, FS_STRIKEOUT = 4, FS_FIXED = 8;
constexpr int32_t FONT_DEFAULTCHARSET = 1;
// A face name's room in characters (a longer one is cut).
constexpr int FONT_FACEMAX = 256;
// "Font specifier must be a character scalar or vector or an object reference"
constexpr int32_t MSG_FONTSPEC = 94;
// Font class property numbers (Size is the generic one).
enum FontPropNo : int { FP_PNAME = 8, FP_FIXED = 158, FP_ITALIC = 159, FP_UNDERLINE = 160, FP_WEIGHT = 161,
                        FP_ROTATE = 162, FP_CHARSET = 163, FP_HANDLE = 199 };

FontRecord fontrec_get(const uint8_t* rec);
void fontrec_set(uint8_t* rec, const FontRecord& f);
// The record a FontDescription starts from: weight 400, charset 1, coord 1.
FontRecord fontrec_default();

// Rotate: radians as ⎕WS gives them, kept as tenths of a degree (toward zero).
int32_t rotate_fromradians(double radians);
double rotate_toradians(int32_t tenths);

// Read a FontDescription (a nested vector of at most 8 items, or a simple
// character vector standing for its name alone) into f and face (0-ended,
// lines of a matrix name joined by CR LF): 1 for a font, 0 for none (only an
// empty name); negative for a value that is none: -ERR_LENGTH (more than 8
// items, an item 2 to 8 not of one element), -ERR_DOMAIN (a non-numeric
// item, a name that is no text).  Nothing is allocated.
int fontdesc_read(W* v, FontRecord* f, char16_t* face);
// A new FontDescription of a record and face.
W fontdesc_value(const FontRecord& f, const char16_t* face);

// Check a FontObj value that ⎕WC or ⎕WS gives, in slot (a protected local):
// a reference to a Font, the name of one (kept as a name that finds it), or
// a FontDescription.  DOMAIN ERROR with MSG_FONTSPEC for a reference to
// another object or a value of no such form; LENGTH ERROR for a description
// of more than 8 items or with an item 2 to 8 not of one element.
void fontvalue_check(W* slot);

// The font in effect for object n: a named Font object's number, or the
// object whose FontObj holds a description of its own; both 0 when none is
// (the search ends at a menu, bar, tool control or the session).
struct FontInEffect {
    int32_t font;
    int32_t holder;
};
FontInEffect fontobj_find(int32_t n);
// The classes where that search ends: MenuBar, Menu, ToolBar, StatusBar,
// TipField, Session, CoolBar, ToolControl.
bool font_stopclass(int cls);
// Object n's FontObj word, or null when its class has none.
W* fontobj_word(int32_t n);
// The value held by object n's FontObj (borrowed), or 0.
W fontobj_value(int32_t n);
// Whether object n takes no default font when none is in effect: a Printer
// and what lies on one, menus and their entries, the session.
bool font_nodefault(int32_t n);

// The Font class's own properties: staging the value in val (true when prop
// is one of them), reading (0 for another property), storing after the
// staging (false for another property).
bool font_stageprop(int prop, W* val);
W font_getprop(int32_t n, int prop);
bool font_setprop(int32_t n, int prop);
// The staged Font fields written into a new Font's record.
void font_newrecord(uint8_t* rec);
