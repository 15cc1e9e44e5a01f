// Opening development windows: an editor on a name (from ⎕ED, )ED, the ED
// step of a window, the explorers and dialogs) and the tracers that the
// tracing code asks for, all through jedit_open, which makes the edit
// object, loads the text, registers the window and makes its native window.
// Also the names written in a line of text: the name around a column and
// the line number written in brackets behind it.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// Flags of jedit_open; the other bits go unchanged to the window creation.
constexpr uint32_t EOF_NOACTIVATE = 0x8, EOF_EXTERNAL = 0x40, EOF_READONLY = 0x4000, EOF_NAMEALLOW = 0x8000,
                   EOF_NAMEREFUSE = 0x10000, EOF_NOTREE = 0x20000, EOF_DISPLAYONLY = 0x100000;
// Bits jedit_open adds for the window creation.
constexpr uint32_t EOW_VSCROLL = 0x1, EOW_HSCROLL = 0x2, EOW_FUNCTION = 0x4, EOW_TRACKING = 0x8, EOW_EDWAIT = 0x20,
                   EOW_TREE = 0x100;

// What opening asks of the window side and of the tracing code; null
// entries do the least (no native window, no SingleTrace, no tracking).
struct EditOpenHooks {
    // The native window of the edit object: its handle, 0 when it could not
    // be made.  Null: the window lives in the table only.
    W (*create)(W* ref, int32_t kind, int32_t rows, int32_t cols, W parent, W extra, uint32_t flags);
    // The window's caption from the edit object's (jedit_caption).
    void (*title)(W* ref);
    // A text for the status field of the current GUI object.
    void (*status)(const char32_t* text);
    // SingleTrace: the id of an existing tracer moved to the head frame, 0 none.
    int32_t (*takeover)(uint32_t flags);
    // The system's active-window tracking is on.
    int32_t (*tracking)();
    // The thread number the remote IDE is told of a tracer.
    int32_t (*thread)();
};
extern EditOpenHooks editopenhooks;

// Open a window of kind (1 tracer, 2 editor) on the symbol in the
// right-argument register (the result register, when set, holds the value
// to show, such as the version of a function a frame runs): its id, 0
// when nothing was opened.  Outside a session: DOMAIN ERROR "The editor can
// only be used within a Session".  type: the edit type for a name without
// a value.  out, when given, receives 1 and the window gets no native
// window.  A locked function shows "Can't Edit" and opens nothing.
int32_t jedit_open(int32_t kind, W line, W col, uint32_t type, int32_t* out, W parent, uint32_t flags, W extra);
// jedit_open of an editor with flags inherited: from the innermost ⎕ED
// frame for source -1, else from the source window's edit object.
int32_t jedit_openfrom(int32_t kind, W line, uint32_t type, int32_t source);
// An editor left with EP after a fix: the name it fixed (the function's own
// for a Function) joins the result of the waiting ⎕ED.
void jedit_edfixed(W* ref);
// The first open editor that claims want (activated): its id, 0 when none.
int32_t jedit_findeditor(bool (*claims)(W* ref, const void* want), const void* want);
// An open editor already showing the symbol in the right-argument register
// (activated): its id, 0 when none.
int32_t jedit_findwindow();
// When value is a class, namespace or interface made from a script, the
// edit object edits the outermost script that holds it, editable: its name
// and space become the script's, the script's source is kept, the edit
// type follows the space and the current line moves by the first line of a
// nested space within the script.  False (nothing changed) otherwise.
bool jedit_bindscript(W* ref, W value);
// The editor with window id placed at the definition of the member name
// (n characters): the session's entry with its name as it is kept, and the
// editor's own.
void jedit_gotomember(int32_t id, const char32_t* name, UW n);
void jedit_svcmember(int64_t window, int32_t kind, const char16_t* name, UW n);
// The editor that the session's edit entry (editbyname) asks for.
int64_t jedit_svcopen(W* sym, int32_t kind, uint32_t types, int64_t asker);
// The editor on a source file that the session asks for (n 0: a new one).
int64_t jedit_svcopenfile(const char32_t* name, UW n, int64_t asker);
void editopen_init();
// The edit entry handed back to the stand-in that only records requests.
void editopen_leave();
// An editor on the name of n characters through the session's edit entry,
// for the window asker (-1 none): the window's id, 0 when none opened.
int64_t jedit_openname(const char32_t* name, UW n, uint32_t types, int64_t asker);

// The ED step on window ref (null: the session): the name at column col of
// the line text in the line buffer (root slot 23), with a line number
// written behind it; the new window's id or 0 (refused, or nothing opened).
// While a line runs the session and windows of the default name-editing
// mode refuse, a window refusing name editing always does.
int32_t jedit_edname(W* ref, W col);

// The length of the name token at position at of the text (an APL name,
// a qualified name, a system name after the quad), else 1.
using NameScanner = UW (*)(const char32_t* text, UW at, UW n);
UW jade_namelength(const char32_t* text, UW at, UW n);
// What is done with the name found: the text, its position and length.
using NameOpener = W (*)(const char32_t* text, UW at, UW len, void* data);
// The name of the line buffer's text that covers column col (a column just
// behind a name still selects it), handed to opener: its answer, or 0 when
// the text is empty.
W jade_namearound(W col, NameScanner scanner, NameOpener opener, void* data);
// The same on text of n characters that stays where it is while the scan runs.
W jade_namearoundtext(const char32_t* text, UW n, W col, NameScanner scanner, NameOpener opener, void* data);
// The line number written as "[n]" directly at position at (blanks allowed
// behind the digits only, at most 31 digits, the number within 32 bits),
// else -1.
int64_t jade_bracketline(const char32_t* text, UW at, UW n);
