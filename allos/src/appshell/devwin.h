// What the development forms, their toolbar, margin columns and menus ask
// of the window manager that owns those windows: the records of the windows
// by id, the state of one window, its text lines and the commands it carries
// out.  A window is the native handle of its text window.  Until the window
// manager fills the table, its stand-in keeps the records of the forms
// opened (no object ever changes, the command AB closes the window), and
// every window answers as no development window to the toolbar, margins
// and menus (info false): nothing is run or changed.
#pragma once

#include <cstdint>

#include "classes/oo_outline.h"
#include "session/linemarks.h"

// Development window kinds.
constexpr int32_t DW_NONE = -1, DW_SESSION = 0, DW_TRACER = 1, DW_EDITOR = 2;

// Margin column kinds, also their bits in DevWindowInfo::columns.
constexpr int32_t MC_LINENUMBERS = 2, MC_TSM = 1, MC_OUTLINE = 3, MC_TEXT = 4, MC_LONGLINE = 5, MC_FNLINENUMBERS = 6,
                  MC_COMPILE = 7;
constexpr uint32_t mcbit(int32_t kind) { return 1u << kind; }

// Search option bits; with the search text set, SO_REPORT (no option of its
// own) asks for a text that does not compile to be reported.
constexpr uint32_t SO_CASE = 1, SO_WORD = 2, SO_REGEX = 4, SO_HIDDEN = 0x80, SO_REPORT = 0x10000;

// Syntax modes.
constexpr int32_t SYN_NONE = 0, SYN_APL = 1, SYN_JSON = 2, SYN_XML = 3;

struct DevWindowInfo {
    int32_t kind;
    uint32_t edittype;      // the edit-type bits (EDT_FUNCTION, EDT_CLASS ...)
    bool readonly;          // the text-change gate forbids changes
    uint32_t columns;       // mcbit of each margin column shown
    bool treeview;          // the window's tree pane exists
    uint32_t searchopts;
    int32_t syntax;
    bool canundo, canredo, selection;
    bool innermost;         // a tracer: it traces the innermost frame
    bool wholescript;       // a tracer: it shows the whole script
    int32_t charwidth, rowheight;  // the window's character cell in pixels
    int32_t toprow;         // the first line shown
    int32_t linenumberwidth;  // characters of the line-number prefix
};

// One text line as the margin columns see it.
constexpr uint32_t LF_LONG = 0x4000000;   // beside the mark bits
constexpr uint32_t LK_STOPONLY = 4, LK_ALLMARKS = 8, LK_COMPILED = 0x200;
struct DevLine {
    int32_t index;          // the line's number in the window's text
    uint32_t flags;         // LF_ bits
    uint32_t kind;          // LK_ bits
    uint8_t compilestatus;  // non-zero: the compiler failed on the line
    const char32_t* text;   // the line's characters (borrowed until the next call)
    int32_t length;
    const char16_t* reason;  // why the compiler failed, or null
};

// The name under a window's cursor.
struct DevName {
    const char16_t* name;   // null when there is none
    int32_t nameclass;      // 0 when it has none
    int32_t line;           // the line its record holds, 0 none
    const char16_t* help;   // the text help is asked for, or null
};

// An outline node of a script window: a block that folds, or a single-line
// member.  The window manager owns the nodes; the outline column sets and
// clears the hot bit of the one under the pointer.
struct OutlineNode {
    int32_t first, last;  // its lines
    int32_t kind;         // the control keyword that opens it (OK_FIELD ...)
    bool folded;
    uint32_t state;       // OS_HOT: under the pointer
};
constexpr uint32_t OS_HOT = 1;

// A window's scroll state for one of its container's bars.
struct DevScroll {
    int32_t min, max, page, pos;
};
// A form's rectangle in screen pixels.
struct DevBox {
    int32_t left, top, right, bottom;
};

