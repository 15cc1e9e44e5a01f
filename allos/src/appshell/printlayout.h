// The layout of printed text, shared by every print job: the "Printing\"
// settings, the page's geometry, one text line broken into printed pieces
// (line numbers, selection, break points, lead of continuation lines) and
// the header, footer and separator templates with their fields.  Drawing
// goes through a table the window side fills; in the measuring modes
// nothing is drawn but every line is counted as when printing, so that the
// two passes agree line for line.
#pragma once

#include <cstddef>
#include <cstdint>

// What the job does with its lines: draw them, count them, or count them
// for the fit test of a list entry (also without colour, header and footer).
enum PrintMode : int32_t { PMODE_PRINT = 0, PMODE_MEASURE = 1, PMODE_FIT = 2 };
// Why a job stops: running, a line could not be produced, cancelled or failed.
enum PrintStop : int32_t { PSTOP_RUN = 0, PSTOP_LINE = 1, PSTOP_CANCEL = 2 };
extern int32_t printmode, printstop;

// What a job prints: a list of objects, a window's text, the session log.
enum PrintJobKind : int32_t { PJ_LIST = 10, PJ_WINDOW = 11, PJ_LOG = 12 };

// The switches and texts of "Printing\" a job reads when it starts.
constexpr size_t PRINTLEADMAX = 4094;
struct PrintOptions {
    bool incolour, linenumsfns, linenumsvars, doheader, dofooter, usemargins, thislog, seltext;
    bool wrapwithtext, wrapwithspaces, dosepfn, dosepvar, dosepother;
    int32_t wrapleadspaces;
    char16_t wraplead[PRINTLEADMAX + 1];
    double margins[4];   // left, right, top, bottom in inches
};
extern PrintOptions printopts;
void printoptions_read(PrintOptions* o);
// A margin's text as inches: its leading decimal number (0 for none),
// divided by 2.54 when it is in centimetres.
double printmargin_inches(const char16_t* text, bool cm);

// The page: printable width and height in device units after the margins,
// the font's cell, and the lines and columns that fit.
struct PrintPage {
    int32_t width, height, cellx, celly, lines, columns;
};
// resx, resy: the device's size; dpix, dpiy: its units per inch.
void printpage_make(PrintPage* p, int32_t resx, int32_t resy, int32_t dpix, int32_t dpiy, const double* margins,
                    int32_t cellx, int32_t celly);

// The printed text: line index of the window's line store (or log index,
// 0 the newest), false when there is no such line.  attrs (syntax bytes,
// nattrs of them) may be null.
struct PrintText {
    const char32_t* chars;
    int32_t len;
    const uint8_t* attrs;
    int32_t nattrs;
};
struct PrintSource {
    void* ctx;
    bool (*line)(void* ctx, int32_t index, PrintText* out);
    bool fnkind;   // a function's window: its lines are numbered from 0
    int32_t kind;  // PrintJobKind
    // The log: the index of this session's first line, -1 when not known.
    int32_t sessionstart = -1;
};

// The window's selection: empty when start and end coincide.
struct PrintSelection {
    int32_t startcol, startline, endcol, endline;
    bool block;
};
bool printselection_empty(const PrintSelection& s);

// The drawing of a page (null members draw nothing): a piece of a line at
// cell (x, y) in device units, len characters filled with blanks to width;
// a template line or a line number in black on white; a rule through y.
struct PrintDraw {
    void* ctx;
    void (*piece)(void* ctx, const char32_t* chars, int32_t len, int32_t width, int32_t x, int32_t y);
    void (*text)(void* ctx, const char16_t* chars, int32_t len, int32_t x, int32_t y);
    void (*rule)(void* ctx, int32_t x0, int32_t x1, int32_t y);
};
extern PrintDraw printdraw;

// The position in chars (len of them, the rest of a line) where a piece of
// width characters ends: after a blank (";" on line 0 too), before "(" or
// "⋄", in the second half of the width, else after a run of names by their
// syntax attributes, else at width.
int32_t printbreak(const char32_t* chars, int32_t len, const uint8_t* attrs, int32_t nattrs, int32_t line,
                   int32_t width);

// The line buffer of the next printed piece of line index (lead and text).
constexpr int32_t PRINTLINEMAX = 4096;
struct PrintPiece {
    char32_t chars[PRINTLINEMAX];
    int32_t len;
};
// The next piece of the line, at most width characters, from *offset (0:
// the line's first piece); *offset becomes where the next piece starts, 0
// when the line is done.  False when the line is missing or the lead leaves
// no room (said on the Status window).  Null out only measures the piece.
bool printlinepiece(const PrintSource& src, int32_t index, int32_t* offset, int32_t width,
                    const PrintSelection* sel, PrintPiece* out);
// The number of a printed line as its 6 columns: "[n]" padded with blanks.
void printlinenumber_text(const PrintSource& src, int32_t index, char16_t* out6);

// The place of the lines on a page: lines used and the y of the next one.
struct PrintCursor {
    int32_t used, y;
};
// One source line printed from *offset on, while lines are left on the
// page (available of them): the lines used after it, 0 when the job was
// stopped (printstop 1).  *count (when given) counts the pieces.
int32_t printline(const PrintSource& src, int32_t index, PrintCursor* at, const PrintPage& page, int32_t available,
                  int32_t* offset, const PrintSelection* sel, int64_t* count, bool numbers);

// The values of a template's fields for the object printed.
struct PrintFields {
    const char16_t *wsname, *objname, *nsname, *date, *time, *fixdate, *fixtime, *author;
    int32_t page, total;
};
// Template kinds: footer, header and the separators of functions,
// variables and other objects.
enum PrintTemplateKind : int32_t { PT_FOOTER = 1, PT_HEADER = 2, PT_SEPFN = 10, PT_SEPVAR = 11, PT_SEPOTHER = 12 };
// The template of text (len units) printed from line *line of a page of
// columns characters: the lines it takes; *line advances by them.
int32_t printtemplate_text(const char16_t* text, size_t len, int32_t* line, const PrintPage& page,
                           const PrintFields& f);
// The stored template of kind printed the same way (0 lines for no kind).
int32_t printtemplate(int32_t kind, int32_t* line, const PrintPage& page, const PrintFields& f);

// The print font as stored ("Printing\Font", 96 bytes): the point size and
// the face's LOGFONTW bytes, whose height is made again for each printer.
constexpr size_t PRINTFONTBYTES = 96, LOGFONTBYTES = 92, FACEOFFSET = 28, FACECHARS = 32;
struct PrintFontRecord {
    int32_t points;
    uint8_t logfont[LOGFONTBYTES];
};
// The record from n stored bytes: the default font (12 points, "APL385
// Unicode" in charset) unless there are exactly 96; the face name ends
// within its 32 characters whatever the bytes held.
void printfont_decode(const uint8_t* bytes, size_t n, uint8_t charset, PrintFontRecord* out);
