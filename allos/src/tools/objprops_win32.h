// The Object Properties window: a modeless property sheet on one name of
// the workspace, with the pages its kind gets (tools/objprops): the summary,
// the value, the monitor of a function's lines, a GUI object's events and
// the export pages of a COM server's or .NET class's members.
#pragma once

#include <windows.h>

#include <cstdint>

#include "memory/pocket.h"

// Controls the pages make and read.
enum : int {
    OPC_NAME = 100, OPC_KIND = 101, OPC_DESCRIPTION = 102, OPC_PATH = 103, OPC_SIZE = 104, OPC_FIXED = 105,
    OPC_USER = 106, OPC_LOCKED = 112, OPC_EXTERNAL = 113, OPC_SHARED = 114, OPC_LOCKBITS = 115, OPC_ICON = 300,
    OPC_VALUE = 200, OPC_PICTURE = 201, OPC_MONLIST = 150, OPC_EVENTLIST = 151, OPC_EXPORT = 408,
    OPC_REMOVE = 409, OPC_AVAILABLE = 410, OPC_EXPORTED = 411,
    OPC_RESET = 61588, OPC_SETALL = 61589, OPC_CLEARALL = 61590,
};
// The command of the events list's pop-up: the properties of a row's callback.
constexpr int OPC_CALLBACKPROPS = 21;
// Posted by a page to close its sheet: wParam 1 always, 0 when it has no current page.
constexpr UINT OPM_CLOSE = 2209;

// Open a sheet owned by parent on the symbol, on its first page of type
// start (else its first page): true when a window was made.  Nothing
// without the resource library; a missing or undefined symbol gets the box
// "One of the selected object(s) does not exist.".
bool objprops_dialog(HWND parent, W* node, int32_t start);
// The symbol a page's sheet shows, or null.
W* objprops_find(HWND page);
// The sheets open, newest first, for the tests and the session's closing.
HWND objprops_sheet(int index);
// The message boxes of the window (owner, text, caption); MessageBoxW
// unless a test catches them.
extern int (*objprops_box)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// [ObjProps]: the sheet on the session's current object (the name under the
// caret); false when there is none.
bool objprops_current(HWND parent);
