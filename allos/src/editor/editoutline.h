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
