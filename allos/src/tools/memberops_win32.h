// The member operations' window side: the names a member list selects,
// asked from its owner, the boxes and the replace confirmation, the
// commands both the Workspace Explorer and Find Objects give their lists,
// and the records of names dropped on a window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tools/memberops.h"

// The request of the owner messages: a row's full name (1324) and the text
// of its Location (1325), written 0-ended into buf of cap units.
struct ItemNameRequest {
    int32_t item;
    char16_t* buf;
    int32_t cap;
};
constexpr UINT WM_ITEMNAME = 1324, WM_ITEMLOCATION = 1325, WM_NAMESDROPPED = 2204, WM_DROPTARGET = 2235;

// memberops_ui filled with the boxes and the confirmation dialog "CONFIRM".
void memberops_wininstall();

// A row's full name from the list's owner (empty when it answers nothing).
void wslist_fullname(HWND list, int item, char16_t* buf, int cap);
// The full names of the selected rows, each 0-ended and an empty one after
// them, in a block to free(); null when nothing is selected.
char16_t* wslist_selnames(HWND list);

// The list commands that the Explorer and Find Objects share: 11 edit, 12
// delete, 13 move and 14 copy into a namespace asked for (relative to
// current), 36 print and 37 the print set-up.  Each is refused while code
// runs or prints, with report's box owned by owner.  0 when cmd is none of
// them, 1 when handled, 2 when the workspace changed.
int memberops_command(HWND owner, HWND list, int cmd, const char16_t* current, bool global,
                      void (*report)(void* owner, const char16_t* text));

// A column of width 0 shown 120 pixels wide, any other hidden.
void wslist_togglecolumn(HWND list, int column);
// menu made the column menu of list: in report view one item a column with
// its header text, command first + column, checked while shown; else the
// one item "(none)" with command first.
void wslist_columnmenu(HWND list, HMENU menu, int first);
// The member list's column commands.
constexpr int WSLIST_COLUMNFIRST = 800, WSLIST_COLUMNLAST = 810;

// The names of a dropped record (message 2204's handle), taken only from the
// window's own thread: mapped with its fields in info, or null when the
// record is refused.  memberops_unmap releases the mapping.
const char16_t* memberops_mapdrop(LPARAM handle, DropInfo* info);
void memberops_unmap(const char16_t* names);
// The fields of a drag-over record (message 2205's handle), taken only
// from the window's own thread: false when refused.
bool memberops_mapdragover(LPARAM handle, DropInfo* info);
// A page-file block of bytes shared by handle, mapped for writing at
// *view (the caller unmaps it and closes the handle); null when none.
HANDLE memberops_sharedblock(size_t bytes, void** view);
