// The portable halves of the OLE container site's methods and of the type-
// library reader's helpers: TransformCoords' arithmetic between HIMETRIC
// (hundredths of a millimetre) and container pixels, and the lookup of a
// loaded type library by its name.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// TransformCoords' flags: HIMETRIC to container units, and back.
constexpr uint32_t XFC_HIMETRICTOCONTAINER = 4, XFC_CONTAINERTOHIMETRIC = 8;
// The container point is taken truncated to whole units; with flag 4 it
// becomes the HIMETRIC point in pixels at dpix, dpiy pixels per inch, then
// with flag 8 the HIMETRIC point becomes the container point in HIMETRIC.
// The other flags make no difference.
void site_transform(int32_t him[2], float cont[2], uint32_t flags, int32_t dpix, int32_t dpiy);

// A loaded type-library record: a nested vector whose items are the
// library's name (a text value), the next record (the scalar 0 at the end
// of the list) and the progress window (a pointer as a number, 0 when none).
enum TlibRecordItem : int32_t { TLR_NAME, TLR_NEXT, TLR_PROGRESS, TLR_COUNT };
// The first record of the list from first whose name, as 16-bit text of at
// most 255 units with its lines joined by CR LF, equals name exactly (case
// counts); null when none does.  Nothing is allocated.
W* tlib_findbyname(W first, const char16_t* name);
