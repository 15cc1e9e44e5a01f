// Editor services for scripts: the skeleton of a new script, the name a
// script defines, the lines the editor shows for a scripted object, the
// reformatting of a script's indentation, the question asked when a class was
// fixed with errors and the texts of the editor's fix commands.
#pragma once

#include <cstdint>

#include "exec/startup.h"
#include "memory/pocket.h"

// Line i of a source as 4-byte characters and their count (as the text
// classifier takes them).
using LineGetter = const char32_t* (*)(void* source, UW i, UW* n);

// Edit kinds of the spaces a script defines (kind bits 0x700 all three),
// of a function and of a text of several objects.
constexpr int32_t EK_FUNCTION = 1, EK_NAMESPACE = 256, EK_CLASS = 512, EK_INTERFACE = 1024, EK_SPACES = 0x700,
                  EK_SEVERAL = 16384;

// The two lines of a new script for the space called name (n characters,
// a text outside the workspace):
// ":Class name" ":EndClass" for EK_CLASS, ":Interface name" ":EndInterface"
// for EK_INTERFACE, else ":Namespace name" ":EndNamespace"; a new nested
// vector of 4-byte character vectors.
W* scriptskel(const char16_t* name, UW n, int32_t kind);

// Where the name that a script defines stands: the first line that is not
// blank or a comment must open a class, namespace or interface (":Class",
// ":Namespace", ":Interface", without regard to case) with a name after it;
// a colon before a word of less than two letters passes the line over.
// True with its line, column and length; false when the script opens with
// anything else.  The lines are the getter's (the editor hands in its text
// with the line being edited in place of the stored one).
bool scriptname(void* source, UW count, LineGetter line, UW* at, UW* column, UW* length);

// The lines the editor shows for the stored source of a scripted object: a
// packed script is expanded, a linked file read again (asking when it changed
// since it was read), a simple character array made a vector of its rows; any
// other value is returned as it stands.  A new reference.
W editsrc(W stored);

// Reformat the lines in the right-argument register into the result
// register: each line indented by its nesting (TabStops blanks a level; the
// space keywords nest, the statements of a space's head stand one level out),
// functions laid out as their listing at their depth.  Blank and comment lines
// and what cannot be understood keep their indentation; functions that do not
// fix keep their lines.
void fmtscript();

// The question asked when a definition was built with errors, for fix mode
// mode: 0 and 1 are answers already (do not install, install); any other mode
// asks the user through the box service (No when there is none): 1 to keep
// the definition anyway, else 0.
int fixerrask(void* owner, int mode);

// What the box of fixerrask is asked: owner, text, caption, style (Yes and
// No, information icon, No the default, task-modal), the confirmation
// setting that may answer instead, the help page and the box's width.  The
// button chosen (6 Yes).  The window side installs it.
struct FixErrQuestion {
    void* owner;
    const char16_t* text;
    const char16_t* caption;
    uint32_t style;
    const char16_t* confirm;
    const char16_t* help;
    int32_t width;
};
extern int (*fixerrbox)(const FixErrQuestion* q);

// The editor's fix commands and their texts.
constexpr int32_t CMD_FIX = 61446, CMD_FIXOTHER = 61517, CMD_EXITFIX = 61453, CMD_EXITFIXOTHER = 61516;
struct FixMenuText {
    int32_t command;
    const char16_t* text;
};
// The texts of the four commands for an editor of kind kind, with or without
// suspended functions of its object (the preference of that state decides
// which fix the plain command does).
void fixmenutexts(int32_t kind, bool suspended, FixMenuText out[4]);
// The menu service through which fixmenu changes an editor's menu: whether
// it holds a command, and its new text.
struct FixMenuService {
    bool (*has)(void* menu, int32_t command);
    void (*settext)(void* menu, int32_t command, const char16_t* text);
};
// Set the texts of the fix commands that the menu holds.
void fixmenu(const FixMenuService* svc, void* menu, int32_t kind, bool suspended);

// What the editor knows when it fixes a script: the editor's object (0
// none), its edit kind, whether it is linked to a file, whether the command
// asks for the other fix than the preference, whether functions of it are
// suspended, and whether the space it replaces was built by ⎕FIX with left
// argument 0 without being named.
struct EditorFix {
    W owner;
    int32_t kind;
    bool linked, other, suspended, unnamed;
};
// The fix options for the editor's fix: several objects, the owner's
// link, and update in place when only the functions are fixed.
uint32_t editorfixoptions(const EditorFix* e);
// Fix the lines in the right-argument register as the editor does: reformat
// them (a linked script only when the setting AutoFormatScripts is on), then
// fix them asking once about classes with errors; the result as fixscript
// gives it.
Status* editorfix(Status* st, const EditorFix* e);
