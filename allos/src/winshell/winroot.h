// The root window: the hidden window of the Root object, owner of popup
// menus, which turns the application's own notifications into the Root's
// events and carries out the requests that other threads leave for the
// interpreter's thread.
#pragma once

#include <windows.h>

#include "winshell/winapp.h"
#include "winshell/winmouse.h"

// Requests from other threads: the message's lParam is the number that
// requestadd gave the request's record (a number that names none is
// dropped); wParam is the sender's plain value.
enum RootRequestMessage : UINT {
    RM_DROPOBJECTS = WM_GUIDROPOBJECTS,   // objects dropped on window wParam
    RM_COMCALL = 2245,       // a COM call to make on this thread
    RM_THREADS = 2248,       // a routine for every APL thread
    RM_SERVICE = 2263,       // a service control request (wParam its code)
};
// The private messages the root window handles itself.
enum RootMessage : UINT { RM_FLUSHFREES = 2188, RM_RUNQUEUED = 2211, RM_CLIPCHANGED = 2252 };

// A request's record: carry runs on the interpreter's thread with the
// message's wParam and answers for the message; it owns the record.
struct RootRequest {
    LRESULT (*carry)(RootRequest* self, WPARAM wp);
};

// Take the request of kind that message parameter lp names and carry it
// out with wp: its answer, or 0 when the table holds none such.
LRESULT requestcarry(RequestKind kind, WPARAM wp, LPARAM lp);

LRESULT CALLBACK rootwndproc(HWND w, UINT m, WPARAM wp, LPARAM lp);
