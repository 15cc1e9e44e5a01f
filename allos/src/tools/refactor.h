// The editor's Refactor commands without their windows: the member templates
// that Add text as Field, Property and Method insert, the rule that enables
// the commands, and Refactor as Method's analysis of a selection (the names
// it uses and their roles, the new method's header, the call that replaces
// the selection, the renaming of the preview by the dialog's name table).
// The dialog, its grid and its trace window call these.
#pragma once

#include <cstdint>

#include "classes/oo_outline.h"
#include "memory/memory.h"

// ---- commands and their enabling ---------------------------------------------------------
constexpr int32_t RF_ADDFIELD = 61601, RF_ADDPROPERTY = 61602, RF_ADDMETHOD = 61603, RF_MOVETOCLASS = 61604;

// The commands enabled with the cursor on line of a text whose outline is
// items and whose edit type is edittype: bit (id - RF_ADDFIELD) for each.
// Field and Property in a class, Method in a class or a namespace, the
// class selector always.
uint32_t refactor_enabled(const OutlineItem* items, int32_t line, uint32_t edittype);
// The same for the cursor's line of the editor or tracer with window hwnd
// (nothing enabled without one).
uint32_t refactor_enabledhwnd(W hwnd);

// ---- member templates ----------------------------------------------------------------------
// The lines of a new member of kind (50 class, 56 property, 60 field, 61
// function, RF_CONSTRUCTOR) named by the n characters at name, ending with
// an empty line, as the editor's pending insertion (the right-argument
// register, released first); the number of lines the cursor goes down from
// the first inserted line.
constexpr int32_t RF_CONSTRUCTOR = 255;
int32_t refactor_template(int32_t kind, const char32_t* name, UW n);

// Add text as Field, Property or Method (command) for the current object
// named by the n characters at name, in the script of the editor window
// with index: the template inserted where the outline places a member of
// its kind, the cursor put on the template's cursor line.  The registers
// of any running code are kept.
void refactor_addmember(int32_t index, int32_t command, const char32_t* name, UW n);

// ---- the roles of a name -----------------------------------------------------------------
constexpr int32_t RR_LOCAL = 1, RR_GLOBAL = 2, RR_RESULT = 4, RR_LEFT = 8, RR_RIGHT = 16, RR_FNNAME = 32;
// The role's text: "Unknown" for none, else that of its lowest bit.
const char16_t* refactor_roletext(int32_t role);
// The role combo offers the first RR_CHOICES texts (all but "Function Name").
constexpr int32_t RR_CHOICES = 6;

// ---- Refactor as Method's analysis -------------------------------------------------------
// A name the selection uses: where it first occurs (line 1-based in the
// state's text) and its role.
struct RefactorEntry {
    int64_t line, offset, length;
    int32_t role, spare;
};
constexpr UW RF_ENTRYWORDS = sizeof(RefactorEntry) / sizeof(int32_t);
// The name list's first room; it grows when a selection uses more names.
constexpr UW RF_NAMEROOM = 128;

// The workspace arrays of one run of the dialog, each in a protected local.
enum RefactorSlot : int {
    RS_NAMES,     // int32 vector of entries (RF_ENTRYWORDS words each)
    RS_TEXT,      // the lines analysed: the selection, then the method text
    RS_METHOD,    // the preview's lines
    RS_RENAMED,   // the lines the last renaming made
    RS_TABLE,     // the grid's Values: old name, new name, role text per row
    RS_CALL,      // the text that replaces the selection (2-byte characters)
    RS_SLOTS
};
struct RefactorState {
    ProtectedLocal slot[RS_SLOTS];
    W scanline;           // the line being scanned, 1-based
    int32_t count;        // entries in the name list
    int32_t stmtstart;    // offset of the last ⋄ on the line, -1 before one
    int32_t role;         // the role names found from now on get
};

// A fresh state whose text is the lines of selection (a nested vector of
// character vectors of any width, turned into 4-byte characters); its
// locals are pushed, to be dropped by refactor_end (or an error's cut-back).
void refactor_begin(RefactorState* s, W selection);
void refactor_end(RefactorState* s);

// The name scan of the state's text: pass 1 from line 1, pass 2 (the method
// text) from line 2 and then the function name of its header line.
void refactor_scan(RefactorState* s, int pass);
// Entry i (below s->count).
RefactorEntry refactor_entry(const RefactorState* s, int32_t i);

// The header of a new method (function name get_ and the results), a
// refreshed header (the function name the header gives) and the call; the
// header has the locals and parenthesises several names.  A new 4-byte
// character vector.
enum RefactorForm { RH_NEW, RH_REFRESH, RH_CALL };
W refactor_header(const RefactorState* s, RefactorForm form);

// Ready for the dialog: both scans, the method text (new header, then the
// selection) as text and preview, the name table (new name = old name) and
// the call.
void refactor_prepare(RefactorState* s);
// The n lines of the nested vector in slot renamed through the name table
// into RS_RENAMED.
void refactor_rename(RefactorState* s, W* slot);
// A new name was committed into the table: the whole preview renamed again
// from the text, then the header refreshed.
void refactor_edited(RefactorState* s);
// The role combo of row chose item index: index 1 or more gives the entry
// role 1 << (index - 1), and refreshes the header; "Unknown" (0) changes nothing.
void refactor_setrole(RefactorState* s, int32_t row, int32_t index);
// The refreshed header renamed as the preview's first line, the call rewritten.
void refactor_refresh(RefactorState* s);
// The preview as the lines to insert into the script: ∇ before its first
// line, then a line ∇ and an empty line.  A new nested vector.
W refactor_methodlines(const RefactorState* s);

// ---- Refactor as Method in the editor ------------------------------------------------------
// Refactor as Method on the selection of the editor window with index: a
// fresh state of the selected lines, prepared, run by dialog (false for
// Cancel, the script left alone); on OK, as one undo group, the selection
// replaced by the call text and the method inserted where the outline
// places a function inside a namespace.  Nothing for an empty selection.
// The state is ended on every way out; true when the script changed.
bool refactor_run(int32_t index, bool (*dialog)(RefactorState* s, void* data), void* data);

// ---- the dialog's layout ------------------------------------------------------------------
// Places of the dialog's children in a client area of width × height
// pixels: margins of 10, the buttons' size and the call field's height
// through scale (the display factor).
struct RefactorBox {
    int32_t left, top, right, bottom;
};
struct RefactorLayout {
    RefactorBox cancel, ok, preview, call, grid;
};
RefactorLayout refactor_layout(int32_t width, int32_t height, int32_t (*scale)(int32_t));
// The grid's column width: a third of its client width.
inline int32_t refactor_columnwidth(int32_t client) { return client / 3; }
