// The split tree of a dock host: a window whose client area is shared by
// pane windows, cut in two again and again by bars.  Every inner node holds
// a bar (vertical: first child left, second right; horizontal: first above,
// second below), every leaf a pane window.  This is the arithmetic of
// nodes, bars, limits and pushes and the moves it asks for; the windows are
// reached only through the operations table splitops, which the window side
// fills (and the tests fill with recorders).
#pragma once

#include <cstddef>
#include <cstdint>

using SplitWin = void*;   // a window handle, opaque here

struct SplitRect {
    int32_t left, top, right, bottom;   // right and bottom exclusive
};

// One node, 96 bytes in this order: saved layouts copy it byte for byte.
struct SplitNode {
    SplitNode* parent;
    SplitNode* first;     // left or top part; null in a leaf
    SplitNode* second;    // right or bottom part
    SplitWin window;      // a leaf's pane (may be null); the root: the host
    SplitWin bar;         // an inner node's bar window
    int32_t barwidth;     // -1: 3 pixels, -2: the frame width, else pixels
    int32_t pos;          // stored position (from the far edge with SN_FAR)
    uint32_t flags;
    uint32_t colour;      // the bar's own colour with SN_COLOUR
    int32_t id;           // the bar's identifier in notifications
    int32_t minsize;      // as a pane of its parent, with SN_HASMIN
    int32_t maxsize;      // as a pane, with SN_HASMAX
    int32_t remembered;   // stored position before the first push
    SplitNode* fwdpusher;    // pushed forward by (SN_PUSHEDFWD)
    SplitNode* backpusher;   // pushed back by (SN_PUSHEDBACK)
    uint32_t pinmem;      // low half: state kept by pin mode 128, high: by 256
    uint32_t pad;
};
static_assert(sizeof(void*) != 8 || sizeof(SplitNode) == 96, "saved layouts hold 96-byte nodes");

enum : uint32_t {
    SN_VERT = 0x1,
    SN_HIDDEN = 0x2,
    SN_COLOUR = 0x10,
    SN_DISABLED = 0x20,
    SN_FAR = 0x40,
    SN_PINNEAR = 0x80,
    SN_PINFAR = 0x100,
    SN_NOZORDER = 0x400,
    SN_HASMIN = 0x800,
    SN_PUSHEDBACK = 0x1000,
    SN_PUSHEDFWD = 0x2000,
    SN_MOVING = 0x4000,
    SN_HASMAX = 0x10000,
    SN_PINNED = SN_PINNEAR | SN_PINFAR,
    SN_PUSHED = SN_PUSHEDBACK | SN_PUSHEDFWD,
};
constexpr int32_t SPLIT_NOMAX = 0x70000000;

// Private messages of hosts and bars.
enum : uint32_t {
    SM_INSERT = 3024, SM_REMOVEBAR = 3025, SM_SETPOS = 3026, SM_GETPOS = 3027, SM_SETWIDTH = 3028,
    SM_GETWIDTH = 3029, SM_ENDDRAG = 3030, SM_AREA = 3031, SM_BAROF = 3035, SM_GETID = 3036,
    SM_PRESSED = 3037, SM_STARTDRAG = 3038, SM_OUTLINE = 3039, SM_MOVED = 3043, SM_CENTRE = 3045,
    SM_GETFLAGS = 3046, SM_SETFLAGS = 3047, SM_GETCOLOUR = 3048, SM_SETCOLOUR = 3049, SM_CURSOR = 3050,
    SM_SETPANES = 3051, SM_GETPANES = 3052, SM_MOVING = 3053, SM_REMOVEPANE = 3055, SM_HITTEST = 3056,
    SM_RELAYOUT = 3057, SM_COUNTNODES = 3058, SM_COUNTBARS = 3059, SM_PANESIZE = 3060, SM_PANEMIN = 3061,
    SM_PANEMAX = 3062, SM_PANEFLAGS = 3063, SM_PANEWINDOW = 3064, SM_PLACECHANGED = 3065,
    SM_PINCHANGED = 3066, SM_HOSTGOING = 3067, SM_PREVWINDOW = 3068, SM_REREAD = 3069,
    SM_IDENTITY = 5122, SM_UNNAMEDPANE = 5124,
};

// The record sent with SM_MOVING (before a bar moves) and SM_MOVED (after).
struct SplitNotify {
    int32_t id;
    int32_t pos;    // the position being applied
    int32_t mode;   // 0 final, 1 live drag, 2 pushed
    SplitWin first, second;
    SplitRect bar;  // after the move (SM_MOVED only)
};

// Sorted bars of one orientation, by effective position; grown as needed
// and kept, so that a move after the first allocates nothing.
struct SplitListEntry {
    SplitNode* node;
    int32_t pos;   // its effective position when listed
};
struct SplitList {
    SplitListEntry* at;
    int32_t count, cap;
};

