// What the Grid's window needs of the model without a window of its own:
// whether the shown cells leave part of the client area uncovered (the
// partial repaint of a resize with ClipCells 0), whether an axis has locked
// lines, the changed mark of a cell editor, the two painting settings, and a
// grid of an older layout brought to the current one before its window is
// made.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// With ClipCells 1: 0.  Otherwise bit 0 when the client area reaches at or
// beyond the right edge of the cells from the left column to the last, bit
// 1 when it reaches at or beyond their bottom from the top row.
int grid_clipfits(int32_t n);
// Whether grid n has locked rows, locked columns.
bool grid_haslockedrows(int32_t n);
bool grid_haslockedcols(int32_t n);
// Cell editor object e was changed by the user: marked modified (its flag
// word's changed bit, its window's mark, its parent told) and, with
// remember, e kept as the last changed editor.
void grid_markchanged(int32_t e, bool remember);
extern int32_t grid_lastchanged;
// A setting's text as a decimal integer: absent for null or empty, 0 for a
// text that is no number.
int grid_settingvalue(const char16_t* text, int absent);
// GridInvertSelection (0 when absent) and GridDoubleBuffering (1 when
// absent), read once per process.
int grid_invertselection();
int grid_doublebuffering();
// Grid n whose object pocket has another slot count than the current layout
// made again in the current one (grid_upgradepocket).  Nothing for the
// current layout.
void grid_upgrade(int32_t n);
// Grid n's object pocket replaced by the one remake makes of it (given the
// word holding a reference to the old pocket, it leaves one to the new) and
// put where the old one was: its table entry, its namespace's link, its
// place among its siblings and the parent link of each of its children.
void grid_repocket(int32_t n, bool (*remake)(W* slot));
