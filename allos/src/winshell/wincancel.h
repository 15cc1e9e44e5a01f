// The cancel window (a small top-most window with a progress bar, a line of
// text and a Cancel button that interrupts a long operation; it lives on the
// interrupt thread so that it answers while the interpreter is busy), the
// interrupt timer around blocking calls and the progress strip laid over the
// main window's status bar during long reads.
#pragma once

#include <windows.h>

#include <cstdint>

#include "winshell/winroot.h"

// What the creator of a cancel window asks for; passed as the window's
// creation data, it must live as long as the window.
enum CancelFlag : uint32_t {
    CW_PROGRESS = 1,    // a progress bar (control 100)
    CW_TEXT = 2,        // a line of text (control 101)
    CW_HIDDEN = 4,      // created hidden
    CW_ANIMATE = 8,     // the bar steps on a timer
    CW_NOCANCEL = 0x10  // no Cancel button
};
struct CancelRequest {
    DWORD style;          // extra window styles
    uint32_t flags;       // CancelFlag bits
    const wchar_t* title;
    UINT interval;        // the timer's period in ms, 0 for 1,000
    UINT_PTR timer;       // filled in by the window
};
// Messages of the cancel window.
enum CancelMessage : UINT {
    CM_STEP = 1424,      // step the bar (it starts again at 0 past its end)
    CM_SETTEXT = 1425,   // lParam: a request number (requestadd) of a CancelText
    CM_SETRANGE = 1426,  // range 0..lParam, position wParam: the bar
    CM_DESTROY = 1427
};
enum CancelControl : int { CC_CANCEL = 1, CC_PROGRESS = 100, CC_TEXT = 101 };
// The record of CM_SETTEXT: its carry runs on the window's thread with the
// window as wParam.
struct CancelText : RootRequest {
    const wchar_t* text;
};

// Create and show the cancel window on this thread: the window, or null.
HWND cancelwindow(CancelRequest* request);
// The record that asks the interrupt thread for a cancel window
// (IM_REQUEST): its carry answers the window.
struct CancelOpen : RootRequest {
    CancelRequest* request;
};
void cancelopen_init(CancelOpen* q, CancelRequest* request);
// Set the text line of cancel window w from another thread, by request number.
void cancelwindow_settext(HWND w, const wchar_t* text);

// Start (period in ms) or stop (0) the interrupt thread's timer, whose every
// tick is a forced strong interrupt, around a call that blocks this thread:
// the answer of the interrupt window, 0 without one.  While it runs a strong
// interrupt only sets its flag for the blocked call to find.
LRESULT interrupttimer(UINT period);

// The progress strip's place: a rectangle in screen coordinates (the status
// bar of the current object), empty for none.
extern RECT progressrect;
// The progress strip for a read of total units over the main window, or
// null (no total, no visible main window, no place); on the window main:
// progressstrip_on.  Message PS_DESTROY (2024) destroys it.
constexpr UINT PS_DESTROY = 2024;
HWND progressstrip(uint64_t total);
HWND progressstrip_on(HWND main, uint64_t total);
