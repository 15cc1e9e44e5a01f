// The outline tree pane of an editor's form: one item for each named member
// of the text's outline (spaces, functions, properties, fields), nested as
// the members are, each standing for the member's first line.
#pragma once

#include <windows.h>

#include "memory/pocket.h"

// Fill the tree pane of the form that holds text from the outline of the
// edit object; nothing when the form has no pane or the members are the
// ones it shows already.
void edittree_fill(W* ref, HWND text);
