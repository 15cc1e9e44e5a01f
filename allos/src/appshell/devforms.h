// The arithmetic of the development forms (editors and tracers), free of
// windows so that both systems test it: the flags a form opens with, its
// title, the cascade of new forms, the fit of the text window in whole
// cells, the places of the form's children, the status bar's parts and the
// position text that fits a part, the ruler's ticks and drag column, the
// show state a form is restored with, and the save question of a changed
// object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "appshell/devwin.h"
#include "editor/edcodes.h"

// Flags of a form, as the callers of traceopen pass them.
constexpr uint32_t DF_NOFOCUS = 0x8;       // the new form does not take the focus
constexpr uint32_t DF_CHILD = 0x10;        // a child window (docked or inside a parent)
constexpr uint32_t DF_UNDOCKED = 0x20;     // top-level or owned form
constexpr uint32_t DF_POPUP = 0x40;        // borderless pop-up form
constexpr uint32_t DF_HIDDEN = 0x80;       // not shown yet
constexpr uint32_t DF_TREE = 0x100;        // with the tree pane (editors)
constexpr uint32_t DF_NOTOOLBAR = 0x200;
constexpr uint32_t DF_NOSTATUS = 0x400;
constexpr uint32_t DF_NORULER = 0x800;
constexpr uint32_t DF_MDIFREE = 0x1000;    // an MDI child not placed by formplace
constexpr uint32_t DF_KEEPPOS = 0x2000;    // keeps the position given
constexpr uint32_t DF_EDITONLY = 0x10000;  // editor-only process

// Child window ids of a form.
constexpr int DFC_TEXT = 1, DFC_STATUS = 4, DFC_TOOLBAR = 5, DFC_TREE = 6, DFC_RULER = 9, DFC_CONTAINER = 99;

// Answers of the save question.
constexpr int ANSWER_YES = 6, ANSWER_NO = 7, ANSWER_CANCEL = 2;

// The flags traceopen works with: 0x20 added with VentroMode on, 0x10020 in
// an editor-only process.
uint32_t formopenflags(uint32_t flags);

// The form's title in out (cap units with the terminator): title, and when
// the current APL thread is not 0 and title is shorter than 245 characters,
// " (", that thread's caption, ")".  The length written.
size_t formtitle(const char16_t* title, char16_t* out, size_t cap);

// Where new forms of a kind go, in pixels: the first one's corner and the
// step from an owner form ({kind}_first_x/y and {kind}_offset_x/y in cells).
struct FormCascade {
    int firstx, firsty, stepx, stepy;
};
FormCascade formcascade(int kind, int cellw, int cellh);

// What the layout gives the text window for a form of size w × h (the
// callback sizes the form and reads the text window's client size back).
using FormTextSize = void (*)(void* ctx, int w, int h, int* textw, int* texth);
// Correct the form's size *w × *h, one cell at a time, until the text window
// shows want cells' pixels: narrower and lower while it is larger, then wider
// and taller while it is smaller and the form stays within maxw × maxh.
void formfit(int* w, int* h, int wantw, int wanth, int cellw, int cellh, int maxw, int maxh, FormTextSize size,
             void* ctx);

struct DevRect {
    int left, top, right, bottom;
};
// The children's places in a form's client area of w × h: the status line at
// the bottom (statush high, 0 without one), the tool bar at the top (toolh),
// the container between them.  (The ruler is the container's.)
struct FormRects {
    DevRect status, toolbar, container;
};
FormRects formrects(int w, int h, int statush, int toolh);
// In the container of w × h: the ruler (rulerh high, 0 without one) at the
// top, the text window below it.
void containerrects(int w, int h, int rulerh, DevRect* ruler, DevRect* text);

// The status bar's part edges for a parent of client width w: two parts for
// a pop-up parent, else three, the first 400 pixels wide and the middle one
// ending 400 pixels before the right edge; -1 runs to the end.  Below 800
// pixels the first and last share the width, the middle one empty; the
// edges never go below 0 or out of order.  The number of parts.
int statusparts(bool popup, int w, int32_t edges[3]);
// The four position-text formats asked for, longest first: those of a window
// of the development-window table, or the editor's own variants.
const int* statusformats(bool tablewindow);
// The variant shown in a part of width partw: the first of n whose width is
// less than partw, the last when none is.
int statusvariant(const int* widths, int n, int partw);

// The ruler's tick k (from 0) for a cell of w × h: at x = (k + 1)w - 1 from
// y = h - 2 up to 3h/4 - 2; the number of ticks across a width.
struct RulerTick {
    int x, y0, y1;
};
RulerTick rulertick(int k, int w, int h);
int rulerticks(int width, int w);
// The column a drag at x from startx stands on: -1 left of the start.
int rulerdragcolumn(int x, int startx, int w);

// The state a form brought into view keeps for its restore: -1 hidden, 2
// minimised, 3 maximised, 8 otherwise; and the show command that restores a
// kept state (absent: shown normally, -1: hidden).
constexpr int SHOW_HIDE = 0, SHOW_NORMAL = 1, SHOW_NA = 8;
int formstatekept(bool hidden, bool minimised, bool maximised);
int formstateshow(bool kept, int state);

// The command to run for command given on a window whose object changed or
// not: unchanged when the object has not changed or the command's
// confirmation setting (confirm_close for AB, confirm_fix for EP,
// confirm_abort for QT; any other command always asks) is off; else the
// answer of ask: Yes EP, No QT, Cancel 0.
int confirmcommand(int command, bool changed, int (*ask)(void* ctx), void* ctx);
// The save question for a form titled title: "The object "title" has
// changed." with the title cut before " - Quorel", CR LF, "Do you want to
// save the changes?".  The length written into out (cap units).
size_t changedtext(const char16_t* title, char16_t* out, size_t cap);
