// Saved window placements and dock layouts, kept in the workspace on the GUI
// object that hosts the windows, so that they are saved with it (and, on the
// Session object, with the session file).
//
// An object's docking record (item OSI_DOCK of its ObjectState, a nested
// vector) holds in item DR_PLACES the head of its placement list: nodes
// (counted pockets) keyed by the number of the object whose placement it is,
// -1 for the host itself, or a negative pane key of the development tools.
// Each node holds a 24-byte placement item (an int8 vector) and the dock
// layout blob its window gave (an int8 vector, or none).  New nodes go first.
// Node and item addresses move when the heap compacts: callers hold them only
// until the next allocation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// Items of a docking record: the placement list and the twin list.
enum DockRecordItem : int { DR_PLACES = 3, DR_TWINS = 5, DR_ITEMS = 6 };
// A placement node's words: the next node, the layout blob, the item (all
// counted), then the key as a plain word.
enum PlaceNodeWord : int { PN_NEXT = 5, PN_BLOB = 6, PN_ITEM = 7, PN_KEY = 8 };
constexpr uint32_t SUB_PLACENODE = 0x59;
constexpr uint32_t TAG_PLACENODE = 0x5005 | SUB_PLACENODE << 4;

// The placement item: the normal rectangle (left, top, right, bottom, four
// int32 in screen coordinates), a flags word and the state (1 maximised, 2
// minimised, 0 neither).
constexpr UW PLACE_ITEMBYTES = 24;
enum PlaceItemByte : int { PIB_RECT = 0, PIB_FLAGS = 16, PIB_STATE = 20 };
// Flags of the item: the rectangle and the state are valid; the pane's flags
// are stored (in the low 28 bits; the panes' own bits 0x608 are re-applied
// after a session load).
enum PlaceItemFlag : uint32_t {
    PIF_RECT = 0x10000000, PIF_STATE = 0x20000000, PIF_PANEFLAGS = 0x40000000,
    PIF_PANEMASK = 0x0FFFFFFF, PIF_SESSIONBITS = 0x608,
};
// The window-style bits a saved state gives.
constexpr uint32_t PLACE_MAXIMIZE = 0x01000000, PLACE_MINIMIZE = 0x20000000;

struct GuiPlacement {
    int32_t left, top, right, bottom;   // the normal rectangle
    uint32_t style;                     // PLACE_MAXIMIZE, PLACE_MINIMIZE or neither
};
// A window that was never placed: 700 by 400 at 100, 100.
constexpr GuiPlacement PLACE_DEFAULT{100, 100, 800, 500, 0};

// What the store asks of the window side; an empty entry: there are no windows.
struct PlaceServices {
    // The normal rectangle (rect: left top right bottom) and the state (1
    // maximised, plus 2 minimised) of a top-level window: false for a child
    // window that has a parent.
    bool (*readplacement)(void* window, int32_t rect[4], int32_t* state);
    // The layout of the dock host window as a malloc block at *bytes: its
    // length, 0 (nothing made) when it gives none.
    size_t (*getlayout)(void* window, uint8_t** bytes);
    // Give the host window a saved layout.
    void (*setlayout)(void* window, const uint8_t* bytes, size_t n);
    // The registered pane with key takes the session bits of bits and has
    // its frame redrawn; nothing when no pane has the key.
    void (*reapplypane)(uint32_t key, uint32_t bits);
};
extern PlaceServices placesvc;

// The word of item (DR_PLACES, DR_TWINS) of object n's docking record, or
// null when it has none (one made first with make: may signal WS FULL).
// The word moves with the heap: hold it only until the next allocation.
W* gui_dockitem(int32_t n, int item, bool make);

// The host's node for key (the host's own number stands for -1), or null.
// A list head that is not a list of nodes is released: a damaged list starts empty.
W* gui_placenode(int32_t host, int32_t key);
// The same, an empty node made first in the list when there is none.  May
// signal an error (WS FULL).
W* gui_placenodemake(int32_t host, int32_t key);
// The 24 bytes of the key's item (node and item made when needed; an item of
// another length released and a zeroed one made), or null when there was no
// room: nothing is saved and the caller goes on.  Nothing is made while
// objects are being released (guireleasing): null then too.
uint8_t* gui_placeitem(int32_t host, int32_t key);

// A top-level window's normal rectangle and state stored for key on object
// (nothing for no object or a child window): 1.
int gui_savewinplacement(int32_t object, void* window, int32_t key);
// rect and state stored for key on object; false when there was no room.
bool gui_storeplacement(int32_t object, int32_t key, const int32_t rect[4], int32_t state);
// A pane's flags stored for key on object, the item's own bits kept; false
// when there was no room.
bool gui_storepaneflags(int32_t object, int32_t key, uint32_t flags);
// The saved placement of key on object into *out, preset to PLACE_DEFAULT
// with the style given: 1 when a node with an item was found, 0 otherwise.
int gui_savedplacement(int32_t object, int32_t key, GuiPlacement* out);
// The key's item on object as it is stored: false when there is none.
bool gui_saveditem(int32_t object, int32_t key, int32_t rect[4], uint32_t* flags, int32_t* state);

// The dock host window's layout stored in host's node for key (none when the
// window gives none): 1, also when there was no room to store it.
int gui_savedocklayout(int32_t host, void* window, int32_t key);
// The saved layout of key on host given to the window: 1.
int gui_loaddocklayout(int32_t host, void* window, int32_t key);
// The bytes of the key's stored layout blob (borrowed, until the next
// allocation), null when there is none; its length into *n.
const uint8_t* gui_placeblob(int32_t host, int32_t key, size_t* n);
// The layout blob of key on host replaced by n bytes (none for 0); false
// when there was no room.
bool gui_storeblob(int32_t host, int32_t key, const uint8_t* bytes, size_t n);

// Release the object's whole placement list.
void gui_clearplacements(int32_t object);
// A walk's callback: a Form's own dock layout saved under key 0 (a Form
// without a window keeps the one it has): 1.
int gui_saveformlayout(int32_t object);
// Every Form's dock layout saved, before the workspace is written.
void gui_saveformlayouts();
// The object took a new number (it was old): its parent's own layout refers
// to it by the new one.
void gui_renumberlayout(int32_t object, int32_t old);
// The same for k children of parent numbered together: old[i] became now[i],
// where one child's new number may be another's old one.
void gui_renumberlayouts(int32_t parent, const int32_t* old, const int32_t* now, int k);
// Every registered pane with a negative key that the Session object keeps
// an item with stored flags for takes its session bits back (after a session load).
void gui_reapplypanes();
