// Fixing scripts: ⎕FIX turns the text of namespaces, classes and interfaces
// (or of one function) into objects of the current namespace; ⎕SRC gives
// back the lines a scripted space was made from.
//
// A fix reads its script through one cursor (a line and a column) kept in
// a fix state, collects every error of the script as a report line on the
// status output ("line(i,c) : error ACnnnn: " with the quoted line and a
// caret), and signals DOMAIN ERROR at the end when it counted any.
#pragma once

#include <cstdint>

#include "exec/startup.h"
#include "memory/memory.h"
#include "memory/pocket.h"
#include "state/aplerror.h"

// Option bits of a fix.
enum : uint32_t {
    FO_QUIET = 0x1,       // no report lines are written
    FO_NORESULT = 0x2,    // the result register is not set
    FO_INPLACE = 0x10,    // update in place
    FO_OWNER = 0x20,      // the owner (a linked file record) is the caller's
    FO_NAMES = 0x80,      // several objects; the result is their names
    FO_REQUIRED = 0x100,  // a :Required file: names with values are kept
    FO_NOINSTALL = 0x200, // the top-level space is built but not named
};

// Kinds of code, from the classification of the text.
enum : int { FK_FUNCTION = 1, FK_SCRIPT = 256, FK_INTERFACE = 1024 };

// Protected slots of a fix state.
// FS_PAIRS: the classes being replaced and their new ones, in pairs.
// FS_PRAGMAS: the line-pragma records, oldest first (see oo_fix.cpp).
// FS_MEMBERS: the member positions, in order of their first lines.
enum : int { FS_SOURCE, FS_RESULT, FS_NAMES, FS_SRCREC, FS_SPACE, FS_OWNER, FS_PAIRS, FS_PRAGMAS, FS_MEMBERS, FS_SLOTS };

// The fix state: the script as native text (one block, line starts in
// start[0 .. nlines]), the cursor, the counts and the references the fix
// holds.  It lives in the frame of the fix; fixtop is the newest.
struct FixState {
    FixState* prev;
    char32_t* text;
    UW* start;
    UW nlines;
    UW line, col;            // the cursor: line index, column in the current line
    const char32_t* cur;     // the current line (null beyond the last)
    UW curlen;
    int64_t errors;
    uint32_t options;
    int mode;                // a class with errors: 0 never installed, 1 installed
    int32_t firstmsg;        // first counted error whose text has no placeholder
    UW nnames;               // names fixed (FO_NAMES)
    UW npairs;               // classes replaced
    bool stop;               // the pre-scan asks to build nothing
    bool topdone;            // a top-level definition has been closed
    bool fx;                 // the fix's own ⎕FX of a function is running
    ProtectedLocal slot[FS_SLOTS];
    ErrorCleanup clean;
};
extern FixState* fixtop;

// While a copy fixes a class again: the space a path of n characters in the
// class's header or an :Implements statement names when the class's parent
// has none by it (the copy of an interface the class implemented), or null.
extern W* (*oofix_copiedspace)(const char32_t* path, UW n);

// The fix driver.  The right-argument register holds the lines (a nested
// vector of character vectors); kind is from the classification of the
// text.  The result (unless FO_NORESULT) is left in the result register.
Status* fixscript(Status* st, W owner, int mode, int kind, uint32_t options);

// A fix state over the lines in *source (the reference moves to it) that
// builds nothing, for the services that walk a script's lines; closed by
// fixclose (an error closes it too).
void fixopen(FixState* f, W* source);
void fixclose(FixState* f);
// The cursor at the first character of line n that is no blank and starts no
// comment (at the line's end when there is none).
void fixlinestart(UW n);
// The brace depth after the rest of the current line (quotes and a comment
// skipped), from depth; the cursor ends at the line's end.
int fixbracedepth(int depth);
// The cursor at name←{: the line of the brace that closes it when nothing
// but blanks and a comment follow that brace, -1 when no brace does, -2 when
// no dfn opens there.
long fixdfnstart();

// Report an error of the script at the cursor (counted), or a warning.
void fixreport(int32_t msg, ...);
void fixwarn(int32_t msg, ...);

// The source lines of a scripted space (only its own lines when it is
// nested in a script, with subrange), one new reference; 0 when it has none.
W scriptsrc(W* space, bool subrange);

// The names that cls and its base classes keep to resolve at their first
// use are resolved: a base class's name becomes the class (DOMAIN ERROR
// when it names none yet); an included namespace's name becomes the
// namespace, whose functions become the class's where it has none of that
// name (DOMAIN ERROR when it names no namespace yet).
void ooresolve(W* cls);

// 5160⌶ ⍵ (0 or 1): whether a base class or included namespace that a
// script names before it exists is kept by name, to be resolved when the
// class is first used; the setting before.
void ibeam5160(int32_t);

// Install ⎕FIX and ⎕SRC.
void oofix_init();
