// Cursor movement and the view of an editor or tracer window: setting the
// cursor with its side effects, the plain moves by characters, lines and
// pages, the rule that picks a new top line or left column when the cursor
// leaves the view, the lines hidden by collapsed outline blocks (which every
// vertical move skips), toggling and matching outline blocks, and the size
// the window asks for in rows and columns.
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "editor/edcodes.h"

// An outline block: its first and last line, the column its opening
// keyword starts at and the column its closing one ends at.
struct EditOutline {
    W first, last, startcol, endcol;
};

// What the moves ask of the window and of the outline; null entries do
// nothing (no outline block).
struct EditViewService {
    void (*invalidaterows)(W* ref, W first, W last);   // last -1: to the bottom
    void (*update)(W* ref);                            // paint what is invalid now
    void (*refreshmatches)(W* ref);                    // search matches in view
    void (*hscrollrange)(W* ref, W columns);
    bool (*fixedframe)(W* ref);                        // a child with a parent, or maximised
    void (*framesize)(W* ref, W columns, W rows);
    void (*invalidateframe)(W* ref);
    const EditOutline* (*outlineat)(W* ref, W line);   // the block whose first line is line
    const EditOutline* (*blockstart)(W* ref, W line, W col);
    const EditOutline* (*blockend)(W* ref, W line, W col);
};
extern EditViewService editviewsvc;

// Plain moves clear a non-empty selection while this is on (the selecting
// moves turn it off around their move).
extern int32_t jedit_clearsel;
// The one way to drop the window's selection record, while that is on: its
// rows left alone, invalidated, or invalidated and painted at once.
enum : int { SELDROP_QUIET = 0, SELDROP_INVALIDATE = 1, SELDROP_PAINT = 2 };
void jedit_clearselection(W* ref, int repaint = SELDROP_PAINT);
// The next cursor notification tells of a pointer move (wParam 5, not 4).
extern int32_t jedit_pointermove;

// The one way to move the cursor: the tagged block follows a tagging move,
// the extra line goes when the cursor leaves it, and the window hears of
// the move.  1 when the line or column changed.
int32_t jedit_setcursor(W* ref, W line, W col);
// Top line (only when below the line count) and left column of the view.
void jedit_setorigin(W* ref, W top, W left);
// Scroll so that the cursor is in view; flags bit 0 centres it.
void jedit_showcursor(W* ref, int32_t flags);
// The new origin of a view of size rows or columns at origin, of total,
// that must show target.
W jedit_scrollpos(W origin, W target, W size, W total, int32_t flags);
// Window row to text line, counting shown lines from the top line: -1 past
// the end; col (when given) becomes a text column.
// The window record's caret follows the cursor (nothing for an object with no window).
void jedit_cursorsync(W* ref);
W jedit_rowsfrom(W* ref, W* col, W* row);
// Text line to window row: shown lines from the top line, negative above
// it; col (when given) becomes a window column.
W jedit_rowof(W* ref, W* col, W* line);
// Open collapsed blocks around line, one level a pass, until it shows.
void jedit_unfold(W* ref, W line);
// TO: collapse or expand the block (or the one starting on the current line).
void jedit_outlinetoggle(W* ref, const EditOutline* item);
// MO: to the other end of the block starting or ending on the current line.
void jedit_outlinematch(W* ref, const EditOutline* item);
// The length of the longest line (recomputed when not known).
W jedit_widest(W* ref);

// The size settings read: edit_rows (2 .. 1023) and edit_cols (16 .. 1023),
// else the session's rows and columns.
void jedit_sizesettings(W* rows, W* cols);
// Requested size from the settings (read once); fit shrinks it to the text.
void jedit_wsize(W* ref, int32_t fit);
void jedit_sizestep(W* ref, int32_t code);
void jedit_applysize(W* ref, int32_t resize, int32_t repaint);
void jedit_zoom(W* ref);

// The moves, one per command.
void jedit_down(W* ref, int32_t append);   // DC
void jedit_up(W* ref);                     // UC
void jedit_left(W* ref);                   // LC, NB
void jedit_right(W* ref, int32_t free);    // RC, NS; a tracer stops at the widest line
void jedit_pageup(W* ref);                 // US
void jedit_pagedown(W* ref);               // DS
void jedit_pageleft(W* ref);               // LS
void jedit_pageright(W* ref);              // RS
void jedit_linestart(W* ref);              // LL
void jedit_lineend(W* ref);                // RL
void jedit_textend(W* ref);                // DL
void jedit_texttop(W* ref);                // UL
void jedit_return(W* ref);                 // HO
