// The Find Objects window: a modeless property sheet whose "Options" page
// holds the criteria, with Find Now, Stop, New Search and Close, the
// results list of the names found and a status bar; the criteria are kept
// in the settings between sessions.
#pragma once

#include <windows.h>

#include "tools/wslist.h"

// The window's controls beyond the page's criteria.
enum : int {
    FOW_NAMED = 100, FOW_LOOKIN = 102, FOW_OWNER = 103, FOW_FROM = 104, FOW_TO = 106, FOW_MINSIZE = 107,
    FOW_MAXSIZE = 108, FOW_MONTHS = 110, FOW_MONTHSUPDOWN = 111, FOW_DAYS = 114, FOW_DAYSUPDOWN = 115,
    FOW_FINDNOW = 150, FOW_STOP = 151, FOW_NEWSEARCH = 152, FOW_CLOSE = 160, FOW_RESULTS = 190, FOW_STATUS = 31,
};
// The results list's columns that hold texts of their own (the member
// list's; the others are worked out when shown).
enum : int { FOCOL_NAME = WSC_NAME, FOCOL_MESSAGE = WSC_MESSAGE, FOCOL_LOCATION = WSC_LOCATION };
// Messages the window answers: the refresh after a development window
// closed, the request to close, and the query of its kind and state.
constexpr UINT WM_FINDREFRESH = 2216, WM_FINDCLOSE = 2209;
constexpr LRESULT FINDOBJECTS_ANSWER = 0x534B0096;

// The window, null while it is closed; its options page.
extern HWND findobj_window, findobj_page;
// Open the window, or give the open one the focus: 0 when it was open,
// else 1 (nothing is made without the resource library).
int findobj_open();
// Drop the results whose names no longer name anything.
void findobj_checkerror();
// The session's [WSSearch] opens the window.
void findobjwin_install();
