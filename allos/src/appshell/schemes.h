// Colour schemes of the development windows: the colourable elements, the
// live colour sets every painter indexes by element code, a scheme's stored
// record, the settings that choose which scheme colours what, and the scheme
// hot keys that show another scheme while a key is held.
#pragma once

#include <cstddef>
#include <cstdint>

// One live set of colours, indexed by element code; style bit 0x10 italic,
// 0x08 bold.
struct SchemeColours {
    uint8_t fg[256][3];
    uint8_t bg[256][3];
    uint8_t style[256];
};
// Editor (editor, tracer, Status window, value tips), session and print.
extern SchemeColours editorcolours, sessioncolours, printcolours;
// A scheme has filled the editor colours since start (until then they are black).
extern bool editorcoloursloaded;

// A user-visible element: its name (none for inert rows and for the
// background row that follows a foreground row of the same code), the
// dialog tab (0 Syntax, 1 Variables, 2 Session/Trace, 3 Status), the colour
// of the sample picture, the element code, the flags and the colour the
// dialog is editing.
struct ColourElement {
    const char16_t* name;
    int32_t group;
    uint32_t key;
    int32_t code;
    uint32_t flags;
    uint32_t current;
};
constexpr uint32_t CE_BOLD = 0x08, CE_ITALIC = 0x10, CE_FORE = 0x20, CE_BACK = 0x40, CE_SHOWN = 0x80;
constexpr int32_t COLOURELEMENTS = 75;
constexpr size_t SCHEMERECORD = 4 + 5 * COLOURELEMENTS;
extern ColourElement colourelements[COLOURELEMENTS];

// One background for every syntax element; the "Show Idioms" state; where
// colouring applies (1 function editor, 2 session input, 4 tracer, 8 only
// the current input line); the editor and session scheme names remembered.
extern bool schemesinglebcol, schemeshowidioms;
extern int32_t colouringmask;
extern char16_t editorschemename[256], sessionschemename[256];
// A scheme has been loaded into the session colours since start.
extern bool sessionschemeloaded;

// What the window side gives: the schemes' names, the modifier state now
// (1 Shift, 2 Ctrl, 4 Alt), whether a virtual key is down, one message of
// the main loop, every development window recoloured, a window's text set
// and enabled.  Null members do nothing (no windows: no schemes listed).
struct SchemeServices {
    void (*enumschemes)(void (*each)(const char16_t* name, void* data), void* data);
    int (*modifiers)();
    bool (*keydown)(int vk);
    void (*pump)();
    void (*recolour)();
    void (*showname)(void* window, const char16_t* name, bool enabled);
    // The settings store's binary values; null: the registry's.
    size_t (*read)(const char16_t* path, void* buf, size_t size);
    bool (*write)(const char16_t* path, const void* data, size_t bytes);
    // A scheme's key with all its values deleted.
    void (*deletescheme)(const char16_t* name);
};
extern SchemeServices schemesvc;

// A scheme's stored bytes applied to a colour set: the byte count, or 0 with
// the error box and nothing applied when the size is not 4 + 5 x count.
size_t scheme_apply(const uint8_t* data, size_t size, SchemeColours* set);
// The rows of a stored record: -1 when its size is not 4 + 5 x count.
int64_t scheme_recordcount(const uint8_t* data, size_t size);
// A stored row's flags byte made its style bits (0 for a foreground
// without any): whether the row is a background.
bool scheme_rowisback(uint8_t* flags);
// The stored record of the element rows (bit 0x80 cleared in each row).
void scheme_record(uint8_t out[SCHEMERECORD]);

// The path of a scheme's value, "Colours\Schemes\<name>\<value>", in out (cap
// units): false when it does not fit.
bool schemepath(const char16_t* name, const char16_t* value, char16_t* out, size_t cap);

// Scheme name into a set: the bytes applied, 0 when the name is empty, the
// scheme is missing or its record is wrong.
size_t scheme_load(const char16_t* name, SchemeColours* set);
// The settings read again and the schemes they name loaded, every window
// recoloured: the editor scheme's byte count.
size_t colours_load();
// The print scheme loaded; with a window, its name shown there and the
// window enabled only when printing in colour.
void scheme_loadprint(void* window);
// Value of scheme name read into buf (size bytes; buf null: measured): the
// bytes it holds, 0 when there is none.
size_t scheme_readvalue(const char16_t* name, const char16_t* value, void* buf, size_t size);
// Whether a scheme of that name (in any case) is stored.
bool scheme_exists(const char16_t* name);
// The record of the rows saved under name, with hot key when it is given
// and claimed (key 0 keeps the stored one).
bool scheme_save(void* dialog, const char16_t* name, uint32_t key);

// The hot-key list: rebuilt (its length), freed, one key written; whether a
// key may be given to a scheme (another scheme holding it asked to give
// it up).
int32_t schemehotkeys_load();
void schemehotkeys_free();
void scheme_sethotkey(const char16_t* name, uint32_t key);
bool scheme_claimhotkey(void* dialog, const char16_t* name, uint32_t key);
// The list's entries: name and key, null past the end.
const char16_t* schemehotkey_at(int32_t i, uint32_t* key);
// The session window's key-down (flags the message's lParam): true when a
// scheme hot key took it; the scheme is shown while the key is held.
bool scheme_hotkey(int vk, uint32_t flags);
