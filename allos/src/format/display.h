// Array display: every value the system shows or turns into text goes through
// two passes over the same value.  The layout pass (disp.cpp) measures it into
// a tree of layout records without writing a character; the output pass
// (disp1.cpp) walks that tree and writes the display line by line through
// three callbacks; the entry (disp2.cpp) points the callbacks at one of six
// destinations: a character result, the session (folded at the print width),
// the quote-quad line or the editor's character and colour matrices.
//
// Between the passes only the column widths survive: numbers are turned into
// digits once to be measured and once more to be written.
#pragma once

#include <cstdint>

#include "format/fmtnum.h"
#include "memory/memory.h"
#include "memory/pocket.h"
#include "numeric/decconv.h"

// ---- display columns -------------------------------------------------------------------

// One column of a display (or one row of a nested array, whose height is kept
// in width).  After measuring a numeric column, width = integer + fraction +
// exponent widths, plus, for a complex column, 1 for the "J" and the three
// widths of the imaginary parts.
struct DisplayColumn {
    UW width;
    uint32_t format;   // DC_ flags and the real parts' widths
    uint32_t imag;     // the imaginary parts' widths
};
static_assert(sizeof(DisplayColumn) == 16);

constexpr uint32_t DC_CMPX = 1u << 1;        // a complex number with a non-zero imaginary part
constexpr uint32_t DC_NUM = 1u << 7;         // holds numbers
constexpr uint32_t DC_NONSIMPLE = 1u << 8;   // holds an item that is not a simple scalar
constexpr uint32_t DC_WIDEST = 1u << 9;      // its widest item is not a simple scalar (a tie counts)

inline uint32_t dc_int(uint32_t f) { return (f >> 16) & 63; }
inline uint32_t dc_frac(uint32_t f) { return (f >> 22) & 63; }
// 1 while only the exponential form is decided; the real width once measured.
inline uint32_t dc_exp(uint32_t f) { return f >> 28; }
inline uint32_t dc_imint(uint32_t i) { return i & 63; }
inline uint32_t dc_imfrac(uint32_t i) { return (i >> 6) & 63; }
inline uint32_t dc_imexp(uint32_t i) { return (i >> 12) & 15; }

// Characters of the number area: the real widths, and for a complex column
// the "J" and the imaginary widths.
UW dc_area(const DisplayColumn* c);
// Raise the integer width of c to digits when larger and recompute the width.
void colwidth(DisplayColumn* c, uint32_t digits);

// ---- layout records ---------------------------------------------------------------------

// A layout record is a pointer-pair pocket (kind 12): the layout type in kind-word
// bits 8-15, the rank in bits 16-19 and the pending blank lines in bits 20-23;
// then the words below and the entries as word pairs.  In a nested layout the
// second word of each pair is an item slot, and the lines and width words hold
// the row and column records, so the memory manager follows them.
enum LayoutType : uint32_t {
    LY_NESTED = 6,    // entries: item slots
    LY_COLUMNS = 15,  // a nested array's column record
    LY_ROWS = 16,     // a nested array's row record (entry widths: row heights)
    LY_BLANK = 18,    // prints as lines of blanks; no entries
};
enum : int {
    LY_COUNT = 3,     // entries
    LY_POS = 4,       // the output pass's place
    LY_LINES = 5,     // lines; the row record of a nested layout
    LY_FORMAT = 6,    // format word (column record: DC_NONSIMPLE when any column has it)
    LY_WIDTH = 7,     // total width; the column record of a nested layout
    LY_ENTRIES = 8,
};

inline uint32_t lytype(W* r) { return (kindword(r) >> 8) & 0xFF; }
inline uint32_t lyrank(W* r) { return (kindword(r) >> 16) & 0xF; }
inline uint32_t lypending(W* r) { return (kindword(r) >> 20) & 0xF; }
inline void lysetpending(W* r, uint32_t n) { kindword(r) = (kindword(r) & ~0xF00000u) | (n & 0xF) << 20; }
inline UW& lycount(W* r) { return reinterpret_cast<UW&>(r[LY_COUNT]); }
inline DisplayColumn* lycols(W* r) { return reinterpret_cast<DisplayColumn*>(r + LY_ENTRIES); }
// Item slot i of a nested layout.
inline W& lyitem(W* r, UW i) { return r[LY_ENTRIES + 1 + 2 * i]; }
inline W* lyrows(W* r) { return P(r[LY_LINES]); }
inline W* lycolrec(W* r) { return P(r[LY_WIDTH]); }
// Lines and total width of any layout.
UW layoutlines(W* r);
UW layoutwidth(W* r);

