// The colour palette pop-up: a grid of swatches under a control, picked
// with the mouse or the keyboard, with an "&Other..." button that opens the
// system's colour dialog.  Modal; one at a time.
#pragma once

#include <windows.h>

// Filled by the caller.
struct PaletteRequest {
    HWND owner;               // owns the pop-up; its font is used
    DWORD style;              // the pop-up's window style; bit 2 asks for the Other button
    const COLORREF* colours;  // the swatches' colours
    COLORREF* custom;         // the colour dialog's 16 custom colours
    COLORREF colour;          // in: the current colour; out: the one chosen
    int count;                // swatches
    int x, y;                 // screen place of the client area
    int columns, rows;        // rows negative: as many as the count needs
    int width, height;        // of a swatch
    int gap;                  // between swatches and around them
};

// The private messages of the pop-up (wParam, lParam): the colours (count,
// list), columns and rows, the gap, the swatch size, a colour chosen, the
// colour made current, the custom colours.  Those that carry a pointer act
// only when the pop-up's own thread sends them.
enum PaletteMessage : UINT {
    PM_PALCOLOURS = 1124, PM_PALGRID = 1125, PM_PALGAP = 1126, PM_PALSIZE = 1127, PM_PALCHOOSE = 1128,
    PM_PALCURRENT = 1129, PM_PALCUSTOM = 1130
};

// Show the pop-up until a colour is chosen or it is dismissed: 1 when one
// was chosen (in the request's colour), 0 when not (the colour unchanged).
int palette_popup(PaletteRequest* r);
// The pop-up's window while it is shown (null otherwise).
extern HWND palettewindow;
