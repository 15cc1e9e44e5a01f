// The cell editors of a Grid: the GUI object (Edit, Combo, Button ...) that
// edits a cell, taken from Input by the cell's CellTypes entry; which Grid an
// editor belongs to; what the cell painters need of a cell's editor; and the
// setters of Input, CellTypes, FormatString and InputProperties.  The
// window work these call for (hiding and placing the editor, repainting,
// the grid's shared edit window) goes through grideditsvc, whose empty
// entries do nothing.  Cells are real indices, column first.
#pragma once

#include <cstdint>

#include "grid/celltext.h"
#include "memory/pocket.h"

// The flag-word bit of an Edit or Label editor (a bit those classes leave
// free) that says the editor holds the grid's own formatted text of its
// cell, not the user's typing.
constexpr uint32_t GF_GRIDTEXT = 0x80;

// What the window side does for the cell editors.
struct GridEditorServices {
    // Show (command non-zero) or hide the current cell's editor: whether it
    // or the grid held the focus.
    int (*showcurrent)(int32_t n, int command);
    // Invalidate the cells (with erase) and the title strips of flags (1
    // column titles, 2 row titles, 4 the corner; 8 the AlignChar widths
    // dropped), then place the editor again.
    void (*redraw)(int32_t n, int flags, bool erase);
    // Place the current cell's editor over its cell: whether it is visible.
    bool (*place)(int32_t n, bool update, int focus, bool refresh);
    // Grid n is to have its shared edit window (right-justified or not) when
    // it has none yet.
    void (*needwindow)(int32_t n, bool right);
};
extern GridEditorServices grideditsvc;

// Object e when its class is one that edits cells (Button, Edit, Label,
// Combo, TrackBar, Spinner, OCXControl, ColorButton, DateTimePicker,
// ComboEx, NetClient, NetControl), else 0.
int32_t grid_iseditorclass(int32_t e);
// The object an item of Input names: a reference, a name kept with its
// object, or an object number; 0 for none.
int32_t grid_inputobject(W item);
// The editor of real cell (c, r): Input's object (one for all), or its item
// at the cell-type index (item 0 past the end; an integer vector's element,
// 0 past the end, taken without the class check); 0 outside Values, without
// Input or for an object of another class.  An editor that is no child of
// the grid makes the grid's shared edit window wanted.
int32_t grid_celltype(int32_t n, int64_t c, int64_t r);
// The ShowInput of real cell (c, r)'s cell type (0 when none).
int32_t grid_showinput(int32_t n, int64_t c, int64_t r);
// Editor e marked as holding the grid's own text (an Edit or Label; nothing for others).
void grid_markgridtext(int32_t e);
// Editor e when it takes input: Active, not a Label, and not a Button or
// Edit that is ReadOnly; else 0.
int32_t grid_editoractive(int32_t e);
// Whether real cell (c, r) has an editor that takes input.
bool grid_celltakesinput(int32_t n, int64_t c, int64_t r);
// The editor of the current cell.
int32_t grid_currenttype(int32_t n);
// Editor e's FieldType (0 for an object without a typed field).
int32_t grid_fieldtype(int32_t e);
// Whether object e's parent is grid n.
bool grid_ischild(int32_t n, int32_t e);
// A one-element numeric value as an integer (a float or decimal one only
// when it is whole), else 0: a check state, thumb position or spinner value.
int32_t grid_editorstate(W* v);
// The editor of real cell (c, r) and, in *cls (when given), its class: as it
// is for an Edit or Label, for other classes only when the editor is a
// child of the grid and the cell shows its input; else 0.
int32_t grid_celleditor(int32_t n, int64_t c, int64_t r, int* cls);
// The Grid object e belongs to: a Grid itself; for an editor its parent when
// that is a Grid, else the first Grid whose current cell it edits; 0 for
// any other object.
int32_t grid_owner(int32_t e);
// Grid g when its current cell's editor is e, else 0.
int32_t grid_iscurrenteditor(int32_t g, int32_t e);
// Whether real cell (c, r)'s editor (an Edit or Label) shows the cell's
// FormatString form: a FormatString applies and the editor holds the grid's text.
bool grid_fmtineditor(int32_t n, int64_t c, int64_t r);
// The text real cell (c, r) shows in editor e (its value held in the
// relocated word slot for the caller to release): by e's field type and
// Decimals, the FormatString form only when the editor holds the grid's text.
CellText grid_editortext(int32_t n, int32_t e, int64_t c, int64_t r, W* slot);
// What real cell (c, r)'s text is made from when editor e (0 none) edits
// it: e's field type (a DateTimePicker's CT_DATEPICKER) and Decimals, the
// grid's FormatString and e's own; edit for the text the editor shows.
CellTextSource grid_textsource(int32_t n, int32_t e, int64_t c, int64_t r, bool edit);

