// A Grid cell's value carried into and out of its editor object: through
// the editor's properties that InputProperties names for its cell type,
// else through the default value of an ActiveX or .NET control; the image
// of a self-painted control drawn with another cell's value; and the value
// and rectangle a hosted control takes when it is placed over a cell.
// Cells are real indices, column first.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"

// Property name (a character vector in a relocated word) of editor e takes
// the value in the relocated word value, set as an assignment to the name
// in e's namespace sets it; a name that is no property of e is left alone.
void grid_seteditorprop(int32_t e, W* name, W* value);
// Property name of editor e read in e's namespace: a new reference.  VALUE
// ERROR when the name is no property of e or the property has no value.
W grid_geteditorprop(int32_t e, W* name);

// Real cell (c, r)'s editor takes the value in the relocated word value
// (none: nothing changes).  With an InputProperties item for the cell's
// type: one name gets the whole value, a list of names the value's items in
// order (names beyond its items are left alone).  Without: an ActiveX
// control or a .NET editor gets it as its default value; others nothing.  1.
int grid_seteditorvalue(int32_t n, int64_t c, int64_t r, W* value);
// The reverse into *out (a relocated word, empty): one name's value, or the
// list's values as a vector, simple when they all are scalars (VALUE ERROR
// when one has none); without an item the ActiveX or .NET control's default
// value; nothing (0) for other editors and for none.
void grid_geteditorvalue(int32_t n, int64_t c, int64_t r, W* out);

// Editor e (an ActiveX control) draws itself into device context dc at
// rectangle rect holding real cell (c, r)'s value, and gets its own value
// back after.  An error of a property or of the control only leaves the
// image undrawn (this runs while painting).  1.
int grid_painteditorimage(int32_t n, int32_t e, int64_t c, int64_t r, void* dc, const PixRect* rect);

// The placing of editor e over real cell (c, r) of grid n, when it is an
// ActiveX control or a .NET editor: the cell's value is handed to it; when
// it is a child of the grid and the ActiveX host holds it (an OCXControl or
// NetControl), the host gets rect as its position, with the mouse-tracking
// counter raised around the call and every hosted control told of UserMode
// after the raise and after the fall (also when the host signals an error,
// which then goes on).  Whether the host placed it (else the caller moves
// the window).
bool grid_placehosted(int32_t n, int32_t e, int64_t c, int64_t r, const PixRect* rect, bool child);
