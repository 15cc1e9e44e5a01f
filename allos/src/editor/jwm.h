// The development-window manager's table: one record for every development
// window of the process (the session, each tracer, each editor), the ring
// that orders them, the current and previous window, Tab and Back-Tab,
// creating, removing and closing windows, closing the editors bound to names
// and stack frames, and the per-kind operations dispatched by the window's
// kind.  Everything runs on the interpreter thread.
//
// The table is a 15-word record in state entry 7 (kind 5, class 5, subkind
// 0, eight reference slots from word 5): word 5 the edit references (five
// per window, slot 0 a counted reference to the window's edit object),
// word 6 the records (int32, nine per window), words 7 to 10 the search
// text, replace text, function-key strings and compiled search, word 13 the
// mark owner's id and word 14 the search mode.  Both vectors hold exactly
// one group per window.
//
// Windows are reached through jwmsvc (filled by the Windows side; tests fill
// it with a recorder); the kinds' own operations through jwmkinds.
#pragma once

#include <cstdint>
#include <type_traits>

#include "memory/memory.h"
#include "memory/pocket.h"
#include "editor/edcodes.h"
#include "state/guard.h"

constexpr int JWM_ENTRY = 7;        // state entry of the table
constexpr int JWM_LASTENTRY = 14;   // entries 7 to 14 belong to the manager
constexpr int JWM_MAXWINDOWS = 256;
constexpr int JWM_GROUP = 5;        // reference slots per window
constexpr int JWM_RECWORDS = 9;     // int32 fields per window
constexpr int32_t JWM_NOMARK = 0x5E1C0B7A;   // mark owner: no window

// Table words.
enum : int {
    JT_REFS = 5, JT_RECORDS = 6, JT_SEARCH = 7, JT_REPLACE = 8, JT_PFKEYS = 9, JT_COMPILED = 10,
    JT_MARKOWNER = 13, JT_MODE = 14, JT_WORDS = 15,
};
// Record fields.
enum : int {
    JR_KIND, JR_ID, JR_HWND, JR_ORGROW, JR_ORGCOL, JR_CARETROW, JR_CARETCOL, JR_BORDER, JR_NEXT,
};
// Window kinds.
enum : int32_t { JK_SESSION = 0, JK_TRACER = 1, JK_EDITOR = 2 };
// Search-mode bit of Wrap Search.
constexpr int32_t JSM_WRAP = 0x20;

// The default beep, and a message box of at most 80 characters of a
// 0-ended text, through the window calls (a plain box without them).
void jedit_beep();
void jedit_box(const char32_t* text);
// Work reached from a window message: no recovery point lies across the
// system's frames, so an APL error it signals ends the work with a beep
// and goes no further.  Whether the work ran to its end.
template <class F>
bool jwm_sheltered(F fn) {
    const bool ok = guarded(fn);
    if (!ok) jedit_beep();
    return ok;
}

// Manager state: written only by the jwm_ routines.
struct JwmState {
    int32_t count;       // windows in the table
    int32_t current;     // index of the current window, -1 none
    int32_t previous;    // the window current before the last activation
    int32_t tracers;     // windows of kind 1
    uint8_t active;      // the development environment runs
    bool started;        // jwm_start has run once
    bool shutdown;       // state 4 has shut the windows down
    int32_t insert;      // 1 insert, 0 overtype
    int32_t fullwindow;  // always 1: new windows get no border
    int32_t caretinput;  // the session's input line holds the caret
    int32_t colouring;   // Colours\Settings, -1 when absent
    W sessionhwnd;       // the session window's handle, kept over a fresh workspace
};
extern JwmState jwm;
// The manager's state as start-up leaves it: no windows, insert mode, the
// development environment running or not.
constexpr JwmState jwm_startstate(bool active) {
    return JwmState{0, -1, 0, 0, uint8_t(active), false, false, 1, 1, 0, -1, 0};
}

// The kinds' operations, each called with the address of a counted edit
// reference that the manager holds for the call.
struct JwmKindOps {
    int32_t (*canactivate)(W* ref);                       // 0 can take the focus, -1 skip it
    int32_t (*command)(W* ref, int32_t code, W* result);  // bit 0: the key loop ends
    void (*leave)(W* ref);                                // store the edited line back
    void (*dropmark)(W* ref, int32_t reason);             // end an open block mark
    W (*objectatcursor)(W* ref);                          // the object named at the caret
    W (*objectat)(W* ref, int32_t row, int32_t col);
    W (*linetext)(W* ref, int32_t row);                   // a row's characters
};
extern JwmKindOps jwmkinds[3];

