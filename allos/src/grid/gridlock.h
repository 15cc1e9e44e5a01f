// Locked rows and columns of a Grid: lines shown at a chosen display
// position that keep their place on the screen while the rest scrolls.
// Locking is the only thing that makes the displayed order of lines differ
// from their order in Values.  The lock lists live in slot 35 (GridLockList,
// gridmodel.h) and are saved with the workspace; the display maps are
// caches of the placed lines only, dropped whenever a list, the scroll
// position or the shape changes and made again at the next conversion.
//
// Every routine takes the grid's object number first and a columns flag
// (set: columns, clear: rows).  Indices and positions are 0-based.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// The entry locking real line key, or shown at display position pos; null for none.
W* grid_lockfind(int32_t n, int64_t key, bool cols);
W* grid_lockat(int32_t n, int64_t pos, bool cols);
// Lock real line key at display position pos (-1: where it is, or its own
// index); an entry that held pos for another line passes to key, so that
// line is no longer locked.  The entry.
W* grid_lockline(int32_t n, int64_t key, int64_t pos, bool cols);
// Line key is no longer locked.
void grid_unlockline(int32_t n, int64_t key, bool cols);
// Drop both display maps (after any change to the entries).
void grid_dropmaps(int32_t n);
// Real index to display position and back, in place.  An index the map
// does not hold stays as it is; so does a position beyond the lines.
void grid_todisplay(int32_t n, int64_t* index, bool cols);
void grid_toreal(int32_t n, int64_t* pos, bool cols);
// Whether real line key is locked at a position other than its own index.
bool grid_lockedaway(int32_t n, int64_t key, bool cols);
// The first display position from start on that no entry holds (with
// ownfree, one whose entry holds its own line counts as free too); start
// when there is none.
int64_t grid_firstfree(int32_t n, int64_t start, bool cols, bool ownfree);
// The scroll by dc columns and dr rows that is about to be stored: locked
// lines move with it, so they keep their place on the screen and their
// order.  3.
int grid_scrolllocks(int32_t n, int64_t dc, int64_t dr);
// After line pos of an axis was inserted (insert set) or deleted: the entries follow.
void grid_lockshift(int32_t n, bool insert, int64_t pos, bool cols);
// After Values changed shape: entries of lines that went are removed, and
// positions beyond the lines go back to the line's own index.
void grid_locktrim(int32_t n);
// After line src was duplicated as line dst: a locked src locks dst at its own position.
void grid_lockcopy(int32_t n, int64_t src, int64_t dst, bool cols);
// The visible rows and columns (from the top row and left column) whose
// real line has no lock entry.
void grid_unlockedvisible(int32_t n, int64_t* rows, int64_t* cols);
// The number of locked entries of an axis.
int64_t grid_lockcount(int32_t n, bool cols);
// LockRows' and LockColumns' result: a 2-row matrix, one column per locked
// entry in list order: row 0 the real lines, row 1 their positions, both
// in ⎕IO.  A new reference.
W grid_locktable(int32_t n, bool cols);
// LockRows or LockColumns: the list that the relocated word listslot holds
// (0 when none was given: false, and the method signals DOMAIN ERROR) is a
// vector of lines (each locked where it
// is) or a 2-row matrix of lines over positions, in ⎕IO; lock clear
// unlocks the lines of the vector or of the matrix's first row.  Lines or
// positions outside the grid are skipped; rank 3 or more is RANK ERROR, a
// matrix of other than 2 rows LENGTH ERROR.  True with the lock table in
// *result.
bool grid_lock(int32_t n, bool cols, bool lock, W* listslot, W* result);
