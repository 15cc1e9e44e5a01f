// What the Workspace Explorer and Find Objects do to the members a list
// selects, without their windows: the idle check, the workspace guard that
// shows localised names' global values, copying, moving and renaming one
// object or a list of them, the target namespace a prompt's answer names,
// an object's description, the session space, deleting, and the records of
// names dragged between the tools' windows.
#pragma once

#include <cstddef>
#include <cstdint>

// The boxes and questions of the operations; the window side fills it, the
// tests put stand-ins in.  A null entry does the least: no box, replace
// without asking, nothing else to bring up to date.
struct MemberOpsUi {
    // A box with the error icon (titles "Copy Error", "Rename Error",
    // "Get Namespace", "Navigate Error").
    void (*box)(const char16_t* title, const char16_t* text);
    // The replace confirmation: 1 replace, 3 replace this and the rest, 2
    // cancel everything, anything else skip this one.  incoming may be null.
    int (*confirmreplace)(const char16_t* existing, const char16_t* incoming);
    // The tools that list the workspace brought up to date after a change.
    void (*refresh)();
};
extern MemberOpsUi memberops_ui;

// 1 when no APL code runs and nothing prints; else "Cannot <verb> when
// running code or printing." goes to report with window, and 0.
int checkidle(const char16_t* verb, void* window, void (*report)(void* window, const char16_t* text));

// The workspace guard.  With global clear it does nothing and succeeds.
// Entering (leave 0) from depth 0 switches every localised name to its
// global value; a switch that fails undoes what it did, leaves the depth as
// it was and answers 0.  Leaving (leave 1) switches back at depth 0 again.
int wsguard(int leave, bool global);
extern int32_t wsguard_depth;

// The texts of the failures.
extern const char16_t MO_SELFCOPY[], MO_WITHIN[], MO_OONAME[];

// Copy (move: then erase) the object at full name src to full name dst.
// 0 when refused or nothing was done, the confirmation's answer (1 or 3)
// when done, another answer when the user declined, 2 after an interpreter
// error or a cancel.  A failed copy leaves dst as it was.
int wslist_copyobj(const char16_t* src, const char16_t* dst, bool confirm, bool move, bool global);
// Each of the names (0-ended, an empty one ends them) to target + "." +
// its last part, confirming replacements until one answer is 3: 1 done,
// 0 when a copy failed or was cancelled (the rest not tried).
int wslist_copylist(const char16_t* names, const char16_t* target, bool move, bool global);

// The namespace a prompt's answer names: relative to current unless it
// starts with "#" or "⎕", the whole name in out (cap units).  1 when it is
// a namespace, the session namespace or "#"; else the "Get Namespace" box
// "The object <name> either does not exist or is not a namespace" and 0.
int wslist_targetspace(const char16_t* answer, const char16_t* current, char16_t* out, size_t cap);
// What copy and move do with the prompt's answer (null: cancelled): -1
// for a cancel or a bad target, else wslist_copylist's answer.
int wslist_copyto(const char16_t* answer, const char16_t* current, const char16_t* names, bool move, bool global);

// "<class>: (size <size>)" and, for a function fixed at a known time, the
// line "Modified on <date and time>[ by <user>]"; empty for no object.
void wslist_describe(const char16_t* name, char16_t* buf, size_t cap);

// Make the namespace at path the current one: its number of parts, -1 when
// a part is missing or is not a namespace (nothing changes then).
int wslist_setspace(const char16_t* path);

// Erase the names (0-ended, an empty one ends them) as ⎕EX would, in the
// operation frame: 1 when there was one, 0 when none.
int wslist_expunge(const char16_t* names, bool global);

// The frame every operation runs its work in: the guard, an error trap and
// a state-indicator marker; an error reported in the "Navigate Error" box.
// False when the guard could not be taken or the work signalled an error.
bool memberop_run(bool global, void (*work)(void* u), void* u);

// ---- names dragged between windows ---------------------------------------------------------
// The record of a drop: the names at NAMESOFFSET units from its start.
constexpr int32_t DROP_NAMESOFFSET = 20;
constexpr int32_t DROP_COPY = 8, DROP_SHIFT = 4;
struct DropInfo {
    int32_t flags, global, x, y;
};
// Bytes of the record for names (the final empty name included).
size_t droprecord_size(const char16_t* names);
void droprecord_write(void* block, const char16_t* names, const DropInfo& info);
// The names of a record of bytes bytes, and its fields in info; null when
// its names offset is not DROP_NAMESOFFSET or the names run past its end.
const char16_t* droprecord_names(const void* block, size_t bytes, DropInfo* info);

// The record of a drag over a window (DropInfo's flags the keys held: 4
// Shift, 8 Ctrl): 20 bytes.  dragover_read is false for a record too short
// or not starting with 0.
constexpr size_t DRAGOVER_BYTES = 20;
void dragover_write(void* block, const DropInfo& info);
bool dragover_read(const void* block, size_t bytes, DropInfo* info);

// Commands of a drag's ending.
constexpr int DRAG_MOVE = 13, DRAG_COPY = 14, DRAG_CANCEL = 34;
// What a drag does: with the right button the menu's choice (a dismissed
// menu, 0, cancels like DRAG_CANCEL); with the left, copy with Ctrl held.
// 0 for nothing to do.
int wslist_dragop(bool rightbutton, int menuchoice, bool ctrl);
// The flags of a drop of op with the keys held at the release.
int32_t wslist_dropflags(int op, bool ctrl, bool shift);
