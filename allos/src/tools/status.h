// The Status window's output: classes of output, the StatusFlags filter,
// the ShowStatusOnError switch, and the writer every reporter ends in.  The
// window itself is the window side's (`statussvc`); where there is none the
// text goes nowhere but the hook, the remote IDE and the echo.
#pragma once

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
// The element code whose colour class cls is drawn in: 100 information, 101
// error, 102 warning, 0 the system's window text.
int32_t status_colourelement(int32_t cls);
// The window's line count, -1 while it does not exist.
int32_t status_linecount();
