// The Status window's output: classes of output, the StatusFlags filter,
// the ShowStatusOnError switch, and the writer every reporter ends in.  The
// window itself is the window side's (`statussvc`); where there is none the
// text goes nowhere but the hook, the remote IDE and the echo.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Output classes: information, error, warning (4 or 8), never sent to the
// remote IDE, echoed to standard error in console-style processes.
constexpr int32_t SC_INFO = 1, SC_ERROR = 2, SC_WARN = 4, SC_WARN2 = 8, SC_LOCAL = 0x10, SC_ECHO = 0x20;

struct StatusServices {
    // Whether the Status window exists.
    bool (*exists)();
    // Open the Status pane (no parent, no rectangle).
    void (*open)();
    // Append n units of text in the colour of class cls.
    void (*append)(const char16_t* text, size_t n, int32_t cls);
    // The number of lines of the window's text.
    int32_t (*linecount)();
    // Empty the text (all) or the selection, asking first when confirm.
    void (*clear)(bool confirm, bool all);
    // The pixel width of n units of text in the window's font; 0 while it
    // has no text control.
    int32_t (*textwidth)(const char16_t* text, size_t n);
};
extern StatusServices statussvc;

// Every piece of output, with the executable's path, when set.
extern void (*status_outputhook)(const char16_t* path, const char16_t* text, int32_t cls);

// The StatusFlags mask: read once, 7 when the setting is absent or empty.
int32_t status_mask();
// ShowStatusOnError (the setting at the first use) and its new value v; the
// previous value.
bool status_autoshow();
bool status_setautoshow(bool v);
// Whether the Status window exists (never without the window side).
bool status_exists();
// The writer: text as given (n units) to the hook, the remote IDE (unless
// SC_LOCAL) or the window (opened first under ShowStatusOnError), and the
// echo.  No filtering.
void status_write(const char16_t* text, size_t n, int32_t cls);
// text with CR LF, written when cls shares a bit with the mask.
void statusprint(const char16_t* text, int32_t cls);
// count tabs, each its own piece, then the text through `statusprint`.
void statusprint_indent(int count, const char16_t* text, int32_t cls);
// The printf-style reporters (and `statusprintf`, class 2): the text, cut to 2048 units, through `statusprint` with class 1,
// 4 or 34.  A console-style process, or one without the window side, writes
// the line to standard error instead, as its Status window.
void status_note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void status_warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void status_info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void status_vreport(int32_t cls, const char* fmt, va_list ap);
// ShowStatusOnError inverted: the session's "[AutoStatus]" items checked to
// match, the new value stored unless the process is session-less.
void status_toggleauto();
// The element code whose colour class cls is drawn in: 100 information, 101
// error, 102 warning, 0 the system's window text.
int32_t status_colourelement(int32_t cls);
// The colour (red in the low byte) of element code, its foreground or its
// background: the editor colours once a scheme has filled them; before, the
// element's own colour (green, red, blue on yellow).
uint32_t status_elementrgb(int32_t code, bool back);
// The window's line count, -1 while it does not exist.
int32_t status_linecount();
// Whether the reporters write to standard error instead of the window: a
// console-style process, or one without the window side.
bool status_console();
// The width of the first count units of text as the Status output shows
// it: pixels in the window's font (at most 0xFFFF; 0 while the window has
// no text control), or in a console one column a unit.
int32_t status_textwidth(const char16_t* text, size_t count);
