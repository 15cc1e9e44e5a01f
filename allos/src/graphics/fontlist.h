// The font services APL code reaches through properties and methods:
// TextSize, the extent of a text in an object's font or a given Font, and
// the ChooseFont method's font dialog.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ⎕WG of ('TextSize' text) or ('TextSize' text font) for object n, the item
// held in slot: (height width) in n's coordinates.  The text is characters
// of rank 0 to 2 (DOMAIN and RANK ERROR), a matrix's rows its lines; a text
// with an empty dimension measures 0 0.  A font that names no Font object
// leaves the device's own.
W textsize_value(int32_t n, W* slot);

// The ChooseFont method (ev 240) of object n, its arguments after the name:
// the device object, apply, a flag not used, TrueType only, fixed pitch
// only, the colour it starts with.  Its result is the chosen (FontDescription
// colour), or 0 when cancelled, and FontOK or FontCancel follows; NONCE ERROR
// without a window side.  GUI_NOTMINE for other methods.
int32_t choosefont_method(int32_t n, int32_t ev, int perform);
