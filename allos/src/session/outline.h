// Control-structure matching of coloured text and the outline built from it:
// the keywords a colouring collected are resolved with the interpreter's own
// structure resolver, those of no well-formed structure take their
// mismatched classes, and in an edit window the structures become the
// outline's nodes (functions, dfns, spaces, properties, fields, control
// structures) with the fold blocks of header and comment lines.
#pragma once

#include "session/linecolour.h"

// Kind of a fold block's node.
constexpr int32_t OK_FOLD = 64;

// A new list with room for lines lines.
void ctl_start(ControlList* l, UW lines);
// Append a keyword record (and the clause end after :ElseIf, :Case, :CaseList).
void ctl_add(ControlList* l, int id, int32_t line, int32_t column, int32_t length);
// The list again from the lines' stored colours instead of tokenising.
void ctl_rebuild(ColourText* t);
// Resolve the list, mark the mismatched keywords in the lines' colours and,
// in an edit window, build t->outline.
void ctl_mark(ColourText* t);
// ctl_rebuild and ctl_mark: after a line gained or lost keywords.
void ctl_rescan(ColourText* t);
// With addclassheaders, for a space's edit: every line shown, then the lines
// 1 to memberfirst-1 and memberfirst+membercount+1 to the end hidden: the
// first line of each of the two fold blocks around the member stays shown as
// the block's head.
void outline_classheaders(ColourText* t);
