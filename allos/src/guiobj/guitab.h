// Which object the keyboard moves the focus to next: the tab order (the
// order of the child lists, through containers) and the arrow order (among
// siblings), radio groups entered at their checked button, and the buttons
// of a form that Enter and Esc press.
#pragma once

#include <cstdint>

// What only the window side knows, asked by the walks; null entries answer
// from the records alone.  canfocus: whether an object can take the focus
// now (scroll: Scroll objects count); hiddenpage: the tab page (n itself or
// its nearest enclosing page) whose tab is not the selected one, else 0.
struct GuiTabHooks {
    bool (*canfocus)(int32_t n, bool scroll);
    int32_t (*hiddenpage)(int32_t n);
};
extern GuiTabHooks guitabhooks;

// Whether object n can take the focus: the window side's answer, else its
// record's (a window object that is active and visible and of a class that
// takes the focus).
bool gui_canfocus(int32_t n, bool scroll);

// The tab-stop test of the Tab key: n or 0.
int32_t gui_istabstop(int32_t n, int mode);
using GuiTabTest = int32_t (*)(int32_t n, int mode);
// The next object after a in tab order that test accepts; 0 when there is
// none (also when the walk comes back to where it started, or reaches the
// Root or a form with no stop at all).
int32_t gui_tabwalk(int32_t a, bool backward, GuiTabTest test, int mode);
// The next sibling the arrow keys move to, wrapping within the parent; 0 when none.
int32_t gui_sibnext(int32_t a, bool backward);
// The next stop: by Tab (mode not 0) or by the arrow keys (mode 0).
int32_t gui_tabnext(int32_t a, bool backward, int mode);
// The outermost ancestor, from n up to its form, that keeps the focus out
// (inactive, or a minimised form); 0 when none.
int32_t gui_blockedby(int32_t n, int mode);
// The Button inside form f drawn as the default now (which 1) or whose
// Default (which 2) or Cancel (which 4) property is set; 0 when none.
int32_t gui_findbutton(int32_t f, int which);

// The tab list I-beam: from the object its right argument names, the
// objects in tab order (or, with the group flag, in arrow order) in the given
// direction until one comes again or none follows.
void ibeam2030(int32_t number);
