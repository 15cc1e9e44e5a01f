// The Windows side of the application shell: its start-up steps, the
// clean-up at exit, the message loop and the process's minidump.
#pragma once

#include <windows.h>

#include <cstdint>

// Install the window side's services in the core's tables; the program's
// main calls it before the start-up.
void winshell_install();
// The GUI start-up steps: GDI+, OLE and the window classes; 0, or 9 when a
// class could not be registered.
int winshell_start();
// The clean-up at exit: the window property store, the parent window, the
// shared font and every class registered.
void shellcleanup();

// One blocking step of the message loop: the message handled (WM_QUIT ends
// the program).  msg, when given, receives the message.
UINT pumpmessage(MSG* msg);
// Dispatch the messages already queued without waiting; with flag set the
// pump state is 3 while it runs.  The pump state.
int pumppending(int flag);
// 3 while a nested pump runs or input is awaited, else 0.
extern int pumpstate;

// Whether a private message that carries a pointer or handle may act: only
// when the window's own thread sent it (not another thread, not a post).
// Window procedures ask it before they obey such a message.
bool privatemessageallowed();
// Whether msg to window is the posted message the loop is dispatching: the
// notifications that controls and menus send by pointer are obeyed unless
// they came by post (from anywhere), also inside the dispatch of another post.
bool dispatchingpost(HWND window, UINT msg);
// Send a private message of the program's own from this thread: the
// receiver's guard lets it act even while a posted message is handled.
LRESULT sendprivate(HWND window, UINT msg, WPARAM wp, LPARAM lp);
// Requests that are posted or cross threads carry the number of an entry of
// this process-wide table instead of a pointer.  Each entry has the kind of
// its receiver, which says the record's layout: a message of one kind never
// takes another's record, however its number was come by.
enum RequestKind : uint8_t {
    RQ_ROOT = 1,         // a RootRequest the root window carries (RM_*)
    RQ_INTERRUPT,        // a RootRequest the interrupt window carries (IM_REQUEST, IM_REQUEST2)
    RQ_CANCELTEXT,       // a CancelText for a cancel window (CM_SETTEXT)
    RQ_SESSIONCOMMAND,   // a deferred command's file name, a malloc block (message 2264)
    RQ_DOCKMENU,         // a DockMenuRequest for a pane, a malloc block (message 5168)
};
// requestadd: the entry's number (0 when the table is full); requesttake:
// the entry's pointer, removed, or null when the table holds no entry of
// that kind with that number (the entry of another kind stays).
uintptr_t requestadd(RequestKind kind, void* request);
void* requesttake(RequestKind kind, uintptr_t number);

// Write a minidump of the process to <name>.dmp.
void writeminidump(const char* name);
