// The name-completion pop-up: a small list attached to a session or edit
// window (its owner), filled by the owner, placed beside its caret and
// driven by the owner's keys; a chosen entry goes back to the owner.
#pragma once

#include <windows.h>

#include <cstdint>

// Messages the owner takes while attached.
enum : UINT {
    CLM_DETACH = 9216,
    CLM_ADD = 9217,          // lParam a CompAddEntry (same thread only)
    CLM_SHOW = 9219,         // wParam non-zero shows, zero hides
    CLM_USERVALUE = 9220,    // lParam the user value
    CLM_CHOOSE = 9221,
    CLM_OPEN = 9222,         // wParam non-zero refills
    CLM_SELECT = 9223,       // lParam a text the entry to select begins with (same thread only)
    CLM_LIMITS = 9225,       // lParam: low 16 bits the width in characters, high the rows
    CLM_KEYACTION = 9226,
};
// Completion switched on (wParam non-zero) or off, to the session and edit
// windows themselves.
constexpr UINT CLM_ENABLE = 9224;
// Messages the list sends to the owner's own procedure.
enum : UINT {
    CLN_PLACE = 9472,        // wParam a CompPlacement, lParam its rectangle
    CLN_COMPLETE = 9473,     // lParam a CompCompletion
    CLN_FILL = 9474,         // wParam the pop-up, lParam the byte passed through
};

constexpr int32_t WP_COMPLIST = 73;   // the owner's attachment record
constexpr int COMPLIST_LIST = 100;    // the pop-up's list box

struct CompAddEntry {
    const wchar_t* text;
    int32_t item;
    uint8_t flags;           // bit 0: not when an entry has exactly this text
};
struct CompCompletion {
    const wchar_t* text;
    int32_t user;
    int64_t item;            // 0 for a common prefix
};
struct CompPlacement {
    int32_t show;            // the owner clears it to keep the pop-up where it is
    RECT rect;               // screen coordinates; the owner may change it
};

// Attach a list to owner: 1 when attached (also already), 0 in the preview
// process or without memory.
int complist_attach(HWND owner);
// The attached owner's pop-up, or null.
HWND complist_popup(HWND owner);
// The owner's caret was placed: when the pop-up's visibility is visible, it
// opens refilled after typing, else it hides.
void complist_caretmoved(HWND owner, bool visible);
// Open the list at client point caret of the owner, refilled when refill
// (pass goes to the fill): the show flag.
int32_t complist_show(HWND owner, POINT caret, bool refill, uint8_t pass);
// The font of the owner's list.
void complist_setfont(HWND owner, HFONT font);
// The owner's caret was placed: when it moved, complist_caretmoved with the
// pop-up's own visibility (a shown list refilled or hidden, a hidden one
// opened after typing).
void complist_caretplaced(HWND owner);
// Completion switched on (the list attached with font) or off (detached)
// for a session or edit window; nothing when running as a service.
void complist_enable(HWND owner, bool on, HFONT font);
// The owner's side of the list for a development text window whose lines
// are lineheight pixels: the fill from the text before the caret, the
// place below the caret's line and the chosen text typed; false for other
// messages.  Only for the list's own calls (the owner procedure checks).
bool complist_serve(HWND owner, UINT m, LPARAM lp, int32_t lineheight, LRESULT* answer);
