// Reading and setting one property of an existing object: the values of ⎕WG
// and the changes of ⎕WS, from and to the places in the object's pocket,
// record and PropertyStore where creation left them.
#pragma once

#include <cstdint>

#include "guiobj/guitable.h"
#include "memory/pocket.h"

// The value of property prop of object n, as a new pocket.
W GetSingleProp(int32_t n, int prop);
// Apply the staged value of property prop to object n (the staging record
// must be reset for the object's class); DOMAIN or NONCE ERROR for what the
// object cannot take.
void SetSingleProp(int32_t n, int prop);
// Tells the window side that the flag-word property prop of object n changed.
void gui_propfollow(int32_t n, int prop);
// A kept value of image lists as ⎕WG shows it (the names of named ones;
// the empty text for none).  A new reference.
W imagelists_show(W v);
// Two integers as a new vector, narrowed.
W gui_intpair(int32_t a, int32_t b);
// A colour cell as a value: red green blue, empty for None, else its kind.
// The cell is copied first: the record it lies in moves when the result is had.
W gui_colourvalue(const uint8_t* at);
// A ColorButton's CurrentColor, kept in its record as an RGB word (red in
// the low byte) where other windows keep VScroll, which it does not have;
// its OtherButton switch.
constexpr int GP_CURRENTCOLOR = 23, GP_OTHERBUTTON = 26, WR_CURRENTCOLOR = WR_VSCROLL;
// An RGB word (red in the low byte) as the value red green blue.
W gui_rgbvalue(uint32_t rgb);
// ColorButton n's CurrentColor becomes rgb (red in the low byte), and its
// window shows it.
void gui_setcurrentcolor(int32_t n, uint32_t rgb);
