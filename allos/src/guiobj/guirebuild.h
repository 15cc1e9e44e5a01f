// Re-creating the objects of a loaded workspace: each object under the Root
// is realised again through its class's creation routine, its children
// after it.  An object that cannot be re-created is deleted (its namespace
// stays, without the object) and noted; the notes are reported together
// once the load is done, newest first, one line each.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guiobj/guisvc.h"

// Re-create object n and its subtree; onerror (may be null) hears of each
// object that failed, before it is deleted.  A failure of n itself gives
// error -2 with message 104; of a child, error 10 while n stays.
GuiCreateResult gui_rebuild(int32_t n, void (*onerror)(int32_t n));
// Non-zero while gui_rebuild realises an object: state kept from before the
// load that no longer fits is then dropped rather than failing the object.
extern int gui_rebuilding;
// Put right every object's record values, re-create every object whose
// parent is the Root, class objects first, noting the failures, then report
// them.
void gui_rebuildall();

// The Session object that came back with ⎕SE after a clear or a load (the
// session set aside and brought back, or read from a session file), with
// the objects under it: numbered in the table, put under the Root in place
// of any other Session object, and re-created, the failures reported.  One
// that an image saved with its session brought is numbered already and is
// only re-created.  Nothing when ⎕SE holds no such object.
void se_rebind();

// Note an object that could not be re-created.
void rebuild_note(int32_t n);
// Report the notes, newest first, and free them: through the window side's
// report as one text (the lines aligned, CR LF between them) when it has
// one, else on the Status window, a line each.
void guirebuilderr();
// The window side's report of a text (its answer unused); null: none.
extern int (*rebuilderr_hook)(const char16_t* text);

// A note lives in process memory, outside the workspace, until reported;
// a text whose memory could not be had stays null and reads as empty.
struct RebuildNote {
    RebuildNote* next;
    char16_t* name;    // the object's full name
    const char* why;   // the reason
    char16_t* type;    // its type name
};
// One note as a report line (a name, its type and the reason) in buf of cap
// 16-bit characters, 0-ended: its length.  A name of more than 48
// characters keeps its first 45 and "..."; aligned, the type starts at
// column 48 whatever the name's length.
size_t rebuild_line(const RebuildNote* note, char16_t* buf, size_t cap, bool aligned);
// The newest note, or null.
const RebuildNote* rebuild_notes();
