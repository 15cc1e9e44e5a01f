// Pictures of window objects and buttons, before any device is touched:
// where the copies of an image go in a rectangle in each picture style (one
// rule for Bitmaps, Icons, button faces and picture fills), the checks of
// Picture and BtnPix values, where they are kept, and when a Button must be
// drawn by the program.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Picture styles: the low 4 bits normal (at the top-left), tile, scale or
// centre (others draw nothing); PS_NOTHING draws nothing and reports
// success; PS_FILL fills with the brush first where the style says;
// PS_BUTTON places a button face's picture by the buttons' own rule.
enum PictureStyle : int {
    PS_NORMAL = 0,
    PS_TILE = 1,
    PS_SCALE = 2,
    PS_CENTRE = 3,
    PS_NOTHING = 0x40,
    PS_FILL = 0x80,
    PS_BUTTON = 0x100
};

struct PictureRect {
    int32_t left, top, right, bottom;
};
// One copy of an image: where on the device (x y w h) and which part of the
// image (sx sy sw sh, from its top-left row) goes there.  Every copy lies
// inside the rectangle; an unscaled one is the image cut, its uncut origin
// at (x - sx, y - sy).
struct PictureCopy {
    int32_t x, y, w, h;
    int32_t sx, sy, sw, sh;
};
using PictureSink = void (*)(const PictureCopy& c, void* ctx);

// Every copy of an image w by h that style (its low 4 bits) puts into r,
// row by row from the top: normal at r's top-left; tiled from r's corner
// rounded down to a multiple of the image size (so that the tiles of
// neighbouring rectangles line up); scaled onto r whole; centred, never
// above or left of r, an image larger than r cut evenly on both sides.
// With PS_BUTTON, a button face's rule: tiles from r's corner itself, and
// centred one pixel right of the middle in an odd width and one pixel
// lower in an odd height, then cut.  Nothing for an empty rectangle or
// image or another style.  The count.
int64_t picture_place(int style, PictureRect r, int32_t w, int32_t h, PictureSink sink, void* ctx);
template <class F>
int64_t picture_each(int style, PictureRect r, int32_t w, int32_t h, F f) {
    return picture_place(style, r, w, h, [](const PictureCopy& c, void* p) { (*static_cast<F*>(p))(c); }, &f);
}
// The first tile's corner on one axis: at rounded down to a multiple of size.
int32_t picture_tilestart(int32_t at, int32_t size);

// Where a window object keeps its Picture: the object part in PropertyStore
// word 8 (staging item 17), the style in bits 4-5 of the second flag word;
// its BtnPix, three pictures by button state, in word 10 (staging item 14).
constexpr int PS_PICTURE = 8, SV_PICTURE = 17, SV_BTNPIX = 14;
constexpr int PICTURE_STYLESHIFT = 4;
constexpr uint32_t PICTURE_STYLEBITS = 3u << PICTURE_STYLESHIFT;
constexpr int picturestyle_of(uint32_t flags2) { return int((flags2 & PICTURE_STYLEBITS) >> PICTURE_STYLESHIFT); }

// The style a Picture value gives: 3 (centred) for an object alone, -1 for
// none (an empty character vector), the style of an (object style) pair
// (an empty object: none); *object is the value's object part, borrowed
// (null for none).  RANK ERROR for a value of rank above 1, LENGTH ERROR for
// a nested one of other than 2 items, DOMAIN ERROR for an object part that
// is no name or reference or a style that is no integer 0 to 3.
int32_t picturespec(W* v, W** object);
// The Picture value in slot (a protected word) checked by picturespec and
// replaced by its object part as kept (a name as a named reference, 0 for
// none): the style.
int32_t picture_stage(W* slot);
// The BtnPix value in slot checked (one to three names or references, RANK
// ERROR and LENGTH ERROR otherwise, DOMAIN ERROR for an item of another
// kind) and replaced by the three-item vector it is kept as, the missing
// items the first.
void btnpix_stage(W* slot);
// As ⎕WG shows them: a kept Picture (object style), or an empty vector for
// none; a kept BtnPix (three items, an empty vector for none).  New values.
W picture_show(W kept, uint32_t flags2);
W btnpix_show(W kept);

// Whether a Button is drawn by the program (owner-drawn, record flag 0x800):
// on a Grid or a ToolBar, with a BtnPix or a Picture, or a push button
// (Style code 0) with an FCol of its own.
bool button_ownerdrawn(int parentclass, bool btnpix, bool picture, int style, bool fcol);
constexpr uint32_t GF_OWNERDRAWN = 0x800;
// Object n's record flag from the values it has now.
bool button_ownerdrawn_of(int32_t n);

// The object a kept object part names now (0 for none or one gone).
int32_t picture_keptobject(W kept);
// The Bitmap, Icon or Metafile that object n's Picture names, or 0.
int32_t objpicture(int32_t n);
// The object Button n's BtnPix names for state number state (1 up, 2 down,
// 3 disabled), or 0.
int32_t btnpix_object(int32_t n, int state);
// The Icon object that object n's Icon value (one Icon or a vector of
// them) names for the large size (its first) or the small one (its second,
// or its last when it has fewer), or 0.
int32_t gui_iconobj(int32_t n, bool small);