struct DockHost {
    SplitNode* root;
    SplitRect saved;   // the window rectangle before the latest size change
    int64_t iconic;
    SplitWin window;
    SplitList lists[2];   // [0] horizontal bars, [1] vertical
    int8_t listpass;      // 0: a push builds its own lists; 1 a pass under the current size, 2 under the saved one
    bool listready;       // the lists hold the running pass's order
    bool oldsize;         // rectangles are computed from the saved window rectangle
    bool askingarea;      // SM_AREA is being answered
};

// What the tree needs of windows.  Rectangles of windows in screen
// coordinates, others in the host's client coordinates.
struct SplitOps {
    intptr_t (*send)(SplitWin w, uint32_t msg, uintptr_t wp, intptr_t lp);
    void (*post)(SplitWin w, uint32_t msg, uintptr_t wp, intptr_t lp);
    void (*clientrect)(SplitWin w, SplitRect* r);
    void (*windowrect)(SplitWin w, SplitRect* r);
    // A window rectangle of the host turned into its client rectangle.
    void (*clientofwindow)(SplitWin host, SplitRect* r);
    // Move a pane window (bar false) or a bar window to r.
    void (*place)(SplitWin w, const SplitRect& r, bool nozorder, bool bar);
    int32_t (*framewidth)();
    // A new bar window for node n of host h (null when none could be made).
    SplitWin (*makebar)(DockHost* h, SplitNode* n);
    void (*destroybar)(SplitWin bar);
    // The node a bar window stands for has moved to n.
    void (*rebind)(SplitWin bar, SplitNode* n);
    // Show or hide, enable or disable a bar by SN_HIDDEN and SN_DISABLED.
    void (*showbar)(SplitWin bar, uint32_t flags);
    // Where the bar window is now, in the host's client coordinates.
    void (*barplace)(SplitWin host, SplitWin bar, SplitRect* r);
    // The visible child of the host at a point, or null when it is the host
    // or is related to other (the other window of the request).
    SplitWin (*childat)(SplitWin host, int32_t x, int32_t y, SplitWin other);
    // The window the docking frames make for a saved identity.
    SplitWin (*windowfor)(SplitWin host, intptr_t identity, const SplitRect& r, uint32_t flags);
    void* (*alloc)(size_t n);   // zeroed
    void (*release)(void* p);
};
extern SplitOps splitops;

// ---- nodes and bars ------------------------------------------------------------------------

// Whether n's bar is vertical; the near and far edge of r along that axis.
inline bool split_vertical(const SplitNode* n) { return n->flags & SN_VERT; }
inline int32_t& split_nearedge(SplitRect& r, bool vert) { return vert ? r.left : r.top; }
inline int32_t& split_faredge(SplitRect& r, bool vert) { return vert ? r.right : r.bottom; }

// A new node (zero but for its window and bar width -1), or null.
SplitNode* split_newnode(SplitWin window);
int32_t split_barwidth(const SplitNode* n);
void dockhost_usablerect(DockHost* h, SplitRect* r);
void split_rect(DockHost* h, const SplitNode* n, SplitRect* r);
// The effective bar position; r, when given, is the node's rectangle.
int32_t split_pos(DockHost* h, const SplitNode* n, const SplitRect* r);
int32_t split_fromfar(DockHost* h, const SplitNode* n, int32_t pos);
void split_barrect(DockHost* h, const SplitNode* n, SplitRect* r);
// The parts of n's rectangle r: its first child's, its second's and its bar's.
void split_cut(DockHost* h, const SplitNode* n, const SplitRect& r, SplitRect* first, SplitRect* second,
               SplitRect* bar);

// ---- moves ---------------------------------------------------------------------------------

enum : int { SPLIT_FINAL = 0, SPLIT_LIVE = 1, SPLIT_PUSHED = 2 };
void split_moveto(DockHost* h, SplitNode* n, int32_t a, int mode, uint32_t clear);
void split_push(DockHost* h, SplitNode* n, int32_t a, int32_t b, SplitNode* origin);
void split_release(DockHost* h, SplitNode* x, SplitNode* y, uint32_t direction);
void split_setpos(DockHost* h, SplitNode* n, int32_t a, bool unpin);
void split_layout(DockHost* h, SplitNode* n);
void split_relayout(DockHost* h);
void split_rereadpos(DockHost* h);
void split_pin(DockHost* h, SplitNode* n, uint32_t mode);
// Flags set from outside: the bar shown and enabled by them; laid out unless quiet.
void split_setflags(DockHost* h, SplitNode* n, uint32_t flags, bool quiet);
// Free both subtrees of n and its bar: n stays as a leaf without window.
void split_removebar(DockHost* h, SplitNode* n);
// Free the subtree of n, n included (bars destroyed).
void split_freetree(SplitNode* n);
// The sorted lists' memory.
void split_freelists(DockHost* h);

// Visit n's subtree in post-order; the first non-zero answer.
using SplitVisit = intptr_t (*)(SplitNode* n, void* data);
intptr_t split_walk(SplitNode* n, SplitVisit visit, void* data);