// Window queries of jwmsvc.query.
enum : int { JQ_EXISTS, JQ_ICONIC, JQ_VISIBLE, JQ_DISABLED };
// Answers of jwmsvc.asksave.
enum : int { JA_CANCEL, JA_FIX, JA_QUIT };

// What the manager asks of the windows and of the other development Parts.
// Null entries do nothing (queries answer 0, asksave answers JA_FIX, fix
// succeeds, modified answers 0).
struct JwmWindowService {
    void (*beep)();
    void (*box)(const char32_t* text, size_t n);           // an information box
    void (*post)(W hwnd, uint32_t msg, W wparam, W lparam);
    void (*invalidate)(W hwnd);          // repaint the client area from its top edge, no erase
    void (*destroy)(int32_t kind, W hwnd);
    void (*show)(W hwnd, int32_t how);   // 0 hide, 1 show without activating, 2 show and activate
    int32_t (*query)(W hwnd, int32_t what);
    void (*restore)(W hwnd);             // restore an iconic window
    void (*enable)(W hwnd, int32_t on);
    void (*placecaret)();
    void (*findrefresh)();               // the Find/Replace dialog's buttons
    void (*debugrefresh)();              // message 2216 to the debugger's stack and threads windows
    int32_t (*remote)();                 // a remote IDE is connected
    void (*remotesend)(const char* what, int32_t id, int32_t flag);
    int32_t (*asksave)(W* ref);          // a modified editor: fix, quit or cancel
    int32_t (*modified)(W* ref);
    int32_t (*fix)(W* ref);              // fix the text: 1 when it was fixed
    int32_t (*edwaiting)(W* ref);        // the editor was opened by a running ⎕ED
    void (*removedhistory)(int32_t id);  // forget the location-history entries of a window
    void (*kindchanged)(W hwnd, int32_t kind);   // message 2234 to the frame holding the window
    void (*tracershow)(W* ref, W* frame);        // a window become a tracer shows its frame's line
    int32_t (*sessionstart)();           // whether the development environment is to run
    void (*sessioncreate)();             // make the session window, which registers itself
};
extern JwmWindowService jwmsvc;

// ---- the table --------------------------------------------------------------------------
// The table, or null before the manager has started.
W* jwm_table();
// The record of window index (no check).
int32_t* jwm_record(int32_t index);
// Build an empty table in state entry 7 (the old one released): no windows
// counted, mark owner none, search mode from WrapSearch.
void jwm_newtable();
// Release state entries 7 to 14; the window count goes with the table.
void jwm_release();

// ---- lookups (no allocation) ---------------------------------------------------------------
// Kind of window index; an index out of the table or a kind above 2 is
// internal error 91.
int32_t jwm_kind(int32_t index);
int32_t jwm_kindbyid(int32_t id);
int32_t jwm_indexbyid(int32_t id);       // -1 when none
W jwm_handlebyid(int32_t id);            // -1 when none
int32_t jwm_idbyhandle(W hwnd);          // -1 when none
int32_t jwm_indexbyhandle(W hwnd);       // -1 when none
// A native window as the records keep it: the handle's low 32 bits,
// sign-extended (the system's handles fit), and the window again.
inline W jwm_handleword(const void* window) { return W(int32_t(reinterpret_cast<intptr_t>(window))); }
inline void* jwm_window(W word) { return reinterpret_cast<void*>(intptr_t(int32_t(word))); }
// The table index of a native window, -1 for none (a null window is none,
// though records without a native window hold 0).
inline int32_t jwm_indexofwindow(const void* window) {
    return window && jwm_table() ? jwm_indexbyhandle(jwm_handleword(window)) : -1;
}
int32_t jwm_countkind(int32_t kind);
// The predecessor in the ring of window index (the one whose next is index).
int32_t jwm_before(int32_t index);
// Walking next from the session's next back to 0, the last editor met (0 none).
int32_t jwm_lasteditor();
// Index of the window bound to the innermost traced frame; -1 when that
// window is gone, 0 when nothing is traced.  jwm_outertraced: the outermost.
int32_t jwm_curtraced();
int32_t jwm_outertraced();
// 1 for a tracer, and for an editor bound to some frame; else 0.
int32_t jwm_istrace(int32_t id);
// Whether window 1 lies above window 2: 1 when window 2 is no development
// window, 0 when window 1 is none or window 2 is the session, 1 for two
// different editors, else whether window 2's index is the smaller.
int32_t jwm_above(W hwnd1, W hwnd2);

