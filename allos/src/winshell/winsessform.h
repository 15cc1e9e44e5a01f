// The session form's answers to its menus and commands, its system
// commands, the messages the GUI object system sends it, closing it and the
// end of the Windows session; and the one end of a windowed run, which
// keeps the session's log.
#pragma once

#include <windows.h>

#include <cstdint>

#include "appshell/devwin.h"

// Private messages of the session form that this file answers.
enum SessionFormMessage : UINT {
    SFM_KEYCHAR = 2144,        // replayed keyboard messages, given back
    SFM_KEYSYSCHAR = 2146,
    SFM_KEYDOWN = 2148,
    SFM_KEYSYSDOWN = 2160,
    SFM_CHILDCALLBACKS = 2208,
    SFM_NETSTOP = 2247,
    SFM_INSESSION = 3124,      // wparam an object number
    SFM_DOCKLAYOUT = 3057,     // the docking layers lay themselves out again
    SFM_DOCKPANES = 5126,
};

// The message of the session form m (wp, lp): whether this file answered
// it, its result in *res.
bool sessformmessage(HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* res);
// The GUI object of the session form (the Session object): 0 when none.
int32_t sessionobject();
// Lay the session form out again and tell its docking layers: after a
// workspace load and when the Session object's bars change.
void sessionrelayout();
// The one end of a windowed run (the quit command, ⎕OFF, the end of the
// Windows session): the session's log is written unless the close asked to
// discard it; once per process.
int sessionendrun(uint32_t code);
// The "TraceWindow" and "EditWindow" rectangles of the window table's
// keptrect: read from the settings (the form's creation), or written back
// (store: its destruction).
void sessionrects(bool store);
// The start-up failure's report in a box (the session form hidden).
void startfailbox(const char* text);
