// The character-screen manager: ⎕SM compiled into a table of fields, the
// image of cells its fields are drawn into, the terminal kept up to date
// with that image, and ⎕SR, the read of a form from the keyboard.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Errors of the screen manager.
constexpr uint32_t ERR_FCRANK = 52, ERR_FCCOLS = 53, ERR_FPOS = 54, ERR_FSIZE = 55, ERR_FMISMATCH = 56,
                   ERR_FTYPE = 57, ERR_FARANK = 58, ERR_FALENGTH = 59, ERR_FULLSCREEN = 60;

// Behaviour bits of ⎕SM column 7 that the read gives effect to.
constexpr int32_t SB_LEAVE = 1, SB_CHANGED = 2, SB_INVALIDOK = 4, SB_EDGE = 8, SB_ENTER = 16, SB_BUTTON = 64, SB_STAY = 128,
                  SB_HOME = 256, SB_READONLY = 512, SB_KEEPLOOK = 1024, SB_NOCURSOR = 2048, SB_LINES = 4096,
                  SB_CALC = 8192, SB_AUTOSKIP = 16384, SB_PUSHOFF = 32768, SB_CLEARFIRST = 65536;
constexpr int32_t SB_ALL = 262143;

// One field of the form as the validation compiles it.  Screen positions are
// 0-based and relative to the enclosing form.
struct SmField {
    int32_t orow, ocol;              // where contents row 1, column 1 would lie
    int32_t top, left, bottom, right;
    int32_t etype, type, behav;      // element type of the contents; type 0 with numbers is 5
    int32_t row;                     // 1-based row of the field's level
    int32_t parent;                  // enclosing field, -1 at the top
    int32_t sub, nsub;               // a sub-form's fields, -1 and 0 for others
    int32_t sorted;                  // a sub-form's fields in screen order
    int32_t intpos, decs;            // numbers: integer positions and decimals shown
    int32_t attr;                    // first element of column 8
};

// The compiled form: the fields of the top level first, each sub-form's
// fields together after them.
extern SmField* smfields;
extern int32_t smcount, smtopcount;
extern bool smtopsorted;

// The screen: rows × columns cells, each the character in the low half and
// the attribute in the high half.
extern uint64_t* smimage;
extern int32_t smrows, smcols;

// The date mask of date type t (90 to 99) and its length; null without one.
const char32_t* smdatemask(int type, int* len);
// The tokens of a date mask, and the one at position i of a mask: its
// length (1 for a character that stands for itself).
enum SmToken : int { MT_CHAR, MT_YYYY, MT_YY, MT_MONTHNAME, MT_MON, MT_MM, MT_MONTH, MT_DAYNAME, MT_DAY, MT_DD, MT_D };
int smmasktoken(const char32_t* mask, int len, int i, int* kind);
// The text of day number n through a mask (key of the format table's
// entries); the length, or -1 for a number beyond 31 December 9999.
int smformatdate(int64_t n, int type, char32_t* out, int cap);
// The decimal point and thousands separator (0 for none) of a numeric type.
void smpunct(int type, char32_t* point, char32_t* sep);
// The text of a number in a numeric field of the type shown with decs
// decimals, right-aligned in width cells at out; false when it does not fit
// (out then holds asterisks).  pp is the digit limit.
bool smnumtext(double v, int type, int decs, int width, int pp, char32_t* out);
// What typed text reads as in a numeric field of the type (the digit limit
// smpp), and in a date field through its mask (a day number); false when it
// is not a valid value.
bool smreadnumber(const char32_t* s, UW n, int type, double* out);
bool smreaddate(const char32_t* s, UW n, int type, double* out);
// v rounded half away from zero to decs decimals.
double smround(double v, int decs);
// Whether v would need exponential form under digit limit pp.
bool smneedsexp(double v, int pp);

// Item i of a nested array, null for a simple one or a code; nothing is
// allocated or counted.
inline W* smitem(W* a, UW i) {
    if (pkind(a) != PK_NESTED) return nullptr;
    W v = static_cast<W*>(pdata(a))[i];
    return isref(v) ? P(v) : nullptr;
}

// The array at where (a field's contents, -1 the top matrix) made a private
// nested array of its items, simple numbers becoming scalars: rank 1 a
// vector of them, rank 2 a matrix (a vector its one row).  A nested matrix
// stays as it is; so does a scalar asked to become a matrix.
void smnested(int32_t where, int rank);

// Character i of a simple character array; the first n of them into out
// (nothing after them).
char32_t smcharat(W* a, UW i);
void smchars(W* a, char32_t* out, UW n);

