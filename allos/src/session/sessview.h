// The session's view: the cursor line kept in view, the view origin and its
// limits, scrolling, resizing, placing the cursor from the window, the text
// of a row for painting, line texts for the selection and copy code, the
// session object's "Log", and ⎕PW set from the window.
//
// Rows: screen row r of a window of H rows shows line index H + origin - 1 - r;
// rows counted from the top of the log are count - 1 - index.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Rows hidden under the horizontal scroll bar (its height over the row
// height, rounded up), set by the window side.
extern int32_t sesshbarrows;

// Bring the cursor row into view when scroll is set, then update the caret
// of the session's record in the development-window table (screen row and
// column).
void sessshowcursor(int scroll);
// While a line is edited: the screen cell of its cursor (the cursor less
// the line's horizontal scroll and the session's left column).  False when
// no edit is active.
bool sessinputcaret(int32_t* row, int32_t* col);
void sessscrolltocursor();
// Set the origin, kept between 1 - H (when negative) and count - H.
void sesssetorigin(int64_t o);
// The scroll bars' callbacks: kind 0 line or column, 1 page, 2 end, 3 thumb.
// vertical gives 0; horizontal 1 when the left column changed.
int sessvscroll(int kind, int64_t amount);
int sesshscroll(int kind, int64_t amount);
// The window now shows rows x cols characters; ⎕PW follows with auto_pw.
void sessresize(int32_t rows, int32_t cols);

// The greatest character count of the lines in view, as shown, with extra
// rows below the window's counted (those a horizontal scroll bar covers):
// the horizontal scroll range.
int64_t jwm_sessionline(int32_t extra);

// Put the cursor on a screen cell (a mouse click); sesssetcursor ends an
// edit first.  sessmovecursor moves it by lines (positive: older) and columns.
void sessgotocell(int64_t row, int64_t col);
void sesssetcursor(int64_t row, int64_t col);
void sessmovecursor(int64_t drows, int64_t dcols);
// The edit state of line index while it is edited: the live state during
// its active edit, else its record's; null for a line not edited.
int32_t* sesslinestate(int64_t index);
// The first text position screen row row shows.
int64_t sessrowcol(int64_t row);

// Line index as shown: the edit buffer while its edit is active, else its
// edited copy, else the logged text.  Null and 0 for no text or no line.
const char32_t* sessshowntext(int64_t index, int64_t* n);
// Characters from position from of the line at row (counted from the top),
// at most max, into buffer (only counted without one): the number.
int64_t sesslinetext(int64_t row, char32_t* buffer, int64_t from, int64_t max);
int64_t sesslinelen(int64_t row);
const char32_t* sesslineat(int64_t row, int64_t* n);
const char32_t* sesslinebyindex(int64_t index, int64_t* n);

// The paint record of a screen row: its characters, the colour element of
// each (250 normal, 249 a changed edited line) and, when the line has colour
// bytes, their syntax classes.  One shared record, valid until the next row.
constexpr int64_t PAINTMAX = 2048;
constexpr uint8_t COL_NORMAL = 250, COL_CHANGED = 249;
struct SessPaint {
    int64_t width;
    bool syntax;   // attr holds syntax classes (else colour elements)
    char32_t chars[PAINTMAX];
    uint8_t attr[PAINTMAX];
};
// The colour-class map of syntax colouring (the window manager's, set up on
// first use); identity until the colouring installs its own.
extern uint8_t (*sesscolourclass)(uint8_t colourbyte);
const SessPaint* sessrowpaint(int64_t row, int64_t start, int64_t width);

// The last n lines (all for -1 or n >= count), oldest first, as a nested
// vector of character vectors in the workspace; one empty vector without a
// session.
W* sesslogvector(int64_t n);
bool sesshaslines();
// The index of the newest line that begins a session, else of the oldest.
int64_t sesssincestart();
// Assign n to ⎕PW.
void sesssetpw(int64_t n);

// ---- tokens at a position ---------------------------------------------------------------
// The word scanner of text selection: the end of the token that begins at
// position at of s (n characters).  Until selection installs its own, a run
// of name characters, or one other character.
extern int64_t (*sesswordend)(const char32_t* s, int64_t n, int64_t at);
// The token of line index (as shown) that holds position col: its start and
// length; a one-character token at col when none holds it; false when the
// text is shorter than col.
bool sesstokenat(int64_t index, int64_t col, int64_t* start, int64_t* len);
// That token's text for a row counted from the top, as a character vector
// (a reference for the caller), or null.
W* sesstokenatrow(int64_t col, int64_t row);
// For completion and tips: the token under the cursor (the position left of
// it when the cursor is past column 0), the cursor column, the cursor row
// counted from the top, and the session object's name as 2-byte characters.
struct SessCursorToken {
    W token, object;   // character vectors with a reference each; token 0 when none
    int64_t col, row;
};
void sesscursortoken(SessCursorToken* out);
// Repaint the newest line's row at once when output goes to the session.
void sessredrawlast();
