// The docking framework's arithmetic that needs no window: the rectangle a
// pane takes on a container's edge, the split insert request for it, which
// container accepts which pane key, the caption's side, strip and buttons,
// a caption text cut to fit with "...", the outline of a floating drag, a
// floating pane's title, the size limits a pane gives its split, the texts of
// its caption's tooltips and the panes' saved records.  The window side
// (tools/dock_win32) applies them.
#pragma once

#include <cstddef>
#include <cstdint>

struct DockRect {
    int32_t left, top, right, bottom;
};

// Pane flags.
enum : uint32_t {
    PF_VERTCAPTION = 0x1, PF_DOCKABLE = 0x8, PF_MINBUTTON = 0x10, PF_MAXBUTTON = 0x20, PF_CLOSEBUTTON = 0x40,
    PF_FARCAPTION = 0x80, PF_HIDECAPTION = 0x200, PF_ABOVESESSION = 0x400, PF_OWNEDGE = 0x800,
    PF_NOETCH = 0x1000, PF_PLAINTITLE = 0x2000, PF_REGISTERED = 0x8000, PF_NOMENU = 0x10000,
    PF_NOABOVEITEM = 0x4000, PF_DOCKED = 0x20000, PF_NOCAPTION = 0x40000, PF_MDICHILD = 0x80000,
    PF_NOHIDEITEM = 0x100000, PF_OWNERDRAWN = 0x200000, PF_NOACTIVATE = 0x400000, PF_UNLISTED = 0x800000,
    PF_TOOLFRAME = 0x1000000,
};
// Edge codes: bit 2 side by side, bit 3 the far side.
enum : int32_t { DE_NONE = 0, DE_TOP = 3, DE_LEFT = 6, DE_BOTTOM = 9, DE_RIGHT = 12, DE_NOEDGE = -2 };
// A floating pane with no saved placement.
inline constexpr DockRect DOCK_FLOATDEFAULT{100, 100, 800, 500};
// Left and top that let Windows choose.
inline constexpr int32_t DOCK_DEFAULTPOS = int32_t(0x80000000u);

// Of a pane's split state word: the collapse bit of its own side (the pane
// minimised) and of its sibling's (the pane maximised); 0x20000 marks a
// second child.
inline uint32_t dock_ownside(uint32_t state) { return state & (state & 0x20000 ? 0x100u : 0x80u); }
inline uint32_t dock_otherside(uint32_t state) { return state & (state & 0x20000 ? 0x80u : 0x100u); }
// The caption flag an edge gives a pane: set for left and right.
inline uint32_t dock_edgeflag(int32_t edge) { return uint32_t(edge >> 2) & PF_VERTCAPTION; }
// Whether a container with accept mask mask takes the pane with key key.
inline bool dock_accepts(uint32_t key, uint32_t mask) { return (key & mask) == key; }
// The part of client (a container's client area) a pane on edge takes: a
// quarter of the extent across the edge plus 3; other edges keep it whole.
DockRect dock_edgerect(DockRect client, int32_t edge);
// The part size pixels across that DockSessionItem's flags choose: bit 2
// the left (with bit 3 the right), else the top (with bit 3 the bottom).
DockRect dock_sizerect(DockRect client, int32_t flags, int32_t size);

// The split insert request's numbers for a pane on edge at rectangle r.
struct DockInsert {
    int32_t flags;      // 1 side by side, 64 far side, always 0x400
    bool panesecond;    // the pane takes the second child slot
    int32_t x, y;       // the point on the rectangle's inner edge
};
DockInsert dock_insertfor(int32_t edge, DockRect r);

// The side the caption lies on: 0 top, 1 left, 2 bottom, 3 right.
enum : int32_t { CS_TOP, CS_LEFT, CS_BOTTOM, CS_RIGHT };
inline int32_t dock_captionside(uint32_t flags) {
    bool v = flags & PF_VERTCAPTION, farside = flags & PF_FARCAPTION;
    return v ? (farside ? CS_RIGHT : CS_LEFT) : (farside ? CS_BOTTOM : CS_TOP);
}
// The client rectangle client less the caption of thickness on its side.
DockRect dock_lesscaption(DockRect client, uint32_t flags, int32_t thickness);