// The contents of field f (a pocket of the ⎕SM value or of a sub-form).
W* smcontents(int32_t f);
// The slot of field f's contents within the matrix of its level.
W* smcontentslot(int32_t f);
// Column col (1-based) of field f's row in the matrix of its level as a whole
// number; 0 when the matrix has fewer columns.  smsetcolumn sets it (when the
// matrix has that many columns).
int64_t smcolumn(int32_t f, int col);
void smsetcolumn(int32_t f, int col, int64_t v);
// Redraw every field into the image, then bring the terminal up to date.
void smredraw();
// Field f drawn again under the fields of every level that cover it; with
// current other than SM_NOMARK it is the field being read, its cells (only
// screen row row when row is 0 or more) taking that active attribute
// (column 9).
constexpr int64_t SM_NOMARK = INT64_MIN;
void smdrawone(int32_t f, int64_t current = SM_NOMARK, int32_t row = -1);
// Bring the terminal up to date with the image: only the cells that differ
// from what it shows; with all, the whole screen, cleared first.
void smshow(bool all = false);
// The image into the screen state kept in the workspace beside ⎕SM.
void smsave();

// What the terminal update may use beside cursor moves and characters: a
// scroll region, insert line (both for rows that moved a line as a block),
// clear to end of line, and the bytes of an attribute key of the output's
// table (RESET, -(768 + n) the first attribute byte n, -(1280 + n) the
// second), into out: their count, 0 when the table has none.
struct SmTermCaps {
    bool region, insertline, cleareol;
    int (*attrbytes)(int key, uint8_t* out, size_t cap);
};

// The terminal update: the bytes that bring a terminal showing shown up to
// date with now (rows × cols cells), appended to out (cap bytes); the count.
// shown becomes now.  Two cells are the same when equal, or both blanks whose
// attributes show nothing; the terminal is left in the plain look.  With
// cursor, where the bytes leave the terminal's cursor ({-1, -1} when they
// move it nowhere it knows).
size_t smupdatebytes(const uint64_t* now, uint64_t* shown, int rows, int cols, uint8_t* out, size_t cap,
                     const SmTermCaps& caps = SmTermCaps{false, false, false, nullptr}, int* cursor = nullptr);

// What a terminal does with the bytes written to it between two shows of the
// screen, followed so that the next show need not draw everything again:
// where its cursor goes, how many lines the whole screen scrolled, and which
// of the form's rows (0 to SM_TRACKROWS-1) something was written on.  Lines
// wrap at the last column and a line feed also returns the carriage, as on
// the usual terminals; what it cannot follow (a character of another width,
// a control it does not know, output from elsewhere) loses the track.
constexpr int SM_TRACKROWS = 1024;
struct TermTrack {
    bool on;                 // the terminal is followed since the last show
    int rows, cols;          // its size
    int row, col;            // its cursor
    bool wrapnext;           // the next character begins a new line
    int top, bottom;         // its scroll region
    int scrolled;            // lines the whole screen moved up
    int state;               // 0 text, 1 after ESC, 2 inside a control sequence
    int par[2], npar;        // the control sequence's numbers
    bool priv;               // it began with "?"
    int utfmore;             // continuation bytes still to come
    uint32_t cp;             // the character they complete
    uint8_t touched[SM_TRACKROWS];
};
extern TermTrack smtrack;
// Start following a terminal of rows × cols (0 × 0 when it cannot tell its
// size: then any text loses the track) with its cursor at (row, col).
void termtrack_start(TermTrack* t, int rows, int cols, int row, int col);
// Bytes on their way to the terminal (the session's output, the show's own
// bytes, the echo of a typed line).
void termtrack_feed(TermTrack* t, const uint8_t* p, size_t n);
// Something the track cannot see wrote to the terminal.
inline void termtrack_lost() { smtrack.on = false; }
// What the terminal shows of a form of rows × cols that it showed as shown
// when the track started: shown moved up by the lines scrolled, rows written
// on made unknown (SM_UNKNOWN, equal to no cell).  False when the track was
// lost or the form moved off the screen: it must be drawn whole.
constexpr uint64_t SM_UNKNOWN = ~uint64_t(0);
bool termtrack_apply(const TermTrack* t, uint64_t* shown, int rows, int cols);

// The ⎕SM value validated (in the right register), as it is to be stored.
W* smassign();
// The field list's fields are made private along their paths, so that a read can change them.
void smprivate();
// After a workspace is loaded: its screen fitted to the terminal's size and
// the screens kept by localisations of ⎕SM drawn again from their own ⎕SM
// (smloadfit), then, when ⎕SM has rows, the form checked again, drawn and
// shown whole (smloadhook).  A form that fails its checks is left undrawn.
void smloadhook();
void smloadfit();
// The digit limit recorded at the last assignment.
extern int32_t smpp;

void quadsm_init();
void quadsr_init();
