// Reading and setting one property of an existing object: the values of ⎕WG
// and the changes of ⎕WS, from and to the places in the object's pocket,
// record and PropertyStore where creation left them.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The layered-window attributes of an object: MaskCol's colour cell (kind 0:
// none) and AlphaBlend (256: none).
struct GuiLayered {
    uint8_t maskcol[4];
    int32_t alpha;
};
// Object n's attributes; false (and none) when it has never had any.
bool gui_layered(int32_t n, GuiLayered* out);
// Keep them with object n.
void gui_setlayered(int32_t n, const GuiLayered& l);

// Where object n's minimised icon was placed (IconPosn y x in its
// coordinates); false when it never was.
bool gui_iconposn(int32_t n, double yx[2]);
// Keep it with object n.
void gui_seticonposn(int32_t n, const double yx[2]);

// A scroll bar's, track bar's or progress bar's thumb and limits.
struct GuiScroll {
    int32_t thumb, low, high;
};
// Object n's (1 1 100 when it has none); false for another class.
bool gui_scroll(int32_t n, GuiScroll* out);
// Keep thumb and range (lower limit 1) with object n, a scroll bar's thumb
// put inside the range; nothing for another class.
void gui_setscroll(int32_t n, int32_t thumb, int32_t range);

// The value of property prop of object n, as a new pocket.
W GetSingleProp(int32_t n, int prop);
// Apply the staged value of property prop to object n (the staging record
// must be reset for the object's class); DOMAIN or NONCE ERROR for what the
// object cannot take.
void SetSingleProp(int32_t n, int prop);
