// The editor's operations on selected text and on tagged blocks of whole
// lines: deleting a stream or block selection, pasting lines from a drag or
// the clipboard in stream or block form, moving or dropping dragged text,
// selecting all, and tagging a block of lines (TG) to delete it (DK).
//
// The selection record is the window's (session/selrec, reached through the
// edit object's window handle); the lines of a paste come through the
// session keys' services (sesskeysvc.dragdata, then sesskeysvc.clipdata).
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "editor/jwm.h"
#include "session/selrec.h"
#include "editor/edcodes.h"

// Paste modes: PA reads ANSI text, PU and PT Unicode text.
constexpr int32_t EDP_ANSI = 1, EDP_UNICODE = 2, EDP_TEXT = 3;
// Paste sources: the dragged lines only (a drop), or those else the clipboard.
constexpr int32_t EDS_DRAG = 1, EDS_ANY = 0;

// The edit object's window as the selection records know it.
inline SelWindow jedit_selwindow(W* ref) { return reinterpret_cast<SelWindow>(eo(ref)->window); }


// Delete the text of selection s (insert mode forced, the selection guard
// set); the cursor ends at its start.
void jedit_delsel(W* ref, const SelectionRecord* s);
void jedit_delselstream(W* ref, const SelectionRecord* s);
// DH, and the second half of CT: unless the guard is set, a non-empty
// selection of the window is deleted as one undo group, the record cleared
// (while jedit_clearsel is on) and the window invalidated: 1; else 0.
int32_t jedit_delselection(W* ref);

// PA, PU, PT (modes above): a selection is replaced by the lines waiting;
// one undo group, none when nothing changed.
void jedit_paste(W* ref, int32_t mode);
// Take the lines waiting (from source, read as mode asks) and insert them at
// the cursor: 1 when something was inserted; *block tells their form.
int32_t jedit_pastevalue(W* ref, int32_t source, int32_t mode, int32_t* block);
// Insert the lines of the nested vector of EditLine records held in slot at
// the cursor, as a stream or (block set) a column.
void jedit_pastelines(W* ref, W* slot, int32_t block);

// MV (keep 0: the selection moves) and DD (keep 1: a copy is dropped) of the
// dragged lines at the cursor; the dropped text ends selected.
void jedit_drop(W* ref, int32_t keep);
// SA.
void jedit_selectall(W* ref);
// Before a selecting move: with nothing selected to extend, an empty
// selection at the cursor, its anchor.
void jedit_selatcursor(W* ref);
// fn(edit reference, hwnd, arg) for the editor or tracer with window hwnd
// (nothing when there is none).
void jedit_byhandle(W hwnd, void (*fn)(W* ref, W hwnd, W arg), W arg);
// Select columns 0 .. 255 of the current line of the editor with window hwnd.
void jedit_selectline(W hwnd);

// TG: start tagging at the current line, stop tagging, or remove the block.
void jedit_tag(W* ref);
// DK: delete the tagged block, or without one the current line.
void jedit_deleteblock(W* ref);
