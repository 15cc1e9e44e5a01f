// The editor window kind's command operation: one key or command code run
// against one edit object under its own error trap, the window brought up to
// date afterwards, and the exit commands that fix the text and close the
// window or turn it back into a tracer.
#pragma once

#include <cstdint>

#include "editor/editobj.h"
#include "memory/memory.h"
#include "state/aplerror.h"
#include "editor/edcodes.h"

// Row flags of the command table: the text changed (changed-since-fixed,
// modified or-ed with 1, one status post); the redraw level raised to 1; the
// frame's tree view left alone; the cursor not scrolled into view; a plain
// move that ends a keyboard selection (the shift-selection state back to 0).
enum : uint8_t { CF_REFRESH = 1, CF_LEVEL1 = 2, CF_NOTREE = 4, CF_NOSCROLL = 8, CF_PLAINMOVE = 16 };

// A command handler: the exit mode it asks for (0 none, 1 fix and close,
// 2 close without fixing), or EDX_OPENED when it opened another editor,
// which ends the command at once.
constexpr int EDX_OPENED = 3;
using EditCmdFn = int (*)(W* ref, int32_t code);
struct EditCmdRow {
    int32_t lo, hi;   // the codes lo .. hi
    EditCmdFn run;
    uint8_t flags;
};
// The table, ended by a row whose handler is null.  A negative code of no
// row beeps.
extern const EditCmdRow editcmds[];

// What the dispatcher asks of the neighbouring editor services and of the
// window side; null entries do the least (nothing, no tracer handler, no
// waiting ⎕ED, a Yes/No/Cancel question answered as the code stands).
struct EditCmdHooks {
    void (*outline)(W* ref);               // the gutter's outline column after a change
    void (*recolour)(W* ref, W level);     // level 1 the current line, 2 and 4 the whole text
    void (*treerefresh)(W* ref);           // the frame's tree view
    void (*title)(W* ref);                 // rebuild the window caption
    void (*releaseclaim)(W* ref);          // the window's claim on its name
    int (*edwaitclose)(W* ref);            // a waiting ⎕ED counts the window off: 1 when it marked that wait over
    void (*tracertext)(W* ref, int keeptop);   // the traced function's current text loaded again
    void (*loadmarks)(W* ref);             // line marks from the function and its frame
    void (*showframe)(W* ref);             // show the frame in its kept show state, focus current
    int (*edname)(W* ref);                 // ED: the name at the cursor opened, its place kept: 1 when an editor opened
    void (*extendsel)(W* ref);             // the selection reaches to the cursor cell
    // The dialogs and the frame's tree view; a row whose entry is null beeps.
    W (*gotoline)(W* ref, W highest);         // Go to Line: the number entered, -1 when cancelled
    void (*properties)(W* ref);            // the Object Properties window of the edited object
    void (*openfile)(W* ref);              // a source file asked for and loaded into the editor
    void (*savefile)(W* ref, int32_t saveas);   // the text to its source file, or to one the user chooses
    int32_t (*treetoggle)(W* ref);         // the tree view shown or hidden: 1 shown now, 0 hidden, -1 no frame
    void (*treefocus)(W* ref);             // the focus to the tree view, when the frame has one
    void (*fault)(W* ref, int32_t code);   // test hook: runs after each command's handler, before the steps after it
};
extern EditCmdHooks editcmdhooks;

// The dispatcher.  0 normally; 1 when closing this window ended a waiting
// ⎕ED; in a read-only window the tracer kind's answer for the codes it
// takes.  out goes to the tracer kind's handler.
int32_t jedit_docommand(W* ref, int32_t code, W* out);
// After EP, QT, S1, AB: remove the window (1 when that ended a waiting ⎕ED)
// or turn an editor opened from a tracer back into that tracer (0).
int32_t jedit_close(W* ref);
// FX, S2, PR: fix and stay, with the undo history kept; the fix result.
int32_t jedit_fixstay(W* ref, int32_t code);
// "WS FULL" for error 1, else "Unknown Error"; the window repainted.
void jedit_errorbox(W* ref, uint32_t en);
// Make current the thread whose frames are bound to the window: the one current before.
W jedit_windowthread(W* ref);
// ED on the name at the cursor of window ref, its place pushed on the
// location history: 1 when an editor opened.
int32_t jedit_edcursor(W* ref);
// The debug consistency check of the line buffer, the lines and the workspace.
void jedit_check(W* ref);

// A recovery point of the editor: where an error goes back to and the
// protected locals it releases down to.
struct EditTrap {
    JmpBuf here;
    ProtectedLocal* mark;
    ErrorCallback saved;
    W entryline;
    int32_t clearsel;   // the plain moves' selection switch, which a selecting move turns off for a while
};
// The dispatcher's and the opener's recovery points, null outside them.
extern EditTrap* edit_cmdtrap;
extern EditTrap* edit_opentrap;
// The error callbacks that go back to them with the error number.
[[noreturn]] void jedit_cmdtrap(uint32_t code);
[[noreturn]] void jedit_opentrap(uint32_t code);
// An error abandoned a waiting ⎕ED: reason 2 closes a window that ⎕ED opened.
void jedit_closecallback(W* ref, int32_t reason);
// The "Trap" box of the error trap code.
void jedit_trapbox();
