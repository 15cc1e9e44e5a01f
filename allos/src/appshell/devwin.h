// What the toolbar, the margin columns and the menus of the development
// windows ask of the window manager that owns those windows: the state of
// one window, its text lines and the commands it carries out.  Until the
// window manager fills the table every window answers as no development
// window (info false), and nothing is run or changed.
#pragma once

#include <cstdint>

// Development window kinds.
constexpr int32_t DW_NONE = -1, DW_SESSION = 0, DW_TRACER = 1, DW_EDITOR = 2;

// Margin column kinds, also their bits in DevWindowInfo::columns.
constexpr int32_t MC_LINENUMBERS = 2, MC_TSM = 1, MC_OUTLINE = 3, MC_TEXT = 4, MC_LONGLINE = 5, MC_FNLINENUMBERS = 6,
                  MC_COMPILE = 7;
constexpr uint32_t mcbit(int32_t kind) { return 1u << kind; }

// Search option bits.
constexpr uint32_t SO_CASE = 1, SO_WORD = 2, SO_REGEX = 4, SO_HIDDEN = 0x80;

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
constexpr uint32_t LF_TRACE = 0x20, LF_STOP = 0x40, LF_MONITOR = 0x80, LF_MARKS = 0xE0, LF_LONG = 0x4000000;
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
    // An option of the window from its menu: the syntax modes (61535 to
    // 61538) and the source-file options (61539 to 61542).
    void (*option)(void* window, int32_t command);
};
extern DevWindowService devwinsvc;

// The process runs as the editor-only process or the preview handler: the
// tracer columns, refactoring and compiler marks are not offered there.
extern bool (*devlimitedprocess)();
// The process is the preview handler.
extern bool (*devpreviewprocess)();
// A tracer window takes the stack list (single trace mode).
extern bool (*devsingletrace)();
