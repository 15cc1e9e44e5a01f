// The menus of the session and of the editor and tracer frames brought up
// to date as they drop down: which items are enabled, grayed and checked by
// the state of the window that owns the menu, the shortcuts shown after a
// tab, and the captions of the items that name the current object.  The
// rules work on any menu through a small table of operations, so that the
// resource menus and the session's menu objects share them.
#pragma once

#include <cstdint>

#include "appshell/devwin.h"
#include "appshell/sesscmd.h"

// Commands the rules and the editor menu name (the session's own commands
// are its SC_ numbers).
constexpr int32_t CM_FIX = 61446, CM_EDIT = 61452, CM_EXIT = 61453, CM_ABORT = 61454, CM_UNDO = 61467,
                  CM_REDO = 61468, CM_CUT = 61469, CM_PASTE = 61470, CM_COPY = 61471, CM_MOVE = 61472,
                  CM_DELETE = 61473, CM_OPEN = 61474, CM_CLEAR = 61475, CM_REFORMAT = 61476, CM_FIND = 61478,
                  CM_REPLACE = 61479, CM_TOOLSSHOW = 61488, CM_LINENUMBERS = 61490,
                  CM_CONFIGURE = 61491, CM_EXPLORER = 61495, CM_OBJPROPS = 61496, CM_CLOSEALL = 61499,
                  CM_STATUS = 61500, CM_AUTOSTATUS = 61501, CM_CHOOSECOLOURS = 61502, CM_EVENTVIEWER = 61512,
                  CM_PARTFIX = 61516, CM_FIXSCRIPT = 61517, CM_SELECTALL = 61523, CM_EDITORTYPE = 61524,
                  CM_CLOSEAPPDOMAIN = 61525, CM_OBJSTOP = 61527, CM_OBJHELP = 61528, CM_LANGUAGEBAR = 61529,
                  CM_FNLINENUMBERS = 61530, CM_FULLSCRIPT = 61531, CM_SYNTAX0 = 61535,
                  CM_AUTOFORMAT = 61548, CM_HIGHLIGHTALL = 61549, CM_PRINTLOG = 61565, CM_PRINTSETUP = 61566,
                  CM_OBJPRINT = 61568, CM_DEBUGGER = 61572, CM_STACK = 61573, CM_THREADS = 61574,
                  CM_TOKENPOOL = 61575, CM_TSMTRACE = 61584, CM_REFACTOR = 61601, CM_OUTLINING = 61606,
                  CM_EXPANDALL = 61607, CM_COLLAPSEALL = 61608, CM_OUTLINEEND = 61609, CM_EXPANDBELOW = 61610,
                  CM_COMPILEERRORS = 61618, CM_TREEVIEW = 61619, CM_OBJDELETE = 61460, CM_HELP = 61465,
                  CM_EXPOSESESSION = 61631, CM_EXPOSEROOT = 61632, CM_EXPOSEGUI = 61634, CM_EDITALT = 61482,
                  CM_MAKEOCX = 61506, CM_AUTOMAKEOCX = 61507, CM_PRINTFNS = 61567;

// The keyboard command code of an editor menu command, 0 when it has none.
int32_t editormenucode(int32_t command);

// The session actions whose shortcuts the menus show, with their codes.
struct ShortcutAction {
    int32_t command, code;
};
constexpr int SHORTCUT_ACTIONS = 27;
extern const ShortcutAction shortcutactions[SHORTCUT_ACTIONS];

// The caption with "\t" and the shortcut text after the part before any
// tab, into out (at most 255 characters and the 0); the caption unchanged
// when the shortcut is "(None)" or empty.  The length.
int32_t captionwithshortcut(const char16_t* caption, const char16_t* shortcut, char16_t* out);

// The [ObjStop] caption from the item's template for the function name
// and the line its record holds (below 1 reads as 1), and the [ObjHelp]
// caption for a text; into out (256 units).  True when the caption was
// built; false (out the template, or the default "Stop" / "Help" when
// there is no name) otherwise.  "%s" and "%i" are filled as text, never
// through a format.
bool stopcaptiontext(const char16_t* tmpl, const char16_t* name, int32_t line, char16_t* out);
bool helpcaptiontext(const char16_t* tmpl, const char16_t* text, char16_t* out);

// What a menu offers the rules.  has: the menu holds the command;
// enableall: every item (by position) enabled, or all grayed.
struct MenuOps {
    void* menu;
    bool (*has)(void* menu, int32_t command);
    void (*enable)(void* menu, int32_t command, bool on);
    void (*check)(void* menu, int32_t command, bool on);
    void (*caption)(void* menu, int32_t command, const char16_t* text);
    void (*shortcut)(void* menu, int32_t command, int32_t code);
    void (*enableall)(void* menu, bool gray);
};

// The state the rules read besides the window's.
struct MenuState {
    DevWindowInfo w;      // kind DW_NONE when the menu's window is none
    bool busy;
    bool configuring;     // the configuration dialog is open
    bool printing;
    bool blocked;         // the session is blocked
    bool autoformat;      // scripts reformat automatically
    bool highlightall;
    uint32_t tsm;         // the trace/stop/monitor mask
    int32_t windows;      // development windows open
};

// The rules of a resource menu (the editor and tracer frames' menus and
// the session's built-in menu): the popup is told by the item it holds.
void resmenurules(const MenuState& s, const MenuOps& m);
// What idebusy weighs: the window's gate forbids changes, the interpreter's
// input state flag, the APL threads and whether the window's is suspended,
// a pending request, a non-blank session input line, the session's waiting
// flag.
struct BusyInputs {
    bool gateforbids, inputstate;
    int32_t threads;
    bool suspended, pending, inputnonblank, waiting;
};
bool idebusyof(const BusyInputs& b);

// The editor menu's own toggles: automatic reformatting of scripts (the
// setting AutoFormatScripts, read once) and the highlighting of all matches.
extern bool autoformatscripts, highlightallmatches;
bool autoformatsetting();
// Command 61531: flip the full-script flag of script kind 0 or 1 and write
// both as Editor\InitFullScript0 and Editor\InitFullScript1.
void togglefullscript(int32_t scriptkind);
extern bool initfullscript[2];

// What the rules of a session menu (the session object's menus, whose items
// are found by their actions) weigh besides MenuState.
struct SessionMenuExtra {
    int32_t trapflags;      // the setting TrapFlags: 1 traps off, 2 off at suspension
    bool languagebar;       // the language bar exists
    bool appdomain;         // a .NET application domain exists
    bool nameclass;         // the current name has a name class
    bool link;              // a link text is known
    bool helpknown;         // help knows the current name
    bool seload;            // the session manager allows a session load
    bool printable;         // there is something to print
    bool statuswindow, eventviewer;
    uint32_t exposure;      // the exposure options 1 session, 2 root, 4 GUI
};
// Whether help has a page for the text (at most 256 characters are looked at).
bool helpknows(const char16_t* text);
void sessmenurules(const MenuState& s, const SessionMenuExtra& x, const MenuOps& m);
