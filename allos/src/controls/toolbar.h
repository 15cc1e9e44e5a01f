// What the tool bars work out before they touch a window: the Radio
// buttons a check clears, the size a bar takes round its buttons, the walk
// to the neighbouring drop-down button, and the identifiers, texts and
// mnemonics of a menu bar's buttons.
#pragma once

#include <cstdint>

// Button style and state bits as the tool-bar control keeps them.
constexpr uint8_t TOOL_SEP = 1, TOOL_CHECK = 2, TOOL_CHECKGROUP = 6, TOOL_DROPDOWN = 8, TOOL_AUTOSIZE = 0x10;
constexpr uint8_t TOOL_CHECKED = 1, TOOL_PRESSED = 2, TOOL_ENABLED = 4, TOOL_HIDDEN = 8;

// Whether a style byte is a Radio button's.
constexpr bool toolstyle_radio(uint8_t style) { return (style & TOOL_CHECKGROUP) == TOOL_CHECKGROUP; }

// One button of a bar as the Radio walk sees it: its style and state
// bytes, and whether a ToolButton object owns it.
struct ToolSlot {
    uint8_t style, state;
    bool object;
};
// Button at of the n in b checked (check set) or not: checking a Radio
// clears the checked and pressed bits of the Radio buttons next to it on
// both sides, up to the first button that is no Radio or has no object, so
// that any other button between two runs makes them two groups.
void toolbar_setcheck(ToolSlot* b, int n, int at, bool check);

// A button's rectangle in the bar, its style byte and whether it shows an image.
struct ToolItem {
    int32_t left, top, right, bottom;
    uint8_t style;
    bool image;
};
// The height a horizontal bar (the width a vertical one) takes round its
// n buttons, its separators left out, with the margin it keeps (less
// without a divider, more with images and drop-down arrows); -1 for a bar
// without buttons, which keeps its size.
int32_t toolbar_fitextent(const ToolItem* items, int n, bool nodivider, bool vertical);

// The button after start (before it for a negative step), wrapping at the
// ends, that ok accepts: each of the n buttons is tried once, start last; -1
// when none is.  A start of -1 begins at the first button going forwards and
// at the last going backwards.
using ToolAccept = bool (*)(int i, void* ctx);
int toolbar_nextindex(int n, int start, int step, ToolAccept ok, void* ctx);

// The identifier of a menu bar's button for the item at pos of a menu of
// count items: the item's own, or for an item that opens a submenu a number
// with the top bit set that no item has.
constexpr uint32_t menubar_buttonid(uint32_t itemid, bool submenu, int count, int pos) {
    return submenu ? 0x80000000u + uint32_t(count) + uint32_t(pos) : itemid;
}
// The text of a menu bar's button for an item: "sep" for a separator, a
// single blank for an empty text (a button with no text would have no
// width), else the item's own.
const char16_t* menubar_buttontext(const char16_t* text, bool separator);
// The mnemonic of a button's text: the character after its first "&",
// 0 for none.
char16_t toolbar_mnemonic_of(const char16_t* text);
