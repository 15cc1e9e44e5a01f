// The docking framework's panes: the registry of panes, their placing as
// floating tool windows or docked in a container, the windows made again
// when they move between the two, the pane and container procedures, the
// caption of docked panes and the drag that docks or floats them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "appshell/docklayout.h"

struct DockCreateParams;
// A pane's creation callback: its new window, or null, or (HWND)-1.
using DockCreate = HWND (*)(uint32_t key, const DockCreateParams* p);

struct DockPane {
    DockPane* next;
    uint32_t flags;
    int32_t edge;
    int32_t state;        // the split state word last reported
    DockCreate create;
    HWND* slot;           // where the pane's window is kept
    HWND window;          // the record's own slot
    HWND client;
    HMENU menu;
    wchar_t* name;
    int32_t context;
    int32_t captionsize;  // -n: GetSystemMetrics(n)
    uint32_t key;
};

struct DockContainer {
    int32_t mask;
    WNDPROC old;
    HWND client;
    HMENU menu;
    int32_t key;
    int32_t flags;
};

// Laid out as the split host's hit-test record in its first seven fields.
struct DockPlacement {
    int32_t edge;
    RECT rect;
    POINT cursor;
    int32_t unused;
    int32_t style;
};

struct DockCreateParams {
    int32_t x, y, width, height;
    HWND parent;
    uint32_t style;
    int32_t context;
    POINT cursor;
    int32_t containerflags;
    DockPlacement* placement;
};

// Window property keys.
constexpr int32_t WP_DOCKPANE = 14, WP_DOCKCONTAINER = 15, WP_DOCKTIP = 56, WP_DOCKGUARD = 57, WP_DOCKPANEPROC = 81;

// Messages of panes and containers.
enum : UINT {
    DM_AREA = 3031, DM_ACCEPTS = 3124, DM_PREVIEW = 3125, DM_DOCKINTO = 3126, DM_DRAGCANCELLED = 3127,
    DM_DRAGSTART = 3128, DM_DRAGFLOAT = 3129, DM_BEFORESHOW = 5120, DM_KEY = 5122, DM_RESTORELAYOUT = 5123,
    DM_CLIENT = 5124, DM_SAVEPLACE = 5125, DM_LAYOUT = 5126, DM_PAINTCAPTION = 5127, DM_FOCUS = 5128,
    DM_ADJUSTPREVIEW = 5138, DM_RECREATED = 5139, DM_CONTAINER = 5142, DM_RECREATE = 5143, DM_SPLITTURNED = 3065, DM_USEWINDOW = 5158, DM_KEEPOPEN = 5159,
    DM_CLIENT2 = 5160, DM_DRAGOUTLINE = 5169, DM_RELATIVES = 5171, DM_SETCLIENT = 5172, DM_FLOATPLACE = 5174,
    DM_MENU = 5177, DM_SHOWCAPTION = 5189, DM_DETACH = 5190, DM_SETDOCKABLE = 5191, DM_AFTERSHOW = 5192,
    DM_REDOCKED = 5193, DM_MENUFLAGS = 5140, DM_MINSIZE = 5152, DM_MAXSIZE = 5153, DM_RESTORE = 5154,
    DM_ADDITEMS = 5155, DM_REMOVEITEMS = 5156, DM_ACTIVATE = 5157, DM_CONTEXTMENU = 5168, DM_NOSAVEPLACE = 5173,
    DM_STOREFLAGS = 5175, DM_STOREFLAGS2 = 5176, DM_OWNEDGE = 5184, DM_OWNCTRLTAB = 5185, DM_AFTERCOMMAND = 5186,
    DM_TIPNAME = 5187, DM_CHOOSECONTEXT = 5188, DM_LIMITS = 5200, DM_MENUBAR = 5129, DM_SAVENOW = 13313,
    DM_MENUREQUEST = 2241, DM_MENUREQUEST2 = 2242, DM_SETMENU = 2221, DM_CAPTIONSHARE = 2225, DM_FRAMEMENUS = 2226,
    DM_PANEOFMENU = 5136, DM_TOCONTAINER = 5141, DM_BUTTONS = 3066,
};
// The WPARAM of a posted DM_CONTEXTMENU whose LPARAM is a request's number.
constexpr WPARAM DM_BYNUMBER = 1;

// The record of a focus notification (5128).
struct DockFocus {
    HWND gaining, losing;
    HMENU menu;
};
// A request for the docker context menu (5168).
struct DockMenuRequest {
    int32_t keyboard, flags, context;
};

// The development panes' keys.
enum : uint32_t {
    PANE_DEBUGGER = 0x80000001u, PANE_SISTACK = 0x80000002u, PANE_STATUS = 0x80000004u, PANE_EDITOR = 0x80000008u,
    PANE_EXPLORER = 0x80000020u, PANE_THREADS = 0x80000100u, PANE_SPY = 0x80000200u, PANE_TOKENPOOL = 0x80000400u,
    PANE_LANGUAGEBAR = 0x80000800u,
};

