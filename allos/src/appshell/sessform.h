// The session form's rules that need no window: which kind of session a
// process opens, the rectangle a session started minimised or maximised
// restores to, the session and tray captions, the run-time refusal's text,
// the third click of a double-click, the busy count and the session
// window's scroll bars.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- the kind of session -------------------------------------------------------
enum SessionKind {
    SESS_CONSOLE,   // standard input and output serve the session, as on Linux
    SESS_WINDOW,    // the development session: the session window
    SESS_REFUSAL,   // a run-time application: any use of the session is refused
};
// The session a process opens: the console when standard input is
// redirected, a service runs (service level 1 or more, or a service word on
// the command line), or a command-line word asks for it ("-C", "-script");
// else the run-time refusal when the option word has no development session
// (bit 3), else the session window.
SessionKind sessionkindfor(bool stdinredirected, uint32_t optionword, int servicelevel, int count,
                           const char16_t* const* items);

// ---- placement -----------------------------------------------------------------
struct SessRect {
    int left, top, right, bottom;
};
// Whether a show command starts the form minimised or maximised
// (SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE,
// SW_FORCEMINIMIZE).
bool sessminmaxshow(int showcmd);
// The normal rectangle of such a form: two thirds of the screen's width and
// half its height at the top left.
SessRect sessrestorerect(int screenwidth, int screenheight);

// ---- captions ------------------------------------------------------------------
// The session form's title from the template SESSION (default
// "{WSID} {SNSID}- {PRODUCT}", title "Session") into out (cap units,
// terminated): its length.
size_t sessioncaptiontext(char16_t* out, size_t cap);
// The tray icon's tip from the template SysTray (default "{WSID} Settings").
size_t traycaptiontext(char16_t* out, size_t cap);

// ---- the run-time refusal ------------------------------------------------------
constexpr size_t REFUSALTEXTCAP = 1024, REFUSALTITLECAP = 128;
// The refusal's text (setting RunTimeError, at most 510 characters, each
// "\n" written as a blank and a line feed; else the standard text) and title
// (RunTimeTitle, at most 126 characters; else the product's title).
void runtimerefusaltext(char16_t* text, char16_t* title);
// True for the first call of the process only: the refusal acts once.
bool runtimerefusalfirst();
// Forget the calls (tests).
void runtimerefusalreset();

// ---- the pointer and the busy cursor -------------------------------------------
// Whether a press at (x, y) at time now is the third click of a
// double-click: less than 5 pixels from the remembered press (x0, y0) on
// both axes and less than limit milliseconds after the remembered
// double-click time (message times, which wrap).
bool isthirdclick(int x, int y, int x0, int y0, uint32_t now, uint32_t dbltime, uint32_t limit);
// The busy count after mode: -1 resets it, 0 lowers it (not below 0), 1
// raises it.  The wait cursor shows while it is positive.
int busycount(int mode);

// ---- the session window's scroll bars ------------------------------------------
// From the line count L, the vertical offset o, the rows r and columns c
// shown, the widest line W and the first shown column h.
struct SessScrollBars {
    bool setvertical;    // false when the position is 0: no bar changes
    int64_t vmax, vpage, vpos;
    int64_t hmax, hpage, hpos;   // hpos is also the new first column
};
SessScrollBars sessscrollbars(int64_t lines, int64_t offset, int64_t rows, int64_t cols, int64_t widest,
                              int64_t firstcol);

// ---- the form's menus and commands ---------------------------------------------
// The Window menu's list of development windows (window id = command - the
// first) and the File menu's recent workspaces (entry = command - the first).
constexpr int32_t SFC_WINDOWFIRST = 62745, SFC_WINDOWLAST = 62999;
constexpr int32_t SFC_RECENTFIRST = 62440, SFC_RECENTLAST = 62489;
// The recent-workspace entry that a key chooses while the File menu is open:
// the digits 1 to 9 (virtual-key codes) choose the entries 0 to 8, only up
// to count entries; -1 for any other key.
int sessmenudigit(int vk, int count);

// ---- the Session object's state ------------------------------------------------
// The Session object's flags after the form was minimised (state 1),
// maximised (2) or restored (0): the minimised and maximised bits
// (minbit, maxbit), one set and the other cleared, or both cleared.
uint32_t sessstateflags(uint32_t flags, int state, uint32_t minbit, uint32_t maxbit);
// The show command of a form whose flags have those bits: minimised,
// maximised, else normal.
int sessstateshow(uint32_t flags, uint32_t minbit, uint32_t maxbit);

// ---- remembered window rectangles ----------------------------------------------
// A rectangle setting's text: up to four decimal fields left, top, right,
// bottom separated by commas (a run of commas is one separator; later fields
// are ignored) read into r as far as they go; a text of 32 characters or
// more counts as empty.  The number of fields read.
int windowrectparse(const char16_t* text, int32_t r[4]);
// The setting's text of r into out (cap units, terminated).
void windowrecttext(const int32_t r[4], char16_t* out, size_t cap);
