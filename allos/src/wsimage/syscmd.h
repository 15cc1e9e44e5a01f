// The workspace side of the system commands: the handler table, the dispatch
// step, command output, the option parser, the reference-path report and
// leaving the interpreter.
#pragma once

#include <cstdint>

#include "memory/pocket.h"

// A handler gets the line-image cell where its argument begins.  The
// subsystem that serves a command puts its handler in the command's row.
using SysComFn = void (*)(char32_t* arg);
extern SysComFn syscomtable[32];

// Run workspace command index with its argument at line-image cell argpos,
// end a line the command left open and reset the line image.
void syscomrun(uint32_t argpos, uint32_t index);

// ---- command output ----------------------------------------------------------------------
// Set while the last line of command output has not been ended; the
// dispatchers clear it before a command and end the line after it when set.
extern int32_t cmdoutopen;
// Width classes of command output texts.
constexpr int CO_TEXT8 = 7, CO_TEXT16 = 8, CO_TEXT32 = 9;
// Flags of cmdout.
constexpr int CO_NEWLINE = 1, CO_PADAFTER = 2, CO_TABBEFORE = 4, CO_UNLIMITED = 8, CO_INDENT = 16;
// Lay count characters of text (null: only the flags act) out in lines of the
// print width with tab stops every 8 columns; the column after the output.
W cmdout(const void* text, int wclass, UW count, int flags);
// Write count characters of a width class (0 or 7, 8, 9) through the session
// output gate; any other class writes nothing.
void cmdout_chars(const void* text, int wclass, UW count);
// Write one line end (character 13) through the gate.
void cmdout_newline();
// End the line when a command left it open.
void cmdout_close();

// ---- workspace files -----------------------------------------------------------------------
// Characters of a workspace name with its extension.
constexpr UW WSNAMEMAX = 260;
// Command output: 1-byte, 2-byte and 4-byte texts, where a "\n" ends the line.
void ws_say(const char* s);
void ws_say16(const char16_t* s);
void ws_say32(const char32_t* s, UW n);
// The file's modification time as "Www Mmm dd hh:mm:ss yyyy" and a line end,
// or the line end alone when it cannot be had.
void ws_saytime(const char* path);
// The line that says a load or copy dropped compiled code, once.
void ws_saybcdropped();
// The name in [first, end) into out (at most most characters, the rest cut
// off, and a 0): unquoted when it begins with a double quote (which must
// close it, inner quotes doubled), else free of blanks.  Its length, or -1
// after printing "unacceptable char".
int64_t ws_takename(const char32_t* first, const char32_t* end, char32_t* out, UW most = WSNAMEMAX);
// The workspace file a name stands for: tried as given when it holds a folder
// separator, else in each element of WSPATH, with each workspace extension
// when it has none of its own.  The temporary files that stopped saves of
// the file found left beside it are removed.
struct WsSearch {
    char path[8192];   // the file found
    int fd;            // open for reading, or -1
};
bool ws_search(const char32_t* name, UW n, WsSearch* s);
// A load or copy of the file s found refused with code, and a line end: a
// reason said of the file (" is not a ws.") follows its full name.
void ws_sayrefused(int code, const WsSearch* s);

// The name a namespace is known by within its parent ("#" for the root) and
// its length.
const char16_t* nsshortname(W* ns, UW* len);

// ---- options of commands -------------------------------------------------------------------
enum SysComOptKind : int32_t { SCO_FLAG = 0, SCO_INT = 1, SCO_STRING = 2 };
// One option a command accepts, on the command's own stack.
struct SysComOption {
    const char* name;   // compared without regard to the case of a-z
    int32_t kind;
    int32_t given;
    int32_t value;      // a flag: 1 when given; an integer: its value
    char32_t* str;      // a string: allocated (std::malloc), freed by the command
};
// Parse and blank the "-name[=value]" options of a 0-ended text in place; the
// descriptors follow as SysComOption* ended by a null pointer.  The first
// non-blank character left, or null after every problem has been reported.
char32_t* syscom_options(char32_t* text, ...);
// The integer parameter in [first, end): 2 none, 1 a number (in *value), 0
// after reporting "invalid parameter".
int syscom_intparam(const char32_t* first, const char32_t* end, int32_t* value);
// A string value starting at text (after the "="): an allocated 0-ended copy
// and the characters it used, or null when it is invalid.
char32_t* syscom_optstring(const char32_t* text, int64_t* used);
// An allocated 0-ended copy of [first, end) without a leading double quote.
char32_t* syscom_strdup(const char32_t* first, const char32_t* end);
// The checking services over the right-argument register, results in the
// result register: the option parser with the options null, int and str, and
// the integer parameter of the text after its first word.
void ibeam2329();
void ibeam2330();

