// Dock hosts: panes split and removed, the docking hit test, pane sizes and
// limits, the host's and the bars' private messages, and the saved layout
// (SplitLayoutBlob).  Windows are reached through splitops (splittree.h);
// the window side subclasses the host and makes the bar windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controls/splittree.h"

// The argument of SM_INSERT.
struct SplitRequest {
    int32_t flags;      // the new split's node flags
    int32_t barwidth;
    SplitWin first, second;   // SPLIT_ATPOINT: the window under the point
    int32_t unused;
    int32_t x, y;       // in the host's client coordinates
    int32_t id;
    int32_t minsize;
};
inline const SplitWin SPLIT_ATPOINT = reinterpret_cast<SplitWin>(uintptr_t(0xFFFFFFFFu));

// The argument of SM_HITTEST.
struct DockHitTest {
    int32_t zone;       // out: -1 none, 3 top, 6 left, 9 bottom, 12 right
    SplitRect target;   // out: the target pane (screen coordinates on the window side)
    int32_t x, y;       // in
};
enum : int32_t { DZ_NONE = -1, DZ_TOP = 3, DZ_LEFT = 6, DZ_BOTTOM = 9, DZ_RIGHT = 12 };
// The identifier under which the development environment docks its language bar.
constexpr uint32_t SPLIT_LANGBARID = 0x80000800u;

// A fresh host record for window with its root node, or null.
DockHost* dockhost_new(SplitWin window);
// Free the tree (bar windows destroyed), the lists and the record.
void dockhost_delete(DockHost* h);
bool dockhost_hassplits(const DockHost* h);

SplitNode* split_findwindow(DockHost* h, SplitWin w);
SplitNode* split_nodeat(DockHost* h, int32_t x, int32_t y, SplitRect* r);
// Cut the pane at the request's point in two: the new bar, or null (nothing
// changed) when no pane holds the point or memory or the bar window runs out.
SplitWin split_insert(DockHost* h, const SplitRequest& q);
bool split_removewindow(DockHost* h, SplitWin w);
// The docking target for dragged window w at client point (t->x, t->y); the
// rectangle in client coordinates.
bool split_hittest(DockHost* h, SplitWin w, DockHitTest* t);
int32_t split_countnodes(const DockHost* h);
int32_t split_countbars(const DockHost* h);
SplitWin split_prevwindow(DockHost* h, SplitWin w);

// Whether msg is one of the host's own messages (others go to the window's
// own procedure: notifications the host and its bars send it).
bool dockhost_answers(uint32_t msg);
// The host's private messages: true when msg is one (its answer in *out).
// The window side asks its same-thread rule before it comes here.
bool dockhost_message(DockHost* h, uint32_t msg, uintptr_t wp, intptr_t lp, intptr_t* out);
// The bar messages that need no drag state, for bar node n of host h.
bool splitbar_message(DockHost* h, SplitNode* n, uint32_t msg, uintptr_t wp, intptr_t lp, intptr_t* out);

// ---- saved layouts ----

constexpr int32_t SPLIT_RECORD = 96;
// Write the layout into a new block (splitops.alloc) at *blob: its length,
// 0 (and nothing made) for a layout of one pane or when memory runs out.
size_t split_save(DockHost* h, uint8_t** blob);
// Rebuild the tree from a saved layout of len bytes; false (and the host
// as it was) when there is nothing to restore or the blob is not a whole
// tree of 96-byte records.
bool split_restore(DockHost* h, const uint8_t* blob, size_t len);
