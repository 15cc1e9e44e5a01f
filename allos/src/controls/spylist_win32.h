// The Event Viewer's list of events: its report columns, the GUI object a
// row names, and objects made to blink so that the user sees which one an
// event belongs to; and the walk over a list view's selected rows.
#pragma once

#include <windows.h>

#include <cstdint>

// fn for each selected row of list view w while it exists: the first
// non-zero answer, else 0.
int32_t lv_eachselected(HWND w, int32_t (*fn)(HWND w, int row, void* data), void* data);

// The viewer's ten columns inserted into list view w.
void spy_columns(HWND w);
// The object whose name row's ObjectName column holds, 0 for none.
int32_t spy_rowobject(HWND w, int row);
// Object n's window outlined in inverted colours; the same call again
// takes the outline away (the object finder's highlight).
void spy_highlight(int32_t n);
// Object n's window outlined ten times in inverted colours, 100 ms apart
// (an even number of times: the screen is as it was afterwards).
void spy_flashobject(int32_t n);
// The same for the distinct objects of all selected rows of list view w,
// together.
void spy_flashselected(HWND w);
