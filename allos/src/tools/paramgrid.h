// The parameter grid's rules without a window: an exported member's
// signature as rows (row 0 the result, then the parameters) of four cells
// (name, type, modifier, optional), which editor each cell takes, the items
// of the two combo boxes, the new row's defaults, the rule that optional
// parameters come last, row moves, and which "OlePopup" commands apply.
#pragma once

#include <cstddef>
#include <cstdint>

// Member kinds: 1 has no optional parameters and a read-only result row;
// 2 takes no command of the menu.
constexpr int32_t PGK_PLAIN = 0, PGK_FIXED = 1, PGK_LOCKED = 2;

// The cell editors, by their place in the grid's input list.
enum : int32_t { PGI_EDIT = 1, PGI_TYPE = 2, PGI_MODIFIER = 3, PGI_CHECK = 4, PGI_LABEL = 5 };
// The editor of column col (0 to 3) of row.
int32_t paramgrid_celltype(int32_t kind, size_t row, int col);

// The combo boxes' items (none for a .NET-style object: the text is typed).
size_t paramgrid_types(bool net, const char16_t* const** items);
size_t paramgrid_modifiers(bool net, int32_t kind, const char16_t* const** items);

// Column titles and widths (before scaling).
extern const char16_t* const PARAMGRID_TITLES[4];
extern const int32_t PARAMGRID_WIDTHS[4];

// A new row's name ("Param<rows - 1>", rows counting it) into name and its type.
void paramgrid_newrow(size_t rows, bool net, char16_t* name, size_t cap, const char16_t** type);

// The optional flags of the rows, row 0 the result (never changed).  The
// user sets (on) or clears the flag of row: set, that row and every later
// one become optional; cleared, every parameter up to it becomes required.
void paramgrid_setoptional(int32_t* optional, size_t rows, size_t row, bool on);
// After a move: every row from the first optional parameter on is optional.
void paramgrid_trailing(int32_t* optional, size_t rows);

// The "OlePopup" commands.
enum : int32_t {
    PGC_ADD = 400,
    PGC_DELETE = 401,
    PGC_ALLOPTIONAL = 402,
    PGC_NONEOPTIONAL = 403,
    PGC_UNDO = 404,
    PGC_DOWN = 405,
    PGC_UP = 406,
    PGC_CLEAR = 407,
};
// Whether a command applies with row current (of rows), for kind, with or
// without a change to undo.
bool paramgrid_enabled(int32_t command, size_t row, size_t rows, int32_t kind, bool canundo);
// The row a move of row goes to (down or up), or row itself when it cannot.
size_t paramgrid_moveto(size_t row, size_t rows, bool down);
