// The Grid's data as every Grid routine sees it: the class slots of its
// GuiObject (saved with the workspace), its own bytes of the packed record,
// the state record GridState in slot 24 and the locked-line lists
// GridLockList in slot 35.  Slot numbers are words of the object pocket, so
// slot n of a saved workspace is slot n after a reload.
//
// Rows and columns have a real index (their place in Values, from 0) and a
// display position (after locking, hiding by the tree and scrolling).  The
// current row and column are real indices, the top row and left column
// display positions.  Internal routines take the column before the row.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- class slots (words of the object pocket) ------------------------------------------------------
constexpr int GRID_SLOTS = 50;   // slot words from word 5 on: words 5 to 54
enum GridSlot : int {
    GSL_VALUES = 11,            // matrix, simple or nested
    GSL_ROWTITLES = 13,         // one title or a nested vector of titles
    GSL_COLTITLES = 14,
    GSL_SELITEMS = 15,          // the last selection set or read
    GSL_FORMATSTRING = 16,      // one format text, or one per cell type
    GSL_FCOL = 17,              // one colour per cell type
    GSL_CELLWIDTHS = 18,        // pixels, one or one per real column; negative: the default
    GSL_TITLEHEIGHT = 19,       // pixels, element 0 used
    GSL_TITLEWIDTH = 20,
    GSL_CELLHEIGHTS = 21,       // pixels, one or one per real row; negative: the default
    GSL_INPUT = 22,             // the cell editors, one or one per cell type
    GSL_CELLTYPES = 23,         // 1-based cell type per cell, 0 = type 0
    GSL_STATE = 24,             // GridState
    GSL_CELLFONTS = 25,
    GSL_SHOWINPUT = 26,
    GSL_ROWTITLEFCOL = 27,
    GSL_COLTITLEFCOL = 28,
    GSL_COLTITLEALIGN = 29,
    GSL_ROWTITLEALIGN = 30,
    GSL_ROWTITLEDEPTH = 31,
    GSL_COLTITLEDEPTH = 32,
    GSL_BCOL = 33,
    GSL_COMMENTS = 34,          // the cell comments
    GSL_LOCKS = 35,             // GridLockList
    GSL_INPUTPROPERTIES = 36,
    GSL_GRIDLINEFCOL = 37,      // colour per line type
    GSL_GRIDLINEWIDTH = 38,     // width per line type
    GSL_GRIDLINESTYLE = 39,     // style per line type (no property sets it)
    GSL_COLLINETYPES = 40,      // 1-based line type per real column
    GSL_ROWLINETYPES = 41,      // 1-based line type per real row
    GSL_ROWTITLEBCOL = 42,
    GSL_COLTITLEBCOL = 43,
    GSL_ROWTREEDEPTH = 44,      // 8-bit depth per row
    GSL_ROWHIDDENDEPTH = 45,    // 8-bit count of collapsed ancestors per row: non-zero is hidden
    GSL_ROWTREEIMAGES = 46,
    GSL_COLSORTIMAGES = 47,
    GSL_SORTSTATE = 48,         // 8-bit per column: -1 descending, 0 none, 1 ascending
    GSL_ROWTITLESTARTS = 49,    // first cell index of each row title entry
    GSL_COLTITLESTARTS = 50,
    GSL_SELECTIONCOLOR = 51,
    GSL_SELECTIONALPHA = 52,    // with focus (default 128), without (default 64)
    GSL_SELBORDERWIDTH = 53,    // pixels (default 3)
    GSL_LAST = 54,
};

// ---- the Grid's own record bytes (after the window record's common fields) -----------------------
enum GridRecordByte : int {
    GRB_ROWDEFAULT = 70,        // int32: the default row height in pixels
    GRB_INPUTMODE = 74,         // byte
    GRB_CELLSELECT = 75,        // uint16 mask; 0 = single cell only
    GRB_RESIZEROWTITLES = 77,   // byte
    GRB_RESIZECOLTITLES = 78,   // byte
    GRB_INPUTMODEKEY = 79,      // two bytes: virtual key, modifier
    GRB_OVERFLOWCHAR = 81,      // byte character code, 0 = none
    GRB_ALIGNCHAR = 82,         // byte character code, 0 = none
    GRB_ROWTREESTYLE = 83,      // int32 bits: 1 dotted lines, 2 glyphs for parents, 4 glyph for leaves
    GRB_END = 87,
};
// Flag-word bits of a Grid.
constexpr uint32_t GRF_SIZEABLE = 1u << 1, GRF_COLTITLE3D = 3u << 7, GRF_COLTITLE3DLOW = 1u << 7,
                   GRF_COLTITLE3DHIGH = 1u << 8, GRF_ROWTITLE3D = 1u << 9, GRF_ENTERREADONLY = 1u << 10,
                   GRF_NOCLIP = 1u << 11 /* ClipCells 0 */, GRF_HIGHLIGHTHEADERS = 1u << 12,
                   GRF_EDITCHANGED = 1u << 15, GRF_EXPANDCOLS = 1u << 16, GRF_EXPANDROWS = 1u << 17;

