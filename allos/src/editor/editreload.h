// An editor stays tied to the name it edits: it is reloaded when the name's
// value changes, made read-only while a running function localises the
// name and writeable again when the local goes, and its claim on the name
// is released when it closes.  Also the small questions the manager and
// the shell ask about an editor's changed and read-only state by id or
// handle, and the editor kind's mode operation.
//
// The claim: bits 16-23 of a symbol node's kind word hold the id of the
// editor window that edits the name.  While a call localises the name the
// claim sits in bits 4-11 of the localisation entry's saved state and the
// node's byte is 0.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "state/symtab.h"

// The class of a new name an editor opened and that was never fixed.
constexpr uint32_t NC_NEWNAME = NC_NET;

// The claim byte of a symbol node, and setting it.
inline int32_t jedit_claim(W* node) { return int32_t((kindword(node) & SYMK_WINDOW) >> 16); }
inline void jedit_setclaim(W* node, int32_t id) {
    kindword(node) = (kindword(node) & ~SYMK_WINDOW) | uint32_t(id & 0xFF) << 16;
}

// Rebuild the lines of editor id from its name's value (nameclass: the
// name's class, 2 shows a function as its display form).  A value it cannot
// show leaves an empty Character Array with "Cannot display this value in
// editor"; no error escapes.  The cursor and view go to (0, 0).
void jedit_reload(int32_t id, uint32_t nameclass);

// fn(data) under a recovery point of its own: false when an APL error
// ended it (the protected locals it pushed released, a session line being
// edited stored back).
bool jedit_trapped(void (*fn)(void*), void* data);

// Read-only bit ER_MADE on or off for editor id, a remote IDE told, the
// window repainted.
void jwm_makereadonly(int32_t id);
void jwm_makewriteable(int32_t id);

// What a localisation does to editor window: 0 close it, 1 read-only, 2
// writeable again (the state indicator's hook).
void jedit_localmode(int window, int mode);
// A name whose node claims window took a new value (the assignment's hook):
// with more than one development window open the editor is reloaded.
void jedit_assigned(int window, uint32_t nameclass);

// Release the claim of the editor whose edit object ref holds on its name,
// wherever it sits; a never-fixed new name is erased.
void jedit_releaseclaim(W* ref);

// fn(entry, value) for every localisation entry on the state indicator
// until one answers non-zero: 1 then, else 0.
using JeditLocalFn = int32_t (*)(W* entry, W value);
int32_t jedit_forlocals(JeditLocalFn fn, W value);
// Whether localisation frame f holds an entry whose saved claim or whose
// node's claim is id.
int32_t jedit_frameholdsclaim(W* f, int32_t id);
// Whether editor id edits the node of localisation entry e.
int32_t jedit_isnamewindow(W* e, int32_t id);

// By id: an editor's modified flag (0 for the session and tracers); the
// node an editor edits (0 for none).
int32_t jedit_changedbyid(int32_t id);
W jedit_symbolbyid(int32_t id);
// By handle: 0 for the session; an editor 1 when read-only in any way; a
// tracer 0 while its frame is stopped under the tracer, else 1.
int32_t jwm_editflag(W hwnd);

// The editor kind's mode operation: 1 drop the selection and the tagged
// block; 2 delete the tagged block and mark the text changed; 3 make the
// tagged block's lines (or the current line) private copies in place.
void jedit_mode(W* ref, int32_t mode);

// Hook the above into the state indicator and the assignments.
void editreload_init();
