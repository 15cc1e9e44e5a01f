// Windows of the common controls with routines of their own (CoolBar,
// ToolControl, TabControl), of the program's own control classes (Grid,
// Spinner, ButtonEdit, SM, TipField); the style
// rules and set-up of the common controls that the standard controls'
// routine makes (in wincreate.h).
#pragma once

#include <windows.h>

#include "controls/splittree.h"

#include <cstdint>

#include "guiobj/guisvc.h"

// Whether the common-controls library is new enough for a class that needs
// version need (major * 100 + minor: 470 or 471); with an older one the
// Status window says which version it takes, and object n gets LIMIT ERROR
// "The object could not be created" in res.
bool win_comctlfor(GuiCreateResult* res, int32_t n, int need);
// The loaded library's version, major * 100 + minor, read at the first
// need (-1 until then, 0 when it cannot be asked).
extern int win_comctl;
// That version, read now when it was not yet.
int win_comctlversion();

// Whether a class's window is made of a class whose procedure does not
// release it (its binding and the record's handle go with the object).
bool win_ownwindow(int cls);
// Release Splitter n's window: whether n is a Splitter.
bool win_destroysplitter(int32_t n);
// A Splitter's window, null for none or another class.
HWND win_splitterwindow(int32_t n);
// What the docked bars of object p leave of its window parent's client area.
void win_splitarea(HWND parent, int32_t p, RECT* area);
// The same for the bars among p's children that come before object upto.
void win_freearea(HWND parent, int32_t p, int32_t upto, RECT* area);
// Splitter n's bar is now at bar (its host's client coordinates): its Posn
// along the bar's axis follows.
void win_splittermoved(int32_t n, const SplitRect& bar);
// Install their creation routines.
void wincontrols_install();
