// The Workspace Explorer's windows: the frame "QuorelNavigator" with its
// tool bar, caption bar and status bar, the tree window "QuorelWSTree"
// over a tree-view control, the right pane "QuorelNavigatorContainer" and
// the member list's container "QuorelWsViewContainer" with its list view.
#pragma once

#include <windows.h>

#include <cstdint>

#include "tools/dock_win32.h"

// The frame, null while the explorer is closed.
extern HWND explorerwindow;

// Control ids of the frame's parts.
enum : int { EXID_TOOLBAR = 401, EXID_CAPTIONBAR = 402, EXID_STATUSBAR = 403, EXID_TREE = 404, EXID_LIST = 405 };

// The docking framework's creation callback of the pane "Explorer": the
// frame, or null without the resource library.
HWND explorer_create(uint32_t key, const DockCreateParams* p);
// [Explorer]: show the pane when the explorer does not exist, restore it
// in its container when docked, else give it the focus.
void explorer_show();
// Refresh the tree and the list (skipped while the pane is collapsed).
void explorer_refresh();
// Post the refresh request 2216 to the explorer and the Find Objects
// window when they exist (an editor closed).
void explorer_postrefresh();
// After a session line: the refresh, when auto refresh is on.
void explorer_afterline();
// The tree window's record of the frame's tree (null while closed).
struct WsTree* explorer_tree();
