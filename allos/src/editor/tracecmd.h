// The tracer window's commands: stepping, skipping and going back a line,
// quitting the shown function, resuming, ED turning a tracer into an editor
// of its function (or refusing), and the mark commands tracers share with
// editors.  The same handler serves read-only editors, whose dispatcher
// hands it the commands it does not take itself.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "sysfns/qmarks.h"
#include "editor/edcodes.h"
#include "session/linemarks.h"

// A line that can carry a stop (marks: session/linemarks.h) has one of the
// bits of EL_STOPPABLE.
constexpr W EL_STOPPABLE = 0x0C;

// Answers of trace_docommand.
enum : int32_t { TD_DONE = 0, TD_RUN = 1, TD_EDITOR = 2 };

// The tracer kind's operations: -1 refuses the focus, else 0; the command
// (the out word set to 0 when execution is to go on); leaving the window.
int32_t trace_activate(W* ref);
int32_t trace_docommand(W* ref, int32_t code, W* out);
int32_t trace_leave(W* ref);
// BK (delta -1) and FD (+1) in the tracer at window index: the shown
// frame's line one back or one on.
void trace_stepline(int32_t index, int32_t delta);
// 1 when the frame shown in the window is stopped under the tracer.
int32_t trace_isstopped(W* ref);
// Show line of frame in its tracer (nothing when it has none).
void trace_showline(W* frame, W line);
// BH: stop on the next line of the calling function; the newest context frame.
W* trace_stopnext();
// ED in a tracer: 1 when the window became an editor of its function, 0
// when refused (with a box saying why).  front: bring the window forward.
int32_t jedit_edittraced(W* ref, int32_t front);
// The index of an editor window on the script of fn's class or of a space
// around it, 0 when none.
int32_t jedit_classedited(W fn);
// 1 when the cursor is past the end of its line's text, or on a blank
// that follows a blank.
int32_t jedit_cursoronblank(W* ref);
// CB: every line's marks go.  BP: the current line's stop mark toggles.
void jedit_clearmarks(W* ref);
void jedit_togglestop(W* ref);
// Clear the marks of every line of every Function and script window
// but the session's; the counts gain the marks cleared.
void jedit_clearallmarks(TsmCounts* counts);
// The monitor mark on (1) or off (0) on every line of a Function window.
void jedit_monitorall(W hwnd, int32_t on);
