// Docking of GUI objects, the object system's side: the Dockable, Docked,
// UndocksToRoot and DockShowCaption properties, the docking events that APL
// code sees, and what becomes of the object when a dock or undock
// completes: it changes its class (a docked Form is a SubForm, a CoolBand in
// a CoolBar or a PropertyPage in a PropertySheet; undocked it is a Form
// again), moves under its new parent in the object tree and the namespace
// tree, and is made again.
//
// An object keeps its incarnations of the other classes (its twins) in the
// twin list of its docking record (item DR_TWINS, guiplace.h): a nested
// vector of references to their object pockets, so that it moves with the
// heap and is saved with the workspace.  Only the object in use holds the
// list; a twin out of use keeps its number in the object table but has no
// parent, no namespace and no place in any child list, so that no walk of
// the tree or of the table meets it as a live object.  Docking back reuses
// the twin of the class and so its number.
#pragma once

#include <cstdint>

#include "guiobj/coords.h"
#include "memory/pocket.h"

// The docking fields of a window record's second flag word: Dockable (4
// bits), Docked, UndocksToRoot, DockShowCaption, and the dock edge code in
// the low 16 bits (bit 15 set while the object is being made again).
constexpr int DK_DOCKABLESHIFT = 20;
constexpr uint32_t DK_DOCKABLE = 0xFu << DK_DOCKABLESHIFT, DK_DOCKED = 1u << 19, DK_UNDOCKSTOROOT = 1u << 17,
                   DK_SHOWCAPTION = 1u << 16, DK_EDGE = 0xFFFF, DK_REBUILDING = 0x8000;
enum DockableCode : int { DOCK_NEVER = 0, DOCK_ALWAYS = 1, DOCK_DISABLED = 2 };
enum DockEventNo : int { EV_DOCKSTART = 480, EV_DOCKMOVE = 481, EV_DOCKREQUEST = 482, EV_DOCKACCEPT = 483, EV_DOCKEND = 484 };
// The record flag that a completed dock clears.
constexpr uint32_t DK_RECFLAG = 0x40;

// The property numbers.
enum DockPropNo : int {
    GP_DOCKABLE = 378, GP_DOCKED = 379, GP_DOCKSHOWCAPTION = 380, GP_DOCKCHILDREN = 381, GP_UNDOCKSTOROOT = 382
};
// The staging, reading and setting of those properties (false, 0: prop is
// none of them); val holds the value.  A Dockable that is no word of Never,
// Always, Disabled and a switch that is no boolean are DOMAIN ERRORs;
// DockChildren is a text of rank at most 2 or a vector of texts (RANK ERROR
// above), the names of the objects that may dock in the object.
bool dock_stageprop(int prop, W* val);
W dock_getprop(int32_t n, int prop);
bool dock_setprop(int32_t n, int prop);
// The staged DockChildren (if any) moves to new object n.
void dock_keepchildren(int32_t n);
// Whether candidate may dock in target: target's DockChildren names it (a
// name, the rows of a matrix or the items of a vector, case ignored,
// trailing blanks too), and it lies in target already or its name is free
// in target's namespace.
bool guinamelistmatch(int32_t target, int32_t candidate);

// What the window side does for Dockable; an empty entry: there are no windows.
struct DockServices {
    // Object n's live window registers with the docking framework: false
    // when it has none.
    bool (*registerwin)(int32_t n);
    // Docking of n's registered window switched on (Always) or off (Disabled).
    void (*enable)(int32_t n, bool on);
    // n's window leaves the framework (its record marked to be discarded).
    void (*detach)(int32_t n);
    // The development tools' object views (the Workspace Explorer's tree,
    // the found objects) shown afresh after a dock or undock moved object n
    // in the tree; empty while no such view is open.
    void (*viewsrefresh)(int32_t n);
    // n's live window takes docked objects from now on (its DockChildren
    // was given): it becomes a docking container when it is none yet.
    void (*accepting)(int32_t n);
};
extern DockServices docksvc;

// Object n's Dockable becomes value (a DockableCode): nothing when it does
// not change; a live window registers when it leaves Never, is switched on
// or off, and leaves the framework when it becomes Never.
void gui_setdockable(int32_t n, int value);
int gui_dockable(int32_t n);

// What the framework hands over with a drop, in the host's terms: the edge
// code, the drop rectangle as y x height width in the host's coordinate
// system, and the pointer in the host's client pixels.
struct DockDrop {
    int32_t edge;
    double rect[4];
    int32_t x, y;
    bool rectchanged;   // set when a callback gave a new rectangle
};
// DockStart run at once for object n: 1 allowed, -1 when its callback gave 0.
int gui_dockstart(int32_t n);
// DockMove, DockRequest or DockAccept of object obj over host run at once
// when the receiver's Event list calls a function for it: -1 refused, 1
// allowed by a result, 0 allowed without one (no callback, no result).
int gui_dockevent(int32_t host, int32_t obj, int ev, DockDrop* d);
// The answer of a callback that gave result (a pocket, or 0 for none) to
// drop d: as gui_dockevent's; a nested result of more than 6 items changes
// the edge (item 4, a single number) and the rectangle (item 7, 4 numbers).
int gui_dockresult(W result, DockDrop* d);

// Record copiers of the class conversion table: the object of the new class
// takes the old one's slots that it has empty (counted) and its record.
using DockCopier = void (*)(W* from, W* to);
// The copier from class old to class now (a plain copy outside Form,
// SubForm and CoolBand).
DockCopier gui_dockcopier(int old, int now);
void gui_copyslots(W* from, W* to);
// A new twin of class cls of object n (added to n's twin list): its number.
int32_t gui_newtwin(int32_t n, int cls);
// n's twin of class cls, 0 when it has none.
int32_t gui_twinof(int32_t n, int cls);
// Object n changes to class cls: out of its parent's list, the twin of
// that class (made when there is none) takes its children and its twin
// list.  The number now in use.
int32_t gui_reclass(int32_t n, int cls);
// The twin list moves from old to now; its entry for now stands for old.
void gui_movetwins(int32_t old, int32_t now);
// The table entries of n's twins are released (n is being deleted).
void gui_droptwins(int32_t n);
// Each twin of the object in pocket obj takes a number (after a load that
// numbers the object afresh).
void gui_numbertwins(W* obj);

// The class object n takes docked into host (undocked: host 0).
int gui_dockclass(int32_t host);
// Move object n under host (1 for the Root) as the class that gives, at
// rectangle r (pixels in the host's client area ref): made again with its
// children, its name in the host's namespace, DockEnd posted.  A CoolBand
// goes in at band index at of its CoolBar (-1: after the bands there).  The
// number now in use, or -1 when it cannot move there (a name of the host's
// is taken, a ToolControl).
int32_t gui_dockmove(int32_t n, int32_t host, bool docking, int32_t edge, const PixRect& r, const PixRect& ref, int32_t at);
// A new TabButton of TabControl host for docked object n, captioned with
// n's caption and linked to it: its number, 0 when it cannot be made.
int32_t gui_docktab(int32_t n, int32_t host);
// The Splitters under n forget their positions (32765: none yet).
void gui_resetsplitters(int32_t n);
