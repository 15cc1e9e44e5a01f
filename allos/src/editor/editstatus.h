// The status bar texts of editor and tracer windows (the state and type of
// the text, the shape of a value, the cursor position), the colours of a
// window and of a tracer's lines, the small per-window queries the shell
// asks by handle, the colouring mode, and the Edit Type dialog (CH) that
// changes a window's edit type and the name it edits.
#pragma once

#include <cstdint>

#include "editor/jwm.h"
#include "memory/memory.h"
#include "memory/pocket.h"

// The index of window hwnd in the manager's table; internal error 91 for a
// window that is none of its.
int32_t jedit_hwndindex(W hwnd);
// f(ref, kind) with a counted reference to window hwnd's edit object held
// for the call: its answer.
template <class R, class F>
R jedit_withhwnd(W hwnd, F f) {
    int32_t index = jedit_hwndindex(hwnd);
    ProtectedLocal r;
    R x = f(editref_hold(&r, index), jwm_kind(index));
    protdrop(&r);
    return x;
}

// Status part texts, each in a buffer of its own that the next call
// overwrites; null-terminated.
constexpr int STATUS_MAX = 300;
const char32_t* jedit_statetext(W hwnd);
const char32_t* jedit_shapetext(W hwnd, int32_t flags);
const char32_t* jedit_postext(W hwnd);
// The same from an edit reference.
const char32_t* jedit_statetextof(W* ref);
const char32_t* jedit_shapetextof(W* ref, int32_t flags);
const char32_t* jedit_postextof(W* ref);
// Who last saved the function that node holds and when, into buf (room
// for cap characters and a 0; flags 1 long date, 2 the lead " Last saved
// by: ", 4 the time, 8 its seconds): the characters written.
int32_t jedit_statustext(W node, char32_t* buf, int32_t cap, int32_t flags);
// A search has just wrapped in the window: part 0 says so until the next search.
extern int32_t jedit_searchwrapped;

// Colour classes of a window, of a line of it (mark mask: 0 for editors,
// 0x80000000 for a tracer line inside the shown member, 0xA0000000 outside)
// and the colour entries (red, green, blue) of a class in the two tables.
constexpr uint8_t CC_TRACESTOPPED = 252, CC_TRACERUNNING = 253, CC_TRACETAG = 255;
uint8_t jedit_windowclass(W* ref);
uint8_t jedit_lineclass(W* ref, W line, uint32_t* mask);
extern uint8_t editcolours[2][256][3];
const uint8_t* jedit_windowcolour(W hwnd);
const uint8_t* jedit_linecolour(W hwnd, W line, uint32_t* mask);
const uint8_t* jedit_guttercolour(W hwnd);

// By handle.  Unknown windows end in internal error 91.
int32_t jwm_edittype(W hwnd);          // 0 for the session
int32_t jedit_typebyhwnd(W hwnd);
int32_t jedit_canmark(W hwnd);
int32_t jedit_colourmode(W hwnd);
// Set the colouring mode (0 none, 1 APL, 2 JSON, 3 XML) and recolour.
void jedit_setcolourmode(W hwnd, int32_t mode);

// The Edit Type dialog's type buttons: id 100 + the EditType row of the
// type the label names, both ways (0 for a type or id without a button).
constexpr int32_t ETD_BASE = 100;
int32_t edittype_buttonid(uint32_t type);
uint32_t edittype_ofbutton(int32_t id);

// What the status and the Edit Type dialog ask of the windows; null
// entries do nothing (the dialog answers Cancel).
struct EditStatusService {
    // Run the dialog on name (room for 255 characters and a 0, changed in
    // place on OK) with type checked: the checked button's id, 0 for Cancel.
    int32_t (*typedialog)(char16_t* name, int32_t capacity, uint32_t type);
    void (*showtree)(W* ref);            // show the frame's outline tree
    void (*recolour)(W* ref);            // drop colours and outline, colour the text again
    void (*refreshtree)(W* ref);         // the frame's outline tree
    // Local time of secs in the user's date (long with flags 1) and time
    // forms (flags 4, seconds with 8) into out: the characters written.
    int32_t (*timestamp)(int64_t secs, int32_t flags, char32_t* out, int32_t cap);
};
extern EditStatusService editstatussvc;

// CH: the Edit Type dialog on the window's edit object.
void jedit_edittype(W* ref);
