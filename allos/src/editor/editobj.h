// The edit object of an editor or tracer window: its line records, its
// cursor and scroll state, the name it edits and its edit type; turning a
// value into lines of the right type and the lines back into a value.
//
// Every routine takes an edit reference: the address of a slot (a protected
// local or register) that holds a counted reference to the EditObject.  The
// record moves when the heap is compacted, so it is read again through the
// slot after every allocation.
#pragma once

#include <cstdint>

#include "memory/memory.h"
#include "memory/pocket.h"
#include "state/aplerror.h"

// ---- records ---------------------------------------------------------------------
constexpr uint32_t KW_EDITOBJ = 0x5C05;    // kind 5, class 5, subkind 192
constexpr uint32_t KW_EDITLINE = 0x5005;   // kind 5, class 5, subkind 0
constexpr W EDITOBJ_WORDS = 51, EDITLINE_WORDS = 11;

// Root slot of the line buffer: the one checked-out line text, or a vector
// of line records in transit while lines move.
constexpr int SE_LINEBUF = 23;
inline W& linebuf() { return stateentry(SE_LINEBUF); }

// Drop the reference a word of a record or root slot holds and clear it.
void edit_release(W* slot);

// The left, right and result registers of the running code (a ⎕ED may wait
// inside a function) set aside in three pushed locals while the editor uses
// the registers, and put back: what the editor left there is released.
void edit_regsaside(ProtectedLocal* saved);
void edit_regsback(ProtectedLocal* saved);

// The caller's current namespace and instance (and, with regs, its
// registers) held while the editor works elsewhere, and made current again
// on every way out, an error included.  edit_spaceback drops the locals and
// any pushed after them.
struct SpaceHold {
    ErrorCleanup clean;
    ProtectedLocal ns, inst, regs[3];
    bool withregs;
};
void edit_holdspace(SpaceHold* h, bool withregs);
void edit_spaceback(SpaceHold* h);

// One word per field; the eight references follow their count word.
struct EditObject {
    W hdr[3];
    W lines;        // nested vector of EditLine records, never empty
    W nrefs;        // 8
    W redo, undo;   // newest records of the two stacks, or 0
    W name;         // symbol node of the edited name
    W space, instance, outline, spare, script;
    W edittype;     // one EditType bit
    W window;       // native window handle, 0 before the window exists
    W redraw;       // raised by changes, cleared by the redraw
    W topline, leftcol;
    W linecount, widest;   // widest 0: not known
    W curline, curcol;
    W tagsize, taganchor, tagging;
    W reqrows, reqcols, rows, cols;
    W modified;     // or-ed with 1 by editing, cleared by a fix
    W changed;      // changed since fixed
    W repaint;
    W homeline, homecol;
    W bufline;      // the line checked out into the line buffer, -1 for none
    W tracerline;
    W readonly;     // ER_* bits
    W extraline;    // an empty line was appended for typing
    W resizelock, edwait, memberfirst, membercount;
    W lnwidth;      // width of the line-number gutter columns
    W colouring;
    // Two fields where there was one shared word: a mark set in the window
    // must not lift a refusal to edit the name.
    W nameedit;     // NE_* mode from the open flags
    W markschanged; // a line mark changed since the marks were written
    W linesep;      // 1 line feed, 0 the mapping's newline
    W forcefix, openflags;
    W pad[2];
};
static_assert(sizeof(EditObject) == EDITOBJ_WORDS * sizeof(W));

struct EditLine {
    W hdr[3];
    W text;         // 4-byte character vector
    W nrefs;        // 4
    W colours, cache, reasons, matches;
    uint8_t fold;   // collapsed outline blocks that hide the line
    uint8_t depth;  // outline depth given to lines inserted below
    uint8_t pad[6];
    W flags;        // line marks and colouring bits
};
static_assert(sizeof(EditLine) == EDITLINE_WORDS * sizeof(W));

inline EditObject* eo(W* ref) { return reinterpret_cast<EditObject*>(*ref); }
// Whether a reference holds an edit object (a session's text record does not).
inline bool editobj_is(W v) { return isref(v) && ptag(P(v)) == KW_EDITOBJ; }
inline EditLine* lineat(W* lines, UW i) { return reinterpret_cast<EditLine*>(static_cast<W*>(pdata(lines))[i]); }
inline EditLine* eline(W* ref, W i) { return lineat(P(eo(ref)->lines), UW(i)); }

// Read-only bits.
constexpr W ER_DISPLAY = 1, ER_MADE = 2, ER_ASKED = 4, ER_NOCLOSE = 8;
// Name-editing modes.
constexpr W NE_DEFAULT = 0, NE_ALLOW = 1, NE_DISALLOW = 2;

