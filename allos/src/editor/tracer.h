// Tracer windows for the frames of the state indicator: which frames get a
// tracer when the session or the debugger asks for them, the link between a
// frame (its tracer id) and its window, pointing one window at the next
// frame in single-trace mode, and closing the tracers when frames go.
//
// A frame's tracer id is word FF_TRACER of a 25-word function frame and
// the window byte of a dfn frame; a frame with a non-zero id counts as
// shown.  Everything runs on the interpreter thread.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// What tracers ask of the other parts of the editor; null entries do the
// least (no window opens, marks stay in the lines only, ED on a name opens
// nothing, a shared command does nothing).
struct TraceHooks {
    // Open a tracer (kind 1) on the function value that the protected slot
    // fn holds, at line; alternate: it is not the value its name now holds.
    // flags 8: do not activate.  The new window's id, or -1 when none opened.
    int32_t (*open)(W* fn, int32_t alternate, W line, int32_t flags);
    // Read the marks of the window's function and frame into its lines.
    void (*loadmarks)(int32_t id);
    // Read the marks of the window's frame into its lines: a new tracer
    // has its function's from its opening, its frame's once the frame
    // holds its id.
    void (*framemarks)(int32_t id);
    // Set the mark bits of one line, writing them through to the function
    // or the traced frame as the window's kind wants.
    void (*setlinemarks)(W* ref, W line, W marks);
    // ED on the name at the cursor: non-zero when an editor opened.
    int32_t (*editname)(W* ref);
    // The editor's own handler of a command a tracer shares with it (select
    // all, selection and word moves, search, copy, the tree view).
    void (*command)(W* ref, int32_t code);
    // Set the window's caption from its edit object.
    void (*caption)(W* ref);
};
extern TraceHooks tracehooks;

// Single trace: one tracer follows execution (the setting SingleTrace, and
// always while a remote IDE is connected).
bool trace_single();
// The frame's tracer id (0 none) and setting it.
int32_t trace_id(W* frame);
void trace_setid(W* frame, int32_t id);
// The function a frame runs (the dfn frame itself for a dfn) and its current line.
W trace_fnof(W* frame);
W trace_lineof(W* frame);
// Whether the frame is stopped: a suspended function's, or a suspended dfn's.
bool trace_suspended(W* frame);

// Open tracer windows for the frames from the head that have none.  1 when
// some were opened.  More windows than the table holds: "WINDOW LIMIT",
// nothing opened, the state indicator cut back to the last suspension and
// back to the top level.
int32_t jade_opentrace(int32_t activate);
// After frame id's window lost its frame: in single-trace mode with reuse
// the window follows to the innermost frame (which it returns), else it
// closes (null).
W* trace_follow(int32_t id, int32_t reuse);
// Every tracer window whose function is fn (a name holding it, or the
// frame's function) shows fn's new text.
void jedit_foreach(W fn);
// The frame shown by the window whose edit object ref holds, on any thread.
W* trace_frame(W* ref);
// Single trace: the tracer of an older traced frame (down to the thread's
// base) moves to frame; its id, 0 when there was none.  flags 8: the
// window is not activated.
int32_t trace_takeover(W* frame, int32_t flags);
// Point tracer id at the function of the frame bound to it now.
int32_t trace_reuse(int32_t id, int32_t activate);
// The innermost frame a tracer follows: a traditional function's or a
// visible dfn's; null when none before the thread's base.
W* trace_curframe();
// Load the current text of the function of the innermost followed frame
// into the edit object again (ED's editor turning back into its tracer);
// keeptop: the top line stays where it was.
void trace_reloadtext(W* ref, int keeptop);
// Close every frame's tracer down to the first dfn or suspended dfn frame.
void trace_closeall();

// Wire the tracer kind into the window table and the state indicator.
void tracer_init();
