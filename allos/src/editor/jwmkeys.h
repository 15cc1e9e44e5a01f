// How command codes travel between the development windows: the key loop
// that the interpreter's input and ⎕ED wait in, the delivery of a code from
// the windows or to a given window, the codes the manager acts on itself
// (window switching, insert mode, line numbers, the Find and Replace
// dialogs, function keys), the breakout every error makes before it
// unwinds, and the window-table queries that the shell asks by window.
#pragma once

#include <cstdint>

#include "memory/pocket.h"
#include "editor/edcodes.h"

// Kinds of the status fields that show the insert mode and the keyboard mode.
constexpr int32_t JST_INSERT = 34, JST_KEYMODE = 35;
// Menu command of "&Line Numbers" and the message that tells every window
// of the thread that the gutter changed.
constexpr int32_t JWM_LNMENU = 61490;
constexpr uint32_t WM_JWMGUTTER = 2262;

// What the key loop and the deliveries ask of the session, the dialogs and
// the other parts of the development environment; null entries do nothing
// (queries answer 0 or none).
struct JwmKeyService {
    W (*pendingline)();                        // a session line waiting (counted), or 0
    // The loop is about to wait: the terminal's input-wait sequence, or the
    // session window made ready for keys.
    void (*inputwait)();
    void (*status)(int32_t style, const char32_t* text);   // the status fields of a style
    int32_t (*keymode)();                      // the keyboard's mode
    const char32_t* (*keymodename)(int32_t mode);          // its name, null for none
    int32_t (*pfnext)(int32_t* code);          // the next code a function key plays: 1 when one
    int32_t (*pfstart)(int32_t n);             // start playing key n: 0 when it has no string
    void (*objectprops)();                     // Object Properties of the name under the caret
    void (*idle)();                            // the input is idle
    void (*echo)(int32_t code);                // key echo of a negative code
    void (*finddialog)(int32_t replace);       // the Find (0) or Replace (1) dialog
    void (*lnchecked)(int32_t shown);          // check "&Line Numbers" on every menu, post 2262
    void (*commit)();                          // the session stores its input line back
    void (*sessionerror)(int32_t code);        // the session hears of an error
    void (*edquit)();                          // QT ends the wait of a ⎕ED (does not return)
    int32_t (*close)(W* ref);                  // close an editor after EP: 1 when that ends the loop
    void (*traceline)(int32_t index, int32_t delta);   // BK -1, FD +1 in the tracer at index
    void (*select)(int32_t row, int32_t col, int32_t endrow, int32_t endcol);   // the session's selection
    // The selection of a window (window property 26): 1 with its start, 0 when empty.
    int32_t (*selstart)(W hwnd, int32_t* row, int32_t* col);
    void (*assist)(W hwnd, int32_t request, int32_t flags);      // the session's keyboard assistance
    void (*editassist)(W hwnd, int32_t request, int32_t flags);  // the editors' and tracers'
    W (*focus)();                              // the window with the focus
    void (*setfocus)(W hwnd);
    W (*mainframe)();                          // the main frame, 0 for none
    void (*outwinensure)();                    // the first output window
};
extern JwmKeyService jwmkeysvc;

// ---- the key loop ---------------------------------------------------------------------------
// Wait for and carry out codes until a command ends the loop: the value the
// command left in the result cell (the session's entered line, counted) or a
// pending session line; 0 after a code sent to a window that ends the loop;
// -1 when the input is closed.
W jwm_run();
// The trace-requested flag: the loop ended by TC.
extern int32_t jwm_tracerequested;
// Whether the line the loop gave was entered with trace; the flag goes off.
bool jwm_taketracerequest();

// ---- delivering codes ------------------------------------------------------------------------
// A code from the windows: PV, NX, RP, SC and QT run at once in the current
// window; every other code joins the input queue.
void jwm_key(int32_t code);
// Run code in window index as the current window, then (but for AB and QT)
// make the window that was current current again.
int32_t jwm_docommand(int32_t index, int32_t code);
// A code for the window with that id, from the input queue's escape: true
// when the key loop must end; the command's value in *result.
bool jwm_remotecommand(int32_t id, int32_t code, W* result);
// A command chosen in a window's own menu.
void jwm_windowkey(W hwnd, int32_t code);
// TB and BT asked of the session: nothing under the frames that forbid
// switching windows; the previous window follows a change.
void jwm_tabkey(int32_t code);
// Drop text into a window at a text position, through its PT.
void jwm_droptext(W hwnd, int32_t row, int32_t col);
// Switch the line-number column of the current window's edit type: whether
// it is shown now.  Every window redraws its gutter.
int32_t jwm_lntoggle();
// Put the current window's caret at (row, col) and select to (endrow, endcol).
void jwm_showmatch(W* ref, int32_t row, int32_t col, int32_t endrow, int32_t endcol);
// Whether the selection of the window of ref is non-empty and starts at (row, col).
int32_t jwm_selstartat(W* ref, int32_t row, int32_t col);

// ---- errors ------------------------------------------------------------------------------------
// Before an error unwinds: the session stores its input line back.
void jwm_breakout(uint32_t code);
// After an error: the session hears of it; code 1 turns the editors'
// clear-selection switch on.
void jwm_errorstate(int32_t code);
// The error handler's step for the development windows: the breakout, every
// tracer and editor closed for code 32770, then the error state.
int jwm_errorhook(uint32_t code);
// Install the breakout: the session's commit and the error handler's step.
void jwmkeys_init();

// ---- queries by window ---------------------------------------------------------------------------
// Whether syntax colouring applies to the window with that id.
int32_t jwm_colouron(int32_t id);
// Whether the window can undo (which < 1) or redo: the session always, a
// tracer never, an editor when it has that history.
int32_t jwm_canundo(W hwnd, int32_t which);
int32_t jwm_canundocur(int32_t which);
// Pass a keyboard-assistance request to the session or the editors.
void jwm_assist(W hwnd, int32_t request, int32_t flags);
// The switch the development windows read when they lose the focus; set, a
// window losing the focus leaves a focus restore pending.
extern int32_t jwm_focusswitch;
// A development window lost the focus.
void jwm_lostfocus(W hwnd);
// Give the focus back when a restore is pending.
void jwm_refocus();

// ---- the workspace goes ----------------------------------------------------------------------------
// Before a clear or a load replaces the workspace: every tracer and editor
// closes, so that no window outlives its edit object.
void jwm_closeforws();