// ---- edit references ------------------------------------------------------------------------
// Make ref (a protected local's or register's pocket word) refer to the
// edit object of window index (released before; index < 0 leaves it empty).
void editref_set(W* ref, int32_t index);
// Push r and make it hold a counted reference to window index's edit object
// (empty for index < 0): its pocket word, the edit reference.
W* editref_hold(ProtectedLocal* r, int32_t index);
// f(edit reference) with window index's edit object held for the call: its
// answer, els when the window holds none.
template <class F, class T = int>
auto editref_with(int32_t index, F f, T els = T()) {
    ProtectedLocal r;
    W* ref = editref_hold(&r, index);
    if constexpr (std::is_void_v<decltype(f(ref))>) {
        if (isref(*ref)) f(ref);
        protdrop(&r);
    } else {
        auto x = isref(*ref) ? f(ref) : decltype(f(ref))(els);
        protdrop(&r);
        return x;
    }
}
// The id of the window whose edit object ref holds, -1 when none.
int32_t editref_id(const W* ref);

// ---- creation, removal, iteration ----------------------------------------------------------
// A new window: its id (see the manager's rules); 257th window: "WINDOW
// LIMIT" and the operation is abandoned.  ref is the edit object's counted
// reference (taken with one more count), 0 for none.
int32_t jwm_newwindow(int32_t kind, int32_t orgrow, int32_t orgcol, int32_t caretrow, int32_t caretcol,
                      int32_t border, W hwnd, W ref);
// Remove window index (-1: nothing); notify tells a remote IDE.
// The table is full: "WINDOW LIMIT", the registers cleared, the state
// indicator cut back to the last suspension and back to the top level.
[[noreturn]] void jwm_windowlimit();
void jwm_removewindow(int32_t index, int32_t notify);
void jwm_removeedit(const W* ref);
void jwm_closewindow(int32_t id, int32_t notify);
// fn(index, data) in ring order until it answers non-zero: that answer.
using JwmEachFn = W (*)(int32_t index, void* data);
W jwm_foreach(JwmEachFn fn, void* data);
// fn(edit reference, kind, id) for every index upwards, each made current.
void jwm_forall(void (*fn)(W* ref, int32_t kind, int32_t id));
void jwm_broadcast(int32_t code);
int32_t jwm_showtraces(int32_t limit, int32_t show);
void jwm_enable(int32_t on);

// ---- current window ---------------------------------------------------------------------------
void jwm_leave();
void jwm_leavebyid(int32_t id);
int32_t jwm_canactivate(int32_t index);
int32_t jwm_activate(int32_t id);
W jwm_setcurrent(W hwnd);
W jwm_curhandle();
int32_t jwm_tab(int32_t code);
void jwm_restore(int32_t id);
// Change the window whose edit object ref holds between tracer and editor.
void jwm_settype(const W* ref, int32_t kind);
void jwm_dropmark(int32_t reason);

// ---- per-kind wrappers -------------------------------------------------------------------------
int32_t jwm_docommand(int32_t index, int32_t code, W* result);
W jwm_objectatcursor(W hwnd);
W jwm_objectat(W hwnd, int32_t row, int32_t col);
W jwm_linetext(int32_t index, int32_t row);
int32_t jwm_isedit(W hwnd);

// ---- the caret of a window on the character screen ----------------------------------------------
// Record the caret of window index (nothing without such a window) and read
// it back (0, 0 without one).
void jwm_setcaret(int32_t index, int32_t row, int32_t col);
void jwm_caret(int32_t index, int32_t* row, int32_t* col);

// ---- closing bound editors ----------------------------------------------------------------------
// Flags: 1 ask about modified text, 2 tracers bound to frames, 4 editors
// bound to names (and to localised names), 8 refuse while the session's text
// is held by an operation that must not be interrupted.  select(hwnd, id)
// accepts a window with non-zero.  0, -1 cancelled or a fix failed, -2 refused.
using JwmSelectFn = int32_t (*)(W hwnd, int32_t id);
int32_t jwm_closeedits(JwmSelectFn select, int32_t flags);
int32_t jwm_closeall();

// ---- lifecycle -------------------------------------------------------------------------------------
// Start the manager: an empty table, then the session window made, which
// registers itself.  restart: it has been started before.
void jwm_start(int32_t restart);
// 7 start, 1 reset, 4 shut down, 6 close every tracer and editor, 12 make
// sure of the first output window (also after a shut-down); other
// values do nothing, and 1, 6, 7 nothing while the environment is inactive.
void jwm_state(int32_t what);
// Start the manager when there is no table.
void jwm_ensure();
// The session window registers (kind 0, index 0, id 0) or, when it already
// has its record, gives its new handle (0 when the window goes).  Starts the
// manager when needed; before there is a workspace only the handle is kept.
void jwm_session(W hwnd);
// Hear the workspace being made afresh or loaded.
void jwm_init();