// Whether editors of class cls draw an image of themselves in the cells
// they edit (shown with ShowInput): Button, Combo, TrackBar, Spinner,
// OCXControl, ColorButton, DateTimePicker, ComboEx and NetControl.
bool grid_selfpainted(int cls);
// The text colour and font of real cell (c, r): its cell type's FCol
// colour into the four-byte colour cell (false for none: the window's text
// colour), and in *font the Font object CellFonts gives the type (0: the
// grid's own).
bool grid_celltextcolor(int32_t n, int64_t c, int64_t r, uint8_t* cell, int32_t* font);
// The left edge of a TrackBar image's thumb, thumb pixels wide, for value
// between the limits lo and hi (either way round; a value outside them
// stands at the nearer end) on the track from left to right.
int32_t grid_thumbleft(int32_t value, int32_t lo, int32_t hi, int32_t left, int32_t right, int32_t thumb);
// The Font object CellFonts gives a cell type (one for all, or by type with
// item 0 past the end), 0 for the grid's own font; the current cell's.
int32_t grid_typefont(int32_t n, int32_t type);
int32_t grid_currentfont(int32_t n);

// Real cell (c, r)'s value read as one colour, the colour of a ColorButton
// editor: an RGB triple, or a system colour's negative index, into the
// four-byte colour cell; false for any other value.
bool grid_cellcolour(int32_t n, int64_t c, int64_t r, uint8_t* cell);
// The same of a value a (null: none).
bool grid_valuecolour(W* a, uint8_t* cell);

// What the cell painters take of a cell's editor.
struct CellEditorInfo {
    int32_t editor;        // 0 none
    int32_t cls;           // as grid_celleditor reports it
    int32_t active;        // the editor's Active (1 without an editor)
    int32_t style;         // its Style code
    int32_t state;         // a check state (0 or 1), thumb or spinner value
    int32_t picture;       // a Button's Bitmap, Icon or Metafile for its state, 0 none
    int32_t picturestyle;  // a Button's two Picture style bits (0-3)
    const char16_t* caption;   // a check box's or radio button's caption, or null
    UW captionlen;
};
// Fill info for real cell (c, r), whose value v holds (null: none): its class.
int grid_editorinfo(int32_t n, int64_t c, int64_t r, CellEditorInfo* info, W* v);
// The caption buffer answers for no Button yet: at the start of each painting pass.
void grid_resetcaption();

// ---- setters ----------------------------------------------------------------------------------
// Each takes the checked value in the relocated word value (null or 0: none).
// CellTypes: the editor hidden, the value kept, the cells redrawn with the
// AlignChar widths dropped and the editor placed again (with the focus when it had it).
void grid_setcelltypes(int32_t n, W* value);
// FormatString (an empty one removes it): the cells redrawn, AlignChar widths dropped.
void grid_setformatstring(int32_t n, W* value);
// InputProperties: kept.
void grid_setinputprops(int32_t n, W* value);
// Input: the editor hidden, the value kept, a new Edit or Label editor of the
// current cell marked as holding the grid's text, the editor placed again
// and the whole grid redrawn.
void grid_setinput(int32_t n, W* value);
