// The session window of the development edition: the session form (a
// top-level frame) and the session window inside it on which the session's
// log and input line are drawn in character cells; their window procedures,
// the first display, the run-time refusal, the title, the greeting window,
// the busy cursor and the start-up boxes; and the session model joined to
// the window (its services, its line input and character output).
#pragma once

#include <windows.h>

#include "exec/aplio.h"

// Private messages of the session form and the session window.
enum SessionMessage : UINT {
    SFM_RELAYOUT = 1538,       // lay the form out again
    SFM_SCROLLBARS = 2206,     // update the scroll bars (session and development windows)
    SFM_DEFERQUIT = 2207,      // post the deferred quit
    SFM_HIDE = 2210,
    SFM_LISTFONT = 2220,       // lparam a font handle (same thread only)
    SFM_ENABLE = 2249,
    SFM_READY = 2251,          // the session was shown
    SFM_KBDWARN = 2257,        // warn when the keyboard cannot type APL
    SFM_CLIENTAREA = 3031,     // lparam a RECT (same thread only)
    SFM_SETMENU = 5129,        // lparam a menu (same thread only)
    SFM_OFFERMENU = 2221,      // lparam the address of a menu: non-zero when the form took it
    SFM_SHOW = 61597,          // the tray's show (from the interrupt thread)
    SFM_WAKE = 0x500,          // the session looks again: a wake-up, or an end of the session refused
    SFM_BARRESIZE = 1536,      // lparam a table (same thread only)
};

// Process-wide session state.
extern HWND sessionform, sessionwindow, lasttoplevel;
extern bool sessionvisible;

// The fonts, then the form (hidden); ten failed tries end the program with
// exit code 8.
void sessioncreate();
// The session window inside form (from the form's WM_CREATE).
HWND sessionwindowcreate(HWND form);
LRESULT CALLBACK sessionformproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK sessionproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
// Lay the session window out in the form after its size changed.
void sessionresize(HWND form, int flag);
// Show the session the first time it is needed (descriptor -1: whatever
// the output is): the visible flag.  A process without a session gets the
// run-time refusal.
bool sessionshow(int descriptor);
void sessionhide();
// The show command the process was started with (SW_SHOWNORMAL when none).
int startshowcommand();
// The refusal of a run-time application that needs the session: the first
// call shows it and ends the process with exit code 4; later calls return.
void runtimerefusal();
// The answer of quitconfirm that hides the session instead of quitting.
constexpr int QUIT_HIDE = 0x10000;
// The close word of the quit question (full: the exit dialog).
int quitconfirm(int full);
// A question with Yes and No, No the default: 1 for Yes.
int askyesno(HWND owner, const wchar_t* text);
void setsessioncaption();
void settraycaption();
void setlasttoplevel(HWND window);
// The session's read waits for keys (ready) or not: the session window's
// presses and caret act only while it waits.
void sessionreadystate(bool ready);
// Whether the session's read waits for keys (no APL code runs).
bool sessionwaiting();
// The session window's read of a line (the interpreter's line input): the
// held commands run first at the top level; then the development windows'
// key loop runs until the session enters a line (a line queued by an
// earlier Enter comes at once).
LineRecord* sessionreadline();
// The read waits in the key loop: the session made ready for keys before
// the loop waits, the held commands run between the waits of the top level.
void sessionread_install();
// Whether a left-button press at lparam is the third click of a double-click.
bool isdoubleclick(LPARAM lp);
// Show (bitmap: a file name, null for the setting GREET_BITMAP) or remove
// the greeting window.
void greetshow(bool show, const wchar_t* bitmap);
// -1 reset, 0 the end of a busy period, 1 its start.
void busycursor(int mode);
void startuperrorbox(const wchar_t* text);
// The session window's caret at its cell, when it has the focus.
void sessionplacecaret();
// Install the session's choice and start in the core's hooks.
void winsession_install();

// ---- stand-ins for the neighbours that come later ----------------------------
// The editing keys' built-in codes queued (Enter, Backspace, Delete, the
// cursor keys) until the key table gives them: whether vk was one.
void applyinitiallayout_standin();