// The flag word a new grid is staged with, from the one every object starts
// with: cells clipped, read-only cells entered, titles highlighted, no
// AutoExpand, not Sizeable, both title strips 3-D (style 1).
uint32_t grid_stageflags(uint32_t common);

// ---- the Grid's events and methods ---------------------------------------------------------------
enum GridEvent : int {
    EV_CELLCHANGE = 150, EV_CELLMOVE = 151, EV_ADDROW = 152, EV_ADDCOL = 153, EV_DELROW = 154, EV_DELCOL = 155,
    EV_SETCELLTYPE = 156, EV_ROWCHANGE = 158, EV_COLCHANGE = 159, EV_CELLOVER = 160, EV_CELLDOWN = 161,
    EV_CELLUP = 162, EV_CELLDBLCLICK = 163, EV_CELLCHANGED = 164, EV_GRIDSELECT = 165, EV_UNDO = 170,
    EV_SETCELLSET = 171, EV_ROWSETVISIBLEDEPTH = 173, EV_COLSORTED = 174, EV_EXPANDING = 302, EV_RETRACTING = 304,
    EV_BADVALUE = 180, EV_CELLFROMPOINT = 200, EV_GETCELLRECT = 201, EV_SETROWSIZE = 175, EV_SETCOLSIZE = 176, EV_DUPLICATEROW = 177, EV_DUPLICATECOL = 178,
    EV_INDEXCHANGED = 210, EV_ADDCOMMENT = 220, EV_DELCOMMENT = 221, EV_GETCOMMENT = 222, EV_SHOWCOMMENT = 223,
    EV_HIDECOMMENT = 224, EV_CLICKCOMMENT = 225, EV_LOCKROWS = 226,
    EV_LOCKCOLS = 227,
};

// ---- GridState (slot 24): a 12-word record, three reference words -----------------------------------
enum GridStateWord : int {
    GST_UNDO = 7,        // head of the undo list, newest first
    GST_TOPROW = 8,      // display position of the first row below the titles
    GST_LEFTCOL = 9,     // display position of the first column right of the titles
    GST_CURROW = 10,     // real index
    GST_CURCOL = 11,     // real index
};
constexpr uint32_t SUB_GRIDSTATE = 0x6A;
constexpr int GRIDSTATE_REFS = 3;

// ---- GridLockList (slot 35): 4 items -------------------------------------------------------------
// Item 2a (a = 0 columns, 1 rows) the first lock entry of the axis, item 2a+1
// its cached display map (an int32 vector of the placed lines, gridlock.cpp) or 0.
enum GridLockItem : int { GLK_COLS = 0, GLK_COLMAP = 1, GLK_ROWS = 2, GLK_ROWMAP = 3, GLK_ITEMS = 4 };
// A lock entry: an 8-word record {next entry, 0, real index, flags, display position}.
enum LockEntryWord : int { LKE_NEXT = 3, LKE_KEY = 5, LKE_FLAGS = 6, LKE_POS = 7 };
constexpr uint32_t SUB_GRIDLOCK = 0x6B;
constexpr W LKF_LOCKED = 1;

// ---- access -----------------------------------------------------------------------------------------
// Grid n's object pocket; internal error 123 when n names no object.
W* grid_obj(int32_t n);
// Whether object pocket o holds slot word w (an older, shorter layout may not).
bool grid_hasslot(W* o, int w);
// Slot w of grid n: the pocket it holds, or null (empty or not held).
W* grid_slot(int32_t n, int w);
// Slot w of grid n takes v (a new reference, or 0), releasing what it held.
void grid_setslot(int32_t n, int w, W v);
// The rows and columns of grid n's Values (0 0 without Values).
void grid_shape(int32_t n, int64_t* rows, int64_t* cols);
// Grid n's state record, null before it has one; made when asked (every
// word 0 but the reference count).
W* grid_state(int32_t n);
W* grid_stateensure(int32_t n);
// A plain word of the state record (0 without one), and set (making it).
int32_t grid_stateword(int32_t n, int word);
void grid_setstateword(int32_t n, int word, int32_t v);

// ---- older layouts -------------------------------------------------------------------------------
// The Grid object pocket held in slot brought to the current layout: one
// saved with fewer than 34 slot words gets RowTreeStyle 3 and the title
// styles of that time (column titles 3-D low, row titles 3-D); one of any
// slot count but GRID_SLOTS is made again with GRID_SLOTS slots, keeping the
// slots and the record bytes it had (new slots 0), its undo list released.
// The new pocket (one reference) replaces the old one in slot, whose
// reference is released; true when it was made again.  The caller re-links
// the object where else the old pocket was known.
bool grid_upgradepocket(W* slot);

// ---- reading the model's properties ---------------------------------------------------------------
// Property prop of grid n as stored, or what it reads while its slot is
// empty; 0 for a property this reader does not keep.
W grid_getprop(int32_t n, int prop);
