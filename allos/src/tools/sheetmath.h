// What a PropertySheet decides without its window: a wizard page's buttons,
// where its children go when the sheet is resized, and where a wizard's page
// lies above the line over its buttons.
#pragma once
#include <cstdint>

#include "tools/dragmath.h"

// The wizard buttons as the sheet's PSM_SETWIZBUTTONS flags.
constexpr uint32_t WB_BACK = 1, WB_NEXT = 2, WB_FINISH = 4;
// A page's buttons: Back after a page, Next before one, Finish on the last.
uint32_t psheet_wizbuttons(bool hasprev, bool hasnext);

// What a child of the sheet is when the sheet's size changes.
enum SheetChild { SC_OTHER, SC_BUTTON, SC_TABS };
// Its new rectangle in the sheet when the sheet grows by (dx, dy): the tab
// control grows in place on a tabbed sheet and stays on a wizard; others go
// down by dy and grow by dx, buttons moving right by dx instead.
DragBox psheet_childmoved(const DragBox& r, SheetChild kind, bool tabbed, int32_t dx, int32_t dy);
// A wizard's page whose left offset is `l`: from (l, l) to the right end of
// the line over the buttons and down to l above it.
DragBox psheet_wizardpage(int32_t l, const DragBox& line);
