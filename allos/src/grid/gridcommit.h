// Committing a cell's edit: the value read from the current cell's editor
// (the pending value), the decision whether it goes into Values (CellChange)
// or is refused (CellError), the editors' changed mark and the CellSet marks.
// Events are posted first: with nothing queued the grid acts at once,
// otherwise the event's default processing acts after the callback.  The
// window side's pieces (the editor window's own mark and its parent's
// notice, the beep, repainting a cell) go through gridcommitsvc, whose
// empty entries do nothing.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

constexpr int EV_CELLERROR = 157;

// What reading an editor gives.
enum GridValueCode : int {
    GVC_INVALID = 0,         // the editor's field type rejects its text
    GVC_VALID = 1,
    GVC_NOTHING = -1,        // nothing to commit (a push button, a Label)
    GVC_EMPTY = -2,          // an empty value the editor accepts
    GVC_EMPTYREFUSED = -3,   // an empty value its ValidIfEmpty forbids
};

struct GridCommitServices {
    // The editor window's own changed mark: read, and set or cleared.
    bool (*marked)(int32_t e);
    void (*mark)(int32_t e, bool on);
    // Object p's window tells its parent window that p changed (notification 64).
    void (*notify)(int32_t p);
    void (*beep)();
    // Real cell (c, r) is to be painted again.
    void (*repaintcell)(int32_t n, int64_t c, int64_t r);
    // DateTimePicker e's date as its control shows it, the empty numeric
    // vector for none (a new reference).
    W (*datevalue)(int32_t e);
};
extern GridCommitServices gridcommitsvc;

// ---- the pending value ----------------------------------------------------------------------------
// One value on its way into a cell, kept where compaction relocates it and
// dropped at the end of every commit and move that uses it.
// The value (borrowed), 0 for none; set (the reference moves in, the old
// one released); taken out (the reference moves to the caller); dropped.
W grid_pending();
void grid_setpending(W v);
W grid_takepending();
void grid_droppending();

// ---- reading editors --------------------------------------------------------------------------------
// Read editor e of grid n into the pending value: a GridValueCode.  A Button
// other than a push button gives its check state; a Combo its text; a
// TrackBar its thumb; a DateTimePicker its date; an ActiveX or .NET control
// the value it gives for the current cell; an edit field its text
// parsed by its FieldType, Decimals and ValidIfEmpty (the number it holds
// for a typed field).  An empty value becomes the empty value of the field
// type ('' for text types, ⍬ else); a text under FieldType 0 holding exactly
// one number becomes that number.
int grid_editorvalue(int32_t n, int32_t e);
// The current cell's editor read into the pending value when it was changed
// and does not hold the grid's own text.
void grid_readeditor(int32_t n);
// Editor e's changed mark; set (non-zero also tells e's parent window).
bool grid_editormodified(int32_t e);
void grid_setmodified(int32_t e, int v);
// The current cell's unsaved editor value (a new reference): the value of
// a changed editor that reads as valid or an accepted empty value; 0 for
// none (no editor, unchanged, the grid's own text, refused).
W grid_editorunsaved(int32_t n);

// ---- committing -------------------------------------------------------------------------------------
// Commit the current cell before leaving it for real cell (newc, newr) (the
// current cell again when focus leaves), caused by object source: a pending
// value is posted as the cell's CellChange as it is (and stored at once when
// nothing was queued); else the current editor is read and judged.  0 when
// the commit is refused (the caller stays in the cell), else 1.
int grid_commitedit(int32_t n, int64_t newc, int64_t newr, int32_t source);
// The decision for real cell (c, r) from its editor's code: CellError with a
// beep when nothing handles it for an invalid or refused empty value (a
// refused empty one also clears the cell's CellSet mark): 0; CellChange for
// a changed editor's valid or accepted empty value, stored at once when
// nothing was queued: 1; anything else 1.
int grid_commitvalue(int32_t n, int64_t c, int64_t r, int code, int32_t source, int64_t newc, int64_t newr,
                     bool changed);

// ---- CellSet ----------------------------------------------------------------------------------------
// The CellSet matrix (a new reference; an empty matrix when there is none).
W grid_cellset(int32_t n);
// Real cell (c, r)'s mark: 1 without a CellSet matrix.
int grid_iscellset(int32_t n, int64_t c, int64_t r);
// Real cell (c, r)'s mark becomes v (a matrix of 1s made first when there
// is none), the cell painted again with repaint: 0 for a cell outside Values.
int grid_setcellset(int32_t n, int64_t c, int64_t r, int v, bool repaint);

// ---- default processing -----------------------------------------------------------------------------
// CellChange (the message's value stored in its cell with an undo record
// when perform), CellError (a beep after a callback) and SetCellSet of grid
// n as the default processing of event ev or its method: GUI_NOTMINE for
// any other event.
int32_t grid_commitmethod(int32_t n, int32_t ev, int perform, int fromapl);
// Store value (a relocated word) in real cell (c, r) as grid_storecell
// does, then show it in the editor when the cell is current.
int grid_setcell(int32_t n, int64_t c, int64_t r, W* value, bool record);