// A new record of n entries set to the type's template, count 1.  LIMIT ERROR
// ("Unable to format result") beyond 2^60 - 5 entries.
W* layoutalloc(UW n, uint32_t type);

// The pass's working slots: the current array and the current layout.  They are
// protected locals of the running display (disparray), so an error's clean-up
// releases them.
enum : int { DS_ARRAY = 0, DS_LAYOUT = 1 };
extern ProtectedLocal* dispslots;
inline W* dslot(int k) { return &dispslots[k].pocket; }
inline W* darray() { return P(dispslots[DS_ARRAY].pocket); }
inline W* dlayout() { return P(dispslots[DS_LAYOUT].pocket); }
// Release a working slot (its data pointer and cursor too).
void dsrelease(int k);

// Display frames (class-5 markers on the state indicator) hold a nested array
// and its layout while the passes are inside its items.
constexpr uint32_t MK_DISPLAY = 0xD7;
enum : int { DF_ARRAY = 5, DF_LAYOUT = 6, DF_ITEMS = 7, DF_INDEX = 8, DF_COLUMN = 9 };
// Move the working slots into a new head frame; the slots end empty.
W* dispframepush(UW items);
// The head display frame's array and layout back into the working slots.
void dispframepop();
// 1 when the head of the state indicator is a display frame.
int dispframehead();

// Number text as both passes make it: at most ⎕PP significant digits (34 for
// decimals), laid out by fmtdigits; a negative zero has no minus.
char16_t* dbltext(double x, int32_t sci, int32_t mindec, char16_t point, char16_t minus, NumberLayout* l);
// A float column turns exponential for magnitudes below 1e-6 or from the
// first value that would round to more integer digits than ⎕PP.
bool expfloat(double x);
char16_t* dectext(Decimal128 v, int32_t sci, int32_t mindec, char16_t point, char16_t minus, NumberLayout* l);
// v converts exactly to an int32, left in *out.
bool decisint32(Decimal128 v, int32_t* out);

// ---- layout pass ---------------------------------------------------------------------------

// Lay out the array in the current array slot; its layout ends in the current
// layout slot.
void displayout();
// The empty record(s) for the array in the current array slot (narrowed first
// when simple), into the current layout slot.
void layoutrec();
// Measure the elements of the current array into rec's entries (element k
// into entry (first + k) modulo the entries); single: one scalar item of a
// nested array, measured into its column record with its own cursor.
void layoutmeasure(W* rec, uint32_t type, UW first, int single);
void layoutfinish(W* rec);
void layoutnested(W* rec);
UW nestedwidth(W* colrec, UW ncols);

// Multi-line flag: set by the layout of an array of rank 2 or more; the session
// emitter sets it for control characters.
extern int32_t dispflag;

// Item index of the nested array as a displayable array in the current array
// slot (the prototype for an empty array); *attr gets its colour class.
// Returns the item's pocket kind.
uint32_t dispitem(W* nested, UW index, uint32_t* attr);

// Colour class of a value (the session's and the colouring's): 4 simple
// characters, 5 simple numbers, 8 a namespace, 19 a dfn, 0 otherwise.
uint32_t dispattr(W v);

// ---- output pass -----------------------------------------------------------------------------

// The three callbacks: one character with its colour class; the end of a line
// (more: further lines follow); n fill characters.
using EmitFn = void (*)(char32_t c, uint32_t attr);
using NewlineFn = void (*)(int32_t more);
using BlanksFn = void (*)(UW n);
extern EmitFn emitfn;
extern NewlineFn newlinefn;
extern BlanksFn blanksfn;
// The default blanks routine: emitfn n times with the fill character, attribute 0.
void disp_blanks(UW n);
// The newline routine that does nothing.
void disp_nonewline(int32_t more);

// What every element writer reads.
struct DispParams {
    int32_t pp;          // the print precision of this display
    char32_t point;      // "." in the display
    char32_t separator;  // thousands separator, 0 for none
    char32_t minus;      // "¯" in the display
    char32_t fill;       // blank
    int32_t fieldmode;   // 0 in the display; the screen manager's field mode
};
extern DispParams dispparams;

// Write the whole display of the laid-out value (in the working slots).
void dispoutput(uint32_t attr);
// One line of the simple array in the slots; returns the new position.
UW disprow(uint32_t type, uint32_t attr);

