// The windows of dock hosts and splitter bars: a host is any window
// subclassed to keep a split tree (dockhost.h), a bar a window of the class
// QuorelSplitter that paints itself, shows the resize cursor and is dragged.
#pragma once

#include <windows.h>

#include "controls/dockhost.h"

// Window property keys of hosts and bars.
constexpr int32_t WP_SPLITNODE = 16;   // a bar's node
constexpr int32_t WP_DOCKHOST = 17;    // a host's record
constexpr int32_t WP_DOCKPROC = 19;    // a host's procedure before it became one

// Make window a dock host: 0 when it already is one (nothing changes), else
// 1 (also when memory ran out, and nothing was installed).
int dockhostinit(HWND window);
// The tree destroyed and the window's own procedure back.
void dockhost_free(HWND window);
// The host record of window, or null.
DockHost* dockhost_of(HWND window);
// The node a bar window stands for, or null.
SplitNode* splitbar_node(HWND bar);

LRESULT CALLBACK splitbar_proc(HWND bar, UINT msg, WPARAM wp, LPARAM lp);

// Fill the split tree's operations with the window side's.
void splitbar_install();
