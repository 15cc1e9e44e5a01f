// Between the development windows' pixels and the manager's text: the caret
// placed from the window record, window rows and columns converted to text
// lines and columns (the session's and the editors'), the painting record of
// one row, the scroll information, clicks, window sizes, and the status
// texts of the insert and keyboard modes.  Windows are named by the handle
// their record holds.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// What these services ask of the windows; null entries do nothing (the
// session's input line does not hold the caret, keyboard modes have no
// names).
struct JwmScreenService {
    void (*movecaret)(W hwnd, int32_t row, int32_t col);      // the Windows caret, in character cells
    void (*invalidaterow)(W hwnd, int32_t row);
    void (*showcaret)(int32_t show);                          // the terminal's caret visibility
    void (*statusfields)(int32_t style, const char32_t* text, int32_t n);   // every StatusField of the style
    void (*sessioncaption)();                                 // refresh the session's caption
    const char32_t* (*keymodename)(int32_t mode);             // the keyboard's name of a mode, null none
    // The session's input line holds the caret: its screen row and column.
    bool (*inputcaret)(int32_t* row, int32_t* col);
};
extern JwmScreenService jwmscreensvc;

// The caret request the key handlers set: move the Windows caret, or
// repaint the caret's row; cleared by each placement.
constexpr int32_t CR_NONE = 0, CR_MOVE = 1, CR_REPAINT = 2;
extern int32_t jwm_caretrequest;
// The caret last placed (row, column), -1 when forgotten.
struct CaretMemory {
    int32_t row, col;
};
extern CaretMemory jwm_caretmemory;

// Place the caret of the current window (see jwm_caretrequest); on a
// character screen of overlapping windows a caret under another window is
// hidden.
void jwm_placecaret(int32_t show);
// The cell of the session's input line's caret while that line holds the
// caret: false when it does not.
bool jwm_inputcaret(int32_t* row, int32_t* col);
// Put the Windows caret of the window whose edit object ref holds at text
// line and column (the session's lines counted from the top of its log).
void jwm_caretto(W* ref, W line, W col);

// Window rows and text lines.  The session counts lines from the top of its
// log; a row past the end gives the last line.  -1 for no development window.
W jwm_rowtoline(W hwnd, W row);
W jwm_linetoy(W hwnd, W line);
// Window position to text position and back for window index; with clip
// the line is at most the last.
void jwm_pos2line(int32_t index, W* col, W* row, int32_t clip);
void jwm_line2pos(int32_t index, W* col, W* row);
// The next line a downward move reaches (line < 0: the top line); folded
// lines are skipped in editors.
W jwm_nextline(W hwnd, W line);
// A line's character count, the checked-out line's as edited; 0 outside the text.
W jwm_linelength(W hwnd, W line);
// The horizontal position, top line and last line of the scroll bars;
// false for no development window.
bool jwm_scrollinfo(W hwnd, W row, W* pos, W* top, W* last);
struct ScrollRanges {
    W widest, columns, gutter, rightgutter, top;
};
// An editor's scroll ranges (all 0 for the session); false for no
// development window.
bool jwm_scrollranges(W hwnd, ScrollRanges* out);

// Move an editor's cursor to a window position (the column at least the
// gutter's width); a row past the text goes to the end of the text.
void jwm_clickpos(W* ref, W row, W col);
void jwm_clickposat(W hwnd, W row, W col);
// The mouse selection of an editor's or tracer's window: a window cell to
// the text position (line, column) its selection record holds, the line
// clipped into the text, and back; false for no such window.
bool jwm_selcell2pos(W hwnd, int32_t col, int32_t row, int32_t* tcol, int32_t* tline);
bool jwm_selpos2cell(W hwnd, int32_t tcol, int32_t tline, int32_t* col, int32_t* row);
// Its number of lines, -1 for no such window.
W jwm_sellinecount(W hwnd);
// The cursor to a text position, as a click on its cell puts it.
void jwm_clickline(W hwnd, W line, W col);
// A Shift+click on a window position: the cursor goes there and the
// selection (from the cursor, when there is none) reaches to it.
void jwm_shiftclickat(W hwnd, W row, W col);
// A double-click on a window position: the cursor goes there and the name
// at it is selected.
void jwm_dblclickat(W hwnd, W row, W col);
// The wanted size of an editor, laid out again; a size set by the user is
// kept when the text is reloaded.
void jwm_setsize(W hwnd, W rows, W cols);
void jwm_keepsize(W hwnd);

// The painting record of one row segment.
constexpr uint32_t LP_FOLDED = 0x1000000, LP_FOLDSTART = 0x2000000, LP_LONG = 0x4000000, LP_SCROLLED = 0x8000000,
                   LP_TRACED = 0x10000000, LP_RUNNING = 0x20000000, LP_TRACER = 0x80000000;
constexpr int32_t LP_MAX = 2048;
struct LinePaint {
    uint32_t bgclass;          // the row's colour class, read in the shell's colour tables
    uint32_t flags;            // LP_ bits
    const uint8_t* colours;    // syntax colour codes from the first column; null without colouring
    const uint8_t* second;     // the second colour array, as far on
    int32_t line;              // the text line, -1 for a row past the text
    int32_t count;
    char32_t chars[LP_MAX];    // blank-padded
};
// The record of count characters from first column of window row row (one
// record shared by all calls); null for no editor or tracer window.
const LinePaint* jwm_linepaint(W hwnd, int32_t row, int32_t first, int32_t count);

// The insert mode ("Ins" or "Rep", style 34) and keyboard mode (style 35)
// shown in the status fields when they changed; -1 only forgets what was
// shown.  With place the caret is placed after the keyboard mode.
void jwm_setinsert(int32_t mode);
void jwm_showkeymode(int32_t mode, int32_t place);
// 4 a message box (at most count characters), 5 the session caption, 6 and
// 7 the status fields of style 35 and 34; nothing for empty texts or other kinds.
void jwm_statustext(int32_t kind, const char32_t* text, int32_t count);
// The caption refreshed and both modes shown again; restatus without the
// caption, force forgetting what was shown first.
void jwm_redraw();
void jwm_restatus(int32_t force);
