// The outline of an editor's text: the blocks (spaces, functions,
// properties, control structures, runs of header and comment lines) and
// one-line members that the colouring engine finds in the lines, kept in
// the edit object and read through one accessor; folding, matching, the
// function around a line, going to a member's definition and the text of
// a new member work on it.
//
// The edit object's outline slot holds the nodes as an int32 vector (a
// build serial, the node count, then the fields of each node); it is
// released whenever the text is rebuilt (redraw level 4) or its colours
// are dropped, and made again from the lines the next time it is asked for.
#pragma once

#include <cstdint>

#include "classes/oo_outline.h"
#include "editor/editcursor.h"
#include "memory/pocket.h"

// The one accessor: the outline items of the text, in text order of their
// first lines and linked by next, names pointing into a copy; null when the
// text has none.  Only a Function or script text that is not coloured as
// JSON or XML has an outline.  The items stay valid until the next call.
const OutlineItem* jedit_outlineitems(W* ref);
// The redraw step after a command: at level 4 the outline goes, to be made
// again from the changed text.
void jedit_recolour(W* ref, W level);

// The editor's blocks for folding and matching: the block of more than one
// line that starts on line; the item whose opening or closing keyword lies
// at (line, col).  The answer stays valid until the next call.
const EditOutline* jedit_outlineat(W* ref, W line);
const EditOutline* jedit_blockstart(W* ref, W line, W col);
const EditOutline* jedit_blockend(W* ref, W line, W col);
// The innermost function definition (∇ ... ∇) of a script whose lines hold line.
bool jedit_functionat(W* ref, W line, W* first, W* last);
// The number of line within the innermost function or dfn block of a
// script around it (0 its first line), as the function line-number column
// shows it; -1 outside every block, for a text that is no script and for
// the first line of a collapsed block.
W jedit_fnline(W* ref, W line);

// ---- the window-level entries ------------------------------------------------------------
// The outline items of the editor or tracer with window hwnd (null for none).
const OutlineItem* jedit_outline(W hwnd);
// fn(item, data) for each item whose first line no collapsed block hides,
// until an answer is not 0: that answer, else 0.
using OutlineWalker = int (*)(const OutlineItem* item, void* data);
int jedit_walkoutline(W hwnd, OutlineWalker fn, void* data);
// The innermost item the walk finds around the window's top line; null for none.
const OutlineItem* jedit_nodeatcursor(W hwnd);
// With all: every line shown, and when open is 0 every block's body then
// collapsed once.  Otherwise the block given (or the one starting on the
// current line) is opened when open is set and it is collapsed.
void jedit_fold(W* ref, const EditOutline* node, int32_t open, int32_t all);
void jedit_foldhwnd(W hwnd, const EditOutline* node, int32_t open, int32_t all);

// What the member entries ask of the refactoring tools; null entries do nothing.
struct EditOutlineService {
    // The lines of a new member of kind (50 class, 56 property, 61 function)
    // named by the n characters at name, left in the right-argument register.
    void (*membertext)(int32_t kind, const char32_t* name, UW n);
};
extern EditOutlineService editoutlinesvc;
// A new member of kind named name in the script of window index, inserted
// before the first member of that kind directly inside the innermost block
// of kind flag around line (a negative line: the current one), or at line
// itself (at least 1) when there is none: the lines of the right-argument
// register, each a whole line, or, when it is empty, those
// the tools make for kind and name (released again after).
void jedit_gotoline(int32_t index, W line, const char32_t* name, UW n, int32_t kind, int32_t flag);
// The cursor to the first line of the member of window hwnd that the
// qualified name denotes, plus offset (at most the last line), as one undo
// step when the window has undo records.  A name the script lacks gets a
// new function (the part after the last full stop, when the part before
// denotes a member: inside it), and a tracer becomes an editor.
void jedit_gotodefinition(W hwnd, const char32_t* name, UW n, W offset);
// jedit_gotodefinition for window index and the name that value (a
// character vector or scalar of fewer than 1024 characters) gives, inside
// the window's namespace: false, doing nothing, when value is no such text
// or not a qualified name.
bool jedit_gotodefvalue(int32_t index, W offset, W value);
// The declaration proposed for a new member of kind (253 any space, -1 any
// kind): the kind word numbered by the members of that kind the outline
// holds ("r←Method2 args") in out (room for 256 characters and a 0, empty
// for a kind without one); the range of the name: its start in the low 16
// bits, start + length of the kind word + 1 in the high 16.
constexpr UW MEMBERTEXT_MAX = 255;
int32_t jedit_newmembertext(W hwnd, int32_t kind, char16_t* out);