// ---- the reference that refuses )CLEAR, )SAVE or )CONTINUE -----------------------------------------
constexpr int REFPATHMAX = 1024;
struct RefPath {
    uint32_t count;                // entries in use
    W entries[REFPATHMAX];         // symbol nodes; the first the innermost
    W lastvisited;                 // the pocket the collector visited last
    W space;                       // the searched namespace (or a reference to it)
};
// Write the searched namespace's name, then the entries from the outermost
// in, each after "." (it lies directly in the namespace named before it) or
// "...", and a line end.
void refpathprint(const RefPath* rec);

// ---- leaving ---------------------------------------------------------------------------------------
// The stored exit code and the process's embedded state.
extern int32_t storedexit;
extern bool embedded;
// End the interpreter on request: line is null for ⎕OFF and the end of input;
// noarg is set when ⎕OFF was given no value.  With a value in the
// right-argument register (⎕OFF n) that becomes the exit code.
void sys_off(char32_t* line, int noarg);
// )OFF
void cmd_off(char32_t* arg);

// The workspace commands.
void cmd_save(char32_t* arg);
void cmd_load(char32_t* arg);
void cmd_xload(char32_t* arg);
void cmd_wsid(char32_t* arg);
// ⎕WSID's text as stored (with its extension) into buf, at most cap
// characters; its length.
UW wsidtext(char32_t* buf, UW cap);
void cmd_clear(char32_t* arg);
// )COPY and )PCOPY: copy names (all without names) from a workspace file
// into the current namespace; )PCOPY replaces no existing name.
void cmd_copy(char32_t* arg);
void cmd_pcopy(char32_t* arg);
// ⎕LOAD's body: a failure that leaves the workspace as it was gives its
// reason; otherwise the workspace is replaced (or cleared, with DOMAIN ERROR)
// and the interpreter goes on at the top level, running ⎕LX.
int32_t ws_loadfromcode(const char32_t* name);
// Install the load and the copy as ⎕LOAD's and ⎕CY's entries.
void wsfromcode_init();
// Install the steps of )CLEAR, ⎕OFF and the loads after the destructors they run.
void wscmds_init();
// )CONTINUE: unless refused, save the workspace as CONTINUE and end.
void cmd_continue(char32_t* arg);
// The name lists: the names of one class in the current namespace whose
// first character is the argument's first or later, in columns of 8.
void cmd_fns(char32_t* arg);
void cmd_vars(char32_t* arg);
void cmd_ops(char32_t* arg);
void cmd_obs(char32_t* arg);
void cmd_classes(char32_t* arg);
// )ERASE names: each is erased, or reported as not found or (a label) not erased.
void cmd_erase(char32_t* arg);
// )SI [n]: the calls on the state indicator, the newest first; n > 0 the
// newest n, n < 0 the oldest -n.
void cmd_si(char32_t* arg);
// )SINL [n]: the same, each traditional function's call followed by the
// names it localises.
void cmd_sinl(char32_t* arg);
// )RESET [n] and )SIC [n]: without n the state indicator is cleared; with n
// the newest n calls (n < 0: all but the oldest -n) are cut back, to the
// next suspension.
void cmd_reset(char32_t* arg);

// Load the workspace named on the command line.  The name is data: it never
// passes through command text, so nothing in it can act as another command.
void wsload_named(const char16_t* name);
