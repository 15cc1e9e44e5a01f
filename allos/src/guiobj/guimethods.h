// Methods of list views, system-tray items, the status window and the
// system: SetColSize on a list view's column, ShowBalloonTip, Clear, AddText
// and AddLine, ExitWindows and GetTextSize of a text.  The window side does the
// work through the services table; these routines check the messages and
// turn numbers into what the controls take.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The width LVM_SETCOLUMNWIDTH takes for a SetColSize width: -2 autosizes
// to the contents (-1), -1 is 100 pixels, -3 autosizes to the header (-2),
// and a positive width in coordinate system code along an extent of extent
// pixels with range lo..hi is converted to pixels.
int32_t listview_colwidth(double width, int code, double extent, double lo, double hi);

// Whether object n has a window of class cls that messages can reach.
bool gui_iscontrol(int32_t n, int cls);
// Item k of the current event's message as an integer (d when absent) for
// an event made by APL code, else argument a of its record.
int32_t gui_argint(int fromapl, UW k, int32_t d, int a);
// An extent of h by w pixels in object n's coordinate system, measured
// along its parent's client area: a new 2-element float vector (height,
// width); DOMAIN ERROR when it cannot be converted.
W gui_pixelextent(int32_t n, int32_t h, int32_t w);
// A point at y, x pixels in object n's client area in n's own units (its
// coordinate system and ranges, measured along its client area), as the
// float32 numbers a message holds: false, and 0 0, for an object without a
// window.
bool gui_pointunits(int32_t n, int32_t y, int32_t x, float* uy, float* ux);
// The inverse: a point y, x in object n's units as client pixels (a system
// with no rectangles, Cell, takes the numbers as pixels); false for an
// object without a window.
bool gui_pointpixels(int32_t n, double y, double x, int32_t* py, int32_t* px);
// The extent of the lines of the text held in slot (a vector, a matrix's
// rows, a vector's items) in object n's font, or in Font object font when
// not 0 (negative: the device's own font), converted as gui_pixelextent
// converts; NONCE ERROR where no window side measures text.
W gui_measuretext(int32_t n, W* slot, int32_t font);
// What a handler of some methods answers for a number that is none of its
// own (-1 and every other code being a method's answer).
constexpr int32_t GUI_NOTMINE = INT32_MIN;
// The handler of method ev of object n (the methods above): its code, or
// GUI_NOTMINE when ev is not one of them.
int32_t gui_moremethods(int32_t n, int32_t ev, int perform, int fromapl);
