// The scroll bars of forms, form-like objects and MDI clients at creation,
// and the marks of the bars (ToolBar, StatusBar, TabBar) that scroll their
// contents with buttons of their own.
#pragma once

#include <windows.h>

#include <cstdint>

// Window property keys of a bar: 1 while its horizontal (37) or vertical
// (38) scroll buttons are shown.
constexpr int32_t WP_HBARSCROLL = 37, WP_VBARSCROLL = 38;

// SetScrollInfo of bar (SB_HORZ or SB_VERT) of window w with range 1 to
// maximum, its page and position, without redrawing.
void win_setscrollinfo(HWND w, int bar, int32_t page, int32_t position, int32_t maximum);
// Set up the scroll bars of object n after its window was made: a bar whose
// HScroll (VScroll) is -1 shows its buttons (and is framed again when it
// did not), any other object gets the scroll state its record keeps.
void win_initscroll(int32_t n);
// Mark the horizontal (horizontal set) or vertical buttons of bar object
// n's window shown or not, framing the window again on a change: the state
// before.
bool bar_setshown(int32_t n, bool horizontal, bool shown);
// Whether the buttons of a direction are shown: the bar's setting for it is
// negative and its window carries the mark.
bool bar_isshown(int32_t n, bool horizontal);
// Whether object n is a bar whose HScroll or VScroll is -2.
bool bar_hasscroll(int32_t n);
// The length of a bar's strip of scroll buttons: 2m + 65 for its edge width m.
int bar_buttonsize(int32_t n);
// For each direction whose setting is -2, whether bar n's contents fit:
// when not, its scroll state takes the range hidden (line and page steps
// an eighth and a quarter of it) and the buttons show; when they do, the
// buttons go.
void bar_updatescroll(int32_t n);
// Scroll bar n's contents: step -2 to the start, -1 a line back, 1 a line
// on, 2 to the end, stopping at position 1 and at the range; whether the
// step was one of those.
bool bar_scroll(int32_t n, bool horizontal, int step);
// Bar n's contents were moved by dx, dy by other code than its buttons (a
// tab brought into view): for each direction it scrolls in, its position
// follows the start of its contents, and its buttons show or go.
void bar_contentsmoved(int32_t n, int dx, int dy);
// Bar n's scroll position in a direction (1 for the start).
int32_t bar_position(int32_t n, bool horizontal);
// Whether a screen point lies on a shown strip of bar n's window.
bool bar_hittest(int32_t n, POINT screen);
// A button pressed at a screen point: drawn pressed, the bar's window sent
// WM_HSCROLL or WM_VSCROLL with the button's code, again every 150 ms while
// the pointer stays on it, until the mouse button goes up; with release the
// button is only drawn raised again.  Whether a button was hit.
bool bar_click(int32_t n, POINT screen, bool release);
// Draw the shown strips of bar n into its window's device context dc.
void bar_paintbuttons(int32_t n, HDC dc);
