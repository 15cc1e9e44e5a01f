// The name a value tip is asked for: the name token at a character cell of
// the session or of an editor or tracer window, with its name class where
// the window's names are.  Windows are native handles of the text windows.
#pragma once

#include <cstdint>

// The name at window cell (col, row), counted from the window's top-left
// cell: its text (0-ended, at most cap - 1 units) in out, its name class (0
// for none) in *nameclass.  false for no name there, one too long for out,
// no development window, or an APL error while looking.
bool tipname_at(void* window, int32_t col, int32_t row, char16_t* out, int32_t cap, int32_t* nameclass);
