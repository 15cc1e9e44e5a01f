// The life of the session around its line store: starting it, holding its
// log apart while a workspace is loaded, clearing it, resetting it after an
// error or interrupt, the start-up banner, and which standard streams the
// session window shows.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// No session: the session mode is 0 (switch -C, or stream binding turned it
// off), the interpreter runs without one, or the line store was never made.
bool sessnone();
// The column the prompt leaves the cursor at: after the six-blank prompt,
// 0 when no prompt is written.
constexpr int64_t SESS_PROMPTCOL = 6;
int64_t sesspromptcol();

// Empty the session: every edit dropped, the pending input released, the
// log and input spaces made afresh (the text record with them; the history
// stays); count, current and dirty 0.
void sessempty();
// Begin a session on the emptied or loaded log: a new input line flagged as
// the first of the session (the banner written on it when banner is set), the
// cursor line in view at the prompt column.
void sessnewsession(bool banner = false);

// What a workspace load holds apart from the text record: the ring, the
// edited lines, the history and the view origin.  held is set between
// sessdetach and the re-attach.
struct SessHeld {
    W lines, edited, history;
    int64_t origin;
    bool held;
};
extern SessHeld sessheld;

// Start the session (reattach 0): the log of the automatic log file read,
// a first line with the banner, the session file (SESSION_FILE, a name of at
// most 255 characters) loaded or else the default session object made.  After a workspace load (reattach
// 1): the held log, edits and history put back, the view as it was.
void sessinit(int reattach);
// Before a workspace load: edits dropped, pending input released, the ring,
// edited list and history moved out of the text record.  Again while held:
// nothing more.
void sessdetach();
// Clear the session: one empty input line (with the banner), the cursor at
// the prompt column, the current log file set again from LOG_FILE (LIMIT
// ERROR for 1024 characters or more); ends at the top level.
[[noreturn]] void sessclear();
// Reset after an error or interrupt (code 32772, silent: nothing); an
// interrupt keeps the input line's typed text as a log line.
void sessbreak(uint32_t code);
// "Quorel Vessa-64 Version 17.1.37353" and the date and time, unless switch
// -b turned the banner off.
void sessbanner();

// The start-up run level: positive shows streams 1 and 2 in the session
// whatever they are bound to.
extern int32_t sessrunlevel;
// Decide which of streams 0..2 the session shows (sessshown): 0 when the
// session is turned off (the default mode with standard input or error not
// interactive), else 1.  A session mode other than 1 or 2 is fatal error 90.
int sessbindstreams();
// 0 when stream is not shown in the session, else 1 + dirty.
int sessoutcount(int stream);
// For descriptor fd (0..2) shown in the session: the cursor line brought
// into view and standard error flushed, -1; any other fd is returned.
int sessflush(int fd);
// The output window of stream 0..2 made when it does not exist yet (through
// the window side's service, when there is one).
extern bool outwinexists[3];
extern void (*outwinmake)(int stream);
void outwinensure(int stream);

// Services of the window side and the development tools that start-up calls:
// the session's frame window, the default session object.  Null: nothing.
struct StartServices {
    void (*framecreate)();
    void (*defaultsession)();
    // The session's window laid out again after a workspace load (null: none).
    void (*relayout)();
};
extern StartServices startsvc;