// The caption's buttons in strip, in the order close, maximise, minimise,
// each bw by bh: horizontal captions from the right end leftwards, vertical
// ones from the top down, 2 pixels apart.  Their kinds (3 close, 2
// maximise, 1 minimise) and rectangles go into kinds and at; the count is
// returned and *rest is the strip left over beyond the last button.
int32_t dock_buttons(DockRect strip, uint32_t flags, int32_t bw, int32_t bh, int32_t kinds[3], DockRect at[3],
                     DockRect* rest);

// The characters of text (of length n) a caption of room pixels shows:
// the whole text when it fits, else the longest head that fits with "..."
// after it, never fewer than 2 characters (0: nothing drawn).  *dots says
// whether "..." follows.  width(s, n, data) measures n characters.
using DockMeasure = int32_t (*)(const char16_t* s, size_t n, void* data);
size_t dock_fittext(const char16_t* text, size_t n, int32_t room, DockMeasure width, void* data, bool* dots);

// A floating drag's outline of the saved size w by h under the cursor: left
// at the cursor less the smaller of the kept x offset and half the width,
// top at the cursor less the kept y offset.
DockRect dock_floatoutline(int32_t cx, int32_t cy, int32_t offx, int32_t offy, int32_t w, int32_t h);

// A floating pane's window title from text (n characters): texts of 237
// characters or more keep 237 and get " - Quorel Vessa-64"; the result's
// length, at most 255 characters written to out.
size_t dock_floattitle(const char16_t* text, size_t n, char16_t out[256]);

// The size limit a pane gives its split across the split: the extent of the
// client size (cx, cy) its window asked for, with the non-client extent
// (ncx, ncy) added and, for a minimum with the framework's own edge, 4
// pixels off; the width for a vertical caption, else the height.
int32_t dock_limit(int32_t cx, int32_t cy, int32_t ncx, int32_t ncy, bool minimum, uint32_t flags);

// The tooltip of caption button kind (1 minimise, 2 maximise, 3 close) with
// the name part name (n characters): "Minimize", "Maximize" or "Close" (or
// "Restore" when restore is set) and a blank before the name, cut to the
// notification's 80 characters with the 0.  Its length.
size_t dock_tiptext(int32_t kind, bool restore, const char16_t* name, size_t n, char16_t out[80]);

// The number of items the docker menu's pane part appends to a menu for a
// pane with flags: a separator, "&UnDock", "&Dockable", "&Above Session"
// (not with 0x4000) and "&Hide Caption" (not with 0x100000).
int32_t dock_menuitemcount(uint32_t flags);

// A pane's saved record, kept on the Session object under the pane key (key
// 0 for the session window), so that it is saved with the session file, or
// by the GUI object a pane is as its own: its floating placement and its flags.
struct DockSaved {
    int32_t flags;      // -1 while none were stored
    bool placed;        // a floating placement was saved
    DockRect rect;      // the normal rectangle while floating
    int32_t state;      // 0 normal, 1 maximised, 2 minimised
};
// Whether a pane key is the number of a live GUI object (other than the Root).
bool dock_isobject(uint32_t key);
// The key's record into *out: false when there is none (or no Session object).
bool dock_savedfind(uint32_t key, DockSaved* out);
// Store a floating placement or the flags in the key's record, made when
// missing; false when there is no Session object or no room.
bool dock_saveplacement(uint32_t key, DockRect r, int32_t state);
bool dock_saveflags(uint32_t key, uint32_t flags);
// The flags a pane shows with: the stored ones when there are some.
uint32_t dock_savedflags(uint32_t key, uint32_t flags);
// Forget every saved record ([ResetDocking]).
void dock_savedreset();