// Element writers by element type: element index of the current array, in
// exactly the column's width.
using DispElemFn = void (*)(const DisplayColumn* c, UW index, uint32_t attr);
extern const DispElemFn dispelem[NTYPES];
// The number paths; each returns the fill characters still due after the number.
UW dispint(const DisplayColumn* c, int32_t v);
UW dispdbl(const DisplayColumn* c, double x, uint32_t attr);
UW dispdec(const DisplayColumn* c, Decimal128 v, uint32_t attr);
UW dispalign(const DisplayColumn* c, const NumberLayout* l, const char16_t* text, uint32_t attr);
// The screen manager's writer of float fields with digit groups.
void dispgrouped(const DisplayColumn* c, UW index, uint32_t attr);
// The screen manager's parameters for a field mode (a mode of 10 or more
// counts by its tens digit): minus "-"; 6 point "." and separator ",", 7 ","
// and none, 8 "," and ".", any other "." and none.
void dispfieldmode(int32_t mode);

// ---- entry and output modes -------------------------------------------------------------------

enum DispMode : int {
    DM_FORMAT = 0,   // monadic ⍕: a character array
    DM_MATRIX = 1,   // monadic ⎕FMT: a character matrix, control characters repaired
    DM_SESSION = 2,  // results and ⎕← in the session
    DM_TRACE = 3,    // trace output
    DM_QUOTE = 4,    // ⍞← output, left on the current line
    DM_EDITOR = 5,   // character matrix and colour classes
};

// Display the value in the right-argument register.  Modes 0, 1 and 5 leave
// the character result in the result register (mode 5 the colour classes in
// the left-argument register); modes 2 to 4 write to the session.  The right
// argument keeps its value except in modes 1 and 5, where it ends as the
// character matrix as written (before control characters are repaired).
void disparray(int mode);

// The settings a display reads (the system variables ⎕PP and ⎕PW).
struct DispSettings {
    int32_t pp;   // 1 to 34, default 10
    int32_t pw;   // 42 to 32767, default 76
};
extern DispSettings dispsettings;

// The session side: set by the session, null when absent.
using DispCharFn = void (*)(char32_t c, uint32_t attr);
struct DispHooks {
    DispCharFn sessput;     // the session's character writer; 13 ends a line
    void (*rowmode)(int32_t width);   // rows of an array of width characters follow; 0 ends them
    DispCharFn qqput;       // the quote-quad writer (keeps the prompt's line image)
    void (*qqreset)();      // blank the quote-quad line image
    int (*pollreq)();       // serve a request; 1 when a weak interrupt stops the display
    void (*dispatch)();     // dispatch waiting window messages
    void (*repaint)();      // the session repaints its current line
    void (*flush)(int err); // flush standard output (0) or standard error (1)
    void (*endoutput)();    // end of output the session window took over
    void (*intreport)();    // report a weak interrupt once ("...")
    void (*vrefget)(W* slot);              // resolve a value reference in place
    char32_t (*overstrike)(char32_t a, char32_t b);   // 0 when the pair has none
    int (*displayform)(W* slot);           // a value with a form of its own (⎕DMX): 1 when slot now holds it
    int (*derivedform)(W* slot);           // a derived record of another subsystem's (a GUI object's method):
                                           // 1 when slot now holds its form
    void (*fnsource)();                    // the function in the right register listed as one character
                                           // vector, lines ended by carriage returns, in the result register
};
extern DispHooks disphooks;

// Session-output state: 1 around a session display, +2 when it streams
// directly, +4 when the session window takes the output.
extern int32_t sessoutstate;

// Handlers of the modes (also used by the folding).
void dm_store(char32_t c, uint32_t attr);
void dm_storeattr(char32_t c, uint32_t attr);
void dm_result(int flag);
void dm_resultattr(int flag);
void dm_ctlfinish();
void dm_ctlfinishattr();
// Repair backspace, line feed, carriage return and NEL in the character
// matrix (or vector) in slot src; the result, or src's array itself, into dst.
// 1 when it rebuilt the matrix.
int dispctl(W* src, W* dst);
void dispabort(int mode);

// Session output and folding at the print width.
void dm_sessstart(int mode);
void dm_sessput(char32_t c, uint32_t attr);
void dm_sessnewline(int32_t more);
void dm_sessstore(char32_t c, uint32_t attr);
void dm_sessfold();
UW foldpoint(UW limit, int exact, UW start);
void dm_qqput(char32_t c, uint32_t attr);
void dm_qqnewline(int32_t more);
void dm_qqend();

// A session writer that gathers characters into lines and hands each complete
// line (without its end) to fn.  Install it as disphooks.sessput.
using DispLineFn = void (*)(const char32_t* text, UW n);
extern DispLineFn displinefn;
void displineput(char32_t c, uint32_t attr);
