// The session window's keyboard commands: moving the cursor and the view,
// selecting with the keys, deleting lines and selections from the log or by
// editing, pasting and moving text, history recall and Enter.  The session
// handles these itself; other codes go to the line editor of the edit
// buffer.
#pragma once

#include <cstdint>

#include "appshell/msgbox.h"
#include "session/console.h"
#include "session/sesstext.h"

// Keyboard command codes the session handles (console.h has ER, EP, CT, PT,
// DB and CP).
constexpr int32_t KEY_SI = -2, KEY_QT = -3, KEY_UC = -8, KEY_DC = -9, KEY_RC = -10, KEY_LC = -11;
constexpr int32_t KEY_US = -12, KEY_DS = -13, KEY_UL = -16, KEY_DL = -17, KEY_RL = -18, KEY_LL = -19;
constexpr int32_t KEY_HO = -20, KEY_IN = -23, KEY_DI = -25, KEY_DK = -30, KEY_MV = -33;
constexpr int32_t KEY_FD = -34, KEY_BK = -35, KEY_NX = -39, KEY_PV = -40, KEY_RT = -41, KEY_RA = -42;
constexpr int32_t KEY_ED = -43, KEY_TC = -44, KEY_LN = -52, KEY_LW = -68, KEY_RW = -69;
constexpr int32_t KEY_SLC = -66, KEY_SRC = -67, KEY_SLW = -70, KEY_SRW = -71, KEY_SUC = -72;
constexpr int32_t KEY_SDC = -73, KEY_SLL = -74, KEY_SRL = -75, KEY_SUL = -76, KEY_SDL = -77;
constexpr int32_t KEY_SUS = -78, KEY_SDS = -79, KEY_DD = -80, KEY_DH = -81, KEY_PU = -99;
constexpr int32_t KEY_PA = -100, KEY_IS = -108, KEY_MA = -109, KEY_OF = -113;

// Kind words of state-indicator frames under which TC and ED do nothing.
constexpr uint32_t SESS_NOTRACEFRAME1 = 0x2035, SESS_NOTRACEFRAME2 = 0x3035;


// Lines to paste: count texts, as a block (column) when block is set.
struct SessPasteLines {
    const char32_t* const* text;
    const int64_t* length;
    int64_t count;
    int32_t block;
};

// How the search text is matched: without case, as a regular expression, as
// a whole word.
constexpr int SESS_FIND_CASELESS = 1, SESS_FIND_REGEX = 2, SESS_FIND_WORD = 4;

// Clipboard sources of a paste: Unicode text (PT and PU) or ANSI text (PA);
// the interpreter's own format is tried first in every case.
constexpr int SESS_ANSI = 1, SESS_UNICODE = 2, SESS_ANYTEXT = 3;

// What the keys ask of the rest of the development environment.  Tests and
// the session window fill it; an empty entry does nothing (answers false).
struct SessKeyServices {
    void (*beep)();
    // Lines waiting from a drag, or on the clipboard (sources as above).
    bool (*dragdata)(SessPasteLines* out);
    bool (*clipdata)(int sources, SessPasteLines* out);
    // The drag's lines let go: a paste took them (or failed with them).
    void (*dragdone)();
    // Copy the session window's selection to the clipboard: whether it did.
    bool (*copy)();
    // A workspace load or save runs (TC and ED then do nothing).
    bool (*filebusy)();
    // Open tracers on the suspended functions (TC on an empty input line).
    void (*opentrace)();
    // The editor on the name at text position col of the text (ED).
    void (*editname)(const char32_t* text, int64_t n, int64_t col);
    // The next development window (EP, when active-window tracking is off).
    void (*nextwindow)();
    void (*openfile)();   // OF
    void (*pauseall)();   // MA
    // The search text of the find dialog and its replacement (null when
    // there is none).
    const char32_t* (*searchtext)(int64_t* n);
    const char32_t* (*replacetext)(int64_t* n);
    // The find dialog's choices: SESS_FIND_ bits.
    int (*searchoptions)();
    // A message box of at most 80 characters.
    void (*message)(const char32_t* text);
};
extern SessKeyServices sesskeysvc;

// Carry out keyboard command code in the session: 1 when an input line was
// placed in out (ER, TC), else 0.
int sesskey(int32_t code, SessInput* out);
// The cursor's text position in the cursor line.
int64_t sesscursorpos();

// The question before DK changes the log, in a Yes/No warning box owned by
// the session window with No as its default: whether Yes was chosen.
bool sessconfirmlogmodify();
constexpr uint32_t SESS_CONFIRMSTYLE = MB_YESNOBOX | MB_WARNICON | MB_SECONDDEFAULT;
constexpr int SESS_YES = BOX_YES, SESS_NO = BOX_NO;

// DK: delete the cursor line, or the selected text, from the log.
void sessdelete();
// DH: delete the selected text by editing: the resulting column, or -1
// when there was nothing to do.
int64_t sessdelselection();
// PT, PA, PU (deletefirst set) and MV, DD: paste at the cursor; the number
// of lines pasted in *counter when given.
void sesspaste(bool deletefirst, int64_t* counter, int sources);
// MV and DD: paste the dragged lines (else the clipboard's) and select them.
void sessmovepaste();
// A drop's command (DH, DD, MV) queued as the key it is, its dragged lines
// kept for its paste; a key the full queue refuses lets them go.
void sessqueuedrop(int32_t code);
// The typed-ahead keys dropped; a drop's key among them lets its dragged
// lines go.
void sessflushinput();
// NX (-1, towards newer lines) and PV (1): select the next match of the
// search text: 1 when found.
int sesssearch(int direction, bool quiet);
// RT: replace the match at the cursor: 0 when done, 1 when not possible.
int sessreplace();
// RA: replace every match from the top.
void sessreplaceall();

// Whether insert mode is on (the line editor's IN toggles it).
extern bool sessinsert;

// The session window's selected text for Enter: the first selected row (-1
// without a selection), selected line i (false past the last; the text
// lasts until the next call), and removing the selection.
int64_t sessselrow();
bool sessselline(int64_t i, const char32_t** text, int64_t* n);
void sessselclear();
// Keep the selection in step with the deletion of a log line, row counted
// from the oldest line.
void sessselrowdeleted(int64_t row);

// The session window's selection geometry: the text position of a screen
// cell and back (rows from the top of the log).
void sesscell2pos(int32_t col, int32_t row, int32_t* tcol, int32_t* trow);
void sesspos2cell(int32_t tcol, int32_t trow, int32_t* col, int32_t* row);
