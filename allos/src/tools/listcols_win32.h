// A report list's column layout kept in the settings: its order and widths
// as binary values <name>\ColumnsOrder and <name>\ColumnsWidths.
#pragma once

#include <windows.h>

void savecolumns(HWND list, const char16_t* name);
// The layout read back; the stored column count is taken as it is.
void loadcolumns(HWND list, const char16_t* name);
