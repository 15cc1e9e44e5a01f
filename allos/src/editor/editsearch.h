// Text search in editor and tracer windows: NX and PV find the search text
// and select the match, the line engine walks the lines (wrapping when asked,
// skipping folded lines), RT replaces the match at the cursor with the
// replace text, and every match of the search box's text is highlighted in
// the lines' character flags.  The search and replace texts and the option
// bits are the development windows' shared ones (jwm_searchtext).
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/editobj.h"
#include "editor/edcodes.h"


// Search-mode bit of Search hidden text (Wrap Search is JSM_WRAP; bit 8,
// the Find dialog's direction, is not used here).
constexpr int32_t SRCH_HIDDEN = 0x80;
// The character-flag bit of a character inside a match.
constexpr int8_t CF_MATCH = 4;

// The status text while the last search wrapped past the end or the start.
constexpr const char32_t* SEARCH_WRAPPED_TEXT = U"  Search wrapped";

// What the search asks of the window side; null entries do nothing
// (no selection, no search box).
struct EditSearchService {
    // Where the window's selection begins; false when it has none.
    bool (*selstart)(W* ref, W* line, W* col);
    // Make columns first .. end-1 of line the window's selection.
    void (*select)(W* ref, W line, W first, W end);
    // 1: the wait cursor while searching; 0: the arrow again.
    void (*busy)(int32_t on);
    // The text of the editor frame's search box (at most max characters): its length.
    size_t (*searchbox)(W* ref, char32_t* buf, size_t max);
    // Tell the search box the number of matches (-1: nothing is searched for).
    void (*matchcount)(W* ref, W count);
    // Keep a setting's decimal text in the user's settings.
    void (*savesetting)(const char16_t* name, const char16_t* value);
};
extern EditSearchService editsearchsvc;

// Process-wide search state.
struct EditSearchState {
    int32_t wrapped;     // the last NX/PV continued past the end or start
    int32_t busy;        // searches in progress
    int32_t highlight;   // HighlightSearchMatches, -1 until read
};
extern EditSearchState editsearch;

// The lines a search walks: a line's text (a 4-byte character vector; 0
// past the end) and whether it is folded away.
struct SearchLines {
    W (*text)(W* win, W line);
    bool (*hidden)(W* win, W line);
};
extern const SearchLines editsearchlines;   // editor and tracer windows

// The status text of the search ("  Search wrapped"), or null.
inline const char32_t* jedit_searchstatus() { return editsearch.wrapped ? SEARCH_WRAPPED_TEXT : nullptr; }

// NX (direction 1) and PV (-1): 1 when a non-empty match was found and
// selected; unless quiet, " No Match " (forward) or " No Match" (backward)
// when there is none.
int jedit_search(W* ref, int quiet, int direction);
// The engine: 1 found (*outline, *outcol, *outlen set), 0 not found, -1 an
// interrupt stopped it.  An absent or empty search text is found at the
// start with length 0.
int jedit_searchlines(W* win, int quiet, int direction, const SearchLines* lines, W count, W startline,
                      W startcol, W* outline, W* outcol, W* outlen);
// RT: the match that starts exactly at the cursor becomes the replace text;
// checkin puts the line back afterwards.
void jedit_replace(W* ref, int checkin);
// The RT, NX and PV commands.
void jedit_cmdnext(W* ref);
void jedit_cmdprevious(W* ref);
void jedit_cmdreplace(W* ref);

// Message 2231 with the part mask to an editor or tracer window (not the session).
void jedit_poststatus(W* ref, W mask);

// HighlightSearchMatches: -1 query, 0 or 1 set, -2 toggle; the value before.
int32_t jedit_highlightsetting(int32_t request);
// Mark every match of the search box's text in the first count lines and
// report the number of matches to the search box.
void jedit_highlight(W* ref, W count);
// jedit_highlight over all lines of the window with that handle (none: nothing).
void jedit_highlighthwnd(W hwnd);
// Clear every match mark of the window, repainting the rows that had one.
void jedit_clearmatches(W* ref);
// The line's character flags, or a new zero-filled vector of the line's
// length (not stored into the line).
W* jedit_lineflags(W* ref, W line);
// Release the colour classes of every line and the outline list.
void jedit_dropcolours(W* ref);
