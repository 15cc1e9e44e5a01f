// The Event Viewer without its window: the options that choose which events
// of which objects are logged, kept in the settings; the filter the GUI
// object system asks through spysvc while the viewer is open; the rows an
// event takes in the list (one per argument, trimmed from the top to the
// maximum), placed through a table of list operations; the caption, the
// column widths a toggle gives and the options page's rules.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guiobj/spyfeed.h"

// Object flags: which objects are logged.
constexpr int32_t SPY_PARENT = 1,   // the parent of the selected object
    SPY_DESCENDANTS = 2,              // the selected object's descendants
    SPY_THREAD = 4,                   // objects of the selected object's thread
    SPY_ALLOBJECTS = 8,               // every object (decides alone)
    SPY_BYTYPE = 16,                  // objects whose class is in the type set (decides alone)
    SPY_HIGHEVENTS = 64;              // events numbered 1000 or more
// The streams shown: the queues' contents, events as raised, events as queued.
constexpr int32_t SPY_QUEUE = 1, SPY_RAISED = 2, SPY_SENT = 4;
constexpr int SPYSETBYTES = 128;

struct SpyOptions {
    int32_t aplfont, paused, topmost, flags, mode, maxentries;
    int32_t selected;                // the object the flags refer to (0: none)
    uint8_t events[SPYSETBYTES];     // bit n: event n is logged (below 1000)
    uint8_t types[SPYSETBYTES];      // byte c non-zero: class c (by type)
};
extern SpyOptions spyopts;
// The open viewer's window, null while none is open (nothing is logged).
extern void* spywindow;

// The options as they are before any setting: every event of every object
// raised, unpaused, 500 rows.
void spy_defaults();
// The options from the settings, a missing or unreadable one keeping its
// value; and back (nothing without a development session).
void spy_loadsettings();
void spy_savesettings();

// Whether the options select event (at 1000 and above: the flag 64).
bool spy_eventon(int32_t event);
void spy_seteventon(int32_t event, bool on);
// Whether the open viewer logs object n's event in stream kind (1 the
// queues, 2 raised, 4 queued or sent, 6 both of the last): the cheap tests
// first, the object last.  0 while no viewer is open.
int spy_filter(int32_t n, int32_t event, int kind);
// The viewer opened at window (the filter given to the GUI objects) and
// closed (null: nothing is asked any more).
void spy_setwindow(void* window);
// Topmost toggled: the complement is stored, so the values are 0 and -1.
void spy_toggletopmost();

// ---- the list -----------------------------------------------------------------------------------
constexpr int SPYCOL_OBJECT = 0, SPYCOL_CLASS = 1, SPYCOL_EVENTNAME = 2, SPYCOL_EVENTNUMBER = 3, SPYCOL_PARAMS = 4,
              SPYCOL_ACTION = 5, SPYCOL_THREAD = 6, SPYCOL_NQED = 7, SPYCOL_EVENTID = 8, SPYCOL_STAMP = 9,
              SPYCOLUMNS = 10;
constexpr size_t SPYCELLCAP = 256;   // a cell's text: 255 units and its end
// A column's default width in pixels.
int spy_defaultwidth(int column);
// The width a column's show-or-hide command gives it: a visible one 0, a
// hidden one its default width (not the width it had).
int spy_togglewidth(int column, int width);

// The list the rows go into: its row count, a row appended with its ten
// texts and item parameter, the top row deleted, a row scrolled into view.
struct SpyListOps {
    int (*count)(void* list);
    void (*append)(void* list, const char16_t* const texts[SPYCOLUMNS], int32_t param);
    void (*droptop)(void* list);
    void (*reveal)(void* list, int row);
};
// The event's rows: its own row with the first argument's text, one more
// row below it for each further argument with only that text, "N/A" when
// the row has no message; then the top rows deleted down to the maximum.
// An argument's text is its display, rows joined by a blank, cut at 255
// units; a character beyond 16 bits ends the event's arguments there.
void spy_addrow(const SpyListOps* ops, void* list, const SpyRow* row);

// The caption for the mode: "Spy (" + the mode's menu text without "&" + ")".
size_t spy_caption(const char16_t* modetext, char16_t* out, size_t cap);
// The names the Edit Actions command opens: the action texts that are not
// empty and do not begin with a digit (a thread's " &" left off), each
// followed by ","; the length.
size_t spy_actionnames(const char16_t* const* actions, size_t count, char16_t* out, size_t cap);

// ---- the options page ---------------------------------------------------------------------------
// The filter boxes (ids 512 + flag), the object-selection controls and the
// types button.
constexpr int SPYBOX_FIRST = 512, SPYBOX_LAST = 576, SPYTYPESBUTTON = 592;
extern const int spyobjectcontrols[10];
// Whether a control of the page is enabled under flags.
bool spy_optenabled(int id, int32_t flags);
// "%i event(s) of %i selected".
size_t spy_counttext(int checked, int rows, char16_t* out, size_t cap);
// The place of class box index in the types dialog's group box (its client
// rectangle left, top, right, bottom): four to a row, 15 pixels apart; false
// when it does not fit.
bool spy_typebox(const int32_t group[4], int index, int32_t box[4]);
