// The rules of the search dialogs that need no window: the find and replace
// histories (newest first, a repeated text moved to the front), the shared
// find options' check boxes, what the Find and Replace dialog enables for
// each kind of development window, which way Find Next searches, and Find
// Objects' stored check boxes, search options, class mask and time range.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- move-to-front lists ----------------------------------------------------------------------

// An entry: a malloc copy of its 0-ended text (null: an empty slot) and its datum.
struct MruEntry {
    char16_t* text;
    intptr_t datum;
};
// Put fresh (its text a malloc block the list takes) at the front of the
// count entries of list: an entry whose text compares equal (0) moves to
// the front and takes fresh's datum, fresh's text being freed; otherwise
// the last entry is freed and the others move down one place.
void mru_insert(MruEntry* list, int count, MruEntry fresh, int (*compare)(const char16_t*, const char16_t*));

// The find and the replace history: 10 entries each, every text with the
// shared find options current when it was entered.
constexpr int FIND_HISTORYMAX = 10;
struct FindHistory {
    MruEntry entry[FIND_HISTORYMAX];
};
extern FindHistory findhistory, replacehistory;

// Put n units of text at the front of history with options; an empty text
// is not kept.  False when there was no memory for the copy.
bool find_pushhistory(FindHistory* history, const char16_t* text, size_t n, int32_t options);
// The number of entries held.
int find_historycount(const FindHistory* history);
// Empty the history.
void find_clearhistory(FindHistory* history);

// ---- the shared find options ------------------------------------------------------------------

// The option bits the dialogs show (bits 0 to 5 of the development windows'
// search mode, JSM_*) and the control that shows each: 202 Match Case, 216
// Match Whole Word, 204 Use Regular Expressions, 170 Up (171 Down, checked
// when the bit is clear), 208 As Symbol Reference, 16584 Wrap Search.
constexpr int32_t FIND_SHOWNBITS = 0x3F;
enum : int {
    FC_UP = 170, FC_DOWN = 171, FC_MATCHCASE = 202, FC_REGEX = 204, FC_SYMBOL = 208, FC_WHOLEWORD = 216,
    FC_WRAP = 16584,
};
struct FindOptionBox {
    int control;
    int32_t bit;
};
extern const FindOptionBox FIND_OPTIONBOXES[6];
// The option bit a check box shows; 0 for any other control.
int32_t find_optionbit(int control);
// options with bit set when checked, cleared when not.
inline int32_t find_withbit(int32_t options, int32_t bit, bool checked) {
    return checked ? options | bit : options & ~bit;
}
// The options a history entry's stored ones make: its bits 0 to 5 over the
// current options' others.
inline int32_t find_pickedoptions(int32_t current, int32_t stored) {
    return (current & ~FIND_SHOWNBITS) | (stored & FIND_SHOWNBITS);
}

// ---- the Find and Replace dialog ----------------------------------------------------------------

// Its controls.
enum : int {
    FRC_LABEL = 191, FRC_AUTOMOVE = 173, FRC_CLOSE = 160, FRC_FINDNEXT = 4097,
    FRC_TEXT = 4100, FRC_REPLACETEXT = 4104, FRC_REPLACEALL = 4112, FRC_REPLACE = 4128, FRC_UNDO = 4160,
    FRC_REDO = 4224, FRC_TOREPLACE = 4352, FRC_TOFIND = 4608,
};
// The enable bits of the dialog's state: bit b enables control 4096 + b.
enum : int32_t {
    FRS_FINDNEXT = 1, FRS_SEARCH = 2, FRS_TEXT = 4, FRS_REPLACETEXT = 8, FRS_REPLACEALL = 16, FRS_REPLACE = 32,
    FRS_UNDO = 64, FRS_REDO = 128, FRS_TOREPLACE = 256,
};
// The state for the current development window: kind -1 none, else its
// JK_ kind; an editor's read-only state and what it can undo and redo.
int32_t findreplace_statefor(int32_t kind, bool readonly, bool canundo, bool canredo);
// Whether the state enables control id (4096 + a bit, 174 and 175).
bool findreplace_enables(int32_t state, int id);
// The controls findreplace_enables decides, each once.
extern const int FRC_ENABLED[11];

// The keyboard command Find Next gives the window: PV (upward) when the Up
// bit is set, NX else; Shift held turns it the other way.
int32_t find_nextcommand(int32_t options, bool shift);

// A rectangle in screen pixels (right and bottom outside it).
struct FindRect {
    int32_t left, top, right, bottom;
};
// Where AutoMove puts a dialog at dialog that covers the found text on a
// screen of width by height: below the text when it fits there, else above
// when that stays on the screen, else no move on that axis; to the right of
// it likewise, else to its left.  The size kept.  false when the dialog
// does not cover the text or keeps its place.
bool findreplace_moveoff(const FindRect& dialog, const FindRect& found, int32_t width, int32_t height, int32_t* x,
                         int32_t* y);

// ---- Find Objects --------------------------------------------------------------------------

// The check boxes kept in "Search\Flags": bit k for control 200 + 2^k.
enum : int {
    FO_SUBSPACES = 201, FO_SESSION = 232, FO_MONTHS = 264, FO_DAYS = 328, FO_MODIFIED = 456, FO_BETWEEN = 712,
    FO_ANYTIME = 1224, FO_SIZE = 2248,
};
constexpr uint32_t FO_DEFAULTFLAGS = 1047, FO_DEFAULTCLASSES = 540;
// The controls of the stored bits, in bit order.
extern const int FO_FLAGBOXES[12];
// The bit of a stored check box; 0 for another control.
uint32_t findobj_flagbit(int control);
// The search options (FOO_*) of the stored bits: caseless unless Match
// case, the text a regular expression, whole words, symbol references,
// the session namespace.
int32_t findobj_options(uint32_t flags);
// The class check boxes: name class n is the box numbered 1 << n.
constexpr int FO_CLASSBOXES[4] = {4, 8, 16, 512};
// The class mask of the checked class boxes (a mask of their numbers): with
// namespaces also bit 15, the session namespace.
int32_t findobj_classmask(uint32_t checked);
// A size field's text in kilobytes as bytes: 0 for an empty text (no
// bound), -1 (a bound the search refuses) for one that is no whole number
// of kilobytes whose bytes fit in 63 bits.
int64_t findobj_sizebytes(const char16_t* text);
// The day months before the date (year, month 1-12, day): a day past the
// end of the target month runs on into the next; the year follows.
void findobj_monthsback(int* year, int* month, int* day, int months);
