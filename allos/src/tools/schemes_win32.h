// The window side of the colour schemes.
#pragma once

#include <windows.h>

// The colour dialog's scheme combo box.
constexpr int SCHEMECOMBO = 1007;

// The scheme services filled: the registry's schemes, the keyboard, the
// pump and the session window's repaint.
void schemes_install();
// The combo box id of the dialog (or of one of its panes) filled with the
// schemes' names but those beginning "_", the name in name (256 units)
// selected; with no name or an empty one the text of the dialog's scheme
// combo.  A name not listed is cleared and nothing is selected.
void scheme_fillcombo(HWND dialog, int id, char16_t* name);
