// Object Properties' rules that need no window: the pages a name gets and
// the one it opens on, each page's template and export table, the summary
// of the PROPERTIES page, the value page's text, the monitor page's rows,
// the name check of Export, and the list that keeps each open window's
// object alive.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Page types (kept with each page window).
enum : int32_t {
    OPP_PROPERTIES = 0,
    OPP_DISPVALUE = 1,
    OPP_MONITOR = 3,
    OPP_EVENTS = 4,
    OPP_OLEFN = 5,
    OPP_XOLEFN = 6,
    OPP_XOLEVAR = 7,
    OPP_OLEEVENTS = 8,
    OPP_OLEFNS = 9,
    OPP_OLEVARS = 10,
    OPP_ENUM = 11,
    OPP_XNETFN = 13,
    OPP_XNETVAR = 14,
    OPP_NETEVENTS = 15,
    OPP_NETFNS = 16,
    OPP_NETVARS = 17,
};
constexpr size_t OBJPROPS_MAXPAGES = 8;

// The name of the page template of a type; null for a type with no page.
const char16_t* objprops_pagename(int32_t type);
// The export table a page edits: 0 functions, 1 events, 2 variables, -1 none.
int32_t objprops_membertable(int32_t type);

// What the pages ask of the GUI objects (the Windows side fills it; a null
// entry answers no): whether the namespace is a GUI object that can be
// drawn, whether it is one with a non-empty Event list, and whether it
// exports its members: 0 not, 1 as a COM server or ActiveX control, 2 as a
// .NET class.
struct ObjpropsGui {
    bool (*candraw)(W* ns);
    bool (*hasevents)(W* ns);
    int32_t (*exporter)(W* ns);
};
extern ObjpropsGui objprops_gui;
// The answers of the GUI objects themselves (a namespace's object and its
// class; no picture is drawn yet): what objprops_gui starts with.
extern const ObjpropsGui OBJPROPS_GUIOBJECTS;

// Whether the name has a value the value page can show.
bool objprops_hasvalue(W* node);
// The page types the name gets, in their order, into types (room for
// OBJPROPS_MAXPAGES); their count, 0 for a missing or undefined name.
size_t objprops_pagelist(W* node, int32_t* types);
// The index of the first page of type want, else 0.
size_t objprops_startindex(const int32_t* types, size_t n, int32_t want);

// The PROPERTIES page's fields.
constexpr size_t OBJPROPS_TEXTCAP = 1024;
struct ObjpropsSummary {
    char16_t name[OBJPROPS_TEXTCAP];          // after the last "." of the full name
    char16_t path[OBJPROPS_TEXTCAP];          // before it (the whole name when it has none)
    char16_t description[OBJPROPS_TEXTCAP];   // its class and shape, or a function's header
    char16_t kind[OBJPROPS_TEXTCAP];          // the text of its name class
    char16_t size[OBJPROPS_TEXTCAP];          // "1.5Kb (1536 bytes)"
    char16_t fixed[OBJPROPS_TEXTCAP];         // when its function was fixed, else empty
    char16_t user[OBJPROPS_TEXTCAP];          // who fixed it, else empty
    bool function;                            // a function or operator
    bool locked, external, shared;
    int32_t lockbits;                         // the lock state carried over a re-fix, 0 to 3
};
// The full name of the symbol (its namespace's path, ".", its name) in buf
// (cap units, 0-ended, cut to fit); the length.
size_t objprops_fullname(W* node, char16_t* buf, size_t cap);
// Split a full name at its last ".".
void objprops_splitname(const char16_t* full, char16_t* name, char16_t* path, size_t cap);
// The summary of the symbol held in *slot (a slot the collector relocates).
void objprops_summary(W* slot, ObjpropsSummary* out);

// Whether the symbol is a locked function (its lines cannot be shown), or a
// shared variable.
bool objprops_locked(W* node);
bool objprops_shared(W* node);

// The value page's text of the symbol held in *slot, rows joined by CR LF,
// in a native buffer the caller frees (std::free): "--Locked--" for a locked
// function, "--Shared--" for a shared variable, a function's lines as ⎕NR
// gives them, any other value as monadic ⎕FMT shows it.  Runs under a trap
// of its own: *en gets 0 or the error that stopped it (the text is null then).
char16_t* objprops_valuetext(W* slot, uint32_t* en);

// The monitor page's rows of the function held in *slot: line, count, CPU
// and elapsed time of each monitored line as ⎕MONITOR gives them, 4 int32
// per row in a native buffer the caller frees (null for none); the count of
// rows.  Runs under a trap of its own (*en as above).
size_t objprops_monitorrows(W* slot, int32_t** rows, uint32_t* en);
// The monitor page's buttons: the marked lines' counts back to zero; every
// line marked and its counts zero; every mark and count gone.  Nothing for a
// locked function or anything that is not a function.  The error or 0.
enum : int32_t { OPM_RESET = 0, OPM_SETALL = 1, OPM_CLEARALL = 2 };
uint32_t objprops_monitorcommand(W* slot, int32_t command);

// The EVENTS page's rows of the namespace held in *slot, one per entry of
// its GUI object's Event list: the event, its action and its left argument,
// each as monadic ⍕ shows it, its rows run together and cut to 255
// characters.  In a native buffer the caller frees; the count of rows.
// Runs under a trap of its own (*en as above).
constexpr size_t OBJPROPS_CELLCAP = 256;
struct ObjpropsEventRow {
    char16_t cell[3][OBJPROPS_CELLCAP];
};
size_t objprops_eventrows(W* slot, ObjpropsEventRow** rows, uint32_t* en);

// Export's check of a name typed for a member: one or more letters and
// digits and nothing else (an underscore is neither).
bool objprops_exportname(const char16_t* text);
constexpr const char16_t* OBJPROPS_BADEXPORT = u"Cannot export an object of this name";

// The list of open windows' objects (state entry 34): each entry a 7-word
// tagged record {link to the next; the symbol shown, referenced; the window}.
constexpr int SE_PROPKEEP = 34;
constexpr uint32_t TAG_PROPKEEP = 0x5385;
// Keep node for window: the window's entry takes the new node (the old one
// released), or a new entry heads the list.
void propkeep_add(uintptr_t window, W* node);
// Unlink the window's entry, releasing its object; nothing when absent.
void propkeep_remove(uintptr_t window);
// The symbol kept for the window, or null.
W* propkeep_find(uintptr_t window);