// The docker menu's own commands.
enum : UINT { DC_DOCKABLE = 62480, DC_ABOVESESSION = 62496, DC_CAPTION = 62512, DC_UNDOCK = 62528 };
// The window-list items: 63000 + a pane's place in the registry.
enum : UINT { DC_WINDOWLIST = 63000, DC_WINDOWLISTEND = 63049 };

int dock_define(HWND* slot, const wchar_t* name, DockCreate create, uint32_t key, uint32_t flags, int32_t edge);
DockPane* dock_register(HWND window, DockCreate create, uint32_t key, uint32_t flags);
void dock_unregister(uint32_t key);
DockPane* dock_findkey(uint32_t key);
DockPane* dock_find(const wchar_t* name);
void dock_attach(HWND window, DockPane* rec);
// The pane docked in container (null: floating) at rect (screen
// coordinates; null: its default place): its window, or null.
HWND dock_show(HWND container, uint32_t key, const RECT* rect);
HWND dock_undock(HWND container, uint32_t key);
// Place the pane at rect (the container's client coordinates) without
// putting it in the split tree: its window, or null.
HWND dock_placeat(HWND container, uint32_t key, const RECT* rect, int32_t edge);
// DockSessionItem: the pane named pane docked in the window of the pane
// named target (the session window when there is none), size pixels on the
// side flags name (bit 2 side by side, bit 3 far side); state 0x80
// minimises it, 0x100 maximises it.  False for an unknown pane.
bool dock_beside(const wchar_t* pane, const wchar_t* target, int32_t flags, int32_t size, int32_t state);
// Whether the Workspace Explorer's side of its split is collapsed.
bool dock_query();
// visit(child, data) for each direct child pane of w in z-order until it
// answers non-zero: that answer, or 0.
intptr_t dock_forchildren(HWND w, intptr_t (*visit)(HWND child, void* data), void* data);
bool dock_ismdichild(HWND w);
bool is_childwindow(HWND window);
bool colourbox_subclass(HWND window, int32_t key, int32_t mask, HWND client, HMENU menu, int32_t flags);
// The development panes registered at start-up, with their names, edges,
// flags and menus; again only resets their contexts.
void dock_definepanes();
// The shell's start: dock_init, the development panes and dock_exit at exit.
void dock_start();
// The GUI object system's saved placements and layouts reach windows through this side.
void dock_install();
// [ResetDocking]: every pane lying directly in the session's windows that is
// no live GUI object floats again, then the saved window rectangles and the
// Session object's saved placements and layouts go.
void dock_resetdocking();
void dock_init();
void dock_makefonts();
void dock_exit();

// Minimise (first 0x80, second 0x100), maximise (the reverse) or restore
// (0, 0) a docked pane by collapsing a side of its split, the state taken
// by whether it is the split's first or second child; a pane in no
// container gets command as a plain system command.
int dock_collapse(HWND w, int32_t first, int32_t second, UINT command);
// The reminder that a docking change lasts only when the session is saved
// (not again once the user ticked "Do not show this message again").
void dock_reminder(HWND w);
// A docker or system command carried out on pane w: 1 when handled.
int dock_syscommand(HWND w, UINT command);
// The docker menu at the pane (at its corner for a keyboard request, else
// at the cursor): 1 when it was shown.
int dock_contextmenu(HWND w, const DockMenuRequest* q);
// The docker menu's pane items appended to menu after a separator: their
// count; removed again from its end.
int dock_addmenuitems(HWND w, HMENU menu);
void dock_removemenuitems(HMENU menu, uint32_t flags);
// Ctrl+Tab with the focus in focus: the next pane of the split that holds
// the nearest docked pane takes the focus; true when the key is taken.
bool dock_ctrltab(HWND focus, bool backwards);
// The window-list part of menu rebuilt from container's panes.
void dock_windowmenu(HWND container, HMENU menu);

// Container w's own preview of pane dropped at pl's cursor: 1 with pl's
// edge and rectangle (screen coordinates) filled in, -1 when there is no
// drop position (or w is no container).
LRESULT dock_preview(HWND w, HWND pane, DockPlacement* pl);

LRESULT CALLBACK dock_paneproc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK dockhost_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// The characters the caption of docked pane w shows (cut with "..." to its
// strip), written to out (cap characters with the 0); their count.
size_t dock_captiontext(HWND w, wchar_t* out, size_t cap);
// The modal drag of pane w; returns when the button is released or the
// drag is cancelled.
void dock_drag(HWND w, uint32_t key, int32_t context);
// From the caption: a drag when the mouse moves far enough; 1 when one
// took place, -1 otherwise.
int dock_dragcaption(HWND w);
