// The mouse side of text selection in the session, editor and tracer
// windows: a button press that starts a selection or a drag of the selected
// text, the auto-scroll step while the button is held, the end of the
// capture with the drop of dragged text (moved or copied by the windows' own
// keyboard commands), copying a selection to the clipboard, and the extent
// of the name that starts a text.
//
// The capture itself (subclassing, mouse capture, cursors, timer) is the
// window side's (winshell/sessmouse); what this file needs of the window
// manager it reaches through `selmousesvc`, filled by the window side and by
// the tests with recorders.  An empty entry does nothing.
#pragma once

#include <cstdint>

#include "session/selrec.h"
#include "editor/edcodes.h"

// ---- names ------------------------------------------------------------------------------

// Prefixes nameextent accepts before a letter: ")", "]", ":".
constexpr int NE_PAREN = 1, NE_BRACKET = 2, NE_COLON = 4;

// The number of characters of the name token (a name, qualified with '.'
// perhaps; after a '⎕', or a flagged prefix and a letter) that starts the n
// characters of text: 0 when there is none.  A '.' with no name after it
// ends the token before the name it follows.
uint64_t nameextent(const char32_t* text, uint64_t n, int flags);

// ---- the window manager's side ----------------------------------------------------------

// Kinds of development windows that take a drop, and the keyboard commands
// a drop runs in them.
enum SelWindowKind : int32_t { SWK_NONE = -1, SWK_SESSION = 0, SWK_TRACER = 1, SWK_EDITOR = 2 };
// The mouse message of a left press; the message a captured window answers
// with 1 while a selection capture runs.
constexpr uint32_t SEL_LBUTTONDOWN = 513, SEL_LBUTTONUP = 514, SEL_CAPTURING = 2260;

struct SelMouseServices {
    // The window-manager kind of a window (SWK_NONE for others) and, for an
    // editor, its change gate (non-zero: read-only).
    int32_t (*kind)(SelWindow w);
    int32_t (*readonly)(SelWindow w);
    // The window's selected text fetched into the interpreter's selected-text
    // slot as lines: non-zero when there is some.  The slot's lines put on
    // the clipboard (rich: the rich format's flag): whether the clipboard
    // took them.  The slot released.
    int32_t (*selectedtext)(SelWindow w);
    bool (*cliplines)(bool rich);
    void (*releasetext)();
    // Run a keyboard command in the window (the session queues it as a key,
    // whose paste lets the dragged lines go); move its text cursor.
    void (*docommand)(SelWindow w, int32_t cmd);
    void (*movecursor)(SelWindow w, int32_t row, int32_t col);
    // Give the window the focus; refresh the Find/Replace buttons.
    void (*setfocus)(SelWindow w);
    void (*findreplace)();
    // The default beep of a refused drop.
    void (*beep)();
    // The wait cursor, or the arrow.
    void (*waitcursor)(bool wait);
    // The window's caret made again in its normal shape, and shown.
    void (*caretrecreate)(SelWindow w);
    void (*showcaret)(SelWindow w);
    // Whether the window is a GUI object whose Select action is the
    // session's [Copy] command.
    int32_t (*copier)(SelWindow w);
    // The window whose drops always copy.
    SelWindow alwayscopy;
};
extern SelMouseServices selmousesvc;

// ---- pressing, tracking, releasing ------------------------------------------------------

// A button press (mouse message msg) at client pixel (x, y) of window w: a
// left press inside a non-empty selection starts a drag of it (the anchor
// goes to the press), anything else clears the selection and starts a new
// one there, a block when block is not 0.  Whether it is a drag.
bool selpress(SelWindow w, uint32_t msg, int32_t x, int32_t y, int32_t block);

