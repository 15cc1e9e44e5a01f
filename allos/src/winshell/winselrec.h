// The window side of text selections: a window's selection chain under
// property key 26, and the repainting that selecting asks for.
#pragma once

// Fill the selection records' window table; the conversions between screen
// cells and text positions and the cell size come with the development
// windows that show selections.
void winselrec_install();
