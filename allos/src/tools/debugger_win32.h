// The Debugger windows: the Debugger with its tracer container (a tab per
// thread over the tracers), the SIstack, Threads and Token Pool panes, made
// by the docking framework and refreshed from the interpreter's state.
#pragma once

#include <windows.h>

#include <cstdint>

#include "memory/pocket.h"
#include "tools/dock_win32.h"

// The open windows, null while closed.
extern HWND debuggerwnd, sistackwnd, threadswnd, tpoolwnd;
// Control numbers: the tracer container, its tab control, the stack tree
// and the Threads list, the token pool's text.
enum : int { DBG_TRACERS = 1000, DBG_TABS = 100, DBG_LIST = 1001, DBG_POOLTEXT = 1 };
// Refresh flags: the Threads list, the stack window, the running thread's row selected.
enum : int32_t { DR_THREADS = 1, DR_STACK = 2, DR_SELECTROW = 4 };
// The Debugger's coalesced refresh request (lParam: the flags).
constexpr UINT DM_DEBUGREFRESH = 2244;

// The panes' creation callbacks, which the docking framework calls.
HWND debugger_pane(uint32_t key, const DockCreateParams* p);
HWND sistack_pane(uint32_t key, const DockCreateParams* p);
HWND threads_pane(uint32_t key, const DockCreateParams* p);
HWND tpool_pane(uint32_t key, const DockCreateParams* p);

void debugger_refresh(int32_t flags);
void threads_refresh();
void sistack_refresh(W tid);
void tpool_refresh();
// Open the pane when it is closed and give it the focus.
// A development-tool command that opens one of these windows: whether it was one.
bool debugger_toolcommand(int32_t command);
void debugger_show();
void sistack_show();
void threads_show();
void tpool_show();
// The window a new tracer is made in: the tracer container (the Debugger
// opened first when create is set and none is open), or null.
HWND debugger_container(bool create);
// The tid of a tracer made in the container (the thread running as it was made).
int32_t tracer_tid(HWND tracer);
// Whether a tracer in the Debugger lies under the tab of another thread.
bool tracer_ishidden(HWND tracer);

// The session commands that open the windows, the thread commands and the
// lock keys' state for the status indicators.
void debugger_install();
