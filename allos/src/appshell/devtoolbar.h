// The buttons of the editor and tracer toolbar: one table of every button
// and in which windows each is shown; a press sends its keyboard command
// code, except for the buttons with commands of their own.
#pragma once

#include <cstdint>

// Button styles.
constexpr uint8_t TBR_PUSH = 0, TBR_SEPARATOR = 1, TBR_CHECK = 2;
// Where a row is shown; TBW_FULL: not in a limited process.
enum ToolbarWhere : uint8_t { TBW_TRACER, TBW_EDITOR, TBW_FNSCRIPT, TBW_SCRIPT, TBW_ALL, TBW_TRACERSCRIPT, TBW_STACK };
constexpr uint8_t TBW_FULL = 0x80;

struct ToolbarRow {
    int16_t id;
    uint8_t style;
    const char16_t* tip;
    uint8_t where;
    int8_t image;   // -1 none
    int16_t code;
};
constexpr int TOOLBAR_ROWS = 38;
extern const ToolbarRow toolbarrows[TOOLBAR_ROWS];

// Control ids (the toolbar's own in its frame is DFC_TOOLBAR): the search box
// and the stack list in the toolbar; the first and last of the buttons that
// reserve the search box's room.
constexpr int32_t TBC_SEARCH = 312, TBC_STACK = 310, TBC_SEARCHFIRST = -2, TBC_SEARCHLAST = -10;

// The window a toolbar is filled for.
struct ToolbarFor {
    int32_t kind;        // DW_TRACER or DW_EDITOR
    uint32_t edittype;   // EDT_ bits of an editor
    bool limited;        // editor-only or preview process
    bool singletrace;    // a tracer carries the stack list
};
bool toolbarshown(const ToolbarRow& row, const ToolbarFor& w);
// The rows shown, in order, into rows (room for TOOLBAR_ROWS): their count.
int toolbarselect(const ToolbarFor& w, int* rows);
// The keyboard command code a button sends, 0 for none or an id with a
// command of its own; the image of a button id (-1 none).
int32_t toolbarcode(int32_t id);
int32_t toolbarimage(int32_t id);
// The search option bit a check button sets, 0 for the others.
uint32_t toolbarsearchbit(int32_t id);
// Whether a check button shows checked for the window's options, line
// numbers and tree pane.
bool toolbarchecked(int32_t id, uint32_t searchopts, bool linenumbers, bool treeview);