// The auto-scroll step of a selection capture for the pointer at client
// pixel (x, y) of a client area width by height: a step left or right when
// the pointer is beyond a side, else up or down beyond the top or bottom.
enum SelScroll : int { SELSCROLL_NONE, SELSCROLL_LEFT, SELSCROLL_RIGHT, SELSCROLL_UP, SELSCROLL_DOWN };
SelScroll selscrollstep(int32_t x, int32_t y, int32_t width, int32_t height);
// After a scroll step that the window made: the caret position (*x, *y)
// moves one cell that way and the selection is extended to it, repainted
// for a vertical step, and the window updated.
void selscrolled(SelWindow w, SelScroll step, int32_t* x, int32_t* y);

// Whether window t takes a drop: the session, or an editor that is not
// read-only (the window side also asks that the pointer is over its client
// area).
bool seldroptarget(SelWindow t);

// What a drop of source s's selection does.
enum SelDrop : int {
    SD_CLIPBOARD,   // onto an object whose Select copies: to the clipboard
    SD_REFUSED,     // no target: a beep
    SD_INSIDE,      // into the selection itself: nothing
    SD_COPYHERE,    // the same window: DD at the drop position
    SD_MOVEHERE,    // the same window: MV at the drop position
    SD_COPYTO,      // another window: DD there
    SD_MOVETO,      // another window: DH (its own selection goes), then DD
};
// A drop from s onto target t (null: none) at text position (col, row) of
// t, with Control held or not; copier when the pointer is over an object
// whose Select action is the session's [Copy].
SelDrop seldropplan(SelWindow s, SelWindow t, bool copier, int32_t col, int32_t row, bool control);

// The end of a capture of window w.
struct SelRelease {
    SelWindow w;
    bool drag;            // a drag capture, else a selection capture
    uint32_t msg;         // the message that ended it, 0 for Escape
    SelWindow under;      // the window under the pointer
    SelWindow target;     // the drop target there (null: none)
    bool copier;          // under is an object whose Select copies
    bool control;         // Control held
    int32_t x, y;         // the pointer in w's client pixels
    int32_t tx, ty;       // the pointer in target's client pixels
    int32_t caretx, carety;   // the caret position saved when the drag began
    bool caretsaved;
    // The capture's window side undone: the old window procedure back, the
    // arrow, the drag cursors destroyed, the mouse released.
    void (*endcapture)(SelWindow w);
};
// The drop or the last extension, the window side's end of the capture,
// and then, unless a drop was performed, the text cursor to the release
// point (over w) or back to the saved caret (a drag elsewhere), a drag's
// selection cleared.  Whether a drop was performed.
bool selrelease(const SelRelease* e);

// Copy window w's selection to the clipboard (with the rich format's flag
// but for the session window): what fetching the selected text answered,
// 0 when the clipboard did not take it.
int32_t selcopy(SelWindow w);
// Copies in progress: the cursor is the wait cursor while it is above 0.
extern int32_t selcopybusy;
// The keyboard selection's state: 2 once a selecting move (a cursor key
// with Shift) extended the selection, 0 again after a plain move.
extern int32_t selshiftstate;

// ---- the selected-text slot ------------------------------------------------------------

struct SessPasteLines;

// The selected-text slot: lines read in turn by line (the i-th line's text
// and length, false past the last; each text lasts until the next read)
// copied into it, held until the next fetch or the release, a block when
// w's selection is one.  Their number, 0 without lines (or without room for
// the copy).
int32_t selslot_fill(SelWindow w, bool (*line)(int64_t i, const char32_t** text, int64_t* n));
// The session window w's selected lines in the slot, read through the line
// store's selection reader (sesssvc.selline).
int32_t selslot_session(SelWindow w);
// The slot's lines as a paste of dragged lines takes them (the keys'
// dragdata), a block when w's selection was one: false when it is empty.
bool selslot_lines(SessPasteLines* out);
void selslot_release();

// The session's part of the window manager's kind and selected-text
// services (the editors' and tracers' copy goes through the window table):
// the session's own text window is the session (SWK_SESSION) and its
// selected lines go to the slot; every other window is none of them and has
// no selected text.
int32_t selkind_standin(SelWindow w);
int32_t seltext_standin(SelWindow w);
