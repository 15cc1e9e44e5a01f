// The development windows' frame: its flags, the names of its settings, the
// fitting of a rectangle onto a monitor's work area, and the two sizes of
// device-independent bitmaps the image code asks for (over `dib`'s layout).
#pragma once

#include <cstddef>
#include <cstdint>

#include "controls/frames.h"
#include "graphics/dib.h"

// Frame flags.
constexpr uint32_t DF_NOTOPMOST = 0x1,    // no "Always on &Top" and no topmost state
    DF_NORECT = 0x2,                      // the rectangle is not saved
    DF_KEEPSIZE = 0x4,                    // only the saved position is restored
    DF_NOFONT = 0x8,                      // no answer to font queries
    DF_OWNCOLOURS = 0x10,                 // the controls keep their colours
    DF_NOCHECK = 0x20,                    // no session-menu check mark
    DF_NOACTIVATE = 0x40,                 // activation is not tracked
    DF_PROPSHEET = 0x80,                  // a property sheet: its rectangle is not restored
    DF_PAGETARGET = 0x100,                // a page's activation makes it the dialog target
    DF_PLAINTITLE = 0x200;                // the title is set as given
// The command of "Always on &Top" in the system menu.
constexpr uint32_t SC_ALWAYSONTOP = 0xF400;
// Longest window name kept (a terminator after it).
constexpr size_t FRAMENAMEMAX = 31;


// The settings names of a window's rectangle ("WindowRects\<name>") and of
// its topmost state ("<name>OnTop") into out (cap units, terminated).
void frame_rectsetting(const char16_t* name, char16_t* out, size_t cap);
void frame_ontopsetting(const char16_t* name, char16_t* out, size_t cap);
// The rectangle to restore from the saved one: all of it, or with keepsize
// the current one moved to the saved left and top.
FrameBox frame_restored(const FrameBox& saved, const FrameBox& current, bool keepsize);
// r moved onto work area work: back by what passes the right or bottom edge,
// then in past the left and top edges; when its left edge then lies left of
// the anchor's x it goes beside the anchor, above it when there is room
// above, else gap pixels below it.  The size is kept.
FrameBox fitonmonitor(int32_t anchorx, int32_t anchory, const FrameBox& r, const FrameBox& work, int32_t gap);

// The system's sizes the title bar is laid out with.
struct FrameMetrics {
    int32_t cxsize, cycaption, cxborder, cxframe, cyframe, cxdlgframe, cydlgframe;
};
// Window styles the title bar's buttons follow (as the system numbers them).
constexpr uint32_t FS_BORDER = 0x00800000, FS_SYSMENU = 0x00080000, FS_THICKFRAME = 0x00040000,
                   FS_MINIMIZEBOX = 0x00020000, FS_MAXIMIZEBOX = 0x00010000, FSX_CONTEXTHELP = 0x00000400;
// The free part of the title bar of a window width wide, in window
// coordinates: right of the system menu, left of the buttons, inside the
// frame.
FrameBox frame_titlefree(uint32_t style, uint32_t exstyle, int32_t width, const FrameMetrics& m);

// The address of the pixel bits after the header and its colour table (and
// the three masks of BI_BITFIELDS).
const uint8_t* dib_bits(const DibHeader* h);
// The header's image size when it gives one (h may be null), else height
// rows of the row length (whole 4-byte words) of width pixels at bits each.
uint64_t dib_imagesize(const DibHeader* h, int32_t width, int32_t height, int bits);
