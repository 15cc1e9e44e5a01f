// The kept bounds of drawn children: for each parent, its drawn children in
// child order with their pixel bounds in flat arrays beside it (a side
// record in native memory, made again when it is stale, never saved).  A
// repaint tests those rectangles in a tight loop and reads the records of
// only the children that meet its clip.  The bounds follow a child's values
// when they change and the parent's coordinate state (its drawing area,
// ranges and coordinate system) when that changes, so that a repaint
// converts no coordinates.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"

// The paint level that paints every OnTop level in turn, each in child order.
constexpr int GRAFX_BYLEVEL = -2;

// Drawn object n was just measured in its parent's area: its bounds b
// (null: none can be kept, so that every repaint draws it).
void grafx_notebounds(int32_t n, const PixRect* b);
// The coordinate state of parent n may have changed: when it did, its drawn
// children are measured again now (without drawing) and their bounds kept.
void grafx_parentchanged(int32_t n);
// Whether parent n has drawn children (as its kept record says, brought up
// to date with its child list).
bool grafx_hasdrawn(int32_t n);
// The bounds kept for child c of parent n: false when c has no entry or its
// bounds are not known.
bool grafx_keptbounds(int32_t n, int32_t c, PixRect* b);
