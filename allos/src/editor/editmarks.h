// Per-line state that follows the text as lines come and go: the stop,
// trace and monitor marks shown in the gutter (copied between the lines and
// the function), and the location history that ED pushes and PL pops.
//
// The history is a chain of records in root slot 59, newest first: kind
// word 0x5C15, the link to the next older record, a reference count word of
// 0, then the window id (-1 for none), line and column.
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "editor/edcodes.h"
#include "session/linemarks.h"

constexpr int SE_LOCATIONS = 59;
constexpr uint32_t KW_LOCATION = 0x5C15;
constexpr W LOCATION_WORDS = 8;
enum : int { LOC_NEXT = 3, LOC_ID = 5, LOC_LINE = 6, LOC_COL = 7 };
inline W& locations() { return stateentry(SE_LOCATIONS); }



// What the marks ask of the tracers; null entries: no frame is stopped here
// and no frame keeps a copy.
struct EditMarkService {
    // The frame traced in this window is stopped in it.
    bool (*stopped)(W* ref);
    // Set the traced frame's copy of the marks of one line (of the member).
    void (*framemark)(W* ref, W line, W marks);
    // The traced frame's per-line marks as an int32 vector, or null.
    W* (*framemarks)(W* ref);
};
extern EditMarkService editmarksvc;

// The mark bits of line set to marks AND 0xe0, the rest of its flags kept.
void jedit_putmarks(W* ref, W line, W marks);
// Every line of a function's text can carry a stop (BP sets one there).
void jedit_stoppable(W* ref);
// A window opening on a Function (of kind 1 tracer, 2 editor): its lines
// can carry stops and show the function's marks; other texts nothing.
void jedit_openmarks(W* ref, int32_t kind);
// Set the marks (marks AND 0xe0) of one line of an editor or tracer; a
// tracer whose frame is stopped here writes them into the function at once,
// else into the frame's copy.  The window's marks are then changed.
void jedit_setlinemarks(W* ref, W line, W marks);
// Write the marks of lines first .. last into the edited function; the
// marks are then no longer changed.
void jedit_storemarks(W* ref, W first, W last);
// Replace the marks of lines first .. end-1 by the edited function's.
void jedit_applymarks(W* ref, W first, W end);
// The same from the function the symbol held in *node holds.
void jedit_applyfnmarks(W* ref, W* node, W first, W end);
// Read the marks from the workspace into the lines: a Function's from the
// function, then (kind 1, a tracer) the traced frame's.
void jedit_loadmarks(W* ref, int32_t kind);
// The traced frame's marks into the lines, from the member's first line.
void jedit_tracemarks(W* ref);

// Push (window id, current line, current column) on the history.
void jedit_pushlocation(W* ref);
// Drop the newest record (ED that opened no editor).
void jedit_droplocation();
// PL: the newest record's window gets the focus and its cursor goes back
// to the line (at most the last) and column; the record goes.  Nothing
// when the history is empty.
void jwm_poplocation();
// n lines were inserted (n > 0) or removed (n < 0) at line: the window's
// records on the lines that went, or exactly on an insertion's line, go;
// those further on move by n.
void jedit_historylines(W* ref, W line, W n);
// A window is removed: every record of it goes.
void jedit_forgetlocations(int32_t id);
