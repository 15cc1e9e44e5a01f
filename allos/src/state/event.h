// Interpreter events, heard by the subsystems that keep state outside the
// workspace, and the workspace and component-file extension lists.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Event codes.
enum EventCode : int {
    EV_START = 0,        // the interpreter has started
    EV_EXIT = 1,         // the interpreter is ending (and a thread switch)
    EV_ERROR = 4,        // error handling
    EV_RESETHOOKS = 6,   // clearing of hooks on clear, load, ⎕OFF and thread end
    EV_FRESHWS = 7,      // the workspace heap has been made afresh
    EV_LOAD1 = 8,        // phases of a workspace load
    EV_LOAD2 = 9,
    EV_LOAD3 = 10,
    EV_CLEAR = 11,       // clear workspace
    EV_TOPLEVEL = 12,    // return to the top level
    EV_LEAVE = 13,       // control is about to leave the interpreter
    EV_SIGNAL = 14,      // a pending signal
};

// A handler: called with the event code; a non-zero result is an error number,
// treated as if the handler had signalled it.
using EventHandler = int (*)(int code);

// The chain, in its fixed order: the interpreter's own first, then threads,
// mapped files, the HTML renderer, .NET, synchronisation, external workspaces
// and the others.
enum EventSlot : int {
    ES_BUILDID,       // the build identifier (installed here)
    ES_INTERP,        // the top level's hook
    ES_THREADS,
    ES_MAPPED,
    ES_HTMLRENDERER,
    ES_DOTNET,
    ES_SYNC,
    ES_EXTWS,
    ES_FILES,         // component and native files
    ES_GUI,
    ES_PROVIDER,
    ES_AP,            // auxiliary processors
    ES_TRANSLATE,     // character translation tables
    ES_TURNAROUND,    // session output turnaround
    ES_PROFILE,       // the profiler's collected data
    ES_OTHER,         // further subsystems take the slots from here on
    ES_COUNT = 24
};
void event_sethandler(int slot, EventHandler fn);
// A subsystem without a slot of its own takes the first free one after
// ES_OTHER (which keeps its fixed holder), so that two never share one.  The
// slot taken; running out of slots is a fault of the build.
int event_addhandler(EventHandler fn);

// Call every handler with code: codes 1 and 6 from the last to the first, the
// others from the first to the last.  A failing handler does not stop the
// others; the first error is signalled again once all have run.
void event_signal(int code);

// ---- file extensions ------------------------------------------------------------
// A ":"-separated list of extensions (a trailing ":" lets the bare name be
// tried too), read once from its setting, and its first element.
struct ExtList {
    const char16_t* setting;   // WSEXT or CFEXT
    const char16_t* deflt;     // used when the setting is absent
    char16_t* list;            // heap copy; null when memory was short
    char16_t* primary;         // heap copy of the first element
    bool loaded;
};
extern ExtList wsextlist, cfextlist;

// The extension list; a value (a non-empty nested vector of character vectors
// or scalars) replaces it first.
const char16_t* wsext_list(W value);
const char16_t* cfext_list(W value);
// The first extension of the list; refresh rebuilds it.
const char16_t* wsext_primary(int refresh);
const char16_t* cfext_primary(int refresh);

// Replace a list with the items of value joined by ":".  RANK, DOMAIN or LENGTH
// ERROR for a bad value; the list then keeps its old value.
void evext_setlist(ExtList* rec, W value);

// Look for a file through an extension list.  A name that has an extension is
// tried once (with the primary extension); otherwise every extension of the
// list is tried in order until a try answers 0.  The last try's result (1 when
// the list is empty).
using ExtListFn = const char16_t* (*)(W value);
using ExtPrimaryFn = const char16_t* (*)(int refresh);
using ExtTryFn = int (*)(const char16_t* name, const char16_t* ext, void* data);
int pathsearch(ExtListFn list, ExtPrimaryFn primary, ExtTryFn attempt, const char16_t* name,
               void* data);