// ---- edit types -----------------------------------------------------------------------
enum EditTypeBit : uint32_t {
    EDT_UNKNOWN = 0, EDT_FUNCTION = 1, EDT_CHARARRAY = 2, EDT_NUMARRAY = 4, EDT_MIXEDARRAY = 8,
    EDT_NESTEDARRAY = 16, EDT_OR = 32, EDT_NATIVEFILE = 64, EDT_CHARVECTOR = 128, EDT_NAMESPACE = 256,
    EDT_CLASS = 512, EDT_INTERFACE = 1024, EDT_SESSION = 2048, EDT_SIGNATURE = 4096, EDT_SOURCEFILE = 8192,
    EDT_MULTIPLE = 16384,
};
constexpr uint32_t EDT_SCRIPTS = 0x700, EDT_COLOURED = 0x4f01, EDT_OUTLINED = 0x4700;

struct EditTypeRow {
    const char16_t* name;
    char32_t glyph;     // 0 for none
    char32_t letter;    // by which ⎕ED and )ED ask for the type, 0 when none
    uint32_t columns;   // gutter columns shown, from the settings at start
};
constexpr int EDITTYPES = 16;
// 16 rows and an all-zero end row; row r has the value 2 to the power r-1, row 0 none.
extern EditTypeRow edittypes[EDITTYPES + 1];
// The row of an edit type's value (0 for Unknown and for a value of no row).
int edittype_row(uint32_t value);
// The value of row r (0 for row 0).
inline uint32_t edittype_value(int row) { return row ? uint32_t(1) << (row - 1) : 0; }

// ---- the window side ---------------------------------------------------------------------
// What the edit object asks of the window manager; null entries do nothing
// (no window: a headless engine and the console interpreter).
struct EditHooks {
    void (*post)(W* ref, uint32_t msg, W wparam);   // post a message to the object's window
    void (*message)(const char32_t* text);         // a message box with OK
    void (*invalidate)(W* ref);                    // redraw the window's text area
    void (*dropmark)(W* ref);                      // end the window's block mark
    void (*deletetag)(W* ref);                     // delete the tagged block (DK)
};
extern EditHooks edithooks;
constexpr uint32_t WM_EDITSTATUS = 2231;           // refresh the status-bar parts of the word
inline void edit_invalidate(W* ref) { if (edithooks.invalidate) edithooks.invalidate(ref); }
// The kind of the window that holds the edit object in the window table
// (0 session, 1 tracer, 2 editor); 2 for an object of no window there.
int edit_kind(W* ref);

// ---- making and loading ---------------------------------------------------------------------
// A new EditObject of edit type type holding one empty line, count 1.
W* editobj_new(uint32_t type);
// A new EditLine whose text is the pocket held in slot (one more reference).
W* editline_new(W* textslot);
// The nested vector of one new line with an empty text.
W* editlines_empty();

// Classify the value in the right-argument register, set the edit type and
// read-only state and load its lines.  nameclass 2: the name is a variable,
// so a function is shown as its display form (type OR).
void jedit_settext(W* ref, uint32_t nameclass);
// Replace the lines by the value in the result register (emptied): a nested
// vector of lines, a character matrix's rows, a scalar or vector as one line.
void editref_reload(W* ref);
// The text of a name that has no value, with the cursor on line: a
// Function's one line is the name, a script's the skeleton of the space,
// anything else one empty line.  0 when the text is one line, else 1.
int jedit_newtext(W* ref, W line);
// A 4-byte character vector of the edited name (empty without one).
W* jedit_nametext(W* ref);
// The name the text defines, as a 4-byte character vector in the result
// register: true; false (result register empty) when it defines none.
bool jedit_textname(W* ref);
// Make the object's namespace current (its parent for a name whose value is
// a space reference of subtype 0x1d0) with the object's instance, as fixing,
// colouring and the caption want it.
void jedit_enterspace(W* ref);
// The window's caption as a 4-byte character vector: the full name of the
// object's namespace without its "#." and a "." behind it, then the name
// the text defines (a Function's or script's) or the edited name, or
// "[Untitled]"; at most 2048 characters, and when shorter than 245 the
// caption of a thread other than 0 in brackets.
constexpr UW CAPTION_MAX = 2048, CAPTION_THREADBELOW = 245;
W* jedit_caption(W* ref);
// A nested vector of the line texts (the line buffer for the checked-out
// line); with copy, a text carrying the keep-type mark is copied without it.
// The text always has a line, so the vector is never empty.
W* jedit_fixlines(W* ref, int copy);

// Fold depths as an int8 vector and line flags as an int32 vector, and back
// (as many lines as both have).
W* jedit_savefolds(W* ref);
void jedit_restorefolds(W* ref, W* depths);
W* jedit_saveflags(W* ref);
void jedit_restoreflags(W* ref, W* flags);

// Changed-since-fixed becomes changed and bits are or-ed into modified; the
// first change of a window that held none refreshes its status (one post).
void jedit_markmodified(W* ref, W changed, W bits);
// A line mark changed (1) or the marks were written into the function (0).
inline void jedit_markschanged(W* ref, W v) { eo(ref)->markschanged = v; }

// Width of the line-number gutter for a text of count lines.
W jedit_lnwidth(W count);
