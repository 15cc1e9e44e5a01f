// The text a Grid cell shows, made from plain arguments: the cell's value,
// its CellSet element, its editor's FieldType and Decimals and the Grid's
// FormatString; and the headless half of drawing it: the DrawText format,
// the rectangle after the margins, OverflowChar, the ellipsis and the
// AlignChar offsets, with widths measured through a hook so that the
// arithmetic runs without a device context.  Texts are UTF-16 in buffers that
// hold until the next cell text is made; only the interpreter thread calls these.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// ---- the text of a cell -------------------------------------------------------------------------

// The flag word beside a cell text.
enum : uint32_t {
    CT_MULTILINE = 1,   // the display form has several rows
    CT_NUMERIC = 2,     // the value is a simple numeric array
    CT_COMPLEX = 4,     // the value shown is complex
};

// The editor field type of a cell whose editor is a DateTimePicker.
constexpr int32_t CT_DATEPICKER = 10;

// What a cell's text is made from besides its value.
struct CellTextSource {
    int32_t shown;         // the cell's CellSet element: 0 shows no text
    int32_t fieldtype;     // the editor's FieldType (0 without an editor), CT_DATEPICKER
    int32_t decimals;      // the editor's Decimals
    int32_t typeindex;     // the cell's 1-based cell-type index
    W gridformat;          // the Grid's FormatString (0 for none)
    W editorformat;        // the editor's own FormatString (0 for none)
    int32_t edit;          // 1: the text for the current cell's editor, which never uses the FormatString
};

struct CellText {
    const char16_t* text;  // 0-ended; valid until the next cell text
    UW length;             // in UTF-16 units
    uint32_t flags;        // CT_ bits
};

// The FormatString that applies to a cell: the Grid's when it is one text,
// its item at the cell-type index (1-based, clamped to the first and last)
// when it is a nested vector, the editor's own when the Grid has none; 0 for
// none or an empty one.  Borrowed.
W grid_cellfmtstring(W gridformat, int32_t typeindex, W editorformat);

// The text of the cell whose value the slot holds (nothing there: a cell
// outside Values); the slot is one that compaction relocates, the formats
// are borrowed and need only hold at the call.  A nested value is mixed first and a complex one squeezed;
// the slot is left holding that form for the caller, who releases it.  A
// number shows "-", not the high minus, in plain display; a numeric value
// under the Grid's FormatString shows its first element by that format.
// Nothing that fails to mix or format is an error: the text stays empty.
// The DateTimePicker's own date text is the window's: here it is empty.
CellText grid_celltext(W* slot, const CellTextSource* s);

// The growable buffer for texts beyond the fixed one: at least bytes, kept
// between calls; 0 releases it and gives null, as does a failed allocation.
char16_t* grid_textbuf(UW bytes);

// ---- placing the text in its cell ----------------------------------------------------------------

// Pixel rectangle, right and bottom exclusive.
struct CellRect {
    int32_t left, top, right, bottom;
};

// The DrawText format bits the Grid uses (the values DrawText takes).
enum : uint32_t {
    CDT_LEFT = 0, CDT_CENTER = 1, CDT_RIGHT = 2, CDT_VCENTER = 4, CDT_SINGLELINE = 0x20,
    CDT_NOPREFIX = 0x800, CDT_END_ELLIPSIS = 0x8000,
};

// Width in pixels of len units of text in the cell's font.
using TextWidthFn = int32_t (*)(void* ctx, const char16_t* text, UW len);
struct TextMeasure {
    TextWidthFn width;
    void* ctx;
};

// The rectangle a cell's painters get, from its left and top edges, width
// and height (the grid lines included) and the widths of its column's and
// row's lines: the cell's rectangle less its lines; false when the cell has
// no room to paint (a width-0 column, a hidden row).
bool grid_paintrect(CellRect* r, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colline,
                    int32_t rowline);

// The alignment of a cell (CDT_LEFT, CDT_CENTER, CDT_RIGHT): without an
// editor right for a number and left otherwise; with one its Justify code
// (2 Right, 3 or 4 Centre) decides, left for any other.
uint32_t grid_cellalign(bool haseditor, int32_t justify, bool numeric);

// The margins of a cell text moved into r and its DrawText format: one line
// centred vertically unless the text has several lines.
uint32_t grid_celltextformat(CellRect* r, uint32_t align, bool multiline);

// Where the AlignChar stands in a text: its first place; without one, just
// after the last decimal digit (1 when no character after the first is a digit).
UW grid_alignpos(const char16_t* text, UW len, char16_t alignchar);

// The part of a text AlignChar widths measure: before its align position, or
// after the character there (0 when the position is the text's end).
int32_t grid_alignpart(const char16_t* text, UW len, char16_t alignchar, bool before, const TextMeasure* m);

// What the drawing of a cell text takes besides the text.
struct CellTextStyle {
    char16_t overflowchar;   // 0 none
    char16_t alignchar;      // 0 none
    char16_t decimalsep;     // the locale's decimal separator, kept by the overflow fill
    int32_t rowheight;       // the Grid's default row height
};

// The last step before DrawText: r and the format adjusted, and a numeric
// text that does not fit overwritten with the OverflowChar (len units,
// writable).  alignwidth is the column's AlignChar width (negative: none),
// before whether the column is left-aligned.  The final format.
uint32_t grid_placecelltext(CellRect* r, char16_t* text, UW len, uint32_t format, bool numeric, int32_t alignwidth,
                            bool before, const CellTextStyle* st, const TextMeasure* m);

// The AlignChar width of a column: the widest part (grid_alignpart) over
// its rows' texts that are not empty, -1 when all are or there is no
// AlignChar.  text(ctx, row, &len) gives the cell text of a row.  The
// column's cache entry answers when positive and takes what was measured.
using RowTextFn = const char16_t* (*)(void* ctx, UW row, UW* len);
int32_t grid_alignwidth(int32_t* cache, UW rows, RowTextFn text, void* ctx, char16_t alignchar, bool before,
                        const TextMeasure* m);
