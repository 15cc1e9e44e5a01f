// The editor margin columns on their windows: the trace/stop/monitor
// column (width, hit test, cursor, painting, the click with its pointer
// tracking, context menu and view toggles), the compiler-error column and
// the long-line marker with its pop-up.  Each routine takes the edit window
// and asks the window manager's table (devwinsvc) for its state and lines;
// a window it knows nothing of gets nothing done.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "appshell/devwin.h"

// The margin columns on the text window's messages, at the pointer x, y
// (client coordinates): WM_MOUSEMOVE (the outline's hot node, left as the
// pointer moves away), WM_MOUSELEAVE (the pointer out of the window: no hot
// node), WM_LBUTTONDOWN and WM_LBUTTONDBLCLK (a mark clicked,
// a node folded, the long line shown), WM_RBUTTONDOWN (the columns' context
// menus) and WM_SETCURSOR (the mark's cursor): true when a column took it.
// The columns of the rows an update covers painted over the text; the
// compiler column's tooltip at the pointer: true when it was that column's.
bool marginmouse(HWND window, UINT msg, int32_t x, int32_t y);
void marginpaint(HWND window, HDC dc, const RECT& update);
bool margintip(HWND window, NMHDR* request);

// Private messages that start and end a cell tracking.
constexpr UINT WM_TRACKSTART = 1124, WM_TRACKEND = 1125;

// Trace/stop/monitor column.  x, y: the pointer in the window's client
// coordinates; colleft: the column's left edge there.
// The width in characters; the sub-column width in pixels into width and
// the row height; the mark under the pointer (LF_TRACE ...) or 0.
int32_t tsmwidth(HWND window);
int32_t tsmsubwidth(HWND window, int32_t* width);
uint32_t tsmhit(HWND window, int32_t x, int32_t y, int32_t colleft);
// The cursor of the sub-column under the pointer (the arrow elsewhere): 1.
int32_t tsmcursor(HWND window, int32_t x, int32_t y, int32_t colleft);
// A press on a mark: shown at once, tracked until the release, given to the
// line only when released inside its cell.  0 when no mark is there.
int32_t tsmclick(HWND window, int32_t x, int32_t y, int32_t colleft);
void tsmmenu(HWND window, int32_t x, int32_t y, int32_t colleft);
void tsmpaint(HWND window, HDC dc, int32_t row, int32_t colleft);
// Draw mark in its square of the cell, or with draw false erase the square
// to the column's background, dimmed to dim/256 (0: not dimmed).
void tsmdrawmark(HWND window, HDC dc, const RECT& cell, bool draw, uint32_t dim, uint32_t mark);
// Commands 61584 to 61586: the sub-column flipped, the development windows
// repainted; the new mask.
intptr_t tsmtoggleview(int32_t command);
void tsmmenuchecks(HMENU menu);
void tsminvalidate(HWND window, int32_t colleft);

// The pointer tracking of a cell: enter and leave are called as the
// pointer crosses the cell's border (non-zero ends the tracking), up on a
// release inside it.  Options: 1 do not wait, 2 swallow mouse moves, 4 call
// enter at the start when the pointer is inside.  at: where the pointer is
// as the tracking starts (client coordinates), carried by the start message.
struct CellTrack {
    RECT cell;
    int (*enter)(void* ctx);
    int (*leave)(void* ctx);
    int (*up)(void* ctx);
    int (*down)(void* ctx);
    int (*move)(void* ctx, int32_t x, int32_t y);
    void* ctx;
    uint32_t options;
};
// Track on window until the button is released or the tracking is
// cancelled; false when a tracking is already running.
bool celltrack_run(HWND window, const CellTrack& t, POINT at);
LRESULT CALLBACK celltrack(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// Outline column: the node under the pointer made hot (and the one before
// it not), cleared as the pointer leaves; a click folds or unfolds the node
// whose first line is under it; its context menu; painting the boxes and
// lines of the nodes in view.
void outlinehot(HWND window, int32_t x, int32_t y);
void outlinetoggle(HWND window, int32_t x, int32_t y);
void outlinemenu(HWND window);
void outlinepaint(HWND window, HDC dc, int32_t colleft);
void outlineleave(HWND window);
OutlineNode* outlinenodeat(HWND window, int32_t y);
OutlineNode* outlinesethot(HWND window, OutlineNode* node);
void outlineinvalidate(HWND window, OutlineNode* node);

// Compiler-error column: its width (1, 0 in a limited process), the red
// line of a line the compiler failed on, and the tooltip (the status byte).
int32_t compilewidth();
void compilepaint(HWND window, HDC dc, int32_t row, int32_t colleft, int32_t colwidth);
int32_t compiletip(HWND window, int32_t x, int32_t y, NMTTDISPINFOW* request);

// Long lines: the arrow at the text's right edge, the pop-up that shows the
// whole line while the button is held (one at a time; its window words: 0
// the edit window, 8 the line's row), the character cells of a screen.
void longlinepaint(HWND window, HDC dc, int32_t row, int32_t textright);
HWND linepopupclick(HWND window, int32_t x, int32_t y);
HWND linepopup(HWND editwindow, int32_t row);
LRESULT CALLBACK linepopupproc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
int64_t screenchars(HWND window);
// The pop-up's characters for the line at row: the prefix "[n]" padded to
// the line-number width, then the line's characters up to screenchars;
// into out (cap with the 0): their count.
int32_t linepopuptext(HWND window, int32_t row, char32_t* out, int32_t cap);
// The line pop-up that is up, or null.
extern HWND linepopupwindow;
