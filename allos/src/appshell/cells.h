// Character cells of the session, editor and tracer windows: every character
// takes exactly one cell of the APL font's cell size, whatever its glyph.
// The arithmetic the painter and the fonts need, apart from any device: the
// line records the line sources give, the runs of one colour and font, the
// selected columns of a row, the rows and columns an update rectangle
// covers, the dimming of pendent and suspended lines, how a row's characters
// become text calls, and the font face, cell width and zoom rules.  The
// device side (fonts, ExtTextOutW) is winshell/wincells.
#pragma once

#include <cstdint>

#include "session/selrec.h"

// The process-wide character cell in pixels (8 × 16 until the fonts are made).
struct CellSize {
    int32_t width, height;
};
extern CellSize aplcell;

// ---- line records -----------------------------------------------------------------------
struct CellRGB {
    uint8_t r, g, b;
};
inline bool operator==(CellRGB a, CellRGB b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Attribute bits of a character.
constexpr uint8_t CA_SPECIAL = 4;   // palette entry CP_SPECIAL
constexpr uint8_t CA_BOLD = 8;
constexpr uint8_t CA_ITALIC = 16;
// Palette entries with a fixed meaning, and the class of a link.
constexpr int CP_BOX = 130, CP_SPECIAL = 150, CP_LINK = 148;
// Line flags.
constexpr uint32_t LF_DOUBLEBOX = 1u << 24;   // a second box around the first boxwidth columns
constexpr uint32_t LF_BOX = 1u << 25;         // a box in palette colour CP_BOX
constexpr uint32_t LF_FRAMELEFT = 1u << 27;   // the frame starts 2 pixels left of the text
constexpr uint32_t LF_FRAMED = 1u << 28;
constexpr uint32_t LF_PENDENT = 1u << 29;
constexpr uint32_t LF_FRAMEDALT = 1u << 30;   // framed with an alternate-pixel pen
constexpr uint32_t LF_SUSPENDED = 1u << 31;

// One screen row as a line source gives it.  classes, backclasses and attrs
// may be null (the default text colour, the background colour, no
// attributes); the palettes have 256 entries when their classes are given.
struct CellLine {
    CellRGB text, back;
    const char32_t* chars;
    int32_t length;   // characters from the first shown column
    const uint8_t* classes;
    const CellRGB* palette;
    const uint8_t* backclasses;
    const CellRGB* backpalette;
    const uint8_t* attrs;
    uint32_t flags;
    int32_t boxwidth;
};

inline uint8_t cellattr(const CellLine* l, int32_t i) { return l->attrs ? l->attrs[i] : 0; }
// The text colour of character i by its class (entry CP_SPECIAL for
// attribute bit 2); the line's default text colour without classes.
CellRGB celltextcolour(const CellLine* l, int32_t i);
// The background colour of character i likewise.
CellRGB cellbackcolour(const CellLine* l, int32_t i);
// The end of the run of equal colour and attribute byte that begins at
// column from, at most to; of the background colours when back is set.
int32_t cellrunend(const CellLine* l, int32_t from, int32_t to, bool back);
// The APL font slot of an attribute byte: 2 × bold + italic.
inline int fontslot(uint8_t attr) { return 2 * ((attr & CA_BOLD) != 0) + ((attr & CA_ITALIC) != 0); }

// A colour dimmed by the line's flags: pendent by Editor\PendDim (192),
// suspended by Editor\SuspDim (224), in 256ths; as 0x00BBGGRR.
uint32_t dimcolour(uint8_t r, uint8_t g, uint8_t b, uint32_t flags);
inline uint32_t dimcolour(CellRGB c, uint32_t flags) { return dimcolour(c.r, c.g, c.b, flags); }
// The factors are read on first use; the next use reads them again.
void celldimreset();

// ---- rows and columns -------------------------------------------------------------------
// The cells an update rectangle {left, top, right, bottom} covers, rounded
// out to whole cells.  For the session window (clip set) a column or row
// that the client area of clientw × clienth ends inside is left out: the
// window fills those part-cells itself.
struct CellSpan {
    int32_t firstcol, firstrow, cols, rows;
};
CellSpan cellspan(int32_t left, int32_t top, int32_t right, int32_t bottom, CellSize cell, bool clip,
                  int32_t clientw, int32_t clienth);

// The selected text columns [from, to) of text line `line` of length len
// under selection s (null or empty: none); false when none are.
bool selcolumns(const SelectionRecord* s, int32_t line, int32_t len, int32_t* from, int32_t* to);
// Those columns as columns of the painted row: shifted by the row's text
// offset and the margin, less the first painted column, clipped to
// [0, cols).  False when nothing is left.
bool selrowcolumns(const SelectionRecord* s, int32_t line, int32_t len, int32_t offset, int32_t margin,
                   int32_t firstcol, int32_t cols, int32_t* from, int32_t* to);

// ---- characters into text calls ---------------------------------------------------------
// Class bits of a character.
constexpr uint32_t CCL_RTL = 1;         // right-to-left: drawn alone
constexpr uint32_t CCL_BLANK = 2;       // a non-spacing mark or half a pair: a blank
constexpr uint32_t CCL_PAIR = 4;        // a complete surrogate pair
constexpr uint32_t CCL_WIDE = 8;        // the pair came from one character above U+FFFF
constexpr uint32_t CCL_CONTROL = 16;    // a control blank (a tab): a blank
// The type bits (CCL_RTL, CCL_BLANK, CCL_CONTROL) of one UTF-16 unit.  The
// window side installs the system's character types; until then a table of
// the controls, the combining marks and the right-to-left scripts.
extern uint32_t (*cellunittype)(uint16_t unit);
uint32_t cellunittype_table(uint16_t unit);
// The class bits of the character at c (left characters from it, at least
// 1), its one or two UTF-16 units in units.
uint32_t charclass(const char32_t* c, int32_t left, uint16_t units[2]);

// The text calls that draw characters first .. first + count - 1 of chars in
// cells, each at its cell (x counted in cells from the first): a run of
// plain units drawn with the cell spacing, a pair of units in one cell, a
// blank, or one right-to-left character alone.
enum CellCallKind { CELL_RUN, CELL_PAIR, CELL_BLANK, CELL_ALONE };
struct CellCall {
    CellCallKind kind;
    const uint16_t* units;
    int32_t n;       // units
    int32_t cellx;   // the first cell
};
// The most units one run call takes (the length of the spacing array).
constexpr int32_t CELLRUNMAX = 2048;
// Calls emit(ctx, call) for each, in order; the number of cells drawn.
int32_t cellcalls(const char32_t* chars, int32_t first, int32_t count, void (*emit)(void*, const CellCall&),
                  void* ctx);

// ---- the session's rows -----------------------------------------------------------------
// The session window's line source over the session's painted rows: the
// colours of its colour elements and syntax classes (the colour scheme's,
// which the window side fills) and its background.
extern CellRGB sesscellpalette[256];
extern CellRGB sesscellback;
// Screen row `row` from column first, count columns; valid until the next
// call, null without a session.
const CellLine* sessioncellline(int32_t row, int32_t first, int32_t count);
// The text row (counted from the oldest line, as selections count) that
// screen row `row` shows.
int32_t sessioncellrow(int32_t row);
// The screen columns before text position 0 of text row line: minus the
// first text position its screen row shows.
int32_t sessioncelloffset(int32_t line);

// ---- fonts ------------------------------------------------------------------------------
// The APL face: the apl_font setting when it has 1 to 31 characters, else
// "APL385 Unicode"; into face (32 units, terminated).
void aplfacename(char16_t face[32]);
// The cell width from the A + B + C widths of the codes first .. last (the
// table's length is last - first + 1): the widest among 32-127 and 160-255,
// the other codes not counted; 0 when none of those is in the table.
int32_t widestcell(const int32_t* abc, int32_t first, int32_t last);
// The font height one zoom step bigger or smaller, its magnitude never below
// 2 (a negative height, a character height, keeps its sign).
int32_t zoomheight(int32_t height, bool bigger);

// Metrics as checkmetrics tests them.
struct CellMetrics {
    int32_t height, externalleading, maxcharwidth;
};
enum MetricsCheck { METRICS_OK, METRICS_FATAL, METRICS_DEFAULTED, METRICS_FROMFONT };
// Metrics that have a zero cell side: with no font, fatal; with one, the
// font's own height and width (lfheight, lfwidth) with no leading, and
// 8 × 16 when a side is still 0.
MetricsCheck checkcellmetrics(CellMetrics* m, bool hasfont, int32_t lfheight, int32_t lfwidth);
