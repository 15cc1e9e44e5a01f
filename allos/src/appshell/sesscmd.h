// Session commands: the numbers the session's menus, tool buttons and
// accelerators give, and their actions.  The commands that change the
// workspace are not run where they are chosen: they are posted to the
// session form, held, and run by the session's read at the top level, as the
// system command typed at the prompt, on a clean interpreter stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sysfns/qmarks.h"

enum SessionCommand : int32_t {
    SC_OFFREQUEST = 2207,  // the quit of the session window
    SC_WSCLEAR = 61444,
    SC_WSLOAD = 61445,
    SC_WSSAVE = 61446,
    SC_WSSAVEAS = 61447,
    SC_WSCOPY = 61448,
    SC_WSDROP = 61449,
    SC_CONTINUE = 61450,
    SC_OFF = 61451,
    SC_SELOAD = 61456,
    SC_SESAVE = 61457,
    SC_SESAVEAS = 61458,
    SC_WSXLOAD = 61459,
    SC_PCOPY = 61462,
    SC_ABOUT = 61464,
    SC_FIND = 61478,
    SC_REPLACE = 61479,
    SC_INTERRUPT = 61485,
    SC_WSSEARCH = 61497,
    SC_CLEARTSM = 61498,
    SC_RESETDOCKING = 61510,
    SC_WEBSITE = 61513,
    SC_SUPPORTMAIL = 61515,
    SC_GOTOLINE = 61520,
    SC_DISABLETRAPS = 61522,
    SC_EDITTEXTFILE = 61532,
    SC_DISABLETRAPSATSUSPENSION = 61543,
    SC_DOCCENTER = 61556,
    SC_OPENLOG = 61562,
    SC_SAVELOG = 61563,
    SC_SAVELOGAS = 61564,
    SC_README = 61558,
    SC_RESET = 61570,
    SC_OPENLINK = 61614,
    SC_COPYLINK = 61615,
};

// The deferred-command message to the session form: wParam the command,
// lParam the request number (of the window side's request table) of a heap
// block holding the 0-ended file name, or 0 for none.
constexpr uint32_t SESSCMD_MSG = 2264;

// File names chosen in the dialogs are taken whole: this many characters
// with the 0, never cut to a shorter buffer.
constexpr size_t SESSPATHMAX = 32768;
// The name the last file dialog chose, absolute (empty when cancelled).
extern char32_t sessfilename[SESSPATHMAX];

// What the commands ask of the window side; a null entry does nothing.
struct SessCmdServices {
    // The session form (the owner of the commands' boxes), null when none.
    void* (*form)();
    // Post the deferred command with name (a malloc block the receiver
    // frees; null for none): whether it was posted (when not, name is freed).
    bool (*post)(int32_t command, char32_t* name);
    // The workspace and session file dialog for command: the chosen name
    // into buf (cap characters, empty when cancelled); the command as the
    // dialog left it (its check box turns a load into XLOAD, a copy into PCOPY).
    int32_t (*filedialog)(void* owner, int32_t command, char32_t* buf, size_t cap);
    // The current directory into buf (cap characters): its length.
    size_t (*curdir)(char32_t* buf, size_t cap);
    void (*about)(void* owner);
    void (*gotoline)(void* window);
    void (*weakinterrupt)();
    // The text on the clipboard as Unicode text.
    void (*copytext)(const char32_t* text, size_t n);
    // The editor menu handler, for commands of no other kind.
    void (*editormenu)(void* window, int32_t command);
    // [ResetDocking]: the development panes float again and their saved places go.
    void (*resetdocking)();
    // [Explorer]: the Workspace Explorer shown, restored or focused.
    void (*explorer)();
    // [Find] and [Replace]: the Find (0) or Find / Replace (1) dialog over
    // the current development window; [WSSearch]: the Find Objects window.
    void (*finddialog)(int32_t replace);
    void (*findobjects)();
    // A development tool's command (its window opened): whether it took it.
    bool (*tool)(void* window, int32_t command);
};
extern SessCmdServices sesscmdsvc;

// Carry out command from development window window; from the session form
// when flag is 1.  1 when it was a session command, 0 when it is a GUI
// object's control id (the object system handles it).
int sessioncommand(void* window, int32_t command, int flag);

// Run a deferred command with its argument (a malloc block, freed here, or
// null).  A command that needs a name runs only with one; a name too long
// for the command line is reported, never cut.
void runsessioncommand(int32_t command, char32_t* argument);
// Post command with a heap copy of name (null: none) to the session form.
void postsessioncommand(int32_t command, const char32_t* name);

// The deferred commands that reached the session form wait here until the
// session's read at the top level runs them: taken by any other pump (⎕DQ,
// a modal box's loop, a callback's or ⎕SR's pump) they would replace the
// workspace under the native frames of running code.
constexpr size_t SESSHOLDMAX = 32;
// Hold command with its argument (a malloc block, owned here from now on,
// or null): false when the hold is full (the block is freed, the command lost).
bool holdsessioncommand(int32_t command, char32_t* argument);
// A deferred command that reached the session form: the quit ([Off], the
// off request) runs at once, also under running code's frames (ending the
// process replaces no workspace under them), after the session saves held
// before it; every other command is held as holdsessioncommand does.
bool takesessioncommand(int32_t command, char32_t* argument);
// Run the held commands in the order they came, each taken off the hold
// before it runs, so that one that jumps out (an error, a session load's
// return to the top level) leaves the rest for the next read.  Whether any ran.
bool runheldsessioncommands();
// How many are held.
size_t heldsessioncommands();

// The file dialog for command: the chosen name, made absolute, in
// sessfilename (empty when cancelled); the command as the dialog left it.
int32_t sessionfiledialog(void* owner, int32_t command);
// Choose a workspace and post the load (XLOAD with xload), copy (PCOPY with
// pcopy) or drop; nothing when the dialog is cancelled.
void menuload(bool xload);
void menucopy(bool pcopy);
void menudrop();

// name made absolute against the current directory curdir: a name that
// starts with two backslashes or a drive stays, one backslash puts it on the
// current drive, anything else gets the directory in front ("\" between
// unless the directory is a drive root).  Into out (cap characters, 0-ended):
// false, out empty, when it does not fit.
bool sessabsolute(const char32_t* name, const char32_t* curdir, char32_t* out, size_t cap);

// The [ClearTSM] report of what cleartsm removed into out (cap units):
// the counts of trace, stop and monitor bits, or that there were none.
void cleartsmtext(const TsmCounts& removed, char16_t* out, size_t cap);

// Report a failed session load or save (verb "load" or "save") of file
// name: in the event log and a box owned by the session form.  Nothing for
// code 0.  The code.
int loadsaveerror(int code, const char32_t* name, const char16_t* verb);
// Its text into out (cap units, 0-ended).
void loadsaveerrortext(int code, const char32_t* name, const char16_t* verb, char16_t* out, size_t cap);

// "Loading " or "Copying " and name (null: the empty text) in the Session
// object's status field, at most 256 characters.
void statustextload(const char32_t* name, bool copying);
// Its text into out (257 characters with the 0).
void statusloadtext(const char32_t* name, bool copying, char32_t* out);
// Where statustextload shows its text (the session window sets it).
extern void (*sessionstatustext)(const char32_t* text);
// A progress text (UTF-16, null: none) shown the same way; its first
// character is kept in sessstatusshown, which says whether one is shown.
void sessiontextprop(const char16_t* text);
extern char32_t sessstatusshown;
