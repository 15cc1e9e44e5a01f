// The columns of an editor or tracer window, left to right: the gutter
// columns (line numbers, function line numbers, stop/trace/monitor marks,
// outline fold boxes, bytecode-check marks), the text and the right-hand
// line marker.  Bit n of an edit type's column set shows the column with id
// n; the text column is always shown.  The sets are kept in the settings
// per edit type; the columns' drawing and mouse handling are the shell's
// handlers in the table, reached by pixel positions.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Column ids; GC_TREE has no column: it records whether the outline tree
// pane beside the text is shown.
enum : int32_t {
    GC_MARKS = 1, GC_LINENUMBERS = 2, GC_OUTLINE = 3, GC_TEXT = 4, GC_RIGHTMARK = 5,
    GC_FNLINENUMBERS = 6, GC_BYTECODE = 7, GC_TREE = 8,
};
// Separator bits: a broken line at the column's right and left edges.
constexpr uint64_t GS_RIGHT = 4, GS_LEFT = 16;

// A rectangle of a window's client area in pixels.
struct GutterRect {
    int32_t left, top, right, bottom;
};

struct GutterColumn {
    int32_t id;             // 0 ends the table
    uint64_t separators;
    uint8_t colour;         // colour class of the blanks the line builder puts there
    W (*width)(W* ref);     // characters wide for the window; null: 0
    // The shell's handlers; null: the column does nothing of the kind.
    int32_t (*click)(W* ref, W hwnd, int32_t x, int32_t y, int32_t origin);   // handled
    void (*paint)(W hwnd, void* ctx);
    void (*paintline)(W hwnd, void* ctx, W line, const void* linerec);
    void (*onoff)(W* ref, int32_t on);                                         // after switching
    void (*tooltip)(W hwnd, int32_t x, W line, void* request);
};
// In display order, ended by a row whose id is 0.  The marks column's width
// handler is the shell's (it depends on the font), null until the shell sets it.
extern GutterColumn guttercolumns[];

// What the columns ask of the window; null entries do nothing (cells are 1
// pixel wide, the client area 0 high, the settings writable).
struct GutterService {
    int32_t (*cellwidth)(W hwnd);                 // pixels of a character cell
    int32_t (*clientheight)(W hwnd);
    void (*invalidaterect)(W hwnd, const GutterRect* r);
    // Save the paint context and move its origin x pixels right; restore it.
    void (*saveorigin)(void* ctx, int32_t x);
    void (*restore)(void* ctx);
    void (*separator)(void* ctx, int32_t x, int32_t height);   // a broken vertical line
    void (*textcolour)(void* ctx, const uint8_t* rgb);
    void (*removetool)(W tooltip, W hwnd, int32_t id);
    void (*addtool)(W tooltip, W hwnd, int32_t id, const GutterRect* r);
    bool (*settingsreadonly)();
    bool (*writesetting)(const char16_t* name, const char16_t* text);   // null: the settings store
};
extern GutterService guttersvc;

// Whether column id is shown for the window's edit type.
bool gutter_shown(W* ref, int32_t id);
// The width of a shown column (0 when it is not shown or has no handler).
W gutter_colwidth(W* ref, const GutterColumn* c);
// Total width of the shown columns left of the text, and right of it.
W gutter_width(W* ref);
W gutter_rightwidth(W* ref);

// The column set of an edit type (its bit) from Editor\Columns\<type name>:
// the default set when absent or empty, the text column always in.
uint32_t edittype_loadcolumns(uint32_t type);
// Write an edit type's set ("%i"); nothing when the settings are read-only.
void edittype_savecolumns(uint32_t type, uint32_t bits);
// Every edit type's set from the settings (the manager's start).
void edittype_loadall();

// Switch column id for the edit type of window index: on 1, off 0, -1
// toggle.  Every window of the type follows; the setting is saved.
void gutter_toggle(int32_t id, int32_t index, int32_t on);
// Whether column id is not shown for window hwnd's edit type.
bool gutter_off(int32_t id, W hwnd);
// A column's width in pixels, its client rectangle, the column under pixel
// x (the last when x lies beyond them all) with its left edge in *origin.
int32_t gutter_charwidth(W hwnd, int32_t id);
void gutter_rect(W hwnd, int32_t id, GutterRect* out);
const GutterColumn* gutter_hit(W hwnd, int32_t x, int32_t* origin);
// A click at (x, y) for the column under x (kind -1) or only for column
// kind: the id of the column that handled it, 0 when none did.
int32_t gutter_click(W hwnd, int32_t x, int32_t y, int32_t kind);
// A tooltip's request for display text (code -530) goes to the column under x.
constexpr int32_t GUTTER_TIPTEXT = -530;
void gutter_tooltip(W hwnd, int32_t x, W line, void* request, int32_t code);
// One tool per column (the full client height) registered with the tooltip window.
void gutter_tooltips(W hwnd, W tooltip);
// Paint the shown columns, and one line of them, through their handlers.
void gutter_paint(W hwnd, void* ctx);
void gutter_paintline(W hwnd, void* ctx, W line, const void* linerec);
