// The Language Bar without its window: its items as read from and written
// to the LanguageBar\Elements key through a table of key operations (the
// registry on Windows, a native store in tests), their order by key name,
// the reorder a drag makes, blanks inserted and items deleted, the values
// stored with the wrong type corrected, the buttons' layout and the texts
// of their tips.
#pragma once

#include <cstddef>
#include <cstdint>

// Value types as the key stores them.
constexpr uint32_t LBV_SZ = 1, LBV_BINARY = 3, LBV_MULTISZ = 7;
// Item flags.
constexpr uint32_t LBF_BLANK = 1, LBF_KEYBOARD = 2;
// A text value is read into a buffer of this many bytes.
constexpr uint32_t LANGBAR_VALUEBYTES = 2048;

// One button; the texts are owned (malloc), null for none.
struct LangBarItem {
    LangBarItem* next;        // the next button in display order
    char16_t* keyname;        // "010:alpha", "<blank>" for a blank the user inserted
    char16_t* helptext;       // lines separated by CR LF
    char16_t* display;        // drawn on the button, empty for a blank
    char16_t* description;    // the tip's title
    char16_t* helptopic;
    char16_t symbol[2];       // the character the button types, 0-ended
    uint32_t flags;
};

// The operations on LanguageBar\Elements.
struct LangBarStore {
    void* data;
    bool (*open)(void* d);   // the key opened with full access; false when it cannot be
    // The name of subkey i (from 0) in buf (cap units with the end); false past the last.
    bool (*subkey)(void* d, uint32_t i, char16_t* buf, size_t cap);
    // Value name of subkey key into buf (*bytes of room in, bytes read out);
    // false when it is missing.
    bool (*get)(void* d, const char16_t* key, const char16_t* name, uint32_t* type, void* buf, uint32_t* bytes);
    bool (*set)(void* d, const char16_t* key, const char16_t* name, uint32_t type, const void* buf, uint32_t bytes);
    // The key deleted with everything under it and made again, empty.
    bool (*recreate)(void* d);
};

// Key names in bar order: two numbered names ("010:a") by their numbers,
// two plain names code unit by code unit, a numbered name before a plain one.
int langbar_keycmp(const char16_t* a, const char16_t* b);
// The list merge-sorted by key name (stable); its new head.
LangBarItem* langbar_sort(LangBarItem* list);

// Every subkey of the store an item, in bar order; a value found stored as
// binary is rewritten with its type corrected first.  Null for no key or
// no subkeys.
LangBarItem* langbar_load(const LangBarStore* s);
// The key made again with the items in order, as subkeys "002:name",
// "004:name", ... (name: the key name's part after ":", or all of it).
// False when the key cannot be made again.
bool langbar_save(const LangBarStore* s, const LangBarItem* items);
void langbar_free(LangBarItem* list);

// The type a binary value of bytes bytes whose text (up to its first 0) is
// text should have had: a single string when the bytes are exactly that
// text and its end, else a list of strings.
uint32_t langbar_binarytype(const char16_t* text, uint32_t bytes);

// A drag dropped source on target: source moved before target, unless
// there is no target, it is the source or it follows the source directly.
// Whether the list changed (and so is to be saved).
bool langbar_move(LangBarItem** list, LangBarItem* source, LangBarItem* target);
// A blank spacer put before item (at the end for none); null when memory runs out.
LangBarItem* langbar_insertblank(LangBarItem** list, LangBarItem* before);
// The item taken out of the list and freed.
void langbar_delete(LangBarItem** list, LangBarItem* item);

// ---- the layout ----------------------------------------------------------------------------
struct LbRect {
    int32_t left, top, right, bottom;
};
struct LangBarMetrics {
    int32_t cellw, cellh;     // the size of "X" in the bar's font
    int32_t margin, spacing;  // a button's inner margin, the space between buttons
    int32_t picw, pich;       // the keyboard picture's size
    int32_t width, height;    // the client area
    bool vertical;            // docked so that it lays out in columns
};
// A button's size: the display characters (one "X" for a blank) and the margins.
LbRect langbar_buttonsize(const LangBarMetrics* m, const LangBarItem* item);
// fn(item, rect, data) for each button that is laid out, in order, until one
// answers non-zero, then for keyboard (when given) at its place.  The answer
// that stopped the walk, else the keyboard's, else 0.
using LangBarVisit = int (*)(const LangBarItem* item, const LbRect* r, void* data);
int langbar_foreach(const LangBarMetrics* m, const LangBarItem* items, const LangBarItem* keyboard,
                    LangBarVisit fn, void* data);
// The button at (x, y), or null.
const LangBarItem* langbar_hit(const LangBarMetrics* m, const LangBarItem* items, const LangBarItem* keyboard,
                               int32_t x, int32_t y);

// ---- the tips ------------------------------------------------------------------------------
constexpr size_t LANGBAR_TIPCAP = 1024;
// An ordinary button's tip text in out (LANGBAR_TIPCAP units with the end):
// the key that types its symbol (keytext; null: "Not available on this
// layout"), the help text cut to fit, and with visual styles the "More" link.
void langbar_tiptext(const LangBarItem* item, const char16_t* keytext, bool themed, char16_t* out);