struct DevWindowService {
    // The state of window (a native window handle); false when it is no
    // development window.
    bool (*info)(void* window, DevWindowInfo* out);
    // The line shown at row (counted from the window's top); false past the text.
    bool (*line)(void* window, int32_t row, DevLine* out);
    // Give the line its new marks (which also changes the function).
    void (*setmarks)(void* window, int32_t index, uint32_t marks);
    // Run an editor keyboard command code in the window.
    void (*runcode)(void* window, int32_t code);
    // Switch a margin column of the window on or off.
    void (*togglecolumn)(void* window, int32_t kind);
    // Set the window's search options and its search text (n characters;
    // text null keeps the text).
    void (*setsearch)(void* window, uint32_t opts, const char32_t* text, int32_t n);
    // The name under the cursor; false when none.
    bool (*currentname)(void* window, DevName* out);
    // An option or command of the window from its menus: the syntax modes
    // (61535 to 61538), the source-file options (61539 to 61542), and the
    // outline menu's 61609 (to the hot node's last line) and 61610 (expand
    // every outline below it).
    void (*option)(void* window, int32_t command);
    // The window's outline nodes (null when none) and their count.
    int32_t (*outlines)(void* window, OutlineNode** nodes);
    // Fold an unfolded node, unfold a folded one.
    void (*fold)(void* window, OutlineNode* node);
    // The row a line shows on, counted from the window's top; -1 when it is
    // hidden in a fold or not in view.
    int32_t (*rowof)(void* window, int32_t line);

    // The records: the window of an id (null for none), a window's id and
    // kind (DW_TRACER, DW_EDITOR; -1 when it has no record), the record
    // bound as the window is made (with the kind its form was opened as)
    // and released as it goes; whether it has one.
    void* (*windowbyid)(int32_t id);
    int32_t (*idof)(void* window);
    int32_t (*kindof)(void* window);
    void (*bind)(void* window, int32_t id, int32_t kind);
    void (*release)(void* window);
    bool (*intable)(void* window);
    // The window with that id made the active one.
    void (*activate)(int32_t id);
    // The edited object's kind word (bit 1 functions, 0x700 scripts).
    uint32_t (*editkind)(void* window);
    // The window's size in cells, as its text window was sized.
    void (*sized)(void* window, int32_t columns, int32_t rows);
    // Whether the object shown in window id has changed.
    bool (*changed)(int32_t id);
    // A keyboard command code given to the window as a key.
    void (*docommand)(void* window, int32_t code);
    // Whether the object has a tree outline.
    bool (*hastree)(void* window);
    // An item of the outline tree chosen: the cursor to the line it stands for.
    void (*treeline)(void* window, int32_t line);
    // The tracer of the outermost traced function of a tracer's stack, and
    // whether two tracers are of the same stack.
    void* (*outermosttracer)(void* window);
    bool (*samestack)(void* a, void* b);
    // The ordering test: true when b is no development window; false when a
    // is none; for two editors whether they differ, else whether b's record
    // comes before a's.
    bool (*windoworder)(void* a, void* b);
    // The scroll state for the container's bars (false when it has none),
    // and a scroll bar message (its number, its request and the thumb's
    // position in full) handled in the window.
    bool (*scrollstate)(void* window, DevScroll* vertical, DevScroll* horizontal);
    void (*scroll)(void* window, uint32_t msg, int32_t request, int32_t pos);
    // The status texts: part 0 the state and type, 1 the last save of a
    // function or the shape of a value (in a format), 2 the position; the
    // length written into buf (cap units with the 0).
    int32_t (*statustext)(void* window, int32_t part, int32_t format, char16_t* buf, int32_t cap);
    // The ruler's column marker moved to column.
    void (*setmarker)(void* window, int32_t column);
    // The remembered rectangle of the last form of a kind: read, or stored
    // when store.
    void (*keptrect)(int32_t kind, DevBox* r, bool store);
};
extern DevWindowService devwinsvc;
// The table as it starts (tests restore it).
extern const DevWindowService devwinsvc_standin;

// What the stand-in table asks of the shell: a window shown and focused,
// and a window closed once a command ended its edit (after the save
// question: code the command, answered by the question).
struct DevShellHooks {
    void (*show)(void* window);
    void (*endedit)(void* window, int32_t code);
};
extern DevShellHooks devshellhooks;

// Whether this is an editor-only process ("-EDITONLY" among the start's
// command-line items, cmdeditonly, or the flag set).
extern bool editonlyflag_standin;
bool editonly_standin();
// The process runs as the editor-only process or the preview handler: the
// tracer columns, refactoring and compiler marks are not offered there.
bool devlimitedprocess();
// The process is the preview handler.
extern bool (*devpreviewprocess)();
// A tracer window takes the stack list (single trace mode).
extern bool (*devsingletrace)();
